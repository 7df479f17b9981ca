// The first-generation owner-drawn list in the owner-drawn-data way: 1,000 rows of 8 columns in
// a 1280 x 800 list, scrolled to the end one wheel message (one row) at a time, against the
// same visible rows drawn with Cairo and Pango directly: at most 1.5x per step. And the cell
// under a point at 100,000 rows with a height table: under 20 us, by a binary search over the
// cumulative bottoms that answers as a walk over the rows does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <random>
#include <vector>

#include "cairo_reference.h"
#include "controls/CustomScrollBar.h"
#include "controls/VkOwnerDrawList.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"

namespace {

constexpr int kRows = 1000;
constexpr int kCols = 8;
constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kRowHeight = 22;  // the list's own at 96 DPI
constexpr int kColWidth = 150;
constexpr int kTallRows = 100000;

void DrawCell(HDC dc, int row, int column, RECT* rect, HFONT font, CWnd*, void*, CVkOwnerDrawList*)
{
    wchar_t text[32];
    std::swprintf(text, 32, L"%d.%02d", 1000 + row, column);
    const HGDIOBJ old = ::SelectObject(dc, font);
    ::SetTextColor(dc, RGB(30, 30, 30));
    ::DrawTextW(dc, text, -1, rect, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    ::SelectObject(dc, old);
}

void StripedRow(UINT row, HDC dc, RECT* rect, CWnd*)
{
    static const HBRUSH odd = ::CreateSolidBrush(RGB(235, 242, 252));
    if (row % 2) ::FillRect(dc, rect, odd);
}

struct Stage {
    explicit Stage(int rows)
    {
        setenv("VEKO_HEADLESS", "1", 1);
        host.CreateEx(0, AfxDefaultWndClass(), L"bench", WS_POPUP | WS_VISIBLE, 0, 0, kWidth + 10, kHeight + 10, HWND(),
                      HMENU());
        list = std::make_unique<CVkOwnerDrawList>();
        RECT r { 0, 0, kWidth, kHeight };
        list->Create(r, &host, 900);
        list->ShowWindow(SW_SHOW);
        list->SetColorScheme(100);
        list->SetFont(L"宋体", -12, FW_NORMAL, L"宋体", -12, FW_NORMAL);
        wchar_t title[] = L"列";
        for (int c = 0; c < kCols; ++c) list->AddColumn(title, kColWidth, DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0);
        list->OwerDrawData();
        list->m_pfnDrawCell = DrawCell;
        list->SetEvent(StripedRow);
        list->SetItemCount(rows, TRUE);
        platform::headless::PumpUntilIdle();
    }
    ~Stage()
    {
        list->DestroyWindow();
        host.DestroyWindow();
        platform::headless::PumpUntilIdle();
    }
    CWnd host;
    std::unique_ptr<CVkOwnerDrawList> list;
};

// One wheel message: one row down and a full paint; back to the top at the end.
void BM_ListWheelStep(benchmark::State& state)
{
    Stage stage(kRows);
    CCustomScrollBar* bar = stage.list->VerticalBar();
    if (!bar || !bar->IsWindowVisible() || stage.list->GetItemHeight(0) != kRowHeight) {
        state.SkipWithError("the list shows no vertical bar or other rows");
        return;
    }
    const int last = bar->GetTotal() - bar->GetOnePageCount();
    for (auto _ : state) {
        if (stage.list->GetRowStart() >= last) {
            state.PauseTiming();
            stage.list->SendMessage(WM_VSCROLL, SB_TOP, 0);
            state.ResumeTiming();
        }
        stage.list->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    }
}
BENCHMARK(BM_ListWheelStep)->Unit(benchmark::kMicrosecond);

void BM_CairoRows(benchmark::State& state)
{
    CairoListRows rows(kWidth, kHeight, kRowHeight, kCols, kColWidth);
    int first = 0;
    for (auto _ : state) {
        rows.Paint(first);
        first = (first + 1) % (kRows - rows.VisibleRows());
    }
}
BENCHMARK(BM_CairoRows)->Unit(benchmark::kMicrosecond);

// The row a walk over the heights finds for a content offset, as the list's search must.
int WalkedRow(const std::vector<int>& heights, int yy)
{
    int bottom = 0;
    for (size_t r = 0; r < heights.size(); ++r) {
        bottom += heights[r];
        if (bottom >= yy) return static_cast<int>(r);
    }
    return -1;
}

// Rows of 18 to 40 pixels; points anywhere in the content, reached through the start offset.
void BM_CellFromPointTallTable(benchmark::State& state)
{
    Stage stage(kTallRows);
    std::mt19937 random(7);
    std::vector<int> heights(kTallRows);
    for (int& h : heights) h = 18 + static_cast<int>(random() % 23);
    stage.list->SetItemsHeight(heights.data(), kTallRows);
    long long content = 0;
    for (int h : heights) content += h;
    const int title = stage.list->GetTitleHight();
    struct Probe {
        int start;
        POINT point;
        int row;
    };
    std::vector<Probe> probes(4096);
    for (Probe& p : probes) {
        const int yy = 1 + static_cast<int>(random() % static_cast<unsigned>(content));
        p.start = std::max(0, yy - 300);
        p.point = { static_cast<LONG>(random() % (kCols * kColWidth - 20)), static_cast<LONG>(title + yy - p.start) };
        p.row = WalkedRow(heights, yy);
        stage.list->SetStartRow(p.start);
        if (stage.list->GetCell(p.point).y != p.row) {
            state.SkipWithError("the search and the walk answer differently");
            return;
        }
    }
    size_t i = 0;
    for (auto _ : state) {
        const Probe& p = probes[i++ % probes.size()];
        stage.list->SetStartRow(p.start);
        benchmark::DoNotOptimize(stage.list->GetCell(p.point));
    }
}
BENCHMARK(BM_CellFromPointTallTable)->Unit(benchmark::kMicrosecond);

}  // namespace
