// The second owner-drawn list in the owner-drawn-data way: 1,000 rows of 8 columns in a
// 1280 x 800 list, scrolled to the end one wheel message (one row) at a time, against the same
// visible rows drawn with Cairo and Pango directly. Target: at most 1.5x per step.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cwchar>
#include <memory>

#include "cairo_reference.h"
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

// The same visible rows: title, striped backgrounds, right-aligned texts.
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

}  // namespace
