#include "combopanel/tradepanel/VKTFrameWindow.h"

#include "combopanel/dock/DockMessages.h"
#include "combopanel/panels/PanelParams.h"
#include "combopanel/trade/ContainerDlg.h"
#include "combopanel/trade/TradeServices.h"
#include "combopanel/tradepanel/TradeLayoutFile.h"
#include "platform/afx/afxwin.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UserBehaviorSvcI.h"
#include "sdk/component/UserMgrSvcI.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/util/JsonGetters.h"

namespace vktframe::tradepanel {

namespace {

namespace Interface = Veko::Interface;

// The trade configuration changed (its "版面设置" among others).
constexpr std::uint32_t TradeUserCfgChangedMsg = 58007014;
constexpr std::uint32_t FrameReadyMsg = 10000565;
constexpr std::uint32_t ContentWindowStateMsg = 10000011;
// The user-behaviour property that is "1" while the first layout is chosen.
constexpr std::int32_t FirstLayoutProperty = 507;

constexpr std::uint32_t RegisteredMsgs[] = { Interface::TradeLockChangedMsg, Interface::TradeWindowsHideMsg,
                                             Interface::TradeWindowsShowMsg, FrameReadyMsg,
                                             ContentWindowStateMsg, TradeUserCfgChangedMsg };

std::wstring TextAt(const Json::Value& array, int index)
{
    if (!array.isArray() || index < 0 || static_cast<Json::ArrayIndex>(index) >= array.size()) return {};
    const Json::Value& entry = array[static_cast<Json::ArrayIndex>(index)];
    return entry.isString() ? entry.asString() : std::wstring();
}

int IntMember(const Json::Value& object, const wchar_t* key, int fallback)
{
    const Json::Value& value = object.isObject() ? object[key] : Json::Value::null;
    return value.isIntegral() ? value.asInt() : fallback;
}

}  // namespace

CWVKTFrame::CWVKTFrame(const TextMap& params)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    TakeDataIds(*this, params);
    const std::wstring userPath = UserLayoutPath();
    const Json::Value user = userPath.empty() ? Json::Value() : ReadLayoutFile(userPath);
    const Json::Value fallback = ReadLayoutFile(GetCfgFolder() + TradeLayoutFileName);
    LayoutFileChoice choice = ChooseLayoutFile(user, fallback);
    m_config = std::move(choice.config);
    m_latestVersion = std::move(choice.version);
    const Json::Value& cfgs = m_config.isObject() ? m_config[L"LayoutCfgs"] : Json::Value::null;
    if (cfgs.isObject()) {
        m_layoutCfgs = cfgs;
        m_layoutTypes = m_layoutCfgs[L"LayoutTypes"];
        const Json::Value& current = m_layoutCfgs[L"CurrentLayout"];
        m_currentLayout = current.isString() ? current.asString() : std::wstring();
    }

    AttachHandler();
    if (m_msgHandler)
        for (const std::uint32_t id : RegisteredMsgs) m_msgHandler->AddMsg(id);

    const HWND main = MainFrameWindow();
    if (!main) return;
    auto container = std::make_unique<trade::CContainerDlg>();
    container->SetOwner(Veko::Utility::Handle<Interface::ContentWindowI>(this));
    if (!container->Create(CWnd::FromHandle(main))) return;
    m_container = std::move(container);
    std::lock_guard guard(m_windowLock);
    m_containerWindow = m_container->GetSafeHwnd();
}

CWVKTFrame::~CWVKTFrame()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    DetachHandler();
    {
        std::lock_guard guard(m_windowLock);
        m_containerWindow = {};
    }
    if (m_container && m_container->GetSafeHwnd()) m_container->DestroyWindow();
    m_container.reset();
}

std::wstring CWVKTFrame::UserLayoutPath()
{
    const auto users = Veko::Kernel::GetNamedService<Interface::UserMgrSvcI, L"UserMgrSvc">();
    if (!users) return {};
    const std::wstring folder = users->GetUserDataPathFor(users->GetUserInfo());
    return folder.empty() ? std::wstring() : folder + TradeLayoutFileName;
}

HWND CWVKTFrame::ContainerWindow() const { return m_container ? m_container->GetSafeHwnd() : HWND(); }

bool CWVKTFrame::ContainerVisible() const
{
    const HWND window = ContainerWindow();
    return window && ::IsWindowVisible(window);
}

