// A cell frame of the multi-stock combined window's grid: draws the cell's outline and divider
// lines and blanks the inside of a cell that has no item. The combined window sets the
// members directly. User-interface thread.
#pragma once

#include <vector>

#include "charts/element/BaseUI.h"

// The combined window's item list, as far as a cell needs it.
class CellItemList {
public:
    virtual ~CellItemList() = default;
    virtual int GetItemCount() const = 0;
};

class CDlgTemplate : public CBaseUI {
public:
    CDlgTemplate(ElementHost* host, CBaseUI* parent);
    ~CDlgTemplate() override;

    bool Paint(HDC dc, const RECT* clip) override;

    // Not owned; a cell without one is never blanked.
    CellItemList* m_ownerList { nullptr };
    // One vertical divider at the left edge of each.
    std::vector<RECT> m_dividers;
    int m_cellIndex { -1 };
    HWND m_ownerWindow {};
    bool m_active { false };
};
