/*
 * Lets the user edit column layouts through two lists, shown and available, that together hold the
 * titled columns of the selected kind. Creation loads the kind ids, the title tables and the
 * report's own layout; selecting a kind then loads it into the store and refills both lists.
 * Adding, removing or moving a row changes the list boxes first and then rebuilds the store's
 * columns from the shown list, while widths and fixed counts go to the store as their edits
 * change. Each row carries its column id as item data. Nothing reaches the report or the disk
 * before OnOK calls ApplyToReport.
 */
#include "dialogs/DlgColManager.h"

#include <climits>
#include <cstdint>

#include "boards/ColumnConfig.h"
#include "boards/UserReportColInfo.h"
#include "dialogs/ZRFuncDialogTemplates.h"
#include "platform/commctrl.h"
#include "platform/wingdi.h"
#include "shell/ZRFuncApp.h"

namespace zrfunc {
namespace {

constexpr int ColManagerMaxWidth = 500;
constexpr int ColManagerMaxFixed = 5;

// The integer value of an edit's text: its leading digits, saturating; 0 without any.
int ColManagerIntOf(const std::wstring& text)
{
    // "12ab" gives 12, "-3" gives -3, and "abc" or an empty text gives 0. The loop ends once the
    // value passes INT_MAX, so long digit strings cannot overflow the long long.
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == L'-';
    if (negative) ++i;
    long long value = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        value = value * 10 + (text[i] - L'0');
        if (value > INT_MAX) {
            value = INT_MAX;
            break;
        }
    }
    return static_cast<int>(negative ? -value : value);
}

const Json::Value& ColManagerKindEntries()
{
    // Static, because the function returns a reference; iterating this null value yields no
    // entries, so callers need no check of their own.
    static const Json::Value none;
    const Json::Value& document = ColumnConfigDocument();
    if (!document.isObject() || !document[L"VekoReportTitleID"].isArray()) return none;
    return document[L"VekoReportTitleID"];
}

// The first member of a {kind id: display name} element; false for an element without one.
bool ColManagerFirstMember(const Json::Value& element, std::wstring& name, std::wstring& text)
{
    if (!element.isObject() || element.size() == 0) return false;
    const auto it = element.begin();
    name = it.name();
    text = (*it).isString() ? (*it).asString() : std::wstring();
    return true;
}

}  // namespace

// The edits' change handlers also run when the code itself sets an edit's text. Several methods
// below rely on this to store a value, and the handlers must tolerate being entered again.
BEGIN_MESSAGE_MAP(CDlgColManager, CDialogEx)
    ON_WM_CREATE()
    ON_BN_CLICKED(CDlgColManager::IdAdd, OnAdd)
    ON_BN_CLICKED(CDlgColManager::IdRemove, OnRemove)
    ON_BN_CLICKED(CDlgColManager::IdMoveUp, OnMoveUp)
    ON_BN_CLICKED(CDlgColManager::IdMoveDown, OnMoveDown)
    ON_BN_CLICKED(CDlgColManager::IdRestore, OnRestoreDefaults)
    ON_LBN_DBLCLK(CDlgColManager::IdShown, OnRemove)
    ON_LBN_DBLCLK(CDlgColManager::IdAvailable, OnAdd)
    ON_LBN_SELCHANGE(CDlgColManager::IdKinds, OnKindSelected)
    ON_LBN_SELCHANGE(CDlgColManager::IdShown, OnShownColumnSelected)
    ON_EN_CHANGE(CDlgColManager::IdWidth, OnWidthChanged)
    ON_EN_CHANGE(CDlgColManager::IdFixedCount, OnFixedCountChanged)
    ON_NOTIFY(UDN_DELTAPOS, CDlgColManager::IdWidthSpin, OnWidthSpin)
    ON_NOTIFY(UDN_DELTAPOS, CDlgColManager::IdFixedCountSpin, OnFixedCountSpin)
END_MESSAGE_MAP()

CDlgColManager::CDlgColManager() : CDialogEx(TemplateId, nullptr)
{
    m_lpDialogTemplate = ZRFuncDialogTemplate(TemplateId);
}

