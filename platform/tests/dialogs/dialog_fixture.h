// Shared fixture of the dialog tests: a template helper and a pump that runs the dialog
// manager the way a modeless dialog's host loop does.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/headless.h"
#include "platform/windlg.h"
#include "platform/wingdi.h"

namespace dlgtest {

// Dispatches through the dialog manager, as the loop of a modeless dialog's host does.
inline void PumpDialog(HWND dialog)
{
    MSG msg;
    for (int i = 0; i < 10000 && PeekMessageW(&msg, HWND(), 0, 0, PM_REMOVE); ++i) {
        if (!IsDialogMessageW(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

// The sample dialog: 234 x 145 units in 宋体 11, an edit, a check box, default button 1005 and Cancel.
constexpr int kEditId = 1001;
constexpr int kCheckId = 1002;
constexpr int kDefaultId = 1005;

inline platform::DialogTemplate SampleTemplate(DWORD extraStyle = 0)
{
    platform::DialogTemplate t(100, 234, 145, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | extraStyle);
    t.Caption(L"委托设置").Font(L"宋体", 11);
    t.Control(-1, L"Static", L"价格:", WS_VISIBLE, 10, 12, 40, 10);
    t.Control(kEditId, L"Edit", L"", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 55, 10, 120, 14,
              WS_EX_CLIENTEDGE);
    t.Control(kCheckId, L"Button", L"确认后下单", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 55, 32, 100, 12);
    t.Control(kDefaultId, L"Button", L"下单", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 120, 120, 50, 16);
    t.Control(IDCANCEL, L"Button", L"取消", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 176, 120, 50, 16);
    return t;
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!platform::IsVirtualClock()) platform::UseVirtualClock(true, 1'000'000);
        platform::ClearDialogAnswers();
    }

    void TearDown() override
    {
        for (HWND h : m_windows)
            if (IsWindow(h)) DestroyWindow(h);
        platform::headless::PumpUntilIdle();
        platform::ClearDialogAnswers();
    }

    HWND Keep(HWND h)
    {
        if (h) m_windows.push_back(h);
        return h;
    }

    std::vector<HWND> m_windows;
};

}  // namespace dlgtest
