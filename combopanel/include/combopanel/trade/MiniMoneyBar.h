// CMiniMoneyBar: the thin money bar (template 7002) that stands in for the hidden trade panel:
// the hosted money dialog (CDlgMoney) with the account's figures, the restore button 7000
// ("ShowFrameCW" CWVKTFrame, then "HideFrameCW" CWMiniMoneyBar) and the lock toggle 7001, which
// locks trading (the engine's "Lock" 1 and 58007008) or, while locked, restores the panel so that
// its screen lock unlocks; it never clears "Lock". The figures are hidden while trading is
// locked: 58007008 and 58007009 from any window reach the bar as window message 40036. 40313
// (the bar was shown or hidden) locks at once when the trade configuration locks on minimise
// and the panel is hidden.
//
// Threads: the window on the user-interface thread; the message centre's notification runs on
// its delivering thread and only posts 40036.
#pragma once

#include <memory>
#include <mutex>

#include "controls/SkinButton2.h"
#include "platform/afx/afxdlgs.h"
#include "sdk/window/MsgReceiver.h"

namespace vktframe::trade {

class CDlgMoney;

inline constexpr UINT RestoreTradeButtonId = 7000;
inline constexpr UINT LockToggleButtonId = 7001;

class CMiniMoneyBar : public CDialogEx, public Veko::Kernel::MsgReceiver {
public:
    CMiniMoneyBar();
    ~CMiniMoneyBar() override;

    // A modeless child of `parent`.
    BOOL Create(CWnd* parent);

    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

    CDlgMoney* Money() const { return m_money.get(); }
    CSkinButton2& RestoreButton() { return m_restore; }
    CSkinButton2& LockButton() { return m_lock; }
    // The toggle's picture: "锁定按钮" or "解锁按钮".
    const wchar_t* LockImageName() const { return m_lockImage; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnDestroy();
    afx_msg void OnRestoreTrade();
    afx_msg void OnLockToggle();
    afx_msg LRESULT OnMoneyShow(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMinimiseCheck(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void SetLockImage(bool locked);
    // "Lock" 1, 58007008 and the figures hidden.
    void LockTrading();
    void ShowMoney(bool show);
    void Layout();

    std::unique_ptr<CDlgMoney> m_money;
    CSkinButton2 m_restore;
    CSkinButton2 m_lock;
    const wchar_t* m_lockImage { L"解锁按钮" };
    HBRUSH m_background {};
    std::mutex m_windowLock;
    HWND m_window {};
};

}  // namespace vktframe::trade
