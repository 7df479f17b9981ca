// The tab strip's layout and full paint with 50 sheets, and one scroll-bar paint during a
// drag, against the same shapes and texts drawn with Cairo and Pango directly.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "controls/CustomScrollBar2.h"
#include "controls/CustomTab2.h"
#include "platform/headless.h"

namespace {

constexpr int kSheets = 50;
constexpr int kTabWidth = 3400;
constexpr int kTabHeight = 24;
constexpr int kSlant = 6;

struct Screen {
    Screen() { setenv("VEKO_HEADLESS", "1", 1); }
} const g_screen;

std::wstring SheetName(int i)
{
    return L"行情 " + std::to_wstring(1000 + i);
}

class BenchTab : public CCustomTab2 {
public:
    using CCustomTab2::DrawView;
    using CCustomTab2::Relayout;
};

class BenchBar : public CCustomScrollBar2 {
public:
    using CCustomScrollBar2::m_dragging;
};

LOGFONTW Font()
{
    LOGFONTW font {};
    font.lfHeight = -12;
    font.lfWeight = FW_NORMAL;
    std::wcscpy(font.lfFaceName, L"宋体");
    return font;
}

void BM_Tab2LayoutAndPaint(benchmark::State& state)
{
    CWnd host;
    host.CreateEx(0, AfxDefaultWndClass(), L"host", WS_POPUP | WS_VISIBLE, 0, 0, kTabWidth, kTabHeight, HWND(), HMENU());
    CCustomTab2::RegisterWindowClass();
    BenchTab tab;
    tab.SetFreeTextFont(Font());
    tab.SetActiveTextFont(Font());
    tab.SetMouseHoverTextFont(Font());
    tab.SetUDDelta(kSlant);
    tab.SetTabSheetPartition(2);
    tab.Create(L"", WS_CHILD | WS_VISIBLE, RECT { 0, 0, kTabWidth, kTabHeight }, &host, 1);
    for (int i = 0; i < kSheets; ++i) tab.AddTabSheet(SheetName(i), L"", Json::Value());
    tab.SetActiveTabSheet(3);
    const HDC screen = ::GetDC(tab.m_hWnd);
    const HDC dc = ::CreateCompatibleDC(screen);
    const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, kTabWidth, kTabHeight);
    ::SelectObject(dc, bitmap);
    for (auto _ : state) {
        tab.Relayout();
        tab.DrawView(dc);
    }
    ::DeleteDC(dc);
    ::DeleteObject(bitmap);
    ::ReleaseDC(tab.m_hWnd, screen);
    tab.DestroyWindow();
    host.DestroyWindow();
}
BENCHMARK(BM_Tab2LayoutAndPaint)->Unit(benchmark::kMicrosecond);

void Fill(cairo_t* cr, double r, double g, double b)
{
    cairo_set_source_rgb(cr, r, g, b);
    cairo_fill(cr);
}

// The same picture: backgrounds, 50 measured names, slanted outlines with partition strips,
// texts, and the copies out of two kept buffers.
void BM_CairoTabStrip(benchmark::State& state)
{
    std::vector<std::string> names;
    for (int i = 0; i < kSheets; ++i) names.push_back("行情 " + std::to_string(1000 + i));
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kTabWidth, kTabHeight);
    PangoFontDescription* font = pango_font_description_from_string("AR PL UMing CN 9");
    cairo_surface_t* sheets = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kTabWidth, kTabHeight);
    cairo_surface_t* arrows = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kTabWidth, kTabHeight);
    for (auto _ : state) {
        cairo_t* cr = cairo_create(sheets);
        cairo_t* ar = cairo_create(arrows);
        for (cairo_t* c : { cr, ar }) {
            cairo_rectangle(c, 0, 0, kTabWidth, kTabHeight);
            Fill(c, 0.91, 0.91, 0.93);
        }
        PangoLayout* layout = pango_cairo_create_layout(cr);
        pango_layout_set_font_description(layout, font);
        std::vector<int> widths;
        for (const std::string& name : names) {
            pango_layout_set_text(layout, name.c_str(), -1);
            int w = 0, h = 0;
            pango_layout_get_pixel_size(layout, &w, &h);
            widths.push_back(w + 2 * kSlant);
        }
        double x = 0;
        for (int i = 0; i < kSheets; ++i) {
            const double r = x + widths[i];
            cairo_move_to(cr, i ? x + kSlant : x, 0);
            cairo_line_to(cr, r + kSlant - 2, 0);
            cairo_line_to(cr, r - 2, kTabHeight);
            cairo_line_to(cr, x, kTabHeight);
            cairo_close_path(cr);
            Fill(cr, i == 3 ? 0 : 0.82, i == 3 ? 0 : 0.82, i == 3 ? 0 : 0.84);
            cairo_move_to(cr, r + kSlant - 2, 3);
            cairo_line_to(cr, r + kSlant, 3);
            cairo_line_to(cr, r, kTabHeight - 3);
            cairo_line_to(cr, r - 2, kTabHeight - 3);
            cairo_close_path(cr);
            Fill(cr, 0, 0, 0);
            pango_layout_set_text(layout, names[i].c_str(), -1);
            cairo_move_to(cr, x + 10, 5);
            cairo_set_source_rgb(cr, i == 3 ? 1 : 0, i == 3 ? 1 : 0, i == 3 ? 1 : 0);
            pango_cairo_show_layout(cr, layout);
            x = r + 2;
        }
        g_object_unref(layout);
        cairo_t* out = cairo_create(target);
        cairo_set_source_surface(out, sheets, 0, 0);
        cairo_paint(out);
        cairo_set_source_surface(out, arrows, 0, 0);
        cairo_rectangle(out, kTabWidth - 1, 0, 1, kTabHeight);
        cairo_fill(out);
        cairo_destroy(out);
        cairo_destroy(cr);
        cairo_destroy(ar);
    }
    cairo_surface_destroy(sheets);
    cairo_surface_destroy(arrows);
    pango_font_description_free(font);
    cairo_surface_destroy(target);
}
BENCHMARK(BM_CairoTabStrip)->Unit(benchmark::kMicrosecond);

