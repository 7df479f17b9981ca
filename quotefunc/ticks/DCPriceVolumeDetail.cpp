// The price-volume distribution's window side: construction, the grids and their layout, the
// title line, the input and the messages.
#include "ticks/DCPriceVolumeDetail.h"

#include <algorithm>
#include <set>

#include "controls/CustomGrid.h"
#include "platform/afx/afxwin.h"
#include "platform/winuser.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SessionI.h"
#include "sdk/util/DpiScale.h"
#include "shell/QuoteControlLooks.h"
#include "shell/QuoteTheme.h"

namespace zrfunc {

namespace {

namespace Interface = Veko::Interface;
using Veko::Kernel::GetNamedService;

// The names stay specific to this file: the library compiles in batches.
constexpr std::uint32_t PriceVolumeMarketsReinitMsg = 30007;
constexpr std::uint32_t PriceVolumeMarketsReinitStartMsg = 30006;
constexpr std::int32_t PriceVolumeSessionActive = 5;
// The measures in this group pass through ScaleX or ScaleY where they are used, except
// PriceVolumeScrollDock, which goes to the grid as it stands.
constexpr int PriceVolumeSideColumn = 70;
constexpr int PriceVolumeRowHeight = 22;
constexpr int PriceVolumeNatureColumn = 100;
constexpr int PriceVolumeScrollLength = 20;
constexpr int PriceVolumeScrollDock = 25;
const wchar_t* const PriceVolumeColumnTitles[] = { L"价格", L"成交量占比", L"竞买率" };

}  // namespace

CDCPriceVolumeDetail::CDCPriceVolumeDetail(const OwnerHandle& ownerWindow, HWND parent)
    : CDCDetailFrame(ownerWindow, parent)
{
    sideColumnWidth = ScaleX(PriceVolumeSideColumn);
    m_msgHandler->AddHPMsg(PriceVolumeMarketsReinitMsg);
    m_msgHandler->AddHPMsg(PriceVolumeMarketsReinitStartMsg);
    m_msgHandler->AddHPMsg(Interface::MsgSessionStatus);
    EnsureSubscriber();
}

// The base destructor detaches and releases too, but by then the members of this class are gone,
// so it has to happen here first.
CDCPriceVolumeDetail::~CDCPriceVolumeDetail()
{
    // The callbacks go before the grids and the levels do.
    DetachHandler();
    ReleaseSubscriber();
    // Detach may already have reset the grids, so the pointer is tested before the window.
    for (auto* grid : { &mainGrid, &natureGrid })
        if (*grid && (*grid)->GetSafeHwnd()) (*grid)->DestroyWindow();
}

// ---- Layout and the grids ----

bool CDCPriceVolumeDetail::LayoutGrids()
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return false;
    const float row = rowFactor * static_cast<float>(unitHeight);
    // With a height of 300 and a unitHeight of 16, the title takes 26 and a row 20.8, so (300 -
    // 26) / 20.8 gives 13 visible rows and 12 per page. A low area still gets one row per page.
    visibleRows = static_cast<int>(static_cast<float>(height - TitleHeight()) / row);
    rowsPerPage = visibleRows >= 2 ? visibleRows - 1 : 1;
    // True once only, for the first area that is not empty; SetRect creates the grids on that
    // answer.
    const bool first = columnGroups == 0;
    columnGroups = 1;
    return first;
}

// Sets no row or column counts, so it can run again on a live grid when the theme changes.
void CDCPriceVolumeDetail::ApplyGridLook(CCustomGrid& grid, bool scrolls) const
{
    const QuoteThemeValues& theme = QuoteTheme;
    grid.SetDrawCellCallback(1);
    grid.ShowGrid(1);
    grid.ShowTabCtrl(0);
    grid.SetMoveColEnable(0);
    grid.SetResizeColEnable(0);
    if (scrolls) {
        grid.AutoScrollBar(1);
        grid.SetVerScrollBarDockStyle(PriceVolumeScrollDock);
        grid.SetVerScrollBarFixedLength(ScaleY(PriceVolumeScrollLength));
    } else {
        grid.AutoScrollBar(0);
    }
    grid.ShowVScrollBar(0);
    grid.ShowHScrollBar(0);
    grid.SetRowHeight(static_cast<float>(ScaleY(PriceVolumeRowHeight)));
    grid.SetBackColor(theme.background);
    grid.SetCellDefaultBKColor(theme.background);
    grid.SetGridColor(theme.divider);
    ApplyScrollBarColours(grid);
}

