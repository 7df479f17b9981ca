/*
 * Keeps a pointer to the first application object constructed, which only that object's own
 * destruction clears, and looks up titles through it, giving an empty string when the object or
 * the title is missing.
 */
#include "shell/ZRFuncApp.h"

namespace zrfunc {
namespace {

CZRFuncApp* g_funcApp { nullptr };

}  // namespace

CZRFuncApp::CZRFuncApp()
{
    if (!g_funcApp) g_funcApp = this;
}

CZRFuncApp::~CZRFuncApp()
{
    if (g_funcApp == this) g_funcApp = nullptr;
}

BOOL CZRFuncApp::InitInstance()
{
    CWinApp::InitInstance();
    return TRUE;
}

CZRFuncApp* GetZRFuncApp() { return g_funcApp; }

std::wstring GetAlternativeTitle(int columnId)
{
    const CZRFuncApp* app = GetZRFuncApp();
    if (!app) return {};
    const auto found = app->alternativeTitles.find(columnId);
    return found == app->alternativeTitles.end() ? std::wstring() : found->second;
}

}  // namespace zrfunc
