// The Veko grid: 50 visible rows x 30 text columns over a 10,000-row model.
// (a) a full DrawMem, against the same paint over a 50-row model (within 10 %: rows out of view
//     cost nothing) and against the same 1,500 cells drawn with Cairo and Pango directly (at
//     most 1.5x);
// (b) a full-model refresh, SetCellText without redraw on all 300,000 cells then Redraw, against
//     the paint plus twice filling a vector of 300,000 strings alike;
// (c) one WM_VSCROLL line step (under 1 ms), alone and with the paint that follows, beside the
//     full recomposition it replaces.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "cairo_reference.h"
#include "controls/VKTCtrlConfig.h"
#include "controls/VekoGrid.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"

namespace {

using C = CVKTCtrlConfig;

constexpr int kCols = 30;
constexpr int kShownRows = 50;
constexpr int kModelRows = 10000;
constexpr int kColWidth = 40;
constexpr int kRowHeight = 27;  // the grid's own
constexpr int kBar = 16;
// The border's pixel on the left and top, the header and the bars around 50 x 30 cells.
constexpr int kWidth = 1 + kCols * kColWidth + kBar;
constexpr int kHeight = 1 + kRowHeight + kShownRows * kRowHeight + kBar;

class BenchGrid : public CVekoGrid {
public:
    // What the vertical bar does on its lower arrow: it moves, then tells the grid.
    void LineDown()
    {
        m_vScroll.SetScrollPos(GetTop() + 1, FALSE);
        SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    }
    void Top() { ScrollTo(0); }
};

std::wstring CellText(int row, int col)
{
    wchar_t text[32];
    std::swprintf(text, 32, L"%d.%02d", 1000 + row % 9000, col);
    return text;
}

void InstallTheme()
{
    static const bool done = [] {
        setenv("VEKO_HEADLESS", "1", 1);
        C::m_bInitScroll = 1;
        C::m_ScrollWidth = kBar;
        C::m_InitGrid = true;
        C::m_clrGridBk = RGB(230, 230, 230);
        C::m_clrGridBkData = RGB(255, 255, 255);
        C::m_clrGridBkData2 = RGB(245, 245, 240);
        C::m_clrGridHeaderBk = RGB(235, 235, 240);
        C::m_clrGridHeaderGridLine = RGB(180, 180, 190);
        C::m_clrGridHeaderTxt = RGB(20, 20, 20);
        C::m_clrGridLine = RGB(200, 200, 200);
        LOGFONTW lf {};
        lf.lfHeight = -12;
        std::wcscpy(lf.lfFaceName, L"宋体");
        C::m_fntGrid = ::CreateFontIndirectW(&lf);
        C::m_fntGridHeader = ::CreateFontIndirectW(&lf);
        return true;
    }();
    (void)done;
}

struct Stage {
    explicit Stage(int rows)
    {
        InstallTheme();
        host.CreateEx(0, AfxDefaultWndClass(), L"bench", WS_POPUP | WS_VISIBLE, 0, 0, kWidth + 10, kHeight + 10,
                      HWND(), HMENU());
        grid = std::make_unique<BenchGrid>();
        grid->Create(nullptr, L"", WS_VISIBLE, RECT { 0, 0, kWidth, kHeight }, &host, 900);
        grid->AfterSubclassWindow();
        for (int c = 0; c < kCols; ++c)
            grid->InsertCol(c, L"价格", kColWidth, CVekoGrid::TypeText, DT_LEFT, DT_CENTER, 0, true);
        for (int r = 0; r < rows; ++r) {
            grid->InsertRow(r, L"", 0);
            for (int c = 0; c < kCols; ++c) grid->SetCellText(r, c, CellText(r, c).c_str(), false);
        }
        grid->Redraw();
        platform::headless::PumpUntilIdle();
    }
    ~Stage()
    {
        grid->DestroyWindow();
        host.DestroyWindow();
        platform::headless::PumpUntilIdle();
    }
    bool Shape(benchmark::State& state) const
    {
        if (grid->GetRowCountPerPage() == kShownRows && grid->DataRect().right - grid->DataRect().left == kCols * kColWidth)
            return true;
        state.SkipWithError("the grid does not show 50 rows of 30 columns");
        return false;
    }
    CWnd host;
    std::unique_ptr<BenchGrid> grid;
};

// (a) The whole picture: header, 50 rows of 30 cells, the bottom line.
void BM_GridDrawMem(benchmark::State& state)
{
    Stage stage(static_cast<int>(state.range(0)));
    if (!stage.Shape(state)) return;
    for (auto _ : state) stage.grid->DrawMem();
}
BENCHMARK(BM_GridDrawMem)->Arg(kModelRows)->Arg(kShownRows)->Unit(benchmark::kMillisecond);

// The same 1,500 cells: background, a left-aligned text centred vertically, grid lines. One
// paint is one call, so that instruction counts (valgrind --tool=callgrind) can be read per
// paint where the wall clock is noisy.
[[gnu::noinline]] void PaintCairoCells(CairoTextSurface& scene)
{
    cairo_t* cr = scene.cr;
    const int width = kCols * kColWidth;
    char text[32];
    cairo_set_source_rgb(cr, 230 / 255.0, 230 / 255.0, 230 / 255.0);
    cairo_paint(cr);
    for (int r = 0; r < kShownRows; ++r) {
        const int top = r * kRowHeight;
        for (int c = 0; c < kCols; ++c) {
            const int left = c * kColWidth;
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_rectangle(cr, left + 1, top, kColWidth - 1, kRowHeight - 1);
            cairo_fill(cr);
            std::snprintf(text, sizeof text, "%d.%02d", 1000 + r, c);
            pango_layout_set_text(scene.layout, text, -1);
            PangoRectangle logical;
            pango_layout_get_pixel_extents(scene.layout, nullptr, &logical);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_move_to(cr, left + 4, top + (kRowHeight - logical.height) / 2);
            pango_cairo_show_layout(cr, scene.layout);
        }
        cairo_set_source_rgb(cr, 200 / 255.0, 200 / 255.0, 200 / 255.0);
        cairo_move_to(cr, 0, top + kRowHeight - 0.5);
        cairo_line_to(cr, width, top + kRowHeight - 0.5);
        cairo_stroke(cr);
    }
    scene.Done();
}

void BM_CairoCells(benchmark::State& state)
{
    CairoTextSurface scene(kCols * kColWidth, kShownRows * kRowHeight);
    for (auto _ : state) PaintCairoCells(scene);
}
BENCHMARK(BM_CairoCells)->Unit(benchmark::kMillisecond);

// (b) Every cell of the model gets a new text without a redraw, then one Redraw.
[[gnu::noinline]] void RefreshModel(CVekoGrid& grid, int round)
{
    for (int r = 0; r < kModelRows; ++r)
        for (int c = 0; c < kCols; ++c) grid.SetCellText(r, c, CellText(r + round, c).c_str(), false);
    grid.Redraw();
}

void BM_GridRefreshModel(benchmark::State& state)
{
    Stage stage(kModelRows);
    if (!stage.Shape(state)) return;
    int round = 0;
    for (auto _ : state) RefreshModel(*stage.grid, ++round);
}
BENCHMARK(BM_GridRefreshModel)->Unit(benchmark::kMillisecond);

[[gnu::noinline]] void FillStrings(std::vector<std::wstring>& cells, int round)
{
    for (int r = 0; r < kModelRows; ++r)
        for (int c = 0; c < kCols; ++c) cells[static_cast<std::size_t>(r) * kCols + c] = CellText(r + round, c);
    benchmark::DoNotOptimize(cells.data());
}

void BM_StringVectorRefresh(benchmark::State& state)
{
    std::vector<std::wstring> cells(static_cast<std::size_t>(kModelRows) * kCols);
    int round = 0;
    for (auto _ : state) FillStrings(cells, ++round);
}
BENCHMARK(BM_StringVectorRefresh)->Unit(benchmark::kMillisecond);

// (c) One row down: 0 the step alone, 1 the step and the paint that shows it, 2 the full
// recomposition the step replaces.
void BM_GridLineStep(benchmark::State& state)
{
    Stage stage(kModelRows);
    if (!stage.Shape(state)) return;
    const int last = kModelRows - kShownRows;
    for (auto _ : state) {
        if (stage.grid->GetTop() >= last) {
            state.PauseTiming();
            stage.grid->Top();
            platform::headless::PumpUntilIdle();
            state.ResumeTiming();
        }
        if (state.range(0) == 2) {
            stage.grid->ScrollTo(stage.grid->GetTop() + 1);
            continue;
        }
        stage.grid->LineDown();
        if (state.range(0) == 1) ::UpdateWindow(stage.grid->m_hWnd);
    }
}
BENCHMARK(BM_GridLineStep)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
