// The report's life and message table: construction with the help icon and address, the window
// from template 4011, initialisation, the messages of the page, the other windows, the combo
// boxes and the grid, and the destroy step.
#include "options/spread/DlgCalendarSpreadReport.h"

#include <cwctype>
#include <vector>

#include "dialogs/ZRFuncDialogTemplates.h"
#include "platform/afx/afxwin.h"
#include "platform/ini.h"
#include "platform/process.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"
#include "sdk/window/ContentWindowI.h"
#include "shell/CMsg.h"
#include "shell/HelpPages.h"
#include "shell/ShellServices.h"

namespace zrfunc {
namespace {

// In pixels at 96 DPI. The constructor stores the scaled height: 51 at 150 percent.
constexpr int SpreadTopBarHeight = 34;

}  // namespace

bool OpenSpreadHelp(const std::wstring& address) { return OpenHelpPage(address, L"跨期套利"); }

CDlgCalendarSpreadReport::CDlgCalendarSpreadReport() : CDialog(SpreadTemplateId, nullptr)
{
    m_lpDialogTemplate = ZRFuncDialogTemplate(SpreadTemplateId);
    // The template names these two window classes for its controls, and Windows cannot create a
    // dialog whose control classes are unknown, so they are registered before CreateDialogWindow
    // can run.
    CCustomGrid::RegisterWindowClass();
    CCustomComboBox::RegisterWindowClass();
    if (m_msgHandler) m_msgHandler->AddMsg(SpreadVStockNotice);
    EnsureSubscriber();
    helpIcon = GetSkinImage(L"交易", L"交易帮助问号");
    helpAddress = ReadHelpAddress(L"ArbCalendarSpread");
    topBarHeight = ScaleY(SpreadTopBarHeight);
}

CDlgCalendarSpreadReport::~CDlgCalendarSpreadReport()
{
    // The callbacks read the window and the pending texts: they stop first.
    DetachHandler();
    ReleaseSubscriber();
    // Destroyed here and not left to the base destructor: WM_DESTROY still reaches this class's
    // WindowProc, so DestroyStep runs while the members are alive.
    if (GetSafeHwnd()) DestroyWindow();
    DeleteFonts();
    // DestroyStep does not touch the region; it lives until here or until the next LayOut replaces
    // it.
    if (m_background) ::DeleteObject(m_background);
}

bool CDlgCalendarSpreadReport::CreateDialogWindow(HWND page) { return CreatePageDialog(*this, SpreadTemplateId, page); }

void CDlgCalendarSpreadReport::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, SpreadMarketBoxId, marketBox);
    DDX_Control(dx, SpreadVarietyBoxId, varietyBox);
    DDX_Control(dx, SpreadKindBoxId, kindBox);
    DDX_Control(dx, SpreadGridId, grid);
}

BOOL CDlgCalendarSpreadReport::OnInitDialog()
{
    // What the window's creation makes: the clip style, the tick and the fonts.
    ModifyStyle(0, WS_CLIPCHILDREN);
    SetTimer(SpreadTickTimer, SpreadTickMs, nullptr);
    RebuildFonts();
    // Runs DoDataExchange, which attaches the three boxes and the grid to their windows. SetUpGrid
    // and ApplyComboColours skip controls without a handle, so called earlier they would do
    // nothing.
    CDialog::OnInitDialog();
    CMsg::GetInstance()->AddWindowHandle(GetSafeHwnd());
    SetUpGrid();
    ApplyComboColours();
    // The market comes first, since the varieties offered are those of the chosen market.
    FillMarketBox();
    FillVarietyBox();
    FillKindBox();
    LoadSpreadList();
    // Comes after ApplyComboColours, which changes the boxes' height: LayOut takes the top and
    // bottom of the legs bar from the kind box.
    LayOut();
    return TRUE;
}