CDlgColManager::~CDlgColManager() = default;

void CDlgColManager::DoDataExchange(CDataExchange* dx)
{
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, IdKinds, m_listKinds);
    DDX_Control(dx, IdShown, m_listShown);
    DDX_Control(dx, IdAvailable, m_listAvailable);
    DDX_Control(dx, IdWidth, m_editWidth);
    DDX_Control(dx, IdFixedCount, m_editFixedCount);
    DDX_Control(dx, IdWidthSpin, m_spinWidth);
    DDX_Control(dx, IdFixedCountSpin, m_spinFixedCount);
}

// Runs before OnInitDialog, which needs the kind ids and title tables prepared here. The report's
// own kind is loaded at once, so ApplyToReport finds its columns even if the user never selects
// that kind.
int CDlgColManager::OnCreate(LPCREATESTRUCT)
{
    if (static_cast<int>(Default()) == -1) return -1;
    m_reportKind = m_pColumnSet ? m_pColumnSet->titleId : std::wstring();
    LoadKindIds();
    BuildColumnTitleTables();
    m_store.LoadLayout(false, m_reportKind);
    return 0;
}

void CDlgColManager::LoadKindIds()
{
    m_kindIds.clear();
    for (const Json::Value& element : ColManagerKindEntries()) {
        std::wstring name, text;
        // Must skip the same elements as FillKindList: a row number in the kind list is used
        // directly as an index into m_kindIds.
        if (ColManagerFirstMember(element, name, text)) m_kindIds.push_back(name);
    }
}

BOOL CDlgColManager::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches the list and edit members; FillKindList
    // needs them.
    CDialogEx::OnInitDialog();
    FillKindList();
    SetDlgItemTextW(m_hWnd, IdFixedCount, std::to_wstring(m_store.GetFixedCount(m_store.currentKind)).c_str());
    return TRUE;
}

void CDlgColManager::FillKindList()
{
    m_listKinds.ResetContent();
    int selected = -1;
    std::size_t index = 0;
    for (const Json::Value& element : ColManagerKindEntries()) {
        std::wstring name, text;
        if (!ColManagerFirstMember(element, name, text)) continue;
        m_listKinds.AddString(text.c_str());
        if (selected < 0 && name == m_reportKind) selected = static_cast<int>(index);
        ++index;
    }
    // A report kind that the configuration does not list falls back to the first row; with no rows
    // at all the current kind becomes "-1".
    if (selected < 0 && m_listKinds.GetCount() > 0) selected = 0;
    m_listKinds.SetCurSel(selected);
    m_store.currentKind = selected >= 0 ? m_kindIds[static_cast<std::size_t>(selected)] : L"-1";
    m_editWidth.SetWindowText(L"");
    // SetCurSel sends no selection notification, so the handler is called directly.
    OnKindSelected();
    FitListItemHeights(m_listKinds);
}

void CDlgColManager::OnKindSelected()
{
    const int index = m_listKinds.GetCurSel();
    const bool inside = index >= 0 && index < static_cast<int>(m_kindIds.size());
    m_store.currentKind = inside ? m_kindIds[static_cast<std::size_t>(index)] : L"-1";
    // Does nothing for a kind loaded earlier in this dialog, so its edits survive switching away
    // and back.
    m_store.LoadLayout(false, m_store.currentKind);
    FillLists(false);
    const std::wstring name = index >= 0 ? ItemText(m_listKinds, index) : std::wstring();
    SetDlgItemTextW(m_hWnd, IdCaptionLine, (name + L"表头栏目设置").c_str());
    // Setting the text runs OnFixedCountChanged, which stores the number for the current kind;
    // currentKind must therefore already be the new one. A loaded count of 7 becomes 5 this way.
    SetDlgItemTextW(m_hWnd, IdFixedCount, std::to_wstring(m_store.GetFixedCount(m_store.currentKind)).c_str());
}

