/*
 * Matches the answers to cancel requests with the keys that wait for them, even when an answer
 * arrives before its key is registered. The order of calls is BeginCancelRequest, the sending
 * itself, AddPendingCancel, EndCancelRequest, while the receiving side calls TakePendingCancel.
 * One lock guards the pending keys, the early answers and the count of requests being sent. The
 * free functions reach the same methods through the current app object.
 */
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

// Null when the module's current app is not a CZRGraphApp; the free functions below then do
// nothing, or answer nullopt or false.
CZRGraphApp* CZRGraphApp::Instance() { return dynamic_cast<CZRGraphApp*>(AfxGetStaticModuleState()->m_pCurrentWinApp); }

BOOL CZRGraphApp::InitInstance()
{
    CWinApp::InitInstance();
    if (m_relativeWinCfg.isNull())
        m_relativeWinCfg = Veko::Utility::ReadJsonFile(GetCfgFolder() + L"/UICfg/RelativeWinCfg.json", {});
    return TRUE;
}

// Returns an answer that came early and leaves the key unregistered; nullopt means the key is now
// pending. Search and insert share one lock, so no answer can slip in between them.
std::optional<std::wstring> CZRGraphApp::AddPendingCancel(const std::wstring& key)
{
    std::lock_guard guard(m_pendingLock);
    for (auto early = m_earlyAnswers.begin(); early != m_earlyAnswers.end(); ++early) {
        if (early->first != key) continue;
        std::wstring answer = std::move(early->second);
        m_earlyAnswers.erase(early);
        return answer;
    }
    m_pendingCancels.insert(key);
    return std::nullopt;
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

bool CZRGraphApp::TakePendingCancel(const std::wstring& key, const std::wstring& answer)
{
    std::lock_guard guard(m_pendingLock);
    if (m_pendingCancels.erase(key) != 0) return true;
    // Only while a request is being sent can an unknown key be one that is about to be registered.
    // A full list drops its oldest answer.
    if (m_cancelsSending > 0 && !key.empty()) {
        if (m_earlyAnswers.size() >= EarlyAnswerLimit) m_earlyAnswers.pop_front();
        m_earlyAnswers.emplace_back(key, answer);
    }
    return false;
}

void CZRGraphApp::BeginCancelRequest()
{
    std::lock_guard guard(m_pendingLock);
    ++m_cancelsSending;
}

void CZRGraphApp::EndCancelRequest()
{
    std::lock_guard guard(m_pendingLock);
    // With two requests open, the first end takes the count from 2 to 1 and keeps the answers; the
    // second clears them. An unmatched end leaves the count at zero.
    if (m_cancelsSending > 0 && --m_cancelsSending == 0) m_earlyAnswers.clear();
}

std::optional<std::wstring> AddPendingCancel(const std::wstring& key)
{
    CZRGraphApp* app = CZRGraphApp::Instance();
    return app ? app->AddPendingCancel(key) : std::nullopt;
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

bool TakePendingCancel(const std::wstring& key, const std::wstring& answer)
{
    CZRGraphApp* app = CZRGraphApp::Instance();
    return app && app->TakePendingCancel(key, answer);
}

void BeginCancelRequest()
{
    if (CZRGraphApp* app = CZRGraphApp::Instance()) app->BeginCancelRequest();
}

void EndCancelRequest()
{
    if (CZRGraphApp* app = CZRGraphApp::Instance()) app->EndCancelRequest();
}

}  // namespace zrgraph
