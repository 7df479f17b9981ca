// The info-panel subscriber over the charts' subscription service: what it posts for quotes,
// series and texts, its queue control, and a panel going while centre workers push.
#include <gtest/gtest.h>

#include <thread>

#include "IntakeKit.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/infopanels/IIQuoteSubscriber.h"
#include "sdk/kernel/ContainerAccess.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace ii_quote_subscriber_test {

using intaketest::Handle;
using intaketest::IntakePost;
using intaketest::KeyOf;
using Veko::STKPTR;

// The fixture adds this contract both as a stock and in a "Tick" request; Cu starts out unknown to
// the subscriber, so a test can add it in one role without the other.
const STKPTR Rb(2000, L"rb2701");
const STKPTR Cu(2000, L"cu2702");

class IIQuoteSubscriberTest : public testing::Test {
protected:
    // Leaves the subscriber subscribed, with queue control on and no kind busy, so a push for Rb
    // posts at once and is also counted.
    IIQuoteSubscriberTest()
    {
        SetDataQueueControl(true);
        subscriber->SetOwner(&panel);
        subscriber->AddStock(Rb);
        subscriber->AddRequest(KeyOf(Rb, L"Tick"));
        subscriber->Subscribe();
    }
    ~IIQuoteSubscriberTest() override
    {
        // Detaching comes first because the subscriber points at the panel member. It also runs
        // after tests that have already detached, so a second call has to be harmless.
        subscriber->DetachOwner();
        subscriber->Unsubscribe();
        // The switch is not part of the fixture, so a test that turned it off would otherwise pass
        // that state on.
        SetDataQueueControl(true);
    }

    // Declaration order matters: the panel takes the stage's container pointer, and reverse
    // destruction releases the subscriber first, then the panel, then the stage.
    intaketest::IntakeStage stage;
    intaketest::PostingElement panel { stage.container.get() };
    Handle<IIQuoteSubscriber> subscriber { new IIQuoteSubscriber };
};

TEST_F(IIQuoteSubscriberTest, AWantedQuoteTravelsAsTheInstrumentsTextInTheStringTable)
{
    stage.service->PushQuote(Rb, Json::Value(), nullptr);
    // The stage's service pushes on the calling thread, so the posts are complete here without
    // waiting.
    const std::vector<IntakePost> posts = panel.Posts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].message, 1025u);
    EXPECT_EQ(posts[0].wParam, 0u);
    EXPECT_EQ(posts[0].text, L"(2000,rb2701)");
    // PostingElement read and removed the entry while handling 1025, so the same id now yields an
    // empty text.
    EXPECT_TRUE(stage.container->GetString(static_cast<std::int32_t>(posts[0].lParam)).empty()) << "the panel took it";

    // Each push carries its own code's text, also one differing only in letter case from the
    // last, and the contract pushed before it again.
    subscriber->AddStock(Cu);
    for (const STKPTR& pushed : { STKPTR(2000, L"RB2701"), Cu, Rb, Rb })
        stage.service->PushQuote(pushed, Json::Value(), nullptr);
    std::vector<std::wstring> texts;
    for (const IntakePost& post : panel.Posts()) texts.push_back(post.text);
    // The first push is still recorded, hence five texts. RB2701 passes although just rb2701 was
    // added, so matching ignores case while the text keeps the pushed spelling; the repeated Rb
    // shows that equal updates are not merged.
    EXPECT_EQ(texts, (std::vector<std::wstring> { L"(2000,rb2701)", L"(2000,RB2701)", L"(2000,cu2702)",
                                                  L"(2000,rb2701)", L"(2000,rb2701)" }));
    // With the stock removed and a request added, the series push below matches a requested key
    // and is still dropped: a series needs its instrument among the stocks as well.
    subscriber->RemoveStock(Cu);
    panel.Clear();

    // An instrument standing only in a request gets neither notification.
    subscriber->AddRequest(KeyOf(Cu, L"Tick"));
    stage.service->PushQuote(Cu, Json::Value(), nullptr);
    stage.service->PushSeries(KeyOf(Cu, L"Tick"));
    EXPECT_TRUE(panel.Posts().empty());
}

TEST_F(IIQuoteSubscriberTest, SeriesPostTheirKindAndOnlyForRequestedKeys)
{
    SetDataQueueControl(false);
    struct Case {
        const wchar_t* dataType;
        bool requested;
        WPARAM wParam;
    };
    // "Tick" maps to 1, "PartTick" to 0 and other kinds to -1. Lowercase "tick" gives -1, so kind
    // names, unlike codes, are compared with case.
    const Case cases[] = {
        { L"Tick", true, 1 },
        { L"PartTick", true, 0 },
        { L"PriceVolumeDistribution", true, static_cast<WPARAM>(-1) },
        { L"tick", true, static_cast<WPARAM>(-1) },
        { L"FullTick", false, 0 },
    };
    for (const Case& c : cases) {
        // For "Tick" this repeats the fixture's request; the single post expected below shows that
        // a duplicate request does not double the notification.
        if (c.requested) subscriber->AddRequest(KeyOf(Rb, c.dataType));
        panel.Clear();
        stage.service->PushSeries(KeyOf(Rb, c.dataType));
        const std::vector<IntakePost> posts = panel.Posts();
        if (!c.requested) {
            EXPECT_TRUE(posts.empty()) << "unrequested";
            continue;
        }
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts[0].message, 1026u);
        EXPECT_EQ(posts[0].wParam, c.wParam);
        EXPECT_EQ(posts[0].lParam, 0);
    }
    // The low 32 bits, read as signed, give -1 whatever the width of WPARAM.
    EXPECT_EQ(static_cast<std::int32_t>(static_cast<std::uint32_t>(IIQuoteSubscriber::SeriesParamOf(L"X"))), -1);
}