void CDlgColManager::FillLists(bool restore)
{
    // The kind "8" shows the alternative titles, and no column is picked for it.
    const bool alternative = m_store.currentKind == L"8";
    FillShownList(restore, alternative);
    FillAvailableList(alternative);
}

// Starts from a full copy of the titles and erases each column it shows; what is left is what
// FillAvailableList lists, so this must run first. An id without a title, or one met a second
// time, is not found and gets no row.
void CDlgColManager::FillShownList(bool restore, bool alternative)
{
    m_listShown.ResetContent();
    m_availableTitles = ColumnTitlesById();
    std::vector<ReportColumnRecord> columns = m_store.GetLayoutColumns(m_store.currentKind);
    // Filters a local copy, so the store keeps its records. After a restore the filter stays off,
    // because the user file still holds the old columns until OK and would hide restored ones.
    if (!restore && !m_bRestored) m_store.ApplyUserColumnFile(m_store.currentKind, columns);
    for (const ReportColumnRecord& record : columns) {
        const auto found = m_availableTitles.find(record.id);
        if (found == m_availableTitles.end()) continue;
        std::wstring text = found->second.title;
        if (alternative) {
            if (std::wstring other = GetAlternativeTitle(record.id); !other.empty()) text = other;
        }
        const int item = m_listShown.AddString(text.c_str());
        m_listShown.SetItemData(item, static_cast<DWORD_PTR>(static_cast<std::intptr_t>(record.id)));
        m_availableTitles.erase(found);
    }
    FitListItemHeights(m_listShown);
    if (!alternative && m_listShown.GetCount() > 0) {
        m_listShown.SetCurSel(0);
        OnShownColumnSelected();
    }
}

void CDlgColManager::FillAvailableList(bool alternative)
{
    m_listAvailable.ResetContent();
    for (const auto& [id, entry] : m_availableTitles) {
        std::wstring text = entry.title;
        if (alternative) {
            if (std::wstring other = GetAlternativeTitle(id); !other.empty()) text = other;
        }
        const int item = m_listAvailable.AddString(text.c_str());
        m_listAvailable.SetItemData(item, static_cast<DWORD_PTR>(static_cast<std::intptr_t>(id)));
    }
    FitListItemHeights(m_listAvailable);
}

std::wstring CDlgColManager::ItemText(CListBox& list, int index) const
{
    CString text;
    list.GetText(index, text);
    return text.GetString();
}

std::wstring CDlgColManager::EditText(int id) const
{
    wchar_t buffer[64] {};
    GetDlgItemTextW(m_hWnd, id, buffer, 64);
    return buffer;
}

void CDlgColManager::OnShownColumnSelected()
{
    const int index = m_listShown.GetCurSel();
    if (index < 0) return;
    const int id = static_cast<int>(static_cast<std::intptr_t>(m_listShown.GetItemData(index)));
    // The edit's change handler stores this number under the selected row's id, so the selection
    // must be in place before the text is set.
    m_editWidth.SetWindowText(std::to_wstring(m_store.GetWidth(id, m_store.currentKind)).c_str());
}

void CDlgColManager::OnAdd()
{
    const int index = m_listAvailable.GetCurSel();
    if (index < 0) return;
    // Read before DeleteString, after which the index would name another row.
    const std::wstring text = ItemText(m_listAvailable, index);
    const int id = ColumnIdByTitle(text);
    const int item = m_listShown.AddString(text.c_str());
    m_listShown.SetItemData(item, static_cast<DWORD_PTR>(static_cast<std::intptr_t>(id)));
    m_listAvailable.DeleteString(static_cast<UINT>(index));
    m_store.InitAddedWidth(id);
    RebuildWorkingList();
}

void CDlgColManager::OnRemove()
{
    const int index = m_listShown.GetCurSel();
    if (index < 0) return;
    const std::wstring text = ItemText(m_listShown, index);
    const int item = m_listAvailable.AddString(text.c_str());
    m_listAvailable.SetItemData(item, static_cast<DWORD_PTR>(static_cast<std::intptr_t>(ColumnIdByTitle(text))));
    m_listShown.DeleteString(static_cast<UINT>(index));
    // The width stays in the store: the column keeps it should it come back.
    RebuildWorkingList();
}

