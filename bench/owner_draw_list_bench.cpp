// The first-generation owner-drawn list in the owner-drawn-data way: 1,000 rows of 8 columns in
// a 1280 x 800 list, scrolled to the end one wheel message (one row) at a time, against the
// same visible rows drawn with Cairo and Pango directly: at most 1.5x per step. And the cell
// under a point at 100,000 rows with a height table: under 20 us, by a binary search over the
// cumulative bottoms that answers as a walk over the rows does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "controls/CustomScrollBar.h"
#include "controls/VkOwnerDrawList.h"
#include "owner_draw_list_stage.h"

namespace {

using namespace odlbench;

constexpr int kTallRows = 100000;

void StripedRow(UINT row, HDC dc, RECT* rect, CWnd*) { StripeOddRow(dc, static_cast<int>(row), rect); }

auto SetUp(int rows)
{
    return [rows](CVkOwnerDrawList& list) {
        list.SetColorScheme(100);
        list.SetFont(L"宋体", -12, FW_NORMAL, L"宋体", -12, FW_NORMAL);
        wchar_t title[] = L"列";
        for (int c = 0; c < kCols; ++c) list.AddColumn(title, kColWidth, DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0);
        list.OwerDrawData();
        list.m_pfnDrawCell = DrawCell<CVkOwnerDrawList>;
        list.SetEvent(StripedRow);
        list.SetItemCount(rows, TRUE);
    };
}

void BM_ListWheelStep(benchmark::State& state)
{
    Stage<CVkOwnerDrawList> stage(SetUp(kRows));
    CCustomScrollBar* bar = stage.list->VerticalBar();
    if (!bar || !bar->IsWindowVisible() || stage.list->GetItemHeight(0) != kRowHeight) {
        state.SkipWithError("the list shows no vertical bar or other rows");
        return;
    }
    WheelSteps(state, *stage.list, bar->GetTotal() - bar->GetOnePageCount(),
               [](CVkOwnerDrawList& list) { list.SendMessage(WM_VSCROLL, SB_TOP, 0); });
}
BENCHMARK(BM_ListWheelStep)->Unit(benchmark::kMicrosecond);

void BM_CairoRows(benchmark::State& state) { CairoRows(state); }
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
    Stage<CVkOwnerDrawList> stage(SetUp(kTallRows));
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
