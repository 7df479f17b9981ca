// The component's notifier: a theme or option change that arrives on a worker of the normal
// centre changes the values on the user-interface thread, then every registered content window
// (through its page desktop) and every registered dialog gets the notice, in that order; what
// is gone is skipped, and the registration keeps no window alive.
#include <thread>

#include "platform/format.h"
#include "shell/CMsg.h"
#include "shell/QuoteOptions.h"
#include "shell/QuoteTheme.h"
#include "support/QuoteOptionTrees.h"
#include "support/ZRFuncStage.h"
#include "ui/FakeTheme.h"

namespace quotenotifiertest {

using zrfunctest::Handle;
namespace hl = platform::headless;
namespace z = zrfunc;

struct DialogNotice {
    HWND window;
    WPARAM code;
    LPARAM lParam;
    COLORREF background;
    std::thread::id thread;
};
std::vector<DialogNotice> g_dialogNotices;
std::vector<std::string> g_order;

LRESULT NotifierDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == z::QuoteNoticeMsg) {
        g_dialogNotices.push_back({ window, wParam, lParam, z::QuoteTheme.background, std::this_thread::get_id() });
        g_order.push_back("dialog");
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeNotifierDialog()
{
    static const bool registered = [] {
        WNDCLASSEXW wc;
        wc.lpfnWndProc = &NotifierDialogProc;
        wc.lpszClassName = L"QuoteNotifierTestDialog";
        return ::RegisterClassExW(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    return ::CreateWindowExW(0, L"QuoteNotifierTestDialog", L"", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(),
                             nullptr);
}

// Records, with each message, the values the window would repaint with.
class NotifiedWindow : public zrfunctest::RecordingContentWindow {
public:
    int OnMsg(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        backgrounds.push_back(z::QuoteTheme.background);
        gridLines.push_back(z::ShowGridLines);
        g_order.push_back("content window");
        return RecordingContentWindow::OnMsg(message, wParam, lParam);
    }
    std::vector<COLORREF> backgrounds;
    std::vector<bool> gridLines;
};

class QuoteNotifier : public zrfunctest::ZRFuncStage {
protected:
    QuoteNotifier()
    {
        z::ResetThemeValuesForTesting();
        z::ResetQuoteOptionsForTesting();
        g_dialogNotices.clear();
        g_order.clear();
        SetBackground(0x112233);
        z::LoadQuoteOptions();
        z::LoadThemeValues();
        notifier = z::CMsg::GetInstance();
        notifier->ResetForTesting();
        window->Attach();
    }
    ~QuoteNotifier() override
    {
        window->Detach();
        for (const HWND dialog : dialogs) ::DestroyWindow(dialog);
        notifier->ResetForTesting();
        z::ResetThemeValuesForTesting();
        z::ResetQuoteOptionsForTesting();
    }

    void SetBackground(COLORREF colour)
    {
        theme->items[L"Color"][L"背景色"] = { { L"Color", platform::FormatW(L"0x%02X%02X%02X", GetRValue(colour),
                                                                          GetGValue(colour), GetBValue(colour)) } };
    }
    // Delivered as the centre does: on a worker thread.
    void AnnounceOnAWorker(std::uint32_t msgId)
    {
        stage.kit.normal->Post(msgId, Json::Value(2), nullptr);
        std::thread worker([&] { stage.kit.normal->Deliver(); });
        worker.join();
    }

    Handle<uitest::FakeThemeSvc> theme { stage.Add<uitest::FakeThemeSvc>() };
    Handle<zrfunctest::QuoteOptionTrees> options { stage.Add<zrfunctest::QuoteOptionTrees>() };
    z::CMsg* notifier { nullptr };
    Handle<NotifiedWindow> window { new NotifiedWindow };
    Handle<Veko::Interface::ContentWindowI> asContent { window.get() };
    std::vector<HWND> dialogs;
};

TEST_F(QuoteNotifier, EveryCallRegistersForTheThemeAndThenTheOptionChange)
{
    auto registered = [&] {
        std::vector<std::uint32_t> ids;
        for (const auto& entry : stage.kit.normal->log)
            if (entry.operation == "Register") ids.push_back(entry.msgId);
        return ids;
    };
    EXPECT_EQ(registered(), (std::vector<std::uint32_t> { 10000705, 10000704 }));
    EXPECT_EQ(z::CMsg::GetInstance(), notifier);
    EXPECT_EQ(registered(), (std::vector<std::uint32_t> { 10000705, 10000704, 10000705, 10000704 }));
}

TEST_F(QuoteNotifier, AThemeChangeReloadsOnTheInterfaceThreadThenTellsWindowsThenDialogs)
{
    CDlgDesktop& page = MakeDesktop();
    dialogs.push_back(MakeNotifierDialog());
    notifier->AddWindowHandle(dialogs[0]);
    notifier->AddWindow(page.GetSafeHwnd(), asContent);
    theme->items[L"Font"][L"通用汉字"] = { { L"字体", L"Old" } };
    const HFONT common = z::QuoteTheme.commonFont;

    SetBackground(0x445566);
    theme->items[L"Font"][L"通用汉字"] = { { L"字体", L"New" } };
    AnnounceOnAWorker(Veko::Interface::MsgThemeChanged);
    EXPECT_EQ(z::QuoteTheme.background, 0x112233u) << "nothing changes on the worker";
    EXPECT_TRUE(g_order.empty());

    hl::PumpUntilIdle();
    ASSERT_EQ(window->received.size(), 1u);
    EXPECT_EQ(window->received[0].message, 11026u);
    EXPECT_EQ(window->received[0].words, (std::vector<std::int32_t> { 4, 0, 0 }));
    EXPECT_EQ(window->backgrounds, (std::vector<COLORREF> { 0x445566 }));
    ASSERT_EQ(g_dialogNotices.size(), 1u);
    EXPECT_EQ(g_dialogNotices[0].window, dialogs[0]);
    EXPECT_EQ(g_dialogNotices[0].code, 4u);
    EXPECT_EQ(g_dialogNotices[0].lParam, 0);
    EXPECT_EQ(g_dialogNotices[0].background, 0x445566u);
    EXPECT_EQ(g_dialogNotices[0].thread, std::this_thread::get_id());
    EXPECT_EQ(g_order, (std::vector<std::string> { "content window", "dialog" }));
    EXPECT_EQ(z::QuoteTheme.commonFont, common);
    EXPECT_STREQ(z::QuoteTheme.commonFontDesc.lfFaceName, L"New");
    EXPECT_NE(z::QuoteTheme.backgroundBrush, nullptr);
}

TEST_F(QuoteNotifier, AnOptionChangeReReadsBeforeTheNoticeAndOtherMessagesDoNothing)
{
    CDlgDesktop& page = MakeDesktop();
    dialogs.push_back(MakeNotifierDialog());
    notifier->AddWindowHandle(dialogs[0]);
    notifier->AddWindow(page.GetSafeHwnd(), asContent);
    options->Quote()[L"内容窗口.报价.显示网格线"] = true;
    SetBackground(0x445566);

    AnnounceOnAWorker(10000703);
    hl::PumpUntilIdle();
    EXPECT_TRUE(window->received.empty());
    EXPECT_TRUE(g_dialogNotices.empty());
    EXPECT_FALSE(z::ShowGridLines);

    AnnounceOnAWorker(Veko::Interface::MsgGlobalOptionChanged);
    EXPECT_FALSE(z::ShowGridLines) << "nothing changes on the worker";
    hl::PumpUntilIdle();
    ASSERT_EQ(window->received.size(), 1u);
    EXPECT_EQ(window->received[0].words, (std::vector<std::int32_t> { 3, 0, 0 }));
    EXPECT_EQ(window->gridLines, (std::vector<bool> { true }));
    ASSERT_EQ(g_dialogNotices.size(), 1u);
    EXPECT_EQ(g_dialogNotices[0].code, 3u);
    EXPECT_EQ(z::QuoteTheme.background, 0x112233u) << "an option change leaves the theme";
}

TEST_F(QuoteNotifier, WhatIsGoneIsSkippedAndTheOthersStillHear)
{
    CDlgDesktop& page = MakeDesktop();
    const auto refs = window->GetRef();
    notifier->AddWindow(page.GetSafeHwnd(), asContent);
    notifier->AddWindow(HWND(), asContent);  // the first page stays
    EXPECT_EQ(window->GetRef(), refs) << "the registration keeps the window's identity only";
    EXPECT_EQ(notifier->WindowCountForTesting(), 1u);

    // A window whose content window let its handle go, one whose page is no window, one removed.
    Handle<NotifiedWindow> detached(new NotifiedWindow);
    notifier->AddWindow(page.GetSafeHwnd(), Handle<Veko::Interface::ContentWindowI>(detached.get()));
    Handle<NotifiedWindow> pageless(new NotifiedWindow);
    pageless->Attach();
    CWnd gone;
    gone.CreateEx(0, AfxDefaultWndClass(), L"gone", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU());
    const HWND stale = gone.GetSafeHwnd();
    gone.DestroyWindow();
    notifier->AddWindow(stale, Handle<Veko::Interface::ContentWindowI>(pageless.get()));
    Handle<NotifiedWindow> removed(new NotifiedWindow);
    removed->Attach();
    const Handle<Veko::Interface::ContentWindowI> removedContent(removed.get());
    notifier->AddWindow(page.GetSafeHwnd(), removedContent);
    notifier->RemoveWindow(removedContent);
    notifier->RemoveWindow(removedContent);

    dialogs.push_back(MakeNotifierDialog());
    const HWND closed = MakeNotifierDialog();
    dialogs.push_back(MakeNotifierDialog());
    for (const HWND dialog : { dialogs[0], closed, dialogs[1] }) notifier->AddWindowHandle(dialog);
    ::DestroyWindow(closed);

    AnnounceOnAWorker(Veko::Interface::MsgThemeChanged);
    hl::PumpUntilIdle();
    EXPECT_EQ(window->received.size(), 1u);
    EXPECT_TRUE(detached->received.empty());
    EXPECT_TRUE(pageless->received.empty());
    EXPECT_TRUE(removed->received.empty());
    ASSERT_EQ(g_dialogNotices.size(), 2u);
    EXPECT_EQ(notifier->DialogsForTesting().size(), 3u) << "dialog handles stay";
    EXPECT_EQ(window->GetRef(), refs) << "no hand-off stays behind";

    pageless->Detach();
    removed->Detach();
    notifier->ResetForTesting();
}

}  // namespace quotenotifiertest
