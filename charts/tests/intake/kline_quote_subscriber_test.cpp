// The K-line window's subscriber over the charts' subscription service: what it posts for
// quotes, series, records and texts, the texts it leaves in the string table, and its counters.
#include <gtest/gtest.h>

#include "IntakeKit.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/kline/KLineQuoteSubscriber.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace kline_quote_subscriber_test {

using intaketest::Handle;
using intaketest::IntakePost;
using intaketest::KeyOf;
using Veko::STKPTR;

const STKPTR Rb(2000, L"rb2705");
const STKPTR Cu(2000, L"cu2702");

// The members build on one another: the chart posts into the stage's container, and the
// subscriber, declared last, is destroyed first. The constructor leaves one request, the day
// series of Rb, so whatever a test sees posted must have passed the filter on that request or on
// one the test adds itself.
class KQuoteSubscriberTest : public testing::Test {
protected:
    KQuoteSubscriberTest()
    {
        // The queue control is a global switch, not a property of the subscriber. It is set here
        // and again in the destructor because a test may turn it off, and the next one expects it
        // on.
        SetDataQueueControl(true);
        subscriber->SetTargetElement(&chart);
        subscriber->AddRequest(KeyOf(Rb, L"KLine_Day"));
        subscriber->Subscribe();
    }
    ~KQuoteSubscriberTest() override
    {
        // The subscriber holds the address of the fixture's chart, so the target goes before the
        // subscription ends and the members are destroyed.
        subscriber->SetTargetElement(nullptr);
        subscriber->Unsubscribe();
        SetDataQueueControl(true);
    }
    // Takes a posted text out of the string table, as the chart does.
    std::wstring Take(const IntakePost& post)
    {
        // Reading a text leaves its entry in the table; whoever handles the message has to remove
        // it. The id travels in lParam for 1026.
        const std::wstring text = stage.container->GetString(static_cast<std::int32_t>(post.lParam));
        stage.container->RemoveString(static_cast<std::int32_t>(post.lParam));
        return text;
    }

    intaketest::IntakeStage stage;
    intaketest::PostingElement chart { stage.container.get() };
    Handle<KQuoteSubscriber> subscriber { new KQuoteSubscriber };
};

TEST_F(KQuoteSubscriberTest, EachNotificationIsFilteredAndCarriesItsKeyAsAText)
{
    SetDataQueueControl(false);
    // Ids count up and are not reused after a removal, so a probe measures how many texts were
    // stored. Three posts take probe + 1 to probe + 3, and the next probe gets probe + 4 although
    // two of the texts were taken out in between.
    const std::int32_t probe = stage.container->AddString(L"probe");
    stage.service->PushSeries(KeyOf(Rb, L"KLine_Day"));
    stage.service->PushSeries(KeyOf(Rb, L"KLine_Min"));  // another cycle
    stage.service->PushSeries(KeyOf(Cu, L"KLine_Day"));
    stage.service->PushQuote(Rb, Json::Value(), nullptr);  // wanted through its request
    stage.service->PushQuote(Cu, Json::Value(), nullptr);
    stage.service->PushRecord(Rb, Json::Value());
    stage.service->PushRecord(Cu, Json::Value());
    // Answered request data posts nothing here, even for the requested key: the three posts below
    // are the series, the quote and the record of Rb.
    stage.service->PushRequestData(KeyOf(Rb, L"KLine_Day"), Json::Value());
    const std::vector<IntakePost> posts = chart.Posts();
    ASSERT_EQ(posts.size(), 3u);
    EXPECT_EQ(posts[0].message, 1026u);
    Veko::DataKey key;
    key.FromText(Take(posts[0]));
    EXPECT_EQ(key, KeyOf(Rb, L"KLine_Day"));
    EXPECT_EQ(posts[1].message, 1025u);
    EXPECT_EQ(posts[1].text, L"(2000,rb2705)");
    EXPECT_EQ(posts[2].message, 1026u);
    EXPECT_EQ(Take(posts[2]), L"(2000,rb2705)") << "a record names the instrument";
    for (const IntakePost& post : posts) EXPECT_EQ(post.wParam, 0u);
    EXPECT_EQ(stage.container->AddString(L"probe"), probe + 4) << "one entry per posted text";
    EXPECT_EQ(subscriber->GetPending(2), 0) << "no counting with the queue control off";

    // Without a target nothing is posted and nothing is stored.
    subscriber->SetTargetElement(nullptr);
    chart.Clear();
    stage.service->PushSeries(KeyOf(Rb, L"KLine_Day"));
    stage.service->PushQuote(Rb, Json::Value(), nullptr);
    EXPECT_TRUE(chart.Posts().empty());
    // One more than the previous probe, so neither push stored a text that nobody would have taken
    // out.
    EXPECT_EQ(stage.container->AddString(L"probe"), probe + 5);
}

