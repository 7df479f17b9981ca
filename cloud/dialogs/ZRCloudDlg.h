// CZRCloudDlg: the modal cloud login. The user logs in with a phone number and a password
// (and the digits of a picture once the server asks for one); the form goes through the cloud
// service's queue, whose answers come back as WM_CLOUD_HTTP_RESULT. A success hands the user
// to the service, announces the login (58007041, once) and closes the dialog on the third tick
// of timer 1001. "立即注册" and "忘记密码" end the dialog and then open the registration or the
// password reset dialog, deferred.
//
// The configuration is the active trade account's seat group's, else the service's last or
// current one. While the dialog is open its window is the component's open login dialog, and
// the component leaves the cloud's answers to it.
//
// Threads: the user-interface thread only.
#pragma once

#include <memory>
#include <string>

#include "controls/SkinButton2.h"
#include "controls/VkButton2.h"
#include "controls/VkPassEditEx2.h"
#include "dialogs/CloudDialogParts.h"
#include "platform/afx/afxdlgs.h"
#include "platform/afx/afxgdi.h"
#include "sdk/json/value.h"

namespace Gdiplus {
class Bitmap;
}

namespace zrcloud {

inline constexpr UINT_PTR CloseTimer = 1001;
inline constexpr UINT CloseTimerPeriod = 500;
inline constexpr std::size_t StatusLineMax = 256;
inline constexpr const wchar_t* PhonePlaceholder = L"请输入您的手机号码";
inline constexpr const wchar_t* PasswordPlaceholder = L"请输入您的登录密码";
inline constexpr const wchar_t* CaptchaPlaceholder = L"请输入图形验证码";

class CZRCloudDlg : public CDialogEx {
public:
    explicit CZRCloudDlg(CWnd* parent = nullptr);
    ~CZRCloudDlg() override;

    // Runs with the library's own resources, whichever module state the caller has.
    INT_PTR DoModal() override;
    BOOL PreTranslateMessage(MSG* message) override;

    void OnLogin();
    void RequestCaptcha();

    // What the dialog shows and holds, for its tests.
    std::wstring StatusText() const;
    bool IsBusy() const { return m_busy; }
    bool IsLoggedIn() const { return m_loggedIn; }
    bool CaptchaShown() const;
    const std::wstring& CaptchaId() const { return m_picture.Id(); }
    const Json::Value& Config() const { return m_config; }
    bool HasCaptchaPicture() const { return m_picture.HasPicture(); }
    CVkPassEditEx2& PhoneEdit() { return m_phone; }
    CVkPassEditEx2& PasswordEdit() { return m_password; }
    CVkPassEditEx2& CaptchaEdit() { return m_captcha; }

protected:
    BOOL OnInitDialog() override;

    afx_msg void OnLoginClicked() { OnLogin(); }
    afx_msg void OnCaptchaClicked() { RequestCaptcha(); }
    afx_msg void OnRegisterClicked();
    afx_msg void OnForgotClicked();
    afx_msg void OnRememberClicked();
    afx_msg void OnAutoLoginClicked();
    afx_msg void OnCloseClicked();
    afx_msg void OnPhoneFocus();
    afx_msg void OnPhoneBlur();
    afx_msg void OnPasswordFocus();
    afx_msg void OnPasswordBlur();
    afx_msg void OnCaptchaFocus();
    afx_msg void OnCaptchaBlur();
    afx_msg LRESULT OnCloudResult(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnPaint();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT type);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnKeyDown(UINT key, UINT, UINT);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void ApplyTheme();
    void SetPlaceholders();
    void ResolveConfig();
    void EnableLinks(bool enable);
    void SetStatus(const std::wstring& text);
    void ShowCaptchaRow();
    void OnCaptchaAnswer(const Json::Value& content);
    void OnLoginAnswer(const Json::Value& content);
    // Ends the dialog, then runs the instruction on the user-interface thread later.
    void LeaveFor(const wchar_t* instruction);
    void Paint(HDC dc, const CRect& client);

    CVkPassEditEx2 m_phone;
    CVkPassEditEx2 m_password;
    CVkPassEditEx2 m_captcha;
    CSkinButton2 m_loginButton;
    CSkinButton2 m_registerButton;
    CSkinButton2 m_forgotButton;
    CSkinButton2 m_closeButton;
    CSkinButton2 m_pictureButton;
    CVkButton2 m_remember;
    CVkButton2 m_autoLogin;
    CStatic m_captchaLabel;
    CStatic m_status;

    Json::Value m_config;
    std::wstring m_certUrl;
    std::wstring m_brokerId;
    std::wstring m_tradeUrl;
    std::wstring m_seatGroup;
    Json::Value m_lastUser;
    CaptchaPicture m_picture;
    Gdiplus::Bitmap* m_background { nullptr };  // the theme's
    bool m_busy { false };
    bool m_loggedIn { false };
    int m_ticks { 0 };
    HFONT m_titleFont {};
    CFont m_editFont;
    HBRUSH m_white {};
};

}  // namespace zrcloud
