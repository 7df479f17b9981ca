// CPanelEdit: the login dialog's account and password inputs: a child panel (template 5002)
// with an icon at its left, a one-line edit beside it and a thin line along its bottom. An
// empty input shows a placeholder in grey (in clear text, also in password mode), which only a
// mouse press in the edit takes away; real text is black, and "*" in password mode. While the
// placeholder shows, GetText answers the placeholder itself. Tab, Enter, Up and Down go to the
// parent as key-downs of their own. UI thread only.
#pragma once

#include <string>

#include "platform/afx/afxctrls.h"
#include "platform/afx/afxwin.h"
#include "ui/DrawnTextItem.h"

namespace Gdiplus {
class Image;
}

namespace Veko::Login {

class CPanelEdit : public CDialogEx {
public:
    static constexpr COLORREF PlaceholderColor = RGB(128, 128, 128);
    static constexpr COLORREF TextColor = RGB(0, 0, 0);
    static constexpr COLORREF LineColor = RGB(184, 186, 188);
    static constexpr UINT_PTR PlaceholderTimer = 5656;

    explicit CPanelEdit(bool passwordMode);

    // Set before CreatePanel.
    void SetEditFont(HFONT font) { m_font = font; }
    // A visible child of the parent.
    BOOL CreatePanel(CWnd* parent);

    void SetIcon(Gdiplus::Image* icon) { m_label.icon = icon; }
    void SetLabelText(const std::wstring& text) { m_label.text = text; }
    void SetMargins(int vertical, int left);
    void SetPlaceholder(const std::wstring& text) { m_placeholder = text; }
    const std::wstring& Placeholder() const { return m_placeholder; }
    bool ShowsPlaceholder() const { return m_showsPlaceholder; }
    std::wstring GetText() const;
    void SetText(const std::wstring& text);
    CEdit& Edit() { return m_edit; }

    BOOL PreTranslateMessage(MSG* message) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT type);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    class InnerEdit : public CEdit {
    public:
        explicit InnerEdit(CPanelEdit& panel) : m_panel(panel) {}

    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    private:
        CPanelEdit& m_panel;
    };

    void ShowPlaceholder();
    void ShowRealText();
    void Layout(int cx, int cy);

    const bool m_passwordMode;
    DrawnTextItem m_label;
    InnerEdit m_edit { *this };
    int m_verticalMargin { 0 };
    int m_leftMargin { 0 };
    bool m_showsPlaceholder { false };
    std::wstring m_placeholder;
    HFONT m_font {};
    HBRUSH m_white {};
};

}  // namespace Veko::Login
