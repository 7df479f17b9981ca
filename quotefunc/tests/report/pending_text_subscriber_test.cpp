// The pending-text subscriber: each awaited key reaches the receiver or the window once, as it
// comes in through the high-performance centre's text message.
#include <thread>

#include "report/ReportQuoteSubscriber.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "support/ZRFuncStage.h"

namespace pendingtexttest {

using zrfunc::ReportQuoteSubscriber;
using zrfunctest::Handle;
namespace hl = platform::headless;

class MailboxReceiver : public zrfunc::PendingTextReceiver {
public:
    void TakeText(std::wstring* text) override
    {
        texts.push_back(*text);
        delete text;
    }
    std::vector<std::wstring> texts;
};

// Takes 10000's heap text, as the owner's window does.
class PendingTextWindow : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != zrfunc::PendingTextMsg) return CWnd::WindowProc(message, wParam, lParam);
        std::unique_ptr<std::wstring> text(reinterpret_cast<std::wstring*>(wParam));
        texts.push_back(*text);
        return 0;
    }
    std::vector<std::wstring> texts;
};

class PendingTexts : public zrfunctest::ZRFuncStage {
protected:
    // The subscription service's text push, on a worker thread as the centre runs it.
    void Push(const std::wstring& text)
    {
        std::thread worker([&] { subscriber->OnHPMsg(Veko::MsgQuoteText, const_cast<std::wstring*>(&text), {}); });
        worker.join();
    }
    void SetReceiver(zrfunc::PendingTextReceiver* receiver)
    {
        std::lock_guard guard(subscriber->lock);
        subscriber->receiver = receiver;
    }
    void SetWindow(CWnd* window)
    {
        std::lock_guard guard(subscriber->lock);
        subscriber->window = window;
    }

    Handle<ReportQuoteSubscriber> subscriber { new ReportQuoteSubscriber };
};

TEST_F(PendingTexts, AKeyPushedTwiceReachesTheReceiverOnce)
{
    MailboxReceiver mailbox;
    SetReceiver(&mailbox);
    subscriber->AddPendingText(L"HotSort_1");
    subscriber->AddPendingText(L"");
    Push(L"HotSort_1");
    Push(L"HotSort_1");
    Push(L"Never added");
    Push(L"");
    EXPECT_EQ(mailbox.texts, std::vector<std::wstring> { L"HotSort_1" });

    // Added again, it is delivered again.
    subscriber->AddPendingText(L"HotSort_1");
    Push(L"HotSort_1");
    EXPECT_EQ(mailbox.texts, (std::vector<std::wstring> { L"HotSort_1", L"HotSort_1" }));
    SetReceiver(nullptr);
}

TEST_F(PendingTexts, WithoutReceiverTheWindowGetsMessage10000)
{
    PendingTextWindow window;
    window.CreateEx(0, AfxDefaultWndClass(), L"hot", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU());
    SetWindow(&window);
    EXPECT_EQ(subscriber->GetWindow(), &window);
    subscriber->AddPendingText(L"K1");
    subscriber->AddPendingText(L"K2");
    Push(L"K2");
    Push(L"K1");
    Push(L"K2");
    hl::PumpUntilIdle();
    EXPECT_EQ(window.texts, (std::vector<std::wstring> { L"K2", L"K1" }));
    SetWindow(nullptr);
    window.DestroyWindow();
}

TEST_F(PendingTexts, WithNeitherLiveWindowNorReceiverTheKeyIsDropped)
{
    PendingTextWindow window;
    window.CreateEx(0, AfxDefaultWndClass(), L"hot", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU());
    SetWindow(&window);
    window.DestroyWindow();
    hl::PumpUntilIdle();
    subscriber->AddPendingText(L"K1");
    Push(L"K1");
    hl::PumpUntilIdle();
    EXPECT_TRUE(window.texts.empty());

    // Dropped, not kept: a receiver set later does not get it.
    MailboxReceiver mailbox;
    SetReceiver(&mailbox);
    Push(L"K1");
    EXPECT_TRUE(mailbox.texts.empty());
    SetReceiver(nullptr);
    SetWindow(nullptr);
}

}  // namespace pendingtexttest
