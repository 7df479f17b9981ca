// CDlgMoney: the money dialog (template 7003) that hosts the trade add-ins' content window
// "MoneyBar_Simple" over its whole client area; it stays empty when no provider makes one.
// User-interface thread only.
#pragma once

#include "platform/afx/afxdlgs.h"
#include "sdk/core/Handle.h"
#include "sdk/window/ContentWindowI.h"

namespace vktframe::trade {

class CDlgMoney : public CDialogEx {
public:
    CDlgMoney();
    ~CDlgMoney() override;

    // A modeless child of `parent`.
    BOOL Create(CWnd* parent);
    Veko::Interface::ContentWindowI* Window() const { return m_window.get(); }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    Veko::Utility::Handle<Veko::Interface::ContentWindowI> m_window;
};

}  // namespace vktframe::trade
