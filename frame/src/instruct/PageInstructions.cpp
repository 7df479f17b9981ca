// The frame's page instructions: navigation pages in the main frame, new, saved, saved-as and
// restored own pages, the page manager, the step back through the pages shown ("UndoCW") and
// closing every page and screen but the first.
#include "frame/app/CZRFrameApp.h"
#include "frame/app/FrameRoutines.h"
#include "frame/dialogs/DlgSetName.h"
#include "frame/instruct/ZRFrameInstruct.h"
#include "frame/main/FrameRegistry.h"
#include "frame/main/OpenPageList.h"
#include "frame/main/WindowRegistry.h"
#include "frame/options/FrameOptions.h"
#include "frame/pages/ContentWindowHolder.h"
#include "frame/pages/DlgDesktop.h"
#include "frame/panels/CWDesktop.h"
#include "frame/screens/DlgMngPages.h"
#include "platform/crt.h"
#include "platform/windlg.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "frame/app/UsageEvents.h"
#include "sdk/component/UserBehaviorSvcI.h"
#include "sdk/json/reader.h"
#include "sdk/kernel/JPath.h"
#include "sdk/util/JsonGetters.h"

namespace {

using Veko::Interface::InstructParams;

constexpr std::uint32_t ActiveWindowChangedMsg = 10000008;
constexpr std::uint32_t NewPageCreatedMsg = 10000555;
constexpr std::int32_t PageValueKey = 20;
constexpr std::int32_t PageTimeKey = 21;
constexpr const wchar_t* CloudLoggedIn = L"jpath://KRLT/Veko/Global/ZRCloud";
constexpr const wchar_t* SaveTitle = L"页面保存提示";

// Null for an empty text or one that is no JSON.
Json::Value ParseOrNull(const std::wstring& text)
{
    if (text.empty()) return {};
    Json::Value value;
    try {
        if (Json::Reader().parse(text, value)) return value;
    } catch (const std::exception&) {
    }
    return {};
}


void TimePage(const std::wstring& pageId, bool leaving)
{
    if (const auto behaviour = UserBehaviour()) behaviour->RecordFirstTime(PageTimeKey, pageId, leaving);
}

struct PageCount {
    const wchar_t* source;
    const wchar_t* page;
    std::int32_t event;
};

constexpr PageCount PageCounts[] = {
    { L"Menu", L"2", 102 },     { L"Menu", L"6", 106 },     { L"Menu", L"4", 110 },     { L"Menu", L"5", 115 },
    { L"Menu", L"95", 258 },    { L"Keyboard", L"2", 100 }, { L"Keyboard", L"6", 104 }, { L"Keyboard", L"4", 108 },
    { L"Keyboard", L"5", 113 },
};

void CountPageShown(const std::wstring& source, const std::wstring& pageId)
{
    const auto behaviour = UserBehaviour();
    if (!behaviour) return;
    for (const PageCount& count : PageCounts)
        if (source == count.source && pageId == count.page) behaviour->CountEvent(count.event);
    behaviour->RecordValue(PageValueKey, pageId);
}

HWND MainWindow()
{
    const auto frame = Veko::Kernel::GetNamedService<Veko::Interface::UIFrameI, L"UIFrame">();
    return frame ? frame->GetMainWnd() : HWND();
}

int Ask(const wchar_t* text, UINT buttons) { return ::MessageBoxW(MainWindow(), text, SaveTitle, buttons | MB_ICONINFORMATION); }

CDlgDesktop* NamedDesktop(const wchar_t* name) { return CDlgDesktop::FromWindow(GetWindowRegistry().FindNamedWindow(name)); }

CWDesktop* PageHost()
{
    CZRFrameApp* app = GetFrameApp();
    return app ? dynamic_cast<CWDesktop*>(app->m_mainDesktop.get()) : nullptr;
}

// The name the user gave in the naming dialog; false when cancelled.
bool AskName(const wchar_t* proposed, std::wstring& name)
{
    CDlgSetName dialog(CWnd::FromHandle(MainWindow()));
    dialog.SetName(proposed);
    if (dialog.DoModal() != IDOK) return false;
    name = dialog.GetName();
    return true;
}

void ExecuteInstruction(const wchar_t* name, const InstructParams& params)
{
    if (const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">())
        instructions->Execute(name, params, {});
}

// The description the desktop's page switch reads.
Json::Value PageDescription(const InstructParams& params, const std::wstring& pageId, const std::wstring& subPageId)
{
    Json::Value page(Json::objectValue);
    if (!pageId.empty()) page[L"NaviPageID"] = pageId;
    if (!subPageId.empty()) page[L"SubPageID"] = subPageId;
    const std::wstring templateText = InstructParam(params, L"TemplateCfg");
    if (!templateText.empty()) {
        Json::Value templateCfg = ParseOrNull(templateText);
        const std::wstring news = InstructParam(params, L"NewsListData");
        // Only an object can carry the list: a template that did not parse stays null.
        if (!news.empty() && templateCfg.isObject()) templateCfg[L"data"] = ParseOrNull(news);
        page[L"TemplateCfg"] = templateCfg;
    }
    page[L"EnableTab"] = InstructParam(params, L"EnableTab") == L"1";
    page[L"TabData"] = ParseOrNull(InstructParam(params, L"TabData"));
    page[L"TabHeight"] = _wtoi(InstructParam(params, L"TabHeight").c_str());
    return page;
}

void LeaveMainDesktop(CDlgDesktop& desktop, const InstructParams& params)
{
    if (desktop.GetPageId().empty() && desktop.GetSavedAsPageId() > 1000) {
        if (Ask(L"您新建的页面尚未保存，请确认是否需要保存？", MB_YESNO) == IDYES) desktop.SaveIfUserSubPage();
    } else {
        if (desktop.IsFullScreen()) desktop.LeaveFullScreen(false);
        TimePage(desktop.GetPageId(), true);
        const std::wstring autoSave = InstructParam(params, L"AutoSave");
        if (desktop.IsModifiedSystemPage(desktop.naviPageId) && (autoSave == L"1" || autoSave.empty()) &&
            Ask(L"您对系统页面做了修改，请确认是否需要将改动保存到新的页面？", MB_YESNO) == IDYES) {
            if (CZRFrameApp* app = GetFrameApp()) app->SaveSystemPageAsOwnPage();
            // The saved copy came up on a desktop of its own, which is left as well.
            if (CDlgDesktop* copy = NamedDesktop(L"CMD"); copy && copy != &desktop) {
                copy->UpdateState(false, copy->GetRoot());
                copy->ShowWindow(SW_HIDE);
            }
        }
    }
    desktop.UpdateState(false, desktop.GetRoot());
    desktop.HidePopups();
    if (!desktop.IsInScreenWindow()) desktop.ShowWindow(SW_HIDE);
}

// Focuses the desktop's current cell, which registers it as the current desktop; a page
// without cells is registered here.
void ActivateDesktop(CDlgDesktop& desktop)
{
    LayoutNode* cell = desktop.FindNode(desktop.GetFocusedHolder());
    desktop.FocusCell(cell ? cell : CDlgDesktop::FirstLeaf(desktop.GetRoot()));
    WindowRegistry& registry = GetWindowRegistry();
    if (registry.FindNamedWindow(L"CD") == desktop.GetSafeHwnd()) return;
    registry.RegisterNamedWindow(L"CD", desktop.GetSafeHwnd());
    if (!desktop.IsInScreenWindow()) registry.RegisterNamedWindow(L"CMD", desktop.GetSafeHwnd());
}

void PlaceInHost(CWDesktop& host, CDlgDesktop& desktop)
{
    ReparentPageDesktop(host, desktop);
    MovePageDesktop(host, desktop);
    SetCurrentPageDesktop(host, &desktop);
}

// The desktop of the page: the one open already, or a new one in the page host.
CDlgDesktop* DesktopForPage(const std::wstring& pageId)
{
    WindowRegistry& registry = GetWindowRegistry();
    CWDesktop* host = PageHost();
    const bool frameFullScreen = GetFrameApp() && GetFrameApp()->m_bFullScreen;
    if (CDlgDesktop* found = CDlgDesktop::FromWindow(registry.FindPageDesktop(pageId))) {
        found->UpdateState(true, found->GetRoot());
        ActivateDesktop(*found);
        if (host && !frameFullScreen) {
            ReparentPageDesktop(*host, *found);
            MovePageDesktop(*host, *found);
        }
        if (host) SetCurrentPageDesktop(*host, found);
        return found;
    }
    if (!host) return nullptr;
    CDlgDesktop* made = MakePageDesktop(*host);
    // A desktop without its window could never be shown, found or destroyed.
    if (!::IsWindow(made->GetSafeHwnd())) {
        delete made;
        return nullptr;
    }
    PlaceInHost(*host, *made);
    registry.AddPageDesktop(pageId, made->GetSafeHwnd());
    registry.RegisterNamedWindow(L"CD", made->GetSafeHwnd());
    registry.RegisterNamedWindow(L"CMD", made->GetSafeHwnd());
    return made;
}

void ShowDesktopPage(CDlgDesktop& desktop, const std::wstring& pageId, const std::wstring& name, const Json::Value& page)
{
    desktop.SetFocusContentWindow();
    GetOpenPageList().AddOpenPage(_wtoi(pageId.c_str()), false, name);
    TimePage(pageId, false);
    desktop.ShowNaviPage(page);
    desktop.ShowWindow(SW_SHOW);
    if (!desktop.HasLiveContentWindow()) desktop.SetFocus();
    const CZRFrameApp* app = GetFrameApp();
    const bool frameFullScreen = app && app->m_bFullScreen;
    if (frameFullScreen && !desktop.IsFullScreen()) desktop.EnterFullScreen();
    else if (!frameFullScreen && desktop.IsFullScreen()) desktop.LeaveFullScreen(true);
    Json::Value body(Json::objectValue);
    body[L"NaviPageID"] = pageId;
    PostJsonMsgMove(MsgNaviPageShown, std::move(body));
}

bool IsTrue(const Json::Value& record, const wchar_t* key) { return JsonGetBool(record, key, false); }

}  // namespace

void ZRFrameInstruct::ShowNaviPage(const InstructParams& params)
{
    const std::wstring pageId = InstructParam(params, L"NaviPageID");
    const std::wstring subPageId = InstructParam(params, L"SubPageID");
    std::wstring name = InstructParam(params, L"Name");
    if (InstructParam(params, L"CheckZRCloud") == L"1" && !GetJPathBool(CloudLoggedIn)) {
        ExecuteInstruction(L"Cloud", { { L"Silent", L"1" } });
        if (!GetJPathBool(CloudLoggedIn)) return;
    }
    CountPageShown(InstructParam(params, L"Source"), pageId);
    if (pageId == L"0" && name.empty()) name = L"临时页面";
    if (InstructParam(params, L"Use") != L"Undo") UndoTrail.clear();

    const Json::Value page = PageDescription(params, pageId, subPageId);
    if (CZRFrameApp* app = GetFrameApp()) {
        if (const int id = _wtoi(pageId.c_str()); id > 0) app->m_nCurrentNaviPageID = id;
        if (const int sub = _wtoi(subPageId.c_str()); sub > 0) app->m_nCurrentNaviPageID = sub;
    }
    if (CDlgDesktop* current = NamedDesktop(L"CMD")) LeaveMainDesktop(*current, params);
    CDlgDesktop* desktop = DesktopForPage(pageId);
    if (!desktop) return;
    ShowDesktopPage(*desktop, pageId, name, page);
}

void ZRFrameInstruct::ManagePages()
{
    CountUsageEvent(80);
    CDlgMngPages dialog(CWnd::FromHandle(MainWindow()));
    if (dialog.DoModal() == IDOK) PostJsonMsg(MsgOwnPagesChanged, Json::Value());
    if (dialog.PageToOpen() > 0)
        ExecuteInstruction(L"ShowNaviPage",
                           { { L"NaviPageID", std::to_wstring(dialog.PageToOpen()) }, { L"Name", dialog.PageToOpenName() } });
}

void ZRFrameInstruct::AddPage(const InstructParams& params)
{
    CountUsageEvent(InstructParam(params, L"Source") == L"Menu" ? 81 : 82);
    CDlgDesktop* desktop = NamedDesktop(L"CD");
    if (desktop && desktop->GetSavedAsPageId() != 0) {
        const int answer = Ask(L"新建页面尚未保存，是否保存？", MB_YESNOCANCEL);
        if (answer == IDCANCEL) return;
        if (answer == IDYES) desktop->SaveIfUserSubPage();
        desktop->savedAsPageId = 0;
    }
    std::wstring name;
    if (!AskName(L"新建页面", name)) return;
    if (CZRFrameApp* app = GetFrameApp()) app->SavePageAsNewOwnPage(desktop, true, name);
    if (const auto windows = Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">())
        windows->SetActiveWindow({}, {});
    SendJsonMsg(ActiveWindowChangedMsg, Json::Value());
    PostJsonMsg(NewPageCreatedMsg, Json::Value());
}

void ZRFrameInstruct::SavePage()
{
    CDlgDesktop* desktop = NamedDesktop(L"CD");
    if (!desktop) return;
    if (desktop->IsInScreenWindow()) {
        desktop->SaveIfUserPage();
    } else {
        if (IsSystemPageId(desktop->naviPageId)) return;
        desktop->SaveIfUserPage();
    }
    ShowFlushMsgBox(desktop->GetSafeHwnd(), L"页面已保存！");
}

void ZRFrameInstruct::SavePageAs()
{
    CountUsageEvent(83);
    std::wstring name;
    if (!AskName(L"另存页面", name)) return;
    CDlgDesktop* desktop = NamedDesktop(L"CD");
    if (!desktop) return;
    desktop->SaveAllParams();
    if (CZRFrameApp* app = GetFrameApp()) app->SavePageAsNewOwnPage(desktop, false, name);
}

void ZRFrameInstruct::RestorePage()
{
    CDlgDesktop* desktop = NamedDesktop(L"CD");
    if (!desktop || desktop->GetPageId() == L"0") return;
    desktop->RestorePage();
    if (ContentWindowHolder* holder = desktop->GetFocusedHolder()) {
        desktop->SetFocus();
        holder->SetFocusWindow();
    }
}

void ZRFrameInstruct::AutoSavePage()
{
    const HWND desktop = GetWindowRegistry().FindNamedWindow(L"CD");
    if (::IsWindow(desktop)) ::PostMessageW(desktop, DesktopToggleAutoSave, 0, 0);
}

void ZRFrameInstruct::UndoCW()
{
    if (ContentWindowHolder* holder = GetWindowRegistry().FindFocusWindow(L"CFC"); holder && holder->UndoCW({})) return;
    if (!FrameOptions::Values().escapeReturnsToStart) return;
    const Json::Value history = GetOpenPageList().GetOpenPagesJson();
    for (const Json::Value& entry : history) {
        const std::wstring id = std::to_wstring(JsonGetInt(entry, L"ID", 0));
        const bool first = IsTrue(entry, L"IsFirst");
        if (UndoTrail.empty()) {
            if (first) return;
            UndoTrail.insert(id);
            continue;
        }
        if (IsTrue(entry, L"IsFrame")) continue;
        if (UndoTrail.insert(id).second) {
            ExecuteInstruction(L"ShowNaviPage",
                               { { L"NaviPageID", id }, { L"Name", JsonGetWString(entry, L"Name", L"") }, { L"Use", L"Undo" } });
            return;
        }
        if (first) return;
    }
}

void ZRFrameInstruct::CloseAllWindow()
{
    CountUsageEvent(54);
    const Json::Value history = GetOpenPageList().GetOpenPagesJson();
    if (history.size() <= 1) return;
    WindowRegistry& registry = GetWindowRegistry();
    const HWND current = registry.FindNamedWindow(L"CD");
    const HWND currentMain = registry.FindNamedWindow(L"CMD");
    CWDesktop* host = PageHost();
    Json::Value first;
    for (Json::Value entry : history) {
        if (IsTrue(entry, L"IsFirst")) {
            first = entry;
            continue;
        }
        const std::wstring id = std::to_wstring(JsonGetInt(entry, L"ID", 0));
        if (IsTrue(entry, L"IsFrame")) {
            FrameRegistry& screens = GetFrameRegistry();
            const HWND screen = screens.FindScreenWindow(id);
            if (::IsWindow(screen)) {
                if (CZRFrameApp* app = GetFrameApp()) app->SaveScreenState(screen, _wtoi(id.c_str()));
            }
            screens.CloseScreenWindow(id);
        } else {
            const HWND desktop = registry.FindPageDesktop(id);
            if (desktop && desktop == current) registry.RegisterNamedWindow(L"CD", HWND());
            if (desktop && desktop == currentMain) registry.RegisterNamedWindow(L"CMD", HWND());
            // The page host must not keep a desktop that is destroyed here.
            if (host && desktop && host->GetDialog() && host->GetDialog()->GetSafeHwnd() == desktop)
                SetCurrentPageDesktop(*host, nullptr);
            registry.DestroyPageDesktop(id);
        }
        GetOpenPageList().RemoveOpenPage(entry);
    }
    if (!first.isNull())
        ExecuteInstruction(L"ShowNaviPage", { { L"NaviPageID", std::to_wstring(JsonGetInt(first, L"ID", 0)) },
                                              { L"Name", JsonGetWString(first, L"Name", L"") } });
}

void ZRFrameInstruct::PageCommand(const std::wstring& name, const InstructParams& params)
{
    CZRFrameApp* app = GetFrameApp();
    if (name == L"ShowNaviPage" || name == L"HomePage") ShowNaviPage(params);
    else if (name == L"ShowMyPages")
        ShowNaviPage({ { L"NaviPageID", InstructParam(params, L"ID") }, { L"Source", InstructParam(params, L"Source") } });
    else if (name == L"SubPagesMgr") ManagePages();
    else if (name == L"AddSubPage") AddPage(params);
    else if (name == L"SavePageCfg") SavePage();
    else if (name == L"SavePageAsMySubPage") SavePageAs();
    else if (name == L"RestorePage") RestorePage();
    else if (name == L"AutoSavePageCfg") AutoSavePage();
    else if (name == L"UndoCW") UndoCW();
    else if (name == L"CloseAllWindow") CloseAllWindow();
    else if (name == L"ToNextMainScreenPage" && app) app->ShowNextNaviPage();
    else if (name == L"ToPrevMainScreenPage" && app) app->ShowPrevNaviPage();
}
