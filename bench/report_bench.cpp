// Sorting a quote report of 5,000 rows through its column layout, over the real base quote
// data and advanced data services: by the latest price (a key from the row's own quote), by
// the change in percent (the tables' prices of every row) and by the name (GBK bytes), each
// against std::sort of the same keys prepared beforehand in the same run. Targets: at most
// 1.5, 2 and 2 times. The option T-quote's calls of 2,500 strikes sort by the change the same way.
//
// Painting quote pushes in a report of the same 5,000 instruments with 30 columns, a
// 1,600 x 960 grid at 96 dpi (45 rows): one second of pushes at 2,000 a second, all on the
// visible rows, handed to OnStockQuote, which repaints only the cells that changed; against the
// same pushes repainting the whole row, and (the ceiling) the whole page. Target: the changed
// cells at most 0.35 of the row repaint.
//
// A push of an instrument off the page costs the quote callback's worker its wanted check:
// at most 1.2 times a bare QuoteSubscriber::IsStockWanted.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cwchar>
#include <map>
#include <memory>

#include <algorithm>
#include <mutex>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "../quotedata/tests/support/TreeContainer.h"
#include "advance/AdvanceDataSvc.h"
#include "basequote/BaseQuoteDataSvc.h"
#include "boards/ColumnSvc.h"
#include "boards/ColumnValues.h"
#include "boards/OptionTQuoteRow.h"
#include "boards/QuoteItem.h"
#include "boards/UserReportColInfo.h"
#include "controls/CustomGrid.h"
#include "platform/afx/afxwin.h"
#include "platform/codec.h"
#include "platform/headless.h"
#include "report/DCReport.h"
#include "sdk/quote/Block.h"
#include "sdk/window/ContentWindow.h"
#include "sdk/window/ContentWindowHandOff.h"
#include "sdk/window/ContentWindowI.h"
#include "shell/QuoteTheme.h"
#include "tables/MarketTable.h"

namespace {

using Veko::Utility::Handle;

constexpr int ReportRows = 5000;
constexpr int MarketId = 2000;

class ReportSortStage {
public:
    ReportSortStage()
    {
        container->running = true;
        container->RegisterService(L"Veko.Platform.Service.APIMgr", Handle<Veko::Utility::Shared>(registry.get()));
        registry->RegisterAPI(base);
        registry->RegisterAPI(advance);
        registry->RegisterAPI(columns);
        AddRows();
        // Resolved, as the keys a report takes from the market's stock list.
        for (zrfunc::QuoteItem& row : rows) base->ResolveStock(row.key);
        layout.AddColumn(4);
        layout.AddColumn(22);
        layout.AddColumn(1);
    }
    ~ReportSortStage()
    {
        container->running = false;
        registry->UnregisterAPI(columns);
        registry->UnregisterAPI(advance);
        registry->UnregisterAPI(base);
        container->UnregisterService(L"Veko.Platform.Service.APIMgr");
        std::lock_guard guard(Veko::MarketTable::Instance().TableLock);
        Veko::MarketTable::Instance().ClearMarkets();
    }

    std::vector<int> Identity() const
    {
        std::vector<int> order(rows.size());
        std::iota(order.begin(), order.end(), 0);
        return order;
    }

    Veko::BaseQuote::BaseQuoteDataSvc* Base() { return base.get(); }

    std::vector<zrfunc::QuoteItem> rows;
    zrfunc::UserReportColInfo layout;

private:
    void AddRows()
    {
        static const wchar_t* const varieties[] = { L"沪铜", L"沪铝", L"螺纹", L"豆粕", L"白糖", L"棉花", L"玉米", L"橡胶" };
        std::mt19937 random(7);
        std::lock_guard guard(Veko::MarketTable::Instance().TableLock);
        Veko::MarketRecord market;
        market.Base.MarketID = MarketId;
        market.Base.Code = L"SHFE";
        Veko::MarketTable::Instance().AddMarket(std::move(market));
        for (int i = 0; i < ReportRows; ++i) {
            Veko::BaseItemData item;
            item.MarketID = MarketId;
            item.VKCode = L"c" + std::to_wstring(100000 + i);
            item.Name = varieties[random() % 8] + std::to_wstring(random() % 10000);
            item.PriceRate = 100;
            item.Deci = 2;
            item.VolShowUnit = 1;
            Veko::DynItemData quote;
            // One row in fifty without a trade yet.
            quote.Now = random() % 50 == 0 ? 0 : static_cast<std::int32_t>(100000 + random() % 900000);
            quote.LastClose = static_cast<std::int32_t>(100000 + random() % 900000);
            quote.LastClear = quote.LastClose;
            quote.Volume = random() % 100000;
            Veko::MarketTable::Instance().FindMarket(MarketId)->AddItem(item, quote);
            zrfunc::QuoteItem row;
            row.key = Veko::STKPTR(MarketId, item.VKCode);
            row.item = item;
            row.quote = quote;
            rows.push_back(row);
        }
    }