void CDlgColManager::OnMoveUp()
{
    const int index = m_listShown.GetCurSel();
    if (index > 0) MoveShown(index, index - 1);
}

void CDlgColManager::OnMoveDown()
{
    const int index = m_listShown.GetCurSel();
    if (index >= 0 && index + 1 < m_listShown.GetCount()) MoveShown(index, index + 1);
}

// `to` is the position after the deletion: moving row 0 of A, B, C to 1 leaves B, C and inserts A
// at 1, giving B, A, C. Deleting a row drops its item data and selection, so both are set again.
void CDlgColManager::MoveShown(int from, int to)
{
    const std::wstring text = ItemText(m_listShown, from);
    m_listShown.DeleteString(static_cast<UINT>(from));
    m_listShown.InsertString(to, text.c_str());
    m_listShown.SetItemData(to, static_cast<DWORD_PTR>(static_cast<std::intptr_t>(ColumnIdByTitle(text))));
    m_listShown.SetCurSel(to);
    RebuildWorkingList();
}

// Takes the ids in row order, which makes the list box the authority on display order. The new
// records carry default widths; edited widths stay in the store's separate table, which saving and
// ApplyToReport read.
void CDlgColManager::RebuildWorkingList()
{
    std::vector<ReportColumnRecord> columns;
    for (int i = 0; i < m_listShown.GetCount(); ++i) {
        ColumnLayoutStore::MakeColumnRecord(static_cast<int>(static_cast<std::intptr_t>(m_listShown.GetItemData(i))),
                                            columns);
    }
    m_store.SetLayoutColumns(m_store.currentKind, std::move(columns));
}

void CDlgColManager::OnWidthChanged()
{
    // Ignores a notification that arrives before DoDataExchange has attached the edit.
    if (!m_editWidth.GetSafeHwnd()) return;
    const int index = m_listShown.GetCurSel();
    if (index < 0) return;
    // Typing 700 rewrites the text to "500", which enters this handler again; 500 is not above the
    // limit, so the inner call stores it and the recursion ends.
    if (ColManagerIntOf(EditText(IdWidth)) > ColManagerMaxWidth) {
        m_nWidth = ColManagerMaxWidth;
        m_editWidth.SetWindowText(std::to_wstring(ColManagerMaxWidth).c_str());
    }
    const std::wstring text = EditText(IdWidth);
    // An emptied edit stores nothing, so the last width holds while the user retypes it.
    if (text.empty()) return;
    const int id = static_cast<int>(static_cast<std::intptr_t>(m_listShown.GetItemData(index)));
    m_store.SetWidth(id, ColManagerIntOf(text));
}

void CDlgColManager::OnWidthSpin(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* change = reinterpret_cast<const NMUPDOWN*>(header);
    // A negative delta raises the value: "12" with -1 gives 13. The sum is a long long because the
    // text can read as INT_MAX. The result is kept within 1 to 500 and is stored by the change
    // handler that the new text triggers.
    long long next = static_cast<long long>(ColManagerIntOf(EditText(IdWidth))) - change->iDelta;
    if (next > ColManagerMaxWidth) next = ColManagerMaxWidth;
    if (next <= 0) next = 1;
    m_editWidth.SetWindowText(std::to_wstring(next).c_str());
}

void CDlgColManager::OnFixedCountChanged()
{
    if (!m_editFixedCount.GetSafeHwnd() || m_listKinds.GetCurSel() < 0) return;
    StoreFixedCount();
}

void CDlgColManager::StoreFixedCount()
{
    const std::wstring limit = std::to_wstring(ColManagerMaxFixed);
    // Only a text that differs is rewritten: "5" itself reads above 4 again.
    if (ColManagerIntOf(EditText(IdFixedCount)) > ColManagerMaxFixed - 1) {
        m_nFixedCount = ColManagerMaxFixed;
        if (EditText(IdFixedCount) != limit) m_editFixedCount.SetWindowText(limit.c_str());
    }
    // Read again, since the text may just have been replaced by the limit.
    const std::wstring text = EditText(IdFixedCount);
    if (!text.empty()) m_store.SetFixedCount(ColManagerIntOf(text));
}

