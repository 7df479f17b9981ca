#include "frame/screens/DlgMngFrames.h"

#include <algorithm>

#include "frame/screens/DlgFrameChild.h"
#include "frame/screens/DlgFrameChildMerge.h"
#include "frame/screens/ManagerParts.h"
#include "frame/screens/ManagerTemplates.h"
#include "frame/screens/ScreenFiles.h"
#include "frame/screens/ScreenList.h"
#include "frame/screens/ScreenListStore.h"
#include "platform/format.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/ui/SearchLetters.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/JsonGetters.h"

namespace {

constexpr const wchar_t* Extension = L".zrf";
constexpr int DeleteScreenEvent = 94;
constexpr int MergeScreensEvent = 93;
// The shortcut column counts from here: ".101" for the first row.
constexpr int FirstShortcut = 101;
constexpr int MergedTabHeight = 22;
constexpr const wchar_t* NoScreenIdLeft = L"屏幕编号已用完，无法创建新屏幕！";

bool IsSystemScreen(const Json::Value& record) { return ReadScreenRecord(record).system; }

// The open parameters of a merged screen: a tab bar with one tab per chosen tab, in order.
Json::Value MergedScreenExt(const Json::Value& chosenTabs)
{
    Json::Value ext(Json::objectValue);
    ext[L"EnableTab"] = true;
    ext[L"TabHeight"] = MergedTabHeight;
    Json::Value& tabData = ext[L"TabData"];
    tabData = Json::Value(Json::arrayValue);
    for (const Json::Value& tab : chosenTabs) {
        Json::Value element(Json::objectValue);
        element[JsonGetWString(tab, L"Name", L"")] = JsonGetWString(tab, L"PageID", L"");
        tabData.append(element);
    }
    return ext;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgMngFrames, CDialogEx)
    ON_BN_CLICKED(CDlgMngFrames::IdOpen, OnOpen)
    ON_BN_CLICKED(CDlgMngFrames::IdClose, OnCloseScreen)
    ON_BN_CLICKED(CDlgMngFrames::IdHide, OnHide)
    ON_BN_CLICKED(CDlgMngFrames::IdRename, OnRename)
    ON_BN_CLICKED(CDlgMngFrames::IdDelete, OnDelete)
    ON_BN_CLICKED(CDlgMngFrames::IdMerge, OnMerge)
    ON_BN_CLICKED(CDlgMngFrames::IdExport, ExportScreenFile)
    ON_BN_CLICKED(CDlgMngFrames::IdImport, ImportScreenFile)
END_MESSAGE_MAP()

CDlgMngFrames::CDlgMngFrames(CWnd* parent) : CDialogEx(TemplateId, parent)
{
    m_lpDialogTemplate = ManagerDialogTemplate(TemplateId);
}

CDlgMngFrames::~CDlgMngFrames() = default;

void CDlgMngFrames::DoDataExchange(CDataExchange* dx)
{
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, IdList, m_listScreens);
}

BOOL CDlgMngFrames::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    if (const auto frame = Veko::Kernel::GetNamedService<Veko::Interface::UIFrameI, L"UIFrame">())
        CenterWindow(CWnd::FromHandle(frame->GetMainWnd()));
    Load();
    m_listScreens.SetExtendedStyle(m_listScreens.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_listScreens.InsertColumn(ColumnSpell, L"屏幕简称", LVCFMT_LEFT, ScaleX(80));
    m_listScreens.InsertColumn(ColumnName, L"屏幕名称", LVCFMT_LEFT, ScaleX(120));
    m_listScreens.InsertColumn(ColumnKind, L"类型", LVCFMT_LEFT, ScaleX(50));
    m_listScreens.InsertColumn(ColumnShortcut, L"快捷键", LVCFMT_LEFT, ScaleX(60));
    FillList(-1);
    return TRUE;
}

void CDlgMngFrames::Load() { m_jsonScreens = LoadScreenList(); }

void CDlgMngFrames::Save() { StoreScreenList(m_jsonScreens); }

