/*
 * Fills a navigation list from JSON entries and turns a selected row into a named instruction for
 * the InstructSvc service. Each row carries a page number as item data, and that number is the key
 * into a map of entries, so rows and map have to be rebuilt together. Own pages sit as indented
 * rows under one entry that folds and unfolds. Most notifications are only posted to the window,
 * which then selects a row, rebuilds the list or opens the start page.
 */
#include "frame/bars/DlgNavigationBar.h"

#include "frame/app/CZRFrameApp.h"
#include "frame/app/UsageEvents.h"
#include "frame/bars/NaviBarTemplates.h"
#include "frame/bars/NavigationEntries.h"
#include "frame/bars/NavigationRows.h"
#include "frame/common/CMsg.h"
#include "frame/options/FrameOptions.h"
#include "frame/pages/PageFiles.h"
#include "frame/panels/CentreMailbox.h"
#include "frame/theme/FrameTheme.h"
#include "controls/VKTCtrlConfig.h"
#include "platform/crt.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/json/json_helpers.h"
#include "sdk/kernel/JPath.h"
#include "sdk/util/JsonGetters.h"

namespace {

// Answers the measure request that comes while the list boxes are being created; OnInitDialog then
// replaces it with the configured functionListRowHeight.
constexpr int InitialRowHeight = 26;
constexpr const wchar_t* NavFunctionStatusPath = L"jpath://KRLT/Veko/System/Global/ShowNavFunctionStatus";

// Looked up anew at each use, and callers test the handle before executing anything.
Veko::Utility::Handle<Veko::Interface::InstructSvcI> Instructions()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
}

std::wstring MemberText(const Json::Value& object, const wchar_t* name)
{
    return NavigationValueText(JsonGetMember(object, name));
}

// Show has to be a JSON boolean: a page that gives it as a number or a string counts as hidden.
bool IsShownPage(const Json::Value& page)
{
    const Json::Value& show = JsonGetMember(page, L"Show");
    return show.isBool() && show.asBool();
}

// Which page numbers count a usage event when their entry runs.
int PageEvent(const std::wstring& id)
{
    if (id == L"2") return 101;
    if (id == L"6") return 105;
    if (id == L"4") return 109;
    if (id == L"5") return 114;
    // 0 means no event, and RunItem then skips the count. Ids are compared as text, so "02"
    // matches nothing.
    return 0;
}

// One static value for the whole process, so what is written through NavigationBarConfig without
// an application object is still there on the next call.
Json::Value& FallbackConfig()
{
    static Json::Value config;
    return config;
}

}  // namespace

// Returns a reference so that the constructor can assign the loaded configuration in place;
// RebuildList and RunItem read the same object.
Json::Value& NavigationBarConfig()
{
    CZRFrameApp* app = GetFrameApp();
    return app ? app->m_navigationBarCfg : FallbackConfig();
}

BEGIN_MESSAGE_MAP(CDlgNavigationBar, CDialogEx)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_CTLCOLOR()
    ON_LBN_SELCHANGE(CDlgNavigationBar::IdList, OnSelchangeList)
    ON_LBN_SELCHANGE(CDlgNavigationBar::IdSecondList, OnSelchangeSecondList)
    ON_MESSAGE(CentreMessageMsg, OnCentreMessage)
    ON_MESSAGE(ThemeRefreshMsg, OnThemeRefresh)
    ON_MESSAGE(DraggedOutMsg, OnDraggedOut)
END_MESSAGE_MAP()

CDlgNavigationBar::CDlgNavigationBar(CWnd* parent) : CDialogEx(NaviBarTemplate, parent)
{
    m_lpDialogTemplate = NaviBarDialogTemplate(NaviBarTemplate);
    // Has to come before the window is created, because OnInitDialog builds the rows from this
    // configuration.
    NavigationBarConfig() = LoadNavigationBarCfg();
    if (m_msgHandler) {
        // The state query is answered inside OnVekoNotify; the other three ids travel on to
        // OnCentreMessage. A new id needs a branch in one of them as well.
        for (std::uint32_t id : { MsgNavFunctionStateQuery, MsgNaviPageShown, MsgOwnPagesChanged, MsgDesktopCreated })
            m_msgHandler->AddMsg(id);
    }
}

CDlgNavigationBar::~CDlgNavigationBar() { DetachHandler(); }

BOOL CDlgNavigationBar::Create(CWnd* parent) { return CDialogEx::Create(NaviBarTemplate, parent); }

