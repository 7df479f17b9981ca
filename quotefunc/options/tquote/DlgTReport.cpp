// The dialog's life: construction, the window from its template, the controls, the message
// table and the teardown; the grids' shape.
#include "options/tquote/DlgTReport.h"

#include <cmath>

#include "controls/CustomScrollBar.h"
#include "dialogs/ZRFuncDialogTemplates.h"
#include "platform/afx/afxwin.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/util/DpiScale.h"
#include "sdk/window/ContentWindowI.h"
#include "shell/CMsg.h"

namespace zrfunc {
namespace {

constexpr std::uint32_t TQuoteMarketsReinitMsg = 30007;
// The captions and the layouts share one index: sheet i shows TQuoteTabCaptions[i] and loads
// TQuoteTabLayouts[i], so both arrays must keep the same order and this length.
constexpr int TQuoteTabSheets = 4;
constexpr const wchar_t* TQuoteTabCaptions[TQuoteTabSheets] = { L"行情", L"指标", L"风险", L"信息" };
constexpr const wchar_t* TQuoteTabLayouts[TQuoteTabSheets] = { L"期权行情", L"期权指标", L"期权风险", L"期权信息" };

}  // namespace

// No window exists yet when this returns; CreateDialogWindow makes it later from the template set
// here.
CDlgTReport::CDlgTReport() : CDialog(TQuoteTemplateId, nullptr)
{
    m_lpDialogTemplate = ZRFuncDialogTemplate(TQuoteTemplateId);
    // Windows refuses to create a dialog whose template names an unregistered class, so the
    // control classes are registered before any window can be asked for.
    CCustomGrid::RegisterWindowClass();
    CCustomTab::RegisterWindowClass();
    CCustomComboBox::RegisterWindowClass();
    QuoteItemInit(underlyingItem);
    if (m_msgHandler) m_msgHandler->AddHPMsg(TQuoteMarketsReinitMsg);
    EnsureSubscriber();
}

CDlgTReport::~CDlgTReport()
{
    // The callbacks read the window and the pending texts: they stop first.
    DetachHandler();
    // OnDestroyDialog repeats this call, the detaching and the closing of the add-ins when the
    // window goes, so all three must bear a second call.
    ReleaseSubscriber();
    // The window has to go while the object is still a CDlgTReport: in a base destructor the
    // virtual WindowProc would no longer reach this class, and OnDestroyDialog would not run.
    if (GetSafeHwnd()) DestroyWindow();
    CloseTradeAddins();
}

bool CDlgTReport::CreateDialogWindow(HWND page) { return CreatePageDialog(*this, TQuoteTemplateId, page); }

// Runs inside CDialog::OnInitDialog and attaches each control member to the template's child of
// that id. Before it, GetSafeHwnd on a grid gives null, which is what the handle tests in the grid
// methods look for.
void CDlgTReport::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, TQuoteUnderlyingComboId, underlyingCombo);
    DDX_Control(dx, TQuoteMonthComboId, monthCombo);
    DDX_Control(dx, TQuoteCallGridId, callGrid);
    DDX_Control(dx, TQuoteStrikeGridId, strikeGrid);
    DDX_Control(dx, TQuotePutGridId, putGrid);
    DDX_Control(dx, TQuoteTabId, tab);
}

BOOL CDlgTReport::OnInitDialog()
{
    // What the window's creation makes: the fonts and the shared scroll bars.
    ModifyStyle(0, WS_CLIPCHILDREN);
    RebuildFonts();
    verticalBar = std::make_unique<CCustomScrollBar>(1);
    horizontalBar = std::make_unique<CCustomScrollBar>(0);
    const RECT none {};
    verticalBar->Create(L"", WS_CHILD | WS_VISIBLE, none, this, TQuoteVScrollId);
    horizontalBar->Create(L"", WS_CHILD | WS_VISIBLE, none, this, TQuoteHScrollId);

    // The grids, the combo boxes and the tab have their windows from here on, so the steps that
    // set them up or fill them must stay below this call.
    CDialog::OnInitDialog();
    CMsg::GetInstance()->AddWindowHandle(GetSafeHwnd());
    MeasureCharCell();
    if (CWnd* month = GetDlgItem(TQuoteMonthComboId)) {
        // GetWindowRect answers in screen coordinates. InvalidateHeader uses the right edge in
        // client coordinates, hence the conversion.
        month->GetWindowRect(&monthComboRect);
        ScreenToClient(&monthComboRect);
    }
    SetUpGrids();
    // The strip shows a sheet's name and keeps its data: the caption, then the key.
    for (int i = 0; i < TQuoteTabSheets; ++i) tab.AddTabSheet(TQuoteTabCaptions[i], std::to_wstring(i + 1), {});
    // The first sheet's layout loads through the strip's notice.
    tab.SetActiveTabSheet(0, false);
    LoadUnderlyings();
    StyleFromTheme();
    if (callGrid.GetRows() > 0) SetActiveRow(0);
    TrackActiveContract(false);
    // Drives OnFlashTick until OnDestroyDialog kills the timer.
    SetTimer(TQuoteFlashTimer, TQuoteFlashMs, nullptr);
    return TRUE;
}

