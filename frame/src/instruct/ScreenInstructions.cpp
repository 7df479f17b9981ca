// The frame's screen instructions: new screens, showing, hiding and closing them by id, the
// screen manager, the window-list popup, and moving a window onto a monitor.
#include <climits>

#include "frame/app/CZRFrameApp.h"
#include "frame/app/ScreenStates.h"
#include "frame/dialogs/DlgSelect.h"
#include "frame/dialogs/DlgSetName.h"
#include "frame/instruct/ZRFrameInstruct.h"
#include "frame/main/FrameRegistry.h"
#include "frame/main/MonitorList.h"
#include "frame/main/OpenPageList.h"
#include "frame/pages/DlgDesktop.h"
#include "frame/pages/LayoutCfgStore.h"
#include "frame/pages/PageFiles.h"
#include "frame/screens/DlgFrameChild.h"
#include "frame/screens/DlgMngFrames.h"
#include "frame/screens/ScreenList.h"
#include "frame/screens/ScreenListStore.h"
#include "platform/crt.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/json/reader.h"
#include "sdk/ui/SearchLetters.h"
#include "sdk/util/JsonGetters.h"

namespace {

using Veko::Interface::InstructParams;

Veko::Utility::Handle<Veko::Interface::UIFrameI> FrameService()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::UIFrameI, L"UIFrame">();
}

// A window handle in decimal; none for 0, for anything not a number and for ids outside the
// 32-bit handles (above INT_MAX or below 0).
HWND WindowOfText(const std::wstring& text)
{
    const long long value = _wtoi64(text.c_str());
    if (value <= 0 || value > INT_MAX) return HWND();
    return HWND(static_cast<std::uint32_t>(value));
}

void SendToFirstOtherScreen(HWND window)
{
    if (const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">())
        instructions->Execute(L"SendWndToScreen", { { L"Hwnd", std::to_wstring(window.value) }, { L"ScreenNo", L"1" } }, {});
}

void MakeNotTopMost(HWND window) { ::SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE); }

// The screen's open parameters: every instruction parameter as text, then the members of the
// parsed "Ext" (of each of its elements, for an array) over them, and "Ext" the parsed value.
Json::Value OpenParams(const InstructParams& params)
{
    Json::Value open(Json::objectValue);
    for (const auto& [key, value] : params) open[key] = value;
    Json::Value ext;
    try {
        if (!Json::Reader().parse(InstructParam(params, L"Ext"), ext)) ext = Json::Value();
    } catch (const std::exception&) {
        ext = Json::Value();
    }
    const auto merge = [&](const Json::Value& part) {
        if (!part.isObject()) return;
        for (const std::wstring& name : part.getMemberNames()) open[name] = part[name];
    };
    if (ext.isArray())
        for (const Json::Value& element : ext) merge(element);
    else merge(ext);
    open[L"Ext"] = ext;
    return open;
}

// The rectangle a screen is shown at: the parameter's, else the stored one, moved onto a
// monitor when its centre lies on none; none for a missing text or a rectangle of no size.
std::optional<RECT> ScreenRect(const InstructParams& params, const std::wstring& id)
{
    std::wstring text = InstructParam(params, L"Rect");
    if (text.empty()) text = GetScreenWindowRect(id);
    if (text.empty()) return std::nullopt;
    RECT rect = ParseRectText(text);
    // A window of no size could never be seen or reached again.
    if (static_cast<long long>(rect.right) - rect.left <= 0 || static_cast<long long>(rect.bottom) - rect.top <= 0)
        return std::nullopt;
    const auto frame = FrameService();
    FitRectToMonitors(frame ? frame->GetMainWnd() : HWND(), rect);
    if (static_cast<long long>(rect.right) - rect.left > INT_MAX || static_cast<long long>(rect.bottom) - rect.top > INT_MAX)
        return std::nullopt;
    return rect;
}

struct ScreenCount {
    const wchar_t* id;
    std::int32_t event;
};

constexpr ScreenCount ScreenCounts[] = { { L"2", 103 }, { L"6", 107 }, { L"4", 111 }, { L"5", 116 } };

void SaveStateOf(HWND screen, const std::wstring& id)
{
    CZRFrameApp* app = GetFrameApp();
    if (app && ::IsWindow(screen)) app->SaveScreenState(screen, _wtoi(id.c_str()));
}

}  // namespace

void ZRFrameInstruct::ScreenCommand(const std::wstring& name, const InstructParams& params)
{
    if (name == L"AddChildFrame") AddChildFrame();
    else if (name == L"ShowChildFrame") ShowChildFrame(params);
    else if (name == L"HideChildFrame") HideChildFrame(params);
    else if (name == L"CloseChildFrame") CloseChildFrame(params);
    else if (name == L"MngChildFrame") ManageChildFrames();
    else if (name == L"ShowWindowList") ShowWindowList();
    else if (name == L"SendWndToScreen") SendWndToScreen(params);
}

