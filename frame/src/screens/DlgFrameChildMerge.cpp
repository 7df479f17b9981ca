#include "frame/screens/DlgFrameChildMerge.h"

#include <algorithm>
#include <utility>

#include "frame/dialogs/DlgSetName.h"
#include "frame/dialogs/FrameDialogTemplates.h"
#include "frame/screens/ScreenList.h"
#include "platform/commctrl_listview.h"
#include "platform/crt.h"
#include "platform/format.h"
#include "sdk/util/JsonGetters.h"

namespace {

constexpr UINT Unticked = 1;
constexpr UINT Ticked = 2;
constexpr DWORD ListLooks = LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES | LVS_EX_SUBITEMIMAGES;

UINT StateImage(UINT state) { return (state & LVIS_STATEIMAGEMASK) >> 12; }
UINT StateImageBits(UINT image) { return image << 12; }

bool IsTicked(const CListCtrl& list, int row) { return StateImage(list.GetItemState(row, LVIS_STATEIMAGEMASK)) == Ticked; }

void Tell(HWND window, const wchar_t* text) { ::MessageBoxW(window, text, L"提示", MB_OK | MB_ICONINFORMATION); }

// +1 when a row's box was ticked, -1 when it was unticked, 0 for any other change.
int TickChange(const NMHDR* header)
{
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    if (!change || !(change->uChanged & LVIF_STATE) || change->iItem < 0) return 0;
    const bool was = StateImage(change->uOldState) == Ticked;
    const bool is = StateImage(change->uNewState) == Ticked;
    return was == is ? 0 : is ? 1 : -1;
}

Json::Value TabRecord(const std::wstring& pageId, const std::wstring& name, const std::wstring& screenName)
{
    Json::Value tab(Json::objectValue);
    tab[L"PageID"] = pageId;
    tab[L"Name"] = name;
    tab[L"ChildFrameName"] = screenName;
    tab[L"Check"] = true;
    return tab;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgFrameChildMerge, CDialogEx)
    ON_NOTIFY(LVN_ITEMCHANGED, CDlgFrameChildMerge::IdScreens, OnScreenChanged)
    ON_NOTIFY(LVN_ITEMCHANGED, CDlgFrameChildMerge::IdTabs, OnTabChanged)
    ON_BN_CLICKED(CDlgFrameChildMerge::IdTabFirst, OnTabFirst)
    ON_BN_CLICKED(CDlgFrameChildMerge::IdTabUp, OnTabUp)
    ON_BN_CLICKED(CDlgFrameChildMerge::IdTabDown, OnTabDown)
    ON_BN_CLICKED(CDlgFrameChildMerge::IdTabLast, OnTabLast)
    ON_BN_CLICKED(CDlgFrameChildMerge::IdTabRename, OnTabRename)
    ON_BN_CLICKED(CDlgFrameChildMerge::IdMerge, OnMerge)
END_MESSAGE_MAP()

CDlgFrameChildMerge::CDlgFrameChildMerge(CWnd* parent) : CDialogEx(TemplateId, parent)
{
    m_lpDialogTemplate = FrameDialogTemplate(TemplateId);
}

CDlgFrameChildMerge::~CDlgFrameChildMerge() = default;

void CDlgFrameChildMerge::DoDataExchange(CDataExchange* dx)
{
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, IdScreens, screenListView);
    DDX_Control(dx, IdTabs, tabListView);
    DDX_Control(dx, IdName, nameEdit);
    DDX_Control(dx, IdOpenAfter, openAfterBox);
    DDX_Text(dx, IdName, newName);
    DDX_Check(dx, IdOpenAfter, openAfter);
}

BOOL CDlgFrameChildMerge::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    screenListView.SetExtendedStyle(screenListView.GetExtendedStyle() | ListLooks);
    tabListView.SetExtendedStyle(tabListView.GetExtendedStyle() | ListLooks);
    screenListView.InsertColumn(0, L"屏幕简称", LVCFMT_LEFT, 80);
    screenListView.InsertColumn(1, L"屏幕名称", LVCFMT_LEFT, 120);
    screenListView.InsertColumn(2, L"类型", LVCFMT_LEFT, 50);
    tabListView.InsertColumn(0, L"页签名称", LVCFMT_LEFT, 120);
    tabListView.InsertColumn(1, L"来源", LVCFMT_LEFT, 120);

    filling = true;
    int row = 0;
    if (screens.isArray()) {
        for (const Json::Value& screen : screens) {
            const ScreenRecordFields fields = ReadScreenRecord(screen);
            screenListView.InsertItem(row, fields.spell.c_str());
            screenListView.SetItemText(row, 1, fields.name.c_str());
            screenListView.SetItemText(row, 2, ScreenKindText(fields.system));
            screenListView.SetItemData(row, static_cast<DWORD_PTR>(fields.pageId));
            screenListView.SetItemState(row, StateImageBits(Unticked), LVIS_STATEIMAGEMASK);
            ++row;
        }
    }
    if (row > 0) screenListView.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    filling = false;
    return TRUE;
}