BOOL CDlgNavigationBar::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    {
        // OnVekoNotify reads this copy of the handle under the same lock, so it never sees it half
        // changed while the window is being set up or destroyed.
        std::lock_guard lock(m_windowLock);
        m_window = m_hWnd;
    }
    CMsg::GetInstance()->AddWindow(m_hWnd);
    // Both lists must be attached before RebuildList and LayoutLists, which work on their windows.
    m_listFunctions.SubclassDlgItem(IdList, this);
    m_listSecond.SubclassDlgItem(IdSecondList, this);
    ApplyBackColours();
    RebuildList(true);
    const auto font = GetFrameFont(FrameFont::NavigationBar);
    const int rowHeight = FrameOptions::Values().functionListRowHeight;
    for (CMyListBox* list : { &m_listFunctions, &m_listSecond }) {
        list->ShowWindow(SW_SHOW);
        if (font) list->SetFont(font.get(), FALSE);
        // In a list box with rows of one fixed height, index 0 sets the height of all rows.
        list->SetItemHeight(0, static_cast<UINT>(rowHeight));
    }
    LayoutLists();
    return TRUE;
}

void CDlgNavigationBar::OnDestroy()
{
    {
        // Taking the lock lets a post in progress finish first; later notifications find an empty
        // handle.
        std::lock_guard lock(m_windowLock);
        m_window = HWND();
    }
    Default();
}

void CDlgNavigationBar::ApplyBackColours()
{
    const COLORREF back = GetFrameColor(FrameColor::NavigationBarBackground);
    m_listFunctions.SetBackColor(back);
    m_listSecond.SetBackColor(back);
}

// Returns whether at least one own page is shown, folded or not. OnSelchangeList uses this to tell
// a click that folds the list from one that should run the entry.
bool CDlgNavigationBar::RebuildList(bool unfolded)
{
    Json::Value& ownPages = GetSharedPageList();
    // The shared page list is loaded only while it is null; later rebuilds reuse what it holds.
    if (ownPages.isNull()) LoadMySubPages(ownPages);
    if (m_listFunctions.m_hWnd) m_listFunctions.ResetContent();
    // Pointers returned by EntryOfRow end here, so a caller that may trigger a rebuild needs its
    // own copy of the entry.
    m_mapEntries.clear();

    int ownPagesRow = -1;
    int shown = 0;
    ForEachMember(JsonGetMember(NavigationBarConfig(), L"功能列表"), [&](const Json::Value& entry) {
        if (!entry.isObject()) return;
        // The first entry marked Default wins and is kept over later rebuilds, since only a null
        // value is filled.
        if (m_jsonDefaultEntry.isNull() && JsonGetBool(entry, L"Default", false)) m_jsonDefaultEntry = entry;
        const int number = NaviPageNumber(entry);
        const int row = m_listFunctions.AddString((L" " + MemberText(entry, L"Name")).c_str());
        // The detour through 32 unsigned bits keeps a negative number equal to its map key: -1 is
        // stored as 4294967295 and not sign-extended to 64 bits.
        if (row >= 0) m_listFunctions.SetItemData(row, static_cast<DWORD_PTR>(static_cast<std::uint32_t>(number)));
        // With two entries of the same number the later one replaces the earlier, and both rows
        // then lead to it.
        m_mapEntries[static_cast<std::uint32_t>(number)] = entry;
        if (number != OwnPagesEntry) return;
        ownPagesRow = row;
        ForEachMember(JsonGetMember(ownPages, L"PageCfg"), [&](const Json::Value& page) {
            if (!page.isObject() || !IsShownPage(page)) return;
            // Counted before the fold test, so that the mark and the return value do not depend on
            // the folding state.
            ++shown;
            if (!unfolded) return;
            const int id = JsonGetInt(page, L"ID", 0);
            const std::wstring name = MemberText(page, L"Name");
            const int pageRow = m_listFunctions.AddString((L"   " + name).c_str());
            if (pageRow >= 0) m_listFunctions.SetItemData(pageRow, static_cast<DWORD_PTR>(static_cast<std::uint32_t>(id)));
            // An own page starts as a copy of its parent entry and so inherits Call and the other
            // parameters. A page with ID 7 differs in its Name and in NaviPageID, which becomes
            // "7".
            Json::Value pageEntry = entry;
            pageEntry[L"Name"] = name;
            if (!pageEntry[L"Param"].isObject()) pageEntry[L"Param"] = Json::Value(Json::objectValue);
            pageEntry[L"Param"][L"NaviPageID"] = std::to_wstring(id);
            m_mapEntries[static_cast<std::uint32_t>(id)] = std::move(pageEntry);
        });
    });
    // The mark depends on the number of shown pages, known only after the loop, so the row is
    // replaced at the same index. With three shown pages the text ends in "-" when unfolded and
    // "+" when folded; with none it gets no mark.
    if (ownPagesRow >= 0) {
        CString text;
        m_listFunctions.GetText(ownPagesRow, text);
        std::wstring rowText = text.str();
        if (shown > 0) rowText += unfolded ? L"-" : L"+";
        m_listFunctions.DeleteString(static_cast<UINT>(ownPagesRow));
        const int row = m_listFunctions.InsertString(ownPagesRow, rowText.c_str());
        // The inserted string is a new row without the old row's data, so the number is set again.
        if (row >= 0) m_listFunctions.SetItemData(row, OwnPagesEntry);
    }
    if (CZRFrameApp* app = GetFrameApp()) app->BuildFunctionList();
    return shown > 0;
}

