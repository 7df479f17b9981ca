#include "frame/screens/DlgMngPages.h"

#include <filesystem>

#include "controls/VKUIFunctions.h"
#include "frame/app/FrameRoutines.h"
#include "frame/options/FrameOptions.h"
#include "frame/pages/PageFiles.h"
#include "frame/screens/ManagerParts.h"
#include "frame/screens/ManagerTemplates.h"
#include "frame/screens/ScreenFiles.h"
#include "frame/screens/ScreenListStore.h"
#include "platform/codec.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/json/json_helpers.h"
#include "sdk/ui/SearchLetters.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/Folders.h"
#include "sdk/util/JsonGetters.h"

namespace {

using Veko::Interface::GlobalOptionSvcI;

constexpr const wchar_t* Shown = L"显示";
constexpr const wchar_t* Hidden = L"隐藏";
constexpr const wchar_t* InitialPageNote = L"初始页面";
constexpr const wchar_t* DlgMngPagesExtension = L".zrp";
constexpr int DeletePageEvent = 84;
constexpr int MakeScreenEvent = 85;
// The page list's shortcut column counts from here: ".31" for the first row.
constexpr int DlgMngPagesFirstShortcut = 31;

Veko::Utility::Handle<GlobalOptionSvcI> OptionService()
{
    return Veko::Kernel::GetNamedService<GlobalOptionSvcI, L"GlobalOptionSvc">();
}

int IdOf(const Json::Value& record) { return JsonGetInt(record, L"ID", 0); }
bool IsSystemPage(const Json::Value& record) { return JsonGetBool(record, L"SystemPage", false); }
bool IsShown(const Json::Value& record) { return JsonGetBool(record, L"Show", false); }

// The initial page's number from the process-wide state, -1 when there is none.
int InitialPageId()
{
    const FrameOptionValues& values = FrameOptions::Values();
    if (!values.initialPageEnabled || values.initialPage.isNull()) return -1;
    return PageIdOfText(JsonGetWString(values.initialPage, L"PageID", L""));
}

// The initial page's number as the stored options hold it, -1 when none is in use.
int StoredInitialPageId()
{
    const auto options = OptionService();
    if (!FrameOptions::Values().initialPageEnabled || !options) return -1;
    const Json::Value tree = options->GetOptions(Json::Value());
    const Json::Value& initial = JsonGetMember(JsonGetMember(tree, L"初始页设置"), L"初始页");
    return PageIdOfText(JsonGetWString(initial, L"PageID", L""));
}

// The array with element `from` taken out and put at `to`; the others keep their order.
Json::Value MovedElement(const Json::Value& array, int from, int to)
{
    Json::Value others(Json::arrayValue);
    for (Json::ArrayIndex i = 0; i < array.size(); ++i)
        if (static_cast<int>(i) != from) others.append(array[i]);
    Json::Value moved(Json::arrayValue);
    for (Json::ArrayIndex i = 0; i <= others.size(); ++i) {
        if (static_cast<int>(i) == to) moved.append(array[static_cast<Json::ArrayIndex>(from)]);
        if (i < others.size()) moved.append(others[i]);
    }
    return moved;
}

bool Exists(const std::wstring& path)
{
    std::error_code error;
    return std::filesystem::exists(platform::WideToUtf8(path), error);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgMngPages, CDialogEx)
    ON_BN_CLICKED(CDlgMngPages::IdImport, ImportPageFile)
    ON_BN_CLICKED(CDlgMngPages::IdExport, ExportPageFile)
    ON_BN_CLICKED(CDlgMngPages::IdDelete, OnDelete)
    ON_BN_CLICKED(CDlgMngPages::IdDeleteAll, OnDeleteAll)
    ON_BN_CLICKED(CDlgMngPages::IdHide, OnHideOrShow)
    ON_BN_CLICKED(CDlgMngPages::IdRename, OnRename)
    ON_BN_CLICKED(CDlgMngPages::IdToTop, OnToTop)
    ON_BN_CLICKED(CDlgMngPages::IdUp, OnUp)
    ON_BN_CLICKED(CDlgMngPages::IdDown, OnDown)
    ON_BN_CLICKED(CDlgMngPages::IdToBottom, OnToBottom)
    ON_BN_CLICKED(CDlgMngPages::IdSetInitial, OnSetInitial)
    ON_BN_CLICKED(CDlgMngPages::IdClearInitial, OnClearInitial)
    ON_BN_CLICKED(CDlgMngPages::IdOpen, OnOpen)
    ON_BN_CLICKED(CDlgMngPages::IdMakeScreen, OnMakeScreen)
    ON_NOTIFY(LVN_ITEMCHANGED, CDlgMngPages::IdList, OnListItemChanged)
END_MESSAGE_MAP()

CDlgMngPages::CDlgMngPages(CWnd* parent) : CDialogEx(TemplateId, parent)
{
    m_lpDialogTemplate = ManagerDialogTemplate(TemplateId);
}

CDlgMngPages::~CDlgMngPages() = default;

void CDlgMngPages::DoDataExchange(CDataExchange* dx)
{
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, IdList, m_listPages);
    DDX_Control(dx, IDOK, m_btnSave);
}