// Each grid is created only if it is missing and stored only if Create succeeds. After a failure
// the pointer stays null, and the other methods skip that grid.
void CDCPriceVolumeDetail::CreateGrids()
{
    if (!parentWnd || !::IsWindow(parentWnd)) return;
    // FromHandle may return a temporary object, so the pointer is used within this call and not
    // stored.
    CWnd* const parent = CWnd::FromHandle(parentWnd);
    // The windows start without a size; SetRect gives them their place through PlaceGrids right
    // after creation.
    const RECT empty {};
    if (!mainGrid) {
        auto grid = std::make_unique<CCustomGrid>();
        if (grid->Create(L"PriceVolume", WS_CHILD | WS_VISIBLE, empty, parent, PriceVolumeGridId)) {
            ApplyGridLook(*grid, true);
            grid->SetDrawCellCallbackFun(const_cast<CDCPriceVolumeDetail*>(this), &DrawMainCellThunk);
            grid->SetCols(3, 1);
            // visibleRows can be 0 in a low area, while the next line fixes one row, so at least
            // one must exist.
            grid->SetRows(std::max(visibleRows, 1), 1);
            grid->SetFixedRows(1);
            mainGrid = std::move(grid);
        }
    }
    if (!natureGrid) {
        auto grid = std::make_unique<CCustomGrid>();
        if (grid->Create(L"PriceVolumeNatures", WS_CHILD | WS_VISIBLE, empty, parent, PriceVolumeNatureGridId)) {
            ApplyGridLook(*grid, false);
            grid->SetDrawCellCallbackFun(this, &DrawNatureCellThunk);
            grid->SetColWidth(ScaleX(PriceVolumeNatureColumn));
            grid->SetCols(3, 1);
            grid->SetRows(NatureCount, 1);
            natureGrid = std::move(grid);
        }
    }
}

std::vector<int> CDCPriceVolumeDetail::ColumnWidths() const
{
    const int width = rect.right - rect.left;
    // The middle column takes what the sides leave: a width of 400, a barMargin of 10 and side
    // columns of 70 give 70, 250 and 70. In a narrow area it becomes 0 and never negative.
    return { sideColumnWidth, std::max(width - barMargin - 2 * sideColumnWidth, 0), sideColumnWidth };
}

void CDCPriceVolumeDetail::BuildGridColumns()
{
    const std::vector<int> widths = ColumnWidths();
    // Both grids get the same widths and, from PlaceGrids, the same left edge, so their columns
    // line up. This replaces the width CreateGrids gave the lower grid.
    for (CCustomGrid* grid : { mainGrid.get(), natureGrid.get() }) {
        if (!grid || !grid->GetSafeHwnd()) continue;
        if (grid->GetCols() != 3) grid->SetCols(3, 1);
        for (int col = 0; col < 3; ++col) grid->SetColWidth(col, widths[static_cast<std::size_t>(col)]);
    }
}

void CDCPriceVolumeDetail::PlaceGrids()
{
    const int natureHeight = natureGrid ? NatureGridHeight() : 0;
    const int top = rect.top + TitleHeight();
    const int width = rect.right - rect.left;
    // The main grid fills the space between the title and the lower grid. With top 0, bottom 600,
    // a title of 26 and a lower grid of 178, it starts at 26 and is 396 high, and the lower one
    // starts at 422.
    if (mainGrid && mainGrid->GetSafeHwnd())
        mainGrid->MoveWindow(rect.left, top, width, std::max<int>(rect.bottom - natureHeight - top, 0), TRUE);
    // In a low area this grid starts right under the title and keeps its full height, while the
    // main grid shrinks to nothing.
    if (natureGrid && natureGrid->GetSafeHwnd())
        natureGrid->MoveWindow(rect.left, std::max<int>(rect.bottom - natureHeight, top), width, natureHeight, TRUE);
}

int CDCPriceVolumeDetail::NatureGridHeight() const
{
    // Eight rows of the measured units may be lower than the grid's own rows: all eight show.
    const int measured = static_cast<int>(static_cast<float>(unitHeight) * rowFactor * static_cast<float>(NatureCount) + 2);
    // At a scale of 1 and a unitHeight of 16, the measured height is 168 and the grid's own is 22
    // * 8 + 2 = 178, so 178 is used.
    return std::max(measured, ScaleY(PriceVolumeRowHeight) * NatureCount + 2);
}

