// CVkCheckBox2: a check box on a plain window of its own class "CheckBoxEx" (no background
// brush). Its mark is one of the eight frames of a GDI+ picture (unchecked normal, hover,
// pressed, checked normal, hover, pressed, unchecked disabled, checked disabled) drawn h x h for
// a control h pixels high, with the caption 10 pixels after it. A press runs the control's own
// capture loop; a release inside toggles the check and sends WM_COMMAND with BN_CLICKED to the
// owner window, else the parent. The picture is borrowed. UI thread only.
#pragma once

#include "controls/ControlsExport.h"
#include "platform/afx/afxgdi.h"
#include "platform/afx/afxwin.h"

namespace Gdiplus {
class Image;
}

class ZRCTRLS_API CVkCheckBox2 : public CWnd {
    DECLARE_DYNAMIC(CVkCheckBox2)
public:
    static constexpr const wchar_t* ClassName = L"CheckBoxEx";
    static constexpr COLORREF DisabledText = RGB(128, 128, 128);

    CVkCheckBox2();
    ~CVkCheckBox2() override;

    bool GetCheck() const { return m_bChecked; }
    // Repaints; sends nothing.
    void SetCheck(bool checked);
    // Replaces the caption font; no redraw.
    void SetTextFont(const LOGFONTW& font);
    // The height of the font made when the window is created.
    void SetFontHeight(long height) { m_nFontHeight = static_cast<int>(height); }
    void SetTextColor(COLORREF color) { m_clrText = color; }
    void SetCheckImage(Gdiplus::Image* image) { m_pCheckImage = image; }
    // The press loop: runs while the control holds the capture. Leaves without touching the
    // object when the window is destroyed meanwhile, and puts back a WM_QUIT it takes.
    void SwitchStatus(const POINT& point);

    // Registers "CheckBoxEx" for this library unless it exists.
    static BOOL RegisterWindowClass();

protected:
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void MakeDefaultFont();
    void Paint();
    int Frame() const;
    void EndPress(bool toggled);
    void Notify();

    CFont m_font;
    int m_nFontHeight { 12 };
    COLORREF m_clrText { 0 };
    Gdiplus::Image* m_pCheckImage { nullptr };
    bool m_bHover { false };
    bool m_bPressed { false };
    bool m_bChecked { false };
    bool m_bTracking { false };
};