void CDlgColManager::OnFixedCountSpin(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* change = reinterpret_cast<const NMUPDOWN*>(header);
    long long next = static_cast<long long>(ColManagerIntOf(EditText(IdFixedCount))) - change->iDelta;
    // "5" with a delta of -1 gives 6 and is set back to 5; "1" with a delta of 1 gives 0 and
    // becomes 1.
    if (next >= ColManagerMaxFixed + 1) next = ColManagerMaxFixed;
    if (next <= 0) next = 1;
    m_editFixedCount.SetWindowText(std::to_wstring(next).c_str());
    StoreFixedCount();
}

// Resets every listed kind, not only the selected one, and only in memory: the user files change
// on OK. The flag is set after the refill, which already passes `restore`; it serves the later
// kind selections.
void CDlgColManager::OnRestoreDefaults()
{
    for (const std::wstring& kind : m_kindIds) m_store.LoadLayout(true, kind);
    FillLists(true);
    m_bRestored = true;
}

void CDlgColManager::OnOK()
{
    // The width edit is checked whichever column or kind is selected. Returning before the base
    // OnOK keeps the dialog open, with nothing applied or saved.
    const std::wstring text = EditText(IdWidth);
    const wchar_t* problem = nullptr;
    if (text.empty()) problem = L"请输入栏目列宽值！";
    else if (ColManagerIntOf(text) <= 0) problem = L"栏目列宽值不正确，请重新输入！";
    if (problem) {
        ::MessageBoxW(m_hWnd, problem, L"提示", MB_OK | MB_ICONINFORMATION);
        m_editWidth.SetFocus();
        return;
    }
    ApplyToReport();
    CDialogEx::OnOK();
}

// Rebuilds the report's entries from nothing, so they follow the order in the store. Without a
// column set only the files are written.
void CDlgColManager::ApplyToReport()
{
    if (m_pColumnSet) {
        UserReportColInfo& set = *m_pColumnSet;
        set.entries.clear();
        for (const ReportColumnRecord& record : m_store.GetLayoutColumns(m_reportKind)) set.AddColumn(record.id);
        if (m_store.HasWidths(m_reportKind)) {
            // Only a fixed count the report already has is replaced, and below only widths known
            // to the store; other entries keep the width AddColumn left them.
            if (set.fixCols.count(m_reportKind)) set.fixCols[m_reportKind] = m_store.GetFixedCount(m_reportKind);
            for (UserColumnEntry& entry : set.entries) {
                if (m_store.HasWidth(entry.id, m_reportKind)) entry.width = m_store.GetWidth(entry.id, m_reportKind);
            }
        }
    }
    m_store.SaveLayouts();
}

// Sets the height of the rows present at the call, so the fill methods call it after adding
// theirs. A font height of 16 gives rows of 19; without a usable measurement the base of 15 gives
// 18.
void CDlgColManager::FitListItemHeights(CListBox& list)
{
    if (!list.GetSafeHwnd()) return;
    int height = 15;
    if (HDC dc = ::GetDC(m_hWnd)) {
        const HFONT font(static_cast<std::uint32_t>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0)));
        HGDIOBJ old;
        if (font) old = ::SelectObject(dc, font);
        TEXTMETRICW metrics {};
        if (::GetTextMetricsW(dc, &metrics) && metrics.tmHeight >= 0 && metrics.tmHeight <= 1000) height = metrics.tmHeight;
        // The previous font goes back into the device context before it is released.
        if (font) ::SelectObject(dc, old);
        ::ReleaseDC(m_hWnd, dc);
    }
    for (int i = 0; i < list.GetCount(); ++i) list.SetItemHeight(i, static_cast<UINT>(height + 3));
}

}  // namespace zrfunc
