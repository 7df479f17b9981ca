/*
 * Shows the instruments of a block as live quote rows in a custom grid and tells the rest of the
 * program which row is active. The items lie in rows, while rowOrder maps a display position to an
 * index in rows, and a grid row is the display position plus the fixed rows. Grid notifications
 * come in through GridCallback, and posted commands through a window of the report's own that
 * leads to OnPostedCommand. Loading a block fills rows and rowOrder, applies the column layout,
 * sizes the grid and then subscribes and fetches what is in view; the last steps read the grid's
 * scroll position, so they cannot come earlier. Teardown stops deliveries before it takes apart
 * what they read.
 */
#include "report/DCReport.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "controls/CustomGrid.h"
#include "controls/CustomTab.h"
#include "dialogs/DlgTipMsg.h"
#include "dialogs/DlgToolTip.h"
#include "platform/afx/afxctrls.h"
#include "platform/afx/afxwin.h"
#include "report/MarketTree.h"
#include "sdk/component/ActivityMgrSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/component/VKTConfigI.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/data/StockListUnit.h"
#include "sdk/files/JsonFile.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/kernel/MsgCenterI.h"
#include "sdk/quote/Block.h"
#include "sdk/quote/DataKey.h"
#include "sdk/util/DpiScale.h"
#include "sdk/window/ContentWindowI.h"
#include "shell/CMsg.h"
#include "shell/HiddenContractStore.h"
#include "shell/QuoteControlLooks.h"
#include "shell/QuoteOptions.h"
#include "shell/QuoteTheme.h"
#include "shell/ShellServices.h"
#include "shell/WindowPosts.h"

