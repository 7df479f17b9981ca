// CDlgLock: the trade screen lock (template 4002), the child that the trade panel's container
// lays over its panes while the trade engine reports trading as locked. With an active trade
// account it asks for the account's trade password and a four-digit code; without one it is a
// trade-login placeholder (only "交易登录" and the minimise button show).
//
// An unlock attempt checks the code first (a wrong code never reaches the password), then the
// password scrambled under the account's option "249" against its option "58". A success clears
// "UnLockFailTimes" and "Lock" and posts 58007009. With the configuration's failure limit on,
// wrong passwords count in the engine's "UnLockFailTimes"; the one after the last chance logs
// to every account, tells the user and leaves trading ("HideFrameCW" CWVKTFrame and VKTTradeMini,
// "ExitTrade" without asking). An attempt while the engine or the configuration is missing fails
// without counting. The typed password lives only in wiped buffers and is never logged.
//
// Enter in the password edit moves to the code edit; Enter in the code edit tries to unlock;
// Escape and Enter never close the dialog. User-interface thread only.
#pragma once

#include <array>
#include <utility>

#include "controls/SkinButton2.h"
#include "controls/VkEdit.h"
#include "controls/VkImageButton2.h"
#include "controls/VkPassEdit2.h"
#include "controls/VkStatic.h"
#include "controls/VkVerifyStatic.h"
#include "platform/afx/afxdlgs.h"

namespace vktframe::trade {

inline constexpr UINT LockFrameId = 2310;
inline constexpr UINT LockHeadlineId = 1040;
inline constexpr UINT LockPasswordLabelId = 2005;
inline constexpr UINT LockPasswordId = 971;
inline constexpr UINT LockCodeLabelId = 2355;
inline constexpr UINT LockCodeId = 1211;
inline constexpr UINT LockVerifyId = 1215;
inline constexpr UINT LockUnlockId = 1;
inline constexpr UINT LockCancelId = 2;
inline constexpr UINT LockExitId = 1156;
inline constexpr UINT LockStatusId = 2050;
inline constexpr UINT LockMinimiseId = 7000;
inline constexpr UINT LockLoginId = 7002;

class CDlgLock : public CDialogEx {
public:
    CDlgLock();
    ~CDlgLock() override;

    // A modeless child of `parent`.
    BOOL Create(CWnd* parent);
    BOOL PreTranslateMessage(MSG* msg) override;

    // The count as this dialog last wrote it.
    int FailureCount() const { return m_failures; }
    CVkPassEdit2& PasswordEdit() { return m_password; }
    CVkEdit2& CodeEdit() { return m_code; }
    CVkVerifyStatic2& Verify() { return m_verify; }
    CVkStatic2& StatusLine() { return m_status; }

protected:
    BOOL OnInitDialog() override;
    // Focus dispatch: "取消" resets, "退出" leaves trading, anything else tries to unlock.
    void OnOK() override;
    // Resets the form; never closes the dialog.
    void OnCancel() override;

    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
    afx_msg void OnUnlockButton();
    afx_msg void OnCancelButton();
    afx_msg void OnMinimise();
    afx_msg void OnExitButton();
    afx_msg void OnLoginButton();
    afx_msg LRESULT OnKeyboardShow(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void ApplyVisibility();
    void TryUnlock();
    // The typed password against the active account's stored one; logs "交易解锁成功" on a match.
    bool CheckPassword(const wchar_t* typed, int length);
    void ExitTrading();
    void ClearForm();
    void AfterWrongPassword();
    // The forced exit after the last chance.
    void ForceExit(const Json::Value& active);
    void NewCode();

    CVkStatic2 m_headline;
    CVkStatic2 m_passwordLabel;
    CVkStatic2 m_codeLabel;
    CVkStatic2 m_status;
    CVkPassEdit2 m_password;
    CVkEdit2 m_code;
    CVkVerifyStatic2 m_verify;
    CVkImageButton2 m_unlock;
    CVkImageButton2 m_cancel;
    CVkImageButton2 m_exit;
    CSkinButton2 m_minimise;
    CSkinButton2 m_login;
    std::array<std::pair<UINT, RECT>, 12> m_rects {};
    int m_failures { 0 };
    HBRUSH m_background {};
    HBRUSH m_sunken {};
    COLORREF m_sunkenColour {};
    COLORREF m_textColour {};
};

}  // namespace vktframe::trade
