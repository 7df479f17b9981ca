// The calendar-spread report redraws its whole grid every 100 ms tick: one full paint of a
// matrix of 12 months (13 x 13 cells with the headers, each a spread and the smaller volume, the
// main contract's cross and the flashes) at 96 dpi on the headless backend, against a grid of the
// same cells with a plain text each, both through the grid's own redraw. Target: at most 1.5
// times the plain grid, and under 5 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cwchar>
#include <memory>
#include <string>

#include "controls/CustomGrid.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"
#include "support/SpreadStage.h"

namespace {

using spreadstage::STKPTR;

constexpr int Months = 12;
constexpr int CellWidth = 100;
constexpr int CellHeight = 28;

class MatrixStage : public spreadstage::SpreadStage {
public:
    MatrixStage()
    {
        // As in the running program: the services' getters keep what they found.
        stage.kit.container->running = true;
        zrfunc::DefaultSpreadMarkets = L"2100";
        quotes.AddMarket(2100, L"大商所");
        for (int i = 0; i < Months; ++i) {
            const std::wstring month = std::to_wstring(2701 + i);
            const STKPTR stock = AddFuture(2100, L"m" + month, L"豆粕" + month, L"m", i + 1, i == 4);
            SetQuote(stock, 31000 + 37 * i, 30990 + 37 * i, 31010 + 37 * i, 3 + i);
        }
        frame.MoveWindow(0, 0, 1500, 500);
        desktop->MoveWindow(0, 0, 1500, 500);
        Open(1480, 480);
        // Three months changed a moment ago.
        if (Ready())
            for (int i : { 2, 6, 9 }) {
                Report().rows[static_cast<std::size_t>(i)].flashBits = zrfunc::SpreadMarkLast;
                Report().rows[static_cast<std::size_t>(i)].display.updateStamp = Report().tick;
            }
    }
    void TestBody() override {}
    bool Ready() { return window && Report().rows.size() == static_cast<std::size_t>(Months); }
};

MatrixStage& Stage()
{
    static MatrixStage* stage = [] {
        setenv("VEKO_HEADLESS", "1", 1);
        return new MatrixStage;
    }();
    return *stage;
}

void Repaint(CCustomGrid& grid)
{
    grid.Redraw(FALSE);
    ::UpdateWindow(grid.GetSafeHwnd());
}

void BM_SpreadMatrixPaint(benchmark::State& state)
{
    MatrixStage& stage = Stage();
    CCustomGrid& grid = stage.Report().grid;
    if (!stage.Ready() || grid.GetShowRows() < Months || grid.GetShowCols() < Months) {
        state.SkipWithError("the matrix does not show its 12 months");
        return;
    }
    for (auto _ : state) Repaint(grid);
}
BENCHMARK(BM_SpreadMatrixPaint)->Unit(benchmark::kMicrosecond);

HFONT g_font {};

void DrawPlainText(void*, CCustomGrid*, HDC dc, int row, int col, int left, int top, int right, int bottom)
{
    RECT rect { left, top, right - 5, bottom };
    const HGDIOBJ old = ::SelectObject(dc, g_font);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(230, 230, 230));
    const std::wstring text = std::to_wstring(row * 37 + col) + L".5";
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    ::SelectObject(dc, old);
}

void BM_PlainGridPaint(benchmark::State& state)
{
    MatrixStage& stage = Stage();
    LOGFONTW lf {};
    lf.lfHeight = -14;
    std::wcscpy(lf.lfFaceName, L"宋体");
    if (!g_font) g_font = ::CreateFontIndirectW(&lf);
    CWnd host;
    host.CreateEx(0, AfxDefaultWndClass(), L"bench", WS_POPUP | WS_VISIBLE, 0, 520, 1500, 420, HWND(), HMENU());
    auto grid = std::make_unique<CCustomGrid>();
    grid->SetDrawCellCallback(1);
    grid->SetDrawCellCallbackFun(nullptr, &DrawPlainText);
    grid->Create(L"", WS_CHILD | WS_VISIBLE, RECT { 0, 0, 1480, 400 }, &host, 900);
    grid->SetBackColor(RGB(16, 20, 24));
    grid->ShowGrid(1);
    grid->SetColWidth(CellWidth);
    grid->SetRowHeight(static_cast<float>(CellHeight));
    grid->SetRows(Months + 1, 1);
    grid->SetCols(Months + 1, 1);
    grid->SetFixedRows(1);
    grid->SetFixedCols(1);
    platform::headless::PumpUntilIdle();
    if (grid->GetShowRows() < Months || grid->GetShowCols() < Months) state.SkipWithError("the grid does not show its cells");
    for (auto _ : state) Repaint(*grid);
    grid->DestroyWindow();
    host.DestroyWindow();
    platform::headless::PumpUntilIdle();
    benchmark::DoNotOptimize(stage);
}
BENCHMARK(BM_PlainGridPaint)->Unit(benchmark::kMicrosecond);

}  // namespace
