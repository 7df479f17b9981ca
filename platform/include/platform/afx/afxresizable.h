// The resizable-dialog kit: anchored children that follow their window's size
// (CResizableLayout), the size grip in the bottom-right corner (CResizableGrip), the
// tracking sizes and maximised placement answered to WM_GETMINMAXINFO (CResizableMinMax), and
// the window rectangle saved under a section of the registry store (CResizableState).
//
// A window class derives from the parts it needs and answers GetResizableWnd with itself.
// UI thread only.
#pragma once

#include <vector>

#include "platform/afx/afxwin.h"

// Where a child's corner stays: a point at these percentages of the window's client size.
struct ANCHOR {
    int cx { 0 };
    int cy { 0 };
    friend constexpr bool operator==(const ANCHOR&, const ANCHOR&) = default;
};
inline constexpr ANCHOR TOP_LEFT { 0, 0 };
inline constexpr ANCHOR TOP_CENTER { 50, 0 };
inline constexpr ANCHOR TOP_RIGHT { 100, 0 };
inline constexpr ANCHOR MIDDLE_LEFT { 0, 50 };
inline constexpr ANCHOR MIDDLE_CENTER { 50, 50 };
inline constexpr ANCHOR MIDDLE_RIGHT { 100, 50 };
inline constexpr ANCHOR BOTTOM_LEFT { 0, 100 };
inline constexpr ANCHOR BOTTOM_CENTER { 50, 100 };
inline constexpr ANCHOR BOTTOM_RIGHT { 100, 100 };
inline constexpr ANCHOR NOANCHOR { -1, -1 };  // the bottom-right corner moves with the top-left

class CResizableLayout {
public:
    virtual ~CResizableLayout() = default;

    // Keeps the child's corners at their present distance from the anchor points.
    void AddAnchor(HWND hWnd, ANCHOR anchorTopLeft, ANCHOR anchorBottomRight = NOANCHOR);
    void AddAnchor(UINT nID, ANCHOR anchorTopLeft, ANCHOR anchorBottomRight = NOANCHOR);
    BOOL RemoveAnchor(HWND hWnd);
    void RemoveAllAnchors();
    int GetAnchorCount() const { return static_cast<int>(m_anchors.size()); }
    // Moves every anchored child that still exists to its place for the present client size.
    void ArrangeLayout() const;
    // Leaves the visible children out of the DC's clip (bUndo: clears the clip again).
    void ClipChildren(CDC* pDC, BOOL bUndo = FALSE) const;

    virtual CWnd* GetResizableWnd() const = 0;

private:
    struct Anchored {
        HWND hwnd;
        ANCHOR topLeft;
        ANCHOR bottomRight;
        SIZE marginTopLeft;
        SIZE marginBottomRight;
    };
    std::vector<Anchored> m_anchors;
};

class CResizableGrip {
public:
    virtual ~CResizableGrip();

    // A "ScrollBar" child with SBS_SIZEGRIP, SM_CXVSCROLL x SM_CYHSCROLL, on top of the others.
    BOOL CreateSizeGrip(BOOL bVisible = TRUE);
    void DestroySizeGrip();
    BOOL IsSizeGripVisible() const;
    void SetSizeGripVisibility(BOOL bVisible);
    // Puts the grip in the bottom-right corner; hidden while the window is maximised.
    void UpdateSizeGrip();
    HWND GetSizeGripHandle() const { return m_grip; }

    virtual CWnd* GetResizableWnd() const = 0;

private:
    HWND m_grip;
    BOOL m_visible { TRUE };
};

class CResizableMinMax {
public:
    virtual ~CResizableMinMax() = default;

    // Fills the parts of a WM_GETMINMAXINFO answer whose use is on.
    void MinMaxInfo(MINMAXINFO* lpMMI) const;
    void SetMinTrackSize(const CSize& size);
    void ResetMinTrackSize() { m_bUseMinTrack = FALSE; }
    void SetMaxTrackSize(const CSize& size);
    void ResetMaxTrackSize() { m_bUseMaxTrack = FALSE; }
    void SetMaximizedRect(const CRect& rc);
    void ResetMaximizedRect() { m_bUseMaxRect = FALSE; }

protected:
    BOOL m_bUseMinTrack { FALSE };
    BOOL m_bUseMaxTrack { FALSE };
    BOOL m_bUseMaxRect { FALSE };
    POINT m_ptMinTrackSize;
    POINT m_ptMaxTrackSize;
    POINT m_ptMaxPos;
    POINT m_ptMaxSize;
};

class CResizableState {
public:
    virtual ~CResizableState() = default;

    // "left,top,right,bottom,maximised" under HKEY_CURRENT_USER\Software\<application>\<section>.
    // bRectOnly leaves the maximised state out. A rectangle of negative size or off every
    // monitor is placed on the primary monitor's work area.
    BOOL SaveWindowRect(LPCWSTR pszSection, BOOL bRectOnly);
    BOOL LoadWindowRect(LPCWSTR pszSection, BOOL bRectOnly);

    virtual CWnd* GetResizableWnd() const = 0;
};
