// The quote boards page of 40 own stocks over the real base quote data service, headless at
// 96 DPI. A quote update's work on the user-interface thread (UpdateOneBoard): one board's new
// time, its quote copy and drawing into its own bitmap, the copy into the page's back buffer
// and the back buffer's copy to the page window. Against it, in the same run, one BitBlt of
// the page alone (UpdateAgainstPageCopy, counter "ratio"), so that a loaded machine slows both
// alike. The counter "core_at_2000" is the share of one core that 2,000 updates a second take:
// under 0.25.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <vector>

#include "../quotedata/tests/support/TreeContainer.h"
#include "basequote/BaseQuoteDataSvc.h"
#include "boards/DCQuoteBoards.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"
#include "sdk/quote/Block.h"
#include "shell/QuoteTheme.h"
#include "tables/MarketTable.h"

namespace {

using Veko::Utility::Handle;

// The page has Columns * Rows = 8 * 5 = 40 cells, one for each of the Boards stocks; change the
// three together, since Ready compares both the boards and the cells with Boards.
constexpr int MarketId = 2000;
constexpr int Boards = 40;
constexpr int Columns = 8;
constexpr int Rows = 5;

// Builds the world once: the market table first, then the stock block, the theme, the host window
// and at last the page, which is laid out from them. The benchmarks share this one stage and its
// state.
class BoardsBenchStage {
public:
    BoardsBenchStage()
    {
        setenv("VEKO_HEADLESS", "1", 1);
        platform::headless::SetScreenDpi(96);
        container->running = true;
        container->RegisterService(L"Veko.Platform.Service.APIMgr", Handle<Veko::Utility::Shared>(registry.get()));
        registry->RegisterAPI(base);
        std::vector<Veko::STKPTR> stocks;
        {
            // The inner block ends the lock before SetStocks and the page's construction, so the
            // constructor does not hold the table through those calls.
            std::lock_guard guard(Veko::MarketTable::Instance().TableLock);
            Veko::MarketRecord market;
            market.Base.MarketID = MarketId;
            market.Base.Code = L"SHFE";
            // The market goes in before the loop, which dereferences FindMarket's result without a
            // check.
            Veko::MarketTable::Instance().AddMarket(std::move(market));
            for (int i = 0; i < Boards; ++i) {
                Veko::BaseItemData item;
                item.MarketID = MarketId;
                item.VKCode = L"c" + std::to_wstring(1000 + i);
                item.Name = L"合约" + std::to_wstring(i);
                item.PriceRate = 10;
                item.VolShowUnit = 1;
                item.GroupID = 0;
                Veko::DynItemData quote;
                quote.LastClear = 35000 + i;
                quote.Low = 34800;
                quote.High = 35300;
                // The first price runs from 34996 to 35014 in steps of 3 and the second from 35015
                // to 35019, so they never cross and both stay between Low and High. For i = 6 they
                // are 35014 and 35016.
                quote.Levels[0] = { 35005 + 3 * (i % 7) - 9, 12.0 + i, 35015 + i % 5, 30.0 + i };
                Veko::MarketTable::Instance().FindMarket(MarketId)->AddItem(item, quote);
                stocks.emplace_back(MarketId, item.VKCode);
            }
        }
        base->GetOrCreateBlock(zrfunc::BoardsBlockId)->SetStocks(stocks);
        zrfunc::QuoteThemeValues& theme = zrfunc::QuoteTheme;
        theme.background = RGB(16, 20, 24);
        theme.text = RGB(208, 212, 218);
        for (LOGFONTW* font : { &theme.commonFontDesc, &theme.numberFontDesc }) {
            *font = LOGFONTW {};
            font->lfHeight = -13;
            // The struct was zeroed just above, so copying at most LF_FACESIZE - 1 characters
            // leaves the name terminated.
            std::wcsncpy(font->lfFaceName, L"WenQuanYi Zen Hei", LF_FACESIZE - 1);
        }
        const int width = Columns * 159;
        const int height = Rows * 113;
        host.CreateEx(0, AfxDefaultWndClass(), L"bench", WS_POPUP | WS_VISIBLE, 0, 0, width, height, HWND(), HMENU());
        page = std::make_unique<zrfunc::CDCQuoteBoards>(zrfunc::CDCQuoteBoards::OwnerHandle(), host.GetSafeHwnd(), false);
        page->Start();
        // The page's size is written by hand, 1272 by 565 pixels, before the back buffer and the
        // boards are rebuilt.
        page->pageRect = { 0, 0, width, height };
        page->ResetBackBuffer();
        page->RebuildBoards();
        // Borrowed pointers: the page owns the boards, so rebuilding them later would call for
        // filling this list again.
        for (const auto& [stock, board] : page->boards) shown.push_back(board.get());
        // Messages left by the set-up are handled here, outside the timed loops.
        platform::headless::PumpUntilIdle();
    }

