#include "frame/screens/DlgFrameChild.h"

#include <algorithm>
#include <climits>

#include "frame/common/CMsg.h"
#include "frame/dialogs/FrameDialogTemplates.h"
#include "frame/main/FrameRegistry.h"
#include "frame/pages/ContentWindowHolder.h"
#include "frame/pages/DlgDesktop.h"
#include "frame/pages/PageFiles.h"
#include "frame/screens/ScreenToolbarMaker.h"
#include "frame/search/KeyboardSearch.h"
#include "platform/crt.h"
#include "platform/format.h"
#include "platform/module.h"
#include "platform/windlg.h"
#include "platform/wingdi.h"
#include "platform/winuser_controls.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/ShortcutSvcI.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/component/UserBehaviorSvcI.h"
#include "sdk/kernel/JPath.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/window/ContentWindowI.h"

namespace {

constexpr std::int32_t ScreenUseEvent = 18;
constexpr std::int32_t ScreenOpenedEvent = 22;
constexpr std::uint32_t ScreenMessages[] = { MsgScreenNameChanged, MsgToolbarPositionChanged, MsgToolbarShowChanged };

constexpr const wchar_t* ToolbarTypeAddress = L"jpath://KRLT/Veko/System/Global/CurrentToolbarType";
constexpr const wchar_t* HorizontalStatusAddress = L"jpath://KRLT/Veko/Global/ShowToolBarStatus";
constexpr const wchar_t* VerticalStatusAddress = L"jpath://KRLT/Veko/System/Global/ShowVerticalToolbarStatus";

Veko::Utility::Handle<Veko::Interface::UserBehaviorSvcI> Behaviour()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::UserBehaviorSvcI, L"UserBehavior">();
}

std::wstring MainFrameText()
{
    const auto frame = Veko::Kernel::GetNamedService<Veko::Interface::UIFrameI, L"UIFrame">();
    const HWND main = frame ? frame->GetMainWnd() : HWND();
    if (!::IsWindow(main)) return {};
    wchar_t text[512] {};
    ::GetWindowTextW(main, text, 512);
    return text;
}

// Alt 1, Ctrl 2, Shift 4, as the key state reads now.
std::uint32_t ModifierMask()
{
    std::uint32_t mask = 0;
    if (::GetKeyState(VK_MENU) < 0) mask |= 1;
    if (::GetKeyState(VK_CONTROL) < 0) mask |= 2;
    if (::GetKeyState(VK_SHIFT) < 0) mask |= 4;
    return mask;
}

bool ForwardKeyToShortcuts(const MSG& msg)
{
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
    const auto shortcuts = Veko::Kernel::GetNamedService<Veko::Interface::ShortcutSvcI, L"ShortcutSvc">();
    if (!shortcuts) return false;
    auto key = static_cast<std::uint32_t>(msg.wParam);
    if (key == VK_PROCESSKEY) key = ::ImmGetVirtualKey(msg.hwnd);
    return shortcuts->HandleKey(key, ModifierMask());
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgFrameChild, CDialogEx)
    ON_WM_SIZE()
    ON_WM_CLOSE()
    ON_WM_ACTIVATE()
    ON_WM_DESTROY()
    ON_MESSAGE(ScreenNotifyMsg, OnNotifyMsg)
END_MESSAGE_MAP()

CDlgFrameChild::CDlgFrameChild() : CDialogEx(TemplateId, nullptr)
{
    toolbarThickness = ScaleY(ToolbarBaseThickness);
    // Any other type leaves the toolbar hidden and upright.
    const std::wstring type = GetJPathString(ToolbarTypeAddress, L"");
    if (type == L"Horizontal") {
        toolbarHorizontal = true;
        toolbarVisible = GetJPathInt(HorizontalStatusAddress, 0) == 0;
    } else if (type == L"Vertical") {
        toolbarVisible = GetJPathInt(VerticalStatusAddress, 0) == 0;
    }
}

CDlgFrameChild::~CDlgFrameChild()
{
    DetachHandler();
    if (::IsWindow(GetSafeHwnd())) DestroyWindow();
    SaveAndDropDesktop();
    toolbar.reset();
}

CDlgFrameChild* CDlgFrameChild::FromWindow(HWND window)
{
    return dynamic_cast<CDlgFrameChild*>(CWnd::FromHandlePermanent(window));
}

