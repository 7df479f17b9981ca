// The frame's window instructions: the frame's bar cells through the main frame's cell
// messages, the focused cell's window type, and the end of the program.
#include <vector>

#include "frame/app/CZRFrameApp.h"
#include "frame/app/FrameLog.h"
#include "frame/component/ThisComponent.h"
#include "frame/content/WindowLock.h"
#include "frame/instruct/ZRFrameInstruct.h"
#include "frame/main/DlgExitConfirm.h"
#include "frame/main/DlgFrame.h"
#include "frame/main/FrameRegistry.h"
#include "frame/main/WindowRegistry.h"
#include "frame/options/FrameOptions.h"
#include "frame/pages/ContentWindowHolder.h"
#include "frame/pages/DlgDesktop.h"
#include "platform/afx/afxwin.h"
#include "platform/crt.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/json/writer.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/kernel/JPath.h"
#include "sdk/util/TextSplit.h"
#include "sdk/window/ContentWindowI.h"
#include "frame/app/UsageEvents.h"

namespace {

using Veko::Interface::InstructParams;

constexpr std::uint32_t CloseMessageBoxesMsg = 10000570;
constexpr std::uint32_t PagesTimingEndMsg = 10000862;
constexpr const wchar_t* ReloginAddress = L"jpath://KRLP/Veko/System/Parameters/Relogin";

struct FrameCWRow {
    const wchar_t* name;
    UINT message;
};

constexpr FrameCWRow FrameCWRows[] = {
    { L"ShowFrameCW", FrameShowCellMsg },        { L"HideFrameCW", FrameHideCellMsg },
    { L"MinimizeFrameCW", FrameMinimiseCellMsg }, { L"MaximizeFrameCW", FrameMaximiseCellMsg },
    { L"PopupFrameCW", FramePopOutCellMsg },     { L"PushInFrameCW", FramePushInCellMsg },
    { L"CloseFrameCW", FrameCloseCellMsg },      { L"ResizeFrameCW", FrameResizeCellMsg },
    { L"RestoreFrameCW", FrameRestoreCellMsg },  { L"SetFixHeight", FrameFixHeightMsg },
};

bool IsTrueFlag(const std::wstring& text) { return _wcsicmp(text.c_str(), L"true") == 0; }

HWND MainFrameWindow()
{
    zrframe::ThisComponent* component = zrframe::ThisComponent::Instance();
    const HWND frame = component ? component->GetMainFrameWindow() : HWND();
    return ::IsWindow(frame) ? frame : HWND();
}

CDlgFrame* MainFrame(HWND window) { return dynamic_cast<CDlgFrame*>(CWnd::FromHandlePermanent(window)); }

// The body's text in the container's string table; taken back when no window takes the post.
void PostBody(HWND frame, UINT message, WPARAM wParam, const Json::Value& body)
{
    const auto container = GetContainer();
    if (!container) return;
    const std::int32_t id = container->AddString(Json::FastWriter().write(body));
    if (!::PostMessageW(frame, message, wParam, static_cast<LPARAM>(id))) container->RemoveString(id);
}

Json::Value Rectangle(const InstructParams& params)
{
    Json::Value rect(Json::objectValue);
    for (const wchar_t* key : { L"Top", L"Left", L"Width", L"Height" }) rect[key] = InstructParam(params, key);
    return rect;
}

Json::Value CellBody(const std::wstring& name, const InstructParams& params)
{
    if (name == L"HideFrameCW") {
        // Exact: "True" still redraws.
        return InstructParam(params, L"DontRedraw") == L"true" ? Json::Value(L"DontRedraw") : Json::Value();
    }
    if (name == L"PopupFrameCW") {
        for (const wchar_t* key : { L"Top", L"Left", L"Width", L"Height" })
            if (InstructParam(params, key).empty()) return {};
        return Rectangle(params);
    }
    if (name == L"ResizeFrameCW") return Rectangle(params);
    if (name == L"SetFixHeight") {
        Json::Value body(Json::objectValue);
        body[L"FixHeight"] = InstructParam(params, L"FixHeight");
        return body;
    }
    return {};
}

void AppendNames(Json::Value& body, const wchar_t* key, const std::wstring& text)
{
    std::vector<std::wstring> names;
    SplitText(text, L",", names);
    for (const std::wstring& name : names) body[key].append(name);
}

void Log(const wchar_t* line) { WriteFrameLog(FrameLogInfo, line); }

void SavePlacement(HWND frame)
{
    if (CDlgFrame* dialog = MainFrame(frame)) dialog->SaveFramePlacement();
}

// Shut-down follows the frame's close; lParam 1 tells the frame not to ask again.
void CloseFrame(HWND frame, bool hide)
{
    if (hide) ::ShowWindow(frame, SW_HIDE);
    ::SendMessageW(frame, WM_SYSCOMMAND, SC_CLOSE, 1);
}

int AskExit(HWND frame)
{
    if (!FrameOptions::Values().confirmExit) return CDlgExitConfirm::ChoiceExit;
    CDlgExitConfirm dialog(CWnd::FromHandle(frame));
    dialog.DoModal();
    return dialog.GetChoice();
}

// The live page desktop whose decimal handle the text is; null for anything else.
CDlgDesktop* DesktopOfHandleText(const std::wstring& text)
{
    if (text.empty()) return nullptr;
    // A handle of the window table: IsWindow rejects a stale or made-up one.
    const HWND window(static_cast<std::uint32_t>(_wtoi64(text.c_str())));
    return ::IsWindow(window) ? CDlgDesktop::FromWindow(window) : nullptr;
}

// The window that comes into the focused cell from another desktop starts from the data of
// that desktop's current cell, unless the focused cell has data of its own.
void CarrySourceData(CDlgDesktop& source, ContentWindowHolder& focused)
{
    const Json::Value records = source.GetFocusedHolder()->GetContentWindowRecords();
    if (!records.isArray() || records.empty()) return;
    Json::Value data = records[0u].isObject() ? records[0u][L"data"] : Json::Value();
    if (data.isNull() && !IsSystemPageId(source.GetPageRecord().PageID)) {
        data = Json::Value(Json::objectValue);
        data[L"System"] = false;
        data[L"UserData"] = Json::Value();
    }
    if (!data.isNull() && focused.IsDataEmpty()) focused.SetData(data);
}

}  // namespace

