// CFrameStatic: a thin frame, optionally filled, or horizontal rules when it is less than
// three pixels high. A fill colour of 0 means no fill, so pure black cannot fill it.
// UI thread only.
#pragma once

#include "controls/ControlsExport.h"
#include "platform/afx/afxctrls.h"

class ZRCTRLS_API CFrameStatic : public CStatic {
    DECLARE_DYNAMIC(CFrameStatic)
public:
    CFrameStatic() = default;
    ~CFrameStatic() override = default;

    void SetFrameColor(COLORREF color) { m_frameColor = color; }
    void SetBKColor(COLORREF color) { m_fillColor = color; }
    // The argument becomes the fill colour: 0 turns the fill off.
    void EnableDrawBK(int enable) { m_fillColor = static_cast<COLORREF>(enable); }

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    COLORREF m_frameColor { RGB(207, 207, 207) };
    COLORREF m_fillColor { 0 };
};
