// Text on the desktop as the X server shows it: a bold Latin letter of the CJK faces against the
// same letter that Pango draws directly in the font the DC uses, and a time no wider than a Latin
// face sets it.
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <string>

#include "desktop_fixture.h"
#include "platform/wingdi.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace desktop_text_faces_test {

using desktoptest::DesktopTest;
using desktoptest::PumpUntil;

HFONT Face(const wchar_t* face, int height, int weight)
{
    LOGFONTW lf {};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    std::wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectW(&lf);
}

// Dark pixels (black text on white) of a block of 0x00RRGGBB pixels.
int Ink(const std::vector<std::uint32_t>& pixels)
{
    int ink = 0;
    for (const std::uint32_t p : pixels) ink += ((p >> 16) & 0xFF) < 128;
    return ink;
}

// The area of the box around the dark pixels of a block `width` pixels wide.
int InkBoxArea(const std::vector<std::uint32_t>& pixels, int width)
{
    int left = width, right = -1, top = INT32_MAX, bottom = -1;
    for (std::size_t i = 0; i < pixels.size(); ++i)
        if (((pixels[i] >> 16) & 0xFF) < 128) {
            const int x = static_cast<int>(i % width), y = static_cast<int>(i / width);
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    return right < left ? 0 : (right - left + 1) * (bottom - top + 1);
}

// The letter as Pango draws it in `family`, bold, at `pixels`: its dark pixels and its advance.
std::pair<int, int> PangoLetter(const char* family, int pixels, const char* letter)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 40, 30);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
    pango_cairo_context_set_resolution(pango_layout_get_context(layout), 96.0);
    pango_layout_context_changed(layout);
    cairo_font_options_destroy(options);
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, family);
    pango_font_description_set_weight(desc, PANGO_WEIGHT_BOLD);
    pango_font_description_set_absolute_size(desc, pixels * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_layout_set_text(layout, letter, -1);
    pango_cairo_show_layout(cr, layout);
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    int ink = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) ink += data[y * stride + x * 4 + 2] < 128;
    pango_font_description_free(desc);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return { ink, width };
}

class DesktopTextFaces : public DesktopTest {};

TEST_F(DesktopTextFaces, BoldLatinLettersOfTheCjkFacesShowAsTheirLatinFaceDrawsThem)
{
    const HWND top = MakeTop(WS_POPUP | WS_VISIBLE, 40, 40, 160, 60);
    ASSERT_TRUE(top);
    ASSERT_TRUE(WaitShownAtItsRectangle(top));
    HFONT bold = Face(L"宋体", -12, FW_BOLD);
    HFONT plain = Face(L"宋体", -12, FW_NORMAL);
    HDC dc = GetDC(top);
    RECT all { 0, 0, 160, 60 };
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(dc, bold);
    TextOutW(dc, 4, 4, L"m2705", 5);
    SIZE m {};
    GetTextExtentPoint32W(dc, L"m", 1, &m);
    SelectObject(dc, plain);
    TextOutW(dc, 4, 30, L"14:20:42", 8);
    SIZE time {};
    GetTextExtentPoint32W(dc, L"14:20:42", 8, &time);
    SelectObject(dc, old);
    ReleaseDC(top, dc);
    DeleteObject(bold);
    DeleteObject(plain);

    // The "m" cell as the X server shows it.
    const RECT cell { 44, 42, 44 + m.cx, 44 + 22 };
    int shown = 0;
    ASSERT_TRUE(PumpUntil([&] { return (shown = Ink(m_x.Pixels(cell))) > 0; })) << "no text on the screen";
    const auto [reference, advance] = PangoLetter("Liberation Sans", 12, "m");
    EXPECT_EQ(m.cx, advance);
    ASSERT_GT(reference, 0);
    // A letter, not a block: as much ink as Pango's own, give or take the antialiasing.
    EXPECT_LE(std::abs(shown - reference), reference / 4) << shown << " against " << reference;
    // Its counters stay open: the ink fills well under the box around it (a block fills it all).
    EXPECT_LT(shown * 4, InkBoxArea(m_x.Pixels(cell), m.cx) * 3) << "the letter is filled in";

    // A time in 宋体 takes no wide gaps: no wider than the Latin face sets it.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_t* cr = cairo_create(surface);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* desc = pango_font_description_from_string("Liberation Sans");
    pango_font_description_set_absolute_size(desc, 12 * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_layout_set_text(layout, "14:20:42", -1);
    int latin = 0, height = 0;
    pango_layout_get_pixel_size(layout, &latin, &height);
    EXPECT_LE(time.cx, latin);
    pango_font_description_free(desc);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

}  // namespace desktop_text_faces_test