namespace zrfunc {

using Veko::Interface::BaseQuoteDataSvcI;

namespace {

// The names stay specific to this file: the library compiles in batches.
constexpr std::uint32_t DCReportNormalMsgs[] = { 10000003, 10000803, 10000704, 10000103, 10000855,
                                                 10000804, 10000887, 58007104, 58007008, 58007009 };
constexpr std::uint32_t DCReportMarketsMsg = 30007;
// The id is also in the list above, so the report both listens for this message and sends it
// itself after moving or removing rows.
constexpr std::uint32_t DCReportBlockChangedMsg = 10000804;
// Rows can be dragged only while this block is shown, and MoveBlockRow edits this block without
// looking at activeBlockId.
const wchar_t DCReportSelfBlock[] = L"CUSTOM_BLOCK_ID_3";
// Its rows come from ShowPositionRows instead of the block's own list, and one instrument may fill
// several of them.
const wchar_t DCReportPositionBlock[] = L"CUSTOM_BLOCK_DEF_POSITION";
// Shown back to front: a stored list A, B, C appears as C, B, A.
const wchar_t DCReportRecentBlock[] = L"CUSTOM_BLOCK_RECENT_VIEW";
const wchar_t DCReportCommandClass[] = L"VekoReportCommands";

// Looked up anew on each call and possibly empty, so every caller tests the handle before using
// it.
Veko::Utility::Handle<BaseQuoteDataSvcI> DCReportQuotes()
{
    return Veko::Kernel::GetNamedService<BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

// Looks at the market and the code alone; the other fields of the key play no part, so this is not
// the same test as the == used on keys elsewhere here.
bool DCReportSameStock(const Veko::STKPTR& a, const Veko::STKPTR& b)
{
    return a.MarketID == b.MarketID && Veko::CompareStockCode(a.VKCode, b.VKCode) == 0;
}

// The process-wide market groups, walked once; an empty walk is tried again by the next report.
std::mutex DCReportGroupsLock;
std::vector<ReportMarketNode> DCReportGroupRoots;

}  // namespace

// ---- Construction and teardown ----

CDCReport::CDCReport(const OwnerHandle& ownerWindow, HWND parent, bool childFrame)
    : owner(ownerWindow.get()), parentWnd(parent), inChildFrame(childFrame ? 1 : 0), ownerHandle(ownerWindow),
      tabTypeNames(TabTypeNames), sheetType(LastTabType)
{
    parentCWnd = CWnd::FromHandle(parent);
    // Held for the life of the report. The destructor releases it, Teardown does not, so it
    // outlasts the grid.
    if (parent) parentDC = ::GetDC(parent);
    // Paired with one RemoveWindow, made by Teardown or, if that never ran, by the destructor;
    // tornDown keeps the two from both doing it.
    if (ownerHandle) CMsg::GetInstance()->AddWindow(parentWnd, ownerHandle);
    AttachHandler();
    for (const auto id : DCReportNormalMsgs) m_msgHandler->AddMsg(id);
    m_msgHandler->AddHPMsg(DCReportMarketsMsg);
    EnsureSubscriber();
    TakeMarketGroups();
}

// Fills two lookups that mirror each other: groupBlocks lists the block ids of a group, blockGroup
// leads from a block id back to its group. A root named G with leaf children x and y gives
// groupBlocks[G] = {x, y} and blockGroup[x] = blockGroup[y] = G.
void CDCReport::TakeMarketGroups()
{
    std::vector<ReportMarketNode> roots;
    {
        // Held across the walk, so two reports built at once cannot both fill the shared list. The
        // copy taken at the end lets the loop below run without the lock.
        std::lock_guard guard(DCReportGroupsLock);
        if (DCReportGroupRoots.empty()) {
            if (const auto quotes = DCReportQuotes()) {
                Veko::Utility::Handle<MarketTree> tree(new MarketTree);
                tree->Clear();
                // The roots are read as soon as this call returns, so the tree counts on being
                // filled during it. If it is still empty then, the shared list stays empty as
                // well.
                quotes->SetUserMarketListener(Veko::Utility::Handle<Veko::Utility::Shared>(tree.get()));
                DCReportGroupRoots = tree->roots;
            }
        }
        roots = DCReportGroupRoots;
    }
    for (const auto& root : roots) {
        // allBlockName wins over name; a root with neither is skipped, as its blocks could not be
        // filed under anything.
        const std::wstring group = root.allBlockName.empty() ? root.name : root.allBlockName;
        if (group.empty()) continue;
        for (const auto& child : root.children) {
            // Only direct children that are leaves and have an id count. If an id turns up under
            // two groups, both lists keep it, but blockGroup remembers the later group.
            if (!child.children.empty() || child.blockId.empty()) continue;
            groupBlocks[group].push_back(child.blockId);
            blockGroup[child.blockId] = group;
        }
    }
}

// Empties the shared list so that the next report walks again. Reports that already exist keep the
// lookups they built from their own copy.
void CDCReport::ResetMarketGroupsForTesting()
{
    std::lock_guard guard(DCReportGroupsLock);
    DCReportGroupRoots.clear();
}

// Works with or without an earlier Teardown. After one, grid and commandWnd are null and
// publishedStockList is empty, so those steps fall away, while the detach and release calls run a
// second time.
CDCReport::~CDCReport()
{
    // Before any member that a delivery reads goes.
    DetachHandler();
    ReleaseSubscriber();
    if (!tornDown && ownerHandle) CMsg::GetInstance()->RemoveWindow(ownerHandle);
    if (!publishedStockList.empty()) DropStockListUnit(Json::Value(publishedStockList));
    if (parentDC) ::ReleaseDC(parentWnd, parentDC);
    parentDC = nullptr;
    if (grid) {
        if (grid->GetSafeHwnd()) grid->DestroyWindow();
        delete grid;
        grid = nullptr;
    }
    if (commandWnd) ::DestroyWindow(commandWnd);
}

// Does its work once; tornDown turns later calls into a plain return. ownerHandle is cleared near
// the end because RemoveWindow and running deliveries still need it.
void CDCReport::Teardown()
{
    if (tornDown) return;
    tornDown = true;
    // Both wait for a running delivery; the handlers read ownerHandle on workers.
    DetachHandler();
    ReleaseSubscriber();
    if (ownerHandle) CMsg::GetInstance()->RemoveWindow(ownerHandle);
    // Gives the combo its former procedure back while its window still exists, so the messages of
    // its destruction no longer pass through DaysComboProc and this object.
    if (daysCombo && daysCombo->GetSafeHwnd() && comboPrevProc)
        ::SetWindowLongPtrW(daysCombo->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(comboPrevProc));
    comboPrevProc = nullptr;
    if (const auto times = Veko::Kernel::GetNamedService<Veko::Interface::TimeServiceI, L"TimeSvc">()) {
        // A null value means the timer was never created. The three are set back to null
        // afterwards, so no deleted timer is kept.
        for (auto* timer : { &fastTimer, &slowTimer, &idleTimer })
            if (!timer->isNull()) times->DeleteTimer(*timer);
    }
    fastTimer = slowTimer = idleTimer = Json::Value();
    // Column widths and moves made in the grid are kept in columnLayout while the report runs, and
    // are saved here.
    columnLayout.Save();
    // The combo is a child of the grid, so it goes first; destroying the grid would destroy its
    // window along with it.
    if (daysCombo && daysCombo->GetSafeHwnd()) daysCombo->DestroyWindow();
    if (grid) {
        if (grid->GetSafeHwnd()) grid->DestroyWindow();
        delete grid;
        grid = nullptr;
    }
    if (commandWnd) ::DestroyWindow(commandWnd);
    commandWnd = nullptr;
    ownerHandle = {};
    persistentUnit = {};
    // The last published instrument list goes with the report.
    DropStockListUnit(Json::Value(publishedStockList));
    // Left empty so that the destructor does not drop the same unit again.
    publishedStockList.clear();
}


// ---- Creation ----

bool CDCReport::GridReady() const { return grid && grid->GetSafeHwnd(); }

// The grid comes first because the tool tip and the days combo are created with it as parent. The
// result is 1 whether or not the grid window came up; steps that need the window ask GridReady.
int CDCReport::Create()
{
    grid = new CCustomGrid;
    // Set before the window is created, so that notifications raised during creation already have
    // a receiver.
    grid->SetCallBack(this, &CDCReport::GridCallback);
    const RECT empty {};
    grid->Create(nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, empty, parentCWnd, ReportGridId);
    grid->SetTabCtrlWidth(ScaleY(20));
    MeasureMainMark();
    ConfigureGrid();
    ApplyGridColours();
    InstallCellPainter();

    fastTimer = CreateRepeatingTimer(100);
    slowTimer = CreateRepeatingTimer(2000);
    idleTimer = CreateRepeatingTimer(10000);

    if (GridReady()) {
        toolTip = std::make_unique<CDlgToolTip>();
        if (toolTip->Create(CDlgToolTip::TemplateId, grid)) toolTip->ShowWindow(SW_HIDE);
    }
    if (GridReady()) {
        grid->ShowGrid(ShowGridLines ? 1 : 0);
        grid->Redraw(1);
    }

    // Posted commands of the report's own controls come here, on this thread.
    static const bool registered = [] {
        WNDCLASSEXW wc {};
        wc.lpfnWndProc = &CDCReport::CommandWindowProc;
        wc.lpszClassName = DCReportCommandClass;
        return ::RegisterClassExW(&wc) != 0;
    }();
    (void)registered;
    // Created without a visible style, size or parent, since it exists just to receive messages.
    // Until the user data is set below, CommandWindowProc finds no report and passes messages to
    // the default procedure.
    commandWnd = ::CreateWindowExW(0, DCReportCommandClass, L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    if (commandWnd) {
        ::SetWindowLongPtrW(commandWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        ::SetPurgedMessageCleanup(commandWnd, &CDCReport::FreePurgedCommand);
    }

    if (GridReady()) {
        // Created with WS_VISIBLE, yet it starts out hidden, because FillDaysCombo ends by hiding
        // it.
        daysCombo = std::make_unique<CComboBox>();
        const RECT place { 10, 10, 100, 100 };
        if (daysCombo->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_HASSTRINGS | CBS_DROPDOWNLIST, place, grid,
                              ReportDaysComboId)) {
            daysCombo->ResetContent();
            FillDaysCombo();
        }
    }

    if (const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">())
        instructions->Execute(L"ShowUserGuid", { { L"Name", L"ReportWindowHelp" }, { L"Type", L"NoAnchor" } }, {});
    return 1;
}

// Turns the settings file into the texts of the days combo. A file that failed to load, or a
// missing or empty Days, gives "1" to "9". A list such as [{"Day":3},{"Day":"x"}] gives "3" and
// "1", and a Days that is neither empty nor an array gives no items at all.
std::vector<std::wstring> CDCReport::HistoryDayItems(const Json::Value& file, bool ok)
{
    std::vector<std::wstring> items;
    const Json::Value days = ok && file.isObject() ? file.get(L"Days", Json::Value()) : Json::Value();
    if (days.isNull() || (days.isArray() && days.empty()) || (days.isObject() && days.empty())) {
        for (int day = 1; day <= 9; ++day) items.push_back(std::to_wstring(day));
        return items;
    }
    if (!days.isArray()) return items;
    for (const auto& element : days) {
        const Json::Value day = element.isObject() ? element.get(L"Day", Json::Value()) : Json::Value();
        // A day that is not a whole number counts as the default 1.
        const long long number = day.isInt64() ? day.asInt64() : 1;
        items.push_back(std::to_wstring(number));
    }
    return items;
}

// Needs the combo's window to exist, since it fills, hides and subclasses it.
void CDCReport::FillDaysCombo()
{
    std::wstring root = ::GetRootFolder();
    if (!root.empty() && root.back() != L'\\' && root.back() != L'/') root += L'\\';
    Json::Value file;
    const bool ok = !root.empty() && Veko::Utility::LoadJsonFile(file, root + L"HisChangeAndHisTurnoverrateDay.json", {});
    for (const auto& item : HistoryDayItems(file, ok)) daysCombo->AddString(item.c_str());
    daysCombo->SetCurSel(0);
    daysCombo->ShowWindow(SW_HIDE);
    // Swapping the procedure returns the old one, which DaysComboProc needs for forwarding and
    // Teardown for restoring. A message that arrives before the user data is set finds no report
    // and gets default handling.
    comboPrevProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
        daysCombo->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CDCReport::DaysComboProc)));
    ::SetWindowLongPtrW(daysCombo->GetSafeHwnd(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

// Stands in front of the combo's own procedure and forwards every message to it, including the one
// it reacts to.
LRESULT CDCReport::DaysComboProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<CDCReport*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self || !self->comboPrevProc) return ::DefWindowProcW(window, message, wParam, lParam);
    // The command is posted, not called, so that the combo's own procedure handles this message
    // first; OnBlockComboClosed then runs after the combo has dealt with the choice.
    if (message == WM_COMMAND && HIWORD(wParam) == 1 && LOWORD(wParam) == 1000 && self->commandWnd)
        ::PostMessageW(self->commandWnd, ReportCmdDaysChosen, 0, 0);
    return ::CallWindowProcW(self->comboPrevProc, window, message, wParam, lParam);
}

// Only two ranges of message numbers count as report commands. For those, wParam is a pointer to a
// heap Json::Value, or null, whose ownership passes to OnPostedCommand, so a sender must not put a
// plain number there.
LRESULT CDCReport::CommandWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<CDCReport*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    const bool command = (message >= 1033 && message <= 1036) || (message >= 2019 && message <= 2023);
    if (!self || !command) return ::DefWindowProcW(window, message, wParam, lParam);
    self->OnPostedCommand(static_cast<int>(message), lParam, reinterpret_cast<Json::Value*>(wParam), 0);
    return 0;
}

// A change of stock still queued when the window goes takes its object with it.
void CDCReport::FreePurgedCommand(const MSG& message)
{
    // Frees the object of this one command. If another command starts to carry an object in
    // wParam, it needs the same treatment here, or the object leaks when the queue is purged.
    if (message.message == ReportCmdChangeStock) delete reinterpret_cast<Json::Value*>(message.wParam);
}

void CDCReport::ConfigureGrid()
{
    if (!GridReady()) return;
    grid->SetDrawCellCallback(1);
    // The report moves the active row itself on the key notification.
    grid->SetKeyMsgDisposeFlag(0);
    grid->ShowGrid(ShowGridLines ? 1 : 0);
    grid->ShowTabCtrl(1);
    grid->SetMoveColEnable(1);
    grid->SetResizeColEnable(1);
    grid->SetActiveRowSelfGrid(FrameSelectedRow ? 1 : 0);
    grid->SetActiveRowSelfBK(FillSelectedRow ? 1 : 0);
    grid->SetActiveRowSelfUnderLine(UnderlineSelectedRow ? 1 : 0);
    grid->SetCellDefaultTextColor(0);
    grid->SetCellDefaultTextFormat(0);
    grid->SetVerScrollBarDockStyle(25);
    grid->SetScrollBarWidth(ScaleX(20));
    grid->SetHorScrollBarFixedLength(ScaleY(12));
    // With MouseWheelAction 0 the grid moves the active row by itself; with 1 OnGridWheel turns
    // pages instead. The two must not both act on one turn of the wheel.
    grid->EnableMouseWheelChangeActiveRow(MouseWheelAction == 0 ? 1 : 0);
    grid->TabCtrlShowAddButton(1);
    grid->TabCtrlSetUDDelta(ScaleX(12));
    grid->TabCtrlSetTabSheetPartition(ScaleX(2));
    grid->TabCtrlEnableMoveTabSheet(0);
    // sheetType starts as LastTabType, so a new report opens with the tab type that was last in
    // use.
    if (grid->GetTab()) grid->GetTab()->SetSheetType(sheetType);
    grid->Redraw(1);
}

// The theme's values as the global quote options hold them; also after a theme change (2020).
void CDCReport::ApplyGridColours()
{
    // Does nothing until the grid has a window, so it may be called at any time; Create calls it
    // again once the window should be there.
    if (!GridReady()) return;
    const QuoteThemeValues& theme = QuoteTheme;
    grid->SetBackColor(theme.background);
    grid->SetCellDefaultBKColor(theme.background);
    grid->SetGridColor(theme.grid);
    grid->TabCtrlAddButtonClr(theme.blockTabBackground, theme.blockTabText);
    grid->TabCtrlSetBKColor(theme.blockBarBackground);
    grid->TabCtrlSetActiveColor(theme.blockTabActiveBackground);
    grid->TabCtrlSetFreeColor(theme.blockTabBackground);
    grid->TabCtrlSetMouseHoverColor(theme.blockTabHoverBackground);
    grid->TabCtrlSetActiveTextColor(theme.blockTabSelectedText);
    grid->TabCtrlSetBorder(theme.blockTabBorder);
    grid->TabCtrlSetSplitColor(theme.blockTabDivider);
    grid->TabCtrlSetLeftTextColor(theme.blockTabLeftText);
    grid->TabCtrlSetLayerTextColor(theme.blockTabText);
    grid->TabCtrlSetFocusBKColor(theme.blockTabHoverBackground);
    grid->TabCtrlSetFocusTextColor(theme.blockTabHoverText);
    grid->TabCtrlSetFreeTextColor(theme.blockTabText);
    grid->TabCtrlSetMouseHoverTextColor(theme.blockTabHoverText);
    grid->TabCtrlSetArrowLowColor(theme.scrollThumb);
    grid->TabCtrlSetArrowHighColor(theme.scrollThumbHighlight);
    grid->TabCtrlSetArrowUnableColor(theme.scrollThumbDisabled);
    grid->TabCtrlSetPartitionColor(theme.blockTabDivider);
    ApplyScrollBarColours(*grid);
    grid->SetActiveRowBKColor(theme.selectedRowBackground);
    grid->SetActiveRowGridColor(theme.selectedRowFrame);
    ApplyTabFontsAndImages();
}

// ---- Layout, messages and commands ----

void CDCReport::Move(int left, int top, int width, int height)
{
    const RECT next { left, top, left + width, top + height };
    // A repeat of the same rectangle is dropped to spare a new subscription and fetch. That
    // shortcut needs a positive width, so a call with width 0 always goes through. Move(10, 20,
    // 300, 200) is compared as {10, 20, 310, 220}.
    if (width > 0 && std::memcmp(&next, &rect, sizeof(RECT)) == 0) return;
    rect = next;
    if (!GridReady()) return;
    grid->MoveWindow(left, top, width, height, TRUE);
    grid->SetActiveCellEx(-1, 0);
    // A new height changes how many rows fit, so both calls must come after MoveWindow, when the
    // grid reports its new page size.
    SubscribeVisibleRows(false, false);
    RequestVisibleRows(false, false, false);
    grid->Redraw(1);
}

BOOL CDCReport::PreTranslateMessage(MSG* message)
{
    if (!message) return FALSE;
    // Keys and wheel turns go to the grid whichever window they were aimed at. The window handle
    // is changed in a copy, so the caller's message stays as it was.
    if (message->message == WM_KEYDOWN || message->message == WM_KEYUP || message->message == WM_MOUSEWHEEL) {
        // Escape is left to the caller. For a wheel message wParam holds the turn and the key
        // state, not a key code, so it must not be compared with VK_ESCAPE.
        if (message->wParam == VK_ESCAPE && message->message != WM_MOUSEWHEEL) return FALSE;
        if (!GridReady()) return FALSE;
        MSG forGrid = *message;
        forGrid.hwnd = grid->GetSafeHwnd();
        return grid->PreTranslateMessage(&forGrid);
    }
    if (message->message == WM_LBUTTONUP) {
        // Posts the request to activate this report and still returns FALSE, so the click goes on
        // to the window it was meant for.
        if (ownerHandle) PostContentWindowMsg(parentWnd, ReportActivateMsg, 0, 0, ownerHandle);
        return FALSE;
    }
    if (GridReady() && message->hwnd == grid->GetSafeHwnd()) return grid->PreTranslateMessage(message);
    return FALSE;
}

int CDCReport::OnPostedCommand(int code, LPARAM param, Json::Value* json, LPARAM)
{
    // Takes ownership before anything else, so the object is freed on every way out, including an
    // early break and an unknown code.
    std::unique_ptr<Json::Value> object(json);
    switch (code) {
    case ReportCmdDaysFlag:
        daysFlag = true;
        if (GridReady()) grid->Redraw(1);
        break;
    case ReportCmdChangeStock: {
        if (!object || !object->isObject()) break;
        const Json::Value text = object->get(L"Stock", Json::Value());
        Veko::STKPTR stock;
        if (text.isString()) stock.FromText(text.asString());
        // activeStock is the instrument last announced by AnnounceActiveRow. A request for that
        // one ends here, before Block is read.
        if (DCReportSameStock(stock, activeStock)) break;
        const Json::Value block = object->get(L"Block", Json::Value());
        ShowStockBlock(block.isString() ? block.asString() : std::wstring(), stock);
        break;
    }
    case ReportCmdResortUp:
    case ReportCmdResortDown: Resort(); break;
    case ReportCmdDaysChosen: OnBlockComboClosed(); break;
    case ReportCmdThemeChanged:
        MeasureMainMark();
        ApplyGridColours();
        if (GridReady()) {
            grid->TabCtrlReDraw(1);
            grid->Invalidate();
        }
        break;
    case ReportCmdRedraw:
        if (GridReady()) grid->Redraw(1);
        break;
    case ReportCmdRedrawRow:
        // param is a display position, checked here because the list may have become shorter while
        // the message was queued. Position 0 with one fixed row redraws grid row 1.
        if (GridReady() && param >= 0 && param < static_cast<LPARAM>(rowOrder.size()))
            grid->ReDrawRow(static_cast<int>(param) + grid->GetFixedRows());
        break;
    default: break;
    }
    return 0;
}

// Static entry point for the grid; user is the report that Create handed to SetCallBack.
void CDCReport::GridCallback(void* user, UINT, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = static_cast<CDCReport*>(user);
    // Sorted out first because these two carry their own arguments, while the code below reads
    // lParam as a notification header.
    if (self && (message == CCustomTab::CTN_HASSUBTAB || message == CCustomTab::CTN_TYPECHANGED)) {
        self->OnTabStripMessage(message, wParam, lParam);
        return;
    }
    if (!self || message != 78 || !lParam) return;
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    self->OnGridNotify(header->code, header);
}

// The real type of record depends on code, so each case must cast to the structure that belongs to
// its notification.
void CDCReport::OnGridNotify(UINT code, void* record)
{
    switch (code) {
    case CGN_ACTIVECELLCHANGED: AnnounceActiveRow(false); break;
    case CGN_BEGINROWCHANGED: {
        auto* quad = static_cast<NMCGQUAD*>(record);
        // A scroll by exactly one row, say from 5 to 4, lets the calls below adjust single rows; a
        // larger jump makes them rebuild the whole range.
        const bool oneRow = std::abs(quad->second - quad->first) == 1;
        const bool up = quad->second < quad->first;
        SubscribeVisibleRows(up, oneRow);
        RequestVisibleRows(up, oneRow, false);
        quad->fourth = 0;
        break;
    }
    case CGN_SCROLLBARCLICKED:
        if (static_cast<NMCGPAIR*>(record)->second == 1) {
            SubscribeVisibleRows(false, false);
            RequestVisibleRows(false, false, true);
        }
        break;
    case CGN_MOUSEWHEEL: OnGridWheel(static_cast<NMCGQUAD*>(record)->second); break;
    case CGN_KEYDOWN: OnGridKey(static_cast<NMCGTRIPLE*>(record)->first); break;
    case CGN_KEYUP: {
        auto* quad = static_cast<NMCGQUAD*>(record);
        if (quad->fourth == 1 || quad->first == VK_PRIOR || quad->first == VK_NEXT) RequestVisibleRows(false, false, true);
        break;
    }
    case CGN_CELLCLICK: {
        auto* click = static_cast<NMCGCLICK*>(record);
        const RECT cell { click->left, click->top, click->left + click->width, click->top + click->height };
        OnCellMouseDown(click->button, click->doubleClick, click->row, click->col, cell);
        break;
    }
    case CGN_MOUSEHOVER: {
        auto* hover = static_cast<NMCGHOVER*>(record);
        OnGridHover(hover->row, hover->col, hover->left, hover->top, hover->width, hover->height);
        break;
    }
    case CGN_MOUSEMOVE: {
        auto* move = static_cast<NMCGMOVE*>(record);
        const RECT cell { move->left, move->top, move->left + move->width, move->top + move->height };
        OnCellMouseMove(move->row, move->col, move->x, move->y, cell);
        break;
    }
    case CGN_CELLLBUTTONUP: {
        auto* click = static_cast<NMCGCLICK*>(record);
        OnHeaderClick(click->button, click->doubleClick, click->row, click->col);
        break;
    }
    case CGN_COLRESIZED: {
        auto* pair = static_cast<NMCGPAIR*>(record);
        // The width is stored as a multiple of unitWidth: 120 pixels with a unit of 8 become 15.
        // The checks keep out a column without an entry and a division by zero.
        if (pair->first >= 0 && pair->first < static_cast<int>(columnLayout.entries.size()) && unitWidth > 0)
            columnLayout.entries[pair->first].width = static_cast<double>(pair->second) / unitWidth;
        break;
    }
    case CGN_COLMOVED: {
        auto* pair = static_cast<NMCGPAIR*>(record);
        columnLayout.MoveColumn(pair->first, pair->second);
        break;
    }
    case CGN_ROWMOVED: {
        auto* pair = static_cast<NMCGPAIR*>(record);
        MoveBlockRow(pair->first, pair->second);
        break;
    }
    case CGN_TABSHEETMOVED:
    case CGN_TABSHEETSELECTED:
    case CGN_TABSHEETRCLICK:
    case CGN_TABADDSHEET: OnBlockTabNotify(code, record); break;
    default: break;
    }
}

// Cases that leave by break end with the announcement of the active row. Enter and unhandled keys
// return before it, as they do not move the row.
void CDCReport::OnGridKey(int key)
{
    if (!GridReady()) return;
    switch (key) {
    case VK_PRIOR: grid->ChangePage(1, false); break;
    case VK_NEXT: grid->ChangePage(0, false); break;
    case VK_END:
        grid->ToLastPage();
        // With no more rows than the fixed ones there is nothing to select; otherwise the last
        // grid row is GetRows() - 1.
        if (grid->GetRows() > grid->GetFixedRows()) grid->SetActiveCell(grid->GetRows() - 1, 0);
        break;
    case VK_HOME:
        grid->ToFirstPage();
        if (grid->GetRows() > grid->GetFixedRows()) grid->SetActiveCell(grid->GetFixedRows(), 0);
        break;
    case VK_UP: grid->ChangeActiveRowOneRow(1); break;
    case VK_DOWN: grid->ChangeActiveRowOneRow(0); break;
    case VK_RETURN: {
        int row = -1, col = 0;
        grid->GetActiveCell(row, col);
        // row keeps -1 if the grid sets nothing, and a fixed row is no instrument, so both are
        // turned away.
        if (row >= grid->GetFixedRows() && row < grid->GetRows()) OpenChartOfActiveRow();
        return;
    }
    default: return;
    }
    AnnounceActiveRow(false);
}

void CDCReport::OnGridWheel(int delta)
{
    // A positive delta turns the page the same way as Page Up. For other settings the grid has
    // done any moving itself, and only the announcement is left.
    if (MouseWheelAction == 1 && GridReady() && grid->GetRows() > grid->GetFixedRows()) grid->ChangePage(delta > 0 ? 1 : 0, false);
    AnnounceActiveRow(false);
}

// ---- Rows ----

int CDCReport::FirstShownRow() const
{
    if (!GridReady()) return 0;
    // Turns a grid row into a display position: begin row 1 with one fixed row is position 0. The
    // lower bound keeps the result usable as a start when the grid reports less.
    return std::max(0, grid->GetBeginRow() - grid->GetFixedRows());
}

// Zero without a grid window, which leaves SubscribeVisibleRows with nothing to add.
int CDCReport::PageRows() const { return GridReady() ? grid->GetShowRows() : 0; }

// With rowOrder {2, 0, 1}, position 0 yields rows[2]. Null is the answer for any position or index
// out of range, so callers need not check first. The pointer is valid only until rows is filled
// again.
QuoteItem* CDCReport::DisplayRow(int display)
{
    if (display < 0 || display >= static_cast<int>(rowOrder.size())) return nullptr;
    const int index = rowOrder[display];
    if (index < 0 || index >= static_cast<int>(rows.size())) return nullptr;
    return &rows[index];
}

void CDCReport::ShowBlockRows(const std::wstring& blockId)
{
    if (GridReady()) grid->SetMoveRowEnable(blockId == DCReportSelfBlock ? 1 : 0);
    const auto quotes = DCReportQuotes();
    std::vector<Veko::STKPTR> stocks;
    if (quotes) {
        if (const auto block = quotes->FindBlock(blockId)) stocks = block->GetStocks();
    }
    // Done before rows is sized, so a hidden contract never gets a row.
    GetHiddenContractStore()->FilterHidden(blockId, stocks);
    if (blockId == DCReportRecentBlock) std::reverse(stocks.begin(), stocks.end());

    rows.assign(stocks.size(), QuoteItem());
    // The zeros are placeholders. The loop below replaces them with the plain order, and for the
    // position block the rows are left to ShowPositionRows.
    rowOrder.assign(stocks.size(), 0);
    activeBlockId = blockId;
    // The block's "Title" names its columns: without the layout the grid has none.
    ApplyColumnLayout(false);
    if (blockId != DCReportPositionBlock) {
        if (blockId.find(L"_HKYSP_") != std::wstring::npos) ShowHongKongPrompt();
        for (std::size_t i = 0; i < stocks.size(); ++i) {
            rowOrder[i] = static_cast<int>(i);
            QuoteItem& row = rows[i];
            row.key = stocks[i];
            if (quotes) {
                if (const auto item = quotes->GetItemData(row.key)) row.item = *item;
            }
        }
    } else {
        ShowPositionRows();
    }
    // Needs the final number of rows and the row height from the column layout, so it follows
    // both.
    SetupGridRows();
    SubscribeVisibleRows(false, false);
    RequestVisibleRows(false, false, false);
}

// Item 799 of the trade configuration ("Quote", "799"): whether the account's login area may
// see Hong Kong derivatives.
void CDCReport::ShowHongKongPrompt()
{
    Json::Value answer;
    const auto config = Veko::Kernel::GetNamedService<Veko::Interface::VKTConfigI, L"VKTConfig">();
    // If the service or the value is missing, no prompt appears.
    if (!config || !config->GetConfigValue(L"Quote", L"799", answer)) return;
    // A number other than 0 or a true value allows it; anything else, a text for instance, counts
    // as not allowed.
    const bool allowed = answer.isInt64() ? answer.asInt64() != 0 : (answer.isBool() && answer.asBool());
    if (allowed || HKDerivativesNoPrompt != 0) return;
    // The dialog is built on first need and shown again from then on.
    if (!hkTipDlg) {
        hkTipDlg = std::make_unique<CDlgTipMsg>();
        hkTipDlg->m_strText = HKDerivativesPromptText;
        hkTipDlg->Create(CDlgTipMsg::TemplateId, parentCWnd);
    }
    if (hkTipDlg->GetSafeHwnd()) {
        hkTipDlg->ShowWindow(SW_SHOW);
        hkTipDlg->CenterWindow();
    }
}

void CDCReport::SetupGridRows()
{
    if (!GridReady()) {
        // A market of -1 means that no instrument is remembered. It is reset on both ways out, so
        // a remembered instrument is used for one setup only.
        restoreStock = Veko::STKPTR(-1, L"", -1, -1);
        return;
    }
    // One more than the instruments, for the header row: 30 instruments make 31 grid rows.
    grid->SetRows(static_cast<int>(rows.size()) + 1, 1);
    grid->SetFixedRows(1);
    // Cut down to a whole number before it goes to the grid: 20 times 1.33 is 26.6 and becomes 26.
    grid->SetRowHeight(static_cast<float>(static_cast<int>(unitHeight * columnLayout.rowHeight)));
    if (restoreStock.MarketID != -1) {
        SelectStockRow(restoreStock);
    } else {
        grid->SetBeginRow(1);
        if (!rows.empty())
            grid->SetActiveCell(1, 0);
        else
            grid->CancelActiveRow();
    }
    UpdateActiveRowAndFixedWidths();
    grid->GetScrollBarParam(1);
    restoreStock = Veko::STKPTR(-1, L"", -1, -1);
}

void CDCReport::FillExtra(QuoteItem& row)
{
    // Cleared first, so that an instrument of another market or a failed lookup leaves null and
    // not the value of an earlier call.
    row.stockBaseData = Json::Value();
    if (row.key.MarketID != 1000 && row.key.MarketID != 1001) return;
    const auto quotes = DCReportQuotes();
    if (!quotes) return;
    Veko::DataKey key;
    key.Stock = row.key;
    key.DataType = L"StockBaseData";
    Json::Value value;
    if (quotes->GetExtDataValue(key, value, false)) row.stockBaseData = value;
}

// Kind 4 of 11027: the rows of a new block are there, or the server answered a sort.
void CDCReport::OnRowsLoaded()
{
    bool answered = false;
    {
        // Read and reset under one hold of the lock, so an answer that comes in between cannot be
        // wiped out unseen.
        std::lock_guard guard(sortKeyLock);
        answered = sortAnswered;
        sortAnswered = false;
    }
    if (!loadingRows && !answered) return;
    if (const auto quotes = DCReportQuotes()) {
        // Every row gets its current quote, not just those in view, because the sort compares all
        // of them.
        for (auto& row : rows) quotes->CopyQuote(row.key, &row.quote, sizeof(row.quote));
    }
    const int position = columnLayout.FindColumn(sortColumnId);
    columnLayout.SortRowsAtPosition(position, rows, rowOrder, sortUp != 0);
    // A sort of the rows already shown keeps the selection and the page, unless a tab change
    // remembered a stock for it.
    if (loadingRows) {
        // The restored stock is selected in the new order; the first row otherwise.
        if (restoreStock.MarketID != -1) {
            SetupGridRows();
        } else if (GridReady()) {
            grid->ToFirstPage();
            if (!rowOrder.empty()) grid->SetActiveCell(grid->GetFixedRows(), 0);
        }
        AnnounceActiveRow(false);
    } else if (restoreStock.MarketID != -1) {
        SetupGridRows();
        AnnounceActiveRow(false);
    }
    // After a sort other instruments may stand in the same positions, so the subscription is
    // rebuilt.
    SubscribeVisibleRows(false, false);
    if (GridReady()) grid->Redraw(1);
    // Cleared last, since the choice between the branches above depends on it.
    loadingRows = 0;
}

// Takes the instrument's text from the pool by number and does nothing if it is not there. The
// quote is copied once and then put into the matching rows in view.
void CDCReport::OnStockQuote(std::int32_t textNumber)
{
    std::wstring text;
    if (!m_textPool.Take(textNumber, text)) return;
    Veko::STKPTR stock;
    stock.FromText(text);
    const auto quotes = DCReportQuotes();
    if (!quotes) return;
    Veko::DynItemData quote;
    quotes->CopyQuote(stock, &quote, sizeof(quote));
    const int first = FirstShownRow();
    // The bound is inclusive and so reaches one row beyond the page: first 10 with a page of 20
    // covers positions 10 to 30, if the list is that long.
    const int last = std::min(first + PageRows(), static_cast<int>(rowOrder.size()) - 1);
    const bool positions = activeBlockId == DCReportPositionBlock;
    for (int display = first; display <= last; ++display) {
        QuoteItem* row = DisplayRow(display);
        if (!row || !DCReportSameStock(row->key, stock)) continue;
        // Must run before the new quote is stored, while the row still holds the old one to
        // compare with.
        ComputeFlashFlags(*row, quote);
        row->quote = quote;
        row->display.updateStamp = updateStamp;
        FillExtra(*row);
        // Only the cells that now look different.
        if (GridReady()) RedrawChangedCells(display + grid->GetFixedRows());
        // In the position block the search goes on, because further rows can hold the same
        // instrument.
        if (!positions) break;
    }
    if (const auto log = Veko::Kernel::GetNamedService<Veko::Interface::LogServiceI, L"Log">()) log->AddOrderTraceNode(0, 0, 2);
}

// Without oneRow the subscription is emptied and built again from the rows in view. With it, the
// rows in view are added and the one that scrolled out is removed, which avoids dropping the
// others for a moment.
void CDCReport::SubscribeVisibleRows(bool up, bool oneRow)
{
    const auto subscriber = GetSubscriber();
    if (!subscriber) return;
    const int first = FirstShownRow();
    const int end = std::min(first + PageRows(), static_cast<int>(rowOrder.size()));
    if (!oneRow) {
        subscriber->ClearStocks();
        subscriber->Refresh();
    }
    for (int display = first; display < end; ++display)
        if (const QuoteItem* row = DisplayRow(display)) subscriber->AddStock(row->key);
    if (oneRow) {
        // With 20 rows to a page, scrolling up from position 5 to 4 shows 4 to 23, so 24 has left;
        // scrolling down from 4 to 5 shows 5 to 24, so 4 has left. At either end of the list there
        // may be no such row.
        const int left = up ? end : first - 1;
        const QuoteItem* row = (up ? left < static_cast<int>(rowOrder.size()) : left >= 0) ? DisplayRow(left) : nullptr;
        // A block may hold the same instrument twice; the one still shown stays.
        bool stillShown = false;
        for (int display = first; row && display < end; ++display)
            if (const QuoteItem* shown = DisplayRow(display); shown && shown->key == row->key) stillShown = true;
        if (row && !stillShown) subscriber->RemoveStock(row->key);
    }
    subscriber->Refresh();
}

void CDCReport::RequestVisibleRows(bool up, bool oneRow, bool redraw)
{
    const int page = PageRows();
    const int count = static_cast<int>(rowOrder.size());
    const int start = std::max(0, FirstShownRow() - page);
    // The range takes in the page above as well as the one in view: with first 40 and a page of 20
    // it runs from 20 to 60 inclusive, cut off at the last row.
    const int end = std::min(start + 2 * page, count - 1);
    if (oneRow) {
        const int only = up ? start : start + page - 1;
        if (only >= 0 && only < count && only <= end) RefreshRow(only);
    } else {
        for (int display = start; display <= end; ++display) RefreshRow(display);
    }
    if (redraw && GridReady()) grid->Redraw(1);
}

// index is a display position, not an index into rows. The row gets new data but is neither
// redrawn nor given flash flags, so the caller decides on the redraw.
void CDCReport::RefreshRow(int index)
{
    QuoteItem* row = DisplayRow(index);
    if (!row) return;
    const auto quotes = DCReportQuotes();
    if (!quotes) return;
    FillExtra(*row);
    Veko::DynItemData quote;
    quotes->CopyQuote(row->key, &quote, sizeof(quote));
    row->quote = quote;
}

// Works in two stages: the shared data unit is written on every call that finds a row, while the
// linkage activity goes out only if the instrument changed, force is set or stateApplied is not
// yet set.
void CDCReport::AnnounceActiveRow(bool force)
{
    if (!GridReady() || !ownerHandle || rows.empty() || rowOrder.empty()) return;
    int activeRow = 0;
    int activeCol = 0;
    grid->GetActiveCell(activeRow, activeCol);
    const int display = activeRow - grid->GetFixedRows();
    const QuoteItem* row = DisplayRow(display);
    if (!row) return;
    const std::wstring text = row->key.ToText();
    // Fetched once and kept until Teardown lets it go.
    if (!persistentUnit) persistentUnit = ownerHandle->GetPersistentDataUnit(0);
    if (persistentUnit) {
        // Unlock belongs to a Lock that gave data; when it gives null, the unit is left alone.
        if (Json::Value* data = persistentUnit->Lock()) {
            if (!data->isObject()) *data = Json::Value(Json::objectValue);
            (*data)[L"ActiveStock"] = text;
            (*data)[L"ActiveBlock"] = activeBlockId;
            (*data)[L"ActiveBlockIDMain"] = activeBlockIdMain;
            (*data)[L"ActiveBlockNameMain"] = activeBlockNameMain;
            persistentUnit->Unlock();
        }
    }
    if (row->key == activeStock && !force && stateApplied) return;
    activeStock = row->key;
    Json::Value parameter(Json::objectValue);
    parameter[L"Stock"] = text;
    parameter[L"Block"] = activeBlockId;
    parameter[L"SourceType"] = ownerHandle->GetType();
    parameter[L"InChildFrame"] = inChildFrame != 0;
    const auto frame = Veko::Kernel::GetNamedService<Veko::Interface::UIFrameI, L"UIFrame">();
    if (frame && (frame->GetLinkageState(parentWnd) & 0x20)) {
        // A limit of zero or less falls back to 20.
        const int most = MaxLinkageGroups > 0 ? MaxLinkageGroups : 20;
        Json::Value follow(Json::arrayValue);
        // The list begins with the active row itself and follows the display order: position 3 of
        // 10 rows gives 7 instruments under a limit of 20.
        for (int next = display; next < static_cast<int>(rowOrder.size()) && static_cast<int>(follow.size()) < most; ++next)
            if (const QuoteItem* shown = DisplayRow(next)) follow.append(shown->key.ToText());
        parameter[L"FollowStocks"] = follow;
    }
    Json::Value activity(Json::objectValue);
    activity[L"ActivityParam"] = parameter;
    activity[L"Function"] = L"Linkage";
    activity[L"Type"] = L"Stock";
    if (const auto activities = Veko::Kernel::GetNamedService<Veko::Interface::ActivityMgrSvcI, L"ActivityMgrSvc">())
        activities->DoActivity(activity, ownerHandle);
}

void CDCReport::MoveBlockRow(int from, int to)
{
    // Both arguments are grid rows, with 1 for the first instrument and 0 for the header. While a
    // sort column is set, the rows do not stand in the block's own order, so a move would have no
    // clear place in it.
    if (from == to || sortColumnId > 0) return;
    const auto quotes = DCReportQuotes();
    if (!quotes) return;
    const auto block = quotes->FindBlock(DCReportSelfBlock);
    if (!block) return;
    std::vector<Veko::STKPTR> stocks = block->GetStocks();
    const int count = static_cast<int>(stocks.size());
    if (from < 1 || from > count || to < 0 || to > count) return;
    Veko::STKPTR moving = stocks[from - 1];
    stocks.erase(stocks.begin() + (from - 1));
    // Down the row lands after the target (whose index fell by one with the erase), up before it.
    const int at = to == 0 ? 0 : to - 1;
    stocks.insert(stocks.begin() + std::clamp(at, 0, static_cast<int>(stocks.size())), moving);
    block->SetStocks(stocks);
    quotes->SaveCustomBlocks();
    // Sent after the block is changed and saved, so a receiver that reads the block on this
    // message finds the new order.
    if (const auto centre = ::GetNormalMsgCenter()) {
        Json::Value payload(Json::objectValue);
        payload[L"BlockID"] = DCReportSelfBlock;
        centre->Send(DCReportBlockChangedMsg, payload, m_msgHandler.get());
    }
}

// offset is what must be taken off a grid row to get its display position. rows and rowOrder stay
// untouched in the loop, so the remaining positions keep their meaning while instruments leave the
// block; a selected row without an item is passed over.
void CDCReport::RemoveRows(const std::set<int>& selection, int offset)
{
    const auto quotes = DCReportQuotes();
    if (!quotes) return;
    const auto block = quotes->FindBlock(activeBlockId);
    if (!block) return;
    for (const int gridRow : selection) {
        if (const QuoteItem* row = DisplayRow(gridRow - offset)) block->RemoveStock(row->key);
    }
    quotes->SaveCustomBlocks();
    if (const auto centre = ::GetNormalMsgCenter()) {
        Json::Value payload(Json::objectValue);
        payload[L"BlockID"] = activeBlockId;
        centre->Send(DCReportBlockChangedMsg, payload, m_msgHandler.get());
    }
}

}  // namespace zrfunc
