// The first-generation cell grid: 50 visible rows x 30 columns over a 10,000-row model.
// (a) a full paint, owner-draw (a price text per cell) and cell-record, against the same 1,500
//     cells drawn with Cairo and Pango directly (without and with the cells' backgrounds) and
//     against the same paint over a 50-row model (the rows out of view must cost nothing);
// (b) a full-model refresh, SetCellText on all 300,000 cells then one paint, against filling a
//     vector of 300,000 strings alike;
// (c) one ReDrawRow and one WheelUpDown step.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cwchar>
#include <memory>
#include <string>

#include "controls/CustomGrid.h"
#include "controls/CustomScrollBar.h"
#include "controls/CustomTab.h"
#include "grid_baselines.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"

namespace {

using namespace gridbench;

class BenchGrid : public CCustomGrid {
public:
    void Paint() { DrawView(m_windowDC); }
};

HFONT g_font {};

void DrawPrice(void*, CCustomGrid*, HDC dc, int row, int col, int left, int top, int right, int bottom)
{
    RECT rect { left, top, right, bottom };
    const HGDIOBJ old = ::SelectObject(dc, g_font);
    ::SetTextColor(dc, RGB(230, 230, 230));
    const std::wstring text = CellText(row, col);
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ::SelectObject(dc, old);
}

struct Stage {
    Stage(int rows, bool ownerDraw)
    {
        setenv("VEKO_HEADLESS", "1", 1);
        CCustomGrid::RegisterWindowClass();
        CCustomScrollBar::RegisterWindowClass();
        CCustomTab::RegisterWindowClass();
        LOGFONTW lf {};
        lf.lfHeight = -12;
        std::wcscpy(lf.lfFaceName, L"宋体");
        if (!g_font) g_font = ::CreateFontIndirectW(&lf);
        font.CreateFontIndirect(&lf);
        const int width = kCols * kColWidth + 16;
        const int height = kShownRows * kRowHeight;
        host.CreateEx(0, AfxDefaultWndClass(), L"bench", WS_POPUP | WS_VISIBLE, 0, 0, width + 10, height + 10,
                      HWND(), HMENU());
        grid = std::make_unique<BenchGrid>();
        grid->SetDrawCellCallback(ownerDraw ? 1 : 0);
        if (ownerDraw) grid->SetDrawCellCallbackFun(nullptr, &DrawPrice);
        grid->AutoScrollBar(0);
        grid->ShowVScrollBar(1);
        grid->Create(L"", WS_CHILD | WS_VISIBLE, RECT { 0, 0, width, height }, &host, 900);
        grid->SetBackColor(RGB(0, 0, 0));
        grid->SetCellDefaultTextFont(&font);
        grid->SetColWidth(kColWidth);
        grid->SetRowHeight(static_cast<float>(kRowHeight));
        grid->SetCols(kCols, 1);
        grid->SetRows(rows, 1);
        if (!ownerDraw)
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < kCols; ++c) grid->SetCellText(r, c, CString(CellText(r, c).c_str()));
        platform::headless::PumpUntilIdle();
    }
    ~Stage()
    {
        grid->DestroyWindow();
        host.DestroyWindow();
        platform::headless::PumpUntilIdle();
    }
    CFont font;
    CWnd host;
    std::unique_ptr<BenchGrid> grid;
};

// Arguments: model rows, 1 for owner drawing.
void BM_CustomGridPaint(benchmark::State& state)
{
    Stage stage(static_cast<int>(state.range(0)), state.range(1) != 0);
    if (stage.grid->GetShowRows() != kShownRows || stage.grid->GetShowCols() != kCols)
        state.SkipWithError("the grid does not show 50 x 30 cells");
    for (auto _ : state) stage.grid->Paint();
}
BENCHMARK(BM_CustomGridPaint)
    ->Args({ kModelRows, 1 })
    ->Args({ kShownRows, 1 })
    ->Args({ kModelRows, 0 })
    ->Args({ kShownRows, 0 })
    ->Unit(benchmark::kMillisecond);

// The same 1,500 cells in the grid's one font; with 1, each cell's background first, as the
// cell records draw it.
void BM_CairoCells(benchmark::State& state) { gridbench::CairoCells(state, { 12 }, state.range(0) != 0); }
BENCHMARK(BM_CairoCells)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CustomGridRefreshModel(benchmark::State& state)
{
    Stage stage(kModelRows, false);
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int r = 0; r < kModelRows; ++r)
            for (int c = 0; c < kCols; ++c) stage.grid->SetCellText(r, c, CString(CellText(r + round, c).c_str()));
        stage.grid->Paint();
    }
}
BENCHMARK(BM_CustomGridRefreshModel)->Unit(benchmark::kMillisecond);

void BM_StringVectorRefresh(benchmark::State& state) { gridbench::StringVectorRefresh(state); }
BENCHMARK(BM_StringVectorRefresh)->Unit(benchmark::kMillisecond);

void BM_CustomGridReDrawRow(benchmark::State& state)
{
    Stage stage(kModelRows, state.range(0) != 0);
    for (auto _ : state) stage.grid->ReDrawRow(10);
}
BENCHMARK(BM_CustomGridReDrawRow)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_CustomGridWheelStep(benchmark::State& state)
{
    Stage stage(kModelRows, true);
    for (auto _ : state) {
        if (stage.grid->GetBeginRow() + kShownRows + 2 >= kModelRows) {
            state.PauseTiming();
            stage.grid->ToFirstPage();
            state.ResumeTiming();
        }
        stage.grid->WheelUpDown(0);
    }
}
BENCHMARK(BM_CustomGridWheelStep)->Unit(benchmark::kMicrosecond);

}  // namespace