TEST_F(KQuoteSubscriberTest, WhileTheChartPaintsSeriesAreCountedNotPosted)
{
    subscriber->SetBusy(true);
    // The busy flag holds back the post but not the count: ten pushes leave no message and a count
    // of 10 under kind 2.
    for (int i = 0; i < 10; ++i) stage.service->PushSeries(KeyOf(Rb, L"KLine_Day"));
    EXPECT_TRUE(chart.Posts().empty());
    EXPECT_EQ(subscriber->GetPending(2), 10);

    // A deferred zoom holds them back as well; idle, each is posted and counted.
    subscriber->SetBusy(false);
    // Kind 1 counts deferred zooms. While it is above zero a series is held back even though the
    // busy flag is down.
    subscriber->AddPending(1);
    stage.service->PushSeries(KeyOf(Rb, L"KLine_Day"));
    EXPECT_TRUE(chart.Posts().empty());
    subscriber->DropDeferredZoom();
    stage.service->PushSeries(KeyOf(Rb, L"KLine_Day"));
    ASSERT_EQ(chart.Posts().size(), 1u);
    Take(chart.Posts()[0]);
    // Ten while busy, one during the deferred zoom and one posted make 12. Posting does not lower
    // the count; it stays until it is cleared.
    EXPECT_EQ(subscriber->GetPending(2), 12);

    subscriber->ClearPending(2);
    EXPECT_EQ(subscriber->GetPending(2), 0);
    // Raised again so that the second way of clearing, which names no kind, has something to
    // clear.
    subscriber->AddPending(2);
    subscriber->ClearPendingCounters();
    EXPECT_EQ(subscriber->GetPending(2), 0);
}

TEST_F(KQuoteSubscriberTest, PartTicksAreNeverHeldBackWithTheSeries)
{
    // They only redraw the countdown, which a held series would leave standing.
    subscriber->AddRequest(KeyOf(Rb, L"PartTick"));
    subscriber->SetBusy(true);
    stage.service->PushSeries(KeyOf(Rb, L"KLine_Day"));
    stage.service->PushSeries(KeyOf(Rb, L"PartTick"));
    stage.service->PushSeries(KeyOf(Rb, L"PartTick"));
    const std::vector<IntakePost> posts = chart.Posts();
    ASSERT_EQ(posts.size(), 2u);
    for (const IntakePost& post : posts) {
        EXPECT_EQ(post.message, 1026u);
        Veko::DataKey key;
        key.FromText(Take(post));
        EXPECT_EQ(key, KeyOf(Rb, L"PartTick"));
    }
    // Three series were pushed while busy. The two part ticks went straight out without touching
    // the counter, which leaves the held day series as the 1.
    EXPECT_EQ(subscriber->GetPending(2), 1) << "only the day series is counted";
    subscriber->SetBusy(false);
}

TEST_F(KQuoteSubscriberTest, TheDeferredZoomCounterNeverGoesBelowZero)
{
    // Dropping before any zoom was added must not create a counter at -1, since a later zoom would
    // then bring it to 0 and hold nothing back.
    subscriber->DropDeferredZoom();
    EXPECT_EQ(subscriber->GetPending(1), 0) << "missing";
    subscriber->AddPending(1);
    subscriber->DropDeferredZoom();
    subscriber->DropDeferredZoom();
    EXPECT_EQ(subscriber->GetPending(1), 0) << "at zero";
    subscriber->AddPending(1);
    subscriber->AddPending(1);
    // One drop takes one step and does not clear the counter: two added, one dropped, 1 left.
    subscriber->DropDeferredZoom();
    EXPECT_EQ(subscriber->GetPending(1), 1);
}

TEST_F(KQuoteSubscriberTest, AnAwaitedTextIsPostedOnceAsAHeapString)
{
    stage.service->PushText(L"fields-1", Json::Value());
    EXPECT_TRUE(chart.Posts().empty()) << "not awaited";
    // The wait matches the exact text, case included, and its first match uses it up. Of the three
    // pushes that follow, "Fields-1" does not match, the first "fields-1" is posted and the second
    // finds no wait left.
    subscriber->AwaitText(L"fields-1");
    stage.service->PushText(L"Fields-1", Json::Value());
    stage.service->PushText(L"fields-1", Json::Value());
    stage.service->PushText(L"fields-1", Json::Value());
    const std::vector<IntakePost> posts = chart.Posts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].message, 1029u);
    EXPECT_EQ(posts[0].text, L"fields-1");
    EXPECT_EQ(posts[0].lParam, 0);
}

}  // namespace kline_quote_subscriber_test
