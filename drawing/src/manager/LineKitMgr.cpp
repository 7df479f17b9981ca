#include "drawing/manager/LineKitMgr.h"

#include <cstdio>
#include <new>
#include <utility>
#include <vector>

#include "controls/VKUIFunctions.h"
#include "drawing/engine/DrawOperators.h"
#include "drawing/entity/EntlImplAngleLine.h"
#include "drawing/manager/DrawingSettings.h"
#include "platform/afx/afxwin.h"
#include "platform/sync.h"
#include "platform/winuser.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/json/json_helpers.h"
#include "sdk/window/HiddenMessageWindow.h"

namespace Veko::LineKit {

namespace {

using Interface::ContentWindowSvcI;
using Utility::Handle;

LineKitMgr* g_instance { nullptr };

constexpr const wchar_t* HandOffClassName = L"LineKitPanelHandOff";
// An active-window change that came on another thread, for UpdatePanel on this one.
constexpr UINT ActiveWindowChangedMsg = WM_USER + 0x308;

constexpr const wchar_t* LargerPeriodsOption = L"画线.穿越显示更大周期";
constexpr const wchar_t* SmallerPeriodsOption = L"画线.穿越显示更小周期";

// The content-window types that take drawings.
bool IsDrawingChartType(const std::wstring& type)
{
    return type == L"VekoKLine" || type == L"MultiVekoKLine" || type == L"MultiVekoTrend" || type == L"MultiCycle" ||
           type == L"VekoTrend";
}

Handle<Interface::ContentWindowI> ActiveContentWindow()
{
    const auto windows = Kernel::GetNamedService<ContentWindowSvcI, L"ContentWindowSvc">();
    return windows ? windows->GetActiveWindow() : Handle<Interface::ContentWindowI>();
}

bool QuoteBool(const Json::Value& section, const wchar_t* key)
{
    const Json::Value& value = JsonGetMember(section, key);
    return value.isBool() && value.asBool();
}

bool IsCurrent(const std::shared_ptr<DrawOperatorI>& op, const wchar_t* name)
{
    return op && op->GetName() == name;
}

}  // namespace

LineKitMgr* LineKitMgr::GetInstance()
{
    if (!g_instance) g_instance = new LineKitMgr();
    // The centre keeps one registration per handler and number.
    if (g_instance->m_msgHandler) {
        g_instance->m_msgHandler->AddMsg(Interface::MsgActiveWindowChanged);
        g_instance->m_msgHandler->AddMsg(Interface::MsgGlobalOptionChanged);
    }
    return g_instance;
}

LineKitMgr* LineKitMgr::PeekInstance()
{
    return g_instance;
}

void LineKitMgr::ReleaseInstance()
{
    LineKitMgr* const instance = g_instance;
    if (!instance) return;
    if (instance->m_msgHandler) {
        instance->m_msgHandler->RemoveMsg(Interface::MsgActiveWindowChanged);
        instance->m_msgHandler->RemoveMsg(Interface::MsgGlobalOptionChanged);
    }
    instance->OnExit();
    delete instance;
    g_instance = nullptr;
}

LineKitMgr::LineKitMgr() : m_uiThread(::GetCurrentThreadId())
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    m_handOff = Kernel::CreateHiddenMessageWindow(AfxGetInstanceHandle(), HandOffClassName, &LineKitMgr::HandOffProc);
}

LineKitMgr::~LineKitMgr()
{
    // A delivery still running reads the members.
    DetachHandler();
    if (m_handOff) ::DestroyWindow(m_handOff);
}

bool LineKitMgr::OnInit()
{
    ReadCrossPeriodOptions();
    RegisterEntityImpl(L"角度线", std::make_shared<EntlImplAngleLineFactory>());
    ReadDrawingSettings(DrawingSettingsPath(), m_styles);
    AddBuiltInStyles(m_styles);
    m_operator = std::make_shared<PickEntity>();
    return true;
}

void LineKitMgr::OnExit()
{
    std::fprintf(stderr, " ======= LineKitMgr::OnExit()\n");
    if (m_toolBar) {
        m_toolBar->PreDestroy({});
        m_toolBar = {};
    }
    m_operator.reset();
    m_entityImplRegistry.clear();
    m_views.clear();
    m_viewWindows.clear();
    m_drawingLists.clear();
    m_currentView = {};
    m_styles.ClearStyles();
    std::fprintf(stderr, " ======= LineKitMgr::OnExit() LineKitDbMgr::Release()\n");
}

