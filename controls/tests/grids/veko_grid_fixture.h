// The Veko grid's tests: a parent that records the grid's notifications, the grid on the
// headless screen with scroll bars 10 pixels thick, and the model built without a window.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "../common/host_fixture.h"
#include "controls/VKTCtrlConfig.h"
#include "controls/VekoGrid.h"
#include "veko_fixture.h"

namespace vekogridtest {

namespace hl = platform::headless;
constexpr UINT GridId = 0x31;

struct GridNote {
    UINT code;
    UINT id;
    LPARAM lParam;
};

class NoteParent : public CWnd {
public:
    std::vector<GridNote> notes;

    BOOL Make(CWnd* parent, const RECT& r)
    {
        return CreateEx(0, AfxDefaultWndClass(), L"", WS_CHILD | WS_VISIBLE, r, parent, 9);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == GridNotifyMsg)
            notes.push_back(GridNote { static_cast<UINT>(wParam >> 16), static_cast<UINT>(wParam & 0xFFFF), lParam });
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Lets the tests reach the protected switches.
class TestGrid : public CVekoGrid {
public:
    using CVekoGrid::SetBottomRowVisible;

    SCROLLINFO BarInfo(bool vertical) const
    {
        SCROLLINFO info {};
        if (vertical)
            m_vScroll.GetScrollInfo(&info, SIF_ALL);
        else
            m_hScroll.GetScrollInfo(&info, SIF_ALL);
        return info;
    }
};

inline void InstallSkinOnce()
{
    static const bool installed = [] {
        vekotest::InstallScrollSkin();
        vekotest::InstallPopListSkin();
        return true;
    }();
    (void)installed;
}

class GridWindowTest : public hosttest::Host {
protected:
    GridWindowTest()
    {
        InstallSkinOnce();
        parent.Make(&host, RECT { 0, 0, 400, 300 });
    }
    ~GridWindowTest() override
    {
        if (grid.m_hWnd) grid.DestroyWindow();
        parent.DestroyWindow();
    }
    void Make(const RECT& r = RECT { 10, 10, 310, 210 })
    {
        grid.Create(nullptr, L"", WS_VISIBLE, r, &parent, GridId);
        grid.AfterSubclassWindow();
    }

    NoteParent parent;
    TestGrid grid;
};

}  // namespace vekogridtest
