// CheckBox: a check box that paints its own glyph (a box, ticked when checked, in the left 20
// pixels) and its text in its own colours and point size of "宋体"; clicks and the check state
// are the standard auto check box's.
//
// User-interface thread only.
#pragma once

#include "platform/afx/afxctrls.h"
#include "platform/afx/afxmsg.h"

namespace Veko::LineKit {

class CheckBox : public CButton {
    DECLARE_DYNAMIC(CheckBox)
public:
    // The glyph's column at the left.
    static constexpr int GlyphWidth = 20;

    void SetTextColor(COLORREF color) { m_textColor = color; }
    void SetBackColor(COLORREF color) { m_backColor = color; }
    // Tenths of a point; below 1 the text takes the device context's font.
    void SetFontSize(int tenths) { m_fontSize = tenths; }

protected:
    afx_msg void OnPaint();

private:
    void PaintGlyph(CDC& dc, const CRect& client);

    COLORREF m_textColor { 0x585858 };
    COLORREF m_backColor { 0xFFFFFF };
    int m_fontSize { 100 };

    DECLARE_MESSAGE_MAP()
};

}  // namespace Veko::LineKit
