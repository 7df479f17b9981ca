#include "frame/pages/ContentWindowHolder.h"

#include <cwchar>
#include <exception>

#include "HolderParts.h"
#include "controls/SkinButton.h"
#include "frame/app/FrameLog.h"
#include "frame/main/FrameRegistry.h"
#include "frame/main/LayoutTree.h"
#include "frame/main/WindowRegistry.h"
#include "frame/options/FrameOptions.h"
#include "frame/pages/CellTabBar.h"
#include "platform/codec.h"
#include "platform/winuser.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/Do2I.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/window/ContentWindowI.h"

using Veko::Interface::ContentWindowSvcI;
using Veko::Utility::Handle;
using Veko::Utility::JsonDataUnit;

namespace {

HolderPageHooks g_pageHooks;

// The keys the saved entry leaves out: they describe the moment, not the cell.
constexpr const wchar_t* TransientKeys[] = { L"SubStks", L"RelativeCord", L"Trend.SubStks", L"Trend.RelativeCord" };

Handle<ContentWindowSvcI> ContentWindows() { return Veko::Kernel::GetNamedService<ContentWindowSvcI, L"ContentWindowSvc">(); }

std::wstring Decimal(HWND window) { return std::to_wstring(window.value); }

bool Inside(const RECT& rect, int x, int y) { return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom; }

}  // namespace

void SetHolderPageHooks(const HolderPageHooks& hooks) { g_pageHooks = hooks; }

ContentWindowHolder::ContentWindowHolder(LayoutNode* node, HWND pageWindow, bool hasButton)
    : m_node(node), m_hasButton(hasButton), m_linkageGroup(FrameOptions::Values().defaultLinkageGroup),
      m_pageWindow(pageWindow)
{
    if (hasButton) CreateMaxButton();
}

ContentWindowHolder::~ContentWindowHolder()
{
    Destroy();
    m_tabBar.reset();
    if (m_maxButton && ::IsWindow(m_maxButton->GetSafeHwnd())) m_maxButton->DestroyWindow();
    if (g_pageHooks.holderGone) g_pageHooks.holderGone(m_pageWindow, this);
}

bool ContentWindowHolder::IsPageCell() const { return m_node && (m_node->contentWins.isArray() || m_node->contentWins.isObject()); }

void ContentWindowHolder::CreateWindow()
{
    if (!ContentWindows() || m_window || !m_node) return;
    if (IsPageCell())
        CreatePageWindow(m_node->contentWins);
    else if (m_node->contentWins.isNull())
        CreateFrameWindow();
}

void ContentWindowHolder::CreatePageWindow(const Json::Value& entries)
{
    for (const Json::Value& entry : entries) {
        if (!entry.isObject()) continue;
        const Json::Value& data = entry[L"data"];
        if (m_persistentDataId.empty()) CreateDataUnits(data);
        m_linkageGroup = JsonGetInt(data, L"LinkageGroup", m_linkageGroup);
        m_tabData = JsonGetValue(data, L"TabData", Json::Value());
        m_contentId = JsonGetInt(data, L"ContentID", 0);
        if (m_contentId > 0) MergeDominantContracts();
        const TextMap params { { L"LoadMode", L"PageFile" },
                               { L"PersistentDataID", m_persistentDataId },
                               { L"TransientDataID", m_transientDataId },
                               { L"PageHwnd", Decimal(m_pageWindow) },
                               { L"PageID", std::to_wstring(m_pageId) },
                               { L"InChildFrame", m_inChildFrame ? L"1" : L"0" } };
        if (!m_tabData.isNull()) BuildTabBar(m_pageWindow);
        CreateCW(JsonGetWString(entry, L"moduleName", L""), params);
        if (m_node->state & NodeFocused) SetFocusWindow();
        // Later entries would only overwrite the group and tabs of the window already shown.
        if (m_window) return;
    }
}

