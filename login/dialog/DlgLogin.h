// CDlgLogin: the modal quote login dialog. It takes the quote account and password, offers the
// organisation, remembering the account and password and logging in automatically, starts the
// quote login through the login service, shows the service's progress and errors on its
// status line, and ends with IDOK once the service reports that the login and the work after
// it are done; it also starts offline browsing, and opens the server choice and speed test and
// the proxy settings. It loads the second component list when a login or offline browsing
// starts. Its look comes from the theme group "行情登录".
//
// Reports: WM_LOGIN_PROGRESS, WM_LOGIN_DONE, WM_LOGIN_ERROR and WM_LOGIN_ENABLE posted by the
// service are handled before the message map; the quote session's error (10000107, normal
// centre) comes through the receiver's JSON mailbox as WM_LOGIN_NOTIFY.
//
// Threads: the user-interface thread, except OnVekoNotify (a message-centre worker), which only
// posts to the window under m_windowLock.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "controls/SkinButton.h"
#include "controls/VkImageButton.h"
#include "controls/VkStatic.h"
#include "platform/afx/afxwin.h"
#include "sdk/json/value.h"
#include "sdk/window/MsgReceiver.h"
#include "ui/CustComboBox.h"
#include "ui/DrawnTextItem.h"
#include "ui/OwnCheck.h"
#include "ui/PanelEdit.h"

namespace Gdiplus {
class Bitmap;
}

namespace Veko::Login {

inline constexpr std::uint32_t MsgSessionError = 10000107;
inline constexpr UINT_PTR AutoLoginTimer = 5012;
inline constexpr UINT AutoLoginPeriod = 500;
inline constexpr UINT RememberCommand = 10000;
inline constexpr UINT AutoLoginCommand = 10001;
inline constexpr const wchar_t* AccountPlaceholder = L"请输入行情账号";
inline constexpr const wchar_t* PasswordPlaceholder = L"请输入账号密码";
inline constexpr const wchar_t* LoginSkinGroup = L"行情登录";
inline constexpr COLORREF LoginButtonTextColor = RGB(98, 98, 98);

class CDlgLogin : public CDialogEx, public Kernel::MsgReceiver {
public:
    CDlgLogin();
    ~CDlgLogin() override;

    // A copy of the dialog parameter of ShowLoginDialog.
    void SetParameter(const Json::Value& parameter) { m_parameter = parameter; }
    // Runs with the library's own resources, whichever module state the caller has.
    INT_PTR DoModal() override;

    void EnableControls(bool enable);
    void OnLogin();
    void DoLogin();
    void OnOffline();

    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;
    BOOL PreTranslateMessage(MSG* message) override;

    // What the dialog shows, for its owner and its tests.
    const std::wstring& StatusText() const { return m_statusLine.text; }
    const std::wstring& VersionText() const { return m_versionLine.text; }
    CPanelEdit& AccountInput() { return m_account; }
    CPanelEdit& PasswordInput() { return m_password; }
    COwnCheck& RememberCheck() { return m_remember; }
    COwnCheck& AutoLoginCheck() { return m_autoLogin; }
    CCustComboBox& OrgList() { return m_orgList; }
    CVkImageButton& LoginButton() { return m_loginButton; }
    const Json::Value& ServerRecord() const { return m_server; }

    // The routine CSkinButton calls to draw the close, offline, settings and speed-test buttons.
    static void DrawButton(DRAWITEMSTRUCT* item, Gdiplus::Image* picture);

protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Enter and Esc reach the dialog only through the key table and the close button.
    void OnOK() override {}
    afx_msg void OnLoginClicked() { OnLogin(); }
    afx_msg void OnOfflineClicked() { OnOffline(); }
    afx_msg void OnCloseClicked();
    afx_msg void OnSettingsClicked();
    afx_msg void OnSpeedTestClicked();
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT type);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg LRESULT OnLoginNotify(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void CreateFonts();
    void CreateInputs();
    void SetUpButtons();
    void ReadOptions();
    void PlaceControls();
    void LoadOrgList();
    void SaveAccount();
    void OnProgress(WPARAM step, LPARAM argument);
    void OnError(WPARAM textId, LPARAM enable);
    void SetStatus(const std::wstring& text, bool alwaysRepaint);
    // The text of an input; empty while it shows its placeholder.
    static std::wstring InputText(const CPanelEdit& input);
    CRect ItemRect(int id) const;
    // The dialog's background, as the buttons show it, in a bitmap of the client's size.
    void PaintButtonBackdrop(HDC dc, const CRect& client) const;

    CCustComboBox m_orgList;
    CPanelEdit m_account { false };
    CPanelEdit m_password { true };
    COwnCheck m_remember { RememberCommand };
    COwnCheck m_autoLogin { AutoLoginCommand };
    DrawnTextItem m_statusLine;
    DrawnTextItem m_versionLine;
    CSkinButton m_closeButton;
    CSkinButton m_offlineButton;
    CSkinButton m_settingsButton;
    CSkinButton m_speedButton;
    CVkStatic m_title;
    std::wstring m_accountText;
    std::wstring m_passwordText;
    Json::Value m_server;
    CFont m_optionsFont;
    CFont m_loginFont;
    std::wstring m_orgCode;
    std::wstring m_orgName;
    std::wstring m_productVersion;
    std::wstring m_productName;
    Gdiplus::Bitmap* m_background { nullptr };
    Gdiplus::Bitmap* m_closePicture { nullptr };
    Gdiplus::Bitmap* m_accountIcon { nullptr };
    Gdiplus::Bitmap* m_passwordIcon { nullptr };
    COLORREF m_borderColor { 0 };
    bool m_hasBorderColor { false };
    bool m_notLoggedIn { true };
    CVkImageButton m_loginButton;

    Json::Value m_parameter;
    std::mutex m_windowLock;
    HWND m_window {};
};

// Runs CDlgLogin modally with the parameter; its result.
INT_PTR RunDlgLogin(const Json::Value& parameter);

}  // namespace Veko::Login