// A case that returns keeps the message from the base class; one that breaks does its work first
// and then lets CDialog handle the message as well.
LRESULT CDlgCalendarSpreadReport::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case SpreadBuildMsg:
        // A build request that arrives while no owner is set is dropped, not remembered.
        if (owner) BuildMatrix();
        return 0;
    case SpreadUpdateStateMsg:
        UpdateState(wParam == 1);
        return 0;
    case SpreadRedrawMsg:
    case SpreadRedrawAgainMsg:
        if (grid.GetSafeHwnd()) grid.Redraw(FALSE);
        return 0;
    case SpreadRowMsg:
        // wParam counts matrix rows without the heading: with one fixed row, matrix row 3 is grid
        // row 4.
        if (grid.GetSafeHwnd()) grid.ReDrawRow(static_cast<int>(wParam) + grid.GetFixedRows());
        return 0;
    case SpreadActivateMsg:
        CopyAllQuotes();
        return 0;
    case SpreadQuoteMsg:
        ApplyQuoteUpdate(wParam);
        return 0;
    case SpreadPruneMsg:
        PruneSpreadList();
        return 0;
    case SpreadThemeMsg:
        RefreshTheme();
        return 0;
    case QuoteNoticeMsg:
        if (wParam == NoticeThemeChanged) RefreshTheme();
        return 1;
    case WM_TIMER:
        // Timers with another id go on to the base class.
        if (wParam == SpreadTickTimer) {
            OnSpreadTick();
            return 0;
        }
        break;
    case WM_COMMAND:
        if (HIWORD(wParam) == CBN_SELCHANGE) {
            switch (LOWORD(wParam)) {
            case SpreadMarketBoxId: OnMarketChanged(); return 0;
            case SpreadVarietyBoxId: OnVarietyChanged(); return 0;
            case SpreadKindBoxId: OnKindChanged(); return 0;
            default: break;
            }
        }
        // A child dialog: Enter and Esc end nothing.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) return 0;
        break;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (!header || header->idFrom != SpreadGridId) break;
        switch (header->code) {
        case CGN_ACTIVECELLCHANGED: UpdateLegsFromCell(); return 0;
        case CGN_BEGINROWCHANGED:
        case CGN_MOUSEWHEEL: RefreshVisibleQuotes(); return 0;
        case CGN_SCROLLBARCLICKED:
            RefreshVisibleQuotes();
            grid.Redraw(FALSE);
            return 0;
        case CGN_CELLCLICK: {
            const auto* click = reinterpret_cast<const NMCGCLICK*>(header);
            OnGridClick(click->button, click->doubleClick, click->row, click->col);
            return 0;
        }
        case CGN_TABSHEETRCLICK:
            // Mode and sheet are stored before the parent is told. SendMessageW runs the parent's
            // handler at once, so whatever it reads back from the report already belongs to this
            // click.
            menuMode = 1;
            menuSheet = reinterpret_cast<const NMCGTRIPLE*>(header)->first;
            if (const HWND parent = ::GetParent(GetSafeHwnd()))
                ::SendMessageW(parent, SpreadActivateMsg, 0, static_cast<LPARAM>(static_cast<std::uint32_t>(GetSafeHwnd())));
            return 0;
        default: break;
        }
        break;
    }
    case WM_SIZE:
        LayOut();
        break;
    case WM_ERASEBKGND:
        // Claims the erase as done. WM_PAINT fills the top bar itself, and a separate erase before
        // it would flicker.
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT paint {};
        const HDC dc = ::BeginPaint(GetSafeHwnd(), &paint);
        // The two calls share out the top bar: first the region around the legs rectangle, then
        // that rectangle from its off-screen picture. The base class is not called, as BeginPaint
        // has already validated the area.
        PaintBackground(dc);
        PaintLegsBar(dc);
        ::EndPaint(GetSafeHwnd(), &paint);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        OnPress({ GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) }, message == WM_LBUTTONDOWN);
        break;
    case WM_DESTROY:
        DestroyStep();
        break;
    default:
        break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

// Each part has to bear a second run. The timer and the window registration are touched only while
// a window exists, and DeleteFonts leaves null handles behind.
void CDlgCalendarSpreadReport::DestroyStep()
{
    DetachHandler();
    if (const auto subscriber = GetSubscriber()) subscriber->Unsubscribe();
    // The posts that will never be received leave nothing in the container's table.
    m_posts.Close();
    // Comes after the handler is detached and the subscriber unsubscribed.
    SaveSpreadList();
    if (GetSafeHwnd()) {
        KillTimer(SpreadTickTimer);
        CMsg::GetInstance()->RemoveWindowHandle(GetSafeHwnd());
    }
    DeleteFonts();
}

void CDlgCalendarSpreadReport::UpdateState(bool active)
{
    // Repaints only when the switch reports true, and without asking for an erase.
    if (SwitchQuoteSubscription(*this, active)) Invalidate(FALSE);
}

void CDlgCalendarSpreadReport::OnPress(POINT point, bool left)
{
    // Point and rectangle are both in client coordinates. Without an icon LayOut leaves helpRect
    // empty, and PtInRect finds no point in an empty rectangle.
    if (left && ::PtInRect(&helpRect, point)) OpenSpreadHelp(helpAddress);
    // Posted, unlike the message for a sheet click, so the parent acts after this press has been
    // handled. Either mouse button gets here, on the icon or beside it.
    if (const HWND parent = ::GetParent(GetSafeHwnd()))
        ::PostMessageW(parent, SpreadActivateMsg, 0, static_cast<LPARAM>(static_cast<std::uint32_t>(GetSafeHwnd())));
}

BOOL CDlgCalendarSpreadReport::PreTranslateMessage(MSG* message)
{
    if (!message) return FALSE;
    const bool key = message->message == WM_KEYDOWN || message->message == WM_KEYUP;
    // Keys aimed at the report itself do nothing, but Escape goes on to the page.
    if (message->hwnd == GetSafeHwnd() && key) return message->wParam == VK_ESCAPE ? FALSE : TRUE;
    // The grid sees its own messages first; CDialog would take keys such as Tab and the arrows for
    // moving between controls.
    if (grid.GetSafeHwnd() && message->hwnd == grid.GetSafeHwnd()) return grid.PreTranslateMessage(message);
    return CDialog::PreTranslateMessage(message);
}

}  // namespace zrfunc