void ContentWindowHolder::CreateFrameWindow()
{
    if (m_persistentDataId.empty()) CreateDataUnits(m_node->exData);
    TextMap params { { L"PageHwnd", Decimal(m_pageWindow) },
                     { L"InChildFrame", m_inChildFrame ? L"1" : L"0" },
                     { L"LoadMode", L"PageFile" },
                     { L"PersistentDataID", m_persistentDataId },
                     { L"TransientDataID", m_transientDataId } };
    // The cell's own keys never replace the holder's.
    if (m_node->exData.isObject()) {
        for (auto member = m_node->exData.begin(); member != m_node->exData.end(); ++member)
            params.emplace(member.name(), holderparts::TextOfValue(*member));
    }
    const Window window = CreateByService(m_node->moduleName, params);
    if (!window) return;
    m_window = window;
    window->SetPersistentDataID(m_persistentDataId);
    window->SetTransientDataID(m_transientDataId);
    window->SetParent(m_pageWindow);
    window->Move(m_node->x, m_node->y, m_node->width, m_node->height);
    window->DoCommand(L"NewParam", {});
    window->Show(!(m_node->state & NodeHidden));
    FocusWindowOrPage();
    GetFrameRegistry().SetNamedContentWindow(m_node->moduleName, this);
}

void ContentWindowHolder::CreateCW(const std::wstring& type, const TextMap& params)
{
    if (!ContentWindows() || m_window) return;
    const Window window = CreateByService(type, CreationParams(params, false));
    if (!window) return;
    m_window = window;
    ModifyWindowStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    if (window->GetTransientDataUnit(0)) LoadWindowButtonImages();
    CreateLinkage(m_linkageGroup, window);
    window->SetPersistentDataID(m_persistentDataId);
    window->SetTransientDataID(m_transientDataId);
    window->SetParent(m_pageWindow);
    PlaceWindow();
    TextMap newParams;
    if (!m_pageContext.isNull()) {
        newParams[L"ActiveBlock"] = holderparts::TextOfValue(JsonGetValue(m_pageContext, L"ActiveBlock", Json::Value()));
        newParams[L"ActiveStock"] = holderparts::TextOfValue(JsonGetValue(m_pageContext, L"ActiveStock", Json::Value()));
    }
    window->DoCommand(L"NewParam", newParams);
    window->Show(true);
    FocusWindowOrPage();
}

ContentWindowHolder::TextMap ContentWindowHolder::CreationParams(const TextMap& params, bool withDataIds) const
{
    TextMap map = params;
    if (withDataIds) {
        map[L"PersistentDataID"] = m_persistentDataId;
        map[L"TransientDataID"] = m_transientDataId;
    }
    map[L"PageHwnd"] = Decimal(m_pageWindow);
    map[L"LinkageGroup"] = std::to_wstring(m_linkageGroup);
    map[L"InChildFrame"] = m_inChildFrame ? L"1" : L"0";
    return map;
}

// A provider that fails leaves the cell empty; its data units stay for the next try.
ContentWindowHolder::Window ContentWindowHolder::CreateByService(const std::wstring& type, TextMap params) const
{
    const auto windows = ContentWindows();
    if (!windows) return {};
    try {
        return windows->CreateContentWindow(type, params);
    } catch (const std::exception& error) {
        WriteFrameLog(FrameLogError, L"内容窗口|创建失败|" + type + L"|" + platform::Utf8ToWide(error.what()));
    } catch (...) {
        WriteFrameLog(FrameLogError, L"内容窗口|创建失败|" + type);
    }
    return {};
}

void ContentWindowHolder::CreateDataUnits(const Json::Value& persistent)
{
    m_persistentDataId = SaveJsonDataUnit(persistent);
    m_transientDataId = SaveJsonDataUnit(Json::Value());
}

void ContentWindowHolder::ReleaseDataUnits()
{
    const auto container = GetContainer();
    for (std::wstring* key : { &m_persistentDataId, &m_transientDataId }) {
        if (container && !key->empty()) container->UnregisterService(*key);
        key->clear();
    }
}

ContentWindowHolder::Unit ContentWindowHolder::FindUnit(const std::wstring& key) const
{
    const auto container = GetContainer();
    if (!container || key.empty()) return {};
    return Unit::DynamicCast(container->GetService(key));
}

