// CustomButton: a flat owner-drawn button that toggles between checked and unchecked on each
// press, in the owner's three fill colours: a press on an unchecked button checks it and shows
// it pressed; a press on a checked one unchecks it, keeps the pressed look until the pointer
// leaves, then shows the normal one.
//
// User-interface thread only.
#pragma once

#include "platform/afx/afxbutton.h"
#include "platform/afx/afxmsg.h"

namespace Veko::LineKit {

class CustomButton : public CMFCButton {
    DECLARE_DYNAMIC(CustomButton)
public:
    // Looks.
    static constexpr int Hover = 1;
    static constexpr int Normal = 2;
    static constexpr int Pressed = 4;

    void SetColors(COLORREF normal, COLORREF hover, COLORREF pressed);
    // An owner may start a set toggle checked with the pressed look.
    void SetChecked(bool checked) { m_checked = checked; }
    bool IsChecked() const { return m_checked; }
    void SetLook(int look) { m_look = look; }
    int GetLook() const { return m_look; }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseHover(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);

private:
    COLORREF LookColor() const;

    int m_look { Normal };
    bool m_tracking { false };
    bool m_checked { false };
    bool m_mouseDown { false };
    COLORREF m_normal { RGB(255, 255, 255) };
    COLORREF m_hover { RGB(255, 255, 255) };
    COLORREF m_pressed { RGB(255, 255, 255) };

    DECLARE_MESSAGE_MAP()
};

}  // namespace Veko::LineKit
