// The tick chart's subscriber over the charts' subscription service: requested series wake the
// chart with 1026, coalesced while it is busy when the data-queue control is on.
#include <gtest/gtest.h>

#include "IntakeKit.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/tick/TickQuoteSubscriber.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace tick_quote_subscriber_test {

using intaketest::Handle;
using intaketest::IntakePost;
using intaketest::KeyOf;

const Veko::STKPTR Rb(2000, L"rb2701");

// Sets up a stock and two requests for Rb but no target, so that a test can check the time before
// a chart is attached; each test sets the target itself. The control is put back on at the end
// because one test turns it off.
class TickQuoteSubscriberTest : public testing::Test {
protected:
    TickQuoteSubscriberTest()
    {
        SetDataQueueControl(true);
        subscriber->AddStock(Rb);
        subscriber->AddRequest(KeyOf(Rb, L"FullTick"));
        subscriber->AddRequest(KeyOf(Rb, L"Trend"));
        subscriber->Subscribe();
    }
    ~TickQuoteSubscriberTest() override
    {
        // The target is the address of the fixture's chart, so it is cleared before the
        // subscription ends.
        subscriber->SetTargetElement(nullptr);
        subscriber->Unsubscribe();
        SetDataQueueControl(true);
    }

    intaketest::IntakeStage stage;
    intaketest::PostingElement chart { stage.container.get() };
    Handle<TickQuoteSubscriber> subscriber { new TickQuoteSubscriber };
};

TEST_F(TickQuoteSubscriberTest, ARequestedSeriesWakesTheChartAndOthersDoNot)
{
    stage.service->PushSeries(KeyOf(Rb, L"FullTick"));
    EXPECT_TRUE(chart.Posts().empty()) << "no target yet";
    // Without a target the change is not counted either, so a chart attached later does not start
    // with a backlog.
    EXPECT_EQ(subscriber->GetPending(TickSeriesKind), 0);

    subscriber->SetTargetElement(&chart);
    stage.service->PushSeries(KeyOf(Rb, L"FullTick"));
    stage.service->PushSeries(KeyOf(Rb, L"Trend"));
    // Tick is not among the requested names and cu2702 is another instrument, so of these four
    // pushes the first two post.
    stage.service->PushSeries(KeyOf(Rb, L"Tick"));
    stage.service->PushSeries(KeyOf(Veko::STKPTR(2000, L"cu2702"), L"FullTick"));
    const std::vector<IntakePost> posts = chart.Posts();
    ASSERT_EQ(posts.size(), 2u);
    for (const IntakePost& post : posts) {
        EXPECT_EQ(post.message, 1026u);
        EXPECT_EQ(post.wParam, 0u);
        // The message is a bare wake-up: no key text goes with it, so the chart has nothing to
        // take out of the string table.
        EXPECT_EQ(post.lParam, 0);
    }
    EXPECT_EQ(subscriber->GetPending(TickSeriesKind), 2);
    // Only series concern it.
    stage.service->PushQuote(Rb, Json::Value(), nullptr);
    // A call without a key has to be ignored, not dereferenced. The quote before it posts nothing
    // even though Rb was added as a stock.
    subscriber->OnSeriesData(nullptr, Json::Value());
    EXPECT_EQ(chart.Posts().size(), 2u);
}

TEST_F(TickQuoteSubscriberTest, WhileBusyChangesAreCountedAndNothingPosts)
{
    subscriber->SetTargetElement(&chart);
    subscriber->SetBusy(true);
    for (int i = 0; i < 5; ++i) stage.service->PushSeries(KeyOf(Rb, L"FullTick"));
    EXPECT_TRUE(chart.Posts().empty());
    EXPECT_EQ(subscriber->GetPending(TickSeriesKind), 5);
    EXPECT_EQ(subscriber->GetPending(1), 0);

    // Lowering the flag posts nothing by itself. The five held changes remain a number, and the
    // one message seen below comes from the Trend push.
    subscriber->SetBusy(false);
    stage.service->PushSeries(KeyOf(Rb, L"Trend"));
    EXPECT_EQ(chart.Posts().size(), 1u);
    // Five held and one posted: both kinds of change are counted while the control is on.
    EXPECT_EQ(subscriber->GetPending(TickSeriesKind), 6);
    subscriber->ResetPending(TickSeriesKind);
    EXPECT_EQ(subscriber->GetPending(TickSeriesKind), 0);
}

TEST_F(TickQuoteSubscriberTest, WithQueueControlOffEveryRequestedChangePosts)
{
    SetDataQueueControl(false);
    subscriber->SetTargetElement(&chart);
    // With the control off the flag is ignored: four pushes give four messages and leave the
    // counter at 0.
    subscriber->SetBusy(true);
    for (int i = 0; i < 4; ++i) stage.service->PushSeries(KeyOf(Rb, L"FullTick"));
    EXPECT_EQ(chart.Posts().size(), 4u);
    EXPECT_EQ(subscriber->GetPending(TickSeriesKind), 0);
    // A direct call still counts; the switch governs what arriving series do, not the counter
    // itself.
    subscriber->AddPending(TickSeriesKind);
    EXPECT_EQ(subscriber->GetPending(TickSeriesKind), 1);
}

}  // namespace tick_quote_subscriber_test
