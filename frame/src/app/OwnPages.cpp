// The frame application's own pages: a page saved as a new own page on a new main desktop.
#include "frame/app/CZRFrameApp.h"
#include "frame/app/FrameRoutines.h"
#include "frame/dialogs/DlgSetName.h"
#include "frame/main/WindowRegistry.h"
#include "frame/pages/DlgDesktop.h"
#include "frame/pages/LayoutCfgStore.h"
#include "frame/pages/PageFiles.h"
#include "frame/panels/CWDesktop.h"
#include "frame/util/FrameUtility.h"
#include "platform/paths.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/json/json_helpers.h"
#include "sdk/ui/SearchLetters.h"

namespace {

Json::Value OwnPageEntry(const std::wstring& name, int id)
{
    const std::wstring spell = GetPinyinInitials(name);
    Json::Value entry(Json::objectValue);
    entry[L"SystemPage"] = false;
    entry[L"Show"] = true;
    entry[L"Name"] = name;
    entry[L"Spell"] = spell.empty() ? name : spell;
    entry[L"ID"] = id;
    return entry;
}

void AppendOwnPage(Json::Value& pages, Json::Value entry)
{
    if (!pages.isObject()) pages = Json::Value(Json::objectValue);
    Json::Value& list = pages[L"PageCfg"];
    if (!list.isArray()) list = Json::Value(Json::arrayValue);
    const int id = entry[L"ID"].asInt();
    list.append(std::move(entry));
    pages[L"LastCreatedPageID"] = id;
    SaveMySubPages(pages);
}

// The page of the desktop in the page store and in the user's own page file.
void CopyPage(CDlgDesktop& desktop, int id)
{
    const Json::Value page = desktop.BuildPageConfig();
    GetLayoutCfgStore().AddPage(id, page);
    const std::wstring folder = GetUserUICfgFolder();
    if (DirectoryExists(folder)) WritePageFile(platform::JoinPath(folder, PageFileName(id)), JsonGetMember(page, L"LayoutCfg"));
}

void LeaveDesktop(CDlgDesktop& desktop)
{
    desktop.UpdateState(false, desktop.GetRoot());
    desktop.HidePopups();
    if (!desktop.IsInScreenWindow()) desktop.ShowWindow(SW_HIDE);
}

}  // namespace

void CZRFrameApp::SavePageAsNewOwnPage(CDlgDesktop* desktop, bool newPage, const std::wstring& name)
{
    // Checked before anything is written: without the main desktop the new page would be a
    // list entry without a page.
    auto* host = dynamic_cast<CWDesktop*>(m_mainDesktop.get());
    if (!host) return;
    Json::Value& pages = GetSharedPageList();
    const std::optional<int> next = NextUserPageId(pages);
    if (!next) return;
    const int id = *next;
    CDlgDesktop* made = MakePageDesktop(*host);
    if (!::IsWindow(made->GetSafeHwnd())) {
        delete made;
        return;
    }
    AppendOwnPage(pages, OwnPageEntry(name, id));

    if (desktop && ::IsWindow(desktop->GetSafeHwnd())) {
        if (!newPage) CopyPage(*desktop, id);
        LeaveDesktop(*desktop);
    }
    ReparentPageDesktop(*host, *made);
    MovePageDesktop(*host, *made);
    SetCurrentPageDesktop(*host, made);

    const std::wstring idText = std::to_wstring(id);
    WindowRegistry& registry = GetWindowRegistry();
    registry.AddPageDesktop(idText, made->GetSafeHwnd());
    registry.RegisterNamedWindow(L"CD", made->GetSafeHwnd());
    registry.RegisterNamedWindow(L"CMD", made->GetSafeHwnd());
    if (newPage) {
        GetLayoutCfgStore().AddPageFromTemplate(id);
        made->LoadPage(id, true, false, Json::Value());
        made->savedAsPageId = id;
    } else {
        made->LoadPage(id, true, false, Json::Value());
    }
    SendJsonMsg(MsgOwnPagesChanged, Json::Value());
    Json::Value body(Json::objectValue);
    body[L"NaviPageID"] = idText;
    PostJsonMsgMove(MsgNaviPageShown, std::move(body));
}

void CZRFrameApp::SaveSystemPageAsOwnPage()
{
    CDlgSetName dialog(m_pMainWnd);
    dialog.SetName(L"另存页面");
    if (dialog.DoModal() != IDOK) return;
    SavePageAsNewOwnPage(CDlgDesktop::FromWindow(GetWindowRegistry().FindNamedWindow(L"CD")), false, dialog.GetName());
    ShowFlushMsgBox(HWND(), L"修改后的系统页面已保存！");
}