void CDlgFrameChild::SetOpenParams(const Json::Value& params)
{
    openParams = params.isObject() ? params : Json::Value(Json::objectValue);
    naviPageId = JsonGetWString(openParams, L"NaviPageID", L"");
}

BOOL CDlgFrameChild::CreateScreen()
{
    return CreateIndirect(FrameDialogTemplate(TemplateId), CWnd::GetDesktopWindow());
}

std::wstring CDlgFrameChild::GetScreenPageIdText() const
{
    return newPageId != 0 ? std::to_wstring(newPageId) : naviPageId;
}

void CDlgFrameChild::SetScreenTitle(const std::wstring& name)
{
    screenName = name;
    SetWindowText(platform::FormatW(L"%s [%s]", MainFrameText().c_str(), name.c_str()).c_str());
}

bool CDlgFrameChild::PlaceAt(const std::wstring& rectText)
{
    const RECT rect = ParseRectText(rectText);
    // Differences in 64 bits: a stored text may hold any int.
    const long long width = static_cast<long long>(rect.right) - rect.left;
    const long long height = static_cast<long long>(rect.bottom) - rect.top;
    if (width <= 0 || height <= 0 || width > INT_MAX || height > INT_MAX) return false;
    MoveWindow(rect.left, rect.top, static_cast<int>(width), static_cast<int>(height));
    return true;
}

BOOL CDlgFrameChild::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    notifyWindow = GetSafeHwnd().value;
    CMsg::GetInstance()->AddWindow(GetSafeHwnd());
    AttachHandler();
    if (m_msgHandler)
        for (const std::uint32_t id : ScreenMessages) m_msgHandler->AddMsg(id);
    if (const HICON icon = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(ProgramIconId)))
        SetIcon(icon, TRUE);

    const int screenNumber = newPageId != 0 ? newPageId : _wtoi(naviPageId.c_str());
    toolbar = MakeScreenToolbar(this, screenNumber);
    if (!toolbar || !::IsWindow(toolbar->GetSafeHwnd())) {
        toolbar.reset();
        return TRUE;
    }

    desktop = std::make_unique<CDlgDesktop>();
    desktop->setsCurrentGroup = isMainScreen;
    desktop->inScreenWindow = true;
    desktop->registersAsCurrent = true;
    if (!desktop->CreateAsChild(this)) desktop.reset();
    LayoutChildren();
    if (!desktop) return TRUE;

    if (newPageId != 0) {
        desktop->LoadPage(newPageId, true, false, Json::Value());
        return TRUE;
    }
    // The desktop frees the array.
    auto* pages = new Json::Value(Json::arrayValue);
    pages->append(openParams);
    desktop->SendMessage(DesktopNaviPage, 0, reinterpret_cast<LPARAM>(pages));
    if (const auto behaviour = Behaviour()) behaviour->RecordValue(ScreenOpenedEvent, naviPageId);
    return TRUE;
}

void CDlgFrameChild::LayoutChildren()
{
    if (!::IsWindow(GetSafeHwnd())) return;
    RECT client {};
    GetClientRect(&client);
    const int w = client.right - client.left;
    const int h = client.bottom - client.top;
    const int t = toolbarThickness;
    const bool shown = toolbar && toolbarVisible;
    if (toolbar) {
        if (!shown)
            toolbar->ShowWindow(SW_HIDE);
        else {
            if (toolbarHorizontal) toolbar->MoveWindow(0, 0, w, t);
            else toolbar->MoveWindow(w - t, 0, t, h);
            toolbar->ShowWindow(SW_SHOW);
        }
    }
    if (!desktop || !::IsWindow(desktop->GetSafeHwnd())) return;
    if (!shown) desktop->MoveWindow(0, 0, w, h);
    else if (toolbarHorizontal) desktop->MoveWindow(0, t, w, std::max(0, h - t));
    else desktop->MoveWindow(0, 0, std::max(0, w - t), h);
}

void CDlgFrameChild::OnSize(UINT, int, int)
{
    LayoutChildren();
    Default();
}

