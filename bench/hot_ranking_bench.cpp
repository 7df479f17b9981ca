// The hot rankings' ordering over the real base quote data and advanced data services: one
// refresh of a page orders 2,000 entries for nine categories (涨幅 to 成交金额), each value
// computed from the entries' quote copies, the extension blocks and the services. Against it,
// in the same run, the least such a refresh can do: for each category one 960-byte CopyQuote
// per entry and std::sort of 2,000 precomputed doubles. RefreshAgainstBaseline times both in
// turn in one loop (counter "ratio"), so a loaded machine slows both alike: within 4.
//
// The rankings page at 1600 x 900 on the headless screen: after a ranking arrived (2046) the
// display sorts and fills its nine panes from 80 main contracts and redraws its strip, title
// bands and separators through its memory bitmap. PageAgainstBlit times that against one
// BitBlt of the same area (counter "ratio"): within 10. RankingPageFillAndPaint adds the
// lists' own painting that follows, for the record.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "../frame/tests/support/RecordingServices.h"
#include "../quotedata/tests/support/TreeContainer.h"
#include "advance/AdvanceDataSvc.h"
#include "basequote/BaseQuoteDataSvc.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"
#include "rankings/DCHotSort.h"
#include "rankings/HotRankingEngine.h"
#include "sdk/quote/QuoteExtBlock.h"
#include "tables/MarketTable.h"

namespace {

using Veko::Utility::Handle;

constexpr int MarketId = 2000;
constexpr int Entries = 2000;
constexpr int RefreshCategories = 9;

// A trading day of 240 minutes, an hour in.
class DayTimeSvc : public frametest::ManualTimeSvc {
public:
    std::int32_t GetTradingMinutes(const Veko::STKPTR&) override { return 240; }
    Veko::Utility::VirDate GetMarketTime(const Veko::STKPTR&) override { return { 2026, 12, 17, 10, 0, 0 }; }
    std::int32_t GetMinuteIndex(const Veko::Utility::VirDate&, const Veko::STKPTR&) override { return 59; }
};

class RankingBenchStage {
public:
    RankingBenchStage()
    {
        container->running = true;
        container->RegisterService(L"Veko.Platform.Service.APIMgr", Handle<Veko::Utility::Shared>(registry.get()));
        registry->RegisterAPI(base);
        registry->RegisterAPI(advance);
        registry->RegisterAPI(time);
        {
            std::lock_guard guard(Veko::MarketTable::Instance().TableLock);
            Veko::MarketRecord market;
            market.Base.MarketID = MarketId;
            market.Base.Code = L"SHFE";
            market.Base.Status = 2;
            Veko::MarketTable::Instance().AddMarket(std::move(market));
            for (int i = 0; i < Entries; ++i) {
                Veko::BaseItemData item;
                item.MarketID = MarketId;
                item.VKCode = item.BRCode = L"c" + std::to_wstring(i);
                item.Name = L"合约" + std::to_wstring(i);
                item.PriceRate = 10;
                item.Deci = 1;
                Veko::MarketTable::Instance().FindMarket(MarketId)->AddItem(item, QuoteOf(i));
            }
        }
        for (int i = 0; i < Entries; ++i) {
            const Veko::STKPTR stock(MarketId, L"c" + std::to_wstring(i));
            Veko::QuoteExtBlock ext;
            ext.FiveMinUp = (i * 53) % 400 - 200;
            ext.Avg5Volume = 1000 + (i * 7) % 900;
            if (void* block = base->LockItemBlock(2, stock)) {
                std::memcpy(block, &ext, sizeof(ext));
                base->UnlockItemBlock(2, stock);
            }
            zrfunc::HotRankEntry entry;
            entry.Stock = stock;
            entry.Item = base->GetItemData(stock);
            base->CopyQuote(stock, &entry.Quote, sizeof(entry.Quote));
            engine.Entries().push_back(std::move(entry));
        }
        for (int i = 0; i < Entries; ++i) values.push_back(static_cast<double>((i * 7919) % 2003) / 7.0);
    }

    static Veko::DynItemData QuoteOf(int i)
    {
        Veko::DynItemData quote;
        quote.LastClose = quote.LastClear = 30000 + (i * 17) % 5000;
        quote.Now = quote.LastClose + (i * 31) % 2000 - 1000;
        quote.High = quote.Now + 50;
        quote.Low = quote.Now - 70;
        quote.Volume = 1000 + (i * 13) % 7000;
        quote.Amount = 5000 + (i * 29) % 9000;
        quote.LastAmount = 5000 + (i * 11) % 9000;
        quote.Turnover = 1e6 * (1 + (i * 37) % 500);
        quote.Liquidity = (i * 41) % 1000 / 10.0;
        for (int level = 0; level < 5; ++level) {
            quote.Levels[level].BidVolume = 10 + (i + level * 3) % 50;
            quote.Levels[level].AskVolume = 10 + (i * 3 + level) % 50;
        }
        return quote;
    }

    void Refresh()
    {
        for (int category = 1; category <= RefreshCategories; ++category)
            engine.SortByCategory(category, category % 2 == 0);
        benchmark::DoNotOptimize(engine.Entries().data());
    }
    void Baseline()
    {
        for (int category = 1; category <= RefreshCategories; ++category) {
            for (const zrfunc::HotRankEntry& entry : engine.Entries())
                base->CopyQuote(entry.Stock, &scratch, sizeof(scratch));
            sorted = values;
            std::sort(sorted.begin(), sorted.end());
            benchmark::DoNotOptimize(sorted.data());
            benchmark::DoNotOptimize(&scratch);
        }
    }

