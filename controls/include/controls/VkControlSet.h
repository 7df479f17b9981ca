// An ordered set of child-window handles that a dialog shows, hides, enables, checks or shifts
// together, such as the controls of one page. The windows are not owned; copies copy handles.
// CVkControlSet2 is the second generation: a virtual destructor and enabling without flicker.
#pragma once

#include <vector>

#include "controls/ControlsExport.h"
#include "platform/afx/afxwin.h"

class ZRCTRLS_API CVkControlSet {
public:
    void Initialize(const HWND* windows, int count);
    void Initialize(CWnd* const* windows, int count);
    // A control the dialog lacks stays in the set as a null handle.
    void Initialize(CWnd* dialog, const UINT* ids, int count);
    // Appends unless the handle is already in the set.
    void Insert(HWND window);
    void Show();
    void Hide();
    void Enable(BOOL enable);
    // Check boxes, three-state boxes and radio buttons only.
    void SetCheck(bool checked);
    // Moves every window by (dx, dy) in its parent; all shown or all hidden after the first.
    void Scroll(int dx, int dy);
    int Count() const { return static_cast<int>(m_windows.size()); }
    // Null outside the set.
    HWND GetItem(int index) const;

protected:
    std::vector<HWND> m_windows;
};

class ZRCTRLS_API CVkControlSet2 {
public:
    CVkControlSet2() = default;
    CVkControlSet2(const CVkControlSet2&) = default;
    CVkControlSet2& operator=(const CVkControlSet2&) = default;
    virtual ~CVkControlSet2();

    void Initialize(const HWND* windows, int count);
    void Initialize(CWnd* const* windows, int count);
    void Initialize(CWnd* dialog, const UINT* ids, int count);
    void Insert(HWND window);
    void Show();
    void Hide();
    // With redrawing off around it, then the control repainted with erasing.
    void Enable(BOOL enable);
    void SetCheck(bool checked);
    void Scroll(int dx, int dy);
    int Count() const { return static_cast<int>(m_windows.size()); }
    HWND GetItem(int index) const;

protected:
    std::vector<HWND> m_windows;
};
