#include "charts/component/ZRGraphApp.h"

#include "charts/component/GraphMenuKeyboard.h"

#include "sdk/files/JsonFile.h"
#include "sdk/kernel/ContainerAccess.h"

namespace zrgraph {

CZRGraphApp::CZRGraphApp()
{
    // Keys go to an open menu's window only, from the first menu on.
    InstallGraphMenuKeyboard();
}

CZRGraphApp::~CZRGraphApp() = default;

CZRGraphApp* CZRGraphApp::Instance() { return dynamic_cast<CZRGraphApp*>(AfxGetStaticModuleState()->m_pCurrentWinApp); }

BOOL CZRGraphApp::InitInstance()
{
    CWinApp::InitInstance();
    if (m_relativeWinCfg.isNull())
        m_relativeWinCfg = Veko::Utility::ReadJsonFile(GetCfgFolder() + L"/UICfg/RelativeWinCfg.json", {});
    return TRUE;
}

void CZRGraphApp::AddPendingCancel(const std::wstring& key)
{
    std::lock_guard guard(m_pendingLock);
    m_pendingCancels.insert(key);
}

bool CZRGraphApp::IsPendingCancel(const std::wstring& key)
{
    std::lock_guard guard(m_pendingLock);
    return m_pendingCancels.count(key) != 0;
}

void CZRGraphApp::RemovePendingCancel(const std::wstring& key)
{
    std::lock_guard guard(m_pendingLock);
    m_pendingCancels.erase(key);
}

bool CZRGraphApp::TakePendingCancel(const std::wstring& key)
{
    std::lock_guard guard(m_pendingLock);
    return m_pendingCancels.erase(key) != 0;
}

void AddPendingCancel(const std::wstring& key)
{
    if (CZRGraphApp* app = CZRGraphApp::Instance()) app->AddPendingCancel(key);
}

bool IsPendingCancel(const std::wstring& key)
{
    CZRGraphApp* app = CZRGraphApp::Instance();
    return app && app->IsPendingCancel(key);
}

void RemovePendingCancel(const std::wstring& key)
{
    if (CZRGraphApp* app = CZRGraphApp::Instance()) app->RemovePendingCancel(key);
}

bool TakePendingCancel(const std::wstring& key)
{
    CZRGraphApp* app = CZRGraphApp::Instance();
    return app && app->TakePendingCancel(key);
}

}  // namespace zrgraph