    Handle<datatest::TreeContainer> container { new datatest::TreeContainer };
    Handle<componenttest::CountingAPIMgr> registry { new componenttest::CountingAPIMgr(*container) };
    componenttest::ContainerGlobalScope scope { container.get() };
    Handle<Veko::BaseQuote::BaseQuoteDataSvc> base { new Veko::BaseQuote::BaseQuoteDataSvc };
    Handle<Veko::AdvanceDataSvc> advance { new Veko::AdvanceDataSvc };
    Handle<zrfunc::ColumnSvc> columns { new zrfunc::ColumnSvc(Json::Value()) };
};

void SortAtPosition(benchmark::State& state, int position)
{
    ReportSortStage stage;
    for (auto _ : state) {
        std::vector<int> order = stage.Identity();
        stage.layout.SortRowsAtPosition(position, stage.rows, order, false);
        benchmark::DoNotOptimize(order.data());
    }
    state.SetItemsProcessed(state.iterations() * ReportRows);
}

// The keys prepared once, then sorted each time as the layout sorts them.
template <class Key>
void SortPreparedKeys(benchmark::State& state, const std::vector<Key>& keys)
{
    std::vector<int> identity(keys.size());
    std::iota(identity.begin(), identity.end(), 0);
    for (auto _ : state) {
        std::vector<int> order = identity;
        std::sort(order.begin(), order.end(), [&keys](int a, int b) { return keys[b] < keys[a]; });
        benchmark::DoNotOptimize(order.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(keys.size()));
}

template <class Key, class KeyOf>
void SortWithStd(benchmark::State& state, KeyOf keyOf)
{
    ReportSortStage stage;
    std::vector<Key> keys;
    keys.reserve(stage.rows.size());
    for (const zrfunc::QuoteItem& row : stage.rows) keys.push_back(keyOf(row));
    SortPreparedKeys(state, keys);
}

double NumericKey(const zrfunc::QuoteItem& row, int column)
{
    const double value = zrfunc::GetColumnValue(row, column);
    return value == zrfunc::NoColumnValue ? -1e308 : value;
}

void BM_LayoutSortByLatest(benchmark::State& state) { SortAtPosition(state, 0); }
void BM_StdSortByLatest(benchmark::State& state)
{
    SortWithStd<double>(state, [](const zrfunc::QuoteItem& row) { return NumericKey(row, 4); });
}
void BM_LayoutSortByChangePercent(benchmark::State& state) { SortAtPosition(state, 1); }
void BM_StdSortByChangePercent(benchmark::State& state)
{
    SortWithStd<double>(state, [](const zrfunc::QuoteItem& row) { return NumericKey(row, 22); });
}
void BM_LayoutSortByName(benchmark::State& state) { SortAtPosition(state, 2); }
void BM_StdSortByName(benchmark::State& state)
{
    SortWithStd<std::string>(state, [](const zrfunc::QuoteItem& row) { return platform::WideToAnsi(row.item.Name); });
}

// The rows two by two as the call and the put of a strike.
std::map<int, zrfunc::OptionTQuoteRow> Strikes(const std::vector<zrfunc::QuoteItem>& rows)
{
    std::map<int, zrfunc::OptionTQuoteRow> strikes;
    for (std::size_t i = 0; i + 1 < rows.size(); i += 2) {
        zrfunc::OptionTQuoteRow& strike = strikes[static_cast<int>(i / 2)];
        strike.hasCall = 1;
        strike.hasPut = 1;
        strike.call.row = rows[i];
        strike.put.row = rows[i + 1];
    }
    return strikes;
}

void BM_LayoutSortCallsByChangePercent(benchmark::State& state)
{
    ReportSortStage stage;
    const std::map<int, zrfunc::OptionTQuoteRow> strikes = Strikes(stage.rows);
    std::vector<int> identity;
    for (const auto& strike : strikes) identity.push_back(strike.first);
    for (auto _ : state) {
        std::vector<int> order = identity;
        stage.layout.SortPairedRowsAtPosition(1, strikes, order, false, 1);
        benchmark::DoNotOptimize(order.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(strikes.size()));
}
void BM_StdSortCallsByChangePercent(benchmark::State& state)
{
    ReportSortStage stage;
    std::vector<double> keys;
    for (const auto& strike : Strikes(stage.rows)) keys.push_back(NumericKey(strike.second.call.row, 22));
    SortPreparedKeys(state, keys);
}

// ---- Painting pushes ----

constexpr int PaintColumns[] = { 0, 1, 2, 4, 5, 6, 27, 28, 26, 29, 32, 33, 40, 21, 22,
                                 23, 7, 8, 3, 19, 20, 42, 9, 10, 11, 30, 34, 38, 61, 24 };
constexpr int PushesPerSecond = 2000;
constexpr int PaintRowHeight = 21;

class ReportPaintStage {
public:
    ReportPaintStage()
    {
        setenv("VEKO_HEADLESS", "1", 1);
        platform::headless::SetScreenDpi(96);
        PinTheme();
        host.CreateEx(0, AfxDefaultWndClass(), L"bench", WS_POPUP | WS_VISIBLE, 0, 0, 1600, 960, HWND(), HMENU());
        std::vector<Veko::STKPTR> stocks;
        for (const zrfunc::QuoteItem& row : data.rows) stocks.push_back(row.key);
        base()->GetOrCreateBlock(L"BENCH")->SetStocks(stocks);
        report = std::make_unique<zrfunc::CDCReport>(zrfunc::CDCReport::OwnerHandle(), host.GetSafeHwnd(), false);
        report->Create();
        report->ShowBlockRows(L"BENCH");
        // The columns after the rows: showing a block applies the layout its "Title" names,
        // and this block names none.
        report->columnLayout.entries.clear();
        for (const int id : PaintColumns) {
            zrfunc::UserColumnEntry entry;
            entry.id = id;
            entry.width = 5;
            report->columnLayout.entries.push_back(entry);
        }
        report->grid->SetCols(static_cast<int>(std::size(PaintColumns)), 1);
        report->grid->SetRowHeight(static_cast<float>(PaintRowHeight));
        report->Move(0, 0, 1600, 960);
        for (int col = 0; col < report->grid->GetCols(); ++col) report->grid->SetColWidth(col, 1560 / 30);
        report->grid->Redraw(1);
        platform::headless::PumpUntilIdle();
        shownRows = std::min(report->grid->GetShowRows(), static_cast<int>(report->rowOrder.size()));
    }
    ~ReportPaintStage()
    {
        report->Teardown();
        report.reset();
        host.DestroyWindow();
        platform::headless::PumpUntilIdle();
        for (const HBRUSH brush : brushes) ::DeleteObject(brush);
        for (const HFONT font : fonts) ::DeleteObject(font);
    }

    // The next push's instrument, changed in the quote store as a tick changes it.
    zrfunc::QuoteItem& NextPush(int n)
    {
        const int display = (n * 7) % shownRows;
        zrfunc::QuoteItem& row = report->rows[report->rowOrder[display]];
        std::lock_guard guard(Veko::MarketTable::Instance().TableLock);
        Veko::MarketRecord* market = Veko::MarketTable::Instance().FindMarket(MarketId);
        Veko::DynItemData& quote = market->GetItem(market->FindItemIndex(row.key.VKCode))->Quote();
        quote.Now += n % 2 ? 1 : -1;
        quote.CurrentVolume = n % 5 + 1;
        quote.Volume += quote.CurrentVolume;
        quote.Turnover += quote.CurrentVolume * quote.Now;
        return row;
    }
    // The push's text handed over as the quote callback hands it.
    std::int32_t Post(const zrfunc::QuoteItem& row)
    {
        CPostPool<std::wstring>::Posting posting(report->TextPool(), row.key.ToText());
        return posting.Number();
    }
    // The row updated as OnStockQuote updates it, without its painting.
    void UpdateRow(zrfunc::QuoteItem& row)
    {
        Veko::DynItemData quote;
        base()->CopyQuote(row.key, &quote, sizeof(quote));
        zrfunc::CDCReport::ComputeFlashFlags(row, quote);
        row.quote = quote;
        row.display.updateStamp = report->updateStamp;
    }
    int GridRowOf(const zrfunc::QuoteItem& row) const
    {
        const int index = static_cast<int>(&row - report->rows.data());
        for (int display = 0; display < shownRows; ++display)
            if (report->rowOrder[display] == index) return display + report->grid->GetFixedRows();
        return -1;
    }

    Veko::BaseQuote::BaseQuoteDataSvc* base() { return data.Base(); }

    ReportSortStage data;
    CWnd host;
    std::unique_ptr<zrfunc::CDCReport> report;
    int shownRows { 0 };

private:
    void PinTheme()
    {
        zrfunc::QuoteThemeValues& t = zrfunc::QuoteTheme;
        const auto brush = [this](COLORREF colour) {
            brushes.push_back(::CreateSolidBrush(colour));
            return brushes.back();
        };
        const auto font = [this](LONG height) {
            LOGFONTW desc {};
            desc.lfHeight = -height;
            std::wcsncpy(desc.lfFaceName, L"WenQuanYi Zen Hei", LF_FACESIZE - 1);
            fonts.push_back(::CreateFontIndirectW(&desc));
            return fonts.back();
        };
        t.backgroundBrush = brush(RGB(10, 10, 20));
        t.headerBrush = brush(RGB(40, 40, 60));
        t.selectedRowBrush = brush(RGB(30, 50, 90));
        t.flashCellBrush = brush(RGB(200, 200, 0));
        t.tQuoteLimitUpBrush = brush(RGB(220, 0, 0));
        t.tQuoteLimitDownBrush = brush(RGB(0, 160, 0));
        t.priceRise = RGB(255, 60, 60);
        t.priceFall = RGB(60, 255, 60);
        t.priceFlat = RGB(220, 220, 220);
        t.commonFont = font(13);
        t.numberFont = font(14);
        t.headerFont = font(13);
        t.smallerFont = font(10);
        t.selectedRowFont = font(16);
    }

    std::vector<HBRUSH> brushes;
    std::vector<HFONT> fonts;
};

// One report for the three, made once and kept: the services' getters keep what they found
// for the life of the process.
ReportPaintStage& PaintStage()
{
    static ReportPaintStage* stage = new ReportPaintStage;
    return *stage;
}

// What OnStockQuote does: only the cells whose look changed are repainted.
void BM_PushRepaintsChangedCells(benchmark::State& state)
{
    ReportPaintStage& stage = PaintStage();
    int n = 0;
    for (auto _ : state) {
        for (int i = 0; i < PushesPerSecond; ++i) {
            const zrfunc::QuoteItem& row = stage.NextPush(n++);
            stage.report->OnStockQuote(stage.Post(row));
            ::UpdateWindow(stage.report->grid->GetSafeHwnd());
        }
    }
    state.SetItemsProcessed(state.iterations() * PushesPerSecond);
}

void BM_PushRepaintsTheRow(benchmark::State& state)
{
    ReportPaintStage& stage = PaintStage();
    int n = 0;
    for (auto _ : state) {
        for (int i = 0; i < PushesPerSecond; ++i) {
            zrfunc::QuoteItem& row = stage.NextPush(n++);
            stage.UpdateRow(row);
            stage.report->grid->ReDrawRow(stage.GridRowOf(row));
        }
    }
    state.SetItemsProcessed(state.iterations() * PushesPerSecond);
}

// The ceiling.
void BM_PushRepaintsThePage(benchmark::State& state)
{
    ReportPaintStage& stage = PaintStage();
    int n = 0;
    for (auto _ : state) {
        for (int i = 0; i < PushesPerSecond; ++i) {
            zrfunc::QuoteItem& row = stage.NextPush(n++);
            stage.UpdateRow(row);
            stage.report->grid->Redraw(1);
            ::UpdateWindow(stage.report->grid->GetSafeHwnd());
        }
    }
    state.SetItemsProcessed(state.iterations() * PushesPerSecond);
}

// The report's own road for a push: the quote callback's wanted check and its text in the
// report's pool, 11027 through a page that hands it to the content window, OnStockQuote.
// Target: at most 1.3 times handing the text to OnStockQuote directly.
class BenchReportPage : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != 11027 || !wParam) return CWnd::WindowProc(message, wParam, lParam);
        std::unique_ptr<ContentWindowHandOff> handOff(reinterpret_cast<ContentWindowHandOff*>(wParam));
        if (handOff->window) handOff->window->OnMsg(message, 0, lParam);
        std::free(reinterpret_cast<void*>(lParam));
        return 0;
    }
};

