/*
 * Sets up the services a chart needs in a scratch folder and fills them with fixed quotes, blocks
 * and daily bars. The constructor works in a set order: folders, container, services, indicators,
 * then AddQuotes, LoadUserMarket and StoreBars. A failed check leaves its message in m_problem and
 * returns without throwing, so the destructor still runs and takes down what was set up. The
 * container pointer, the program folder, the market table and the user market manager are shared
 * by the whole process, so one world should exist at a time.
 */
#include "charts_world.h"

#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>

#include "advance/AdvanceDataSvc.h"
#include "agents/DataAgentMgr.h"
#include "api/APIMgrSvc.h"
#include "basequote/BaseQuoteDataSvc.h"
#include "blocks/BlockMgr.h"
#include "blocks/UserMarketMgr.h"
#include "boards/ColumnConfig.h"
#include "boards/ColumnSvc.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/component/ZRGraphApp.h"
#include "kernel/Container.h"
#include "options/GlobalOptionSvc.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "qrcalc/CalcInterface.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/quote/SeriesRecords.h"
#include "sdk/window/QuoteSubscriber.h"
#include "shell/QuoteOptions.h"
#include "shell/QuoteTheme.h"
#include "shell/ZRFuncApp.h"
#include "subscribe/QuoteSubscribeSvc.h"
#include "tables/MarketTable.h"
#include "theme/ThemeService.h"
#include "time/TimeService.h"

