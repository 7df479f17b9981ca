// The fast mouse order ladder: a quote push is UpdataDynData + UpdataDrawData (ten levels a
// side, 6,001 rows, compact mode) and the repaint of its 420 x 700 list (about 30 visible rows of
// 5 columns, tags, the hover outline), headless. Against the same visible cells, outline and tags
// drawn directly with GDI (DrawTextW over Cairo) into a memory DC: within 1.5x and under 1 ms a
// push. A 20,000-row variant (a tick of 0.01 at PriceRate 100 would give 600,001 rows) checks
// the cap and the row look-up by price.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "controls/FastMouseOrderList2.h"
#include "lists/ListViewCore.h"
#include "lists/OwerDrawListView.h"
#include "platform/afx/afxwin.h"
#include "platform/codec.h"
#include "platform/format.h"
#include "platform/headless.h"
#include "platform/paths.h"

namespace {

// Pixels. Rows of 22 fit 31 times into 700 (682), so kVisibleRows counts the title row and 30
// price rows under it.
constexpr int kWidth = 420;
constexpr int kHeight = 700;
constexpr int kRowHeight = 22;
constexpr int kVisibleRows = 31;

// Prices are whole numbers of 1/rate: at rate 100 a price of 3000 is held as 300000, and `last`
// must come in the same unit.
Veko::DynItemData Quote(int last, int rate)
{
    Veko::DynItemData q;
    q.LastClose = 3000 * rate;
    q.LastClear = 3000 * rate;
    q.Now = last;
    for (int i = 0; i < 10; ++i) {
        // The bids sit at last - 1, - 3 down to - 19 and the asks mirror them. The even offsets 2
        // to 18 stay without volume, nine on each side, which makes the 18 rows that the callers
        // subtract from their row counts.
        q.Levels[i].BidPrice = last - (1 + 2 * i);  // every other step: compact mode drops 18 rows
        q.Levels[i].BidVolume = 10 + i;
        q.Levels[i].AskPrice = last + (1 + 2 * i);
        q.Levels[i].AskVolume = 20 + i;
    }
    return q;
}

// `price` is in plain currency, not in the scaled unit of Quote; two decimals are enough for both
// ticks used here, 3005.00 at rate 1 and 3000.05 at rate 100.
Json::Value Order(double price, const wchar_t* direction)
{
    Json::Value order(Json::objectValue);
    order[L"63"] = L"rb2501";
    order[L"54"] = L"SHFE";
    order[L"156"] = L"1";
    order[L"129"] = platform::FormatW(L"%.2f", price);
    order[L"130"] = L"5";
    order[L"113"] = L"0";
    order[L"112"] = direction;
    return order;
}

// Owns the host window, the ladder in it and the data both work on. `item` and `contract` are
// declared last but have initialisers, so they exist before the constructor's body uses them.
struct Stage {
    explicit Stage(int rate, const wchar_t* tick)
    {
        setenv("VEKO_HEADLESS", "1", 1);
        platform::SetProgramFolderForTesting(platform::Utf8ToWide(LADDER_STAGE_BIN));
        host.CreateEx(0, AfxDefaultWndClass(), L"bench", WS_POPUP | WS_VISIBLE, 0, 0, kWidth + 20, kHeight + 20, HWND(),
                      HMENU());
        ladder = std::make_unique<CFastMouseOrderList2>();
        // For a child window the menu argument is the control's id, here 1. The host is 20 pixels
        // larger each way, so the whole list lies inside it.
        ladder->CreateEx(0, AfxDefaultWndClass(), L"", WS_CHILD | WS_VISIBLE, 0, 0, kWidth, kHeight, host.m_hWnd,
                         HMENU(1));
        ladder->SetColumn();
        item->PriceRate = rate;
        item->VolShowUnit = 1;
        contract[L"ContractCode"] = L"rb2501";
        contract[L"ExchangeCode"] = L"SHFE";
        contract[L"245"] = tick;
        ladder->UpdataBaseData(item);
        ladder->ChangeContract(contract);
        ladder->SetPriceTypeSort(true);
        Json::Value orders(Json::arrayValue);
        // Five price units above and below 3000: 3005 and 2995 at rate 1, 3000.05 and 2999.95 at
        // rate 100. The 5.0 matters, since 5 / 100 in integers would put both orders on 3000.
        orders.append(Order(3000 + 5.0 / rate, L"1"));
        orders.append(Order(3000 - 5.0 / rate, L"0"));
        ladder->UpdataOrderData(orders, contract);
        // A first quote before any measuring, so that the row count checked in Pushes is that of a
        // ladder which already had its ten levels.
        Push(3000 * rate);
    }
    // The child goes before its host, and the last pump handles what their destruction left in the
    // queue, so that it does not run inside the next benchmark's timing.
    ~Stage()
    {
        ladder.reset();
        host.DestroyWindow();
        platform::headless::PumpUntilIdle();
    }
    // Pumping belongs to the push: painting is driven by messages, so without it the repaint would
    // stay queued and the time would cover the data update alone.
    void Push(int last)
    {
        ladder->UpdataDynData(contract, Quote(last, item->PriceRate));
        ladder->UpdataDrawData();
        platform::headless::PumpUntilIdle();
    }

