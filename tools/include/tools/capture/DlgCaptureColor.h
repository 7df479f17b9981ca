// CDlgCaptureColor (template 9001): the capture's colour palette, below the tools palette: three
// pen widths and sixteen colours on the theme picture "屏幕截图工具".
//
// Threads: the user-interface thread of its capture window.
#pragma once

#include <optional>

#include "platform/afx/afxdlgs.h"
#include "platform/atlimage.h"

namespace zrtools {

class CDlgCaptureScreen;

// What a click at (x, y) of the palette chooses, and the frame that then marks it.
struct CaptureColourChoice {
    int width { 0 };                    // 1 to 3, or 0: no width
    std::optional<COLORREF> colour;     // a colour cell
    std::optional<RECT> frame;          // what is framed; none for the gap between
};
CaptureColourChoice ChooseCaptureColour(int x, int y);

class CDlgCaptureColor : public CDialog {
public:
    static constexpr int TemplateId = 9001;
    static constexpr COLORREF FrameColour = RGB(255, 0, 255);

    explicit CDlgCaptureColor(CDlgCaptureScreen& capture);
    ~CDlgCaptureColor() override;

    static const platform::DialogTemplate& Template();
    bool CreatePalette();
    POINT LastClick() const { return m_click; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void Apply();

    CDlgCaptureScreen& m_capture;
    POINT m_click {};
    CImage m_picture;
    HBRUSH m_ground;
};

}  // namespace zrtools
