// CVkStatic2 and CVkStatic: themed text labels that draw their own text, colours and font over
// a solid or transparent background. The text shown is the label's own: the window text is
// copied in once, at the first drawing, unless SetWindowTextW came first; after that only
// SetWindowTextW changes it. The second-generation label takes the theme's look when a
// window above it answers the look-version query. UI thread only.
#pragma once

#include "controls/ControlsExport.h"
#include "platform/afx/afxctrls.h"
#include "platform/afx/afxgdi.h"

class ZRCTRLS_API CVkStatic2 : public CStatic {
    DECLARE_DYNAMIC(CVkStatic2)
public:
    CVkStatic2();
    ~CVkStatic2() override;

    // Stores the text and repaints; the window's own text stays as it was.
    void SetWindowTextW(const CString& text);
    CString GetText() const { return m_text; }
    void GetWindowTextW(CString& text) const { text = m_text; }
    void SetTextColor(COLORREF color) { m_textColor = color; }
    void SetBackColor(COLORREF color) { m_backColor = color; }
    // Transparent: the parent's WM_CTLCOLORSTATIC brush, when it gives one, is the background.
    void SetTransparent(bool transparent) { m_transparent = transparent; }
    void SetStaticFont(LOGFONTW& font);
    void DrawTxt(CDC* dc);

protected:
    void PreSubclassWindow() override;
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

    CString m_text;
    COLORREF m_backColor { RGB(255, 255, 255) };
    COLORREF m_textColor;
    CFont* m_font { nullptr };
    bool m_textTaken { false };
    bool m_transparent { false };
};

// The first-generation label draws while its background is erased and paints no background
// at all when transparent.
class ZRCTRLS_API CVkStatic : public CStatic {
    DECLARE_DYNAMIC(CVkStatic)
public:
    CVkStatic();
    ~CVkStatic() override;

    void SetWindowTextW(CString text);
    CString GetText() const { return m_text; }
    void GetWindowTextW(CString& text) const { text = m_text; }
    void SetTextColor(COLORREF color) { m_textColor = color; }
    void SetBackColor(COLORREF color) { m_backColor = color; }
    void SetTransparent(int transparent) { m_transparent = transparent; }
    // Takes the font's handle over, leaving `font` empty; null keeps the current font.
    void SetStaticFont(CFont* font);
    void DrawTxt(CDC* dc);

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

    COLORREF m_backColor { RGB(255, 255, 255) };
    COLORREF m_textColor { 0 };
    CString m_text;
    int m_transparent { 0 };
    CFont* m_font { nullptr };
    bool m_textTaken { false };
};