// A case that returns ends the message here. One that breaks hands it on to CDialog as well, as
// WM_SIZE, the mouse messages, WM_DESTROY and foreign timers, commands and notices do.
LRESULT CDlgTReport::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case TQuoteQuoteMsg:
        OnQuoteMessage(wParam);
        return 0;
    case TQuoteLoadStateMsg:
        LoadState();
        return 0;
    case TQuoteSaveStateMsg:
        SaveState();
        return 0;
    case TQuoteMarketsMsg:
        OnMarketsMessage(static_cast<int>(wParam));
        return 0;
    case TQuoteUpdateStateMsg:
        UpdateState(wParam == 1);
        return 0;
    case TQuoteLocateMsg: {
        LRESULT result = 0;
        OnLocateMessage(wParam, lParam, result);
        return result;
    }
    case TQuoteLinkageMsg:
        SendLinkage();
        return 0;
    case WM_TIMER:
        if (wParam == TQuoteFlashTimer) {
            OnFlashTick();
            return 0;
        }
        break;
    case WM_COMMAND:
        if (HIWORD(wParam) == CBN_SELCHANGE && LOWORD(wParam) == TQuoteUnderlyingComboId) {
            OnUnderlyingChanged();
            return 0;
        }
        if (HIWORD(wParam) == CBN_SELCHANGE && LOWORD(wParam) == TQuoteMonthComboId) {
            OnMonthChanged();
            return 0;
        }
        // A child dialog: Enter and Esc end nothing.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) return 0;
        break;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // The cast to the longer record follows the test of id and code, because a notice from
        // another control may carry a different structure behind its NMHDR.
        if (header && header->idFrom == TQuoteTabId && header->code == CCustomTab::CTN_SHEETSELECTED) {
            LoadTabLayout(reinterpret_cast<const CCustomTab::NMSheetSelected*>(header)->index);
            return 0;
        }
        // The range test relies on the call, strike and put grid ids being consecutive (4010 to
        // 4012); another control given an id in that range would be taken for a grid.
        if (header && header->idFrom >= TQuoteCallGridId && header->idFrom <= TQuotePutGridId) {
            OnGridNotify(header);
            return 0;
        }
        break;
    }
    case QuoteNoticeMsg:
        if (wParam == NoticeThemeChanged) RefreshTheme();
        else if (wParam == NoticeOptionsChanged) RefreshOptions();
        return 1;
    case TQuoteColumnManagerMsg:
        RunColumnManager();
        return 0;
    case TQuoteActiveRowSizingMsg:
        ApplyActiveRowSizing();
        return 0;
    case TQuoteIndicatorMsg:
        OpenIndicatorManager();
        return 0;
    case WM_SIZE:
        LayOut();
        break;
    // Reports the ground as erased without touching it, which avoids flicker. The painting code
    // therefore has to fill its own areas.
    case WM_ERASEBKGND:
        return TRUE;
    case WM_PAINT: {
        // BeginPaint validates the update region, so CDialog must not paint again and the case
        // returns. The header and the tab band are drawn here; the grids are child windows that
        // paint themselves and are clipped out by WS_CLIPCHILDREN.
        PAINTSTRUCT paint {};
        const HDC dc = ::BeginPaint(GetSafeHwnd(), &paint);
        PaintHeader(dc);
        PaintTabBand(dc);
        ::EndPaint(GetSafeHwnd(), &paint);
        return 0;
    }
    case WM_SETFOCUS:
        if (callGrid.GetSafeHwnd()) callGrid.SetFocus();
        return 0;
    case WM_LBUTTONDOWN:
        // The page makes this window's content window its focused one.
        if (const HWND parent = ::GetParent(GetSafeHwnd()))
            ::PostMessageW(parent, TQuoteActivateMsg, 0, static_cast<LPARAM>(static_cast<std::uint32_t>(GetSafeHwnd())));
        break;
    case WM_LBUTTONDBLCLK:
        OnHeaderDoubleClick({ GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) });
        break;
    case WM_DESTROY:
        OnDestroyDialog();
        break;
    default:
        break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