class BenchReportWindow : public Veko::Kernel::ContentWindow {
public:
    void Attach() { SetAttachedHandle(Handle<Veko::Utility::Shared>(this)); }
    void Detach() { SetAttachedHandle({}); }
    int OnMsg(UINT, WPARAM, LPARAM lParam) override
    {
        const auto* words = reinterpret_cast<const std::int32_t*>(lParam);
        if (report && words && words[0] == 1) report->OnStockQuote(words[1]);
        return 1;
    }
    zrfunc::CDCReport* report { nullptr };
};

void BM_PushThroughTheQuoteCallback(benchmark::State& state)
{
    ReportPaintStage& stage = PaintStage();
    BenchReportPage page;
    page.CreateEx(0, AfxDefaultWndClass(), L"page", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU());
    Handle<BenchReportWindow> window(new BenchReportWindow);
    window->report = stage.report.get();
    window->Attach();
    const HWND parent = stage.report->parentWnd;
    stage.report->ownerHandle = Handle<Veko::Interface::ContentWindowI>(window.get());
    stage.report->parentWnd = page.GetSafeHwnd();
    Veko::QuotePush push;
    push.IsNewQuote = true;
    const Json::Value flags;
    int n = 0;
    for (auto _ : state) {
        for (int i = 0; i < PushesPerSecond; ++i) {
            push.Stock = stage.NextPush(n++).key;
            stage.report->OnQuoteUpdate(&push, flags);
            // The page's one message, as its thread's loop takes it.
            MSG message {};
            while (::PeekMessageW(&message, page.GetSafeHwnd(), 11027, 11027, PM_REMOVE)) ::DispatchMessageW(&message);
            ::UpdateWindow(stage.report->grid->GetSafeHwnd());
        }
    }
    state.SetItemsProcessed(state.iterations() * PushesPerSecond);
    stage.report->ownerHandle = {};
    stage.report->parentWnd = parent;
    window->Detach();
    page.DestroyWindow();
    platform::headless::PumpUntilIdle();
}

