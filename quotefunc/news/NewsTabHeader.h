// CNewsTabHeader: the row of category tabs across the top of a news page. It has no window
// of its own: it paints into a band at the top of its owner's client area and turns the mouse
// positions its owner hands it into a hover tab and a selected tab. A tab is as wide as its
// name plus 8 pixels; tab rectangles exist only once a paint has laid them out.
//
// User-interface thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/wintypes.h"

namespace zrfunc {

class CNewsTabHeader {
public:
    static constexpr int TabPadding = 8;
    static constexpr int ReservedTabs = 10;

    void Init(HWND owner);
    // Adds a tab and paints the band.
    void AddTab(const std::wstring& name, const std::wstring& data);
    void Paint();
    // A screen point: repaints when the hover tab changed.
    void Hover(POINT point);
    // A screen point: 1 when it hits a tab, which becomes the selected one (painting when
    // that changed); else 0.
    int Click(POINT point);

    // Read by the page.
    std::vector<std::wstring> names;
    std::vector<std::wstring> dataTexts;
    int hoverIndex { -1 };
    int selectedIndex { 0 };
    int bandHeight { 20 };
    std::vector<RECT> tabRects;
    int paints { 0 };  // bands painted so far

private:
    RECT Band() const;
    // The point in the owner's client coordinates, false without an owner.
    bool ToClient(POINT& point) const;

    HWND m_owner;
};

}  // namespace zrfunc
