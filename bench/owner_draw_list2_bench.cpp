// The second owner-drawn list in the owner-drawn-data way: 1,000 rows of 8 columns in a
// 1280 x 800 list, scrolled to the end one wheel message (one row) at a time, against the same
// visible rows drawn with Cairo and Pango directly. Target: at most 1.5x per step.
#include "controls/CustomScrollBar2.h"
#include "controls/VkOwnerDrawList2.h"
#include "owner_draw_list_stage.h"

namespace {

using namespace odlbench;

void StripedRow(HDC dc, int row, RECT* rect, CWnd*, CVkOwnerDrawList2*) { StripeOddRow(dc, row, rect); }

void SetUp(CVkOwnerDrawList2& list)
{
    list.SetColorScheme(0);
    list.SetBackColor(RGB(255, 255, 255));
    list.SetFont(L"宋体", -12, FW_NORMAL, L"宋体", -12, FW_NORMAL);
    list.SetItemHeight(kRowHeight);
    list.SetTitleHeight(kRowHeight);
    for (int c = 0; c < kCols; ++c) list.AddColumn(L"列", kColWidth, DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0);
    list.OwerDrawData();
    list.m_pfnDrawCell = DrawCell<CVkOwnerDrawList2>;
    list.SetEvent(StripedRow);
    list.SetItemCount(kRows, 1);
}

void BM_ListWheelStep(benchmark::State& state)
{
    Stage<CVkOwnerDrawList2> stage(SetUp);
    if (!stage.list->GetVScroll()) {
        state.SkipWithError("the list has no vertical bar");
        return;
    }
    WheelSteps(state, *stage.list, kRows - stage.list->GetVScroll()->GetOnePageCount(),
               [](CVkOwnerDrawList2& list) { list.GoToHomePage(); });
}
BENCHMARK(BM_ListWheelStep)->Unit(benchmark::kMicrosecond);

void BM_CairoRows(benchmark::State& state) { CairoRows(state); }
BENCHMARK(BM_CairoRows)->Unit(benchmark::kMicrosecond);

}  // namespace
