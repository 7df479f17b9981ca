// The item information panel's quote path on the virtual clock: pushes of the subscription
// service reach the panel through the message agent as 1025, are coalesced while the queue
// control is on, and the 25 ms timer flushes what was held back.
#include <gtest/gtest.h>

#include "InfoPanelKit.h"
#include "platform/headless.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace item_info_coalescing_test {

namespace hl = platform::headless;
using infopaneltest::OwnedPanel;
using infopaneltest::PanelStage;
using Veko::STKPTR;

// Pushes go in at the subscription service and only show after the queue is pumped, so the tests
// advance the clock and pump in turn. The clock base is built first and destroyed last.
class ItemInfoCoalescing : private platform::headless::HeldClock, public testing::Test {
protected:
    ItemInfoCoalescing()
    {
        stage.quotes->Add(rb, 100);
        stage.quotes->Add(rb05, 100);
        panel->SetStockKey(rb, true);
        // Binding the contract draws and refreshes too. That work is drained before the counters
        // are cleared, so each test counts from zero.
        hl::PumpUntilIdle();
        panel->paints = 0;
        panel->quoteRefreshes = 0;
    }
    void Push(const STKPTR& key, int times = 1)
    {
        for (int i = 0; i < times; ++i) stage.subscriptions->PushQuote(key, Json::Value(), nullptr);
    }
    IIQuoteSubscriber& Subscriber() { return *panel->subscriber; }

    PanelStage stage;
    const STKPTR rb { 2000, L"rb2701" };
    const STKPTR rb05 { 2000, L"rb2705" };
    OwnedPanel owned { stage };
    infopaneltest::CountingPanel* panel { owned.panel.get() };
};

TEST_F(ItemInfoCoalescing, ABurstRepaintsOncePerRepaintTick)
{
    // With a second subscriber each push could be delivered twice and the counts below would mean
    // nothing.
    ASSERT_EQ(stage.subscriptions->Subscribers().size(), 1u);
    // 1,000 pushes within 100 ms, the user-interface thread running in between.
    for (int ms = 0; ms < 100; ++ms) {
        // Ten pushes in each of 100 steps of 1 ms make the 1,000.
        Push(rb, 10);
        hl::AdvanceClock(1);
        hl::PumpUntilIdle();
    }
    EXPECT_GE(panel->paints, 1);
    // 100 ms hold four ticks of 25 ms, so four paints are the upper limit however many pushes
    // arrive.
    EXPECT_LE(panel->paints, 4);
    EXPECT_GE(panel->quoteRefreshes, 1);
}

// The busy flag is set by hand to stand for a refresh under way. The push then only raises the
// pending count to 1, which stays through the tick at 25 ms and is flushed at 50 ms, clearing both
// count and flag.
TEST_F(ItemInfoCoalescing, HeldBackUpdatesFlushOnTheSecondTickNotTheFirst)
{
    // An update arriving while a refresh is busy is only counted.
    Subscriber().SetBusy(IIQuoteUpdateKind, true);
    Push(rb);
    hl::PumpUntilIdle();
    EXPECT_EQ(panel->quoteRefreshes, 0);
    EXPECT_EQ(Subscriber().GetPending(IIQuoteUpdateKind), 1);

    hl::AdvanceClock(25);
    hl::PumpUntilIdle();
    EXPECT_EQ(panel->quoteRefreshes, 0) << "one tick with a pending count does not flush";
    EXPECT_EQ(Subscriber().GetPending(IIQuoteUpdateKind), 1);

    hl::AdvanceClock(25);
    hl::PumpUntilIdle();
    EXPECT_EQ(panel->quoteRefreshes, 1) << "the second tick flushes";
    EXPECT_EQ(Subscriber().GetPending(IIQuoteUpdateKind), 0);
    EXPECT_FALSE(Subscriber().IsBusy(IIQuoteUpdateKind));

    // Four more ticks, enough for two further flushes if the count had not been cleared.
    hl::AdvanceClock(100);
    hl::PumpUntilIdle();
    EXPECT_EQ(panel->quoteRefreshes, 1) << "nothing pending, nothing flushed";
}

