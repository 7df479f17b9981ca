/*
 * Edits the list of varieties related to one current variety and stores it in a JSON file.
 * Choosing a current variety loads its related keys from the shared VStockConfig into the list;
 * adding, deleting and moving then change just the list rows. OnOK rebuilds the entry from the
 * rows, writes the whole JSON object to disk and has the config load the relations again. The key
 * in column 1 is the data, and the name in column 0 is derived from it for display.
 */
#include "tools/vstock/DlgVStockRelativeVariety.h"

#include "controls/VKUIFunctions.h"
#include "platform/commctrl_listview.h"
#include "platform/paths.h"
#include "sdk/files/JsonFile.h"
#include "tools/vstock/VStockConfig.h"

namespace zrtools {

namespace {

constexpr int RelativeColumnWidth = 120;

}  // namespace

BEGIN_MESSAGE_MAP(CDlgVStockRelativeVariety, CDialog)
    ON_CBN_SELCHANGE(CDlgVStockRelativeVariety::CurrentId, OnCurrentChanged)
    ON_BN_CLICKED(CDlgVStockRelativeVariety::AddId, OnAdd)
    ON_BN_CLICKED(CDlgVStockRelativeVariety::DeleteId, OnDelete)
    ON_BN_CLICKED(CDlgVStockRelativeVariety::UpId, OnUp)
    ON_BN_CLICKED(CDlgVStockRelativeVariety::DownId, OnDown)
END_MESSAGE_MAP()

CDlgVStockRelativeVariety::CDlgVStockRelativeVariety(CWnd* parent)
{
    InitModalIndirect(&Template(), parent);
}

const platform::DialogTemplate& CDlgVStockRelativeVariety::Template()
{
    static const platform::DialogTemplate dialog = [] {
        platform::DialogTemplate t(TemplateId, 217, 292, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
        t.Caption(L"品种关联").Font(L"宋体", 11);
        constexpr DWORD button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
        // CBS_DROPDOWN leaves the edit part open to typing, so the text may be a key that is not
        // in the drop-down list.
        constexpr DWORD combo = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_SORT | CBS_AUTOHSCROLL;
        t.Control(IDOK, L"Button", L"确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 106, 271, 50, 14);
        t.Control(IDCANCEL, L"Button", L"取消", button, 160, 271, 50, 14);
        t.Control(-1, L"Static", L"当前品种", WS_CHILD | WS_VISIBLE | SS_LEFT, 5, 10, 35, 8);
        t.Control(CurrentId, L"ComboBox", L"", combo, 43, 8, 112, 30);
        t.Control(-1, L"Static", L"关联品种", WS_CHILD | WS_VISIBLE | SS_LEFT, 5, 30, 51, 8);
        t.Control(ListId, L"SysListView32", L"",
                  WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 5, 45, 149,
                  196);
        t.Control(AddTextId, L"ComboBox", L"", combo, 5, 247, 97, 30);
        t.Control(AddId, L"Button", L"添加", button, 106, 246, 50, 14);
        t.Control(DeleteId, L"Button", L"删除", button, 160, 45, 50, 14);
        t.Control(UpId, L"Button", L"上移", button, 160, 67, 50, 14);
        t.Control(DownId, L"Button", L"下移", button, 160, 88, 50, 14);
        return t;
    }();
    return dialog;
}

BOOL CDlgVStockRelativeVariety::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_currentCombo.SubclassDlgItem(CurrentId, this);
    m_addCombo.SubclassDlgItem(AddTextId, this);
    m_list.SubclassDlgItem(ListId, this);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_ONECLICKACTIVATE | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    m_list.InsertColumn(0, L"名称", LVCFMT_LEFT, RelativeColumnWidth);
    m_list.InsertColumn(1, L"代码", LVCFMT_LEFT, RelativeColumnWidth);
    VStockConfig& config = GetVStockConfig();
    // Reload comes before varietyKeys is read, since the loop below fills both combos from it.
    config.Reload();
    for (const std::wstring& key : config.varietyKeys) {
        m_currentCombo.AddString(key.c_str());
        m_addCombo.AddString(key.c_str());
    }
    if (!m_current.empty()) {
        const int found = m_currentCombo.FindStringExact(-1, m_current.c_str());
        if (found >= 0) {
            m_currentCombo.SetCurSel(found);
            // SetCurSel sends no CBN_SELCHANGE, so the list for the preset variety has to be
            // filled by hand.
            OnCurrentChanged();
        }
    }
    return TRUE;
}

std::wstring CDlgVStockRelativeVariety::ComboText(CComboBox& combo) const
{
    CString text;
    combo.GetWindowText(text);
    return std::wstring(text.GetString());
}

void CDlgVStockRelativeVariety::InsertRow(const std::wstring& key)
{
    // The item must exist before SetItemText can fill its second column.
    m_list.InsertItem(0, VarietyNamePart(key).c_str());
    m_list.SetItemText(0, 1, key.c_str());
}

void CDlgVStockRelativeVariety::OnCurrentChanged()
{
    m_list.DeleteAllItems();
    // The key is read from the drop-down list, because the edit part still shows the old text
    // while CBN_SELCHANGE is handled. With nothing chosen the list stays empty.
    const int chosen = m_currentCombo.GetCurSel();
    if (chosen < 0) return;
    CString key;
    m_currentCombo.GetLBText(chosen, key);
    const Json::Value related = GetVStockConfig().GetRelatedVarieties(std::wstring(key.GetString()));
    if (!related.isArray() && !related.isObject()) return;
    // Every element goes to the top, so the stored order shows reversed. An element that is no
    // text is passed over, so that the next save keeps every valid one after it.
    for (const Json::Value& element : related)
        if (element.isString()) InsertRow(element.asString());
}

void CDlgVStockRelativeVariety::OnAdd()
{
    const std::wstring key = ComboText(m_addCombo);
    if (key.empty()) return;
    // Duplicates are judged by the full key in column 1; the name in column 0 plays no part.
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        if (std::wstring(m_list.GetItemText(row, 1).GetString()) == key) {
            VKUI_MsgBox(this, L"已经添加了该品种！", L"提示", 0, MB_OK);
            return;
        }
    }
    InsertRow(key);
}

void CDlgVStockRelativeVariety::OnDelete()
{
    const int mark = m_list.GetSelectionMark();
    // The mark is checked against the current count, as it need not point to a row that still
    // exists.
    if (mark < 0 || mark >= m_list.GetItemCount()) return;
    const std::wstring question = L"删除 " + std::wstring(m_list.GetItemText(mark, 0).GetString());
    if (VKUI_MsgBox(this, question.c_str(), L"确认", 0, MB_YESNO) != IDYES) return;
    m_list.DeleteItem(mark);
}

// Swaps the selected row with the one step rows away and moves the selection along. For example,
// row 2 with step -1 trades texts with row 1, and row 1 ends up selected, so a repeated click
// keeps moving the same entry. At the top or bottom edge nothing happens.
void CDlgVStockRelativeVariety::MoveSelected(int step)
{
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) {
        VKUI_MsgBox(this, L"至少选中一行 ", L"提示", 0, MB_OK);
        return;
    }
    const int other = row + step;
    if (other < 0 || other >= m_list.GetItemCount()) return;
    for (int column = 0; column < 2; ++column) {
        const CString mine = m_list.GetItemText(row, column);
        const CString theirs = m_list.GetItemText(other, column);
        m_list.SetItemText(row, column, theirs.GetString());
        m_list.SetItemText(other, column, mine.GetString());
    }
    m_list.SetFocus();
    m_list.SetItemState(row, 0, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.SetItemState(other, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CDlgVStockRelativeVariety::OnOK()
{
    const std::wstring key = ComboText(m_currentCombo);
    if (key.empty()) {
        VKUI_MsgBox(this, L"当前品种不能为空", L"提示", 0, MB_OK);
        return;
    }
    VStockConfig& config = GetVStockConfig();
    // This is a copy, so a failed write leaves the config's own data as it was. The other
    // varieties' entries are carried along and written back unchanged.
    Json::Value json = config.GetRelativeJson();
    if (!json.isObject()) json = Json::Value(Json::objectValue);
    Json::Value& related = json[key];
    // Emptied first, so that rows deleted in the dialog vanish from the entry. append turns the
    // null into an array; with no rows left, null is what gets stored.
    related = Json::Value();
    for (int row = 0; row < m_list.GetItemCount(); ++row) related.append(Json::Value(std::wstring(m_list.GetItemText(row, 1).GetString())));
    // A failed write keeps the dialog open with its edits: nothing was saved.
    if (!Veko::Utility::WriteJsonFile(platform::JoinPath(ArbitrageCfgFolder(), L"RelativeVStcok.json"), json, {})) {
        VKUI_MsgBox(this, L"关联品种保存失败！", L"错误", 0, MB_OK);
        return;
    }
    config.LoadRelativeVarieties();
    CDialog::OnOK();
}

}  // namespace zrtools
