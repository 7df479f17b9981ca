// CHyperlink holds a link (an address, a file, anything the shell's "open" accepts) and opens
// it. CVkStaticLink is a static that behaves as a hyperlink: link colours, an underline while
// the mouse rests on it, the hand cursor, and on a click it opens its link (or else its window
// text, or else the string resource of its control id) and turns to the visited colour.
// UI thread only.
#pragma once

#include "controls/ControlsExport.h"
#include "platform/afx/afxctrls.h"

class ZRCTRLS_API CHyperlink {
public:
    CHyperlink(const wchar_t* link = nullptr) : m_link(link) {}
    CHyperlink(const CHyperlink& other) = default;
    ~CHyperlink() = default;
    CHyperlink& operator=(const CHyperlink& other) = default;
    CHyperlink& operator=(const wchar_t* link)
    {
        m_link = link;
        return *this;
    }
    operator const wchar_t*() const { return m_link.GetString(); }

    // Null, without asking the shell, for an empty link; else the shell's answer, above 32
    // when the link was opened.
    HINSTANCE Navigate();

private:
    CString m_link;
};

class ZRCTRLS_API CVkStaticLink : public CStatic {
    DECLARE_DYNAMIC(CVkStaticLink)
public:
    // With deleteOnDestroy the object must come from new: it deletes itself after its window.
    explicit CVkStaticLink(const wchar_t* link = nullptr, int deleteOnDestroy = 0);
    ~CVkStaticLink() override = default;

    BOOL SubclassDlgItem(UINT id, CWnd* parent, const wchar_t* link);
    void SetLinkText(const wchar_t* link) { m_link = link; }
    // Shows the unvisited colour again; no repaint.
    void SetTextColor(COLORREF unvisited, COLORREF visited);
    void SetBackColor(COLORREF color) { m_backColor = color; }
    // A plain label: no hand cursor, no underline, no navigation.
    void SetNoLink(BOOL noLink) { m_noLink = noLink; }
    void EnableMultiline(BOOL multiline) { m_multiline = multiline != 0; }

    // The hand cursor, shared by every link; null until first needed.
    static HCURSOR g_hCursorLink;

protected:
    BOOL TryNavigate();
    void PostNcDestroy() override;

    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg LRESULT OnMouseHover(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    CHyperlink m_link;
    COLORREF m_currentColor { RGB(0, 0, 255) };
    COLORREF m_backColor { RGB(255, 255, 255) };
    COLORREF m_unvisitedColor { RGB(0, 0, 255) };
    COLORREF m_visitedColor { RGB(128, 0, 128) };
    int m_deleteOnDestroy;
    int m_noLink { 0 };
    int m_tracking { 0 };
    int m_hovering { 0 };
    bool m_multiline { false };
};
