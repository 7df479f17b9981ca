// System icons, icons from bitmaps, image lists, DIB bits and the GDI+ and CImage wrappers.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <string>
#include <vector>

#include "gdi_fixture.h"
#include "platform/afx/afxres.h"
#include "platform/atlimage.h"
#include "platform/gdiplus.h"
#include "platform/image.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace icons_images_test {

namespace {

// Checks icons, image lists, DIB bits, GDI+ and CImage by drawing into small in-memory pictures
// and reading single pixels back. GDI results land in a MemoryDc, whose untouched pixels are
// expected to read as kWhite, while GDI+ results are read from a Gdiplus::Bitmap or from the DC
// that a Graphics was opened on. Reds and Between turn a one-row picture into numbers for the two
// scaling tests, and CodecsAvailable lets the tests that write PNG files skip themselves. Handles
// are made and released inside each test, but the bitmaps registered with AfxGetStaticResources
// are not taken out again.
constexpr COLORREF kWhite = RGB(255, 255, 255);

TEST(Icons, SystemIconsAreDrawnAndDistinct)
{
    struct Case {
        LPCWSTR id;
        COLORREF centreHue;  // the dominant colour family at a point off the glyph
        POINT probe;
    };
    const Case cases[] = {
        { IDI_INFORMATION, RGB(0, 0, 255), { 8, 16 } },
        { IDI_QUESTION, RGB(0, 0, 255), { 6, 16 } },
        { IDI_ERROR, RGB(255, 0, 0), { 6, 16 } },
        { IDI_WARNING, RGB(255, 255, 0), { 16, 27 } },
    };
    for (const Case& c : cases) {
        HICON icon = LoadIconW(nullptr, c.id);
        ASSERT_TRUE(icon);
        EXPECT_EQ(LoadIconW(nullptr, c.id), icon);  // shared
        MemoryDc m(32, 32);
        ASSERT_TRUE(DrawIcon(m.dc, 0, 0, icon));
        COLORREF p = m.At(c.probe.x, c.probe.y);
        // Pushes each channel to 0 or 255 around 150, so shading in the icon does not matter:
        // RGB(30, 90, 220) becomes RGB(0, 0, 255) and still counts as blue.
        auto dominant = [](COLORREF v) {
            return RGB(GetRValue(v) > 150 ? 255 : 0, GetGValue(v) > 150 ? 255 : 0, GetBValue(v) > 150 ? 255 : 0);
        };
        EXPECT_EQ(dominant(p), c.centreHue) << std::hex << p;
        EXPECT_EQ(m.At(0, 0), kWhite) << "corners stay transparent";
        EXPECT_TRUE(DestroyIcon(icon));
        EXPECT_TRUE(LoadIconW(nullptr, c.id));  // system icons outlive DestroyIcon
    }
    // The glyph differs between information and question.
    MemoryDc a(32, 32), b(32, 32);
    // Both icons are expected to be blue at their probes, so the loop above cannot tell them
    // apart. Comparing whole pictures shows that the right glyph was drawn for each.
    DrawIcon(a.dc, 0, 0, LoadIconW(nullptr, IDI_INFORMATION));
    DrawIcon(b.dc, 0, 0, LoadIconW(nullptr, IDI_QUESTION));
    EXPECT_NE(a.Snapshot(), b.Snapshot());
}

TEST(Icons, DrawIconExScalesAndIconsComeFromBitmaps)
{
    MemoryDc color(4, 4, RGB(0, 0, 255));
    // In an icon mask black means opaque and white means transparent, so this starts as a fully
    // opaque icon before one corner is opened.
    MemoryDc mask(4, 4, RGB(0, 0, 0));
    SetPixel(mask.dc, 0, 0, kWhite);  // transparent corner
    ICONINFO info;
    info.hbmColor = color.bitmap;
    info.hbmMask = mask.bitmap;
    HICON icon = CreateIconIndirect(&info);
    ASSERT_TRUE(icon);
    MemoryDc m(16, 16);
    ASSERT_TRUE(DrawIconEx(m.dc, 0, 0, icon, 8, 8, 0, nullptr, DI_NORMAL));
    // The 4x4 icon is drawn at 8x8, so each source pixel fills a 2x2 block. Pixel (4, 4) comes
    // from the blue source pixel (2, 2), (0, 0) from the masked corner, and (9, 9) lies outside
    // the drawn square.
    EXPECT_EQ(m.At(4, 4), RGB(0, 0, 255));
    EXPECT_EQ(m.At(0, 0), kWhite);
    EXPECT_EQ(m.At(9, 9), kWhite);
    DestroyIcon(icon);
    // The handle is used after DestroyIcon on purpose: a stale icon has to be refused with a false
    // result.
    EXPECT_FALSE(DrawIconEx(m.dc, 0, 0, icon, 8, 8, 0, nullptr, DI_NORMAL));
}

TEST(ImageLists, AddDrawMaskAndBlend)
{
    // A strip of two 4x4 images: red then green, with magenta as the mask colour.
    MemoryDc strip(8, 4, RGB(255, 0, 0));
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    RECT right { 4, 0, 8, 4 };
    FillRect(strip.dc, &right, green);
    // The mask colour is put into the first image only, so the second one stays solid green for
    // the blending check.
    SetPixel(strip.dc, 0, 0, RGB(255, 0, 255));
    HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR24 | ILC_MASK, 2, 2);
    ASSERT_TRUE(list);
    // The result is the index of the first image added. The strip is 8 wide and the list's images
    // are 4 wide, so one call adds two images, at 0 and 1.
    EXPECT_EQ(ImageList_AddMasked(list, strip.bitmap, RGB(255, 0, 255)), 0);
    EXPECT_EQ(ImageList_GetImageCount(list), 2);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(list, &cx, &cy);
    EXPECT_EQ(cx, 4);
    MemoryDc m(8, 4);
    ASSERT_TRUE(ImageList_Draw(list, 0, m.dc, 0, 0, ILD_NORMAL));
    ASSERT_TRUE(ImageList_Draw(list, 1, m.dc, 4, 0, ILD_BLEND50));
    EXPECT_EQ(m.At(0, 0), kWhite);  // masked
    EXPECT_EQ(m.At(1, 1), RGB(255, 0, 0));
    COLORREF blended = m.At(5, 1);  // halfway between green and the highlight colour
    // The expected highlight colour has green 120 and blue 215. Mixed half and half with pure
    // green this gives (255 + 120) / 2 = 187 for green and 215 / 2 = 107 for blue, with 2 allowed
    // for rounding.
    EXPECT_NEAR(GetGValue(blended), (255 + 120) / 2, 2);
    EXPECT_NEAR(GetBValue(blended), 215 / 2, 2);
    // Valid indexes are 0 and 1 at this point, so 2 is the first one past the end and the draw
    // must fail.
    EXPECT_FALSE(ImageList_Draw(list, 2, m.dc, 0, 0, ILD_NORMAL));
    HICON icon = ImageList_GetIcon(list, 0, ILD_NORMAL);
    EXPECT_TRUE(icon);
    // The icon is appended behind the two strip images, so its index is 2.
    EXPECT_EQ(ImageList_AddIcon(list, icon), 2);
    // An index of -1 stands for every image, which leaves the list itself alive but empty.
    EXPECT_TRUE(ImageList_Remove(list, -1));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    // The icon from ImageList_GetIcon belongs to the caller, so it needs its own DestroyIcon
    // besides the destruction of the list.
    DestroyIcon(icon);
    ImageList_Destroy(list);
    DeleteObject(green);
}