    CWnd host;
    std::unique_ptr<CFastMouseOrderList2> ladder;
    std::shared_ptr<Veko::BaseItemData> item = std::make_shared<Veko::BaseItemData>();
    Json::Value contract { Json::objectValue };
};

// The last price moves a step up and down: every push rebuilds the compact rows.
void Pushes(benchmark::State& state, int rate, const wchar_t* tick, size_t rows)
{
    Stage stage(rate, tick);
    // Checked before the loop, because a ladder of another length would give a time that says
    // nothing about the stated row count.
    if (stage.ladder->Prices().size() != rows) {
        state.SkipWithError("the ladder holds other rows");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        // Alternates between 3000 * rate and one unit more. The first pass repeats the price the
        // constructor pushed; from the second on the price differs from the push before.
        stage.Push(3000 * rate + (step++ & 1));
        // The look-up is part of the measured time, and DoNotOptimize keeps its unused result from
        // being dropped.
        benchmark::DoNotOptimize(stage.ladder->RowOfPrice(3000 * rate));
    }
    state.counters["rows"] = static_cast<double>(stage.ladder->Prices().size());
    state.counters["pushes/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Expects 6001 - 18 = 5983 rows.
void BM_LadderPush(benchmark::State& state) { Pushes(state, 1, L"1", 6001 - 18); }
BENCHMARK(BM_LadderPush)->Unit(benchmark::kMicrosecond);

void BM_LadderPushCapped(benchmark::State& state) { Pushes(state, 100, L"0.01", CFastMouseOrderList2::MaxRows - 18); }
BENCHMARK(BM_LadderPushCapped)->Unit(benchmark::kMicrosecond);

// The same title and 30 rows x 5 columns with GDI directly: bands, frames, the texts, two tags
// with their icons and frames, and the outline, into a memory DC copied to a window of the same size once.
void BM_DirectLadderRows(benchmark::State& state)
{
    setenv("VEKO_HEADLESS", "1", 1);
    CWnd window;
    window.CreateEx(0, AfxDefaultWndClass(), L"direct", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, HWND(), HMENU());
    platform::headless::PumpUntilIdle();
    const HDC screen = ::GetDC(window.m_hWnd);
    const HDC dc = ::CreateCompatibleDC(screen);
    // Made from the window's DC, not the memory DC: a new memory DC holds a 1 x 1 monochrome
    // bitmap, and a bitmap compatible with that would be monochrome too.
    const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, kWidth, kHeight);
    // The former bitmap is kept to be selected back at the end, because a GDI object must not be
    // deleted while a DC still holds it. The font and the pen follow the same rule.
    const HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
    const HFONT font = ::CreateFontW(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"宋体");
    const HGDIOBJ oldFont = ::SelectObject(dc, font);
    // COLORREF values are 0xBBGGRR: 0xD8D8FF is a pale red and 0xCCEBCC a pale green. The objects
    // are created once outside the loop, so their cost is not timed.
    const HBRUSH white = ::CreateSolidBrush(0xFFFFFF), ask = ::CreateSolidBrush(0xCCEBCC),
                 bid = ::CreateSolidBrush(0xD8D8FF), frame = ::CreateSolidBrush(0xBBBBBB),
                 icon = ::CreateSolidBrush(0x2828C8), title = ::CreateSolidBrush(0xEBEBEB);
    const wchar_t* const titles[5] = { L"挂单", L"普卖", L"价格", L"普买", L"挂单" };
    const HPEN pen = ::CreatePen(PS_SOLID, 2, 0x028A08);
    // (420 - 2 - 25) / 5 is 78 in integers. The columns are then 78, 78, 88, 78 and 78 wide, 400
    // pixels together.
    const int w = (kWidth - 2 - 25) / 5;
    const int widths[5] = { w, w, w + 10, w, w };
    int step = 0;
    for (auto _ : state) {
        const int shift = step++ & 1;
        RECT all { 0, 0, kWidth, kHeight };
        ::FillRect(dc, &all, white);
        ::SetBkMode(dc, TRANSPARENT);
        RECT head { 0, 0, kWidth, kRowHeight };
        ::FillRect(dc, &head, title);
        // widths[c++] adds the width of the column just drawn and then moves on, so x runs 0, 78,
        // 156, 244, 322.
        for (int c = 0, x = 0; c < 5; x += widths[c++]) {
            RECT cell { x, 0, x + widths[c], kRowHeight };
            ::FrameRect(dc, &cell, frame);
            ::DrawTextW(dc, titles[c], -1, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        for (int r = 0; r < kVisibleRows - 1; ++r) {
            const int y = (r + 1) * kRowHeight;
            int x = 0;
            // Prices fall by one a row: 3015 to 2986 with shift 0, 3016 to 2987 with shift 1. Both
            // ranges contain 3005 and 2995, so both tags are drawn on every pass.
            const int price = 3015 - r + shift;
            for (int c = 0; c < 5; ++c) {
                RECT cell { x, y, x + widths[c], y + kRowHeight };
                if (c == 1) ::FillRect(dc, &cell, ask);
                if (c == 3) ::FillRect(dc, &cell, bid);
                if (c >= 1 && c <= 3) ::FrameRect(dc, &cell, frame);
                std::wstring text;
                if (c == 2) text = platform::FormatW(L"%.0lf", static_cast<double>(price));
                // Volumes run from 10 to 19 by row. The row at 3000 itself gets none on either
                // side.
                if ((c == 1 && price > 3000) || (c == 3 && price < 3000)) text = std::to_wstring(10 + r % 10);
                if ((c == 0 && price == 3005) || (c == 4 && price == 2995)) {
                    // A 16 x 16 icon, 3 pixels below the row's top, at the outer edge of its
                    // column: left in the first, right in the last.
                    RECT box { c == 0 ? cell.left : cell.right - 16, y + 3, c == 0 ? cell.left + 16 : cell.right, y + 19 };
                    ::FillRect(dc, &box, icon);
                    ::FrameRect(dc, &cell, frame);
                    text = L"5";
                }
                ::SetTextColor(dc, c == 2 ? 0x1516C6 : 0);
                // Empty cells cost no text call; in the two outer columns that is every cell but
                // the tagged one.
                if (!text.empty())
                    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &cell,
                                (c == 2 ? DT_CENTER : DT_RIGHT) | DT_VCENTER | DT_SINGLELINE);
                x += widths[c];
            }
        }
        // Frames the second and third columns of one row: x from 78 to 245, y from 220 to 242,
        // which is the row with r = 9. The fifth point closes the rectangle and the last two
        // repeat it, adding segments of no length.
        const POINT outline[7] = { { w, 220 }, { w, 242 }, { 3 * w + 11, 242 }, { 3 * w + 11, 220 }, { w, 220 }, { w, 220 }, { w, 220 } };
        const HGDIOBJ oldPen = ::SelectObject(dc, pen);
        ::Polyline(dc, outline, 7);
        ::SelectObject(dc, oldPen);
        ::BitBlt(screen, 0, 0, kWidth, kHeight, dc, 0, 0, SRCCOPY);
    }
    // The brushes were only passed as arguments and never selected, so they can go first. Font and
    // bitmap are deleted after the old ones are back in the DC, and the window's DC is released
    // while its window still exists.
    for (HBRUSH brush : { white, ask, bid, frame, icon, title }) ::DeleteObject(brush);
    ::DeleteObject(pen);
    ::SelectObject(dc, oldFont);
    ::DeleteObject(font);
    ::SelectObject(dc, oldBitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(window.m_hWnd, screen);
    window.DestroyWindow();
    platform::headless::PumpUntilIdle();
    state.counters["pushes/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DirectLadderRows)->Unit(benchmark::kMicrosecond);

}  // namespace
