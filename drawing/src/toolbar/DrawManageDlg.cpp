/*
 * Runs the dialog that lists the drawings of the charts and lets the user filter, tick, delete,
 * hide, lock, export and import them. LoadRows takes the rows into m_allRows; m_shownRows holds
 * those passing the current filter, and grid row i always stands for m_shownRows[i]. Ticks and
 * edited names live in the grid until they are read back into m_shownRows and copied by identity
 * into m_allRows, which must happen before the shown rows are replaced. Changes to the drawings
 * themselves go through LineKitMgr, found anew for each command.
 */
#include "drawing/toolbar/DrawManageDlg.h"

#include <algorithm>
#include <functional>

#include "drawing/manager/LineKitMgr.h"
#include "gridctrl/GridCtrl.h"
#include "platform/afx/afxctrls.h"
#include "platform/afx/afxgdi.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"

namespace Veko::LineKit {

namespace {

constexpr const wchar_t* DialogTitle = L"画线管理";
constexpr const wchar_t* TypeTitle = L"画线类型";
constexpr const wchar_t* StateTitle = L"状态";
constexpr const wchar_t* CodeTitle = L"代码";
constexpr const wchar_t* NameTitle = L"名称";
constexpr const wchar_t* WarningCaption = L"警告";
constexpr const wchar_t* ExchangeFilter = L"画线文件(*.dt)|*.dt|所有文件 (*.*)|*.*||";

// Widths before DPI scaling, in grid order: tick, name, type, state, anchors, code, instrument
// name, period. FillGrid and ReadGridBack use the same column numbers, so a change of order has to
// be made in all three places.
constexpr int ColumnWidths[CDrawManageDlg::ColumnCount] = { 25, 140, 135, 65, 400, 90, 130, 62 };
constexpr int RowHeight = 25;
constexpr UINT CheckFormat = DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_END_ELLIPSIS;
constexpr UINT TextFormat = DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS;

// The four boxes, their titles and the row field each filters.
struct FilterBox {
    int id;
    const wchar_t* title;
    // A plain function pointer, so the lambdas in the table must capture nothing. DistinctValues
    // takes the same type.
    std::wstring (*field)(const DrawManageRow&);
};
// Filling, resetting and looking up the boxes all walk this table. Another filter also needs a
// control in MakeTemplate and an entry in the message map.
const FilterBox FilterBoxes[] = {
    { CDrawManageDlg::IDC_TYPE_FILTER, TypeTitle, [](const DrawManageRow& row) { return row.type; } },
    { CDrawManageDlg::IDC_STATE_FILTER, StateTitle,
      [](const DrawManageRow& row) { return std::wstring(VisibilityText(row.visible)); } },
    { CDrawManageDlg::IDC_CODE_FILTER, CodeTitle, [](const DrawManageRow& row) { return row.code; } },
    { CDrawManageDlg::IDC_NAME_FILTER, NameTitle, [](const DrawManageRow& row) { return row.instrumentName; } },
};

// Null for an id that is not in the table; otherwise a pointer into the static table, which stays
// valid.
const FilterBox* FindFilterBox(int id)
{
    for (const FilterBox& box : FilterBoxes)
        if (box.id == id) return &box;
    return nullptr;
}

// Positions and sizes are in dialog units. The labels and filter boxes stand in a line above the
// grid, which starts at 18, and serve as its column headings: the grid itself holds data rows
// alone.
platform::DialogTemplate MakeTemplate()
{
    using D = CDrawManageDlg;
    constexpr DWORD Button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
    // Built as the others, never shown: their commands still work.
    constexpr DWORD HiddenButton = WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON;
    constexpr DWORD Label = WS_CHILD | WS_VISIBLE | SS_LEFT;
    constexpr DWORD DropList = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
    platform::DialogTemplate t(D::IDD, 538, 233, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    t.Caption(DialogTitle).Font(L"宋体", 11);
    t.Control(IDCANCEL, L"Button", L"关闭", Button, 501, 215, 32, 14);
    t.Control(D::IDC_TICK_ALL, L"Button", L"全选", Button, 7, 215, 35, 14);
    t.Control(D::IDC_DELETE, L"Button", L"删除", Button, 49, 215, 35, 14);
    t.Control(D::IDC_EXPORT, L"Button", L"导出", HiddenButton, 91, 215, 35, 14);
    t.Control(D::IDC_IMPORT, L"Button", L"导入", HiddenButton, 133, 215, 35, 14);
    t.Control(D::IDC_HIDE, L"Button", L"隐藏", HiddenButton, 175, 215, 35, 14);
    t.Control(D::IDC_SHOW, L"Button", L"显示", HiddenButton, 217, 215, 35, 14);
    t.Control(D::IDC_LOCK, L"Button", L"锁定", HiddenButton, 259, 215, 35, 14);
    t.Control(D::IDC_UNLOCK, L"Button", L"解锁", HiddenButton, 301, 215, 35, 14);
    t.Control(D::IDC_GRID, GRIDCTRL_CLASSNAME, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL, 7, 18,
              526, 194);
    t.Control(D::IDC_NAME_LABEL, L"Static", L"画线名称", Label, 23, 6, 37, 8);
    // For a drop-down list the height, 120 here, includes the opened list; the closed box takes
    // its height from the font.
    t.Control(D::IDC_TYPE_FILTER, L"ComboBox", L"", DropList, 90, 4, 66, 120);
    t.Control(D::IDC_STATE_FILTER, L"ComboBox", L"", DropList, 158, 4, 32, 120);
    t.Control(D::IDC_ANCHOR_LABEL, L"Static", L"定位点信息（价格，时间）", Label, 193, 6, 177, 8);
    t.Control(D::IDC_CODE_FILTER, L"ComboBox", L"", DropList, 390, 4, 44, 120);
    t.Control(D::IDC_NAME_FILTER, L"ComboBox", L"", DropList, 436, 4, 64, 120);
    t.Control(D::IDC_PAGE_LABEL, L"Static", L"页面", Label, 503, 6, 24, 8);
    return t;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDrawManageDlg, CDialog)
    ON_BN_CLICKED(IDC_TICK_ALL, OnTickAll)
    ON_BN_CLICKED(IDC_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_HIDE, OnHide)
    ON_BN_CLICKED(IDC_SHOW, OnShow)
    ON_BN_CLICKED(IDC_LOCK, OnLock)
    ON_BN_CLICKED(IDC_UNLOCK, OnUnlock)
    ON_BN_CLICKED(IDC_EXPORT, OnExport)
    ON_BN_CLICKED(IDC_IMPORT, OnImport)
    ON_CBN_SELCHANGE(IDC_TYPE_FILTER, OnTypeFilter)
    ON_CBN_SELCHANGE(IDC_STATE_FILTER, OnStateFilter)
    ON_CBN_SELCHANGE(IDC_CODE_FILTER, OnCodeFilter)
    ON_CBN_SELCHANGE(IDC_NAME_FILTER, OnNameFilter)
    ON_WM_NCHITTEST()
    ON_WM_CTLCOLOR()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

const platform::DialogTemplate& CDrawManageDlg::Template()
{
    // Built once, at the first use, and kept to the end of the program: each dialog holds just its
    // address.
    static const platform::DialogTemplate dialogTemplate = MakeTemplate();
    return dialogTemplate;
}

CDrawManageDlg::CDrawManageDlg() : m_grid(std::make_unique<CGridCtrl>())
{
    m_lpDialogTemplate = &Template();
}

CDrawManageDlg::~CDrawManageDlg()
{
    // Destroyed here, while m_grid still exists; by the time the base destructor runs, the members
    // are gone and the grid's window would have lost its object.
    if (m_hWnd) DestroyWindow();
}

// Takes a snapshot of the drawings, with no filter applied. Call it before the window is created,
// since OnInitDialog sizes and fills the grid from m_allRows. The result is false when there is no
// manager or no drawing.
bool CDrawManageDlg::LoadRows()
{
    const LineKitMgr* const manager = LineKitMgr::PeekInstance();
    m_allRows = manager ? LoadManageRows(*manager) : std::vector<DrawManageRow>();
    m_shownRows = m_allRows;
    return !m_allRows.empty();
}

BOOL CDrawManageDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_NAME_LABEL, L"画线名称");
    SetDlgItemText(IDC_ANCHOR_LABEL, L"定位点信息（价格，时间）");
    SetDlgItemText(IDC_PAGE_LABEL, L"页面");
    // The template has already created the grid's window; this ties m_grid to it and so has to
    // precede every call that configures or fills the grid.
    m_grid->SubclassDlgItem(IDC_GRID, this);
    ConfigureGrid(static_cast<int>(m_allRows.size()));
    FillGrid(m_allRows);
    SetDlgItemText(IDCANCEL, L"关闭");
    SetDlgItemText(IDC_TICK_ALL, L"全选");
    SetDlgItemText(IDC_DELETE, L"删除");
    SetDlgItemText(IDC_EXPORT, L"导出");
    SetDlgItemText(IDC_IMPORT, L"导入");
    SetDlgItemText(IDC_HIDE, L"隐藏");
    SetDlgItemText(IDC_SHOW, L"显示");
    SetDlgItemText(IDC_LOCK, L"锁定");
    SetDlgItemText(IDC_UNLOCK, L"解锁");
    FillFilterBoxes();
    ReadGridBack();
    SetWindowText(DialogTitle);
    return TRUE;
}

// Null when the control does not exist, which the callers test. MFC may hand out a temporary
// object here, so use the pointer at once and do not store it.
CComboBox* CDrawManageDlg::Box(int id)
{
    return static_cast<CComboBox*>(GetDlgItem(id));
}

void CDrawManageDlg::ConfigureGrid(int rows)
{
    CGridCtrl& grid = *m_grid;
    // Dropping all rows first discards the cells of the previous filter, with their ticks and
    // texts.
    grid.SetRowCount(0);
    grid.SetColumnCount(ColumnCount);
    grid.GetDefaultCell()->SetFormat(TextFormat);
    grid.SetRowCount(rows);
    for (int c = 0; c < ColumnCount; ++c) grid.SetColumnWidth(c, ScaleX(ColumnWidths[c]));
    for (int r = 0; r < rows; ++r) {
        grid.SetRowHeight(r, ScaleX(RowHeight));
        // The tick is found later by a cast to this cell type, so a row without it would always
        // read as unticked.
        grid.SetCellType(r, 0, RUNTIME_CLASS(CGridCellCheck));
        grid.SetItemFormat(r, 0, CheckFormat);
        for (int c = 1; c < ColumnCount; ++c) grid.SetItemFormat(r, c, TextFormat);
    }
    COLORREF gridBack = RGB(255, 255, 255);
    GetThemeColor(gridBack, L"画线管理无表格背景颜色");
    grid.SetGridBkColor(gridBack);
    COLORREF cellBack = RGB(0xE6, 0xE6, 0xE6);
    GetThemeColor(cellBack, L"画线管理表格背景颜色");
    grid.GetDefaultCell()->SetBackClr(cellBack);
}

bool CDrawManageDlg::IsGridTicked(int row) const
{
    // A cell that is missing or of another type gives null in the cast and counts as unticked.
    const auto* const cell = dynamic_cast<const CGridCellCheck*>(m_grid->GetCell(row, 0));
    return cell && cell->GetCheck();
}

void CDrawManageDlg::SetGridTicked(int row, bool ticked)
{
    if (auto* const cell = dynamic_cast<CGridCellCheck*>(m_grid->GetCell(row, 0))) cell->SetCheck(ticked ? TRUE : FALSE);
}

// Writes into rows that ConfigureGrid has already made and does not resize the grid; whatever
// exceeds the shorter of the two is left out. Writing rows[i] to grid row i sets up the index
// match that the commands rely on.
void CDrawManageDlg::FillGrid(const std::vector<DrawManageRow>& rows)
{
    CGridCtrl& grid = *m_grid;
    for (int i = 0; i < std::min(grid.GetRowCount(), static_cast<int>(rows.size())); ++i) {
        const DrawManageRow& row = rows[static_cast<std::size_t>(i)];
        SetGridTicked(i, row.ticked);
        grid.SetItemText(i, 1, row.name);
        grid.SetItemText(i, 2, row.type);
        grid.SetItemText(i, 3, VisibilityText(row.visible));
        grid.SetItemText(i, 4, row.anchorText);
        grid.SetItemText(i, 5, row.code);
        grid.SetItemText(i, 6, row.instrumentName);
        grid.SetItemText(i, 7, row.period);
    }
    grid.ResetSelectedRange();
    grid.Refresh();
}

// Entry 0 of each box is its title and means no filter. The values come from m_allRows, not from
// the shown rows, so narrowing by one box does not shorten the lists of the others.
void CDrawManageDlg::FillFilterBoxes()
{
    for (const FilterBox& filter : FilterBoxes) {
        CComboBox* const box = Box(filter.id);
        if (!box) continue;
        box->ResetContent();
        box->AddString(filter.title);
        box->SetCurSel(0);
        for (const std::wstring& value : DistinctValues(m_allRows, filter.field)) box->AddString(value.c_str());
    }
}

// Reads back the columns that can differ from the row: tick, name and state. The state is
// recovered by comparing the cell's text, so the cell must hold exactly what VisibilityText gives.
void CDrawManageDlg::ReadGridBack()
{
    // A name still being typed counts as typed.
    m_grid->EndEditing(true);
    const int rows = std::min(m_grid->GetRowCount(), static_cast<int>(m_shownRows.size()));
    for (int i = 0; i < rows; ++i) {
        DrawManageRow& row = m_shownRows[static_cast<std::size_t>(i)];
        row.ticked = IsGridTicked(i);
        row.name = m_grid->GetItemText(i, 1);
        row.visible = m_grid->GetItemText(i, 3) == VisibilityText(true);
    }
    // Carries the ticks and names into the full list, so that they survive the next change of
    // filter.
    CopyRowsByIdentity(m_shownRows, m_allRows);
}

// One filter works at a time: choosing in one box sets the others back to their titles. With five
// drawings, two of them with the chosen code, m_shownRows and the grid shrink to two while
// m_allRows keeps five.
void CDrawManageDlg::Filter(int boxId)
{
    const FilterBox* const filter = FindFilterBox(boxId);
    if (!filter) return;
    // Setting the selection from code sends no selection change message, so this does not call
    // Filter again.
    for (const FilterBox& other : FilterBoxes)
        if (other.id != boxId)
            if (CComboBox* const box = Box(other.id)) box->SetCurSel(0);
    // Has to run before m_shownRows is replaced: the grid still shows the old rows, and its
    // indexes fit no others.
    ReadGridBack();
    CString chosen;
    // With nothing selected the text stays empty, which below means all rows, just as the title
    // does.
    if (CComboBox* const box = Box(boxId); box && box->GetCurSel() >= 0) box->GetLBText(box->GetCurSel(), chosen);
    const std::wstring text = chosen.GetString();
    if (text.empty() || text == filter->title) {
        m_shownRows = m_allRows;
    } else {
        m_shownRows.clear();
        for (const DrawManageRow& row : m_allRows)
            if (filter->field(row) == text) m_shownRows.push_back(row);
    }
    ConfigureGrid(static_cast<int>(m_shownRows.size()));
    FillGrid(m_shownRows);
    Invalidate();
}

// Works as a toggle over the shown rows. If two of three are ticked, all three become ticked; a
// second press finds none unticked and clears them all. Rows outside the filter keep their ticks.
void CDrawManageDlg::OnTickAll()
{
    const int rows = std::min(m_grid->GetRowCount(), static_cast<int>(m_shownRows.size()));
    bool anyUnticked = false;
    for (int i = 0; i < rows && !anyUnticked; ++i) anyUnticked = !IsGridTicked(i);
    for (int i = 0; i < rows; ++i) {
        SetGridTicked(i, anyUnticked);
        m_shownRows[static_cast<std::size_t>(i)].ticked = anyUnticked;
    }
    CopyRowsByIdentity(m_shownRows, m_allRows);
    m_grid->Refresh();
    Invalidate();
}

int CDrawManageDlg::Ask(const std::wstring& text, const wchar_t* caption, UINT type)
{
    // The dialog is passed as owner, so it is disabled until the box is answered. The result is
    // the id of the chosen button.
    return ::MessageBoxW(m_hWnd, text.c_str(), caption, type);
}

void CDrawManageDlg::OnDelete()
{
    const int rows = std::min(m_grid->GetRowCount(), static_cast<int>(m_shownRows.size()));
    // At least one shown row must be ticked to go on, even though the deletion then covers the
    // full list.
    bool any = false;
    for (int i = 0; i < rows; ++i) {
        m_shownRows[static_cast<std::size_t>(i)].ticked = IsGridTicked(i);
        any = any || m_shownRows[static_cast<std::size_t>(i)].ticked;
    }
    if (!any) {
        Ask(L"请选择需要删除数据！", WarningCaption, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // No is the default, so that an unanswered question deletes nothing.
    if (Ask(L"确认是否要删除？", WarningCaption, MB_YESNO | MB_ICONINFORMATION | MB_DEFBUTTON2) != IDYES) return;

    // From the last row up, because deleting a row moves the later ones. With rows 1 and 3 ticked,
    // 3 goes first and 1 still has its index.
    for (int i = rows - 1; i >= 0; --i)
        if (m_shownRows[static_cast<std::size_t>(i)].ticked) m_grid->DeleteRow(i);
    // Brings the ticks just read into m_allRows, which the removal below walks.
    CopyRowsByIdentity(m_shownRows, m_allRows);
    // Rows ticked under an earlier filter go too.
    LineKitMgr* const manager = LineKitMgr::PeekInstance();
    for (const DrawManageRow& row : m_allRows) {
        if (!row.ticked || !manager) continue;
        // An empty key means the manager does not find the drawing; its row is still dropped from
        // both lists below.
        const std::wstring key = manager->FindChartKeyOf(row.identity);
        if (!key.empty()) manager->RemoveEntity(key, row.identity);
    }
    const auto ticked = [](const DrawManageRow& row) { return row.ticked; };
    // Both lists lose their ticked rows by the same test. That makes m_shownRows match the already
    // shortened grid again, as ReadGridBack inside Filter requires.
    m_allRows.erase(std::remove_if(m_allRows.begin(), m_allRows.end(), ticked), m_allRows.end());
    m_shownRows.erase(std::remove_if(m_shownRows.begin(), m_shownRows.end(), ticked), m_shownRows.end());
    // Refilling puts each box back on its title, so the Filter call that follows shows all
    // remaining rows.
    FillFilterBoxes();
    Filter(IDC_TYPE_FILTER);
}

// Applies a change to the rows that are both shown and ticked; unlike OnDelete it leaves alone
// those ticked under an earlier filter. The callback gets the manager, the chart key, the row to
// update and its grid index.
void CDrawManageDlg::ChangeTicked(const std::function<void(LineKitMgr&, const std::wstring&, DrawManageRow&, int)>& change)
{
    CopyRowsByIdentity(m_shownRows, m_allRows);
    LineKitMgr* const manager = LineKitMgr::PeekInstance();
    const int rows = std::min(m_grid->GetRowCount(), static_cast<int>(m_shownRows.size()));
    for (int i = 0; i < rows; ++i) {
        if (!IsGridTicked(i)) continue;
        DrawManageRow& row = m_shownRows[static_cast<std::size_t>(i)];
        row.ticked = true;
        // A drawing that is gone has no key: nothing of it to change.
        const std::wstring key = manager ? manager->FindChartKeyOf(row.identity) : std::wstring();
        if (!key.empty()) change(*manager, key, row, i);
    }
    // Passes on what the callback wrote into the rows; otherwise the next filter would bring back
    // the old values from m_allRows.
    CopyRowsByIdentity(m_shownRows, m_allRows);
    m_grid->Refresh();
    Invalidate();
}

void CDrawManageDlg::SetTickedHidden(bool hidden)
{
    ChangeTicked([this, hidden](LineKitMgr& manager, const std::wstring& key, DrawManageRow& row, int gridRow) {
        manager.SetEntityHidden(key, row.identity, hidden);
        // The row and its cell must change together: ReadGridBack later takes the state from the
        // cell's text and would undo a change made to the row alone.
        row.visible = !hidden;
        m_grid->SetItemText(gridRow, 3, VisibilityText(row.visible));
    });
}

void CDrawManageDlg::SetTickedLocked(bool locked)
{
    // The lock has no column, so neither the row nor the grid is touched.
    ChangeTicked([locked](LineKitMgr& manager, const std::wstring& key, DrawManageRow& row, int) {
        manager.SetEntityLocked(key, row.identity, locked);
    });
}

std::wstring CDrawManageDlg::ChooseExchangeFile()
{
    CFileDialog dialog(TRUE, L"dt", L"*.dt", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, ExchangeFilter, this);
    // Cancelling gives an empty path, which both callers take as the sign to stop without a
    // message.
    if (dialog.DoModal() != IDOK) return {};
    return dialog.GetPathName().GetString();
}

void CDrawManageDlg::OnExport()
{
    // Holds the ticked rows among those shown; with none ticked an empty list goes to
    // ExportToFile.
    std::vector<std::wstring> identities;
    const int rows = std::min(m_grid->GetRowCount(), static_cast<int>(m_shownRows.size()));
    for (int i = 0; i < rows; ++i)
        if (IsGridTicked(i)) identities.push_back(m_shownRows[static_cast<std::size_t>(i)].identity);
    const std::wstring path = ChooseExchangeFile();
    if (path.empty()) return;
    const LineKitMgr* const manager = LineKitMgr::PeekInstance();
    // A file that was not written is no saved file.
    const bool written = manager && manager->ExportToFile(path, identities);
    Ask(L"导出 " + path + (written ? L" OK." : L" 失败。"), DialogTitle, MB_OK | MB_ICONINFORMATION);
}

void CDrawManageDlg::OnImport()
{
    const std::wstring path = ChooseExchangeFile();
    if (path.empty()) return;
    LineKitMgr* const manager = LineKitMgr::PeekInstance();
    // A missing manager counts as nothing added, and zero is reported as a failure.
    const int added = manager ? manager->ImportFromFile(path) : 0;
    Ask(L"导入 " + path + (added > 0 ? L" OK." : L" 失败。"), DialogTitle, MB_OK | MB_ICONINFORMATION);
}

// The dialog moves when dragged by any free spot.
LRESULT CDrawManageDlg::OnNcHitTest(CPoint)
{
    const LRESULT hit = Default();
    // Answering HTCAPTION makes Windows drag the dialog as if by its title bar. The high bit says
    // the left button is down now; without it the spot remains ordinary client area.
    if (hit == HTCLIENT && (::GetAsyncKeyState(VK_LBUTTON) & 0x8000)) return HTCAPTION;
    return hit;
}

HBRUSH CDrawManageDlg::OnCtlColor(CDC* dc, CWnd* window, UINT kind)
{
    const int id = window ? window->GetDlgCtrlID() : 0;
    // With a transparent background and a null brush the labels show what OnEraseBkgnd painted
    // behind them. The brush is a stock object and needs no freeing.
    if (id == IDC_NAME_LABEL || id == IDC_ANCHOR_LABEL || id == IDC_PAGE_LABEL) {
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(LabelColor);
        return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    }
    return CDialog::OnCtlColor(dc, window, kind);
}

BOOL CDrawManageDlg::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, FrameColor);
    // Leaves a frame of 3 pixels at the left, right and bottom, none at the top. A 300 by 200
    // client area gives a body of (3,0)-(297,197).
    const CRect body(3, 0, client.Width() - 3, client.Height() - 3);
    dc->FillSolidRect(&body, BodyColor);
    // TRUE reports the background as done, so the default brush does not paint over it.
    return TRUE;
}

}  // namespace Veko::LineKit
