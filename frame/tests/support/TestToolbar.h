// A stand-in for the screens' toolbar until the toolbar window class exists: an empty child
// dialog from a template 6000 of its own, made through the screens' toolbar maker, which
// records the screen numbers it was made for, the messages handed to its PreTranslateMessage
// and the WM_MOUSELEAVE it got, and consumes what it is told to. TestToolbarScope installs the
// maker for its life. User-interface thread only.
#pragma once

#include <memory>
#include <vector>

#include "frame/screens/ScreenToolbarMaker.h"
#include "platform/afx/afxdlgs.h"
#include "platform/windlg.h"

namespace frametest {

class TestToolbar : public CDialog {
public:
    static inline std::vector<int> madeFor;
    static inline bool refuse { false };
    // PreTranslateMessage consumes messages of this number; 0 for none.
    static inline UINT consumes { 0 };
    static inline std::vector<UINT> preTranslated;
    static inline int mouseLeaves { 0 };

    static const platform::DialogTemplate* Template()
    {
        static const platform::DialogTemplate t = [] {
            platform::DialogTemplate made(6000, 323, 208, WS_CHILD | DS_SETFONT);
            made.Font(L"宋体", 11);
            return made;
        }();
        return &t;
    }

    static std::unique_ptr<CWnd> Make(CWnd* screen, int screenNumber)
    {
        madeFor.push_back(screenNumber);
        if (refuse) return nullptr;
        auto toolbar = std::make_unique<TestToolbar>();
        if (!toolbar->CreateIndirect(Template(), screen)) return nullptr;
        return toolbar;
    }

    static void Reset()
    {
        madeFor.clear();
        refuse = false;
        consumes = 0;
        preTranslated.clear();
        mouseLeaves = 0;
    }

    BOOL PreTranslateMessage(MSG* msg) override
    {
        preTranslated.push_back(msg->message);
        return consumes != 0 && msg->message == consumes;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_MOUSELEAVE) ++mouseLeaves;
        return CDialog::WindowProc(message, wParam, lParam);
    }
    void OnOK() override {}
    void OnCancel() override {}
};

class TestToolbarScope {
public:
    TestToolbarScope()
    {
        TestToolbar::Reset();
        m_previous = SetScreenToolbarMaker(&TestToolbar::Make);
    }
    ~TestToolbarScope()
    {
        SetScreenToolbarMaker(m_previous);
        TestToolbar::Reset();
    }
    TestToolbarScope(const TestToolbarScope&) = delete;
    TestToolbarScope& operator=(const TestToolbarScope&) = delete;

private:
    ScreenToolbarMaker m_previous { nullptr };
};

}  // namespace frametest
