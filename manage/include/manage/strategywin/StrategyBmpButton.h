// CBmpButton: the strategy dialogs' close button, a plain window showing one of the three
// frames of a bitmap strip (normal, hover, pressed, side by side) and posting window message
// 2025 (wParam its control id) to its parent for a click: a release over it while it shows
// the pressed frame. Dragging out and back in while held restores the pressed frame.
//
// UI thread only. It owns the bitmap it is given and the memory surface it draws from.
#pragma once

#include "platform/afx/afxwin.h"

namespace Veko::Strategy {

inline constexpr UINT BmpButtonClickMsg = 2025;

class CBmpButton : public CWnd {
public:
    enum State { Normal = 0, Hover = 1, Pressed = 2 };

    CBmpButton() = default;
    ~CBmpButton() override;

    // Taken over; set before Create.
    void SetBitmap(HBITMAP bitmap) { m_bitmap = bitmap; }
    // A visible child at the rectangle's origin, one frame in size.
    BOOL Create(const RECT& rect, CWnd* parent, UINT id);

    int GetState() const { return m_state; }
    int GetPressMemory() const { return m_pressMemory; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    DECLARE_MESSAGE_MAP()

private:
    void Show(int state);
    bool Inside(CPoint point) const;

    HBITMAP m_bitmap {};
    HDC m_memory {};
    HGDIOBJ m_previous {};
    int m_frameWidth { 0 };
    int m_frameHeight { 0 };
    int m_state { Normal };
    // 0 none, 1 pressed inside, 2 pressed and the pointer left.
    int m_pressMemory { 0 };
};

}  // namespace Veko::Strategy