TEST(Dib, SetAndGetBitsBothRowOrders)
{
    HBITMAP bm = CreateCompatibleBitmap(nullptr, 2, 2);
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 2;
    info.bmiHeader.biHeight = 2;  // bottom-up: first row in memory is the bottom row
    info.bmiHeader.biBitCount = 32;
    // Each 32-bit value reads as 0x00RRGGBB, the reverse of a COLORREF's channel order. With
    // bottom-up rows the first two values form row y = 1 and the last two row y = 0, so 0x00112233
    // is found at (0, 1).
    std::uint32_t in[4] = { 0x00112233, 0x00445566, 0x00778899, 0x00AABBCC };
    EXPECT_EQ(SetDIBits(nullptr, bm, 0, 2, in, &info, DIB_RGB_COLORS), 2);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, bm);
    EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0x11, 0x22, 0x33));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0x77, 0x88, 0x99));
    // A negative height asks for the rows top-down, so the same bitmap now comes out in the other
    // order: out[0] is the top left pixel, which was in[2], and out[3] the bottom right one, which
    // was in[1].
    info.bmiHeader.biHeight = -2;
    std::uint32_t out[4] = {};
    EXPECT_EQ(GetDIBits(dc, bm, 0, 2, out, &info, DIB_RGB_COLORS), 2);
    // The top byte carries no colour in this format, so it is masked off before comparing.
    EXPECT_EQ(out[0] & 0xFFFFFF, 0x778899u);
    EXPECT_EQ(out[3] & 0xFFFFFF, 0x445566u);
    // The bitmap is still selected into the DC, and GDI does not delete a selected bitmap, so the
    // DC has to go first.
    DeleteDC(dc);
    DeleteObject(bm);
}

// Finds out by trying: it encodes one opaque black pixel as PNG and drops the bytes. A false
// result is taken to mean that the codecs are not linked in, and the calling tests skip instead of
// failing.
bool CodecsAvailable()
{
    platform::PixelBuffer one;
    one.width = one.height = 1;
    one.pixels = { 0xFF000000u };
    std::string bytes;
    return platform::EncodeImage(one, platform::ImageFormat::Png, bytes);
}

TEST(GdiPlus, OnlyLiveImagesAreFoundByAddress)
{
    auto* image = new Gdiplus::Bitmap(3, 2);
    // The address is kept as a plain number so that it can still be looked up after the delete
    // without using the dead pointer.
    const auto address = reinterpret_cast<std::uintptr_t>(image);
    EXPECT_EQ(Gdiplus::Image::FromAddress(address), image);
    // Only the exact start of an image counts. A lookup that accepted any address within the
    // object would fail here.
    EXPECT_EQ(Gdiplus::Image::FromAddress(address + 8), nullptr);  // inside, not the image
    EXPECT_EQ(Gdiplus::Image::FromAddress(0), nullptr);
    EXPECT_EQ(Gdiplus::Image::FromAddress(0xDEADBEEF), nullptr);
    delete image;
    EXPECT_EQ(Gdiplus::Image::FromAddress(address), nullptr);  // freed
}