Json::Value CDlgFrameChildMerge::TabsOfScreen(const Json::Value& screen) const
{
    Json::Value found(Json::arrayValue);
    const ScreenRecordFields fields = ReadScreenRecord(screen);
    const Json::Value ext = JsonGetValue(screen, L"Ext", Json::Value());
    if (ext.isNull()) {
        found.append(TabRecord(fields.pageIdText, fields.name, fields.name));
        return found;
    }
    const Json::Value data = JsonGetValue(ext, L"TabData", Json::Value());
    if (!data.isArray()) return found;
    for (const Json::Value& element : data) {
        if (!element.isObject()) continue;
        Json::Value::Members names = element.getMemberNames();
        std::sort(names.begin(), names.end());
        for (const std::wstring& name : names) {
            const Json::Value& pageId = element[name];
            if (pageId.isString()) found.append(TabRecord(pageId.asString(), name, fields.name));
        }
    }
    return found;
}

void CDlgFrameChildMerge::AddTabRow(const Json::Value& tab)
{
    const bool wasFilling = std::exchange(filling, true);
    const int row = tabListView.GetItemCount();
    tabListView.InsertItem(row, JsonGetWString(tab, L"Name", L"").c_str());
    tabListView.SetItemText(row, 1, JsonGetWString(tab, L"ChildFrameName", L"").c_str());
    tabListView.SetItemData(row, static_cast<DWORD_PTR>(_wtoi(JsonGetWString(tab, L"PageID", L"").c_str())));
    const bool ticked = JsonGetBool(tab, L"Check", true);
    tabListView.SetItemState(row, StateImageBits(ticked ? Ticked : Unticked), LVIS_STATEIMAGEMASK);
    filling = wasFilling;
}

void CDlgFrameChildMerge::TickScreen(int row)
{
    if (!screens.isArray() || row < 0 || row >= static_cast<int>(screens.size())) return;
    for (const Json::Value& tab : TabsOfScreen(screens[row])) {
        tabs.append(tab);
        AddTabRow(tab);
    }
}

void CDlgFrameChildMerge::UntickScreen(int row)
{
    if (!screens.isArray() || row < 0 || row >= static_cast<int>(screens.size())) return;
    const std::wstring screenName = ReadScreenRecord(screens[row]).name;
    for (const Json::Value& tab : TabsOfScreen(screens[row])) {
        const int pageId = _wtoi(JsonGetWString(tab, L"PageID", L"").c_str());
        for (int r = 0; r < tabListView.GetItemCount(); ++r) {
            if (static_cast<int>(tabListView.GetItemData(r)) != pageId) continue;
            if (std::wstring(tabListView.GetItemText(r, 1).GetString()) != screenName) continue;
            const bool wasFilling = std::exchange(filling, true);
            tabListView.DeleteItem(r);
            filling = wasFilling;
            tabs.removeIndex(static_cast<Json::ArrayIndex>(r), nullptr);
            break;
        }
    }
}

void CDlgFrameChildMerge::OnScreenChanged(NMHDR* header, LRESULT* result)
{
    if (result) *result = 0;
    if (filling) return;
    const int change = TickChange(header);
    const int row = reinterpret_cast<const NMLISTVIEW*>(header)->iItem;
    if (change > 0) TickScreen(row);
    else if (change < 0) UntickScreen(row);
}

void CDlgFrameChildMerge::OnTabChanged(NMHDR* header, LRESULT* result)
{
    if (result) *result = 0;
    if (filling) return;
    const int change = TickChange(header);
    const int row = reinterpret_cast<const NMLISTVIEW*>(header)->iItem;
    if (change == 0 || row >= static_cast<int>(tabs.size())) return;
    tabs[row][L"Check"] = change > 0;
}

