/*
 * Holds the application object's start-up, shutdown and tool menu options. The constructor
 * publishes the object for GetFrameApp, InitInstance loads the configuration and user settings,
 * and ExitInstance frees the notice window. LoadToolMenuOptions has to run before the tool menu
 * lookups find anything, since they read only the members it fills.
 */
#include "frame/app/CZRFrameApp.h"

#include "frame/menus/FrameMenuKeyboard.h"
#include "platform/paths.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/files/JsonFile.h"
#include "sdk/json/json_helpers.h"
#include "sdk/window/ContentWindowI.h"

namespace {

// The framework's restart-manager flag: restart only.
constexpr DWORD RestartOnly = 1;

CZRFrameApp* g_frameApp { nullptr };

// An integer, or a whole number in the 32-bit range; 0 for anything else, absence included.
int CtrlIdOf(const Json::Value& item)
{
    const Json::Value& id = JsonGetMember(item, L"CtrlID");
    return id.isInt() ? id.asInt() : 0;
}

}  // namespace

CZRFrameApp::CZRFrameApp()
{
    m_dwRestartManagerSupportFlags = RestartOnly;
    // The first object built becomes the one GetFrameApp returns; the destructor clears the
    // pointer only if it still names that object.
    if (!g_frameApp) g_frameApp = this;
    // The frame's menus let the screen-capture key through from the first menu on.
    InstallFrameMenuKeyboard();
}

CZRFrameApp::~CZRFrameApp()
{
    m_functionList.clear();
    m_userSettings.webMenuItems.clear();
    m_userSettings = {};
    m_mainDesktop = {};
    for (Json::Value* member : { &m_systemPageList, &m_systemPageFile, &m_navigationBarCfg, &m_ownPageList,
                                 &m_toolMenuURLs, &m_toolMenuItems, &m_relativeWinCfg })
        *member = Json::Value();
    if (g_frameApp == this) g_frameApp = nullptr;
}

BOOL CZRFrameApp::InitInstance()
{
    CWinApp::InitInstance();
    m_pNoticeWnd = nullptr;
    // Common controls, the control container and the visual manager need no set-up here.
    if (m_relativeWinCfg.isNull()) {
        const std::wstring path = platform::JoinPath(platform::GetCfgFolder(), L"\\UICfg\\RelativeWinCfg.json");
        m_relativeWinCfg = Veko::Utility::ReadJsonFile(path, {});
    }
    LoadUserSettings(m_userSettings);
    return TRUE;
}

BOOL CZRFrameApp::PreTranslateMessage(MSG* pMsg) { return CWinThread::PreTranslateMessage(pMsg); }

int CZRFrameApp::ExitInstance()
{
    if (m_pNoticeWnd) {
        // The notice window's class must not free itself when destroyed, because the delete below
        // follows.
        m_pNoticeWnd->DestroyWindow();
        delete m_pNoticeWnd;
        m_pNoticeWnd = nullptr;
    }
    return CWinApp::ExitInstance();
}

void CZRFrameApp::LoadToolMenuOptions()
{
    const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
    // Without the service the options loaded earlier stay in place; with a service but no tree
    // they are replaced by lookups in a null value.
    if (!options) return;
    const Json::Value* tree = options->GetOptionTree();
    const Json::Value& toolMenu = tree ? JsonGetMember(*tree, L"ToolMenu") : Json::Value::null;
    m_toolMenuURLs = JsonGetMember(toolMenu, L"URL");
    m_toolMenuItems = JsonGetMember(toolMenu, L"Menus");
}

// Writes url only on success, so a caller's default survives a missing, empty or non-text entry.
bool CZRFrameApp::GetToolMenuURL(const std::wstring& name, std::wstring& url) const
{
    const Json::Value& member = JsonGetMember(m_toolMenuURLs, name);
    if (!member.isString() || member.asString().empty()) return false;
    url = member.asString();
    return true;
}

// Replaces whole menu items by the options that carry the same CtrlID and tells whether any was
// replaced.
bool CZRFrameApp::ApplyToolMenuOverrides(Json::Value& menuItems) const
{
    if (m_toolMenuItems.isNull()) return false;
    if (!menuItems.isArray() && !menuItems.isObject()) return false;
    const bool optionsIterable = m_toolMenuItems.isArray() || m_toolMenuItems.isObject();
    bool replaced = false;
    for (auto item = menuItems.begin(); item != menuItems.end(); ++item) {
        if (!optionsIterable) break;
        // The id is read before any replacement, and the inner loop does not stop at a match, so
        // the last one wins: for item 5 and options 5 (A), 7 (B), 5 (C), the item ends as C.
        const int id = CtrlIdOf(*item);
        for (auto option = m_toolMenuItems.begin(); option != m_toolMenuItems.end(); ++option) {
            if (CtrlIdOf(*option) != id) continue;
            *item = *option;
            replaced = true;
        }
    }
    return replaced;
}

CZRFrameApp* GetFrameApp() { return g_frameApp; }
