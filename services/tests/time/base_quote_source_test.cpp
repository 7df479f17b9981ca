// The time service over the data component's base quote data service, found by name in the
// registry as in the running program; nothing stands between them.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "../../../quotecom/tests/support/base_data_service.h"
#include "TimeTestSupport.h"
#include "platform/clock.h"
#include "time/TimeService.h"

using Veko::BaseItemData;
using Veko::BaseMarketData;
using Veko::MarketGroup;
using Veko::STKPTR;
using Veko::Platform::TimeService;
using Veko::Utility::Handle;
using Veko::Utility::VirDate;

namespace {

// One futures market (id 2100, "DCE") with one instrument in group 1: a night session from
// 21:00 to 23:00 and a day session from 9:00 to 15:00, the day written in trading-day form.
class MarketTables : public quotetest::NullBaseQuoteDataSvc {
public:
    MarketTables()
    {
        market.MarketID = 2100;
        market.Code = L"DCE";
        // Hours run past 24 for the next calendar day: 3900 is 39:00, which is 15:00 plus 24
        // hours.
        market.EndTime = 3900;
        // The clock stands on the evening of 4 March while the trade date is 5 March, since the
        // night session counts towards the next trading day.
        market.MarketTime = VirDate(2024, 3, 4, 21, 30, 0);
        market.MarketTimeTick = GetTickCount();
        market.TradeDate = VirDate(2024, 3, 5);
        item.MarketID = 2100;
        item.VKCode = L"m2405";
        item.BRCode = L"m2405";
        item.GroupID = 1;
        // Minutes from midnight of the day on which the night session starts: 1260 is 21:00, 1380
        // is 23:00, 1980 is 33:00 or 9:00 the next day, and 2340 is 39:00 or 15:00. Entries at the
        // same index form one session.
        group.TradeBegins = { 1260, 1980 };
        group.TradeEnds = { 1380, 2340 };
    }

    std::shared_ptr<BaseMarketData> GetMarketData(std::int32_t marketId) override
    {
        // A fresh copy on each call, so a change a test makes to the table shows up in the next
        // answer but not in an earlier one.
        return marketId == market.MarketID ? std::make_shared<BaseMarketData>(market) : nullptr;
    }
    std::shared_ptr<BaseItemData> GetItemData(const STKPTR& key) override
    {
        return key.MarketID == item.MarketID && key.VKCode == item.VKCode ? std::make_shared<BaseItemData>(item) : nullptr;
    }
    MarketGroup GetGroup(std::int32_t marketId, std::int32_t groupId) override
    {
        return marketId == market.MarketID && groupId == item.GroupID ? group : MarketGroup();
    }
    std::vector<std::int32_t> GetGroupIDs(std::int32_t marketId) override
    {
        return marketId == market.MarketID ? std::vector<std::int32_t> { item.GroupID } : std::vector<std::int32_t>();
    }

    BaseMarketData market;
    BaseItemData item;
    MarketGroup group;
};

class BaseQuoteSourceTest : public testing::Test {
protected:
    BaseQuoteSourceTest()
    {
        // The section is named after the market's code, not its id. The value 230 is a clock time,
        // 2:30.
        m_folder.Write(L"FridayEx.ini", "[DCE]\nFlag=1\nValue=230\n");
        // The tables are not registered yet, so the service has to start without its data source.
        m_service->OnStart();
    }

    void Register() { m_stage.registry->RegisterAPI(m_tables); }
    void Unregister() { m_stage.registry->UnregisterAPI(m_tables); }

    // Members are built in this order and destroyed in reverse. The stage comes before the
    // service, so its container is global for the whole life of the service.
    timetest::PinnedTimeZone m_zone;
    timetest::ScratchFolder m_folder;
    timetest::ContainerStage m_stage;
    Handle<MarketTables> m_tables { new MarketTables };
    // Gets the function that finds the source, not a source, so tables registered after the start
    // can still be found.
    Handle<TimeService> m_service { new TimeService(Veko::Platform::FindBaseQuoteData, m_folder.Path()) };
    const STKPTR m_stock { 2100, L"m2405" };
};

}  // namespace