// The range test also covers the -1 that GetCurSel gives without a selection. The pointer stays
// valid only until the next RebuildList.
const Json::Value* CDlgNavigationBar::EntryOfRow(CListBox& list, int row) const
{
    if (row < 0 || row >= list.GetCount()) return nullptr;
    const auto found = m_mapEntries.find(static_cast<std::uint32_t>(list.GetItemData(row)));
    return found == m_mapEntries.end() ? nullptr : &found->second;
}

void CDlgNavigationBar::OnSelchangeList()
{
    const int row = m_listFunctions.GetCurSel();
    if (row < 0) return;
    m_nLastIndex = static_cast<std::uint16_t>(row);
    if (m_listFunctions.GetItemData(row) == OwnPagesEntry) {
        m_bUnfolded = !m_bUnfolded;
        // With shown pages the click has done its work by folding or unfolding. Without any, the
        // entry itself runs; its row index still holds, because own pages are added below it.
        if (RebuildList(m_bUnfolded)) return;
    }
    const Json::Value* entry = EntryOfRow(m_listFunctions, row);
    if (!entry) return;
    // Executing an instruction may lead to a rebuild that clears the map, so the rest of the
    // handler works on a copy.
    const Json::Value copy = *entry;
    RunItem(copy);
    const Json::Value& param = JsonGetMember(copy, L"Param");
    if (!param.isNull()) FrameOptions::SetLastPage(MemberText(param, L"Name"), NaviPageNumber(copy));
}

// Unlike the first list, a click here leaves the remembered last page alone.
void CDlgNavigationBar::OnSelchangeSecondList()
{
    const Json::Value* entry = EntryOfRow(m_listSecond, m_listSecond.GetCurSel());
    if (!entry) return;
    const Json::Value copy = *entry;
    RunItem(copy);
}

// A web entry is finished by RunWebEntry. Otherwise the parameters are brought to text and passed
// to the instruction named by Call; without a Call or the service nothing happens, not even for a
// web entry.
void CDlgNavigationBar::RunItem(const Json::Value& entry)
{
    const std::wstring call = JsonGetWString(entry, L"Call", L"");
    const auto instructions = Instructions();
    if (call.empty() || !instructions) return;
    if (RunWebEntry(entry)) return;

    // Param is copied, so the conversions below leave the entry itself unchanged.
    Json::Value params = JsonGetMember(entry, L"Param");
    if (!params.isObject()) params = Json::Value();
    if (params.isMember(L"PageID")) {
        params[L"PageID"] = NavigationValueText(params[L"PageID"]);
    } else if (params.isMember(L"TemplateCfg")) {
        // TemplateCfg holds the name of a member of the navigation configuration; the instruction
        // receives that member's content as compact JSON text. When PageID is present too, this
        // step is skipped.
        const std::wstring name = NavigationValueText(params[L"TemplateCfg"]);
        params[L"TemplateCfg"] = CompactJsonText(JsonGetMember(NavigationBarConfig(), name));
    }
    if (params.isMember(L"NaviPageID")) {
        const std::wstring id = NavigationValueText(params[L"NaviPageID"]);
        params[L"NaviPageID"] = id;
        // A page id that reads "2" counts event 101; an id such as "3" yields 0 and counts
        // nothing.
        if (const int event = PageEvent(id)) CountUsageEvent(event);
    }
    // NewsListData stands beside Param in the entry, so it is added to the parameters separately.
    if (entry.isMember(L"NewsListData")) params[L"NewsListData"] = CompactJsonText(entry[L"NewsListData"]);
    instructions->Execute(call, StringMembers(params), {});
}