TEST(GdiPlus, ShapesStringsAndPathsOnABitmap)
{
    Gdiplus::Bitmap bitmap(60, 40);
    ASSERT_EQ(bitmap.GetLastStatus(), Gdiplus::Ok);
    Gdiplus::Graphics g(&bitmap);
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    g.Clear(Gdiplus::Color(255, 255, 255, 255));
    Gdiplus::SolidBrush red(Gdiplus::Color(255, 255, 0, 0));
    EXPECT_EQ(g.FillRectangle(&red, 0, 0, 10, 10), Gdiplus::Ok);
    Gdiplus::Color c;
    // The rectangle starts at 0 and is 10 wide and high, so it covers 0 to 9. Pixel (9, 9) is the
    // last red one and (10, 10) is still background, which catches a fill that is one pixel too
    // large.
    bitmap.GetPixel(9, 9, &c);
    EXPECT_EQ(c.GetValue(), 0xFFFF0000u);
    bitmap.GetPixel(10, 10, &c);
    EXPECT_EQ(c.GetValue(), 0xFFFFFFFFu);

    Gdiplus::Pen pen(Gdiplus::Color(255, 0, 0, 255), 3);
    pen.SetDashStyle(Gdiplus::DashStyleDash);
    EXPECT_EQ(g.DrawLine(&pen, 12, 20, 58, 20), Gdiplus::Ok);
    // A dash pattern begins with a dash at the start of the line. With a pen 3 wide, x = 14 is
    // only two pixels in and so lies inside the first dash, and y = 20 is the middle of the
    // stroke.
    bitmap.GetPixel(14, 20, &c);
    EXPECT_EQ(c.GetB(), 255);
    EXPECT_LT(c.GetR(), 40);

    Gdiplus::Font font(L"Arial", 12, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    Gdiplus::RectF box;
    EXPECT_EQ(g.MeasureString(L"Quote", -1, &font, Gdiplus::PointF(0, 0), &box), Gdiplus::Ok);
    // The limits are loose because the exact width depends on the font that is found for the face
    // name.
    EXPECT_GT(box.Width, 20);
    EXPECT_LT(box.Width, 45);
    Gdiplus::RectF wide;
    g.MeasureString(L"QuoteQuote", -1, &font, Gdiplus::PointF(0, 0), &wide);
    // Doubling the text need not double the measured width, since padding around a string counts
    // once for each string. The factor 1.8 leaves room for that.
    EXPECT_GT(wide.Width, box.Width * 1.8);

    Gdiplus::GraphicsPath path;
    Gdiplus::FontFamily family(L"Arial");
    EXPECT_EQ(path.AddString(L"H", -1, &family, Gdiplus::FontStyleBold, 20, Gdiplus::PointF(30, 0), nullptr), Gdiplus::Ok);
    Gdiplus::RectF bounds;
    path.GetBounds(&bounds);
    // The path keeps the position given to AddString, so no part of the letter may start left of x
    // = 30.
    EXPECT_GE(bounds.X, 30);
    EXPECT_GT(bounds.Width, 5);
    Gdiplus::SolidBrush green(Gdiplus::Color(255, 0, 128, 0));
    EXPECT_EQ(g.FillPath(&green, &path), Gdiplus::Ok);
    int greenPixels = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 30; x < 60; ++x) {
            bitmap.GetPixel(x, y, &c);
            // Only pixels of the exact brush colour are counted. Antialiased edge pixels are mixed
            // with what lies below and drop out, so the limit of 20 is well under the letter's
            // area.
            greenPixels += c.GetValue() == 0xFF008000u;
        }
    EXPECT_GT(greenPixels, 20);
    // A null pen must come back as a status and must not be followed.
    EXPECT_EQ(g.DrawLine(nullptr, 0, 0, 1, 1), Gdiplus::InvalidParameter);
}