    Handle<datatest::TreeContainer> container { new datatest::TreeContainer };
    Handle<componenttest::CountingAPIMgr> registry { new componenttest::CountingAPIMgr(*container) };
    componenttest::ContainerGlobalScope scope { container.get() };
    Handle<Veko::BaseQuote::BaseQuoteDataSvc> base { new Veko::BaseQuote::BaseQuoteDataSvc };
    Handle<Veko::AdvanceDataSvc> advance { new Veko::AdvanceDataSvc };
    Handle<DayTimeSvc> time { new DayTimeSvc };
    zrfunc::HotRankingEngine engine;
    std::vector<double> values;
    std::vector<double> sorted;
    Veko::DynItemData scratch;
};

// Made once and kept: the services' getters keep what they found for the life of the process.
RankingBenchStage& Stage()
{
    static RankingBenchStage* stage = new RankingBenchStage;
    return *stage;
}

void BM_HotRankingRefresh(benchmark::State& state)
{
    RankingBenchStage& stage = Stage();
    for (auto _ : state) stage.Refresh();
    state.SetItemsProcessed(state.iterations() * Entries * RefreshCategories);
}

void BM_CopyQuotesAndSortDoubles(benchmark::State& state)
{
    RankingBenchStage& stage = Stage();
    for (auto _ : state) stage.Baseline();
    state.SetItemsProcessed(state.iterations() * Entries * RefreshCategories);
}

void BM_RefreshAgainstBaseline(benchmark::State& state)
{
    RankingBenchStage& stage = Stage();
    std::chrono::nanoseconds refresh {}, bare {};
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        stage.Refresh();
        const auto t1 = std::chrono::steady_clock::now();
        stage.Baseline();
        const auto t2 = std::chrono::steady_clock::now();
        refresh += t1 - t0;
        bare += t2 - t1;
    }
    state.counters["ratio"] = bare.count() ? static_cast<double>(refresh.count()) / static_cast<double>(bare.count()) : 0;
}

constexpr int PageWidth = 1600;
constexpr int PageHeight = 900;
constexpr int PageContracts = 80;

// The page window and its display over the stage's first contracts, laid out and active.
class RankingPageStage {
public:
    RankingPageStage()
    {
        RankingBenchStage& ranking = Stage();
        page.CreateEx(0, AfxDefaultWndClass(), L"page", WS_POPUP | WS_VISIBLE, 0, 0, PageWidth, PageHeight, HWND(), HMENU());
        display = std::make_unique<zrfunc::CDCHotSort>(nullptr, page.GetSafeHwnd());
        display->Init();
        const auto& entries = ranking.engine.Entries();
        display->engine.Entries().assign(entries.begin(), entries.begin() + PageContracts);
        display->Move(0, 0, PageWidth, PageHeight);
        display->Activate();
        platform::headless::PumpUntilIdle();
        source = ::CreateCompatibleDC(nullptr);
        bitmap = ::CreateCompatibleBitmap(source, PageWidth, PageHeight);
        old = ::SelectObject(source, bitmap);
        target = ::GetDC(page.GetSafeHwnd());
    }
    ~RankingPageStage()
    {
        ::ReleaseDC(page.GetSafeHwnd(), target);
        ::SelectObject(source, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(source);
        display->Close();
        display.reset();
        page.DestroyWindow();
        platform::headless::PumpUntilIdle();
    }
    // The nine fills of a ranking and the page's redraw; the lists paint later, on their own.
    void Fill()
    {
        display->OnRankingNotice(zrfunc::RankingDataArrived, 0);
        display->Redraw();
    }
    void Paint() { platform::headless::PumpUntilIdle(); }
    void Blit() { ::BitBlt(target, 0, 0, PageWidth, PageHeight, source, 0, 0, SRCCOPY); }

    CWnd page;
    std::unique_ptr<zrfunc::CDCHotSort> display;
    HDC source {};
    HBITMAP bitmap {};
    HGDIOBJ old {};
    HDC target {};
};

void BM_RankingPageFill(benchmark::State& state)
{
    RankingPageStage page;
    for (auto _ : state) page.Fill();
    page.Paint();
}

// For the record: the fills with the nine lists' painting after them.
void BM_RankingPageFillAndPaint(benchmark::State& state)
{
    RankingPageStage page;
    for (auto _ : state) {
        page.Fill();
        page.Paint();
    }
}

void BM_RankingPageBlit(benchmark::State& state)
{
    RankingPageStage page;
    for (auto _ : state) page.Blit();
}

void BM_PageAgainstBlit(benchmark::State& state)
{
    RankingPageStage page;
    std::chrono::nanoseconds fill {}, blit {};
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        page.Fill();
        const auto t1 = std::chrono::steady_clock::now();
        page.Blit();
        const auto t2 = std::chrono::steady_clock::now();
        fill += t1 - t0;
        blit += t2 - t1;
    }
    state.counters["ratio"] = blit.count() ? static_cast<double>(fill.count()) / static_cast<double>(blit.count()) : 0;
}

}  // namespace

BENCHMARK(BM_RankingPageFill)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RankingPageFillAndPaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RankingPageBlit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageAgainstBlit)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_HotRankingRefresh)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyQuotesAndSortDoubles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshAgainstBaseline)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