const Json::Value& CDlgMngFrames::Record(int row) const
{
    if (!m_jsonScreens.isArray() || row < 0 || static_cast<Json::ArrayIndex>(row) >= m_jsonScreens.size())
        return Json::Value::null;
    return m_jsonScreens[static_cast<Json::ArrayIndex>(row)];
}

void CDlgMngFrames::FillList(int row)
{
    m_listScreens.DeleteAllItems();
    const Json::ArrayIndex count = m_jsonScreens.isArray() ? m_jsonScreens.size() : 0;
    for (Json::ArrayIndex i = 0; i < count; ++i) {
        const ScreenRecordFields fields = ReadScreenRecord(m_jsonScreens[i]);
        const int at = m_listScreens.InsertItem(static_cast<int>(i), fields.spell.c_str());
        m_listScreens.SetItemText(at, ColumnName, fields.name.c_str());
        m_listScreens.SetItemText(at, ColumnKind, ScreenKindText(fields.system));
        m_listScreens.SetItemText(at, ColumnShortcut, platform::FormatW(L".%d", FirstShortcut + static_cast<int>(i)).c_str());
        m_listScreens.SetItemData(at, static_cast<DWORD_PTR>(static_cast<std::uint32_t>(fields.pageId)));
    }
    if (count == 0 || row < 0) return;
    m_listScreens.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

int CDlgMngFrames::Box(const wchar_t* text, UINT type) { return ::MessageBoxW(m_hWnd, text, L"提示", type); }

int CDlgMngFrames::SelectedRow()
{
    const int row = m_listScreens.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) Box(L"请选中报表行再操作！", MB_OK | MB_ICONINFORMATION);
    return row;
}

std::wstring CDlgMngFrames::PageIdText(int row) const
{
    return std::to_wstring(RowId(m_listScreens, row));
}

