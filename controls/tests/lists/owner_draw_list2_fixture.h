// A host for the second owner-drawn list: a child parent that answers the look query when
// asked to, a fake theme with the list's font, and a list made inside it.
#pragma once

#include "FakeTheme.h"
#include "controls/EListView2.h"
#include "controls/VKTCtrlConfig2.h"
#include "controls/VkOwnerDrawList2.h"
#include "lists_fixture.h"

namespace liststest {

// Records the list's event messages; answers the look query when asked to.
class ListParent : public CWnd {
public:
    LRESULT generation { 0 };
    std::vector<int> events;
    std::vector<int> wheels;
    std::vector<UINT> notices;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == UiVersionQueryMsg) return generation;
        if (message == OwnerListNotifyMsg) events.push_back(static_cast<int>(wParam));
        if (message == OwnerListWheelMsg) wheels.push_back(static_cast<int>(wParam));
        if (message == WM_NOTIFY) notices.push_back(reinterpret_cast<const NMHDR*>(lParam)->code);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class OwnerList2Host : public Host {
protected:
    OwnerList2Host()
    {
        stage.AddRegistry();
        stage.AddTheme();
        stage.theme->items[L"Font"][L"树型控件叶子节点字体"] = { { L"字体", L"Arial" }, { L"大小", L"-12" } };
        parent.CreateEx(0, AfxDefaultWndClass(), L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 400, 300,
                        host.m_hWnd, HMENU());
    }

    // A shown list at (10, 10) of the given size.
    void Make(CVkOwnerDrawList2& list, int width = 300, int height = 240)
    {
        RECT r { 10, 10, 10 + width, 10 + height };
        ASSERT_TRUE(list.Create(r, &parent, 77));
        list.ShowWindow(SW_SHOW);
    }

    uitest::ContainerStage stage;
    ListParent parent;
};

}  // namespace liststest
