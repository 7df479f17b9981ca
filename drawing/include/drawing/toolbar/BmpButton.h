// CBmpButton: the drawing toolbar's close button, a plain window showing one of the three
// pictures of a strip (normal, hover, pressed, side by side). A release over the button while it
// shows the pressed picture posts BmpButtonClickMsg (wParam the control id, lParam 0) to the
// parent; dragging out and back in while held restores the pressed picture. The picture is drawn
// while the background is erased, sized by the screen's horizontal DPI factor when scaling is on
// (the drawing toolbar's copy; the strategy dialogs' copy keeps the strip's own size).
//
// User-interface thread only. The button owns its bitmap.
#pragma once

#include <string>

#include "platform/afx/afxmsg.h"
#include "platform/afx/afxwin.h"

namespace Veko::LineKit {

inline constexpr UINT BmpButtonClickMsg = 2025;
inline constexpr UINT BmpButtonId = 1001;

class CBmpButton : public CWnd {
    DECLARE_DYNAMIC(CBmpButton)
public:
    explicit CBmpButton(bool scaleByDpi = true) : m_scaleByDpi(scaleByDpi) {}
    ~CBmpButton() override;

    // Takes the bitmap over; set before the window is made.
    void SetBitmap(HBITMAP bitmap);
    // A visible child of `id` at the rectangle's origin, one picture large.
    BOOL Create(CWnd* parent, UINT id, const RECT& rect);
    // The strip read from a bitmap file, as child 1001 at horizontal position x; FALSE (and no
    // window) when the file does not give a bitmap of three pictures.
    BOOL CreateFromFile(const std::wstring& path, int x, CWnd* parent);

    // 0 normal, 1 hover, 2 pressed.
    int GetState() const { return m_state; }
    SIZE GetFrameSize() const { return { m_frameWidth, m_frameHeight }; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnDestroy();

private:
    enum State { Normal = 0, Hover = 1, Pressed = 2 };
    enum PressMemory { NotPressed = 0, PressedInside = 1, PressedAndLeft = 2 };

    bool Inside(CPoint point) const;
    void Show(int state);
    void Release();

    const bool m_scaleByDpi;
    HBITMAP m_bitmap {};
    HDC m_memory {};
    HGDIOBJ m_oldBitmap {};
    int m_frameWidth { 0 };
    int m_frameHeight { 0 };
    int m_shownWidth { 0 };
    int m_shownHeight { 0 };
    int m_state { Normal };
    int m_pressMemory { NotPressed };

    DECLARE_MESSAGE_MAP()
};

}  // namespace Veko::LineKit