void SetJPathToolbarHorizontal(const std::wstring& address) { SetJPathString(address, L"Horizontal"); }
void SetJPathToolbarVertical(const std::wstring& address) { SetJPathString(address, L"Vertical"); }

void ZRFrameInstruct::FrameWindowInstruction(const std::wstring& name, const InstructParams& params)
{
    if (name == L"ChangeCurCW") ChangeCurrentCW(InstructParam(params, L"NewType"), params);
    else if (name == L"RedoCW") RedoCW();
    else if (name == L"CycleCW") CycleCW();
    else if (name == L"Exit")
        Exit(IsTrueFlag(InstructParam(params, L"NoAsk")), IsTrueFlag(InstructParam(params, L"Restart")));
    else FrameCWCommand(name, params);
}

void ZRFrameInstruct::FrameCWCommand(const std::wstring& name, const InstructParams& params)
{
    CZRFrameApp* app = GetFrameApp();
    if (app && app->m_bFullScreen) {
        const HWND desktop = GetWindowRegistry().FindNamedWindow(L"CD");
        if (::IsWindow(desktop)) ::PostMessageW(desktop, FullScreenMsg, 0, 0);
    }
    const HWND frame = MainFrameWindow();
    if (name == L"ShowHideFrameCWs") {
        if (!frame) return;
        Json::Value body;
        AppendNames(body, L"ShowCWs", InstructParam(params, L"ShowCWs"));
        AppendNames(body, L"HideCWs", InstructParam(params, L"HideCWs"));
        PostBody(frame, FrameShowHideCellsMsg, 0, body);
        return;
    }
    const FrameCWRow* row = nullptr;
    for (const FrameCWRow& candidate : FrameCWRows)
        if (name == candidate.name) row = &candidate;
    const std::wstring cellName = InstructParam(params, L"FrameCW");
    if (!row || cellName.empty() || !frame) return;
    ContentWindowHolder* holder = GetFrameRegistry().FindNamedContentWindow(cellName);
    if (!holder) return;
    PostBody(frame, row->message, reinterpret_cast<WPARAM>(holder), CellBody(name, params));
}