void BM_ScrollBar2DragPaint(benchmark::State& state)
{
    CWnd host;
    host.CreateEx(0, AfxDefaultWndClass(), L"host", WS_POPUP | WS_VISIBLE, 0, 0, 40, 600, HWND(), HMENU());
    CCustomScrollBar2::RegisterWindowClass();
    BenchBar bar;
    bar.SetScrollBarBKColor(RGB(232, 232, 236));
    bar.SetScrollBarArrowLowColor(RGB(134, 137, 153));
    bar.SetScrollBarArrowUnableColor(RGB(202, 203, 211));
    bar.SetScrollBarBlockLowColor(RGB(208, 209, 215));
    bar.SetScrollBarBlockHighColor(RGB(136, 136, 136));
    bar.Create(L"", WS_CHILD | WS_VISIBLE, RECT { 0, 0, 16, 600 }, &host, 1);
    bar.SetScrollInfo(10000, 100);
    bar.m_dragging = true;
    int position = 0;
    for (auto _ : state) {
        position = (position + 37) % 9900;
        bar.SetScrollPos(position);  // paints at once through the window's DC, as a drag does
    }
    bar.DestroyWindow();
    host.DestroyWindow();
}
BENCHMARK(BM_ScrollBar2DragPaint)->Unit(benchmark::kMicrosecond);

void BM_CairoScrollBar(benchmark::State& state)
{
    cairo_surface_t* window = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 16, 600);
    cairo_surface_t* back = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 16, 600);
    int position = 0;
    for (auto _ : state) {
        position = (position + 37) % 9900;
        cairo_t* cr = cairo_create(back);
        cairo_rectangle(cr, 0, 0, 16, 600);
        Fill(cr, 0.91, 0.91, 0.93);
        cairo_move_to(cr, 8, 6);
        cairo_line_to(cr, 4, 10);
        cairo_line_to(cr, 12, 10);
        cairo_close_path(cr);
        Fill(cr, 0.53, 0.54, 0.6);
        cairo_move_to(cr, 8, 594);
        cairo_line_to(cr, 4, 590);
        cairo_line_to(cr, 12, 590);
        cairo_close_path(cr);
        Fill(cr, 0.53, 0.54, 0.6);
        const double top = 16 + position * (568.0 - 20) / 9900;
        cairo_new_sub_path(cr);
        cairo_arc(cr, 9, top + 5, 5, 3.14159, 0);
        cairo_arc(cr, 9, top + 15, 5, 0, 3.14159);
        cairo_close_path(cr);
        Fill(cr, 0.82, 0.82, 0.84);
        cairo_destroy(cr);
        cairo_t* out = cairo_create(window);
        cairo_set_source_surface(out, back, 0, 0);
        cairo_paint(out);
        cairo_destroy(out);
        benchmark::DoNotOptimize(position);
    }
    cairo_surface_destroy(back);
    cairo_surface_destroy(window);
}
BENCHMARK(BM_CairoScrollBar)->Unit(benchmark::kMicrosecond);

}  // namespace
