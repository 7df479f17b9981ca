// The stage of the layers' tests: the real base quote data service and its stores in a private
// data folder, a time service that shifts whole hours, a registry in a fake container, and the
// test indicators loaded into the formula engine's catalogue once per program.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "../../../quotecom/tests/support/service_stage.h"
#include "agents/DataAgentMgr.h"
#include "basequote/BaseQuoteDataSvc.h"
#include "blocks/BlockMgr.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/layers/EnginePeriods.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "qrcalc/CalcInterface.h"
#include "sdk/quote/SeriesRecords.h"
#include "series/HisDataCache.h"
#include "subscribe/QuoteSubscribeSvc.h"
#include "tables/MarketTable.h"

namespace layerstest {

using Veko::DataKey;
using Veko::KLineBar;
using Veko::STKPTR;
using Veko::Utility::Handle;
using Veko::Utility::VirDate;

// Whole-hour zone moves; whether markets are open is set by the test.
class ShiftingTime : public quotetest::RecordingTimeService {
public:
    // One answer for every market and every time asked about.
    bool open { false };
    // Zone moves and market hours raise, as a failing service might.
    bool raises { false };
    // Counted after the raise, so a failed call leaves it unchanged. A test reads 0 as proof that
    // times were passed on without a zone move.
    int conversions { 0 };

    VirDate ConvertMarketTime(const STKPTR&, const VirDate& t, std::int32_t from, std::int32_t to, bool) override
    {
        if (raises) throw std::runtime_error("time service failure");
        ++conversions;
        // A time of 01:00 taken from zone 0 to zone 8 becomes 09:00. The difference is widened to
        // 64 bits before it is multiplied.
        return t.PlusSeconds(static_cast<std::int64_t>(to - from) * 3600);
    }
    bool IsMarketOpen(std::int32_t, const VirDate&, bool) override
    {
        if (raises) throw std::runtime_error("time service failure");
        return open;
    }
    // Every contract's trading day: across midnight or not, ending at this minute.
    bool night { false };
    int endMinutes { 0 };
    bool CrossesMidnight(const STKPTR&) override { return night; }
    std::int32_t GetMarketEndMinutes(const STKPTR&) override { return endMinutes; }
    std::int32_t GetTradingMinutes(const STKPTR&) override { return 555; }
    // The minute of the day, hours past 23 included.
    std::int32_t GetMinuteIndex(const VirDate& t, const STKPTR&) override { return t.Hour * 60 + t.Minute; }
    // By contract code.
    std::map<std::wstring, VirDate> lastTradingDates;
    // Looked up by code without the market, so equal codes in two markets share a date. A contract
    // without an entry gets a default VirDate.
    VirDate GetLastTradingDate(const STKPTR& stock, bool) override
    {
        const auto found = lastTradingDates.find(stock.VKCode);
        return found == lastTradingDates.end() ? VirDate() : found->second;
    }
};

// A container whose shared data tree holds what the test puts in it.
class TreeContainer : public componenttest::FakeContainer {
public:
    // Keyed by the whole path. A path is not walked, so an entry is found only when asked for by
    // exactly the string it was stored under.
    std::map<std::wstring, Json::Value> tree;