void CDlgFrameChildMerge::FillTabs(int rowToSelect)
{
    const bool wasFilling = std::exchange(filling, true);
    tabListView.DeleteAllItems();
    for (const Json::Value& tab : tabs) AddTabRow(tab);
    if (rowToSelect >= 0 && rowToSelect < tabListView.GetItemCount())
        tabListView.SetItemState(rowToSelect, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    filling = wasFilling;
}

int CDlgFrameChildMerge::SelectedTab()
{
    POSITION position = tabListView.GetFirstSelectedItemPosition();
    const int row = position ? tabListView.GetNextSelectedItem(position) : -1;
    if (row < 0 || row >= static_cast<int>(tabs.size())) {
        Tell(GetSafeHwnd(), L"请选中页签列表记录再操作！");
        return -1;
    }
    return row;
}

void CDlgFrameChildMerge::MoveTab(int from, int to)
{
    Json::Value moved;
    tabs.removeIndex(static_cast<Json::ArrayIndex>(from), &moved);
    Json::Value reordered(Json::arrayValue);
    for (int i = 0, n = static_cast<int>(tabs.size()); i <= n; ++i) {
        if (i == to) reordered.append(moved);
        if (i < n) reordered.append(tabs[i]);
    }
    tabs = std::move(reordered);
    FillTabs(to);
}

void CDlgFrameChildMerge::OnTabFirst()
{
    const int row = SelectedTab();
    if (row >= 0) MoveTab(row, 0);
}

void CDlgFrameChildMerge::OnTabUp()
{
    const int row = SelectedTab();
    if (row > 0) MoveTab(row, row - 1);
}

void CDlgFrameChildMerge::OnTabDown()
{
    const int row = SelectedTab();
    if (row >= 0 && row + 1 < static_cast<int>(tabs.size())) MoveTab(row, row + 1);
}

void CDlgFrameChildMerge::OnTabLast()
{
    const int row = SelectedTab();
    if (row >= 0) MoveTab(row, static_cast<int>(tabs.size()) - 1);
}

void CDlgFrameChildMerge::OnTabRename()
{
    const int row = SelectedTab();
    if (row < 0) return;
    CDlgSetName naming(this);
    naming.SetName(tabListView.GetItemText(row, 0).GetString());
    naming.SetCaption(L"重命名");
    if (naming.DoModal() != IDOK) return;
    const std::wstring name = naming.GetName();
    tabListView.SetItemText(row, 0, name.c_str());
    tabs[row][L"Name"] = name;
}

void CDlgFrameChildMerge::OnMerge()
{
    if (!UpdateData(TRUE)) return;
    const HWND self = GetSafeHwnd();
    const int rows = tabListView.GetItemCount();
    if (rows == 0) {
        Tell(self, L"请先在左侧屏幕列表选择想要勾选的屏幕！");
        return;
    }
    Json::Value chosen(Json::arrayValue);
    for (int r = 0; r < rows; ++r) {
        if (!IsTicked(tabListView, r)) continue;
        Json::Value tab(Json::objectValue);
        tab[L"PageID"] = std::to_wstring(static_cast<int>(tabListView.GetItemData(r)));
        tab[L"Name"] = std::wstring(tabListView.GetItemText(r, 0).GetString());
        chosen.append(tab);
    }
    if (chosen.empty()) {
        Tell(self, L"请先在右侧页签列表选择想要勾选的页签！");
        return;
    }
    if (newName.IsEmpty()) {
        Tell(self, L"请输入合并后的新屏幕名称！");
        return;
    }
    chosenTabs = chosen;

    std::wstring question = platform::FormatW(L"您即将创建名称为'%s'的新屏幕，共包含%d个功能页签，分别是：\r\n\r\n",
                                              newName.GetString(), static_cast<int>(chosen.size()));
    const int named = std::min(static_cast<int>(chosen.size()), NamedTabsInQuestion);
    for (int i = 0; i < named; ++i) question += L"  " + JsonGetWString(chosen[i], L"Name", L"") + L"\r\n";
    question += L"\r\n点击‘是’继续创建，点击‘否’取消返回，请您选择？";
    if (::MessageBoxW(self, question.c_str(), L"提示", MB_YESNO | MB_ICONINFORMATION) == IDYES) EndDialog(IDOK);
}

// Enter in any field closes the dialog without merging.
void CDlgFrameChildMerge::OnOK() { OnCancel(); }