// Marks the row of a page that is already shown. SetCurSel sends no selection notification, so the
// page is not run a second time.
void CDlgNavigationBar::SelectNaviPage(const Json::Value& payload)
{
    if (!payload.isObject() || !payload.isMember(L"NaviPageID")) return;
    const std::wstring id = NavigationValueText(payload[L"NaviPageID"]);
    if (CZRFrameApp::IsOwnPageID(_wtoi(id.c_str()))) {
        // An own page has a row only while the list is unfolded, so it is opened up before the
        // search.
        m_bUnfolded = true;
        if (!RebuildList(true)) return;
    }
    for (int row = 0; row < m_listFunctions.GetCount(); ++row) {
        const Json::Value* entry = EntryOfRow(m_listFunctions, row);
        if (!entry) continue;
        const Json::Value& param = JsonGetMember(*entry, L"Param");
        // Rows are matched by the NaviPageID text in Param, not by their item data. The first
        // match wins.
        if (!param.isObject() || !param.isMember(L"NaviPageID") || MemberText(param, L"NaviPageID") != id) continue;
        m_listFunctions.SetCurSel(row);
        m_listFunctions.Invalidate();
        return;
    }
}

// Tries the configured initial page, then the last page, then the default entry, and afterwards
// decides whether the bar stays visible.
void CDlgNavigationBar::OpenStartPage()
{
    const FrameOptionValues& options = FrameOptions::Values();
    Json::Value record = options.initialPage.isNull() ? options.lastPage : options.initialPage;
    // An initial page that is set but is not an object falls through to the default entry, not to
    // the last page.
    if (!record.isObject()) record = Json::Value();
    if (record.isNull() && !m_jsonDefaultEntry.isNull()) {
        // The default entry keeps its id under Param.NaviPageID; it is reshaped here to the Name
        // and PageID form of the stored records.
        record[L"Name"] = JsonGetMember(m_jsonDefaultEntry, L"Name");
        record[L"PageID"] = JsonGetMember(JsonGetMember(m_jsonDefaultEntry, L"Param"), L"NaviPageID");
    }
    const auto instructions = Instructions();
    if (!record.isNull() && instructions) {
        const std::wstring id = MemberText(record, L"PageID");
        const std::wstring name = MemberText(record, L"Name");
        instructions->Execute(L"ShowNaviPage", { { L"NaviPageID", id }, { L"Name", name } }, {});
        Json::Value shown(Json::objectValue);
        shown[L"NaviPageID"] = id;
        shown[L"NaviName"] = name;
        // This bar subscribes to the same id, and its handler for it selects the matching row.
        PostJsonMsgMove(MsgNaviPageShown, std::move(shown));
    }
    if (options.navigationBarAlwaysShown) return;
    // The start page itself is asked: the bar stays when it is one of its entries.
    const std::wstring asked = record.isNull() ? std::wstring() : MemberText(record, L"PageID");
    CZRFrameApp* app = GetFrameApp();
    // Without an application object the page counts as not listed, and the bar is hidden.
    const bool listed = app && app->IsNaviPageInFunctionList(asked);
    if (!listed && instructions) instructions->Execute(L"HideNavigationBar", {}, {});
}

// Touches no controls: the query is answered from a stored value, and everything else is queued
// for OnCentreMessage.
void CDlgNavigationBar::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&)
{
    if (msgId == MsgNavFunctionStateQuery) {
        Json::Value state(Json::objectValue);
        // A nonzero status gives "Close"; 0, also the default passed for the lookup, gives "Open".
        state[L"State"] = GetJPathInt(NavFunctionStatusPath, 0) != 0 ? L"Close" : L"Open";
        PostJsonMsgMove(MsgNavFunctionState, std::move(state));
        return;
    }
    // Held during the post, so OnDestroy cannot clear the handle between reading and using it.
    std::lock_guard lock(m_windowLock);
    PostToWindow(m_window, CentreMessageMsg, m_itemPool, msg_item_s { msgId, payload });
}