void ContentWindowHolder::PlaceWindow()
{
    if (!m_window) return;
    m_window->Move(m_cellRect.left, m_cellRect.top + m_captionHeight, m_cellRect.right - m_cellRect.left,
                   m_cellRect.bottom - m_cellRect.top - m_captionHeight);
}

void ContentWindowHolder::FocusWindowOrPage()
{
    const HWND own = m_window ? m_window->GetHandle() : HWND();
    ::SetFocus(::IsWindow(own) ? own : m_pageWindow);
}

void ContentWindowHolder::PaintEmptyCell()
{
    if (g_pageHooks.paintEmptyCell) g_pageHooks.paintEmptyCell(m_pageWindow, m_cellRect);
}

void ContentWindowHolder::SetRect(const RECT& rect)
{
    m_cellRect = rect;
    if (m_tabBar) {
        m_tabBar->SetRect({ rect.left, rect.top, rect.right, rect.top + m_tabBar->GetHeight() });
        m_tabBar->Paint();
    }
    if (m_maxButton && ::IsWindow(m_maxButton->GetSafeHwnd())) {
        m_buttonRect = ComputeButtonRect();
        m_maxButton->MoveWindow(&m_buttonRect, TRUE);
    }
    if (m_window)
        PlaceWindow();
    else if (rect.right > rect.left && rect.bottom > rect.top)
        PaintEmptyCell();
}

void ContentWindowHolder::Repaint()
{
    if (m_tabBar) m_tabBar->Paint();
    if (m_window && !m_window->GetType().empty())
        m_window->Redraw();
    else
        PaintEmptyCell();
}

void ContentWindowHolder::OnLButtonDown(int x, int y)
{
    if (m_tabBar && m_tabBar->OnClick(x, y)) {
        if (m_tabBar->GetClickedIcon() == L"+") {
            RunProductSelect();
            return;
        }
        DoCommand(L"TabChange", { { L"Data", m_tabBar->TabDataAt(m_tabBar->GetSelectedIndex()) } });
    }
    // The button and a window with its own window take their clicks themselves.
    if (Inside(m_buttonRect, x, y)) return;
    if (m_window && m_window->GetHandle()) return;
    NotifyPage();
}

void ContentWindowHolder::OnMouseMove(int x, int y)
{
    if (!m_tabBar) return;
    m_tabBar->OnMouseMove(x, y);
    if (m_tabBar->HitTest(x, y)) ::SetCursor(::LoadCursorW(HINSTANCE(), IDC_ARROW));
}

void ContentWindowHolder::NotifyPage()
{
    if (::IsWindow(m_pageWindow))
        ::SendMessageW(m_pageWindow, CellClickedMsg, reinterpret_cast<WPARAM>(this), 0);
}

void ContentWindowHolder::SetFocusWindow()
{
    if (!m_window) {
        if (const auto windows = ContentWindows()) windows->SetActiveWindow({}, {});
        SendJsonMsg(Veko::Interface::MsgActiveWindowChanged, Json::Value());
        return;
    }
    ActivateWindow();
    if (!m_window) return;
    const HWND own = m_window->GetHandle();
    // The focus stays in an edit inside the window, where the user is typing.
    const HWND focus = ::GetFocus();
    if (focus && own) {
        wchar_t className[64] {};
        ::GetClassNameW(focus, className, 64);
        if (std::wcscmp(className, L"Edit") == 0) {
            for (HWND ancestor = ::GetParent(focus); ancestor; ancestor = ::GetParent(ancestor)) {
                if (ancestor == own) return;
            }
        }
    }
    if (own) {
        FocusWindowOrPage();
        return;
    }
    // A window without a window of its own takes its keys through the page. The focus that a
    // closed modal box took along with it left them nowhere until a click; one resting in a
    // window inside the page stays.
    if (!focus || (focus != m_pageWindow && !::IsChild(m_pageWindow, focus))) ::SetFocus(m_pageWindow);
}

void ContentWindowHolder::ActivateWindow()
{
    if (!m_window) return;
    UpdateMaxButton(false, false);
    if (const auto windows = ContentWindows()) windows->SetActiveWindow(m_window, {});
}

