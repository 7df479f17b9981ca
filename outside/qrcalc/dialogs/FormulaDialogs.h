// The engine's own dialogs behind CalcInterface's Popup operations: the indicator manager, the
// formula editor, the parameter dialog and the usage help. Each runs modally, owned by the
// active window, and returns when it is closed; the control ids are here for the tests.
#pragma once

namespace qrcalc::dialogs {

inline constexpr const wchar_t* ManageCaption = L"指标管理";
inline constexpr const wchar_t* EditCaption = L"修改公式";
inline constexpr const wchar_t* ParamCaption = L"指标参数";
inline constexpr const wchar_t* HelpCaption = L"用法介绍";
// The caption of every message box of the dialogs.
inline constexpr const wchar_t* NoticeCaption = L"提示";

enum ControlId : int {
    // Parameter dialog; rows are the visible parameters in order.
    IDC_PARAM_TITLE = 1000,
    IDC_PARAM_NAME0 = 1010,
    IDC_PARAM_VALUE0 = 1030,
    IDC_PARAM_RANGE0 = 1050,
    IDC_PARAM_SAME = 1070,
    IDC_PARAM_DEFAULTS = 1071,

    // Formula editor; parameter rows 0 to 15.
    IDC_EDIT_NAME = 1100,
    IDC_EDIT_TITLE = 1101,
    IDC_EDIT_GROUP = 1102,
    IDC_EDIT_PLACE = 1103,
    IDC_EDIT_UNLISTED = 1104,
    IDC_EDIT_HIDDEN = 1105,
    IDC_EDIT_PNAME0 = 1120,
    IDC_EDIT_PDEFAULT0 = 1140,
    IDC_EDIT_PMIN0 = 1160,
    IDC_EDIT_PMAX0 = 1180,
    IDC_EDIT_PHIDDEN0 = 1200,
    IDC_EDIT_REFLINES = 1220,
    IDC_EDIT_BODY = 1221,
    IDC_EDIT_HELP = 1222,
    IDC_EDIT_TEST = 1223,

    // Indicator manager.
    IDC_MANAGE_GROUPS = 1300,
    IDC_MANAGE_LIST = 1301,
    IDC_MANAGE_NEW = 1302,
    IDC_MANAGE_EDIT = 1303,
    IDC_MANAGE_DELETE = 1304,
    IDC_MANAGE_RESTORE = 1305,
    IDC_MANAGE_PARAM = 1306,
    IDC_MANAGE_HELP = 1307,

    // Usage help.
    IDC_HELP_TEXT = 1400,
};

// Nonzero when the dialog ended with OK (the manager: when it changed something); 0 when it
// did not open, for an unknown or empty number among others.
int RunManageDialog();
int RunEditDialog(int number);
int RunParamDialog(int number, unsigned short periodCode);
int RunHelpDialog(int number);

}  // namespace qrcalc::dialogs
