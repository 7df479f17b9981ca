// COwnCheck: the login dialog's check box with a drawn label: a child panel (template 5004)
// holding a small auto check box at its left and the label beside it, on a plain background.
// A click on the box or anywhere on the panel toggles it and reports the panel's command id
// to the parent (WM_COMMAND, notification 0, lParam the panel). Keys go on to the dialog that
// holds it. UI thread only.
#pragma once

#include <string>

#include "platform/afx/afxctrls.h"
#include "platform/afx/afxwin.h"
#include "ui/DrawnTextItem.h"

namespace Veko::Login {

class COwnCheck : public CDialogEx {
public:
    explicit COwnCheck(UINT commandId);

    // A visible child of the parent; the font given before (or the dialog's own) labels it.
    BOOL CreatePanel(CWnd* parent);
    void SetLabel(const std::wstring& text) { m_label.text = text; }
    const std::wstring& Label() const { return m_label.text; }
    void SetLabelFont(HFONT font) { m_font = font; }
    void SetBackColor(COLORREF color) { m_backColor = color; }
    int GetCheck() const;
    void SetCheck(int check);
    CButton& Box() { return m_box; }

    BOOL PreTranslateMessage(MSG* message) override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void Report();

    const UINT m_commandId;
    DrawnTextItem m_label;
    COLORREF m_backColor { RGB(255, 255, 255) };
    HFONT m_font {};
    CButton m_box;
};

}  // namespace Veko::Login