    Json::Value GetJPathValue(const std::wstring& path, const Json::Value& defaultValue) override
    {
        const auto found = tree.find(path);
        return found == tree.end() ? defaultValue : found->second;
    }
};

inline DataKey Key(int market, const std::wstring& code, const std::wstring& type, const std::wstring& param = L"")
{
    DataKey key;
    key.Stock = STKPTR(market, code);
    key.DataType = type;
    key.Param = param;
    return key;
}

// `count` bars from `first`, `minutes` apart (a day apart for 0), closes 100, 101, ...
inline std::vector<KLineBar> Bars(VirDate first, int count, int minutes, int close = 100)
{
    // With the default close the first bar has open 99, high 105, low 95, close 100 and volume 10,
    // the second 100, 106, 96, 101 and 11. The sold volume of 4 stays below the total, which
    // leaves 6, 7 and so on for the buying side. A count of 0 gives no bars.
    std::vector<KLineBar> bars;
    for (int i = 0; i < count; ++i) {
        KLineBar bar;
        bar.DateTime = first;
        bar.Open = close + i - 1;
        bar.High = close + i + 5;
        bar.Low = close + i - 5;
        bar.Close = close + i;
        bar.Volume = 10 + i;
        bar.VolSell = 4;
        bar.Clear = close + i;
        bars.push_back(bar);
        // `first` was passed by value and serves as the running time, so the caller's date does
        // not move.
        if (minutes == 0) {
            first.NextDay();
        } else {
            first = first.PlusSeconds(minutes * 60);
        }
    }
    return bars;
}

// Gives each test fresh services in a fresh container. The stores behind them, the market table,
// the program folder and the UI settings belong to the process and outlive the test, so SetUp sets
// what a test relies on and TearDown empties what it may have filled. A derived stage calls this
// SetUp first and this TearDown last.
class LayersStage : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite, test name and process id together keep test programs that run side by side out of
        // each other's folders.
        m_root = std::filesystem::temp_directory_path() /
                 ("charts_layers_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
                  std::to_string(::getpid()));
        // A run that ended before its TearDown may have left a folder of the same name.
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root / "bin");
        // The program folder lies one level below the root, so its parent is private to the test
        // as well.
        platform::SetProgramFolderForTesting(platform::Utf8ToWide((m_root / "bin").string()));
        // The registry goes into the container first, then the three services into the registry.
        // TearDown takes them out in the opposite order.
        container->RegisterService(L"Veko.Platform.Service.APIMgr", Handle<Veko::Utility::Shared>(registry.get()));
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(base.get()));
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(time.get()));
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(subscriptions.get()));
        // Set for each test because the property manager is shared: a test that changes the zone
        // and stops at a failed assertion leaves its own value behind.
        GetUIPropertyMgr()->settings.timeZone = 8;
    }
    void TearDown() override
    {
        // The limit holds for the whole process, and a test may have lowered it.
        SetMaxDataRecords(DefaultMaxDataRecords);
        // Covers the markets added through Market(); one added directly on `base` is not in this
        // list.
        for (const int marketId : m_markets) Veko::HisDataCache::Instance().ClearMarket(marketId);
        // The queued saves are taken out and dropped, so none is carried into the next test after
        // this one's folder is gone.
        Veko::HisDataCache::Instance().SaveQueue().TakeAll();
        Veko::BlockMgr::DestroyInstance();
        {
            // The lock is held for the clearing alone and is released before the services are
            // unregistered.
            std::lock_guard guard(Veko::MarketTable::Instance().TableLock);
            Veko::MarketTable::Instance().ClearMarkets();
        }
        registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(subscriptions.get()));
        registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(time.get()));
        registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(base.get()));
        container->UnregisterService(L"Veko.Platform.Service.APIMgr");
        platform::SetProgramFolderForTesting(L"");
        std::filesystem::remove_all(m_root);
    }

    // The market is added, read, changed and written back, since the added one has none of these
    // values yet. An ASSERT that fails in this helper leaves the helper, not the test that called
    // it.
    void Market(int marketId, int timeZone = 8, const std::wstring& code = L"", int status = 0)
    {
        base->AddMarket(marketId);
        auto data = base->GetMarketData(marketId);
        ASSERT_TRUE(data);
        data->TimeZone = timeZone;
        data->Code = code;
        data->Status = status;
        ASSERT_TRUE(base->SetMarketData(*data));
        m_markets.push_back(marketId);
    }
    void Group(int marketId, int groupId, int kind, const std::wstring& name = L"组")
    {
        Veko::MarketGroup group;
        group.Flag = kind;
        group.Name = name;
        ASSERT_TRUE(base->AssignGroup(marketId, groupId, group));
    }
    STKPTR Item(int marketId, const std::wstring& code, int groupId = 1, int priceRate = 1)
    {
        Veko::BaseItemData item;
        item.MarketID = marketId;
        item.VKCode = code;
        item.Name = code + L"名";
        item.GroupID = groupId;
        // Stored prices are divided by this rate on their way to the engine: 250 at a rate of 100
        // reads as 2.5.
        item.PriceRate = priceRate;
        item.ContractMultiple = 10.7;
        return base->AddItem(item);
    }
    // Writes to the store alone. An agent that has already read the key shows the new bars after
    // Arrived.
    void Merge(const DataKey& key, const std::vector<KLineBar>& bars)
    {
        const Veko::Bytes bytes = Veko::EncodeRecords(bars);
        base->MergeSeriesData(key, bytes.data(), static_cast<std::int32_t>(bytes.size()),
                              static_cast<std::int32_t>(bars.size()), 0);
    }

    // What an answer's arrival does: the key's agent, when subscribed, reads the cache again.
    void Arrived(const DataKey& key)
    {
        if (const auto agent = Veko::DataAgentMgr::Instance()->GetAgent(key)) agent->OnRequestData(key);
    }

    Handle<TreeContainer> container { new TreeContainer() };
    // Members are built in this order and destroyed in reverse. The scope and the registry both
    // refer to the container, so it has to come before them.
    componenttest::ContainerGlobalScope scope { container.get() };
    Handle<componenttest::CountingAPIMgr> registry { new componenttest::CountingAPIMgr(*container) };
    Handle<Veko::BaseQuote::BaseQuoteDataSvc> base { new Veko::BaseQuote::BaseQuoteDataSvc };
    Handle<ShiftingTime> time { new ShiftingTime };
    // Series are read through the agents its subscriptions register.
    Handle<Veko::QuoteSubscribeSvc> subscriptions { new Veko::QuoteSubscribeSvc };

