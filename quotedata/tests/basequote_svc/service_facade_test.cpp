/*
 * Checks the service's outer surface: its name and properties, the reserved calls, its lifetime
 * signal and the calls that pass through to the market, item, quote and block tables. Most tests
 * write through one call and read back through another, which shows that both work on the same
 * tables. The main contract test joins data set in memory with data found only in a file. The last
 * test fixes the exact member names of the JSON made from series records.
 */
#include <gtest/gtest.h>

#include <set>

#include "ServiceStage.h"
#include "platform/sync.h"

using namespace basequotesvctest;

namespace {

class ServiceFacadeTest : public ServiceStage {};

// Returns the names as a set, so a comparison ignores their order but fails on a missing or an
// extra member.
std::set<std::wstring> Members(const Json::Value& value)
{
    std::set<std::wstring> names;
    for (const std::wstring& name : value.getMemberNames()) names.insert(name);
    return names;
}

}  // namespace

TEST_F(ServiceFacadeTest, NameAndExactlyTwoProperties)
{
    EXPECT_EQ(svc.GetName(), L"Veko.Platform.Service.BaseQuoteDataSvc");
    EXPECT_EQ(svc.GetFullName(), L"Veko.Platform.Service.BaseQuoteDataSvc.1");
    // Compared as a whole map, so a third property fails the test just as a changed text does.
    const std::map<std::wstring, std::wstring> expected {
        { L"Name", L"基础数据服务" },
        { L"Description", L"提供获取市场代码表、实时行情、历史数据等内容的API访问接口。" },
    };
    EXPECT_EQ(svc.GetProperties(), expected);
}

TEST_F(ServiceFacadeTest, ReservedSlotsAreInert)
{
    // Zero, negative and extreme arguments give the same answer: the values have no influence on
    // the result.
    for (const auto& [a, b] : { std::pair { 0, 0 }, std::pair { -1, 7 }, std::pair { 2000, INT32_MIN } }) {
        EXPECT_TRUE(svc.Reserved1(a, b));
        EXPECT_TRUE(svc.Reserved5(a, b));
    }
    EXPECT_TRUE(svc.Reserved4());
    EXPECT_TRUE(svc.Reserved7());

    // A new, empty collection every call: what one caller does to it never reaches another.
    using Slot = Interface::BaseQuoteDataSvcI::ReservedList (Interface::BaseQuoteDataSvcI::*)(std::int32_t);
    // The three calls share one signature, so a member pointer lets the same checks run on each.
    for (const Slot slot : { &Interface::BaseQuoteDataSvcI::Reserved2, &Interface::BaseQuoteDataSvcI::Reserved3,
                             &Interface::BaseQuoteDataSvcI::Reserved6 }) {
        const auto first = (svc.*slot)(1);
        ASSERT_TRUE(first);
        EXPECT_TRUE(first->empty());
        // The first list is changed before the second is fetched; a shared list would come back
        // holding the 5.
        first->push_back(5);
        const auto second = (svc.*slot)(1);
        ASSERT_TRUE(second);
        // The first list is still held here, so its address cannot have been reused and differing
        // pointers do mean two objects.
        EXPECT_NE(first.get(), second.get());
        EXPECT_TRUE(second->empty());
    }
    svc.Reserved8();
    svc.Reserved9();
    svc.Reserved10(L"ignored");
    // After the calls that return nothing, the market table is still empty.
    EXPECT_EQ(svc.GetMarketCount(), 0);
}

