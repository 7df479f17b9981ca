// What ZRFunc's tests share: the headless screen at a chosen DPI, the frame kit's platform
// services (a container with message centres that deliver when the test says, a counting API
// registry and its recording services), a content window that records what reaches its OnMsg,
// and a page desktop window to post to.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "HeadlessEnvironment.h"
#include "ShellStage.h"
#include "frame/pages/DlgDesktop.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"
#include "sdk/window/ContentWindow.h"
#include "support/RecordingServices.h"

namespace zrfunctest {

namespace hl = platform::headless;
using frametest::Handle;

struct ReceivedMsg {
    UINT message { 0 };
    std::vector<std::int32_t> words;  // the three words of lParam, when it carried them
};

// A content window holding a counted handle to itself (its attached handle), as the
// component's provider gives every window it makes; PreDestroy lets it go.
class RecordingContentWindow : public Veko::Kernel::ContentWindow {
public:
    void Attach() { SetAttachedHandle(Handle<Veko::Utility::Shared>(this)); }
    void Detach() { SetAttachedHandle({}); }

    int OnMsg(UINT message, WPARAM, LPARAM lParam) override
    {
        ReceivedMsg got { message, {} };
        if (lParam) {
            const auto* words = reinterpret_cast<const std::int32_t*>(lParam);
            got.words.assign(words, words + 3);
        }
        received.push_back(got);
        return 0;
    }

    std::vector<ReceivedMsg> received;
};

// The platform services with a frame window on the headless screen at `dpi`.
class ZRFuncStage : public testing::Test {
protected:
    explicit ZRFuncStage(int dpi = 96)
    {
        hl::SetScreenDpi(dpi);
        frame.CreateEx(0, AfxDefaultWndClass(), L"frame", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 640, 480, HWND(),
                       HMENU());
        hl::PumpUntilIdle();
    }
    ~ZRFuncStage() override
    {
        desktop.reset();
        frame.DestroyWindow();
        hl::PumpUntilIdle();
        hl::SetScreenDpi(96);
    }

    // A page desktop, a child of the frame window.
    CDlgDesktop& MakeDesktop()
    {
        desktop = std::make_unique<CDlgDesktop>();
        EXPECT_TRUE(desktop->CreateAsChild(&frame));
        desktop->MoveWindow(0, 0, 400, 300);
        hl::PumpUntilIdle();
        return *desktop;
    }

    frametest::ShellStage stage;
    CWnd frame;
    std::unique_ptr<CDlgDesktop> desktop;
};

}  // namespace zrfunctest