void ZRFrameInstruct::ChangeCurrentCW(const std::wstring& newType, const InstructParams& params)
{
    const HWND desktopWindow = GetWindowRegistry().FindNamedWindow(L"CD");
    CDlgDesktop* desktop = ::IsWindow(desktopWindow) ? CDlgDesktop::FromWindow(desktopWindow) : nullptr;
    const bool fromMenu = InstructParam(params, L"Source") == L"Menu";
    const std::wstring sourceText = InstructParam(params, L"HwndDesktop");
    if (!fromMenu && desktop && desktop->TestLinkageState(2) && (newType == L"VekoTrend" || newType == L"VekoTick")) {
        desktop->ChangeChartsType(desktop->GetLayoutRoot(), newType, params);
        return;
    }
    // Only an empty page ignores a change that no menu asked for. Charts and combined windows
    // have no window of their own, so a page of them still holds content windows.
    if (sourceText.empty() && desktop && !desktop->HoldsContentWindow() && !fromMenu) return;
    ContentWindowHolder* focused = GetWindowRegistry().FindFocusWindow(L"CFC");
    if (!focused || IsContentWindowLocked(focused->GetWindow())) return;

    CDlgDesktop* source = DesktopOfHandleText(sourceText);
    const bool sourceHasCell = source && source->GetFocusedHolder();
    if (sourceHasCell) CarrySourceData(*source, *focused);

    InstructParams passed = params;
    const std::wstring url = InstructParam(params, L"URL");
    const std::wstring name = InstructParam(params, L"Name");
    CZRFrameApp* app = GetFrameApp();
    std::wstring tableUrl;
    if (fromMenu && !url.empty() && !name.empty() && app && app->GetToolMenuURL(name, tableUrl) && !tableUrl.empty())
        passed[L"URL"] = tableUrl;
    focused->ChangeCW(newType, passed);

    // The holder may have gone with its desktop meanwhile: look the source up again.
    source = DesktopOfHandleText(sourceText);
    if (sourceHasCell && source && source->IsAutoSaveOn()) source->SaveIfUserSubPage();
}

void ZRFrameInstruct::RedoCW()
{
    if (ContentWindowHolder* focused = GetWindowRegistry().FindFocusWindow(L"CFC")) focused->RedoCW({});
}

void ZRFrameInstruct::CycleCW()
{
    if (ContentWindowHolder* focused = GetWindowRegistry().FindFocusWindow(L"CFC")) focused->CycleCW();
}

void ZRFrameInstruct::Exit(bool noAsk, bool restart)
{
    const HWND frame = MainFrameWindow();
    if (!frame) return;
    if (noAsk) {
        SendJsonMsg(CloseMessageBoxesMsg, Json::Value());
        SavePlacement(frame);
        CloseFrame(frame, true);
        if (restart) {
            Log(L"退出系统|用户重启软件2|");
            SetJPathBool(ReloginAddress, true);
        } else {
            Log(L"退出交易|静默关闭|");
        }
        return;
    }
    if (exitInProgress) return;
    exitInProgress = true;
    const int answer = AskExit(frame);
    exitInProgress = false;
    if (answer == CDlgExitConfirm::ChoiceCancel) {
        Log(L"退出系统|用户取消确认|");
        return;
    }
    if (answer != CDlgExitConfirm::ChoiceExit && answer != CDlgExitConfirm::ChoiceRelogin) return;
    const bool relogin = answer == CDlgExitConfirm::ChoiceRelogin;
    SavePlacement(frame);
    if (const auto behaviour = UserBehaviour()) {
        SendJsonMsg(PagesTimingEndMsg, Json::Value());
        behaviour->OnAppExit();
    }
    CloseFrame(frame, relogin);
    Log(relogin ? L"退出系统|用户重启软件|" : L"退出系统|用户关闭进程|");
    if (relogin) SetJPathBool(ReloginAddress, true);
}
