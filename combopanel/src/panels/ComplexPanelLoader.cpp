#include "combopanel/panels/ComplexPanelLoader.h"

#include "combopanel/dock/DlgDockBar.h"
#include "combopanel/dock/DockMessages.h"
#include "combopanel/panels/PanelLog.h"
#include "combopanel/panels/PanelParams.h"
#include "platform/afx/afxwin.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/files/JsonFile.h"
#include "sdk/util/JsonGetters.h"

namespace vktframe {

CWComplexPanelLoader::CWComplexPanelLoader(const TextMap& params)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const HWND main = TakePanelParams(*this, params);
    if (!main) return;
    auto container = std::make_unique<CDlgDockBar>();
    if (!container->Create(CWnd::FromHandle(main))) return;
    container->SetOwner(Veko::Utility::Handle<Veko::Interface::ContentWindowI>(this));
    container->ShowWindow(SW_SHOW);
    m_container = std::move(container);
}

CWComplexPanelLoader::~CWComplexPanelLoader()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (m_container && m_container->GetSafeHwnd()) m_container->DestroyWindow();
    m_container.reset();
}

void CWComplexPanelLoader::Reserved0()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (m_container && m_container->GetSafeHwnd()) m_container->PostMessage(DockActivatePaneMsg, 0, 0);
}

void CWComplexPanelLoader::SetParent(HWND parent)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (m_container && m_container->GetSafeHwnd()) ::SetParent(m_container->GetSafeHwnd(), parent);
}

HWND CWComplexPanelLoader::GetParent(std::int32_t)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return m_container && m_container->GetSafeHwnd() ? ::GetParent(m_container->GetSafeHwnd()) : HWND();
}

void CWComplexPanelLoader::Redraw()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (m_container && m_container->GetSafeHwnd()) m_container->Invalidate(TRUE);
}

void CWComplexPanelLoader::Show(bool show)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    ContentWindow::Show(show);
    if (!m_container || !m_container->GetSafeHwnd()) return;
    m_container->ShowWindow(show ? SW_SHOW : SW_HIDE);
    if (show) m_container->Invalidate(TRUE);
}

void CWComplexPanelLoader::Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (m_container && m_container->GetSafeHwnd()) m_container->MoveWindow(x, y, width, height, TRUE);
}

BOOL CWComplexPanelLoader::PreTranslateMessage(MSG* msg)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return m_container && m_container->GetSafeHwnd() ? m_container->PreTranslateMessage(msg) : FALSE;
}

HWND CWComplexPanelLoader::GetHandle() const
{
    return m_container ? m_container->GetSafeHwnd() : HWND();
}

void CWComplexPanelLoader::PreDestroy(const TextMap&)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    RemoveAllMsgs();
    if (m_container) m_container->ReleaseOwner();
}

int CWComplexPanelLoader::OnMsg(UINT, WPARAM, LPARAM) { return 1; }

bool CWComplexPanelLoader::UndoWindow(TextMap& params)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (m_container) m_container->FrameBack(params);
    return false;
}

bool CWComplexPanelLoader::RedoWindow(TextMap& params)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (m_container) m_container->FrameForward(params);
    return false;
}

std::shared_ptr<std::wstring> CWComplexPanelLoader::DoCommand(const std::wstring& command, const TextMap& params)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (command == L"NewParam") LoadLayoutFile(params);
    return nullptr;
}

void CWComplexPanelLoader::LoadLayoutFile(const TextMap& params)
{
    const auto unit = GetPersistentDataUnit(0);
    if (!unit) return;
    Json::Value* const data = unit->Lock();
    const Json::Value settings = data ? *data : Json::Value();
    if (JsonGetInt(settings, L"LoadMode", 0) == 0) {
        const std::wstring path = JsonGetWString(settings, L"LoadFromFile", L"");
        const Json::Value file = path.empty() ? Json::Value() : Veko::Utility::ReadJsonFile(path, {});
        Json::Value layoutCfg = JsonGetValue(file, L"LayoutCfg", Json::Value());
        if (!path.empty() && !layoutCfg.isObject()) WritePanelLog(L"复杂组合窗口加载器: 布局文件不可用: " + path);
        if (layoutCfg.isObject()) {
            Json::Value& layout = layoutCfg[L"Layout"];
            const bool samePage = ParamText(params, L"LoadSamePage") == L"true";
            if (samePage && layout.isObject() && !layout.empty()) {
                Json::Value& info = layout[L"WinInfo"];
                if (info.isObject() && !info.empty()) info[L"WaitForOtherCW"] = L"";
            }
            if (m_container && m_container->GetSafeHwnd())
                m_container->SendMessage(DockLoadLayoutMsg, 0, reinterpret_cast<LPARAM>(&layout));
        }
    }
    unit->Unlock();
}

std::shared_ptr<Veko::Interface::ContentWindowI::MenuRows> CWComplexPanelLoader::BuildMenu(HMENU, std::int32_t, std::int32_t,
                                                                                          std::int32_t, const MenuRows& rows)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return std::make_shared<MenuRows>(rows);
}

int CWComplexPanelLoader::OnMenuCommand(TextMap, std::int32_t) { return 0; }

Json::Value CWComplexPanelLoader::Do(const Json::Value& input)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return m_container ? m_container->Do(input) : Json::Value();
}

}  // namespace vktframe
