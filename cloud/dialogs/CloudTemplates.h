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

// The registration (5003) and the password reset (5004): the same edits and buttons.
inline constexpr UINT IDD_CLOUD_REGISTER = 5003;
inline constexpr UINT IDD_CLOUD_PASSWORD = 5004;
inline constexpr int IDC_CODE_PHONE = 6011;
inline constexpr int IDC_CODE_CAPTCHA = 6013;
inline constexpr int IDC_CODE_PICTURE = 9010;
inline constexpr int IDC_CODE_SMS = 6014;
inline constexpr int IDC_CODE_SMS_BUTTON = 6018;
inline constexpr int IDC_CODE_PASSWORD = 6015;
inline constexpr int IDC_CODE_PASSWORD_AGAIN = 6016;
inline constexpr int IDC_CODE_SUBMIT = 1;
inline constexpr int IDC_CODE_BACK = 6019;
inline constexpr int IDC_CODE_STATUS = 5004;
inline constexpr int IDC_CODE_SUCCESS = 5005;
inline constexpr int IDC_REGISTER_AGREE = 6017;
inline constexpr int IDC_REGISTER_TERMS = 9011;
inline constexpr int IDC_REGISTER_NOTE = 9026;

// The account manager; its list is made by the dialog.
inline constexpr UINT IDD_CLOUD_ACCOUNTS = 9001;
inline constexpr int IDC_ACCOUNTS_UNBIND = 9007;
inline constexpr int IDC_ACCOUNTS_BIND = 9008;
inline constexpr int IDC_ACCOUNTS_STATUS = 5004;
inline constexpr int IDC_ACCOUNTS_LIST = 9006;

// The cloud service dialog.
inline constexpr UINT IDD_CLOUD_SERVICE = 9002;
inline constexpr int IDC_SERVICE_ACCOUNT = 5003;
inline constexpr int IDC_SERVICE_PASSWORD = 9005;
inline constexpr int IDC_SERVICE_LOGOUT = 9004;
inline constexpr int IDC_SERVICE_UPLOAD = 9001;
inline constexpr int IDC_SERVICE_DOWNLOAD = 9002;
inline constexpr int IDC_SERVICE_BIND = 9003;
inline constexpr int IDC_SERVICE_UPLOAD_PLACE = 9030;
inline constexpr int IDC_SERVICE_DOWNLOAD_PLACE = 9031;
inline constexpr int IDC_SERVICE_BIND_PLACE = 9032;
inline constexpr int IDC_SERVICE_STATUS = 5004;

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

// The hidden window of the pushed messages.
inline constexpr UINT IDD_MESSAGE_PUMP = 9005;

// The manual relogin notice.
inline constexpr UINT IDD_MANUAL_RELOGIN = 9008;
inline constexpr int IDC_RELOGIN_BUTTON = 5000;

void RegisterCloudTemplates();

}  // namespace zrcloud
