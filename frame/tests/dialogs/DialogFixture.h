// What the frame's dialog tests share: a dialog that runs the test's steps while its modal
// loop idles, a pump that pre-translates as the framework's loop does, clicks at the centre of
// a control's rectangle, and a fixture with the platform services' stage that plays the user
// (nobody answers a message box unless the test scripted it).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "HeadlessEnvironment.h"
#include "ShellStage.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"
#include "platform/windlg.h"

namespace frametest {

namespace hl = platform::headless;

inline constexpr UINT NextStepMsg = WM_APP + 0x7A1;

// The dialog runs one step each time its modal loop has nothing else to do.
template <class Dialog>
class Stepped : public Dialog {
public:
    using Dialog::Dialog;
    std::vector<std::function<void(Stepped&)>> steps;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_KICKIDLE && lParam == 0 && !steps.empty()) {
            const auto step = std::move(steps.front());
            steps.erase(steps.begin());
            step(*this);
            // The loop idles again only after a message that counts as input: a private one
            // lets the next step come.
            if (!steps.empty() && ::IsWindow(this->m_hWnd)) this->PostMessage(NextStepMsg);
            return 0;
        }
        return Dialog::WindowProc(message, wParam, lParam);
    }
};

// Every queued message through the application's pre-translation, then dispatched.
inline void PumpTranslated()
{
    MSG msg;
    for (int guard = 0; guard < 100000 && ::PeekMessageW(&msg, HWND(), 0, 0, PM_REMOVE); ++guard) {
        if (AfxPreTranslateMessage(&msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// A screen point at the centre of a rectangle in the window's client coordinates.
inline POINT ScreenCentre(HWND window, const RECT& client)
{
    POINT centre { (client.left + client.right) / 2, (client.top + client.bottom) / 2 };
    ::ClientToScreen(window, &centre);
    return centre;
}

inline void ClickIn(HWND window, const RECT& client)
{
    const POINT at = ScreenCentre(window, client);
    hl::Click(at.x, at.y);
}

// A button's click as its parent gets it.
inline void PressButton(CWnd& dialog, int id)
{
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), static_cast<LPARAM>(dialog.GetDlgItem(id)->GetSafeHwnd().value));
}

inline std::wstring TextOf(HWND window)
{
    wchar_t text[1024] {};
    ::GetWindowTextW(window, text, 1024);
    return text;
}

// The one prompt shown since the answers were cleared, captioned "提示" with that text; its
// type, 0 when there was not exactly one.
inline UINT ExpectOnePrompt(const std::wstring& text)
{
    const auto shown = platform::ShownMessageBoxes();
    EXPECT_EQ(shown.size(), 1u);
    if (shown.size() != 1) return 0;
    EXPECT_EQ(shown[0].text, text);
    EXPECT_EQ(shown[0].caption, L"提示");
    return shown[0].type;
}

class DialogTest : public testing::Test {
protected:
    DialogTest()
    {
        hl::SetUnattended(false);
        platform::ClearDialogAnswers();
    }
    ~DialogTest() override
    {
        platform::ClearDialogAnswers();
        hl::SetUnattended(true);
    }

    ShellStage stage;
};

}  // namespace frametest