bool ContentWindowHolder::PreTranslateMessage(MSG* msg) { return m_window && m_window->PreTranslateMessage(msg) == 1; }

void ContentWindowHolder::DoCommand(const std::wstring& command, const TextMap& params)
{
    if (m_window) m_window->DoCommand(command, params);
}

void ContentWindowHolder::CycleReport()
{
    const auto commands = Handle<Veko::Interface::Do2I>::DynamicCast(m_window);
    if (!commands) return;
    Json::Value request(Json::objectValue);
    request[L"Function"] = L"CycleReport";
    commands->Do(request);
}

void ContentWindowHolder::NotifyPopState(int poppedOut)
{
    if (!m_window) return;
    const HWND own = m_window->GetHandle();
    if (own) ::PostMessageW(own, PopStateMsg, static_cast<WPARAM>(poppedOut), 0);
}

void ContentWindowHolder::Close()
{
    if (m_node && (m_node->state & NodePoppedOut)) {
        if (const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">())
            instructions->Execute(L"PushInFrameCW", { { L"FrameCW", m_node->moduleName } }, {});
        return;
    }
    if (m_window) m_window->PreDestroy({});
}

ContentWindowHolder::Window ContentWindowHolder::GetWindow() const { return m_window; }

HWND ContentWindowHolder::GetWindowHwnd() const { return m_window ? m_window->GetHandle() : HWND(); }

std::wstring ContentWindowHolder::GetWindowType() const { return m_window ? m_window->GetType() : std::wstring(); }

void ContentWindowHolder::ModifyWindowStyle(DWORD remove, DWORD add)
{
    const HWND own = GetWindowHwnd();
    if (!::IsWindow(own)) return;
    const DWORD style = static_cast<DWORD>(::GetWindowLongW(own, GWL_STYLE));
    ::SetWindowLongW(own, GWL_STYLE, static_cast<LONG>((style & ~remove) | add));
}

void ContentWindowHolder::SaveState()
{
    if (!m_window) return;
    const Unit unit = m_window->GetPersistentDataUnit(0);
    if (!unit) return;
    Json::Value data = unit->GetData();
    // Parameters that are no object cannot carry the group: the entry gets an object.
    if (!data.isObject()) data = Json::Value(Json::objectValue);
    data[L"LinkageGroup"] = m_linkageGroup;
    for (const wchar_t* key : TransientKeys) data.removeMember(key);
    m_savedEntry[L"data"] = data;
    m_savedEntry[L"moduleName"] = m_window->GetType();
}

Json::Value ContentWindowHolder::GetSavedEntry()
{
    SaveState();
    return m_savedEntry;
}

Json::Value ContentWindowHolder::GetContentWindowRecords()
{
    Json::Value records(Json::arrayValue);
    if (m_window) {
        records.append(GetSavedEntry());
        return records;
    }
    if (m_node && m_node->contentWins.isArray()) return m_node->contentWins;
    return records;
}

bool ContentWindowHolder::IsDataEmpty() const
{
    const Unit unit = FindUnit(m_persistentDataId);
    return !unit || unit->GetData().isNull();
}

void ContentWindowHolder::SetData(const Json::Value& data)
{
    if (m_persistentDataId.empty()) {
        CreateDataUnits(data);
        return;
    }
    if (const Unit unit = FindUnit(m_persistentDataId)) unit->SetData(data);
}

void ContentWindowHolder::SaveAndDestroyWindow()
{
    if (!m_window) return;
    const Window window = m_window;
    if (const auto windows = ContentWindows(); windows && windows->GetActiveWindow() == window)
        windows->SetActiveWindow({}, {});
    window->DoCommand(L"SaveParam", {});
    SaveState();
    window->PreDestroy({});
    DestroyLinkage(window);
    m_window = {};
}

void ContentWindowHolder::Destroy()
{
    SaveAndDestroyWindow();
    if (GetWindowRegistry().FindFocusWindow(L"CFC") == this) GetWindowRegistry().UnregisterFocusWindow(L"CFC");
    ReleaseDataUnits();
}