private:
    std::filesystem::path m_root;
    // Filled by Market() and read by TearDown to know which series to clear.
    std::vector<int> m_markets;
};

// The test indicators, loaded into the process catalogue before the first calculation.
inline const char* const LayersIndicators[][2] = {
    { "TCLOSE", "#name TCLOSE\n#title 收盘测试线\n#group 1\n#place 1\n#param N 3 1 9\n#param M 4 1 9 hidden\nC: CLOSE;\nH: HIGH;\n" },
    { "TNOMIN", "#name TNOMIN\n#group 1\n#place 1\n#noperiod 2\nC: CLOSE;\n" },
    { "TOTHER", "#name TOTHER\n#group 1\n#place 1\nD: OTHERPERIOD(7, \"CLOSE\");\n" },
    { "BOTH", "#name BOTH\n#title 引擎的\n#group 1\n#place 1\nC: CLOSE;\n" },
    { "TDESC4", "#name TDESC4\n#group 1\n#place 4\nC: CLOSE;\n" },
};

// The folder of the test indicators, removed when the program ends.
struct LayersIndexFolder {
    // Writes everything in the constructor, so the folder is complete before the engine is pointed
    // at it. Each stream is a temporary that closes at the end of its statement.
    LayersIndexFolder()
        : root(std::filesystem::temp_directory_path() / ("charts_layers_index_" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(root / "Cfg" / "Index");
        std::filesystem::create_directories(root / "User" / "Index");
        std::ofstream(root / "Cfg" / "Index" / "groups.txt") << "主图\n副图\n";
        // A stored value of TCLOSE's N for days only.
        std::ofstream(root / "User" / "Index" / "params.ini") << "[TCLOSE]\nN.7=5\n";
        for (const auto& [name, text] : LayersIndicators)
            std::ofstream(root / "Cfg" / "Index" / (std::string(name) + ".vkf"), std::ios::binary) << text;
    }
    ~LayersIndexFolder()
    {
        // The overload with an error code does not throw. This destructor runs while the program
        // ends, where an exception would terminate it.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    std::filesystem::path root;
};

inline void LoadLayersIndicators()
{
    // Both statics are set up on the first call, the folder before the load that reads it. Later
    // calls reuse the result, so if Init failed once, every test that calls this fails its
    // assertion.
    static LayersIndexFolder folder;
    static const bool loaded = CalcInterface::Init(DefaultMaxDataRecords, (folder.root / "Cfg" / "Index").c_str(),
                                                   (folder.root / "User" / "Index").c_str(), 0, 4) != 0;
    ASSERT_TRUE(loaded);
}

}  // namespace layerstest
