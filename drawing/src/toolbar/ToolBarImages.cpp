/*
 * Loads skin pictures through GDI+ and turns them into button strips or GDI bitmaps. The other
 * loaders go through LoadSkinImage, so a file that can't be read ends as null in each of them.
 * GDI+ must be started before any call here, and the caller owns each result: an HBITMAP has to be
 * freed with DeleteObject.
 */
#include "drawing/toolbar/ToolBarImages.h"

#include "platform/gdiplus.h"
#include "platform/wingdi.h"

namespace Veko::LineKit {

std::unique_ptr<Gdiplus::Bitmap> LoadSkinImage(const std::wstring& path)
{
    std::unique_ptr<Gdiplus::Bitmap> image(Gdiplus::Bitmap::FromFile(path.c_str()));
    // FromFile can return an object even when loading failed, so its status has to be read too.
    if (!image || image->GetLastStatus() != Gdiplus::Ok || image->GetWidth() == 0 || image->GetHeight() == 0) return nullptr;
    return image;
}

std::unique_ptr<Gdiplus::Bitmap> ComposeButtonImage(Gdiplus::Bitmap* frame, Gdiplus::Bitmap* icon)
{
    if (!frame) return nullptr;
    const INT width = static_cast<INT>(frame->GetWidth()), height = static_cast<INT>(frame->GetHeight());
    auto image = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppARGB);
    Gdiplus::Graphics graphics(image.get());
    // The strip is three equal cells side by side. White goes under the second and third only, so
    // it shows there wherever the frame is transparent.
    const INT third = width / 3;
    Gdiplus::SolidBrush white(Gdiplus::Color(255, 255, 255, 255));
    graphics.FillRectangle(&white, third, 0, 2 * third, height);
    graphics.DrawImage(frame, 0, 0, width, height);
    if (icon) {
        const INT iconWidth = static_cast<INT>(icon->GetWidth()), iconHeight = static_cast<INT>(icon->GetHeight());
        // Centres the icon in its cell: with cells of 30 and an icon of 16 the inset is 7, giving
        // x = 7, 37 and 67. An icon wider than the cell starts at the cell's left edge.
        const INT inset = iconWidth < third ? (third - iconWidth) / 2 : 0;
        for (INT k = 0; k < 3; ++k)
            graphics.DrawImage(icon, k * third + inset, (height - iconHeight) / 2, iconWidth, iconHeight);
    }
    return image;
}

HBITMAP LoadMenuPicture(const std::wstring& path)
{
    const auto image = LoadSkinImage(path);
    if (!image) return nullptr;
    const int width = static_cast<int>(image->GetWidth()), height = static_cast<int>(image->GetHeight());
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height makes the rows run top-down, matching the y order of GetPixel below.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) return bitmap;
    auto* const pixels = static_cast<std::uint8_t*>(bits);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Gdiplus::Color colour;
            image->GetPixel(x, y, &colour);
            const unsigned alpha = colour.GetA();
            std::uint8_t* const p = pixels + (static_cast<std::size_t>(y) * width + x) * 4;
            // Colours are stored premultiplied by alpha, as AlphaBlend expects: blue 200 at alpha
            // 128 becomes 25600 / 255 = 100.
            p[0] = static_cast<std::uint8_t>(colour.GetB() * alpha / 255);
            p[1] = static_cast<std::uint8_t>(colour.GetG() * alpha / 255);
            p[2] = static_cast<std::uint8_t>(colour.GetR() * alpha / 255);
            p[3] = static_cast<std::uint8_t>(alpha);
        }
    }
    return bitmap;
}

HBITMAP LoadSkinHBitmap(const std::wstring& path, COLORREF background)
{
    const auto image = LoadSkinImage(path);
    if (!image) return nullptr;
    HBITMAP bitmap = nullptr;
    // Transparent parts are blended onto the background here, so the result suits a plain copy
    // onto that colour only.
    image->GetHBITMAP(Gdiplus::Color(255, GetRValue(background), GetGValue(background), GetBValue(background)), &bitmap);
    return bitmap;
}

}  // namespace Veko::LineKit
