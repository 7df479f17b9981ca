// CCloudCodeDlg: what the cloud registration and the password reset share. A phone number, a
// picture code (asked for at once and on its button), an SMS code asked for with the phone and
// the picture's digits ("//registerByCode", msgId 4; the button counts 30 seconds down meanwhile),
// a new password twice, and a submit whose form the derived dialog names. The configuration is
// the active trade account's seat group's, else the service's last or current one (not handed
// back). "点击返回登录" ends the dialog and then opens the cloud login, deferred.
//
// Threads: the user-interface thread only; the cloud's answers come as WM_CLOUD_HTTP_RESULT.
#pragma once

#include <string>

#include "controls/CustomCaptionDlg.h"
#include "controls/SkinButton2.h"
#include "controls/VkPassEditEx2.h"
#include "dialogs/CloudDialogParts.h"
#include "platform/afx/afxgdi.h"
#include "sdk/json/value.h"

namespace zrcloud {

inline constexpr UINT_PTR SmsTimer = 1001;
inline constexpr UINT SmsTimerPeriod = 1000;
inline constexpr int SmsWait = 30;
inline constexpr const wchar_t* SmsButtonText = L"点击获取";
inline constexpr const wchar_t* SmsPlaceholder = L"请输入手机校验码";
inline constexpr const wchar_t* NewPasswordPlaceholder = L"请设置登录密码";
inline constexpr const wchar_t* AgainPlaceholder = L"请再次输入密码";

class CCloudCodeDlg : public CCustomCaptionDlg {
public:
    CCloudCodeDlg(UINT templateId, CWnd* parent);
    ~CCloudCodeDlg() override;

    INT_PTR DoModal() override;
    LRESULT OnThemeChanged(UINT, LPARAM) override;
    BOOL PreTranslateMessage(MSG* message) override;
    void PaintMem() override;

    void RequestCaptcha();
    void RequestSms();
    void Submit();

    // What the dialog shows and holds, for its tests.
    int Countdown() const { return m_countdown; }
    std::wstring ItemText(int id) const;
    bool ItemShown(int id) const;
    const std::wstring& CaptchaId() const { return m_picture.Id(); }
    bool HasCaptchaPicture() const { return m_picture.HasPicture(); }
    CVkPassEditEx2& PhoneEdit() { return m_phone; }
    CVkPassEditEx2& SecondPasswordEdit() { return m_again; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override { Submit(); }

    // The submit's path and message id, the prefix of a transport error by message id, and
    // the handling of the submit's answer.
    virtual const wchar_t* SubmitPath() const = 0;
    virtual int SubmitId() const = 0;
    virtual std::wstring ErrorPrefix(int msgId) const = 0;
    virtual void OnSubmitAnswer(const Json::Value& content) = 0;

    // The success text and the back link, or the status line.
    void ShowOutcome(bool success, const std::wstring& successText, const std::wstring& status);
    // The SMS button back to "点击获取", enabled, its countdown at `value`.
    void StopCountdown(int value);
    void SetLinkLook(CSkinButton2& link);
    COLORREF TextColour() const { return m_textColour; }

    afx_msg void OnPictureClicked() { RequestCaptcha(); }
    afx_msg void OnSmsClicked() { RequestSms(); }
    afx_msg void OnBackClicked();
    afx_msg void OnEditFocus(UINT id);
    afx_msg void OnEditBlur(UINT id);
    afx_msg LRESULT OnCloudResult(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT type);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    CVkPassEditEx2 m_phone;
    CVkPassEditEx2 m_captcha;
    CVkPassEditEx2 m_sms;
    CVkPassEditEx2 m_password;
    CVkPassEditEx2 m_again;
    CSkinButton2 m_submit;
    CSkinButton2 m_pictureButton;
    CSkinButton2 m_smsButton;
    CSkinButton2 m_back;
    CStatic m_status;
    CStatic m_success;

    std::wstring m_certUrl;
    std::wstring m_brokerId;

private:
    CVkPassEditEx2* EditOf(UINT id);
    static const wchar_t* PlaceholderOf(UINT id);
    static bool IsPassword(UINT id);

    CaptchaPicture m_picture;
    int m_countdown { SmsWait };
    CFont m_editFont;
    COLORREF m_textColour { RGB(208, 212, 218) };
};

}  // namespace zrcloud
