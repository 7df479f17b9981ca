// The option T-quote's pushes over the real base quote data and quote subscription services: a
// month of 200 strikes (400 options) in a 1,600 x 960 window at 96 dpi, 10,000 pushes of options
// picked at random, each through the quote callback (the pending post), 1025, CopyQuote, the row
// search and the one-row redraw, on the headless backend; and the same pushes all on the shown
// rows. Peer: report_bench's BM_PushRepaintsTheRow per push (a report row updated and
// repainted). Target: at most 1.5 times.
//
// One flash tick over the 400 sides, each with a mark that does not expire yet, as the timer
// delivers it, against a plain loop over the same 400 marks. Target: at most 2 times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "support/TQuoteStage.h"

namespace {

using tquotestage::STKPTR;

constexpr int Strikes = 200;
constexpr int Pushes = 10000;
constexpr int FirstStrike = 400;

class ChainStage : public tquotestage::TQuoteStage {
public:
    ChainStage()
    {
        std::vector<int> strikes;
        for (int i = 0; i < Strikes; ++i) strikes.push_back(FirstStrike + 2 * i);
        AddItem(L"au2712", L"黄金2712");
        for (const int strike : strikes) {
            for (const wchar_t* side : { L"C", L"P" }) {
                const STKPTR option = AddOption(L"au2712", side, strike);
                Veko::DynItemData quote;
                quote.LastClose = quote.LastClear = 1000 + strike;
                quote.Now = quote.LastClose;
                quote.Volume = 100;
                SetQuote(option, quote);
                options.push_back(option);
            }
        }
        Veko::DynItemData subject;
        subject.LastClose = subject.LastClear = subject.Now = 60000;
        SetQuote(STKPTR(2000, L"au2712"), subject);
        TQuoteStage::options->groups = { L"黄金" };
        TQuoteStage::options->series = { { L"黄金", L"黄金2712", STKPTR(2000, L"au2712"), Stocks(L"au2712", strikes) } };
        frame.MoveWindow(0, 0, 1600, 960);
        desktop->MoveWindow(0, 0, 1600, 960);
        zrfunc::CWTReport* made = Open();
        if (made) made->Move(0, 0, 1600, 960);
        platform::headless::PumpUntilIdle();
    }

    void TestBody() override {}

    bool Ready() { return window && Dialog().rows.size() == static_cast<std::size_t>(Strikes); }

    // The options of the rows the call grid shows.
    std::vector<STKPTR> ShownOptions()
    {
        zrfunc::CDlgTReport& dialog = Dialog();
        const int first = dialog.callGrid.GetBeginRow() - dialog.callGrid.GetFixedRows();
        std::vector<STKPTR> shown;
        for (int display = std::max(0, first); display < first + dialog.callGrid.GetShowRows(); ++display)
            if (const zrfunc::OptionTQuoteRow* row = dialog.RowAt(display)) {
                shown.push_back(row->call.row.key);
                shown.push_back(row->put.row.key);
            }
        return shown;
    }

    // The option's quote changed in the store as a tick changes it, then pushed.
    void PushOne(int n) { Push(options[pick(random)], n); }
    void Push(const STKPTR& option, int n)
    {
        if (Veko::DynItemData* stored = quotes.service->LockQuote(option)) {
            stored->Now += n % 2 ? 1 : -1;
            stored->CurrentVolume = n % 5 + 1;
            stored->Volume += stored->CurrentVolume;
            quotes.service->UnlockQuote(option);
        }
        Veko::QuotePush push;
        push.Stock = option;
        Dialog().OnQuoteUpdate(&push, Json::Value());
    }

    std::vector<STKPTR> options;
    std::mt19937 random { 7 };
    std::uniform_int_distribution<int> pick { 0, 2 * Strikes - 1 };
};

ChainStage& Stage()
{
    static ChainStage* stage = [] {
        setenv("VEKO_HEADLESS", "1", 1);
        return new ChainStage;
    }();
    return *stage;
}

void BM_PushRedrawsTheRow(benchmark::State& state)
{
    ChainStage& stage = Stage();
    if (!stage.Ready()) {
        state.SkipWithError("the chain was not loaded");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        for (int i = 0; i < Pushes; ++i) {
            stage.PushOne(n++);
            platform::headless::PumpUntilIdle();
        }
    }
    state.SetItemsProcessed(state.iterations() * Pushes);
}
BENCHMARK(BM_PushRedrawsTheRow)->Unit(benchmark::kMillisecond);

// The same pushes, all of options on the shown rows: every one repaints.
void BM_PushRedrawsAShownRow(benchmark::State& state)
{
    ChainStage& stage = Stage();
    const std::vector<STKPTR> shown = stage.Ready() ? stage.ShownOptions() : std::vector<STKPTR>();
    if (shown.empty()) {
        state.SkipWithError("no row is shown");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        for (int i = 0; i < Pushes; ++i) {
            stage.Push(shown[std::size_t(n) % shown.size()], n);
            ++n;
            platform::headless::PumpUntilIdle();
        }
    }
    state.counters["shown_rows"] = static_cast<double>(shown.size() / 2);
    state.SetItemsProcessed(state.iterations() * Pushes);
}
BENCHMARK(BM_PushRedrawsAShownRow)->Unit(benchmark::kMillisecond);

// Every side marked at the counter the tick starts from, so that none expires.
void MarkEverySide(zrfunc::CDlgTReport& dialog)
{
    for (auto& [key, row] : dialog.rows)
        for (zrfunc::QuoteItem* side : { &row.call.row, &row.put.row }) {
            side->flashBits = zrfunc::TQuoteMarkVolume;
            side->display.updateStamp = dialog.flashCounter;
        }
}

void BM_FlashTickWithoutExpiry(benchmark::State& state)
{
    ChainStage& stage = Stage();
    if (!stage.Ready()) {
        state.SkipWithError("the chain was not loaded");
        return;
    }
    zrfunc::CDlgTReport& dialog = stage.Dialog();
    MarkEverySide(dialog);
    const int start = dialog.flashCounter;
    const HWND hwnd = dialog.GetSafeHwnd();
    for (auto _ : state) {
        dialog.flashCounter = start;
        ::SendMessageW(hwnd, WM_TIMER, zrfunc::TQuoteFlashTimer, 0);
    }
    state.SetItemsProcessed(state.iterations() * 2 * Strikes);
}
BENCHMARK(BM_FlashTickWithoutExpiry);

struct PlainMark {
    std::int32_t bits;
    int stamp;
};

void BM_PlainLoopOverTheMarks(benchmark::State& state)
{
    std::vector<PlainMark> marks(2 * Strikes, PlainMark { zrfunc::TQuoteMarkVolume, 0 });
    int cleared = 0;
    for (auto _ : state) {
        int counter = 0;
        benchmark::DoNotOptimize(counter);
        counter = zrfunc::NextFlashTick(counter);
        for (PlainMark& mark : marks) {
            if (mark.bits == 0) continue;
            if (zrfunc::FlashMarksLive(counter, mark.stamp)) continue;
            mark.bits = 0;
            ++cleared;
        }
        benchmark::DoNotOptimize(marks.data());
    }
    benchmark::DoNotOptimize(cleared);
    state.SetItemsProcessed(state.iterations() * 2 * Strikes);
}
BENCHMARK(BM_PlainLoopOverTheMarks);

}  // namespace
