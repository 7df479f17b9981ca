// CLineCombox: an owner-drawn drop-down list of line samples, for a drawing's line width
// (items 1, 3 and 5 pixels) or line style (solid, dash, dot, dash-dot, dash-dot-dot). Each item
// is a line in RGB(80, 80, 80) from 3 pixels inside the left edge to 3 inside the right, at the
// owner's line offset below the item's top; the item texts are never shown.
//
// User-interface thread only.
#pragma once

#include <vector>

#include "platform/afx/afxctrls.h"

namespace Veko::LineKit {

class CLineCombox : public CComboBox {
    DECLARE_DYNAMIC(CLineCombox)
public:
    static constexpr int WidthMode = 0;
    static constexpr int StyleMode = 1;

    // Adds the items of the mode after those already there: −1 for widths, 1 for styles; any
    // other mode adds nothing and answers −1. The two further values are not used.
    int AddLineStyles(int mode, int unused1 = 0, int unused2 = 0);
    void SetLineOffset(int offset) { m_lineOffset = offset; }
    int GetLineOffset() const { return m_lineOffset; }
    int GetMode() const { return m_mode; }
    const std::vector<int>& GetValues() const { return m_values; }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

private:
    std::vector<int> m_values;
    int m_mode { WidthMode };
    int m_lineOffset { 0 };
};

}  // namespace Veko::LineKit