// Reached through WM_DESTROY, whether the destructor or the parent ends the window. The handle and
// the child windows are still valid here, which the timer, the message list and the scroll bars
// need. The receivers stop before m_posts closes.
void CDlgTReport::OnDestroyDialog()
{
    DetachHandler();
    ReleaseSubscriber();
    KillTimer(TQuoteFlashTimer);
    CMsg::GetInstance()->RemoveWindowHandle(GetSafeHwnd());
    // The posts that will never be received leave nothing in the container's table.
    m_posts.Close();
    if (verticalBar && verticalBar->GetSafeHwnd()) verticalBar->DestroyWindow();
    if (horizontalBar && horizontalBar->GetSafeHwnd()) horizontalBar->DestroyWindow();
    DeleteFonts();
    CloseTradeAddins();
}

// Answers null for a number that is no grid, so a caller with an unchecked value has to test the
// result.
CCustomGrid* CDlgTReport::Grid(int which)
{
    switch (which) {
    case TQuoteCallGrid: return &callGrid;
    case TQuoteStrikeGrid: return &strikeGrid;
    case TQuotePutGrid: return &putGrid;
    default: return nullptr;
    }
}

// ---- The grids' shape ----

void CDlgTReport::ResetGridRows()
{
    // One heading row comes on top of the strikes: 12 strikes give 13 grid rows, and display index
    // 0 sits in grid row 1.
    const int count = static_cast<int>(rowOrder.size()) + 1;
    // The layout's row height is a multiple of the character cell: a cell 10 high and a factor of
    // 2 give 20 pixels. A result of zero leaves the grids' height as it is.
    const float height = static_cast<float>(charCell.cy) * columnLayout.rowHeight;
    for (CCustomGrid* grid : { &callGrid, &strikeGrid, &putGrid }) {
        if (!grid->GetSafeHwnd()) continue;
        grid->SetRows(count, 1);
        grid->SetFixedRows(1);
        grid->SetBeginRow(1);
        if (height > 0) grid->SetRowHeight(height);
    }
    ApplyActiveRowSizing();
    BuildGridColumns();
    LayOut();
}

void CDlgTReport::BuildGridColumns()
{
    // The call and the put grid get the same columns from one layout, so a column index means the
    // same in both. Widths count in character cells: 8 cells of 10 pixels make 80.
    const int columns = static_cast<int>(columnLayout.entries.size());
    for (CCustomGrid* grid : { &callGrid, &putGrid }) {
        if (!grid->GetSafeHwnd()) continue;
        grid->SetCols(columns, 1);
        for (int i = 0; i < columns; ++i)
            grid->SetColWidth(i, static_cast<int>(charCell.cx * columnLayout.GetColumnWidth(i)));
        // Another layout may have fewer columns than the old scroll position, so the view starts
        // again at the first.
        grid->SetBeginCol(0);
    }
    if (strikeGrid.GetSafeHwnd()) {
        CRect box;
        strikeGrid.GetClientRect(&box);
        strikeGrid.SetCols(1, 1);
        strikeGrid.SetColWidth(0, box.Width());
    }
    RedrawGrids();
}

void CDlgTReport::RedrawGrids()
{
    for (CCustomGrid* grid : { &callGrid, &strikeGrid, &putGrid })
        if (grid->GetSafeHwnd()) grid->Redraw(FALSE);
}

void CDlgTReport::RedrawHeaderAndGrids()
{
    InvalidateHeader();
    RedrawGrids();
}

// Keeps one chain row selected across the three grids. The argument is a grid row, heading
// included, not a display index.
void CDlgTReport::SetActiveRow(int gridRow)
{
    for (CCustomGrid* grid : { &callGrid, &strikeGrid, &putGrid })
        if (grid->GetSafeHwnd()) grid->SetActiveCellEx(gridRow, 0);
}

void CDlgTReport::LoadTabLayout(int sheet)
{
    if (sheet < 0 || sheet >= TQuoteTabSheets) return;
    // The title selects the layout that Load reads, so it is set first. The chain's rows stay as
    // they are; just the columns, the sizing and the placing follow.
    columnLayout.titleId = TQuoteTabLayouts[sheet];
    columnLayout.Load();
    BuildGridColumns();
    ApplyActiveRowSizing();
    LayOut();
}

void CDlgTReport::OpenIndicatorManager()
{
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    if (!instructions) return;
    const Veko::Interface::InstructParams change { { L"NewType", L"VekoKLine" } };
    instructions->Execute(L"ChangeCurCW", change, {});
    instructions->Execute(L"PopIndexMngDlg", change, {});
}

void CDlgTReport::InvalidateHeader()
{
    if (!GetSafeHwnd()) return;
    RECT box = headerRect;
    // Starts 10 pixels right of the month box, so the combo boxes are not redrawn: with its edge
    // at 310 and a header ending at 900, the strip from 320 to 900 is invalidated. A window too
    // narrow for that gives an empty box and nothing happens.
    box.left = monthComboRect.right + 10;
    if (box.right > box.left) InvalidateRect(&box, FALSE);
}

}  // namespace zrfunc
