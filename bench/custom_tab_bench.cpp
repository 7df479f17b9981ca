// The first-generation tab strip's layout and full paint: a regular-type strip of 200 sheets
// whose owner answers the sub-sheet query from memory, against the same trapeziums and texts
// drawn with Cairo and Pango directly.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "controls/CustomTab.h"
#include "platform/headless.h"

namespace {

// 200 sheets over 16000 pixels leave 80 pixels a sheet on average.
constexpr int kSheets = 200;
constexpr int kTabWidth = 16000;
constexpr int kTabHeight = 24;

// The constructor runs during static initialization, so the variable is set before any benchmark
// body creates a window.
struct Screen {
    Screen() { setenv("VEKO_HEADLESS", "1", 1); }
} const g_screen;

std::wstring SheetName(int i)
{
    // The numbers run from 1000 to 1199, so every name has the same length.
    return L"行情 " + std::to_wstring(1000 + i);
}

// The using declarations make both methods public here, so the benchmark can call layout and paint
// directly, without going through window messages.
class BenchTab : public CCustomTab {
public:
    using CCustomTab::DrawView;
    using CCustomTab::GetPartRect;
};

// The owner's answer: every third sheet has sub-sheets.
void Answer(void* data, UINT, UINT code, WPARAM name, LPARAM answer)
{
    // Other notifications return with the answer untouched.
    if (code != CCustomTab::CTN_HASSUBTAB) return;
    // The data pointer is the set given to SetCallBack. The name arrives as a pointer to wide
    // text, and each lookup builds a temporary std::wstring from it.
    const auto* withSubs = static_cast<const std::set<std::wstring>*>(data);
    *reinterpret_cast<int*>(answer) = withSubs->count(reinterpret_cast<const wchar_t*>(name)) ? 1 : 0;
}

void BM_CustomTabRegularLayoutAndPaint(benchmark::State& state)
{
    CWnd host;
    host.CreateEx(0, AfxDefaultWndClass(), L"host", WS_POPUP | WS_VISIBLE, 0, 0, kTabWidth, kTabHeight, HWND(), HMENU());
    CWnd parent;
    parent.Create(AfxDefaultWndClass(), L"", WS_CHILD | WS_VISIBLE, RECT { 0, 0, kTabWidth, kTabHeight }, &host, 1);
    CCustomTab::RegisterWindowClass();
    CFont font;
    LOGFONTW log {};
    log.lfHeight = -12;
    std::wcscpy(log.lfFaceName, L"宋体");
    font.CreateFontIndirect(&log);
    // Declared before the tab, which is given its address, so it is destroyed after the tab. It is
    // filled further down, before the timed loop starts.
    std::set<std::wstring> withSubs;
    BenchTab tab;
    tab.SetActiveTextFont(&font);
    tab.SetFreeTextFont(&font);
    tab.SetMouseHoverTextFont(&font);
    tab.SetCallBack(&withSubs, &Answer);
    tab.Create(L"", WS_CHILD | WS_VISIBLE, RECT { 0, 0, kTabWidth, kTabHeight }, &parent, 1113);
    tab.SetSheetType(2);
    tab.ChangeTabType(2);
    for (int i = 0; i < kSheets; ++i) {
        tab.AddTabSheet(SheetName(i), L"", {});
        tab.m_SheetCaptions[i] = SheetName(i);
        // Indices 0, 3, ... 198 go in, 67 sheets of the 200.
        if (i % 3 == 0) withSubs.insert(SheetName(i));
    }
    // Sheet 3 is also one with sub-sheets. The Cairo strip highlights the same index.
    tab.SetActiveTabSheet(3, false);
    CDC* screen = tab.GetDC();
    CDC dc;
    dc.CreateCompatibleDC(screen);
    // A new memory DC holds only a 1x1 bitmap, so one of the strip's full size must be selected
    // before painting.
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(screen, kTabWidth, kTabHeight);
    dc.SelectObject(&bitmap);
    for (auto _ : state) {
        // Layout is repeated before each paint, so both count in the measured time.
        tab.GetPartRect();
        tab.DrawView(&dc);
    }
    tab.ReleaseDC(screen);
    tab.DestroyWindow();
    host.DestroyWindow();
}
BENCHMARK(BM_CustomTabRegularLayoutAndPaint)->Unit(benchmark::kMicrosecond);

void Fill(cairo_t* cr, double r, double g, double b)
{
    // The path survives the fill, so a caller can outline the same shape, or must clear it before
    // starting another.
    cairo_set_source_rgb(cr, r, g, b);
    cairo_fill_preserve(cr);
}

// The same picture: two background buffers, 200 measured captions (with the marker where a
// sheet has sub-sheets), filled and outlined trapeziums, the texts and the copy out.
void BM_CairoTrapeziumStrip(benchmark::State& state)
{
    std::vector<std::string> names;
    for (int i = 0; i < kSheets; ++i) names.push_back("行情 " + std::to_string(1000 + i));
    std::set<std::string> withSubs;
    for (int i = 0; i < kSheets; i += 3) withSubs.insert(names[i]);
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kTabWidth, kTabHeight);
    cairo_surface_t* sheets = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kTabWidth, kTabHeight);
    cairo_surface_t* arrows = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kTabWidth, kTabHeight);
    // At Pango's default 96 dpi, 9 points are 12 pixels, matching the height of -12 used for the
    // tab's font.
    PangoFontDescription* font = pango_font_description_from_string("AR PL UMing CN 9");
    for (auto _ : state) {
        cairo_t* cr = cairo_create(sheets);
        cairo_t* ar = cairo_create(arrows);
        for (cairo_t* c : { cr, ar }) {
            cairo_rectangle(c, 0, 0, kTabWidth, kTabHeight);
            Fill(c, 0.91, 0.91, 0.93);
            // Without this the background rectangle would stay in the path and be filled and
            // outlined with the first trapezium.
            cairo_new_path(c);
        }
        cairo_set_line_width(cr, 1);
        PangoLayout* layout = pango_cairo_create_layout(cr);
        pango_layout_set_font_description(layout, font);
        std::vector<int> widths;
        for (const std::string& name : names) {
            // The measured text has a space before the marker, while the drawn caption has none,
            // so the drawn one needs slightly less room.
            const std::string measured = withSubs.count(name) ? name + " ▲" : name;
            pango_layout_set_text(layout, measured.c_str(), -1);
            int w = 0, h = 0;
            pango_layout_get_pixel_size(layout, &w, &h);
            // The 20 extra pixels leave 10 on each side, as the text is drawn at x + 10.
            widths.push_back(w + 20);
        }
        double x = 60;
        for (int i = 0; i < kSheets; ++i) {
            const double w = widths[i];
            // The long side is on top. With x = 60 and a text 60 wide, w is 80 and the corners are
            // (60,0), (67,23), (141,23) and (150,0). The next sheet starts at 140, so neighbours
            // overlap by 10 pixels at the top.
            cairo_move_to(cr, x, 0);
            cairo_line_to(cr, x + 7, kTabHeight - 1);
            cairo_line_to(cr, x + w + 1, kTabHeight - 1);
            cairo_line_to(cr, x + w + 10, 0);
            cairo_close_path(cr);
            Fill(cr, i == 3 ? 0 : 0.82, i == 3 ? 0 : 0.82, i == 3 ? 0 : 0.84);
            cairo_set_source_rgb(cr, 0, 0, 0);
            // Stroking consumes the path that Fill kept, so the next sheet starts with an empty
            // one.
            cairo_stroke(cr);
            const std::string caption = withSubs.count(names[i]) ? names[i] + "▲" : names[i];
            pango_layout_set_text(layout, caption.c_str(), -1);
            cairo_move_to(cr, x + 10, 5);
            cairo_set_source_rgb(cr, i == 3 ? 1 : 0, i == 3 ? 1 : 0, i == 3 ? 1 : 0);
            pango_cairo_show_layout(cr, layout);
            x += w;
        }
        g_object_unref(layout);
        cairo_t* out = cairo_create(target);
        // Only the sheets surface is copied out; the arrows surface gets just its background.
        cairo_set_source_surface(out, sheets, 0, 0);
        cairo_paint(out);
        cairo_destroy(out);
        cairo_destroy(cr);
        cairo_destroy(ar);
    }
    pango_font_description_free(font);
    cairo_surface_destroy(sheets);
    cairo_surface_destroy(arrows);
    cairo_surface_destroy(target);
}
BENCHMARK(BM_CairoTrapeziumStrip)->Unit(benchmark::kMicrosecond);

}  // namespace