void LineKitMgr::OnVekoNotify(std::uint32_t msgId, const Json::Value&, const Json::Value&)
{
    if (msgId == Interface::MsgGlobalOptionChanged) {
        ReadCrossPeriodOptions();
    } else if (msgId == Interface::MsgActiveWindowChanged) {
        // The combined windows post the change, so it can come on a worker thread.
        if (::GetCurrentThreadId() == m_uiThread)
            UpdatePanel();
        else if (m_handOff)
            ::PostMessageW(m_handOff, ActiveWindowChangedMsg, 0, 0);
    }
}

LRESULT LineKitMgr::HandOffProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == ActiveWindowChangedMsg && g_instance && window == g_instance->m_handOff) {
        g_instance->UpdatePanel();
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

void LineKitMgr::ReadCrossPeriodOptions()
{
    const auto options = Kernel::GetNamedService<Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
    if (!options) return;
    bool larger = false, smaller = false;
    {
        const auto reference = options->GetOptionDataRef(Json::Value());
        const Json::Value* tree = reference ? reference->GetValue() : nullptr;
        if (tree) {
            const Json::Value& section = JsonGetMember(*tree, L"行情配置");
            larger = QuoteBool(section, LargerPeriodsOption);
            smaller = QuoteBool(section, SmallerPeriodsOption);
        }
    }
    m_showLargerPeriods = larger;
    m_showSmallerPeriods = smaller;
}

LineKitMgr::ViewHandle LineKitMgr::CreateChartView(void*, const std::wstring&)
{
    // The chart view comes with the drawings on charts; until then the charts hold no view.
    return {};
}

bool LineKitMgr::ReleaseChartView(const ViewHandle& view)
{
    if (!view) return false;
    ClearEntityRefs(L"");
    if (m_operator) m_operator->Reset();
    m_views.erase(view->GetViewId());
    m_viewWindows.erase(view);
    if (m_currentView == view) m_currentView = {};
    return true;
}

void LineKitMgr::RepaintView(const ViewHandle& view)
{
    if (view) {
        view->Repaint();
    } else if (m_currentView) {
        m_currentView->Repaint();
    }
}

bool LineKitMgr::SetOperator(const std::wstring& word)
{
    EnsureToolBar();
    bool chosen = true;
    const auto pick = [this] {
        if (!IsCurrent(m_operator, PickEntityName)) m_operator = std::make_shared<PickEntity>();
        return dynamic_cast<PickEntity*>(m_operator.get());
    };
    if (word == L"None") {
        m_operator.reset();
    } else if (word == L"PickEntity") {
        m_copyMode = false;
        if (PickEntity* const op = pick()) op->SetCopyMode(false);
    } else if (word == L"复制") {
        m_copyMode = !m_copyMode;
        if (PickEntity* const op = pick()) op->SetCopyMode(m_copyMode);
    } else if (word == L"擦除" || word == L"删除") {
        if (!IsCurrent(m_operator, DeleteEntityName)) m_operator = std::make_shared<DeleteEntity>();
    } else if (word == L"隐藏") {
        if (!IsCurrent(m_operator, HideEntityName)) m_operator = std::make_shared<HideEntity>();
    } else if (word == L"全部删除") {
        DeleteAllDrawings();
        ResetToolBar(L"");
        chosen = false;
    } else if (word == L"全部隐藏") {
        SetAllHidden(true);
        ClearEntityRefs(L"");
        ResetToolBar(L"");
        chosen = false;
    } else if (word == L"全部显示") {
        SetAllHidden(false);
        ResetToolBar(L"");
        chosen = false;
    } else if (word == L"设置") {
        if (const auto selected = m_selected) {
            ShowPropertyDialog(selected->GetIdentity());
            ResetToolBar(L"");
        } else {
            ResetToolBar(L"");
            VKUI_MsgBox(nullptr, L"请您先选中画线实体再点击设置！", L"提示", 0, 0x40020);
        }
        chosen = false;
    } else if (word == L"画线管理") {
        ShowManageDialog();
        ResetToolBar(L"");
        chosen = false;
    } else if (!(m_operator && m_operator->GetName() == word) && m_entityImplRegistry.count(word)) {
        m_operator = std::make_shared<EntGeneralCreator>(word);
    }
    RepaintView();
    return chosen;
}

void LineKitMgr::ClearEntityRefs(const std::wstring& identity)
{
    for (std::shared_ptr<EntityI>* slot : { &m_creating, &m_hover, &m_selected }) {
        if (*slot && (identity.empty() || (*slot)->GetIdentity() == identity)) slot->reset();
    }
}

bool LineKitMgr::IsChartWindowActive() const
{
    const auto active = ActiveContentWindow();
    return active && IsDrawingChartType(active->GetType());
}

void LineKitMgr::ShowOnlyChartsNotice() const
{
    const auto instructions = Kernel::GetNamedService<Interface::InstructSvcI, L"InstructSvc">();
    const auto frame = Kernel::GetNamedService<Interface::UIFrameI, L"UIFrame">();
    if (!instructions || !frame) return;
    instructions->Execute(L"FlushMSGBox",
                          { { L"颜色", std::to_wstring(0xFFFFFF) },
                            { L"内容", L"画线工具仅在K线/分时图中有效！" },
                            { L"标题", L"提示" },
                            { L"窗口句柄", std::to_wstring(static_cast<std::uint32_t>(frame->GetMainWnd())) } },
                          {});
}

void LineKitMgr::TogglePanel()
{
    const auto active = ActiveContentWindow();
    if (active && !IsDrawingChartType(active->GetType())) {
        ShowOnlyChartsNotice();
        return;
    }
    EnsureToolBar();
    m_panelShown = !m_panelShown;
    UpdatePanel();
}

void LineKitMgr::UpdatePanel()
{
    m_lastPanelUpdateThread = ::GetCurrentThreadId();
    ++m_panelUpdates;
    // The toolbar is shown or hidden to match the flag once it is part of this build; until then
    // there is none.
}

void LineKitMgr::EnsureToolBar()
{
    // The drawing toolbar is not part of this build yet; nothing is made.
}

void LineKitMgr::ResetToolBar(const std::wstring&)
{
    // Without a toolbar there is nothing to reset.
}

bool LineKitMgr::GetToolBarStyle(int&, int&, int&) const
{
    return false;
}

void LineKitMgr::ShowPropertyDialog(const std::wstring&)
{
    // The property dialog comes with the drawing lists; without a current view nothing opens.
}

void LineKitMgr::ShowManageDialog()
{
    // The management dialog comes with the drawing store.
}

void LineKitMgr::SetAllHidden(bool)
{
    // The chart windows' drawing lists come with the drawing store.
}

void LineKitMgr::DeleteAllDrawings()
{
    if (!m_currentView) return;
    ClearEntityRefs(L"");
    const auto current = m_viewWindows.find(m_currentView);
    if (current == m_viewWindows.end()) return;
    std::vector<ViewHandle> grouped;
    for (const auto& [view, context] : m_viewWindows)
        if (context == current->second) grouped.push_back(view);
    for (const ViewHandle& view : grouped) RepaintView(view);
}

std::wstring LineKitMgr::RunEntityScript(const std::wstring& type, int, const Interface::UsrPoint*, int,
                                         const Json::Value*, bool)
{
    if (!m_currentView) {
        std::fprintf(stderr, "ptrChartView is null pointer.\n");
        return {};
    }
    if (!m_currentView->GetCoordTrans()) {
        std::fprintf(stderr, "ptrTrans is null pointer.\n");
        return {};
    }
    if (!CreateEntityImpl(type)) {
        std::fprintf(stderr, "ptrEntityImpl is null pointer.\n");
        return {};
    }
    // The drawing itself comes with the drawing records.
    return {};
}

int LineKitMgr::RemoveEntityById(const std::wstring& identity)
{
    ClearEntityRefs(identity);
    RepaintView();
    return 0;
}

void LineKitMgr::RegisterEntityImpl(const std::wstring& type, std::shared_ptr<EntityImplFactoryI> factory)
{
    m_entityImplRegistry[type] = std::move(factory);
}

std::shared_ptr<EntityImplFactoryI> LineKitMgr::GetEntityImplFactory(const std::wstring& type) const
{
    const auto found = m_entityImplRegistry.find(type);
    return found == m_entityImplRegistry.end() ? nullptr : found->second;
}

std::shared_ptr<EntityImplI> LineKitMgr::CreateEntityImpl(const std::wstring& type) const
{
    const auto factory = GetEntityImplFactory(type);
    return factory ? factory->Create() : nullptr;
}

}  // namespace Veko::LineKit