// Sends the flush message directly, without the timer, to show that the handler itself checks the
// busy flag.
TEST_F(ItemInfoCoalescing, AFlushWhileBusyAgainDoesNothingAndSeriesFlushReloadsTheList)
{
    Subscriber().SetBusy(IIQuoteUpdateKind, true);
    panel->OnMsg(ItemInfoQuoteFlushMsg, nullptr, 0, 0);
    EXPECT_EQ(panel->quoteRefreshes, 0);
    Subscriber().SetBusy(IIQuoteUpdateKind, false);
    panel->OnMsg(ItemInfoQuoteFlushMsg, nullptr, 0, 0);
    EXPECT_EQ(panel->quoteRefreshes, 1);

    // Only the count is raised, with no series data pushed, so the reload can come from nothing
    // but the two ticks.
    Subscriber().AddPending(IISeriesDataKind);
    for (int tick = 0; tick < 2; ++tick) {
        hl::AdvanceClock(25);
        hl::PumpUntilIdle();
    }
    EXPECT_EQ(panel->reloads, 1) << "the series kind flushes the same way";
    EXPECT_EQ(Subscriber().GetPending(IISeriesDataKind), 0);
}

TEST_F(ItemInfoCoalescing, WithoutQueueControlEveryUpdateIsDrawnAndNoFlushComes)
{
    SetDataQueueControl(false);
    Push(rb, 5);
    hl::PumpUntilIdle();
    EXPECT_EQ(panel->quoteRefreshes, 5);
    EXPECT_EQ(Subscriber().GetPending(IIQuoteUpdateKind), 0);
    // Eight ticks pass without a further refresh, since undelayed updates leave no pending count
    // behind.
    hl::AdvanceClock(200);
    hl::PumpUntilIdle();
    EXPECT_EQ(panel->quoteRefreshes, 5);
    EXPECT_FALSE(Subscriber().IsBusy(IIQuoteUpdateKind));
}

// The text waits in the shared container and the message carries only its id, so the panel must
// take it out even when it ignores the update; otherwise ignored texts would pile up there.
TEST_F(ItemInfoCoalescing, OtherContractHiddenOrZeroWidthOnlyRemovesTheText)
{
    struct Case {
        const char* name;
        const wchar_t* text;
        bool visible;
        int width;
    };
    const Case cases[] = {
        { "another contract", L"(2000,rb2705)", true, 300 },
        { "same code, other case", L"(2000,RB2701)", true, 300 },
        { "hidden", L"(2000,rb2701)", false, 300 },
        { "zero wide", L"(2000,rb2701)", true, 0 },
        { "not a contract", L"(abc", true, 300 },
    };
    for (const Case& c : cases) {
        // Width and visibility are both set in every round, so no case inherits them from the one
        // before.
        panel->SetPos(0, 0, c.width, 400);
        panel->SetVisible(c.visible);
        const std::int32_t id = stage.container->AddString(std::wstring(c.text));
        panel->OnMsg(IIQuoteUpdateMsg, nullptr, 0, id);
        EXPECT_EQ(stage.container->GetString(id), L"") << c.name;
        EXPECT_EQ(panel->quoteRefreshes, 0) << c.name;
    }
    panel->SetPos(0, 0, 300, 400);
    panel->SetVisible(true);
    // The counterpart to the hidden and zero-wide cases: the same text on a visible panel 300 wide
    // refreshes at once, which shows that those conditions alone stopped it above.
    const std::int32_t id = stage.container->AddString(std::wstring(L"(2000,rb2701)"));
    panel->OnMsg(IIQuoteUpdateMsg, nullptr, 0, id);
    EXPECT_EQ(panel->quoteRefreshes, 1);
    EXPECT_EQ(stage.container->GetString(id), L"");
}

}  // namespace item_info_coalescing_test
