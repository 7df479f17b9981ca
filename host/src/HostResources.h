// The host's dialog templates, strings and control ids, registered in code as the program's
// resources.
#pragma once

#include "platform/windows.h"

namespace Veko::Host {

enum : UINT {
    IDD_ABOUTBOX = 100,
    IDS_ABOUTBOX = 101,
    IDD_TESTPANEL = 102,
    IDP_SOCKETS_INIT_FAILED = 103,
    IDD_WARING_MULTI = 129,
    IDD_LOADING = 130,
    IDR_MAINFRAME = 137,
    IDC_CHECK_CONTINUE = 1011,
    IDC_WARNING_ICON = 1013,
    IDC_LOADING_PROGRESS = 1014,
    IDC_LOADING_TEXT = 1015,
    IDC_START_CONTAINER = 1000,
    IDC_STOP_CONTAINER = 1001,
    IDC_SHOW_LOGIN = 1002,
    IDC_SHOW_FRAME = 1003,
    IDC_OPEN_CONSOLE = 1004,
    IDC_RUN_INSTRUCT = 1005,
    IDC_INSTRUCT_EDIT = 1010,
    IDM_ABOUTBOX = 16,
};

// The templates and strings above, entered into the program's resources; once is enough.
void RegisterHostResources();

}  // namespace Veko::Host