TEST(GdiPlus, LockBitsAndHbitmapAndDrawImage)
{
    Gdiplus::Bitmap bitmap(4, 4);
    Gdiplus::BitmapData data;
    Gdiplus::Rect all(0, 0, 4, 4);
    ASSERT_EQ(bitmap.LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &data), Gdiplus::Ok);
    // A bitmap can be locked only once at a time. The refused call gets the same BitmapData, whose
    // Scan0 is used just below, so it must leave the first lock's values in place.
    EXPECT_EQ(bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data), Gdiplus::WrongState);
    auto* px = static_cast<std::uint32_t*>(data.Scan0);
    // Writing 16 pixels in one run relies on rows without padding: 4 pixels of 4 bytes each give a
    // stride of 16. With a wider stride the index would have to go row by row.
    for (int i = 0; i < 16; ++i) px[i] = 0x80FF0000u;  // half-transparent red
    // GetPixel is called only after the unlock, which is the point where pixels written through a
    // lock are sure to be in the bitmap.
    ASSERT_EQ(bitmap.UnlockBits(&data), Gdiplus::Ok);
    Gdiplus::Color c;
    bitmap.GetPixel(2, 2, &c);
    EXPECT_EQ(c.GetA(), 0x80);
    EXPECT_NEAR(c.GetR(), 255, 1);
    Gdiplus::Rect outside(2, 2, 4, 4);
    // The rectangle starts at 2 and is 4 long, so it reaches 6 in a bitmap of 4. It must be
    // refused as a whole and not cut down to the part that fits.
    EXPECT_EQ(bitmap.LockBits(&outside, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data), Gdiplus::InvalidParameter);

    // Over white the half-transparent red becomes pink; drawn on a DC it blends the same way.
    HBITMAP hbm;
    ASSERT_EQ(bitmap.GetHBITMAP(Gdiplus::Color(255, 255, 255, 255), &hbm), Gdiplus::Ok);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, hbm);
    COLORREF pink = GetPixel(dc, 1, 1);
    EXPECT_EQ(GetRValue(pink), 255);
    // Alpha 0x80 is 128 of 255, so white keeps a share of 127 / 255 in green and blue, while red
    // stays 255 because both colours have it in full.
    EXPECT_NEAR(GetGValue(pink), 127, 1);
    DeleteDC(dc);
    DeleteObject(hbm);

    MemoryDc m(8, 8);
    {
        // The inner block ends the Graphics before the DC is read, so that drawing it may still
        // hold has reached the bitmap.
        Gdiplus::Graphics g(m.dc);
        g.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
        EXPECT_EQ(g.DrawImage(&bitmap, Gdiplus::Rect(2, 2, 4, 4), 0, 0, 4, 4, Gdiplus::UnitPixel), Gdiplus::Ok);
    }
    // The picture covers 2 to 5 in both directions, so (1, 1) and (6, 6) are its nearest untouched
    // neighbours on the diagonal.
    EXPECT_EQ(m.At(1, 1), kWhite);
    EXPECT_EQ(GetRValue(m.At(2, 2)), 255);
    EXPECT_NEAR(GetGValue(m.At(2, 2)), 127, 1);
    EXPECT_EQ(m.At(6, 6), kWhite);
}

// The red values along row 0 of a memory DC.
std::vector<int> Reds(const MemoryDc& m)
{
    // Red alone is enough here because the pictures measured this way hold only black, white and
    // greys, whose channels are equal.
    std::vector<int> out;
    for (int x = 0; x < m.width; ++x) out.push_back(GetRValue(m.At(x, 0)));
    return out;
}

// How many values lie strictly between black and white.
int Between(const std::vector<int>& values)
{
    return static_cast<int>(std::count_if(values.begin(), values.end(), [](int v) { return v > 0 && v < 255; }));
}

TEST(GdiPlus, DrawImageInterpolatesAsItsModeAsksWhenEnlargingAndShrinking)
{
    Gdiplus::Bitmap pair(2, 1);  // black, white: enlarged, a smooth mode ramps between them
    pair.SetPixel(0, 0, Gdiplus::Color(255, 0, 0, 0));
    pair.SetPixel(1, 0, Gdiplus::Color(255, 255, 255, 255));
    Gdiplus::Bitmap stripes(8, 1);  // alternating: shrunk to half, a smooth mode averages them
    // Even columns are black and odd ones white. Shrunk from 8 to 4, each target pixel covers one
    // of each, so a smooth mode should land near 128.
    for (int x = 0; x < 8; ++x)
        stripes.SetPixel(x, 0, x % 2 ? Gdiplus::Color(255, 255, 255, 255) : Gdiplus::Color(255, 0, 0, 0));
    struct Case {
        Gdiplus::InterpolationMode mode;
        bool smooth;
    };
    const Case cases[] = {
        { Gdiplus::InterpolationModeDefault, true },       { Gdiplus::InterpolationModeLowQuality, true },
        { Gdiplus::InterpolationModeBilinear, true },      { Gdiplus::InterpolationModeBicubic, true },
        { Gdiplus::InterpolationModeHighQualityBilinear, true }, { Gdiplus::InterpolationModeHighQualityBicubic, true },
        { Gdiplus::InterpolationModeHighQuality, true },   { Gdiplus::InterpolationModeNearestNeighbor, false },
    };
    // Stretches the whole picture over a one-row DC of the given width and returns its red values.
    // The Graphics is closed in its own block before the row is read.
    const auto draw = [](Gdiplus::Bitmap& picture, Gdiplus::InterpolationMode mode, int width) {
        MemoryDc m(width, 1);
        {
            Gdiplus::Graphics g(m.dc);
            EXPECT_EQ(g.SetInterpolationMode(mode), Gdiplus::Ok);
            EXPECT_EQ(g.DrawImage(&picture, Gdiplus::Rect(0, 0, width, 1), 0, 0, static_cast<INT>(picture.GetWidth()), 1,
                                  Gdiplus::UnitPixel),
                      Gdiplus::Ok);
        }
        return Reds(m);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        for (int width : { 6, 20, 40 }) {  // three, ten and twenty times larger
            const std::vector<int> enlarged = draw(pair, c.mode, width);
            // Going from black to white the values may never fall back, so a filter that rings or
            // swaps the two pixels fails, in smooth and in hard modes alike.
            EXPECT_TRUE(std::is_sorted(enlarged.begin(), enlarged.end())) << width;
            // At least a third of the row must be in between: 2 of 6, 6 of 20 and 13 of 40 pixels.
            // A smooth mode that only softened the single pixel at the edge would not reach this.
            if (c.smooth) EXPECT_GE(Between(enlarged), width / 3) << width << ": a ramp, not a step";
            else EXPECT_EQ(Between(enlarged), 0) << width;
        }
        const std::vector<int> shrunk = draw(stripes, c.mode, 4);
        for (int v : shrunk) {
            // The tolerance accepts 88 to 168, enough for filters that weigh neighbouring stripes
            // differently, but not for one that picks a single stripe and gives 0 or 255.
            if (c.smooth) EXPECT_NEAR(v, 128, 40) << "two stripes in one pixel";
            else EXPECT_TRUE(v == 0 || v == 255) << v;
        }
    }
    Gdiplus::Graphics g(&pair);
    // A mode outside the enumeration is refused, and the next line checks that the refused call
    // left the earlier mode in force.
    EXPECT_EQ(g.SetInterpolationMode(static_cast<Gdiplus::InterpolationMode>(99)), Gdiplus::InvalidParameter);
    EXPECT_EQ(g.GetInterpolationMode(), Gdiplus::InterpolationModeDefault);
}

