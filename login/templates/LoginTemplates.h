// The dialog templates of the login dialogs and their small controls, and the control ids the
// code refers to. RegisterLoginTemplates enters them once among the library's own resources;
// every dialog of the login calls it before it is created.
#pragma once

#include "platform/wintypes.h"

namespace Veko::Login {

// Child panels of the login dialog.
inline constexpr UINT IDD_PANEL_EDIT = 5002;
inline constexpr UINT IDD_OWN_CHECK = 5004;
inline constexpr int IDC_PANEL_INNER_EDIT = 5019;
inline constexpr int IDC_OWN_CHECK_BOX = 5023;

// The login dialog.
inline constexpr UINT IDD_LOGIN = 5012;
inline constexpr int IDC_LOGIN_BUTTON = 5003;
inline constexpr int IDC_LOGIN_STATUS = 5005;
inline constexpr int IDC_LOGIN_OFFLINE = 5008;
inline constexpr int IDC_LOGIN_SETTINGS = 5011;
inline constexpr int IDC_LOGIN_VERSION = 5016;
inline constexpr int IDC_LOGIN_CLOSE = 5018;
inline constexpr int IDC_LOGIN_ACCOUNT = 5019;
inline constexpr int IDC_LOGIN_SPEED = 5020;
inline constexpr int IDC_LOGIN_TITLE = 5021;
inline constexpr int IDC_LOGIN_ORGS = 5023;
inline constexpr int IDC_LOGIN_PASSWORD = 5025;
inline constexpr int IDC_LOGIN_REMEMBER = 5027;
inline constexpr int IDC_LOGIN_AUTO = 5028;
inline constexpr int IDC_LOGIN_PICTURE = 5029;

// The proxy settings dialog.
inline constexpr UINT IDD_SET_COM = 1161;
inline constexpr int IDC_PROXY_USE = 1162;
inline constexpr int IDC_PROXY_TYPE = 1163;
inline constexpr int IDC_PROXY_ADDRESS = 1164;
inline constexpr int IDC_PROXY_PORT = 1166;
inline constexpr int IDC_PROXY_AUTH = 1171;
inline constexpr int IDC_PROXY_USER = 5022;
inline constexpr int IDC_PROXY_PASSWORD = 5025;

// The server choice and speed-test dialog.
inline constexpr UINT IDD_TEST_SPEED = 5006;
inline constexpr int IDC_SPEED_FIND = 5009;
inline constexpr int IDC_SPEED_SEARCH = 5021;
inline constexpr int IDC_SPEED_GROUPS = 5024;
inline constexpr int IDC_SPEED_SERVERS_PLACE = 5026;
inline constexpr int IDC_SPEED_TEST = 5028;
inline constexpr int IDC_SPEED_LOCK_ONLY = 5029;
inline constexpr int IDC_SPEED_CLEAR = 5030;
inline constexpr int IDC_SPEED_SERVERS = 8899;

void RegisterLoginTemplates();

}  // namespace Veko::Login
