// The second-generation cell grid: 50 visible rows x 30 columns over a 10,000-row model.
// (a) a full repaint, with stored cells (per-cell fonts) and with the owner's cell callback,
//     against the same 1,500 cells drawn with Cairo and Pango directly, and against the same
//     paint over a 50-row model (the rows out of view must cost nothing);
// (b) a full-model refresh, SetCellText on all 300,000 cells and one repaint, against filling
//     a vector of 300,000 strings alike;
// (c) one Ctrl+Down step that scrolls the view.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cwchar>
#include <memory>
#include <string>

#include "controls/CustomGrid2.h"
#include "controls/CustomScrollBar2.h"
#include "controls/CustomTab2.h"
#include "grid_baselines.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"

namespace {

using namespace gridbench;
const int kFontHeights[] = { -12, -13, -14 };

class BenchGrid : public CCustomGrid2 {
public:
    using CCustomGrid2::ChangeActiveRowOneRow;
    using CCustomGrid2::DrawView;
};

LOGFONTW Font(int height)
{
    LOGFONTW font {};
    font.lfHeight = height;
    std::wcscpy(font.lfFaceName, L"宋体");
    return font;
}

HFONT g_callbackFonts[3] {};

void DrawOneCell(void*, CCustomGrid2*, HDC dc, int row, int col, int left, int top, int right, int bottom)
{
    static const HBRUSH back = ::CreateSolidBrush(RGB(10, 10, 20));
    RECT rect { left, top, right, bottom };
    ::FillRect(dc, &rect, back);
    const HGDIOBJ old = ::SelectObject(dc, g_callbackFonts[col % 3]);
    ::SetTextColor(dc, RGB(230, 230, 230));
    const std::wstring text = CellText(row, col);
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ::SelectObject(dc, old);
}

// A headless host with the grid sized for exactly 50 rows and 30 columns.
struct Stage {
    explicit Stage(int rows, bool callback)
    {
        setenv("VEKO_HEADLESS", "1", 1);
        CCustomGrid2::RegisterWindowClass();
        CCustomScrollBar2::RegisterWindowClass();
        CCustomTab2::RegisterWindowClass();
        for (int i = 0; i < 3; ++i) {
            const LOGFONTW font = Font(kFontHeights[i]);
            if (!g_callbackFonts[i]) g_callbackFonts[i] = ::CreateFontIndirectW(&font);
        }
        const int width = kCols * kColWidth + 16;
        const int height = kShownRows * kRowHeight;
        host.CreateEx(0, AfxDefaultWndClass(), L"bench", WS_POPUP | WS_VISIBLE, 0, 0, width + 10, height + 10,
                      HWND(), HMENU());
        grid = std::make_unique<BenchGrid>();
        grid->AutoScrollBar(0);
        grid->ShowVScrollBar(1);
        grid->Create(L"", WS_CHILD | WS_VISIBLE, RECT { 0, 0, width, height }, &host, 900);
        grid->SetBackColor(RGB(0, 0, 0));
        grid->SetGridColor(RGB(60, 60, 80));
        grid->SetActiveRowGridColor(RGB(255, 255, 0));
        grid->SetDrawCellCallback(callback ? 1 : 0);
        if (callback) grid->SetDrawCellCallbackFun(nullptr, &DrawOneCell);
        grid->SetColWidth(kColWidth);
        grid->SetRowHeight(static_cast<float>(kRowHeight));
        grid->SetCols(kCols, 1);
        grid->SetRows(rows, 1);
        if (!callback)
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < kCols; ++c) {
                    grid->SetCellText(r, c, CString(CellText(r, c).c_str()));
                    grid->SetCellTextFont(r, c, Font(kFontHeights[c % 3]));
                    grid->SetCellBKColor(r, c, RGB(10, 10, 20));
                }
        platform::headless::PumpUntilIdle();
    }
    ~Stage()
    {
        grid->DestroyWindow();
        host.DestroyWindow();
        platform::headless::PumpUntilIdle();
    }
    CWnd host;
    std::unique_ptr<BenchGrid> grid;
};

// Arguments: model rows, 1 for the cell callback.
void BM_GridDrawView(benchmark::State& state)
{
    Stage stage(static_cast<int>(state.range(0)), state.range(1) != 0);
    if (stage.grid->GetShowRows() != kShownRows || stage.grid->GetShowCols() != kCols)
        state.SkipWithError("the grid does not show 50 x 30 cells");
    for (auto _ : state) stage.grid->DrawView(HDC());
}
BENCHMARK(BM_GridDrawView)
    ->Args({ kModelRows, 0 })
    ->Args({ kShownRows, 0 })
    ->Args({ kModelRows, 1 })
    ->Args({ kShownRows, 1 })
    ->Unit(benchmark::kMillisecond);

// The same 1,500 cells: background, centred text in one of three fonts, grid lines.
void BM_CairoCells(benchmark::State& state) { gridbench::CairoCells(state, { 12, 13, 14 }, true); }
BENCHMARK(BM_CairoCells)->Unit(benchmark::kMillisecond);

// (b) Every cell of the model gets a new text, then one repaint.
void BM_GridRefreshModel(benchmark::State& state)
{
    Stage stage(kModelRows, false);
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int r = 0; r < kModelRows; ++r)
            for (int c = 0; c < kCols; ++c) stage.grid->SetCellText(r, c, CString(CellText(r + round, c).c_str()));
        stage.grid->DrawView(HDC());
    }
}
BENCHMARK(BM_GridRefreshModel)->Unit(benchmark::kMillisecond);

void BM_StringVectorRefresh(benchmark::State& state) { gridbench::StringVectorRefresh(state); }
BENCHMARK(BM_StringVectorRefresh)->Unit(benchmark::kMillisecond);

// (c) Ctrl+Down from the last shown row: the view scrolls three rows.
void BM_GridCtrlDownStep(benchmark::State& state)
{
    Stage stage(kModelRows, state.range(0) != 0);
    stage.grid->DrawView(HDC());
    platform::headless::KeyDown(VK_CONTROL);
    platform::headless::PumpUntilIdle();
    stage.grid->SetActiveCell(kShownRows - 1, 0, -1);
    for (auto _ : state) {
        if (stage.grid->GetBeginRow() + kShownRows + 3 >= kModelRows) {
            state.PauseTiming();
            stage.grid->ToFirstPage();
            stage.grid->SetActiveCell(kShownRows - 1, 0, -1);
            stage.grid->DrawView(HDC());
            state.ResumeTiming();
        }
        stage.grid->ChangeActiveRowOneRow(0);
    }
    platform::headless::KeyUp(VK_CONTROL);
    platform::headless::PumpUntilIdle();
}
BENCHMARK(BM_GridCtrlDownStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
