// The second owner-drawn list in the owner-drawn-data way: 1,000 rows of 8 columns in a
// 1280 x 800 list, scrolled to the end one wheel message (one row) at a time, against the same
// visible rows drawn with Cairo and Pango directly. Target: at most 1.5x per step.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <memory>

#include "controls/CustomScrollBar2.h"
#include "controls/VkOwnerDrawList2.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"

namespace {

constexpr int kRows = 1000;
constexpr int kCols = 8;
constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kRowHeight = 22;
constexpr int kColWidth = 150;

void DrawCell(HDC dc, int row, int column, RECT* rect, HFONT font, CWnd*, void*, CVkOwnerDrawList2*)
{
    wchar_t text[32];
    std::swprintf(text, 32, L"%d.%02d", 1000 + row, column);
    const HGDIOBJ old = ::SelectObject(dc, font);
    ::SetTextColor(dc, RGB(30, 30, 30));
    ::DrawTextW(dc, text, -1, rect, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    ::SelectObject(dc, old);
}

void StripedRow(HDC dc, int row, RECT* rect, CWnd*, CVkOwnerDrawList2*)
{
    static const HBRUSH odd = ::CreateSolidBrush(RGB(235, 242, 252));
    if (row % 2) ::FillRect(dc, rect, odd);
}

struct Stage {
    Stage()
    {
        setenv("VEKO_HEADLESS", "1", 1);
        host.CreateEx(0, AfxDefaultWndClass(), L"bench", WS_POPUP | WS_VISIBLE, 0, 0, kWidth + 10, kHeight + 10, HWND(),
                      HMENU());
        list = std::make_unique<CVkOwnerDrawList2>();
        RECT r { 0, 0, kWidth, kHeight };
        list->Create(r, &host, 900);
        list->ShowWindow(SW_SHOW);
        list->SetColorScheme(0);
        list->SetBackColor(RGB(255, 255, 255));
        list->SetFont(L"宋体", -12, FW_NORMAL, L"宋体", -12, FW_NORMAL);
        list->SetItemHeight(kRowHeight);
        list->SetTitleHeight(kRowHeight);
        for (int c = 0; c < kCols; ++c) list->AddColumn(L"列", kColWidth, DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0);
        list->OwerDrawData();
        list->m_pfnDrawCell = DrawCell;
        list->SetEvent(StripedRow);
        list->SetItemCount(kRows, 1);
        platform::headless::PumpUntilIdle();
    }
    ~Stage()
    {
        list->DestroyWindow();
        host.DestroyWindow();
        platform::headless::PumpUntilIdle();
    }
    CWnd host;
    std::unique_ptr<CVkOwnerDrawList2> list;
};

// One wheel message: one row down and a full draw; back to the top at the end.
void BM_ListWheelStep(benchmark::State& state)
{
    Stage stage;
    if (!stage.list->GetVScroll()) {
        state.SkipWithError("the list has no vertical bar");
        return;
    }
    const int last = kRows - stage.list->GetVScroll()->GetOnePageCount();
    for (auto _ : state) {
        if (stage.list->GetRowStart() >= last) {
            state.PauseTiming();
            stage.list->GoToHomePage();
            state.ResumeTiming();
        }
        stage.list->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    }
}
BENCHMARK(BM_ListWheelStep)->Unit(benchmark::kMicrosecond);

// The same visible rows: title, striped backgrounds, right-aligned texts. Kept out of line so a
// profiler can count one step.
[[gnu::noinline]] void DrawRowsDirect(cairo_t* cr, PangoLayout* layout, int first, int visible)
{
    char text[32];
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 235 / 255.0, 235 / 255.0, 235 / 255.0);
    cairo_rectangle(cr, 0, 0, kWidth, kRowHeight);
    cairo_fill(cr);
    for (int i = 0; i < visible; ++i) {
        const int row = first + i;
        const int y = kRowHeight + i * kRowHeight;
        if (row % 2) {
            cairo_set_source_rgb(cr, 235 / 255.0, 242 / 255.0, 252 / 255.0);
            cairo_rectangle(cr, 0, y, kWidth, kRowHeight);
            cairo_fill(cr);
        }
        cairo_set_source_rgb(cr, 30 / 255.0, 30 / 255.0, 30 / 255.0);
        for (int c = 0; c < kCols; ++c) {
            std::snprintf(text, 32, "%d.%02d", 1000 + row, c);
            pango_layout_set_text(layout, text, -1);
            PangoRectangle logical;
            pango_layout_get_pixel_extents(layout, nullptr, &logical);
            cairo_move_to(cr, (c + 1) * kColWidth - logical.width, y + (kRowHeight - logical.height) / 2);
            pango_cairo_show_layout(cr, layout);
        }
    }
}

void BM_CairoRows(benchmark::State& state)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("AR PL UMing CN");
    pango_font_description_set_absolute_size(font, 12 * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    const int visible = (kHeight - kRowHeight) / kRowHeight + 1;
    int first = 0;
    for (auto _ : state) {
        DrawRowsDirect(cr, layout, first, visible);
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface)[0]);
        first = (first + 1) % (kRows - visible);
    }
    pango_font_description_free(font);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoRows)->Unit(benchmark::kMicrosecond);

}  // namespace