BOOL CDlgMngPages::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    if (const auto frame = Veko::Kernel::GetNamedService<Veko::Interface::UIFrameI, L"UIFrame">())
        CenterWindow(CWnd::FromHandle(frame->GetMainWnd()));
    LoadMySubPages(m_jsonPages);

    m_listPages.SetExtendedStyle(m_listPages.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_listPages.InsertColumn(ColumnSpell, L"简称", LVCFMT_LEFT, ScaleX(80));
    m_listPages.InsertColumn(ColumnName, L"名称", LVCFMT_LEFT, ScaleX(120));
    m_listPages.InsertColumn(ColumnKind, L"类型", LVCFMT_LEFT, ScaleX(50));
    m_listPages.InsertColumn(ColumnShortcut, L"快捷键", LVCFMT_LEFT, ScaleX(60));
    m_listPages.InsertColumn(ColumnShown, L"是否显示", LVCFMT_LEFT, ScaleX(75));
    m_listPages.InsertColumn(ColumnNote, L"页面说明", LVCFMT_LEFT, ScaleX(75));
    VKUI_UpdateBuyBtnColor(&m_btnSave);
    FillList(-1);
    return TRUE;
}

const Json::Value& CDlgMngPages::Record(int row) const
{
    const Json::Value& records = JsonGetMember(m_jsonPages, L"PageCfg");
    if (!records.isArray() || row < 0 || static_cast<Json::ArrayIndex>(row) >= records.size()) return Json::Value::null;
    return records[static_cast<Json::ArrayIndex>(row)];
}

Json::Value& CDlgMngPages::Records()
{
    if (!m_jsonPages.isObject()) m_jsonPages = Json::Value(Json::objectValue);
    Json::Value& records = m_jsonPages[L"PageCfg"];
    if (!records.isArray()) records = Json::Value(Json::arrayValue);
    return records;
}

Json::Value& CDlgMngPages::EditableRecord(int row)
{
    Json::Value& record = Records()[static_cast<Json::ArrayIndex>(row)];
    if (!record.isObject()) record = Json::Value(Json::objectValue);
    return record;
}

void CDlgMngPages::FillList(int row)
{
    const int initialId = InitialPageId();
    m_listPages.DeleteAllItems();
    const Json::Value& records = JsonGetMember(m_jsonPages, L"PageCfg");
    const Json::ArrayIndex count = records.isArray() ? records.size() : 0;
    for (Json::ArrayIndex i = 0; i < count; ++i) {
        const Json::Value& record = records[i];
        const int at = m_listPages.InsertItem(static_cast<int>(i), JsonGetWString(record, L"Spell", L"").c_str());
        m_listPages.SetItemText(at, ColumnName, JsonGetWString(record, L"Name", L"").c_str());
        m_listPages.SetItemText(at, ColumnKind, IsSystemPage(record) ? L"系统" : L"用户");
        m_listPages.SetItemText(at, ColumnShortcut, platform::FormatW(L".%2d", static_cast<int>(i) + DlgMngPagesFirstShortcut).c_str());
        m_listPages.SetItemText(at, ColumnShown, IsShown(record) ? Shown : Hidden);
        m_listPages.SetItemText(at, ColumnNote, IdOf(record) == initialId ? InitialPageNote : L"");
        m_listPages.SetItemData(at, static_cast<DWORD_PTR>(static_cast<std::uint32_t>(IdOf(record))));
    }
    if (count == 0 || row < 0) return;
    m_listPages.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

int CDlgMngPages::Box(const wchar_t* text, UINT type) { return ::MessageBoxW(m_hWnd, text, L"提示", type); }

int CDlgMngPages::SelectedRow()
{
    const int row = m_listPages.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) Box(L"请选中报表行再操作！", MB_OK);
    return row;
}