    // Members are initialised in this order: registry and scope both take the container, so it has
    // to stay first.
    Handle<datatest::TreeContainer> container { new datatest::TreeContainer };
    Handle<componenttest::CountingAPIMgr> registry { new componenttest::CountingAPIMgr(*container) };
    componenttest::ContainerGlobalScope scope { container.get() };
    Handle<Veko::BaseQuote::BaseQuoteDataSvc> base { new Veko::BaseQuote::BaseQuoteDataSvc };
    CWnd host;
    std::unique_ptr<zrfunc::CDCQuoteBoards> page;
    std::vector<zrfunc::CDCQuoteBoard*> shown;
};

// Made once and kept: the services' getters keep what they found for the life of the process.
BoardsBenchStage& Stage()
{
    static BoardsBenchStage* stage = new BoardsBenchStage;
    return *stage;
}

bool Ready(const BoardsBenchStage& stage)
{
    return static_cast<int>(stage.shown.size()) == Boards && static_cast<int>(stage.page->cells.size()) == Boards;
}

void CopyPage(const BoardsBenchStage& stage)
{
    const RECT& r = stage.page->pageRect;
    ::BitBlt(stage.page->pageDC, r.left, r.top, r.right - r.left, r.bottom - r.top, stage.page->backDC, 0, 0, SRCCOPY);
}

void BM_QuoteBoardsUpdateOneBoard(benchmark::State& state)
{
    BoardsBenchStage& stage = Stage();
    // After SkipWithError the loop makes no pass, so the modulo in it never divides by the size of
    // an empty list.
    if (!Ready(stage)) state.SkipWithError("the page did not lay out 40 boards");
    std::size_t next = 0;
    for (auto _ : state) {
        // The handler is called directly on this thread, board after board in turn; the loop
        // itself writes no new quote to the table.
        stage.shown[next]->OnQuoteNotice();
        next = (next + 1) % stage.shown.size();
    }
    platform::headless::PumpUntilIdle();
    state.SetItemsProcessed(state.iterations());
}

void BM_QuoteBoardsPageCopy(benchmark::State& state)
{
    BoardsBenchStage& stage = Stage();
    if (!Ready(stage)) state.SkipWithError("the page did not lay out 40 boards");
    for (auto _ : state) CopyPage(stage);
    platform::headless::PumpUntilIdle();
    state.SetItemsProcessed(state.iterations());
}

void BM_QuoteBoardsUpdateAgainstPageCopy(benchmark::State& state)
{
    BoardsBenchStage& stage = Stage();
    if (!Ready(stage)) state.SkipWithError("the page did not lay out 40 boards");
    std::chrono::nanoseconds update {}, copy {};
    std::size_t next = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        stage.shown[next]->OnQuoteNotice();
        const auto t1 = std::chrono::steady_clock::now();
        CopyPage(stage);
        const auto t2 = std::chrono::steady_clock::now();
        // t1 closes one span and opens the next, so each pass adds to both sums under the same
        // load.
        update += t1 - t0;
        copy += t2 - t1;
        next = (next + 1) % stage.shown.size();
    }
    platform::headless::PumpUntilIdle();
    const double n = static_cast<double>(state.iterations());
    state.counters["ratio"] = copy.count() ? static_cast<double>(update.count()) / static_cast<double>(copy.count()) : 0;
    // Mean nanoseconds per update, turned into seconds, times 2,000: 100,000 ns gives 0.2, and the
    // 0.25 limit is reached at 125,000 ns.
    state.counters["core_at_2000"] = n > 0 ? static_cast<double>(update.count()) / n * 1e-9 * 2000 : 0;
}

}  // namespace

BENCHMARK(BM_QuoteBoardsUpdateOneBoard)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QuoteBoardsPageCopy)->Unit(benchmark::kMicrosecond);
// The time printed for this one covers update, copy and clock readings together; only its counters
// tell them apart.
BENCHMARK(BM_QuoteBoardsUpdateAgainstPageCopy)->Unit(benchmark::kMicrosecond);
