/*
 * Covers two things kept for each market: its clock and the session that serves it. Clock tests
 * write through sessions and read the stored time and tick straight from the table, or through a
 * record copy, under a virtual clock and a fixed time zone, so the expected ticks are exact.
 * Attachment tests use two distinct fake sessions and the process-wide default source, which steps
 * in where a market has no session of its own. The time zone and the clock belong to the process,
 * so they are set before each test and put back after it.
 */
#include <cstdlib>
#include <ctime>

#include "../../../quotecom/tests/support/idle_session.h"
#include "QuoteTablesFixture.h"
#include "platform/clock.h"

using namespace qtest;

namespace {

// A session that only has to be told apart from others.
class FakeSession : public quotetest::IdleSession {
public:
    int GetStatus() override { return 5; }
};

// Takes the time as decimal digits on one fixed day, so 103000 is 10:30:00.
Utility::VirDate At(int hhmmss) { return Utility::VirDate(20240301, static_cast<unsigned>(hhmmss)); }

class MarketSessionsTest : public QuoteTablesTest {
protected:
    void SetUp() override
    {
        const char* zone = std::getenv("TZ");
        // Copied at once, because the pointer from getenv may no longer be valid after the setenv
        // below.
        if (zone) m_savedZone = zone;
        // Kept apart from the string so that a variable that was unset is unset again, not left
        // empty.
        m_hadZone = zone != nullptr;
        ::setenv("TZ", "CST-8", 1);
        ::tzset();
        platform::UseVirtualClock(true, 100000);
        Market(1000, L"SH");
        Market(2000, L"SHFE");
        Market(3000, L"DCE");
    }
    void TearDown() override
    {
        platform::UseVirtualClock(false);
        if (m_hadZone) {
            ::setenv("TZ", m_savedZone.c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
        // This override replaces the base version, so the shared hooks are reset only if it is
        // called here.
        QuoteTablesTest::TearDown();
    }

    // Reads the table without a null check, so the market must exist.
    Utility::VirDate StoredTime(int marketId) const { return table.FindMarket(marketId)->Base.MarketTime; }
    std::uint32_t StoredTick(int marketId) const { return table.FindMarket(marketId)->Base.MarketTimeTick; }

    SessionHandle first { new FakeSession() };
    SessionHandle second { new FakeSession() };

private:
    std::string m_savedZone;
    bool m_hadZone { false };
};

}  // namespace

TEST_F(MarketSessionsTest, AnEarlierMarketTimeCountsOnlyFrom901SecondsBack)
{
    sessions.SetMarketTime(1000, At(103000));
    EXPECT_EQ(StoredTime(1000), At(103000));
    // The stored tick is 500 below the clock: 100000 gives 99500.
    EXPECT_EQ(StoredTick(1000), 100000u - 500u);

    // Measured from 10:30:00. A step back of up to 900 seconds is ignored, as is the same time; a
    // larger step back or any later time is stored.
    const struct {
        Utility::VirDate time;
        bool stored;
    } cases[] = {
        { At(102000), false },                      // 10 minutes back
        { At(103000), false },                      // the same time
        { At(101500), false },                      // 900 seconds back
        { At(101459), true },                       // 901 seconds back
        { At(101000), true },                       // 20 minutes back
        { At(103001), true },                       // later
        { Utility::VirDate(20240302, 90000), true },  // the next morning
    };
    int marketId = 5000;
    for (const auto& c : cases) {
        // A new market for every case, so that none starts from the time an earlier case left
        // behind.
        Market(++marketId);
        sessions.SetMarketTime(marketId, At(103000));
        const std::uint32_t before = StoredTick(marketId);
        // Moving the clock makes a write visible in the tick: it rises by 1000 if the time was
        // stored and stays put if it was ignored.
        platform::AdvanceVirtualClock(1000);
        sessions.SetMarketTime(marketId, c.time);
        EXPECT_EQ(StoredTime(marketId), c.stored ? c.time : At(103000)) << marketId;
        EXPECT_EQ(StoredTick(marketId), c.stored ? before + 1000 : before) << marketId;
    }
    // A time for an unknown market is dropped without creating the market or touching another.
    sessions.SetMarketTime(9999, At(120000));
    EXPECT_EQ(StoredTime(2000), Utility::VirDate());
}

TEST_F(MarketSessionsTest, TheStepBackIsMeasuredInWholeSeconds)
{
    sessions.SetMarketTime(2000, At(103000));
    Utility::VirDate justOver = At(101459);
    // The true distance from 10:30:00.000 to 10:14:59.999 is 900.001 seconds. Without the
    // milliseconds it is 901, which is enough for the time to be stored.
    justOver.Millisecond = 999;
    sessions.SetMarketTime(2000, justOver);
    EXPECT_EQ(StoredTime(2000), justOver);
}

// Readers of the market record (the time service, the tick agents) see the clock in their copy.
TEST_F(MarketSessionsTest, TheMarketRecordCopyCarriesTheClock)
{
    sessions.SetMarketTime(2000, At(103000));
    const auto record = markets.GetMarketData(2000);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->MarketTime, At(103000));
    EXPECT_EQ(record->MarketTimeTick, 100000u - 500u);
    EXPECT_EQ(record->Code, L"SHFE");
}

TEST_F(MarketSessionsTest, AttachmentsFallBackToTheDefaultSession)
{
    // Attaching does not create a market, so 9999 is refused.
    EXPECT_FALSE(sessions.SetMarketAttachment(9999, first));
    EXPECT_TRUE(sessions.SetMarketAttachment(1000, first));
    EXPECT_EQ(sessions.GetMarketAttachment(1000), first);
    // With no default source set, a market without a session gives an empty handle.
    EXPECT_FALSE(sessions.GetMarketAttachment(2000));
    EXPECT_FALSE(sessions.GetMarketAttachment(9999));

    SetDefaultSessionSource([this] { return second; });
    EXPECT_EQ(sessions.GetMarketAttachment(2000), second);
    // The default also answers for a market that is not in the table.
    EXPECT_EQ(sessions.GetMarketAttachment(9999), second);
    SessionHandle out;
    sessions.GetMarketAttachmentOf(out, 1000);
    EXPECT_EQ(out, first);

    // Storing an empty handle detaches the session, and the market falls back to the default
    // again.
    EXPECT_TRUE(sessions.SetMarketAttachment(1000, SessionHandle()));
    EXPECT_EQ(sessions.GetMarketAttachment(1000), second);
}

TEST_F(MarketSessionsTest, StocksAreGroupedByTheSessionServingTheirMarket)
{
    sessions.SetMarketAttachment(1000, first);
    sessions.SetMarketAttachment(2000, first);
    sessions.SetMarketAttachment(3000, second);
    // Four stocks from three markets. The first two markets share a session, so two entries come
    // out, each with two stocks.
    const std::set<STKPTR> stocks { STKPTR(1000, L"600000"), STKPTR(2000, L"CU2401"), STKPTR(3000, L"M2401"),
                                    STKPTR(3000, L"Y2401") };
    const auto grouped = sessions.CopyStockSet(stocks);
    ASSERT_EQ(grouped.size(), 2u);
    EXPECT_EQ(grouped.at(first), (std::set<STKPTR> { STKPTR(1000, L"600000"), STKPTR(2000, L"CU2401") }));
    EXPECT_EQ(grouped.at(second).size(), 2u);

    // Without any session, everything lands under the empty handle.
    const auto unserved = sessions.CopyStockSet({ STKPTR(7000, L"X"), STKPTR(8000, L"Y") });
    ASSERT_EQ(unserved.size(), 1u);
    EXPECT_FALSE(unserved.begin()->first);
    EXPECT_EQ(unserved.begin()->second.size(), 2u);
    EXPECT_TRUE(sessions.CopyStockSet({}).empty());
}

TEST_F(MarketSessionsTest, RemovingAMarketDropsItsAttachment)
{
    sessions.SetMarketAttachment(2000, first);
    // The baseline is taken while the market holds its reference, so dropping the market must
    // lower the count by exactly one.
    const int before = first->GetRef();
    markets.RemoveMarket(2000);
    EXPECT_EQ(first->GetRef(), before - 1);
    EXPECT_FALSE(sessions.GetMarketAttachment(2000));
}