// Sets the row counts again only when the number of levels changes; otherwise the grids are just
// redrawn, since prices or volumes can change while the count stays the same.
void CDCPriceVolumeDetail::UpdateGridRows()
{
    const int count = static_cast<int>(levelPrices.size());
    if (count != shownLevels) {
        shownLevels = count;
        if (mainGrid && mainGrid->GetSafeHwnd()) {
            // One row more than there are levels, for the fixed row at the top: 12 levels make 13
            // rows.
            mainGrid->SetRows(count + 1, 1);
            mainGrid->SetFixedRows(1);
            mainGrid->Redraw(1);
        }
        if (natureGrid && natureGrid->GetSafeHwnd()) {
            natureGrid->SetRows(NatureCount, 1);
            natureGrid->Redraw(1);
        }
        return;
    }
    for (CCustomGrid* grid : { mainGrid.get(), natureGrid.get() })
        if (grid && grid->GetSafeHwnd()) grid->Redraw(0);
}

void CDCPriceVolumeDetail::MoveChildren(HWND parent)
{
    for (CCustomGrid* grid : { mainGrid.get(), natureGrid.get() })
        if (grid && grid->GetSafeHwnd()) grid->SetParent(CWnd::FromHandle(parent));
}

void CDCPriceVolumeDetail::ShowChildren(bool show)
{
    for (CCustomGrid* grid : { mainGrid.get(), natureGrid.get() })
        if (grid && grid->GetSafeHwnd()) grid->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CDCPriceVolumeDetail::SetRect(int x, int y, int width, int height)
{
    const RECT wanted { x, y, x + width, y + height };
    // An unchanged area needs no work. The width test lets an empty area through even when it
    // equals the stored one.
    if (::EqualRect(&wanted, &rect) && width > 0) return;
    rect = wanted;
    Repaint();
    // LayoutGrids comes first because CreateGrids takes its row count from visibleRows. Columns,
    // places and rows follow, since they need the grids to exist.
    if (LayoutGrids()) CreateGrids();
    BuildGridColumns();
    PlaceGrids();
    UpdateGridRows();
}

void CDCPriceVolumeDetail::Repaint()
{
    const int width = rect.right - rect.left;
    if (!parentDC || width <= 0) return;
    // PrepareMemory refuses a height below 1, hence the lower bound. Only the title line is drawn
    // here; the grids are windows of their own.
    if (!PrepareMemory(width, std::max(TitleHeight(), 1))) return;
    PaintTitleTexts({ L" 价量分布-", item.Name, L"(" + item.BRCode + L")" });
    CopyTitle(TitleHeight());
}

// ---- Input and paging ----

bool CDCPriceVolumeDetail::HandleInput(const MSG* message)
{
    if (!message) return false;
    if (bool taken = false; PageKeyMessage(*message, taken)) return taken;
    switch (message->message) {
    case WM_MOUSEWHEEL:
        // The wheel delta is signed: -120, a turn towards the user, pages forward. The message is
        // still reported as not consumed.
        Page(GET_WHEEL_DELTA_WPARAM(message->wParam) < 0 ? PageNext : PagePrevious);
        return false;
    default: return false;
    }
}

void CDCPriceVolumeDetail::Page(int action)
{
    // The scroll position is left to the grid: previous and next are sent as wheel steps, first
    // and last as jumps.
    if (mainGrid && mainGrid->GetSafeHwnd()) {
        switch (action) {
        case PagePrevious: mainGrid->WheelUpDown(1); break;
        case PageNext: mainGrid->WheelUpDown(0); break;
        case PageFirst: mainGrid->ToFirstPage(); break;
        case PageLast: mainGrid->ToLastPage(); break;
        default: return;
        }
    }
    Repaint();
}

// ---- The instrument and the messages ----

void CDCPriceVolumeDetail::RequestDistribution(const Veko::STKPTR& key) const
{
    const auto subscriptions = GetNamedService<Interface::QuoteSubscribeSvcI, L"QuoteSubscribeSvc">();
    if (!subscriptions) return;
    Veko::DataKey wanted;
    wanted.Stock = key;
    wanted.DataType = L"PriceVolumeDistribution";
    subscriptions->RequestData(wanted, Json::Value());
    // The same key is sent a second time with another data type, this time with options; the first
    // request carries a null value.
    wanted.DataType = L"Tick";
    Json::Value options(Json::objectValue);
    options[L"MaxNumPerRequest"] = 5000;
    options[L"RequestAllData"] = true;
    subscriptions->RequestData(wanted, options);
}

bool CDCPriceVolumeDetail::ChangeStock(const Veko::STKPTR& key)
{
    RequestDistribution(key);
    const auto quotes = GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes || key.MarketID < 0) return false;
    const auto found = quotes->GetItemData(key);
    if (!found) return false;
    // Stored ahead of TakeInstrument because GetGroupKind, evaluated for its third argument, finds
    // the group through `item`. Without this line it would look up the previous instrument's
    // group.
    item = *found;
    TakeInstrument(key, *found, GetGroupKind(0));
    if (const auto subscriber = GetSubscriber()) {
        // The old stock and requests go before the new ones are added, so OnSeriesData stops
        // accepting notices for the previous instrument. Subscribe waits until both requests are
        // in.
        subscriber->ClearStocks();
        subscriber->AddStock(stock);
        subscriber->ClearRequests();
        Veko::DataKey request;
        request.Stock = stock;
        request.DataType = L"PriceVolumeDistribution";
        subscriber->AddRequest(request);
        request.DataType = L"FullTick";
        subscriber->AddRequest(request);
        subscriber->Subscribe();
    }
    if (const auto subscriptions = GetNamedService<Interface::QuoteSubscribeSvcI, L"QuoteSubscribeSvc">())
        subscriptions->RefreshSubscriptions(Json::Value());
    // Before the first load, which reads the series by it.
    itemData = found;
    Reload();
    Repaint();
    return true;
}

