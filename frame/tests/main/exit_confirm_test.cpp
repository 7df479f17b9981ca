// The exit confirmation: each way out gives its choice and result.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "HeadlessEnvironment.h"
#include "frame/main/DlgExitConfirm.h"
#include "platform/afx/afxres.h"
#include "platform/headless.h"
#include "platform/windlg.h"

namespace {

namespace hl = platform::headless;

// Runs the dialog, doing `act` with its window at the first idle turn of its loop.
INT_PTR RunWith(CDlgExitConfirm& dialog, std::function<void(HWND)> act)
{
    // The unattended setting is off while the modal loop runs and is turned on again before
    // returning, whatever it was on entry, so callers should expect it on afterwards.
    hl::SetUnattended(false);
    // The loop can go idle many times; this flag limits `act` to the first turn.
    auto done = std::make_shared<bool>(false);
    // The spy holds `dialog` and `act` by reference, so it must be removed before this function
    // returns.
    const int spy = hl::AddMessageSpy([&, done](const hl::SpyRecord& r) {
        if (r.message != WM_KICKIDLE || *done || r.hwnd != dialog.GetSafeHwnd()) return;
        *done = true;
        act(r.hwnd);
    });
    const INT_PTR result = dialog.DoModal();
    hl::RemoveMessageSpy(spy);
    hl::SetUnattended(true);
    return result;
}

void ClickButton(HWND dialog, int id)
{
    RECT r {};
    ::GetWindowRect(::GetDlgItem(dialog, id), &r);
    hl::Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

TEST(ExitConfirm, EachWayOutGivesItsChoice)
{
    struct Case {
        const char* way;
        std::function<void(HWND)> act;
        INT_PTR result;
        int choice;
    } cases[] = {
        { "退出", [](HWND d) { ClickButton(d, IDOK); }, IDOK, CDlgExitConfirm::ChoiceExit },
        { "重新登录", [](HWND d) { ClickButton(d, CDlgExitConfirm::IdRelogin); }, IDCANCEL,
          CDlgExitConfirm::ChoiceRelogin },
        { "取消", [](HWND d) { ClickButton(d, IDCANCEL); }, IDCANCEL, CDlgExitConfirm::ChoiceCancel },
        { "Esc", [](HWND) { hl::PressKey(VK_ESCAPE); }, IDCANCEL, CDlgExitConfirm::ChoiceCancel },
        { "close box", [](HWND d) { ::PostMessageW(d, WM_SYSCOMMAND, SC_CLOSE, 0); }, IDCANCEL,
          CDlgExitConfirm::ChoiceCancel },
    };
    // Relogin, cancel, Esc and the close box all return IDCANCEL; only GetChoice tells relogin
    // from the rest. A new dialog for each case keeps one choice out of the next.
    for (const Case& c : cases) {
        CDlgExitConfirm dialog;
        EXPECT_EQ(RunWith(dialog, c.act), c.result) << c.way;
        EXPECT_EQ(dialog.GetChoice(), c.choice) << c.way;
    }
}

TEST(ExitConfirm, ShowsItsQuestionAndIcon)
{
    CDlgExitConfirm dialog;
    std::wstring caption, question;
    LONG iconStyle = 0;
    // The texts are read while the dialog is up, since its window is gone once DoModal returns.
    RunWith(dialog, [&](HWND d) {
        wchar_t text[64] {};
        ::GetWindowTextW(d, text, 64);
        caption = text;
        ::GetWindowTextW(::GetDlgItem(d, IDOK), text, 64);
        question = text;
        iconStyle = ::GetWindowLongW(::GetDlgItem(d, CDlgExitConfirm::IdIcon), GWL_STYLE);
        ::PostMessageW(d, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(caption, L"退出确认");
    EXPECT_EQ(question, L"退出");
    // The low five bits of a static control's style hold its type; the mask drops the flags above
    // them, such as WS_VISIBLE.
    EXPECT_EQ(iconStyle & 0x1F, static_cast<LONG>(SS_ICON));
}

}  // namespace