void CDlgMngPages::ImportPageFile()
{
    std::wstring source, fileName;
    if (!ChooseImportFile(this, L"汀澜页面文件 (*.zrp)|*.zrp||", DlgMngPagesExtension, L"请选择扩展名为zrp的汀澜页面文件再操作！",
                          source, fileName))
        return;
    // Numbered as new pages are, so that an import never takes a system page's id.
    const std::optional<int> id = NextUserPageId(m_jsonPages);
    if (!id) {
        Box(L"页面编号已用完，无法导入页面！", MB_OK | MB_ICONWARNING);
        return;
    }
    const std::wstring name = WithoutEvery(fileName, DlgMngPagesExtension);
    const std::wstring spell = GetPinyinInitials(name);

    const int row = m_listPages.InsertItem(m_listPages.GetItemCount(), spell.c_str());
    m_listPages.SetItemText(row, ColumnName, name.c_str());
    m_listPages.SetItemText(row, ColumnKind, L"用户");
    m_listPages.SetItemText(row, ColumnShortcut, platform::FormatW(L".%2d", row + DlgMngPagesFirstShortcut).c_str());
    m_listPages.SetItemText(row, ColumnShown, Shown);
    m_listPages.SetItemData(row, static_cast<DWORD_PTR>(*id));

    Json::Value record(Json::objectValue);
    record[L"ID"] = *id;
    record[L"Name"] = name;
    record[L"Show"] = true;
    record[L"SystemPage"] = false;
    record[L"Spell"] = spell.empty() ? name : spell;
    Records().append(record);
    m_jsonPages[L"LastCreatedPageID"] = *id;

    const std::wstring folder = GetUserUICfgFolder();
    if (folder.empty() || !CreateDirectoryPath(folder)) return;
    const std::wstring target = platform::JoinPath(folder, PageFileName(*id));
    // A failed copy leaves the pending path missing: "保存" then waits for it.
    CopyFileThroughTemporary(source, target);
    m_vecPendingImports.push_back(target);
}

void CDlgMngPages::ExportPageFile()
{
    const int row = SelectedRow();
    if (row < 0) return;
    const std::wstring source = PageLayoutFilePath(IsSystemPage(Record(row)), RowId(m_listPages, row));
    ExportJsonFile(this, L"汀澜页面文件(*.zrp)|*.zrp|All Files (*.*)|*.*||", DlgMngPagesExtension, source);
}