namespace vkcharts {

using Veko::Utility::Handle;

namespace {

std::wstring NoUserFolder() { return {}; }

// Keeps the chart's series in an agent, as an open chart's subscription does, so that the base
// quote data service answers it.
class ChartSeriesWatch : public Veko::Kernel::QuoteReceiver {
public:
    explicit ChartSeriesWatch(const Veko::DataKey& key)
    {
        // The stock and the key are added before Refresh, so that the one refresh covers both.
        // With no subscriber the object still exists but requests nothing.
        EnsureSubscriber();
        if (const auto subscriber = GetSubscriber()) {
            subscriber->AddStock(key.Stock);
            subscriber->AddRequest(key);
            subscriber->Refresh();
        }
    }
    ~ChartSeriesWatch() override { ReleaseSubscriber(); }
};

// One row of the quote table. The market has to be one of the ids AddQuotes creates (2000, 3000,
// 4000); a row with another id finds no market there and is left out silently. Six rows belong to
// 2000, and the demo program checks for exactly six rows in the report's first tab, so adding or
// removing one there means changing that check too.
struct DemoContract {
    int market;
    const wchar_t* code;
    const wchar_t* name;
    int now;        // in price units of the contract (two decimals: hundredths)
    int lastClose;
    double volume;
};

// Prices in hundredths.
const DemoContract DemoContracts[] = {
    { 2000, L"rb2705", L"螺纹钢2705", 352600, 349800, 1284510 }, { 2000, L"rb2710", L"螺纹钢2710", 355400, 354100, 402113 },
    { 2000, L"cu2703", L"沪铜2703", 7462000, 7498000, 88214 },   { 2000, L"al2703", L"沪铝2703", 2031500, 2025000, 120432 },
    { 2000, L"au2706", L"黄金2706", 61258000, 61010000, 210477 }, { 2000, L"ru2705", L"橡胶2705", 1468500, 1468500, 60345 },
    { 3000, L"m2705", L"豆粕2705", 289100, 292600, 980321 },     { 3000, L"i2705", L"铁矿石2705", 78650, 77100, 450210 },
    { 3000, L"y2705", L"豆油2705", 806200, 801800, 310554 },     { 3000, L"p2705", L"棕榈油2705", 742400, 749000, 288765 },
    { 4000, L"SR705", L"白糖705", 612300, 610900, 340021 },      { 4000, L"CF705", L"棉花705", 1412000, 1419500, 150332 },
    { 4000, L"TA705", L"PTA705", 552800, 548200, 702118 },       { 4000, L"MA705", L"甲醇705", 254100, 254100, 501992 },
};

// The row index ties several things together: row m is market 2000 + 1000 * m and block
// BlockIds()[m]. Reordering the rows here means reordering the block ids and the market numbers of
// the contracts as well.
const wchar_t* const DemoMarkets[][2] = { { L"SHFE", L"上期所" }, { L"DCE", L"大商所" }, { L"CZCE", L"郑商所" } };

constexpr int DemoBarCount = 200;

// The trading days of the stored bars, from Monday 2 March 2026, weekdays only; the day after
// them is the markets' trade date.
std::vector<Veko::Utility::VirDate> DemoBarDays()
{
    std::vector<Veko::Utility::VirDate> days;
    Veko::Utility::VirDate day(2026, 3, 2, 0, 0, 0);
    // The "<=" collects one day more than there are bars, 201 in all. Indexes 0 to 199 date the
    // bars, and back(), index 200, is the trade date. That is 40 full weeks after the first
    // Monday, so Monday 7 December 2026.
    for (int weekday = 0; static_cast<int>(days.size()) <= DemoBarCount; ++weekday, day.NextDay())
        if (weekday % 7 < 5) days.push_back(day);
    return days;
}

}  // namespace

// Owns everything that must live as long as the world. Most services are constructed together with
// this struct, before the scratch folder exists, so the work that reads files waits for the
// explicit load and start calls in the constructor. The container, the column service and the
// watch stay empty until their turn comes.
struct ChartsWorld::Parts {
    std::filesystem::path scratch;
    Handle<Veko::Kernel::Container> container;
    Veko::Interface::ContainerI* previous { nullptr };
    Handle<Veko::Platform::APIMgrSvc> registry { new Veko::Platform::APIMgrSvc };
    Handle<Veko::Platform::ThemeService> theme { new Veko::Platform::ThemeService(NoUserFolder) };
    Handle<Veko::Platform::GlobalOptionSvc> options { new Veko::Platform::GlobalOptionSvc(NoUserFolder) };
    Handle<Veko::Platform::TimeService> time { new Veko::Platform::TimeService };
    Handle<Veko::BaseQuote::BaseQuoteDataSvc> base { new Veko::BaseQuote::BaseQuoteDataSvc };
    Handle<Veko::AdvanceDataSvc> advance { new Veko::AdvanceDataSvc };
    Handle<Veko::QuoteSubscribeSvc> subscriptions { new Veko::QuoteSubscribeSvc };
    zrgraph::CZRGraphApp graphApp;
    zrfunc::CZRFuncApp funcApp;
    Handle<zrfunc::ColumnSvc> columns;
    std::unique_ptr<ChartSeriesWatch> watch;
};

Veko::STKPTR ChartsWorld::ChartStock() { return Veko::STKPTR(2000, L"rb2705"); }

// StoreBars files the bars under this key and the chart loads them by it, so both sides have to
// take it from here.
Veko::DataKey ChartsWorld::ChartKey()
{
    Veko::DataKey key;
    key.Stock = ChartStock();
    key.DataType = L"KLine_Day";
    return key;
}

std::vector<std::wstring> ChartsWorld::BlockIds() { return { L"DEMO_SHFE", L"DEMO_DCE", L"DEMO_CZCE" }; }

ChartsWorld::ChartsWorld(const std::string& indexFolder) : m_parts(std::make_unique<Parts>())
{
    Parts& p = *m_parts;
    namespace fs = std::filesystem;
    std::error_code error;
    // The process id keeps the folders of runs at the same time apart.
    p.scratch = fs::temp_directory_path(error) / ("vkcharts." + std::to_string(::getpid()));
    // An installation of its own, made of the staged configuration and skins: whatever the
    // quote data keeps (the history cache in "Data") and the user's folders stay in it.
    const fs::path bin(platform::GetProgramFolder());
    // These parents come first because the recursive copy of the skins needs "bin" to be there
    // already.
    fs::create_directories(p.scratch / "bin" / "Components", error);
    fs::create_directories(p.scratch / "User", error);
    fs::copy(bin.parent_path() / "Cfg", p.scratch / "Cfg", fs::copy_options::recursive, error);
    fs::copy(bin / "Skins", p.scratch / "bin" / "Skins", fs::copy_options::recursive, error);
    if (error) {
        // The container is still null on this path, which is how the destructor knows that no
        // service was registered.
        m_problem = "the staged configuration beside " + bin.string() + " cannot be copied";
        return;
    }
    // The last argument, 1, replaces values inherited from the calling environment.
    setenv("XDG_DATA_HOME", (p.scratch / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (p.scratch / "config").c_str(), 1);
    platform::SetProgramFolderForTesting((p.scratch / "bin").wstring());

    // The kernel's container with its message centres, over a component list of its own that
    // loads nothing: the services below are this program's.
    std::ofstream(p.scratch / "bin" / "Components" / "ComponentList.xml")
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Root version=\"2\"><VekoComponents></VekoComponents></Root>\n";
    // The stream that wrote the component list was a temporary, closed at the end of its
    // statement, so the file is complete before the container starts.
    p.container = Handle<Veko::Kernel::Container>(new Veko::Kernel::Container);
    // The earlier global container is remembered, and the destructor puts it back.
    p.previous = Veko::Kernel::g_container.exchange(p.container.get());
    p.container->Start();
    // The registry has to be reachable under this name before the services are added to it. The
    // destructor unregisters it by the same text.
    p.container->RegisterService(L"Veko.Platform.Service.APIMgr", p.registry);
    p.theme->LoadThemeManager();
    p.registry->RegisterAPI(p.theme);
    p.options->OnStart();
    p.registry->RegisterAPI(p.options);
    p.registry->RegisterAPI(p.base);
    p.registry->RegisterAPI(p.advance);
    p.registry->RegisterAPI(p.subscriptions);
    p.time->OnStart();
    p.registry->RegisterAPI(p.time);
    zrfunc::LoadColumnConfig(p.funcApp);
    // What the quote functions' start reads: their options and their theme values.
    zrfunc::LoadQuoteOptions();
    zrfunc::LoadThemeValues();
    p.columns = Handle<zrfunc::ColumnSvc>(new zrfunc::ColumnSvc);
    p.registry->RegisterAPI(p.columns);

    if (!CalcInterface::Init(30000, indexFolder.c_str(), (p.scratch / "User").c_str(), 0, 4)) {
        m_problem = "the indicators in " + indexFolder + " cannot be read";
        return;
    }
    // Markets and contracts go in before the user market tree, whose rules refer to the markets by
    // id.
    AddQuotes();
    if (!LoadUserMarket()) {
        m_problem = "the user market tree cannot be built";
        return;
    }
    StoreBars();
    // The chart theme, fonts and pens, and the element messages' agent, as the component makes them.
    GetWndMsgAgent();
    GetUIPropertyMgr();
}

ChartsWorld::~ChartsWorld()
{
    Parts& p = *m_parts;
    if (p.container) {
        // The watch goes first, because its destructor releases a subscriber while the services
        // are still registered. The services then leave in the reverse of the order they were
        // registered in.
        p.watch.reset();
        p.registry->UnregisterAPI(p.columns);
        p.registry->UnregisterAPI(p.time);
        p.registry->UnregisterAPI(p.subscriptions);
        p.registry->UnregisterAPI(p.advance);
        p.registry->UnregisterAPI(p.base);
        p.registry->UnregisterAPI(p.options);
        p.registry->UnregisterAPI(p.theme);
        p.container->UnregisterService(L"Veko.Platform.Service.APIMgr");
        p.container->Stop();
        Veko::Kernel::g_container = p.previous;
    }
    platform::SetProgramFolderForTesting(L"");
    std::error_code error;
    // The error_code form does not throw on a file system failure, which matters in a destructor.
    // A folder that cannot be removed is left behind.
    std::filesystem::remove_all(p.scratch, error);
}

void ChartsWorld::AddQuotes()
{
    Parts& p = *m_parts;
    for (int m = 0; m < 3; ++m) {
        const int marketId = 2000 + 1000 * m;
        p.base->AddMarket(marketId);
        if (auto data = p.base->GetMarketData(marketId)) {
            data->TimeZone = 8;
            data->Code = DemoMarkets[m][0];
            data->Name = DemoMarkets[m][1];
            // The quote's own day: the daily series gets it as its newest bar, after the stored ones.
            data->TradeDate = DemoBarDays().back();
            p.base->SetMarketData(*data);
        }
        Veko::MarketGroup group;
        group.Flag = 100;
        group.Name = L"期货";
        // Group 1 is the number each contract below carries as its GroupID.
        p.base->AssignGroup(marketId, 1, group);
    }
    // Held over the whole loop, since every pass looks up a market in the shared table and adds to
    // it.
    std::lock_guard guard(Veko::MarketTable::Instance().TableLock);
    for (const DemoContract& c : DemoContracts) {
        Veko::BaseItemData item;
        item.MarketID = c.market;
        item.VKCode = c.code;
        item.Name = c.name;
        item.GroupID = 1;
        // Rate 100 with two decimals matches the table's hundredths: 352600 stands for 3526.00.
        item.PriceRate = 100;
        item.Deci = 2;
        item.VolShowUnit = 1;
        item.ContractMultiple = 10;
        Veko::DynItemData quote;
        quote.Now = c.now;
        quote.LastClose = c.lastClose;
        quote.LastClear = c.lastClose;
        // The open lies a third of the way from the last close to the current price, in integer
        // arithmetic. For rb2705 that is 349800 + 2800 / 3 = 350733; the high becomes 352600 +
        // 1763 = 354363 and the low 349800 - 1410 = 348390, so the range encloses open, close and
        // current price.
        quote.Open = c.lastClose + (c.now - c.lastClose) / 3;
        quote.High = std::max(c.now, c.lastClose) + c.now / 200;
        quote.Low = std::min(c.now, c.lastClose) - c.now / 250;
        quote.Volume = c.volume;
        // Futures: Amount is the open interest, Turnover the money traded.
        quote.Amount = 300000 + std::fmod(c.volume, 60000.0);
        quote.LastAmount = quote.Amount - 1500;
        // Hundredths divided by 100 and multiplied by the contract multiple of 10 come to a
        // division by 10. A change of PriceRate or ContractMultiple has to be followed here and in
        // StoreBars.
        quote.Turnover = c.volume * c.now / 10.0;
        if (auto* market = Veko::MarketTable::Instance().FindMarket(c.market)) market->AddItem(item, quote);
    }
}

bool ChartsWorld::LoadUserMarket()
{
    Parts& p = *m_parts;
    std::wstring leaves;
    for (int m = 0; m < 3; ++m) {
        const std::wstring name = DemoMarkets[m][1];
        // A block's title names its report's column layout: the futures one.
        leaves += L"<Node Category=\"Leaf\"><MenuName>" + name + L"</MenuName><Block Identity=\"" + BlockIds()[m] +
                  L"\" Title=\"期货\"><Name>" + name + L"</Name></Block><Rules><Rule Category=\"Market\" MarketID=\"" +
                  std::to_wstring(2000 + 1000 * m) + L"\"/></Rules></Node>";
    }
    const std::wstring text = L"<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root><FileInfo><MenuName>期货</MenuName>"
                              L"<Name>期货</Name><Code>F</Code></FileInfo><Nodes><Node Category=\"Branch\"><MenuName>国内期货"
                              L"</MenuName><Nodes>" +
                              leaves + L"</Nodes></Node></Nodes></Root>";
    const std::filesystem::path file = p.scratch / "UserMarket.xml";
    // The text is converted to UTF-8 to agree with its XML declaration, and the temporary stream
    // closes the file before Load opens it.
    std::ofstream(file, std::ios::binary) << platform::WideToUtf8(text);
    // The manager is a singleton, so a tree loaded earlier is dropped first.
    Veko::CUserMarketMgr::Instance().Clear();
    if (!Veko::CUserMarketMgr::Instance().Load(file.wstring())) return false;
    Veko::CUserMarketMgr::Instance().BuildAll();
    // A successful Load is not taken as enough: each block must also be found in the base quote
    // data after BuildAll.
    for (const std::wstring& id : BlockIds())
        if (!p.base->FindBlock(id)) return false;
    return true;
}

void ChartsWorld::StoreBars()
{
    Parts& p = *m_parts;
    // Two hundred trading days of a fixed walk around 3500.00.
    std::vector<Veko::KLineBar> bars;
    const std::vector<Veko::Utility::VirDate> days = DemoBarDays();
    int close = 349900;
    for (int i = 0; i < DemoBarCount; ++i) {
        // The first term swings between -1650 and 1650 and sums to zero over any 23 bars in a row,
        // since 37 and 23 share no factor. The second drifts up by 120 a bar for twenty bars, then
        // down by 100 for twenty. For i = 0 the step is -11 * 150 + 120 = -1530, taking the close
        // from 349900 to 348370.
        const int step = ((i * 37) % 23 - 11) * 150 + ((i / 20) % 2 == 0 ? 120 : -100);
        Veko::KLineBar bar;
        bar.DateTime = days[static_cast<std::size_t>(i)];
        // Each bar opens at the close of the one before, so the series has no gaps between bars.
        bar.Open = close;
        close += step;
        bar.Close = close;
        bar.High = std::max(bar.Open, bar.Close) + 200 + (i * 53) % 700;
        bar.Low = std::min(bar.Open, bar.Close) - 200 - (i * 29) % 600;
        bar.Volume = 800000 + (i * 7919) % 600000;
        bar.VolSell = bar.Volume / 2;
        // Futures bars: Amount is the open interest, TurnOver the money traded.
        bar.Amount = 300000 + (i * 613) % 60000;
        bar.TurnOver = bar.Volume * bar.Close / 10.0;
        bar.Clear = close;
        bars.push_back(bar);
    }
    const Veko::DataKey key = ChartKey();
    // Made before the merge, so that the series is already subscribed when its bars arrive.
    p.watch = std::make_unique<ChartSeriesWatch>(key);
    const Veko::Bytes bytes = Veko::EncodeRecords(bars);
    p.base->MergeSeriesData(key, bytes.data(), static_cast<std::int32_t>(bytes.size()), static_cast<std::int32_t>(bars.size()), 0);
    // Asked for after the merge, when the bars are already stored. Without an agent for the key
    // this step is skipped, and m_problem does not record it.
    if (const auto agent = Veko::DataAgentMgr::Instance()->GetAgent(key)) agent->OnRequestData(key);
}

}  // namespace vkcharts
