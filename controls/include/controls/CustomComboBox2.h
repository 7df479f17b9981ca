// CCustomComboBox2: an owner-drawn combo box of the class "MFCCustomComboBoxCtrl" whose whole
// face the control paints (background in three looks or a picture strip, frame, drop-button
// picture, selection text). It follows the mouse over its edit and drop list through replaced
// child window procedures, offers a close button on the highlighted list item, rounds its
// corners on request and sizes itself to its items. UI thread only.
#pragma once

#include <memory>

#include "controls/ControlsExport.h"
#include "platform/afx/afxctrls.h"
#include "platform/afx/afxgdi.h"
#include "platform/afx/afxobj.h"

namespace Gdiplus {
class Image;
}
namespace zrctrls {
class ComboFace;
}

// Reports of the replaced child procedures to the combo box, and the note to the parent.
inline constexpr UINT CustomComboListMouse = 40226;  // wParam x (or -1 for a click), lParam y
inline constexpr UINT CustomComboEditMouse = 40227;  // wParam the edit's message, lParam its lParam
inline constexpr UINT CustomComboItemClosed = 40228; // posted to the parent after a close-button delete
inline constexpr UINT_PTR CustomComboPollTimer = 1001;

class ZRCTRLS_API CCustomComboBox2 : public CComboBox {
    DECLARE_DYNAMIC(CCustomComboBox2)
public:
    using DrawBackProc = void (*)(HWND, HDC);

    CCustomComboBox2();
    ~CCustomComboBox2() override;

    // Registers "MFCCustomComboBoxCtrl" for this library unless it exists.
    static BOOL RegisterWindowClass();

    void SetTextFont(LOGFONTW& font);
    void SetFrameColor(COLORREF color);
    void SetRoundRectFactor(int width, int height)
    {
        m_nCornerWidth = width;
        m_nCornerHeight = height;
    }
    void SetBtnImage(Gdiplus::Image* image, int frames);
    void SetBackImage(Gdiplus::Image* image, int frames);
    void SetCloseItemImage(Gdiplus::Image* image, int frames);
    void EnableCloseItem(BOOL enable) { m_bCloseItem = enable; }
    void SetDrawItemBk(DrawBackProc proc) { m_pDrawBack = proc; }
    void SetTextStartXShift(int shift) { m_nTextShift = shift; }
    void SetBackClr(COLORREF normal, COLORREF over, COLORREF pressed, COLORREF unused);
    void SetTextClr(COLORREF normal, COLORREF over, COLORREF pressed, COLORREF unused);
    void AdjustHeight(int maxHeight);
    UINT GetLastMouseWheel() const { return m_dwLastWheel; }

    BOOL IsHover() const { return m_bHover; }
    BOOL IsPressed() const { return m_bPressed; }
    BOOL IsMouseInside() const { return m_bMouseInside; }
    BOOL IsFocused() const { return m_bFocused; }
    BOOL IsCloseHot() const { return m_bCloseHot; }
    const RECT& CloseButtonRect() const { return m_rcClose; }
    // Whether the last paint clipped the screen to rounded corners.
    bool ClippedLastPaint() const { return m_bClipped; }

    void MeasureItem(LPMEASUREITEMSTRUCT item) override;
    void DrawItem(LPDRAWITEMSTRUCT item) override;

    // Each replaced drop list and edit maps to its combo box, each combo box to its list.
    static CMap<HWND, HWND, HWND, HWND> s_mapComboWnd;
    static WNDPROC s_oldListWndProc;
    static WNDPROC s_oldEditWndProc;

protected:
    void PreSubclassWindow() override;
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT type);
    afx_msg void OnSetFocus(CWnd* old);
    afx_msg void OnKillFocus(CWnd* next);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseHover(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnNcDestroy();
    afx_msg LRESULT OnUmsgEditboxMouseAction(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnUmsgListboxMousePosition(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    static LRESULT ListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // Replaces the list's and the edit's procedures and maps them; false while the combo box
    // has no children yet (its own window is still being made).
    bool HookChildren();
    void ReposChildCtrl();
    void StartPoll();

    int m_nBtnFrames { 0 };
    int m_nBackFrames { 0 };
    int m_nTextShift { 0 };
    int m_nCloseFrames { 0 };
    int m_nCornerWidth { 0 };
    int m_nCornerHeight { 0 };
    BOOL m_bFocused { FALSE };
    BOOL m_bDropList { FALSE };
    BOOL m_bPressed { FALSE };
    BOOL m_bMouseInside { FALSE };
    BOOL m_bHover { FALSE };
    BOOL m_bCloseItem { FALSE };
    BOOL m_bCloseHot { FALSE };
    bool m_bChildrenHooked { false };
    COLORREF m_clrFrame { 0 };
    // Colours in three looks, the children's brushes and the paint surface.
    std::unique_ptr<zrctrls::ComboFace> m_face;
    CFont m_font;
    RECT m_rcClose {};
    DrawBackProc m_pDrawBack { nullptr };
    Gdiplus::Image* m_pBackImage { nullptr };
    Gdiplus::Image* m_pCloseImage { nullptr };
    Gdiplus::Image* m_pBtnImage { nullptr };
    DWORD m_dwLastWheel { 0 };
    bool m_bClipped { false };
};
