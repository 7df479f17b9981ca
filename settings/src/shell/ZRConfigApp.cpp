#include "settings/shell/ZRConfigApp.h"

namespace zrconfig {

namespace {

CZRConfigApp theApp;

}  // namespace

BOOL CZRConfigApp::InitInstance()
{
    CWinApp::InitInstance();
    return TRUE;
}

CZRConfigApp& ConfigApp() { return theApp; }

std::wstring GetSystemHotKeyText() { return theApp.SystemHotKeyText; }

}  // namespace zrconfig
