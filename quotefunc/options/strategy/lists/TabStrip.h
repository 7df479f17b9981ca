// CTabStrip: the strategy catalogue's row of tabs: their rectangles laid out side by side (or
// stacked), neighbours overlapping by one pixel, the selection, and the hit test of a click.
// A plain object; its owner paints the tabs. UI thread only.
#pragma once

#include <string>
#include <vector>

#include "options/strategy/common/StgyTabItem.h"

class CWnd;

namespace zrfunc::stgy {

class CTabStrip {
public:
    void Add(const std::wstring& caption);
    // Selects the tab of that index (none for another); the tab count.
    int Select(int index);
    // The first tab that holds the point, edges included, selected; -1 and no change for none.
    int HitTest(int x, int y);
    void Layout(int width, int height);

    std::vector<CStgyTabItem> tabs;
    int vertical { 0 };
    CWnd* owner { nullptr };
    RECT stripRect {};
};

}  // namespace zrfunc::stgy