void CWVKTFrame::PostToContainer(UINT message, WPARAM wParam)
{
    std::lock_guard guard(m_windowLock);
    if (m_containerWindow) ::PostMessageW(m_containerWindow, message, wParam, 0);
}

void CWVKTFrame::FocusContainer()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (ContainerVisible()) ::SetFocus(ContainerWindow());
}

void CWVKTFrame::ActivateContainer()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (ContainerVisible()) ::SetActiveWindow(ContainerWindow());
}

void CWVKTFrame::SetParent(HWND parent)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (const HWND window = ContainerWindow()) ::SetParent(window, parent);
}

HWND CWVKTFrame::GetParent(std::int32_t)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return ContainerVisible() ? ::GetParent(ContainerWindow()) : HWND();
}

void CWVKTFrame::Redraw()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (ContainerVisible()) ::InvalidateRect(ContainerWindow(), nullptr, TRUE);
}

void CWVKTFrame::Show(bool show)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    ContentWindow::Show(show);
    const auto engine = trade::Engine();
    if (!engine) return;
    engine->SetProperty(L"TradeMainShow", show ? 0 : 1);
    const HWND window = ContainerWindow();
    if (!window) return;
    ::ShowWindow(window, show ? SW_SHOW : SW_HIDE);
    ::PostMessageW(window, trade::TradeLockStateMsg, 0, 0);
}

void CWVKTFrame::Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (const HWND window = ContainerWindow()) ::MoveWindow(window, x, y, width, height, TRUE);
}

BOOL CWVKTFrame::PreTranslateMessage(MSG* msg)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return ContainerVisible() ? m_container->PreTranslateMessage(msg) : FALSE;
}

HWND CWVKTFrame::GetHandle() const { return ContainerWindow(); }

void CWVKTFrame::PreDestroy(const TextMap&)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (m_msgHandler) m_msgHandler->RemoveAllMsgs();
    const Json::Value& operation = m_config.isObject() ? m_config[L"OperationOnDestroy"] : Json::Value::null;
    if (operation.isObject() && JsonGetWString(operation, L"Operation", L"") == L"Instruct")
        if (const auto instructions = trade::Instructions()) {
            Json::Value result;
            instructions->ExecuteJson(JsonGetWString(operation, L"Instruct", L""), operation[L"Param"], result);
        }
    if (m_container) m_container->SavePositionAndRelease();
}

int CWVKTFrame::OnMsg(UINT message, WPARAM wParam, LPARAM)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (message != trade::TradePanelNoticeMsg) return 1;
    if (wParam == static_cast<WPARAM>(PanelNotice::FrameReady)) OnFrameReady();
    if (wParam == static_cast<WPARAM>(PanelNotice::ConfigChanged)) CheckLayoutMode();
    return 0;
}

void CWVKTFrame::OnVekoNotify(std::uint32_t msgId, const Json::Value&, const Json::Value&)
{
    switch (msgId) {
    case Interface::TradeLockChangedMsg:
    case Interface::TradeWindowsHideMsg:
    case Interface::TradeWindowsShowMsg: PostToContainer(trade::TradeLockStateMsg, 0); break;
    case FrameReadyMsg: PostToContainer(trade::TradePanelNoticeMsg, static_cast<WPARAM>(PanelNotice::FrameReady)); break;
    case TradeUserCfgChangedMsg:
        PostToContainer(trade::TradePanelNoticeMsg, static_cast<WPARAM>(PanelNotice::ConfigChanged));
        break;
    default: break;
    }
}

void CWVKTFrame::OnFrameReady()
{
    const auto engine = trade::Engine();
    if (!engine || !trade::Instructions()) return;
    trade::RunFrameInstruction(engine->GetActiveAccount().isNull() ? L"HideFrameCW" : L"ShowFrameCW", L"CWVKTFrame");
}

std::shared_ptr<std::wstring> CWVKTFrame::DoCommand(const std::wstring& command, const TextMap&)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (command == L"NewParam") NewParam();
    if (command == L"SaveParam") SaveParam();
    return std::make_shared<std::wstring>();
}

Json::Value CWVKTFrame::Do(const Json::Value& input)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (JsonGetWString(input, L"Function", L"") != L"ChangeLayout") return Json::Value();
    // A request without a text tag cycles, as one without a tag.
    const Json::Value& tag = input.isObject() ? input[L"LayoutTag"] : Json::Value::null;
    if (tag.isString() && tag.asString() == m_currentLayout) return Json::Value();
    Json::Value params(Json::objectValue);
    if (tag.isString()) params[L"LayoutTag"] = tag;
    ChangeLayout(params);
    return Json::Value();
}

