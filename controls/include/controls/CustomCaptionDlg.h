// CCustomCaptionDlg: the first-generation base of the library's pop-up dialogs that draw their
// own title bar instead of the system caption: a themed background, a one-pixel border, a
// title strip with the window text, a close button (id 8) at its right end, and dragging by
// the strip. It sits on the shadow dialog, answers the generation query (40311) with 1 so that
// second-generation controls inside take the new look, and paints through a client-size
// surface rebuilt at each size change. A dialog of the child style has only the background and
// its children. Lengths are pixels at 96 DPI times the screen's horizontal factor f, read at
// construction, rounded. UI thread only.
#pragma once

#include <memory>

#include "controls/ShadowDlg.h"
#include "controls/SkinButton2.h"
#include "platform/afx/afxgdi.h"

namespace zrctrls {
class TabCanvas;
}

class ZRCTRLS_API CCustomCaptionDlg : public CShadowDlg {
public:
    static constexpr UINT CloseButtonId = 8;
    static constexpr COLORREF TitleTextColor = RGB(67, 67, 67);

    CCustomCaptionDlg(UINT templateId, CWnd* parent);
    ~CCustomCaptionDlg() override;

    BOOL OnInitDialog() override;

    // Draws the whole client into the surface; nothing without one.
    virtual void PaintMem();
    // Cancels the dialog.
    virtual void OnBnClickedClose();
    // Takes the close button's picture, the colours, brushes and title font from the theme;
    // answers 1.
    virtual LRESULT OnThemeChanged(UINT, LPARAM);

    const RECT& GetTitleRect() const { return m_rcTitle; }
    double GetScale() const { return m_dScale; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    bool IsChildDialog() const;
    // round(n * f), halves away from zero.
    int Scaled(double n) const;
    // The strip `height` high along the client's top inside the border, the close button
    // square at its right end.
    void LayoutTitle(int height);
    // Deletes the brush and makes it from the theme colour `name`, or the platform's
    // `fallback` colour when the theme has none.
    static void ThemeBrush(HBRUSH& brush, const wchar_t* name, int fallback);
    // The theme font `name` with its height times `factor`; none (the dialog's own font is
    // drawn then) when the theme lacks it.
    void ThemeTitleFont(const wchar_t* name, double factor);

    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT type);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    CSkinButton2 m_btnClose;
    RECT m_rcClient {};
    CFont m_fontTitle;
    RECT m_rcTitle {};
    double m_dScale { 1.0 };
    COLORREF m_clrBackground { 0 };
    COLORREF m_clrSunken { 0 };
    COLORREF m_clrTitleText { TitleTextColor };
    COLORREF m_clrTitleBack { 0 };
    std::unique_ptr<zrctrls::TabCanvas> m_surface;  // the client-size memory DC and bitmap
    HBRUSH m_brBackground;
    HBRUSH m_brSunken;
    HBRUSH m_brBorder;
    HBRUSH m_brTitle;

    // The client-size surface PaintMem draws into; null before the first size.
    HDC SurfaceDC() const;

private:
    void RebuildSurface();
};
