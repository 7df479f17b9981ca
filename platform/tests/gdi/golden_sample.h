// The sample window's drawing, shared by the memory-DC and the window golden tests, and the
// tolerant comparison against the kept golden PNG.
#pragma once

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdiplus.h"
#include "platform/wingdi.h"

namespace gditest {

// A negative height asks for the size of the characters themselves, a positive one for the whole
// line cell. The caller owns the font and must delete it.
inline HFONT Font(const wchar_t* face, int height, int weight = FW_NORMAL)
{
    LOGFONTW lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    std::wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectW(&lf);
}

// Needs a surface of at least 200 x 120, which the first fill covers completely so that earlier
// content cannot show through. Any change to a shape, colour or order here changes the picture and
// so calls for a new golden PNG.
inline void DrawSample(HDC dc)
{
    HBRUSH face = CreateSolidBrush(RGB(240, 240, 240));
    RECT all { 0, 0, 200, 120 };
    FillRect(dc, &all, face);
    // DrawEdge takes a rectangle it may modify, so it gets a copy.
    RECT edge = all;
    DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT);

    HFONT title = Font(L"宋体", -12);
    HFONT label = Font(L"Arial", -11, FW_BOLD);
    SetBkMode(dc, TRANSPARENT);
    // The first SelectObject of each kind returns what the DC held on entry. Later selections
    // ignore the result, as it would be one of the objects made here.
    HGDIOBJ oldFont = SelectObject(dc, title);
    SetTextColor(dc, RGB(0, 0, 0));
    TextOutW(dc, 8, 6, L"行情 Quote", 8);

    // A price line and a dashed reference line.
    HPEN blue = CreatePen(PS_SOLID, 1, RGB(0, 64, 200));
    HPEN dash = CreatePen(PS_DASH, 1, RGB(128, 128, 128));
    HGDIOBJ oldPen = SelectObject(dc, dash);
    MoveToEx(dc, 8, 60, nullptr);
    LineTo(dc, 120, 60);
    SelectObject(dc, blue);
    POINT line[] = { { 8, 80 }, { 30, 50 }, { 52, 66 }, { 74, 30 }, { 96, 44 }, { 118, 26 } };
    Polyline(dc, line, 6);

    // Filled shapes.
    HBRUSH red = CreateSolidBrush(RGB(220, 40, 40));
    HBRUSH green = CreateSolidBrush(RGB(30, 160, 60));
    HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 160));
    SelectObject(dc, GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, red);
    Rectangle(dc, 130, 24, 160, 54);
    SelectObject(dc, green);
    Ellipse(dc, 164, 24, 194, 54);
    SelectObject(dc, hatch);
    // In opaque mode the gaps between the hatch lines are filled with the background colour. The
    // mode goes back to transparent at once, so the label later on gets no box behind it.
    SetBkMode(dc, OPAQUE);
    RoundRect(dc, 130, 60, 160, 84, 8, 8);
    SetBkMode(dc, TRANSPARENT);
    SelectObject(dc, red);
    // The box is centred on (179, 73). The first radial points right and the second straight up,
    // and arcs run counter-clockwise by default, so this is the upper right quarter.
    Pie(dc, 164, 58, 194, 88, 194, 73, 179, 58);

    // An image: a GDI+ gradient bitmap, and the warning icon.
    Gdiplus::Bitmap image(40, 16);
    {
        Gdiplus::Graphics g(&image);
        for (int x = 0; x < 40; ++x) {
            // x stops at 39, so red reaches 234 and blue falls to 6; both stay within a byte.
            Gdiplus::SolidBrush b(Gdiplus::Color(255, static_cast<BYTE>(x * 6), 120, static_cast<BYTE>(240 - x * 6)));
            g.FillRectangle(&b, static_cast<float>(x), 0.0f, 1.0f, 16.0f);
        }
    }
    {
        // The block destroys the Graphics before plain GDI calls use the same DC again, so the two
        // do not interleave.
        Gdiplus::Graphics g(dc);
        g.DrawImage(&image, Gdiplus::Rect(8, 94, 40, 16), 0, 0, 40, 16, Gdiplus::UnitPixel);
    }
    DrawIcon(dc, 160, 86, LoadIconW(nullptr, IDI_WARNING));

    // A centred, right-aligned and ellipsised label.
    SelectObject(dc, label);
    SetTextColor(dc, RGB(40, 40, 120));
    RECT box { 56, 92, 156, 116 };
    FrameRect(dc, &box, hatch);
    DrawTextW(dc, L"Centred label text", -1, &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS);

    // The entry objects go back first, so that none of the objects made here is still selected
    // when the loop deletes them.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    for (HGDIOBJ o : { HGDIOBJ(face.value), HGDIOBJ(title.value), HGDIOBJ(label.value), HGDIOBJ(blue.value),
                       HGDIOBJ(dash.value), HGDIOBJ(red.value), HGDIOBJ(green.value), HGDIOBJ(hatch.value) })
        DeleteObject(o);
}

// Font rasterisers differ a little between releases: small differences on a few pixels pass.
inline void ExpectLikeGolden(const std::vector<std::uint32_t>& pixels, int width, int height, const std::string& golden)
{
    cairo_surface_t* want = cairo_image_surface_create_from_png(golden.c_str());
    // Cairo reports a missing or broken file through the surface's status, not through a null
    // pointer. The size checks that follow matter as well, since the loops index both images with
    // the same width and height.
    ASSERT_EQ(cairo_surface_status(want), CAIRO_STATUS_SUCCESS) << golden;
    ASSERT_EQ(cairo_image_surface_get_width(want), width);
    ASSERT_EQ(cairo_image_surface_get_height(want), height);
    cairo_surface_flush(want);
    int differing = 0;
    long long total = 0;
    for (int y = 0; y < height; ++y) {
        // The stride is in bytes and may include padding, so the row is found on the byte pointer
        // before the cast. The pixels vector has no padding and must hold width * height entries.
        auto* b = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(want) + y * cairo_image_surface_get_stride(want));
        for (int x = 0; x < width; ++x) {
            std::uint32_t a = pixels[static_cast<size_t>(y) * width + x];
            int worst = 0;
            // Compares the three colour channels and skips the top byte. The largest difference
            // counts for the pixel: channels off by 10, 50 and 3 give 50, which is over 48 and
            // marks it as differing.
            for (int shift = 0; shift < 24; shift += 8)
                worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b[x] >> shift) & 0xFF)));
            differing += worst > 48;
            total += worst;
        }
    }
    // For a 200 x 120 image, 24000 pixels, up to 240 may differ. The second limit catches a slight
    // shift across the whole picture, which would leave every single pixel under 48.
    EXPECT_LE(differing, width * height / 100) << "more than 1% of the pixels differ";
    EXPECT_LE(total / (width * height), 4) << "mean difference too large";
    cairo_surface_destroy(want);
}

}  // namespace gditest