TEST_F(IIQuoteSubscriberTest, AnAwaitedTextIsPostedOnceAndQueueControlNeverHoldsItBack)
{
    // Both counted kinds are made busy so that a text passing through proves it ignores the busy
    // flags.
    subscriber->SetBusy(IIQuoteUpdateKind, true);
    subscriber->SetBusy(IISeriesDataKind, true);
    stage.service->PushText(L"main", Json::Value());
    EXPECT_TRUE(panel.Posts().empty()) << "not awaited";

    subscriber->AwaitText(L"main");
    stage.service->PushText(L"other", Json::Value());
    stage.service->PushText(L"main", Json::Value());
    stage.service->PushText(L"main", Json::Value());
    std::vector<IntakePost> posts = panel.Posts();
    // "other" neither posts nor uses up the wait for "main"; the first "main" does, so the second
    // finds nothing awaited.
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].message, 1029u);
    EXPECT_EQ(posts[0].text, L"main");
    EXPECT_EQ(subscriber->GetPending(IIQuoteUpdateKind) + subscriber->GetPending(IISeriesDataKind), 0);

    subscriber->AwaitText(L"main");
    stage.service->PushText(L"main", Json::Value());
    EXPECT_EQ(panel.Posts().size(), 2u) << "awaited anew";

    // Without an owner the awaited text is used up and nothing is made.
    subscriber->AwaitText(L"late");
    // The push while detached consumes the wait for "late". After the owner returns, the same text
    // is no longer awaited, and the total stays at two.
    subscriber->DetachOwner();
    stage.service->PushText(L"late", Json::Value());
    subscriber->SetOwner(&panel);
    stage.service->PushText(L"late", Json::Value());
    EXPECT_EQ(panel.Posts().size(), 2u);
}

TEST_F(IIQuoteSubscriberTest, WhileAKindIsBusyUpdatesAreCountedNotPosted)
{
    subscriber->SetBusy(IIQuoteUpdateKind, true);
    // The ids serve as a counter: a second AddString returning probe + 1 means that none of the
    // ten pushes in between took an id.
    const std::int32_t probe = stage.container->AddString(L"probe");
    for (int i = 0; i < 10; ++i) stage.service->PushQuote(Rb, Json::Value(), nullptr);
    EXPECT_EQ(subscriber->GetPending(IIQuoteUpdateKind), 10);
    EXPECT_TRUE(panel.Posts().empty());
    EXPECT_EQ(stage.container->AddString(L"probe"), probe + 1) << "no string-table entry was made";

    // The other kind still posts, and is counted too.
    stage.service->PushSeries(KeyOf(Rb, L"Tick"));
    EXPECT_EQ(panel.Posts().size(), 1u);
    EXPECT_EQ(subscriber->GetPending(IISeriesDataKind), 1);

    // Going idle neither posts the held updates nor clears their count; whoever clears the flag
    // must look at the pending number itself.
    subscriber->SetBusy(IIQuoteUpdateKind, false);
    stage.service->PushQuote(Rb, Json::Value(), nullptr);
    EXPECT_EQ(panel.Posts().size(), 2u);
    // Ten counted while busy plus the one just posted: posting does not reduce the count, which
    // stays until it is reset.
    EXPECT_EQ(subscriber->GetPending(IIQuoteUpdateKind), 11);
    subscriber->ResetPending(IIQuoteUpdateKind);
    EXPECT_EQ(subscriber->GetPending(IIQuoteUpdateKind), 0);
    // Unlike ResetPending, this takes no kind; the series count of 1 goes with it.
    subscriber->ClearPending();
    EXPECT_EQ(subscriber->GetPending(IISeriesDataKind), 0);
}

TEST_F(IIQuoteSubscriberTest, WithQueueControlOffNothingIsCountedAndEveryWantedUpdatePosts)
{
    SetDataQueueControl(false);
    subscriber->SetBusy(IIQuoteUpdateKind, true);
    subscriber->SetBusy(IISeriesDataKind, true);
    for (int i = 0; i < 5; ++i) {
        stage.service->PushQuote(Rb, Json::Value(), nullptr);
        stage.service->PushSeries(KeyOf(Rb, L"Tick"));
    }
    // Five rounds of one quote and one series make ten posts: with control off, the busy flags set
    // above hold nothing back.
    EXPECT_EQ(panel.Posts().size(), 10u);
    EXPECT_EQ(subscriber->GetPending(IIQuoteUpdateKind), 0);
    EXPECT_EQ(subscriber->GetPending(IISeriesDataKind), 0);
}