void CDCPriceVolumeDetail::OnMarketReinit(std::int32_t marketId)
{
    // A notice is posted for each market, and those that do not concern this instrument end here.
    // The second test matters when both IDs are -1, which would otherwise count as a match.
    if (marketId != stock.MarketID || stock.MarketID < 0) return;
    ++marketReinits;
    Reload();
    Repaint();
}

void CDCPriceVolumeDetail::OnSessionActive()
{
    ++sessionReturns;
    // Takes the full path of a new parameter, so ActiveStock is read again and the requests are
    // built anew. Like any OnNewParam call, it throws without an owner handle.
    OnNewParam();
}

// Runs the work that OnHPMsg and the base callbacks only post. Codes it does not know are also
// reported as handled.
bool CDCPriceVolumeDetail::OnWindowMsg(std::int32_t code, std::int32_t value)
{
    switch (code) {
    case DetailSessionActiveCode: OnSessionActive(); break;
    case DetailMarketReinitCode: OnMarketReinit(value); break;
    case DetailOptionsCode: UpdateGridRows(); break;
    case DetailThemeCode:
        // Measured first, because Repaint takes the title height from unitHeight.
        MeasureUnits();
        for (CCustomGrid* grid : { mainGrid.get(), natureGrid.get() })
            if (grid && grid->GetSafeHwnd()) ApplyGridLook(*grid, grid == mainGrid.get());
        BuildGridColumns();
        UpdateGridRows();
        Repaint();
        break;
    default: break;
    }
    return true;
}

void CDCPriceVolumeDetail::OnHPMsg(std::uint32_t msgId, void* data, const Json::Value&)
{
    if (!data) return;
    if (msgId == PriceVolumeMarketsReinitMsg) {
        // `data` has no type of its own; the message ID decides the cast. A set of 3 and 7 leads
        // to two posts, each with one market as its value.
        const std::set<int> markets = *static_cast<const std::set<int>*>(data);
        for (const int market : markets) PostToOwner(DetailNoticeMsg, DetailMarketReinitCode, market);
        return;
    }
    if (msgId != Interface::MsgSessionStatus) return;
    const auto& record = *static_cast<const Interface::SessionStatusRecord*>(data);
    const std::wstring type = record.sessionType;
    const std::int32_t state = record.newState;
    // Other session types, and other states of the quote session, are ignored.
    if (type == L"QuoteSession" && state == PriceVolumeSessionActive) PostToOwner(DetailNoticeMsg, DetailSessionActiveCode, 0);
}

void CDCPriceVolumeDetail::Detach()
{
    for (auto* grid : { &mainGrid, &natureGrid }) {
        // The window is destroyed while its CCustomGrid object still exists; reset then frees the
        // object and leaves a null pointer that later calls skip.
        if (*grid && (*grid)->GetSafeHwnd()) (*grid)->DestroyWindow();
        grid->reset();
    }
    Unsubscribe();
    levels.clear();
    levelPrices.clear();
}

}  // namespace zrfunc