TEST_F(ServiceFacadeTest, LastReleaseSignalsTheEventOfTheName)
{
    // Created before the release, because a named event exists only while some handle to it is
    // open. It is manual reset and starts unsignalled, so waiting on it does not change its state.
    HANDLE gone = CreateEventW(nullptr, TRUE, FALSE, L"Veko.Platform.Service.BaseQuoteDataSvc");
    ASSERT_NE(gone, nullptr);
    // A second counted reference to the same object, taken from the raw pointer; the service
    // outlives the loss of the fixture's own handle.
    Handle<Interface::BaseQuoteDataSvcI> other(service.get());
    service = nullptr;
    EXPECT_EQ(WaitForSingleObject(gone, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "another handle still holds it";
    other = nullptr;
    // A wait of zero only polls, so the event must already be set when the last release returns.
    EXPECT_EQ(WaitForSingleObject(gone, 0), WAIT_OBJECT_0);
    CloseHandle(gone);
}

TEST_F(ServiceFacadeTest, ScriptSubscriberWantsNothing)
{
    const auto subscriber = service->GetScriptSubscriber();
    ASSERT_TRUE(subscriber);
    EXPECT_TRUE(subscriber->GetStocks().empty());
    EXPECT_TRUE(subscriber->GetRequests().empty());
    EXPECT_EQ(service->GetScriptSubscriber(), subscriber) << "one subscriber for the service's life";
}

TEST_F(ServiceFacadeTest, TableSlotsReachTheProcesssTables)
{
    // The result is the position of the new market in the table: 0 for the first, 1 for the
    // second.
    EXPECT_EQ(svc.AddMarket(2000), 0);
    EXPECT_EQ(svc.AddMarket(2001), 1);
    // This is a copy of the table's entry. The new code and name reach the table only through
    // SetMarketData.
    BaseMarketData market = *svc.GetMarketData(2000);
    market.Code = L"SHFE";
    market.Name = L"上海期货";
    ASSERT_TRUE(svc.SetMarketData(market));
    ASSERT_TRUE(svc.FindMarketByCode(L"SHFE"));
    EXPECT_EQ(svc.FindMarketByCode(L"SHFE")->MarketID, 2000);
    EXPECT_EQ(svc.GetMarketIDs(), (std::vector<std::int32_t> { 2000, 2001 }));

    MarketGroup group;
    group.Flag = 3;
    EXPECT_TRUE(svc.SetGroup(2000, 5, group));
    EXPECT_EQ(svc.GetGroup(2000, 5).Flag, 3);
    EXPECT_EQ(svc.GetGroupIDs(2000), (std::vector<std::int32_t> { 5 }));

    BaseItemData item;
    item.MarketID = 2000;
    item.VKCode = L"cu2501";
    item.Name = L"沪铜2501";
    const STKPTR key = svc.AddItem(item);
    EXPECT_EQ(key.MarketID, 2000);
    EXPECT_EQ(svc.GetItemCount(2000), 1);
    // The item was added as cu2501 and is found as CU2501: the lookup ignores case.
    const auto found = svc.FindStock(2000, L"CU2501", Json::Value());
    ASSERT_TRUE(found);
    EXPECT_EQ(svc.GetItemData(*found)->Name, L"沪铜2501");

    // Gives direct access to the stored quote, or null. The price is written between LockQuote and
    // UnlockQuote, and the pointer is not used after the unlock.
    DynItemData* quote = svc.LockQuote(key);
    ASSERT_NE(quote, nullptr);
    quote->Now = 71230;
    svc.UnlockQuote(key);
    DynItemData copy;
    // CopyQuote is told how much room the target has and returns 960; the copy then shows the
    // price written under the lock.
    EXPECT_EQ(svc.CopyQuote(key, &copy, sizeof copy), 960);
    EXPECT_EQ(copy.Now, 71230);

    EXPECT_TRUE(svc.RemoveMarket(2001));
    // Removing 2001 leaves one market, so the reset that follows has something to empty.
    EXPECT_EQ(svc.GetMarketCount(), 1);
    svc.ResetMarkets(0);
    EXPECT_EQ(svc.GetMarketCount(), 0);
}

TEST_F(ServiceFacadeTest, MainContractsAreMarkedFromTheStoredFuturesBaseData)
{
    svc.AddMarket(2000);
    for (const wchar_t* code : { L"cu2501", L"cu2502", L"cu2503" }) {
        BaseItemData item;
        item.MarketID = 2000;
        item.VKCode = code;
        svc.AddItem(item);
    }
    // The block is named after 1000 but holds three contracts of market 2000; the marks are read
    // from the items of 2000.
    const auto block = BlockMgr::Instance().GetOrCreateBlock(L"Special_1000");
    for (const wchar_t* code : { L"cu2501", L"cu2502", L"cu2503" }) block->AddStock(STKPTR(2000, code));
    Json::Value main(Json::objectValue);
    main[L"2005"] = 77;
    // Base data for cu2501 is set through the service, with 77 under 2005. This leads to mark 1,
    // while the 78 given for cu2502 leads to mark 2.
    svc.SetExtDataRecord(Key(2000, L"cu2501", L"FuturesBaseData"), main, false);
    // The other's base data is only in the market's file.
    WriteBytes(DataPath("2000/ExtData/FuturesBaseData.json"), R"({"cu2502": {"2005": 78}})");

    svc.BuildMainContractsBlock();
    // Looks the item up again at each call, so the same lambda shows the marks before and after
    // they are cleared.
    const auto mark = [&](const wchar_t* code) { return svc.GetItemData(STKPTR(2000, code))->MainContractMark; };
    EXPECT_EQ(mark(L"cu2501"), 1);
    EXPECT_EQ(mark(L"cu2502"), 2);
    EXPECT_EQ(mark(L"cu2503"), 0) << "no base data: the mark stays";

    // The default domestic futures markets include 2000.
    svc.ClearMainContractMarks();
    EXPECT_EQ(mark(L"cu2501"), 0);
}

TEST_F(ServiceFacadeTest, SeriesRecordsConvertToTheirOwnMembers)
{
    // Each record sets one field to a value of its own, 3500, 3501 or 3502, so a mix-up between
    // the conversions would show.
    KLineBar bar;
    bar.Close = 3500;
    TickRecord tick;
    tick.Now = 3501;
    TrendPoint point;
    point.Average = 3502;
    Json::Value out;
    svc.KLinesToJson(bar, out);
    EXPECT_EQ(Members(out), (std::set<std::wstring> { L"DateTime", L"Open", L"High", L"Low", L"Close", L"Volume", L"Amount",
                                                      L"TurnOver", L"VolSell", L"Clear", L"RaiseNum", L"FallNum" }));
    EXPECT_EQ(out[L"Close"].asInt(), 3500);
    // The same JSON value is used again on purpose: the exact member set passes only if the bar's
    // members, such as Open, are gone.
    svc.TicksToJson(tick, out);
    EXPECT_EQ(Members(out), (std::set<std::wstring> { L"Serial", L"DateTime", L"Now", L"Amount", L"Volume", L"TradeDirect" }));
    EXPECT_EQ(out[L"Now"].asInt(), 3501);
    svc.TrendToJson(point, out);
    EXPECT_EQ(Members(out),
              (std::set<std::wstring> { L"DateTime", L"Open", L"High", L"Low", L"Close", L"Volume", L"Amount", L"TurnOver",
                                        L"VolSell", L"Average", L"AvgRaiseRate", L"AvgUpIntens", L"AvgFallIntens" }));
    EXPECT_EQ(out[L"Average"].asInt(), 3502);
}