void ZRFrameInstruct::AddChildFrame()
{
    CountUsageEvent(91);
    const auto frame = FrameService();
    CDlgSetName dialog(CWnd::FromHandle(frame ? frame->GetMainWnd() : HWND()));
    dialog.SetName(L"新建屏幕窗口");
    if (dialog.DoModal() != IDOK) return;
    const std::wstring name = dialog.GetName();

    int id = LastReservedScreenId;
    if (Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">()) {
        const std::optional<int> next = NextScreenPageIdOfOptions();
        if (!next) return;
        id = *next;
        Json::Value record(Json::objectValue);
        record[L"Name"] = name;
        record[L"PageID"] = std::to_wstring(id);
        record[L"System"] = false;
        record[L"Spell"] = GetPinyinInitials(name);
        AppendScreenRecord(record, id);
    }
    GetLayoutCfgStore().AddPageFromTemplate(id);

    auto* screen = new CDlgFrameChild;
    screen->SetNewPageId(id);
    if (!screen->CreateScreen()) {
        delete screen;
        return;
    }
    const HWND window = screen->GetSafeHwnd();
    MakeNotTopMost(window);
    screen->SetScreenTitle(name);
    SendToFirstOtherScreen(window);
    GetFrameRegistry().RegisterScreenWindow(std::to_wstring(id), window);
    screen->ShowWindow(SW_SHOW);
}

void ZRFrameInstruct::ShowChildFrame(const InstructParams& params)
{
    const std::wstring id = InstructParam(params, L"NaviPageID");
    const std::wstring name = InstructParam(params, L"Name");
    FrameRegistry& screens = GetFrameRegistry();
    const HWND known = screens.FindScreenWindow(id);
    if (CDlgFrameChild* shown = CDlgFrameChild::FromWindow(known)) {
        shown->ShowWindow(SW_SHOW);
        shown->SetActiveWindow();
        if (CDlgDesktop* desktop = shown->GetDesktop()) desktop->UpdateState(true, desktop->GetRoot());
        GetOpenPageList().AddOpenPage(_wtoi(id.c_str()), true, name);
        return;
    }
    // An entry whose window went would keep the new window out of the registry.
    if (known) screens.CloseScreenWindow(id);

    for (const ScreenCount& count : ScreenCounts)
        if (id == count.id) CountUsageEvent(count.event);
    const std::optional<RECT> rect = ScreenRect(params, id);
    auto* screen = new CDlgFrameChild;
    if (id == L"0") screen->SetMainScreen(true);
    screen->SetOpenParams(OpenParams(params));
    if (!screen->CreateScreen()) {
        delete screen;
        return;
    }
    const HWND window = screen->GetSafeHwnd();
    screen->CenterWindow();
    screen->SetScreenTitle(name);
    screen->ShowWindow(SW_SHOW);
    if (!rect) SendToFirstOtherScreen(window);
    else screen->MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, TRUE);
    GetOpenPageList().AddOpenPage(_wtoi(id.c_str()), true, name);
    screens.RegisterScreenWindow(id, window);
    screen->ShowWindow(SW_SHOW);
    MakeNotTopMost(window);
}

void ZRFrameInstruct::HideChildFrame(const InstructParams& params)
{
    const std::wstring id = InstructParam(params, L"NaviPageID");
    const HWND screen = GetFrameRegistry().FindScreenWindow(id);
    if (!screen) return;
    SaveStateOf(screen, id);
    ::PostMessageW(screen, WM_CLOSE, 0, 0);
}

void ZRFrameInstruct::CloseChildFrame(const InstructParams& params)
{
    const std::wstring id = InstructParam(params, L"NaviPageID");
    FrameRegistry& screens = GetFrameRegistry();
    const HWND screen = screens.FindScreenWindow(id);
    if (!screen) return;
    SaveStateOf(screen, id);
    screens.CloseScreenWindow(id);
    const int number = _wtoi(id.c_str());
    for (Json::Value record : GetOpenPageList().GetOpenPagesJson()) {
        if (JsonGetInt(record, L"ID", 0) != number) continue;
        GetOpenPageList().RemoveOpenPage(record);
        break;
    }
}

void ZRFrameInstruct::ManageChildFrames()
{
    CountUsageEvent(90);
    const auto frame = FrameService();
    CDlgMngFrames dialog(CWnd::FromHandle(frame ? frame->GetMainWnd() : HWND()));
    dialog.DoModal();
}

void ZRFrameInstruct::ShowWindowList()
{
    CountUsageEvent(53);
    if (!windowList) {
        windowList = std::make_unique<CDlgSelect>();
        if (!windowList->Create(CDlgSelect::TemplateId)) {
            windowList.reset();
            return;
        }
    }
    if (!windowList->Refresh(true)) return;
    windowList->KillTimer(CDlgSelect::TimerId);
    windowList->SetTimer(CDlgSelect::TimerId, CDlgSelect::TimerPeriodMs, nullptr);
    windowList->CenterWindow();
    windowList->ShowWindow(SW_SHOW);
}

void ZRFrameInstruct::SendWndToScreen(const InstructParams& params)
{
    const HWND window = WindowOfText(InstructParam(params, L"Hwnd"));
    if (!::IsWindow(window)) return;
    const auto frame = FrameService();
    if (!frame || frame->GetScreenCount(false) < 2) {
        if (CWnd* wnd = CWnd::FromHandle(window)) wnd->CenterWindow();
        return;
    }
    const std::wstring number = InstructParam(params, L"ScreenNo");
    MoveWindowToMonitor(window, number.empty() ? 1 : _wtoi(number.c_str()));
}
