#include "grids/GridParts.h"

namespace zrctrls {

void GridPartsLayout::LayOut()
{
    const RECT r = client;
    cells = vBar = hBar = tab = r;
    if (showVBar) {
        if (vDock & GridDockNear) {
            vBar.right = r.left + vBarWidth;
            cells.left += vBarWidth;
        } else {
            vBar.left = r.right - vBarWidth;
            cells.right -= vBarWidth;
        }
    }
    if (showHBar) {
        if (hDock & GridDockNear) {
            hBar.bottom = r.top + hBarHeight;
            cells.top += hBarHeight;
        } else {
            hBar.top = r.bottom - hBarHeight;
            cells.bottom -= hBarHeight;
        }
    }
    tab.top = r.bottom - tabBandHeight;
    if (showTab) {
        cells.bottom = tab.top;
        if (showHBar) {
            // The bar sits in the middle of the tab band.
            const int margin = (tabBandHeight - hBarHeight) / 2;
            hBar.bottom = r.bottom - margin;
            hBar.top = tab.top + margin;
        }
    }
    if (showVBar) {
        if (vDock & GridDockPartial) {
            const int length = (vDock & GridDockPixels) ? vFixedLength : vFixedLength * (cells.bottom - cells.top) / 100;
            if (vDock & GridDockStart) {
                vBar.top = cells.top;
                vBar.bottom = (vDock & GridDockFar) ? r.bottom - length : vBar.top + length;
            } else {
                vBar.bottom = cells.bottom;
                vBar.top = (vDock & GridDockFar) ? r.top + length : vBar.bottom - length;
            }
        } else {
            vBar.top = cells.top;
            vBar.bottom = cells.bottom;
        }
    }
    if (showHBar) {
        if (hDock & GridDockPartial) {
            const int length = hFixedLength * (cells.right - cells.left) / 100;
            if (hDock & GridDockStart) {
                hBar.left = cells.left;
                hBar.right = hBar.left + length;
                tab.left = hBar.right;
                tab.right = cells.right;
            } else {
                hBar.right = cells.right;
                hBar.left = hBar.right - length;
                tab.left = cells.left;
                tab.right = tabTakesWholeBand ? cells.right : hBar.left;
            }
        } else {
            hBar.left = cells.left;
            hBar.right = cells.right;
        }
    }
}

}  // namespace zrctrls