TEST(GdiPlus, StretchBltFiltersOnlyInHalftoneMode)
{
    MemoryDc pair(2, 1);
    // Only the left pixel is painted. The right one keeps the white that the DC starts with, which
    // gives the same black and white pair as in the test above.
    SetPixel(pair.dc, 0, 0, RGB(0, 0, 0));
    const struct {
        int mode;
        bool smooth;
    } cases[] = { { 0, false } /* the DC's default */, { BLACKONWHITE, false }, { COLORONCOLOR, false }, { HALFTONE, true } };
    for (const auto& c : cases) {
        MemoryDc m(20, 1);
        // Zero in the table means that no mode is set at all, so that case checks the mode a new
        // DC starts with.
        if (c.mode) SetStretchBltMode(m.dc, c.mode);
        ASSERT_TRUE(StretchBlt(m.dc, 0, 0, 20, 1, pair.dc, 0, 0, 2, 1, SRCCOPY));
        const std::vector<int> reds = Reds(m);
        EXPECT_TRUE(std::is_sorted(reds.begin(), reds.end())) << c.mode;
        if (c.smooth) EXPECT_GE(Between(reds), 6) << c.mode;
        else EXPECT_EQ(Between(reds), 0) << c.mode;
    }
}

TEST(GdiPlus, GraphicsOnADcKeepsTheDcOriginAndClip)
{
    MemoryDc m(10, 10);
    SetViewportOrgEx(m.dc, 2, 2, nullptr);
    // The clip is given in logical units, so it has to follow the origin change: 0 to 3 becomes
    // device pixels 2, 3 and 4.
    IntersectClipRect(m.dc, 0, 0, 3, 3);
    {
        Gdiplus::Graphics g(m.dc);
        Gdiplus::SolidBrush blue(Gdiplus::Color(255, 0, 0, 255));
        g.FillRectangle(&blue, 0, 0, 8, 8);
    }
    // GetPixel takes logical coordinates and fails outside the clip, so both are reset before the
    // device rows are checked. Of the 8x8 fill only the 3x3 clipped square at (2, 2) should be
    // left.
    SetViewportOrgEx(m.dc, 0, 0, nullptr);
    SelectClipRgn(m.dc, nullptr);
    EXPECT_EQ(m.Row(1, RGB(0, 0, 255)), "..........");
    EXPECT_EQ(m.Row(2, RGB(0, 0, 255)), "..###.....");
    EXPECT_EQ(m.Row(5, RGB(0, 0, 255)), "..........");
}

TEST(CImageTest, CreateDrawAndPixels)
{
    CImage image;
    EXPECT_TRUE(image.IsNull());
    ASSERT_TRUE(image.Create(4, 3, 32));
    EXPECT_EQ(image.GetWidth(), 4);
    // The pitch is in bytes: 4 pixels of 32 bits make 16.
    EXPECT_EQ(image.GetPitch(), 16);
    image.SetPixel(1, 1, RGB(10, 20, 30));
    EXPECT_EQ(image.GetPixel(1, 1), RGB(10, 20, 30));
    HDC idc = image.GetDC();
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT r { 2, 0, 4, 3 };
    FillRect(idc, &r, red);
    // The DC from GetDC has to be given back before the image is used by its own methods again, so
    // each GetDC needs this partner.
    image.ReleaseDC();
    EXPECT_EQ(image.GetPixel(3, 2), RGB(255, 0, 0));
    MemoryDc m(10, 10);
    ASSERT_TRUE(image.Draw(m.dc, 5, 5));
    // Drawn at (5, 5), the 4x3 image covers x 5 to 8 and y 5 to 7. Its pixel (1, 1) arrives at (6,
    // 6) and (3, 2) at (8, 7), while (9, 9) stays white.
    EXPECT_EQ(m.At(6, 6), RGB(10, 20, 30));
    EXPECT_EQ(m.At(8, 7), RGB(255, 0, 0));
    EXPECT_EQ(m.At(9, 9), kWhite);
    // The extension decides the file format, so an unknown one is an invalid argument and not a
    // failed write.
    EXPECT_EQ(image.Save(L"/tmp/x.unknown"), E_INVALIDARG);
    image.Destroy();
    EXPECT_TRUE(image.IsNull());
    EXPECT_FALSE(image.Draw(m.dc, 0, 0));
    EXPECT_EQ(image.Load(L"/no/such/image.png"), E_FAIL);
    DeleteObject(red);
}

