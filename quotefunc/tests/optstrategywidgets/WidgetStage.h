// What the strategy widgets' tests share: a visible parent window at the screen's origin that
// keeps every WM_USER, WM_NOTIFY, WM_COMMAND and 2024 it gets (and whether each was sent), on
// the headless screen at 96 DPI with the platform services' stage.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "HeadlessEnvironment.h"
#include "ShellStage.h"
#include "platform/afx/afxwin.h"
#include "platform/commctrl.h"
#include "platform/headless.h"

namespace widgetstage {

namespace hl = platform::headless;

struct Notice {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    int code;  // the WM_NOTIFY code
    bool sent;
};

class NoticeParent : public CWnd {
public:
    NoticeParent()
    {
        CreateEx(0, AfxDefaultWndClass(), L"parent", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 500, 400, HWND(), HMENU());
        // A spy, not the window procedure: it tells a sent message from a posted one.
        m_spy = hl::AddMessageSpy([this](const hl::SpyRecord& r) {
            if (r.hwnd != m_hWnd) return;
            if (r.message == WM_USER || r.message == WM_COMMAND || r.message == 2024)
                notices.push_back({ r.message, r.wParam, r.lParam, 0, r.sent });
            if (r.message == WM_NOTIFY)
                notices.push_back({ r.message, r.wParam, r.lParam, static_cast<int>(reinterpret_cast<const NMHDR*>(r.lParam)->code), r.sent });
        });
    }
    ~NoticeParent() override
    {
        hl::RemoveMessageSpy(m_spy);
        if (GetSafeHwnd()) DestroyWindow();
    }
    std::vector<Notice> notices;

    // The wParams of one message, in order.
    std::vector<WPARAM> Codes(UINT message) const
    {
        std::vector<WPARAM> codes;
        for (const Notice& n : notices)
            if (n.message == message) codes.push_back(n.wParam);
        return codes;
    }
    std::vector<int> NotifyCodes() const
    {
        std::vector<int> codes;
        for (const Notice& n : notices)
            if (n.message == WM_NOTIFY) codes.push_back(n.code);
        return codes;
    }

private:
    int m_spy { 0 };
};

class WidgetStage : public testing::Test {
protected:
    WidgetStage() { hl::SetScreenDpi(96); }
    ~WidgetStage() override { hl::PumpUntilIdle(); }

    frametest::ShellStage stage;
    NoticeParent parent;
};

}  // namespace widgetstage