LRESULT CDlgNavigationBar::OnCentreMessage(WPARAM wParam, LPARAM lParam)
{
    msg_item_s item;
    if (!TakeCentreMessage(m_itemPool, wParam, lParam, item)) return 0;
    if (item.msgId == MsgNaviPageShown) SelectNaviPage(item.value);
    else if (item.msgId == MsgOwnPagesChanged) RebuildList(m_bUnfolded);
    else if (item.msgId == MsgDesktopCreated) OpenStartPage();
    return 0;
}

// Only the lists' background colours are stored; the other colours are read while drawing, so
// repainting is enough for them.
LRESULT CDlgNavigationBar::OnThemeRefresh(WPARAM, LPARAM)
{
    ApplyBackColours();
    Invalidate();
    m_listFunctions.Invalidate();
    m_listSecond.Invalidate();
    return 1;
}

LRESULT CDlgNavigationBar::OnDraggedOut(WPARAM, LPARAM) { return 1; }

void CDlgNavigationBar::OnSize(UINT, int, int)
{
    Default();
    LayoutLists();
}

void CDlgNavigationBar::LayoutLists()
{
    // A size message can arrive before OnInitDialog has attached the lists.
    if (!m_listFunctions.m_hWnd || !m_listSecond.m_hWnd) return;
    RECT client;
    GetClientRect(&client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    const int rows = m_listSecond.GetCount();
    if (rows <= 0) {
        m_listSecond.MoveWindow(0, 0, 0, 0);
        m_listFunctions.MoveWindow(0, 0, width, height);
        return;
    }
    // Three rows of 26 pixels take 3 * 26 + 4 = 82, so in a client area 600 high the first list
    // gets the upper 518.
    const int secondHeight = rows * FrameOptions::Values().functionListRowHeight + 4;
    m_listSecond.MoveWindow(0, height - secondHeight, width, secondHeight);
    m_listFunctions.MoveWindow(0, 0, width, height - secondHeight);
}

void CDlgNavigationBar::OnPaint()
{
    CPaintDC dc(this);
    RECT client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, GetFrameColor(FrameColor::NavigationBarBackground));
}

// OnPaint fills the whole client area, so erasing first would only add flicker.
BOOL CDlgNavigationBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CDlgNavigationBar::OnMeasureItem(int id, LPMEASUREITEMSTRUCT item)
{
    if (id != IdList && id != IdSecondList) {
        CDialogEx::OnMeasureItem(id, item);
        return;
    }
    item->itemHeight = InitialRowHeight;
}

void CDlgNavigationBar::OnDrawItem(int id, LPDRAWITEMSTRUCT item)
{
    if (id == IdList) DrawRow(m_listFunctions, *item, true);
    else if (id == IdSecondList) DrawRow(m_listSecond, *item, false);
    else CDialogEx::OnDrawItem(id, item);
}

void CDlgNavigationBar::DrawRow(CMyListBox& list, const DRAWITEMSTRUCT& item, bool selectable)
{
    const int row = static_cast<int>(item.itemID);
    // For an empty list box the item id is -1, and there is no row to draw.
    if (row < 0) return;
    // The second list never shows a selected row; hovering is marked in both lists.
    const bool marked = selectable && (item.itemState & (ODS_SELECTED | ODS_HOTLIGHT)) != 0;
    COLORREF back = GetFrameColor(FrameColor::NavigationBarBackground);
    COLORREF text = GetFrameColor(FrameColor::FrameText);
    if (marked) {
        back = GetFrameColor(FrameColor::ColumnTabSelected);
        text = CVKTCtrlConfig::m_sclrTextFocus;
    } else if (row == list.GetHoverIndex()) {
        back = GetFrameColor(FrameColor::TitleHoverBackground);
    }
    DrawNavigationRow(list, item, back, text);
}

HBRUSH CDlgNavigationBar::OnCtlColor(CDC* dc, CWnd* wnd, UINT type)
{
    if (wnd && (wnd->m_hWnd == m_listFunctions.m_hWnd || wnd->m_hWnd == m_listSecond.m_hWnd)) {
        dc->SetTextColor(GetFrameColor(FrameColor::FrameText));
        dc->SetBkColor(GetFrameColor(FrameColor::NavigationBarBackground));
        // The list boxes use this brush for the area their rows do not cover, so it matches the
        // bar.
        return GetFrameBrush(FrameBrush::NavigationBarBackground);
    }
    return CDialogEx::OnCtlColor(dc, wnd, type);
}