TEST(CImageTest, SaveAndLoadRoundTripThroughTheCodecs)
{
    if (!CodecsAvailable()) GTEST_SKIP() << "image codecs not linked in";
    // The process id in the folder name keeps test programs running at the same time from deleting
    // each other's files.
    auto dir = std::filesystem::temp_directory_path() / ("gdi_cimage_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    CImage image;
    ASSERT_TRUE(image.Create(3, 2, 32));
    // Three different channel values at the last pixel of the picture show up a swapped red and
    // blue as well as flipped rows or columns.
    image.SetPixel(2, 1, RGB(1, 200, 3));
    std::wstring png = (dir / "a.png").wstring();
    ASSERT_EQ(image.Save(png.c_str()), S_OK);
    CImage back;
    ASSERT_EQ(back.Load(png.c_str()), S_OK);
    EXPECT_EQ(back.GetWidth(), 3);
    EXPECT_EQ(back.GetPixel(2, 1), RGB(1, 200, 3));
    Gdiplus::Bitmap* loaded = Gdiplus::Bitmap::FromFile(png.c_str());
    // FromFile reports failure through the status of the object it returns, so the status is
    // checked before the picture is used. The object belongs to the caller and is deleted below.
    ASSERT_EQ(loaded->GetLastStatus(), Gdiplus::Ok);
    EXPECT_EQ(loaded->GetWidth(), 3u);
    std::wstring bmp = (dir / "b.bmp").wstring();
    EXPECT_EQ(loaded->Save(bmp.c_str(), &Gdiplus::ImageFormatBMP), Gdiplus::Ok);
    HBITMAP fromFile = LoadImageW(nullptr, bmp.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    EXPECT_TRUE(fromFile);
    DeleteObject(fromFile);
    delete loaded;
    std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

TEST(Icons, LoadImageFromFileKeepsTransparency)
{
    if (!CodecsAvailable()) GTEST_SKIP() << "image codecs not linked in";
    auto dir = std::filesystem::temp_directory_path() / ("gdi_icon_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Gdiplus::Bitmap image(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) image.SetPixel(x, y, x < 4 ? Gdiplus::Color(255, 0, 0, 255) : Gdiplus::Color(0, 0, 0, 0));
    std::wstring png = (dir / "icon.png").wstring();
    ASSERT_EQ(image.Save(png.c_str(), &Gdiplus::ImageFormatPNG), Gdiplus::Ok);

    HICON icon = LoadImageW(nullptr, png.c_str(), IMAGE_ICON, 16, 16, LR_LOADFROMFILE);
    ASSERT_TRUE(icon);
    MemoryDc m(16, 16);
    // The icon was loaded at 16x16, and a size of 0 without DI_DEFAULTSIZE draws it at its own
    // size. Column 2 then comes from the blue half and column 14 from the transparent one, where
    // the white ground must show.
    DrawIconEx(m.dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(m.At(2, 8), RGB(0, 0, 255));
    EXPECT_EQ(m.At(14, 8), kWhite);
    DestroyIcon(icon);

    HBITMAP bitmap = LoadImageW(nullptr, png.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    ASSERT_TRUE(bitmap);
    BITMAP bm;
    ASSERT_EQ(GetObjectW(bitmap, sizeof(bm), &bm), static_cast<int>(sizeof(bm)));
    // A requested size of 0 by 0 keeps the file's own size, unlike the icon above, which was
    // scaled to 16.
    EXPECT_EQ(bm.bmWidth, 8);
    DeleteObject(bitmap);
    std::filesystem::remove_all(dir);
}

TEST(Icons, LoadImageFindsBitmapsTheModuleRegistered)
{
    platform::PixelBuffer picture;
    picture.width = 3;
    picture.height = 2;
    picture.pixels.assign(6, 0xFF00C000u);
    // Index 5 is row 1, column 2 in a picture 3 wide, the last pixel. Its different colour shows
    // that rows and columns keep their order, which a single-colour picture could not.
    picture.pixels[5] = 0xFF0000FFu;
    AfxGetStaticResources().Add(AfxResourceKind::Bitmap, L"GREENISH", picture);
    AfxGetStaticResources().AddBitmap(4711, picture);
    const HINSTANCE module = AfxGetInstanceHandle();

    // The cast gives both list entries the same type, which the braced list needs. One entry looks
    // the picture up by name, the other by number.
    for (LPCWSTR name : { static_cast<LPCWSTR>(L"GREENISH"), MAKEINTRESOURCEW(4711) }) {
        HBITMAP bitmap = LoadImageW(module, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
        ASSERT_TRUE(bitmap);
        DIBSECTION dib {};
        // GetObjectW fills a whole DIBSECTION only for a DIB section. For a plain bitmap it would
        // return the smaller size of a BITMAP.
        EXPECT_EQ(GetObjectW(bitmap, sizeof(dib), &dib), static_cast<int>(sizeof(dib))) << "a DIB section";
        EXPECT_EQ(dib.dsBm.bmWidth, 3);
        EXPECT_EQ(dib.dsBm.bmHeight, 2);
        MemoryDc m(3, 2);
        HDC source = CreateCompatibleDC(m.dc);
        HGDIOBJ old = SelectObject(source, bitmap);
        BitBlt(m.dc, 0, 0, 3, 2, source, 0, 0, SRCCOPY);
        SelectObject(source, old);
        DeleteDC(source);
        EXPECT_EQ(m.At(0, 0), RGB(0, 192, 0));
        EXPECT_EQ(m.At(2, 1), RGB(0, 0, 255));
        DeleteObject(bitmap);
    }
    EXPECT_FALSE(LoadImageW(module, L"NOSUCHPICTURE", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    EXPECT_FALSE(LoadImageW(HINSTANCE(), L"GREENISH", IMAGE_BITMAP, 0, 0, 0)) << "no module, no resources";
}

}  // namespace

namespace {

TEST(GdiPlus, StringAlignmentCurvesAndFontsFromGdi)
{
    Gdiplus::Bitmap bitmap(100, 40);
    Gdiplus::Graphics g(&bitmap);
    g.Clear(Gdiplus::Color(255, 255, 255, 255));
    LOGFONTW lf;
    // A negative height asks for the character height without the line's extra spacing, which is
    // why the GDI+ font made from it reports a size of exactly 14.
    lf.lfHeight = -14;
    std::wcscpy(lf.lfFaceName, L"Arial");
    HFONT hfont = CreateFontIndirectW(&lf);
    Gdiplus::Font font(nullptr, hfont);
    EXPECT_EQ(font.GetLastStatus(), Gdiplus::Ok);
    EXPECT_EQ(font.GetSize(), 14);
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentFar);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    Gdiplus::SolidBrush black(Gdiplus::Color(255, 0, 0, 0));
    ASSERT_EQ(g.DrawString(L"IIII", -1, &font, Gdiplus::RectF(0, 0, 100, 40), &format, &black), Gdiplus::Ok);
    // The bounds start inside out, so the first dark pixel sets all four. If nothing is drawn,
    // right stays -1 and the check for at least 90 fails.
    int left = 100, right = -1, top = 40, bottom = -1;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x) {
            Gdiplus::Color c;
            bitmap.GetPixel(x, y, &c);
            if (c.GetR() > 128) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    EXPECT_GT(left, 60);   // far alignment: the text sits on the right
    EXPECT_GE(right, 90);
    EXPECT_NEAR((top + bottom) / 2.0, 20, 4);

    // A curve passes through its inner points (the ends stop flat at the first and last).
    g.Clear(Gdiplus::Color(255, 255, 255, 255));
    Gdiplus::Pen pen(Gdiplus::Color(255, 0, 0, 255), 3);
    Gdiplus::PointF pts[] = { { 5, 30 }, { 30, 5 }, { 60, 30 }, { 90, 5 } };
    ASSERT_EQ(g.DrawCurve(&pen, pts, 4), Gdiplus::Ok);
    for (const auto& p : { pts[1], pts[2] }) {
        Gdiplus::Color c;
        bitmap.GetPixel(static_cast<int>(p.X), static_cast<int>(p.Y), &c);
        EXPECT_GT(c.GetB(), 200) << p.X;
        // Blue is high on the white background too, so the low red value is what proves that the
        // curve passes here.
        EXPECT_LT(c.GetR(), 120) << p.X;
    }
    DeleteObject(hfont);
}

}  // namespace

TEST(Icons, CopyImageCopiesAndScalesBitmapsAndIcons)
{
    MemoryDc source(4, 2, RGB(10, 20, 30));
    SetPixel(source.dc, 3, 1, RGB(200, 0, 0));
    // The test needs a bitmap of its own, because one of the copies below deletes its original.
    HBITMAP original = CreateCompatibleBitmap(source.dc, 4, 2);
    {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, original);
        BitBlt(dc, 0, 0, 4, 2, source.dc, 0, 0, SRCCOPY);
        // The bitmap is taken out of the DC so that it is free to be selected, copied and deleted
        // later.
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    HBITMAP same = CopyImage(original, IMAGE_BITMAP, 0, 0, 0);
    // LR_COPYDELETEORG destroys the original once the copy is made, so this call has to come after
    // the plain copy.
    HBITMAP doubled = CopyImage(original, IMAGE_BITMAP, 8, 4, LR_COPYDELETEORG);
    ASSERT_TRUE(same);
    ASSERT_TRUE(doubled);
    EXPECT_NE(same, original);
    EXPECT_FALSE(CopyImage(same, IMAGE_ICON, 0, 0, 0)) << "a bitmap is no icon";
    BITMAP info {};
    EXPECT_EQ(GetObjectW(original, sizeof info, &info), 0) << "the original was deleted";
    ASSERT_NE(GetObjectW(doubled, sizeof info, &info), 0);
    EXPECT_EQ(info.bmWidth, 8);
    EXPECT_EQ(info.bmHeight, 4);
    MemoryDc check(8, 4);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, same);
    BitBlt(check.dc, 0, 0, 4, 2, dc, 0, 0, SRCCOPY);
    SelectObject(dc, doubled);
    BitBlt(check.dc, 0, 0, 8, 4, dc, 0, 0, SRCCOPY);
    EXPECT_EQ(check.At(0, 0), RGB(10, 20, 30));
    // Doubled in size, source pixel (3, 1) fills x 6 to 7 and y 2 to 3, so the red corner is found
    // at (7, 3).
    EXPECT_EQ(check.At(7, 3), RGB(200, 0, 0));
    SelectObject(dc, same);
    // The unscaled copy is drawn again over the doubled one. There (3, 1) has the base colour,
    // since it stems from source pixel (1, 0), so red at this place can only come from the
    // unscaled copy.
    BitBlt(check.dc, 0, 0, 4, 2, dc, 0, 0, SRCCOPY);
    EXPECT_EQ(check.At(3, 1), RGB(200, 0, 0));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(same);
    DeleteObject(doubled);

    EXPECT_FALSE(CopyImage(HBITMAP(), IMAGE_BITMAP, 0, 0, 0));
    HICON icon = CopyImage(LoadIconW(nullptr, IDI_WARNING), IMAGE_ICON, 16, 16, 0);
    ASSERT_TRUE(icon);
    ICONINFO iconInfo {};
    ASSERT_TRUE(GetIconInfo(icon, &iconInfo));
    ASSERT_NE(GetObjectW(iconInfo.hbmColor, sizeof info, &info), 0);
    EXPECT_EQ(info.bmWidth, 16);
    // GetIconInfo hands out bitmaps that the caller owns, so both are deleted here besides the
    // icon.
    DeleteObject(iconInfo.hbmColor);
    DeleteObject(iconInfo.hbmMask);
    DestroyIcon(icon);
}

// A source rectangle beyond the picture continues it mirrored with tile-flip-XY, and with its
// edge pixels otherwise.
TEST(GdiPlus, MirroredWrapModeReflectsBeyondThePicture)
{
    Gdiplus::Bitmap source(2, 1);
    source.SetPixel(0, 0, Gdiplus::Color(255, 255, 0, 0));
    source.SetPixel(1, 0, Gdiplus::Color(255, 0, 0, 255));
    // Draws 4 source columns from a picture of 2 and returns the last one. Mirrored, the row reads
    // red, blue, blue, red and ends in red. Continued with the edge pixel it reads red, blue,
    // blue, blue and ends in blue.
    const auto drawn = [&](const Gdiplus::ImageAttributes* attributes) {
        Gdiplus::Bitmap target(4, 1);
        Gdiplus::Graphics g(&target);
        g.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
        g.DrawImage(&source, Gdiplus::Rect(0, 0, 4, 1), 0, 0, 4, 1, Gdiplus::UnitPixel, attributes);
        Gdiplus::Color c;
        target.GetPixel(3, 0, &c);
        return c.GetValue();
    };
    Gdiplus::ImageAttributes mirrored;
    mirrored.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
    EXPECT_EQ(drawn(&mirrored), 0xFFFF0000u);
    EXPECT_EQ(drawn(nullptr), 0xFF0000FFu);
    Gdiplus::ImageAttributes clamped;
    clamped.SetWrapMode(Gdiplus::WrapModeClamp);
    EXPECT_EQ(drawn(&clamped), 0xFF0000FFu);
}

}  // namespace icons_images_test

TEST(GdiPlus, CustomDashPatternsRunInPenWidthsAndRefuseEmptyLengths)
{
    Gdiplus::Bitmap bitmap(60, 10);
    Gdiplus::Graphics g(&bitmap);
    g.Clear(Gdiplus::Color(255, 255, 255, 255));
    // 5 on, 4 off at width 2: runs of 10 dark and 8 light pixels along the row.
    Gdiplus::Pen pen(Gdiplus::Color(255, 0, 0, 0), 2, Gdiplus::UnitWorld);
    const Gdiplus::REAL pattern[] = { 5, 4 };
    EXPECT_EQ(pen.SetDashPattern(pattern, 2), Gdiplus::Ok);
    EXPECT_EQ(pen.GetDashStyle(), Gdiplus::DashStyleCustom);
    EXPECT_EQ(pen.GetUnit(), Gdiplus::UnitWorld);
    EXPECT_EQ(g.DrawLine(&pen, 0, 5, 60, 5), Gdiplus::Ok);
    std::string row;
    // Two full periods of 18 pixels are read, so the second dash shows that the pattern repeats
    // without drifting.
    for (int x = 0; x < 36; ++x) {
        Gdiplus::Color c;
        bitmap.GetPixel(x, 5, &c);
        row += c.GetR() < 128 ? '#' : '.';
    }
    EXPECT_EQ(row, "##########........##########........");

    const Gdiplus::REAL zero[] = { 5, 0 };
    const Gdiplus::REAL nan[] = { std::nanf("") };
    Gdiplus::Pen other(Gdiplus::Color(255, 0, 0, 0), 1);
    EXPECT_EQ(other.SetDashPattern(zero, 2), Gdiplus::InvalidParameter);
    EXPECT_EQ(other.SetDashPattern(nan, 1), Gdiplus::InvalidParameter);
    EXPECT_EQ(other.SetDashPattern(pattern, 0), Gdiplus::InvalidParameter);
    // Each refused pattern must leave the pen as it was made: solid and without a stored pattern.
    EXPECT_EQ(other.GetDashStyle(), Gdiplus::DashStyleSolid);
    EXPECT_EQ(other.GetDashPatternCount(), 0);
}