void CDlgMngFrames::Run(const wchar_t* instruction, std::map<std::wstring, std::wstring> params)
{
    if (const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">())
        instructions->Execute(instruction, params, {});
}

void CDlgMngFrames::OnOpen()
{
    const int row = SelectedRow();
    if (row < 0) return;
    const Json::Value& record = Record(row);
    Run(L"ShowChildFrame", { { L"NaviPageID", PageIdText(row) },
                             { L"Name", m_listScreens.GetItemText(row, ColumnName).GetString() },
                             { L"Rect", JsonGetWString(record, L"Rect", L"") },
                             { L"Ext", CompactJsonText(JsonGetValue(record, L"Ext", Json::Value())) } });
}

void CDlgMngFrames::OnCloseScreen()
{
    const int row = SelectedRow();
    if (row < 0) return;
    Run(L"CloseChildFrame", { { L"NaviPageID", PageIdText(row) } });
    // The close stored the screen's rectangle in its record.
    Load();
}

void CDlgMngFrames::OnHide()
{
    const int row = SelectedRow();
    if (row < 0) return;
    Run(L"HideChildFrame", { { L"NaviPageID", PageIdText(row) } });
}

void CDlgMngFrames::OnRename()
{
    const int row = SelectedRow();
    if (row < 0) return;
    if (IsSystemScreen(Record(row))) {
        Box(L"系统屏幕不能改名！", MB_OK | MB_ICONINFORMATION);
        return;
    }
    std::wstring name, spell;
    if (!AskNewName(this, L"重命名", m_listScreens.GetItemText(row, ColumnName).GetString(), name, spell)) return;
    m_listScreens.SetItemText(row, ColumnSpell, spell.c_str());
    m_listScreens.SetItemText(row, ColumnName, name.c_str());
    Json::Value& record = m_jsonScreens[static_cast<Json::ArrayIndex>(row)];
    if (!record.isObject()) record = Json::Value(Json::objectValue);
    record[L"Name"] = name;
    record[L"Spell"] = spell;
    Save();
    Json::Value body(Json::objectValue);
    body[L"NaviPageID"] = PageIdText(row);
    body[L"Name"] = name;
    PostJsonMsg(MsgScreenNameChanged, body);
}

void CDlgMngFrames::OnDelete()
{
    const int row = SelectedRow();
    if (row < 0) return;
    if (IsSystemScreen(Record(row))) {
        Box(L"系统屏幕不能删除！", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (Box(L"您确定要删除选中的屏幕吗？", MB_OKCANCEL | MB_ICONINFORMATION) != IDOK) return;
    CountUsageEvent(DeleteScreenEvent);
    const std::wstring pageId = PageIdText(row);
    Json::Value removed;
    m_jsonScreens.removeIndex(static_cast<Json::ArrayIndex>(row), &removed);
    FillList(0);
    Save();
    // The screen's page file stays where it is.
    Run(L"CloseChildFrame", { { L"NaviPageID", pageId } });
    Load();
}

void CDlgMngFrames::OnMerge()
{
    CountUsageEvent(MergeScreensEvent);
    const int remembered = std::max(m_listScreens.GetNextItem(-1, LVNI_SELECTED), 0);
    CDlgFrameChildMerge dialog(this);
    dialog.SetScreens(m_jsonScreens);
    if (dialog.DoModal() != IDOK) return;
    // Counted past the user pages, so that the screen's page is saved and is no user page's.
    const std::optional<int> pageId = NextScreenPageIdOfOptions();
    if (!pageId) {
        Box(NoScreenIdLeft, MB_OK | MB_ICONWARNING);
        return;
    }
    const std::wstring name = dialog.GetNewName();
    const Json::Value ext = MergedScreenExt(dialog.GetChosenTabs());
    Json::Value record(Json::objectValue);
    record[L"Name"] = name;
    record[L"Spell"] = GetPinyinInitials(name);
    record[L"System"] = false;
    record[L"PageID"] = std::to_wstring(*pageId);
    record[L"Ext"] = ext;
    const Json::Value stored = AppendScreenRecord(record, *pageId);
    if (stored.isArray()) m_jsonScreens = stored;
    FillList(remembered);
    if (dialog.GetOpenAfter())
        Run(L"ShowChildFrame", { { L"NaviPageID", std::to_wstring(*pageId) }, { L"Name", name }, { L"Ext", CompactJsonText(ext) } });
}

void CDlgMngFrames::ExportScreenFile()
{
    const int row = SelectedRow();
    if (row < 0) return;
    const std::wstring source = ScreenFrameFilePath(IsSystemScreen(Record(row)), RowId(m_listScreens, row));
    ExportJsonFile(this, L"汀澜屏幕文件(*.zrf)|*.zrf|All Files (*.*)|*.*||", Extension, source);
}

void CDlgMngFrames::ImportScreenFile()
{
    std::wstring path, fileName;
    if (!ChooseImportFile(this, L"汀澜屏幕文件 (*.zrf)|*.zrf|All Files (*.*)|*.*||", Extension,
                          L"请选择扩展名为zrf的汀澜屏幕文件再操作！", path, fileName))
        return;
    const std::optional<int> pageId = NextScreenPageIdOfOptions();
    if (!pageId) {
        Box(NoScreenIdLeft, MB_OK | MB_ICONWARNING);
        return;
    }
    const std::wstring name = WithoutEvery(fileName, Extension);
    const std::wstring spell = GetPinyinInitials(name);
    const int row = m_listScreens.InsertItem(m_listScreens.GetItemCount(), spell.c_str());
    m_listScreens.SetItemText(row, ColumnName, name.c_str());
    m_listScreens.SetItemText(row, ColumnKind, L"用户");
    m_listScreens.SetItemText(row, ColumnShortcut, platform::FormatW(L".%d", FirstShortcut + row).c_str());
    m_listScreens.SetItemData(row, static_cast<DWORD_PTR>(*pageId));

    Json::Value record(Json::objectValue);
    record[L"PageID"] = std::to_wstring(*pageId);
    record[L"Name"] = name;
    record[L"System"] = false;
    record[L"Spell"] = spell.empty() ? name : spell;
    if (!m_jsonScreens.isArray()) m_jsonScreens = Json::Value(Json::arrayValue);
    m_jsonScreens.append(record);
    StoreScreenList(m_jsonScreens, *pageId);
}
