// CContainerDlg: the trade panel's client area (template 7010). Its two children cover it
// and one shows at a time: the docking container (7006) with the trade panes while trading is
// unlocked, the screen lock (4002) while the trade engine reports it locked (on 40158 and on
// every show; without the engine nothing changes). Layout messages 40094 and 40095 go on to the
// docking container as 40095. On close the panel's screen rectangle is kept with the engine
// under "TradeMainPos". User-interface thread only.
#pragma once

#include <memory>

#include "platform/afx/afxdlgs.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"
#include "sdk/window/ContentWindowI.h"

namespace vktframe {
class CDlgDockBar;
}

namespace vktframe::trade {

class CDlgLock;

class CContainerDlg : public CDialogEx {
public:
    CContainerDlg();
    ~CContainerDlg() override;

    // A modeless child of `parent`.
    BOOL Create(CWnd* parent);
    // Set before Create; the docking container gets it as its owner.
    void SetOwner(Veko::Utility::Handle<Veko::Interface::ContentWindowI> owner) { m_owner = std::move(owner); }
    // The docking container's stored layout; null without it.
    Json::Value GetLayout();
    // Keeps the screen rectangle as "TradeMainPos" and lets the owner go, here and in the
    // docking container.
    void SavePositionAndRelease();
    BOOL PreTranslateMessage(MSG* msg) override;

    CDlgLock* LockDialog() const { return m_lock.get(); }
    CDlgDockBar* DockBar() const { return m_dockBar.get(); }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnLockState(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLayout(WPARAM wParam, LPARAM lParam);
    // What the owner's message-centre notifications hand to the user-interface thread.
    afx_msg LRESULT OnPanelNotice(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void ApplyLockState();

    std::unique_ptr<CDlgLock> m_lock;
    std::unique_ptr<CDlgDockBar> m_dockBar;
    Veko::Utility::Handle<Veko::Interface::ContentWindowI> m_owner;
};

}  // namespace vktframe::trade