void CDlgMngPages::OnDelete()
{
    const int row = SelectedRow();
    if (row < 0) return;
    if (IsSystemPage(Record(row))) {
        Box(L"系统页面不能删除，只能隐藏！", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (m_listPages.GetItemText(row, ColumnNote) == InitialPageNote) {
        Box(L"初始页面不可删除！", MB_OK | MB_ICONWARNING);
        return;
    }
    if (Box(L"您确定要删除选中的页面设置吗？", MB_OKCANCEL | MB_ICONINFORMATION) != IDOK) return;
    CountUsageEvent(DeletePageEvent);
    Json::Value removed;
    Records().removeIndex(static_cast<Json::ArrayIndex>(row), &removed);
    FillList(0);
}

void CDlgMngPages::OnDeleteAll()
{
    if (Box(L"您确定要删除全部的用户自定义页面吗？", MB_OKCANCEL | MB_ICONINFORMATION) != IDOK) return;
    CountUsageEvent(DeletePageEvent);
    const int initialId = StoredInitialPageId();
    Json::Value& records = Records();
    for (Json::ArrayIndex i = records.size(); i-- > 0;) {
        if (IsSystemPage(records[i]) || IdOf(records[i]) == initialId) continue;
        Json::Value removed;
        records.removeIndex(i, &removed);
    }
    FillList(0);
}

void CDlgMngPages::OnHideOrShow()
{
    const int row = SelectedRow();
    if (row < 0) return;
    int shownSystemPages = 0;
    for (const Json::Value& record : Records())
        if (IsSystemPage(record) && IsShown(record)) ++shownSystemPages;
    const bool show = m_listPages.GetItemText(row, ColumnShown) != Shown;
    if (IsSystemPage(Record(row)) && shownSystemPages == 1 && !show) {
        Box(L"系统页面不能全部隐藏！", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (m_listPages.GetItemText(row, ColumnNote) == InitialPageNote) {
        Box(L"初始页面不可隐藏！", MB_OK | MB_ICONWARNING);
        return;
    }
    m_listPages.SetItemText(row, ColumnShown, show ? Shown : Hidden);
    EditableRecord(row)[L"Show"] = show;
    FollowShownState(row);
}

void CDlgMngPages::FollowShownState(int row)
{
    const bool hidden = m_listPages.GetItemText(row, ColumnShown) == Hidden;
    SetDlgItemText(IdHide, hidden ? L"显示页面" : L"隐藏页面");
}

void CDlgMngPages::OnListItemChanged(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    if (change->iItem < 0 || !(change->uChanged & LVIF_STATE)) return;
    if ((change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED)) FollowShownState(change->iItem);
}

void CDlgMngPages::OnRename()
{
    const int row = SelectedRow();
    if (row < 0) return;
    if (IsSystemPage(Record(row))) {
        Box(L"系统页面不能改名！", MB_OK | MB_ICONINFORMATION);
        return;
    }
    std::wstring name, spell;
    if (!AskNewName(this, L"重命名", m_listPages.GetItemText(row, ColumnName).GetString(), name, spell)) return;
    m_listPages.SetItemText(row, ColumnSpell, spell.c_str());
    m_listPages.SetItemText(row, ColumnName, name.c_str());
    Json::Value& record = EditableRecord(row);
    record[L"Name"] = name;
    record[L"Spell"] = spell;
}

void CDlgMngPages::MoveRecord(int from, int to)
{
    Records() = MovedElement(Records(), from, to);
    FillList(to);
}

void CDlgMngPages::OnToTop()
{
    if (const int row = SelectedRow(); row >= 0) MoveRecord(row, 0);
}

void CDlgMngPages::OnUp()
{
    if (const int row = SelectedRow(); row > 0) MoveRecord(row, row - 1);
}

void CDlgMngPages::OnDown()
{
    if (const int row = SelectedRow(); row >= 0 && row + 1 < m_listPages.GetItemCount()) MoveRecord(row, row + 1);
}

void CDlgMngPages::OnToBottom()
{
    if (const int row = SelectedRow(); row >= 0) MoveRecord(row, m_listPages.GetItemCount() - 1);
}

void CDlgMngPages::OnSetInitial()
{
    const int row = SelectedRow();
    if (row < 0) return;
    const int id = RowId(m_listPages, row);
    const std::wstring name = m_listPages.GetItemText(row, ColumnName).GetString();
    if (m_listPages.GetItemText(row, ColumnShown) == Hidden) {
        Box(L"隐藏页面不可设为初始页面！", MB_OK | MB_ICONWARNING);
        return;
    }
    const auto options = OptionService();
    if (!options) return;
    Json::Value tree = options->GetOptions(Json::Value());
    if (!tree.isObject()) tree = Json::Value(Json::objectValue);
    Json::Value& settings = tree[L"初始页设置"];
    if (!settings.isObject()) settings = Json::Value(Json::objectValue);
    Json::Value& initial = settings[L"初始页"];
    if (!initial.isObject()) initial = Json::Value(Json::objectValue);
    initial[L"Name"] = name;
    initial[L"PageID"] = std::to_wstring(id);
    settings[L"启用"] = true;
    options->SetOptions(tree, Json::Value());

    FrameOptions::Values().initialPage = initial;
    FrameOptions::Values().initialPageEnabled = true;
    FillList(row);
    // The frame opens the initial page only when it starts again.
    ShowFlushMsgBox(m_hWnd, L"设置初始页面成功，重启时生效！");
}

void CDlgMngPages::OnClearInitial()
{
    const int row = m_listPages.GetNextItem(-1, LVNI_SELECTED);
    if (const auto options = OptionService()) {
        Json::Value tree = options->GetOptions(Json::Value());
        if (!tree.isObject()) tree = Json::Value(Json::objectValue);
        tree[L"初始页设置"] = Json::Value();
        options->SetOptions(tree, Json::Value());
        FrameOptions::Values().initialPage = Json::Value();
        FrameOptions::Values().initialPageEnabled = false;
    }
    FillList(row < 0 ? 0 : row);
}

void CDlgMngPages::OnOpen()
{
    const int row = SelectedRow();
    if (row < 0) return;
    if (!IsShown(Record(row))) {
        Box(L"当前选中的记录为隐藏状态，无法打开，请重新选择！", MB_OK | MB_ICONINFORMATION);
        return;
    }
    m_nOpenPageId = RowId(m_listPages, row);
    m_strOpenPageName = m_listPages.GetItemText(row, ColumnName).GetString();
    OnOK();
}

void CDlgMngPages::OnOK()
{
    for (const std::wstring& path : m_vecPendingImports) {
        if (Exists(path)) continue;
        Box(L"导入页面处理尚未完成，请稍候！", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The frame's other users see the list only once it is on disk.
    if (SaveMySubPages(m_jsonPages)) GetSharedPageList() = m_jsonPages;
    PostJsonMsg(PageListSavedMsg, Json::Value());
    EndDialog(IDOK);
}

void CDlgMngPages::OnMakeScreen()
{
    const int row = SelectedRow();
    if (row < 0) return;
    const int id = RowId(m_listPages, row);
    std::wstring name, spell;
    if (!AskNewName(this, L"设置新窗口名称", m_listPages.GetItemText(row, ColumnName).GetString(), name, spell)) return;
    CountUsageEvent(MakeScreenEvent);
    Json::Value screen(Json::objectValue);
    screen[L"Name"] = name;
    screen[L"Spell"] = GetPinyinInitials(name);
    screen[L"System"] = false;
    screen[L"PageID"] = std::to_wstring(id);
    AppendScreenRecord(screen);
    if (const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">())
        instructions->Execute(L"ShowChildFrame", { { L"NaviPageID", std::to_wstring(id) }, { L"Name", name } }, {});
}