void CWVKTFrame::ChangeLayout(const Json::Value& params)
{
    if (!m_layoutCfgs.isObject()) return;
    std::wstring tag;
    if (params.isObject() && params[L"LayoutTag"].isString()) {
        tag = params[L"LayoutTag"].asString();
    } else if (const int count = m_layoutTypes.isArray() ? static_cast<int>(m_layoutTypes.size()) : 0;
               count > 0 && m_layoutIndex < count) {
        m_layoutIndex = (m_layoutIndex + 1) % count;
        if (const auto behaviour = Veko::Kernel::GetNamedService<Interface::UserBehaviorSvcI, L"UserBehavior">())
            behaviour->SetProperty(FirstLayoutProperty, m_layoutIndex == 0 ? L"1" : L"0");
        tag = TextAt(m_layoutTypes, m_layoutIndex);
    }
    KeepShownLayout();
    const Json::Value* stored = StoredLayout(tag);
    if (!stored) return;
    Json::Value chosen = *stored;
    Json::Value& layout = chosen[L"Layout"];
    if (HasSwitchableSplit(layout)) ApplyLayoutMode(layout, m_layoutModeSetting);
    if (const HWND window = ContainerWindow()) {
        ::SendMessageW(window, DockLoadLayoutMsg, 0, reinterpret_cast<LPARAM>(&layout));
        m_currentLayout = tag;
    }
    const Json::Value& size = chosen[L"InitWinSize"];
    if (!size.isObject()) return;
    if (const auto instructions = trade::Instructions()) {
        Json::Value resize(Json::objectValue);
        resize[L"FrameCW"] = L"CWVKTFrame";
        resize[L"Height"] = IntMember(size, L"Height", 0);
        resize[L"Width"] = IntMember(size, L"Width", 0);
        Json::Value result;
        instructions->ExecuteJson(L"ResizeFrameCW", resize, result);
    }
}

Json::Value* CWVKTFrame::StoredLayout(const std::wstring& tag)
{
    if (!m_layoutCfgs.isObject() || !m_layoutCfgs.isMember(tag) || !m_layoutCfgs[tag].isObject()) return nullptr;
    return &m_layoutCfgs[tag];
}

void CWVKTFrame::KeepShownLayout()
{
    if (!m_container) return;
    Json::Value shown = m_container->GetLayout();
    if (Json::Value* stored = StoredLayout(m_currentLayout); stored && !shown.isNull()) (*stored)[L"Layout"] = std::move(shown);
}

void CWVKTFrame::CheckLayoutMode()
{
    const auto config = trade::Config();
    if (!config) return;
    Json::Value section;
    config->GetSection(L"公共参数交易下单设置", section);
    const int mode = IntMember(section, L"版面设置", 1);
    if (mode == m_layoutModeSetting) return;
    m_layoutModeSetting = mode;
    const Json::Value* current = StoredLayout(m_currentLayout);
    if (!current || !HasSwitchableSplit((*current)[L"Layout"])) return;
    Json::Value params(Json::objectValue);
    params[L"LayoutTag"] = m_currentLayout;
    ChangeLayout(params);
}

void CWVKTFrame::NewParam()
{
    if (Json::Value* stored = StoredLayout(m_currentLayout); stored && HasSwitchableSplit((*stored)[L"Layout"]))
        ApplyLayoutMode((*stored)[L"Layout"], m_layoutModeSetting);
    Json::Value params(Json::objectValue);
    params[L"LayoutTag"] = m_currentLayout;
    ChangeLayout(params);
}

void CWVKTFrame::SaveParam()
{
    const auto unit = GetPersistentDataUnit(0);
    if (!unit) return;
    {
        Json::Value* data = unit->Lock();
        if (!data->isObject()) *data = Json::Value(Json::objectValue);
        (*data)[L"LayoutType"] = TextAt(m_layoutTypes, m_layoutIndex);
        unit->Unlock();
    }
    if (!m_layoutCfgs.isObject()) return;
    KeepShownLayout();
    m_layoutCfgs[L"CurrentLayout"] = m_currentLayout;
    const std::wstring path = UserLayoutPath();
    if (!path.empty()) WriteUserLayoutFile(path, m_layoutCfgs, m_latestVersion);
}

}  // namespace vktframe::tradepanel
