// CCustComboBox: the organisation list of the login dialog, a drop-down list with owner-drawn
// items of variable height that holds strings. Items are 20 pixels high and drawn in the
// system's window and highlight colours (read when the box is made), whatever the theme; the
// owner sets the text indent. UI thread only.
#pragma once

#include "platform/afx/afxctrls.h"

namespace Veko::Login {

class CCustComboBox : public CComboBox {
public:
    static constexpr int ItemHeight = 20;

    CCustComboBox();

    void SetTextIndent(int pixels) { m_textIndent = pixels; }
    int TextIndent() const { return m_textIndent; }

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    void MeasureItem(LPMEASUREITEMSTRUCT measure) override;

private:
    COLORREF m_selectedBack;
    COLORREF m_normalText;
    COLORREF m_selectedText;
    COLORREF m_normalBack;
    int m_textIndent { 0 };
};

}  // namespace Veko::Login