BOOL CDlgFrameChild::PreTranslateMessage(MSG* msg)
{
    if (!msg) return FALSE;
    if (ForwardKeyToSearch(GetSafeHwnd(), msg)) return TRUE;
    if (toolbar) {
        if (toolbar->PreTranslateMessage(msg)) return TRUE;
        if (msg->message == WM_MOUSEMOVE) {
            RECT bar {};
            toolbar->GetWindowRect(&bar);
            if (!::PtInRect(&bar, msg->pt)) toolbar->SendMessage(WM_MOUSELEAVE);
        }
        if (msg->message == WM_MOUSELEAVE) return CDialogEx::PreTranslateMessage(msg);
    }
    if (desktop) {
        if (RouteArrowKeyToKLines(msg)) return TRUE;
        if (desktop->PreTranslateMessage(msg)) return TRUE;
        ContentWindowHolder* focused = desktop->GetFocusedHolder();
        if (focused && focused->PreTranslateMessage(msg)) return TRUE;
    }
    if (ForwardKeyToShortcuts(*msg)) return TRUE;
    return CDialogEx::PreTranslateMessage(msg);
}

bool CDlgFrameChild::RouteArrowKeyToKLines(MSG* msg)
{
    if (msg->message != WM_KEYDOWN && msg->message != WM_KEYUP) return false;
    if (msg->wParam != VK_UP && msg->wParam != VK_DOWN) return false;
    if (!desktop->TestLinkageState(8)) return false;
    ContentWindowHolder* focused = desktop->GetFocusedHolder();
    const auto window = focused ? focused->GetWindow() : ContentWindowHolder::Window();
    if (!window || window->GetType() != L"VekoKLine") return false;
    desktop->RouteToKLineCells(desktop->GetLayoutRoot(), msg);
    return true;
}

void CDlgFrameChild::OnClose()
{
    if (desktop) desktop->UpdateState(false, desktop->GetLayoutRoot());
    ShowWindow(SW_HIDE);
    if (const auto behaviour = Behaviour()) behaviour->RecordFirstTime(ScreenUseEvent, GetScreenPageIdText(), true);
}

void CDlgFrameChild::OnActivate(UINT state, CWnd*, BOOL)
{
    Default();
    if (state == WA_INACTIVE) {
        GetFrameRegistry().ClearActiveScreen();
        return;
    }
    GetFrameRegistry().SetActiveScreen(GetSafeHwnd());
    if (const auto behaviour = Behaviour()) behaviour->RecordFirstTime(ScreenUseEvent, GetScreenPageIdText(), false);
}

void CDlgFrameChild::SaveAndDropDesktop()
{
    if (!desktop) return;
    if (_wtoi(naviPageId.c_str()) > 1000) desktop->SavePage(_wtoi(naviPageId.c_str()), desktop->GetLayoutRoot());
    if (newPageId > 1000) desktop->SavePage(newPageId, desktop->GetLayoutRoot());
    if (::IsWindow(desktop->GetSafeHwnd())) desktop->DestroyWindow();
    desktop.reset();
}

BOOL CDlgFrameChild::DestroyWindow()
{
    SaveAndDropDesktop();
    return CDialogEx::DestroyWindow();
}

void CDlgFrameChild::OnDestroy()
{
    notifyWindow = 0;
    SaveAndDropDesktop();
    if (m_msgHandler) m_msgHandler->RemoveAllMsgs();
    if (GetFrameRegistry().GetActiveScreen() == GetSafeHwnd()) GetFrameRegistry().ClearActiveScreen();
    Default();
}

void CDlgFrameChild::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&)
{
    const HWND window(notifyWindow.load());
    if (!window || !::IsWindow(window)) return;
    PostToWindow(window, ScreenNotifyMsg, m_itemPool, msg_item_s { msgId, payload });
}

LRESULT CDlgFrameChild::OnNotifyMsg(WPARAM wParam, LPARAM lParam)
{
    // Only the mailbox's own numbers are read.
    if (wParam != reinterpret_cast<WPARAM>(&m_itemPool)) return 0;
    msg_item_s item;
    if (m_itemPool.Take(static_cast<std::int32_t>(lParam), item)) HandleNotify(item.msgId, item.value);
    return 0;
}

void CDlgFrameChild::HandleNotify(std::uint32_t msgId, const Json::Value& body)
{
    const std::wstring state = JsonGetWString(body, L"State", L"");
    switch (msgId) {
    case MsgScreenNameChanged:
        if (JsonGetWString(body, L"NaviPageID", L"") == GetScreenPageIdText())
            SetScreenTitle(JsonGetWString(body, L"Name", L""));
        return;
    case MsgToolbarPositionChanged:
        if (state.empty()) return;
        toolbarHorizontal = state == L"上";
        LayoutChildren();
        return;
    case MsgToolbarShowChanged:
        if (state.empty()) return;
        toolbarVisible = state == L"Open";
        LayoutChildren();
        return;
    default: return;
    }
}