TEST_F(BaseQuoteSourceTest, MarketsSessionsAndClockComeFromTheDataService)
{
    Register();
    EXPECT_EQ(m_service->GetMarketTime(m_stock), VirDate(2024, 3, 4, 21, 30, 0));
    EXPECT_EQ(m_service->GetMarketDate(m_stock), VirDate(2024, 3, 5));
    // The night session has 1380 - 1260 = 120 minutes and the day session 2340 - 1980 = 360, which
    // makes 480.
    EXPECT_EQ(m_service->GetTradingMinutes(m_stock), 480);
    EXPECT_TRUE(m_service->CrossesMidnight(m_stock));
    EXPECT_EQ(m_service->GetMarketEndMinutes(m_stock), 2340);
    // 2:30 is 150 minutes, and a full day of 1440 is added because it falls after midnight: 1590.
    EXPECT_EQ(m_service->GetFridayExtensionOfMarket(2100), 1590);
    EXPECT_TRUE(m_service->IsMarketWorkday(2100, VirDate(2024, 3, 4)));
    EXPECT_TRUE(m_service->IsMarketOpen(2100, VirDate(2024, 3, 4, 22, 0, 0), false));
    // 23:30 is minute 1410, in the gap between the night session's end at 1380 and the day
    // session's start at 1980.
    EXPECT_FALSE(m_service->IsMarketOpen(2100, VirDate(2024, 3, 4, 23, 30, 0), false));
    EXPECT_TRUE(m_service->IsInSession(m_stock, VirDate(), true));
    // 33:00 is the opening minute of the day session. The 120 minutes of the night session come
    // before it, so its index is 120.
    EXPECT_EQ(m_service->GetMinuteIndex(VirDate(2024, 3, 5, 33, 0, 0), m_stock), 120);
    // Going the other way, index 30 is half an hour after 21:00, and the date is the calendar day
    // of the night session, not the trade date.
    EXPECT_EQ(m_service->GetTimeOfMinuteIndex(30, m_stock), VirDate(2024, 3, 4, 21, 30, 0));
}

TEST_F(BaseQuoteSourceTest, TheRunningClockAdvancesFromItsStamp)
{
    // Must come before the stamp is taken, so that the stamp and the later reading use the same
    // clock.
    platform::UseVirtualClock(true, 5000000);
    // The constructor took its stamp from the real clock, which cannot be compared with the
    // virtual one.
    m_tables->market.MarketTimeTick = GetTickCount();
    m_tables->market.Status = 2;
    Register();
    platform::AdvanceVirtualClock(61500);
    // 61500 milliseconds are 61 whole seconds, so 21:30:00 becomes 21:31:01 and the half second is
    // dropped.
    EXPECT_EQ(m_service->GetMarketTime(m_stock), VirDate(2024, 3, 4, 21, 31, 1));
    // Turned off again so that later tests in this process do not run on the virtual clock.
    platform::UseVirtualClock(false);
}

// The data component may start after the time service or not at all: its markets are then
// missing, and the market-id questions answer as for a missing market instead of raising.
TEST_F(BaseQuoteSourceTest, WithoutTheDataServiceEveryMarketIsMissing)
{
    // A lambda, because the same answers are expected twice: before the tables are registered and
    // after they are removed.
    const auto expectMissing = [&] {
        EXPECT_EQ(m_service->GetMarketTime(m_stock), VirDate());
        EXPECT_EQ(m_service->GetMarketDate(m_stock), VirDate());
        EXPECT_EQ(m_service->GetTradingMinutes(m_stock), 0);
        // Index 0 is a real minute, so a missing market is answered with -1 here, while the counts
        // give 0.
        EXPECT_EQ(m_service->GetMinuteIndex(VirDate(2024, 3, 4, 22, 0, 0), m_stock), -1);
        EXPECT_NO_THROW(EXPECT_FALSE(m_service->IsMarketWorkday(2100, VirDate(2024, 3, 4))));
        EXPECT_NO_THROW(EXPECT_EQ(m_service->GetFridayExtensionOfMarket(2100), 0));
        EXPECT_FALSE(m_service->IsMarketOpen(2100, VirDate(2024, 3, 4, 22, 0, 0), true));
    };
    expectMissing();
    Register();
    EXPECT_EQ(m_service->GetTradingMinutes(m_stock), 480);
    // The service has just used the tables, so the second check shows that it does not go on
    // answering from data read earlier. The fixture's handle keeps the tables object itself alive.
    Unregister();
    expectMissing();
}
