// The dialog templates of the cloud dialogs and the control ids the code refers to.
// RegisterCloudTemplates enters them once among the library's own resources; every cloud
// dialog calls it before it is created.
#pragma once

#include "platform/wintypes.h"

namespace zrcloud {

// The cloud login dialog.
inline constexpr UINT IDD_CLOUD_LOGIN = 5002;
inline constexpr int IDC_CLOUD_PHONE = 6011;
inline constexpr int IDC_CLOUD_PASSWORD = 6012;
inline constexpr int IDC_CLOUD_CAPTCHA = 6013;
inline constexpr int IDC_CLOUD_LOGIN = 1;
inline constexpr int IDC_CLOUD_REGISTER = 6010;
inline constexpr int IDC_CLOUD_FORGOT = 6009;
inline constexpr int IDC_CLOUD_REMEMBER = 5027;
inline constexpr int IDC_CLOUD_AUTO = 5028;
inline constexpr int IDC_CLOUD_TITLE = 9027;
inline constexpr int IDC_CLOUD_CLOSE = 5018;
inline constexpr int IDC_CLOUD_PHONE_LABEL = 5003;
inline constexpr int IDC_CLOUD_PASSWORD_LABEL = 5001;
inline constexpr int IDC_CLOUD_CAPTCHA_LABEL = 5002;
inline constexpr int IDC_CLOUD_PICTURE = 9010;
inline constexpr int IDC_CLOUD_STATUS = 5004;
inline constexpr int IDC_CLOUD_NO_ACCOUNT = 5005;
inline constexpr int IDC_CLOUD_LEFT_AREA = 5029;

// The binding prompt; its buttons are made by the dialog.
inline constexpr UINT IDD_BINDING_PROMPT = 9000;
inline constexpr int IDC_BINDING_OK = 6021;
inline constexpr int IDC_BINDING_CANCEL = 6022;

// The message viewer.
inline constexpr UINT IDD_CLOUD_MESSAGES = 9007;
inline constexpr int IDC_MESSAGE_TEXT = 9017;
inline constexpr int IDC_MESSAGE_PREVIOUS = 6008;
inline constexpr int IDC_MESSAGE_NEXT = 6010;
inline constexpr int IDC_MESSAGE_CLOSE = 6007;
inline constexpr int IDC_MESSAGE_COUNTER = 9018;

// The manual relogin notice.
inline constexpr UINT IDD_MANUAL_RELOGIN = 9008;
inline constexpr int IDC_RELOGIN_BUTTON = 5000;

void RegisterCloudTemplates();

}  // namespace zrcloud
