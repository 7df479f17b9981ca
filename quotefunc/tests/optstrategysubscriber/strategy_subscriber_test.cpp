// The strategy dialog's quote subscriber: pushes from several workers at once post one 1025 per
// instrument while its post is pending, the text read back names the instrument, a push after
// the window went posts nothing, and clearing the target leaves nothing in the string table.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "HeadlessEnvironment.h"
#include "options/strategy/common/Subscriber.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"
#include "shellkit/ShellTestKit.h"

namespace strategysubscribertest {

using zrfunc::stgy::CSubscriber;

// A window that keeps the lParam of every 1025 it gets.
class QuoteTarget : public CWnd {
public:
    QuoteTarget() { CreateEx(0, AfxDefaultWndClass(), L"target", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU()); }
    ~QuoteTarget() override
    {
        if (GetSafeHwnd()) DestroyWindow();
    }
    std::vector<LPARAM> posts;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == zrfunc::stgy::StgyQuoteMsg) {
            EXPECT_EQ(wParam, 0u);
            posts.push_back(lParam);
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

Veko::QuotePush Push(const wchar_t* code)
{
    Veko::QuotePush push;
    push.Stock = Veko::STKPTR(2000, code);
    return push;
}

// `count` pushes of each code from `threads` workers at once.
void PushFromWorkers(CSubscriber& subscriber, const std::vector<const wchar_t*>& codes, int threads, int count)
{
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            for (int i = 0; i < count; ++i)
                for (const wchar_t* code : codes) {
                    const Veko::QuotePush push = Push(code);
                    subscriber.OnQuoteUpdate(&push, Json::Value());
                }
        });
    for (std::thread& worker : workers) worker.join();
}

class StrategySubscriber : public testing::Test {
protected:
    shellkit::ContainerScope kit;
    Veko::Utility::Handle<CSubscriber> subscriber { new CSubscriber };
};

TEST_F(StrategySubscriber, AThousandPushesBeforeTheWindowRunsPostOnceAndTheTextNamesTheInstrument)
{
    QuoteTarget target;
    subscriber->SetTarget(target.GetSafeHwnd());
    PushFromWorkers(*subscriber, { L"au2704C600" }, 4, 250);
    EXPECT_EQ(subscriber->PendingCount(), 1u);
    platform::headless::PumpUntilIdle();
    ASSERT_EQ(target.posts.size(), 1u);
    EXPECT_EQ(subscriber->TakeText(static_cast<std::int32_t>(target.posts[0])), L"(2000,au2704C600)");
    EXPECT_EQ(subscriber->PendingCount(), 0u);
    EXPECT_TRUE(kit.container->strings.empty());
    // Taken, the instrument posts again; two instruments post once each.
    PushFromWorkers(*subscriber, { L"au2704C600", L"au2704P600" }, 3, 100);
    platform::headless::PumpUntilIdle();
    ASSERT_EQ(target.posts.size(), 3u);
    EXPECT_EQ(subscriber->TakeText(static_cast<std::int32_t>(target.posts[1])) + subscriber->TakeText(static_cast<std::int32_t>(target.posts[2])),
              L"(2000,au2704C600)(2000,au2704P600)");
    EXPECT_TRUE(subscriber->TakeText(static_cast<std::int32_t>(target.posts[1])).empty());  // once only
}

TEST_F(StrategySubscriber, APushAfterTheWindowWentPostsNothing)
{
    {
        QuoteTarget target;
        subscriber->SetTarget(target.GetSafeHwnd());
    }
    PushFromWorkers(*subscriber, { L"au2704C600" }, 2, 10);
    EXPECT_EQ(subscriber->PendingCount(), 0u);
    EXPECT_TRUE(kit.container->strings.empty());
    // Nor without a target at all.
    subscriber->ClearTarget();
    const Veko::QuotePush push = Push(L"au2704C600");
    subscriber->OnQuoteUpdate(&push, Json::Value());
    subscriber->OnQuoteUpdate(nullptr, Json::Value());
    EXPECT_TRUE(kit.container->strings.empty());
}

TEST_F(StrategySubscriber, ClearingTheTargetTakesWhatIsPendingFromTheStringTable)
{
    QuoteTarget target;
    subscriber->SetTarget(target.GetSafeHwnd());
    PushFromWorkers(*subscriber, { L"au2704C600", L"au2706C600" }, 2, 5);
    EXPECT_EQ(kit.container->strings.size(), 2u);
    std::thread owner([&] { subscriber->ClearTarget(); });
    PushFromWorkers(*subscriber, { L"au2704C600" }, 2, 5);
    owner.join();
    subscriber->ClearTarget();
    EXPECT_TRUE(kit.container->strings.empty());
    EXPECT_EQ(subscriber->PendingCount(), 0u);
    // The posts already queued find their texts gone.
    platform::headless::PumpUntilIdle();
    for (const LPARAM id : target.posts) EXPECT_TRUE(subscriber->TakeText(static_cast<std::int32_t>(id)).empty());
}

}  // namespace strategysubscribertest
