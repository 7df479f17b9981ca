// CPopupDialogEx: the pop-out window of a docking container's pane (dialog template 4003),
// holding the pane's frame while the pane lives outside the container. The container creates,
// places, styles and destroys it (DlgDockBar.h). A size change places the frame's content over
// the whole client area; activation and parent notifications are swallowed; Escape and Enter
// close nothing (only the close box puts the pane back). User-interface thread only.
#pragma once

#include "platform/afx/afxdlgs.h"

namespace vktframe {

class CVekoForm;

inline constexpr UINT PopupDialogTemplateId = 4003;

class CPopupDialogEx : public CDialogEx {
public:
    CPopupDialogEx(CVekoForm* frame, CWnd* container);

    // Modeless and hidden, owned by the container.
    BOOL Create(CWnd* container);
    CVekoForm* Frame() const { return m_frame; }

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void OnOK() override {}
    void OnCancel() override {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnContextMenu(CWnd* window, CPoint point);
    afx_msg LRESULT OnClosePane(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CVekoForm* const m_frame;
};

}  // namespace vktframe