// A push of an instrument off the page, as the quote callback gets it on a worker: the
// report's wanted check and nothing more. Target: at most 1.2 times the bare check.
void BM_OffPagePushOnTheWorker(benchmark::State& state)
{
    ReportPaintStage& stage = PaintStage();
    Veko::QuotePush push;
    push.Stock = stage.report->rows[stage.report->rowOrder.back()].key;
    push.IsNewQuote = true;
    const Json::Value flags;
    for (auto _ : state) stage.report->OnQuoteUpdate(&push, flags);
    state.SetItemsProcessed(state.iterations());
}

void BM_BareIsStockWanted(benchmark::State& state)
{
    ReportPaintStage& stage = PaintStage();
    const auto subscriber = stage.report->GetSubscriber();
    const Veko::STKPTR stock = stage.report->rows[stage.report->rowOrder.back()].key;
    for (auto _ : state) benchmark::DoNotOptimize(subscriber->IsStockWanted(stock, false));
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_PushThroughTheQuoteCallback)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffPagePushOnTheWorker);
BENCHMARK(BM_BareIsStockWanted);

BENCHMARK(BM_PushRepaintsChangedCells)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PushRepaintsTheRow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PushRepaintsThePage)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_LayoutSortByLatest);
BENCHMARK(BM_StdSortByLatest);
BENCHMARK(BM_LayoutSortByChangePercent);
BENCHMARK(BM_StdSortByChangePercent);
BENCHMARK(BM_LayoutSortByName);
BENCHMARK(BM_StdSortByName);
BENCHMARK(BM_LayoutSortCallsByChangePercent);
BENCHMARK(BM_StdSortCallsByChangePercent);

}  // namespace