TEST_F(IIQuoteSubscriberTest, KindsNeverSetAreIdleAndUncounted)
{
    EXPECT_FALSE(subscriber->IsBusy(7));
    EXPECT_EQ(subscriber->GetPending(7), 0);
    // Resetting a kind that has no entry must be accepted. Counting on kind 8 then works without
    // any earlier SetBusy.
    subscriber->ResetPending(7);
    subscriber->AddPending(8);
    subscriber->AddPending(8);
    EXPECT_EQ(subscriber->GetPending(8), 2);
    subscriber->ResetPending(8);
    EXPECT_EQ(subscriber->GetPending(8), 0);
    subscriber->SetBusy(7, true);
    EXPECT_TRUE(subscriber->IsBusy(7));
    subscriber->SetBusy(7, false);
    EXPECT_FALSE(subscriber->IsBusy(7));
}

TEST_F(IIQuoteSubscriberTest, BadInputIsDropped)
{
    subscriber->OnQuoteUpdate(nullptr, Json::Value());
    subscriber->OnSeriesData(nullptr, Json::Value());
    subscriber->OnText(nullptr, Json::Value());
    // A push without a quote block still names its instrument.
    Veko::QuotePush bare;
    bare.Stock = Rb;
    subscriber->OnQuoteUpdate(&bare, Json::Value());
    // The one post comes from the bare push; the three null calls added none.
    EXPECT_EQ(panel.Posts().size(), 1u);
    {
        // No container: dropped, still counted.
        componenttest::ContainerGlobalScope none(nullptr);
        // The quote's text needs the container's string table, so without a global container there
        // is nothing to post; the scope ends with the block.
        subscriber->OnQuoteUpdate(&bare, Json::Value());
    }
    EXPECT_EQ(panel.Posts().size(), 1u);
    // Two is the posted push plus the one dropped for lack of a container, so counting happens
    // before the container is needed, and null input is not counted.
    EXPECT_EQ(subscriber->GetPending(IIQuoteUpdateKind), 2);
}

TEST(IIQuoteSubscriberPayload, PanelsHandTheAgentWhatToFreeWhenNobodyTakesIt)
{
    EXPECT_EQ(IIQuoteSubscriber::PayloadOf(1025), CallPayload::StringTableText);
    EXPECT_EQ(IIQuoteSubscriber::PayloadOf(1029), CallPayload::HeapTextInWParam) << "the answer's text is in wParam";
    // A series post carries plain numbers, so there is nothing to release.
    EXPECT_EQ(IIQuoteSubscriber::PayloadOf(1026), CallPayload::None);
}

// A panel that counts, in storage that outlives it, the posts that reach it after its owner
// detached the subscriber.
struct DetachWatch {
    std::atomic<bool> detached { false };
    std::atomic<int> late { 0 };
    std::atomic<int> posts { 0 };
};

class WatchedPanel : public CBaseUI {
public:
    explicit WatchedPanel(DetachWatch& watch) : CBaseUI(nullptr, nullptr), m_watch(watch) {}
    int PostMsg(UINT message, WPARAM, LPARAM lParam) override
    {
        // Whoever receives 1025 owns its string-table entry; without this removal the workers'
        // loop would keep filling the table.
        if (message == 1025) GetContainer()->RemoveString(static_cast<std::int32_t>(lParam));
        if (m_watch.detached.load()) m_watch.late.fetch_add(1);
        m_watch.posts.fetch_add(1);
        return 1;
    }

private:
    DetachWatch& m_watch;
};

TEST_F(IIQuoteSubscriberTest, NoPostReachesAPanelOnceDetachOwnerReturned)
{
    SetDataQueueControl(false);
    DetachWatch watch;
    auto* watched = new WatchedPanel(watch);
    // Replaces the fixture's panel as owner, so posts from here on reach the watched one.
    subscriber->SetOwner(watched);
    std::atomic<bool> stop { false };
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i) {
        workers.emplace_back([&, i] {
            const Veko::DataKey key = KeyOf(Rb, L"Tick");
            Veko::QuotePush push;
            push.Stock = Rb;
            while (!stop.load()) {
                // Odd workers push series and even ones quotes, so both posting paths race with
                // the detach.
                if (i % 2) subscriber->OnSeriesData(&key, Json::Value());
                else subscriber->OnQuoteUpdate(&push, Json::Value());
            }
        });
    }
    while (watch.posts.load() < 200) std::this_thread::yield();
    // Has to wait out any post in progress, since the panel is deleted right after. The flag is
    // set after the return, so a post seen with it set is truly late.
    subscriber->DetachOwner();
    watch.detached = true;
    delete watched;
    const int atDetach = watch.posts.load();
    // The workers keep pushing at the ownerless subscriber during this pause, giving a stray post
    // time to show up in the counters.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    stop = true;
    for (std::thread& worker : workers) worker.join();
    EXPECT_EQ(watch.late.load(), 0);
    EXPECT_EQ(watch.posts.load(), atDetach);
}

}  // namespace ii_quote_subscriber_test
