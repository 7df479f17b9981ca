// What the benchmarks of both owner-drawn lists share: 1,000 rows of 8 columns in a 1280 x 800
// list on a headless pop-up, each cell "row.column" right-aligned, odd rows striped; the wheel
// loop (one row a message, back to the top untimed at the end) and the same visible rows drawn
// with Cairo and Pango directly.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cwchar>
#include <memory>

#include "cairo_reference.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"

namespace odlbench {

constexpr int kRows = 1000;
constexpr int kCols = 8;
constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kRowHeight = 22;  // the first generation's own at 96 DPI
constexpr int kColWidth = 150;

template <class List>
void DrawCell(HDC dc, int row, int column, RECT* rect, HFONT font, CWnd*, void*, List*)
{
    wchar_t text[32];
    std::swprintf(text, 32, L"%d.%02d", 1000 + row, column);
    const HGDIOBJ old = ::SelectObject(dc, font);
    ::SetTextColor(dc, RGB(30, 30, 30));
    ::DrawTextW(dc, text, -1, rect, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    ::SelectObject(dc, old);
}

inline void StripeOddRow(HDC dc, int row, RECT* rect)
{
    static const HBRUSH odd = ::CreateSolidBrush(RGB(235, 242, 252));
    if (row % 2) ::FillRect(dc, rect, odd);
}

// The list made and shown on its pop-up; `setUp` gives it its look, columns and rows.
template <class List>
struct Stage {
    template <class SetUp>
    explicit Stage(SetUp setUp)
    {
        setenv("VEKO_HEADLESS", "1", 1);
        host.CreateEx(0, AfxDefaultWndClass(), L"bench", WS_POPUP | WS_VISIBLE, 0, 0, kWidth + 10, kHeight + 10, HWND(),
                      HMENU());
        list = std::make_unique<List>();
        RECT r { 0, 0, kWidth, kHeight };
        list->Create(r, &host, 900);
        list->ShowWindow(SW_SHOW);
        setUp(*list);
        platform::headless::PumpUntilIdle();
    }
    ~Stage()
    {
        list->DestroyWindow();
        host.DestroyWindow();
        platform::headless::PumpUntilIdle();
    }
    CWnd host;
    std::unique_ptr<List> list;
};

// One wheel message a step: one row down and a full paint; `toTop` (untimed) once the list
// starts at `last`.
template <class List, class ToTop>
void WheelSteps(benchmark::State& state, List& list, int last, ToTop toTop)
{
    for (auto _ : state) {
        if (list.GetRowStart() >= last) {
            state.PauseTiming();
            toTop(list);
            state.ResumeTiming();
        }
        list.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    }
}

// The same visible rows: title, striped backgrounds, right-aligned texts.
inline void CairoRows(benchmark::State& state)
{
    CairoListRows rows(kWidth, kHeight, kRowHeight, kCols, kColWidth);
    int first = 0;
    for (auto _ : state) {
        rows.Paint(first);
        first = (first + 1) % (kRows - rows.VisibleRows());
    }
}

}  // namespace odlbench
