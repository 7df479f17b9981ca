// CLineCombox: the colour page's owner-drawn drop-down of line samples, without item texts.
// Kind 1 offers the five pen styles (item data 0 to 4: solid, dash, dot, dash-dot,
// dash-dot-dot), kind 0 the widths 1 to 3. Each item shows a sample line in 0x505050 with square
// ends. (The control library has a combo of this name with other widths and drawing; this one
// is the settings page's own.)
//
// Threads: the user-interface thread.
#pragma once

#include <vector>

#include "platform/afx/afxwin.h"

namespace zrconfig {

class CLineCombox : public CComboBox {
public:
    static constexpr int WidthKind = 0;
    static constexpr int StyleKind = 1;
    static constexpr COLORREF SampleColour = RGB(0x50, 0x50, 0x50);

    // Hidden, 40 x 12 pixels at (x, y), with the owner's font and the given item height.
    BOOL Make(CWnd* owner, UINT id, int x, int y, int itemHeight);
    void Fill(int kind);
    int Kind() const { return m_kind; }
    // The item data of the selection, -1 for none.
    int SelectedData() const;
    void SelectData(int data);

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    void MeasureItem(LPMEASUREITEMSTRUCT item) override;

private:
    std::vector<int> m_data;
    int m_kind { StyleKind };
    int m_offset { 5 };
    int m_itemHeight { 18 };
};

}  // namespace zrconfig
