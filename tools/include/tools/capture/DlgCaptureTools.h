// CDlgCaptureTools (template 9000): the capture's tools palette below the selection: five drawing
// tools, undo, copy, save and close, as image buttons with balloon tips.
//
// Threads: the user-interface thread of its capture window.
#pragma once

#include <array>

#include "platform/afx/afxdlgs.h"
#include "platform/afx/afxtooltip.h"
#include "tools/capture/CaptureButton.h"

namespace zrtools {

class CDlgCaptureScreen;

class CDlgCaptureTools : public CDialog {
public:
    static constexpr int TemplateId = 9000;
    static constexpr int Width = 251;
    static constexpr int Height = 24;
    static constexpr COLORREF FrameColour = RGB(255, 0, 255);

    explicit CDlgCaptureTools(CDlgCaptureScreen& capture);
    ~CDlgCaptureTools() override;

    static const platform::DialogTemplate& Template();
    // Made hidden, owned by the capture window.
    bool CreatePalette();
    // The button's place in the palette (client points); empty for an id not on it.
    static CRect ButtonRect(int id);
    CCaptureButton* Button(int id);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    void Act(int id);

    CDlgCaptureScreen& m_capture;
    std::array<CCaptureButton, 9> m_buttons;
    CToolTipCtrl m_tips;
};

}  // namespace zrtools
