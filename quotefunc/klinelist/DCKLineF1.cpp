/*
 * Shows the bars of one instrument and cycle as grid rows and keeps them current. RequestData
 * reads the key from the page's persistent data and, when it changed, renews the subscription, the
 * price format and the bars, in this order. A delivery enters through OnSeriesData, which only
 * posts a message; OnSeriesNotice then compares the newest bar with the one held and reloads if
 * they differ. The grid is given no texts: it calls back for each cell, and DrawCell makes text
 * and colour from the bars, the item and the price format, which therefore have to be set before a
 * redraw.
 */
#include "klinelist/DCKLineF1.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "controls/CustomGrid.h"
#include "klinelist/DlgAnyCycle.h"
#include "platform/afx/afxwin.h"
#include "platform/format.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/quote/UnitConversion.h"
#include "sdk/util/DpiScale.h"
#include "sdk/window/ContentWindowI.h"
#include "shell/CMsg.h"
#include "shell/QuoteTheme.h"
#include "shell/ShellServices.h"
#include "shell/WindowPosts.h"

namespace zrfunc {

namespace {

// The names stay specific to this file: the library compiles in batches.
constexpr UINT KLineF1DefaultFormat = 0x8826;
constexpr UINT KLineF1DrawFormat = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
constexpr int KLineF1RightMargin = 5;
constexpr int KLineF1ColumnWidths[KLineF1Columns] = { 120, 120, 120, 120, 120, 150, 150 };
// One title fewer than there are columns: the last one depends on the instrument's kind and comes
// from LastColumnTitle.
constexpr const wchar_t* KLineF1Titles[KLineF1Columns - 1] = { L"时间", L"开", L"高", L"低", L"收", L"成交量" };
constexpr wchar_t KLineF1Enquiry[] = L"期权询价";

auto KLineF1Quotes() { return Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">(); }

// A string member as text; a null, a number, an array or an object reads as absent.
std::wstring KLineF1Text(const Json::Value& data, const wchar_t* name, const wchar_t* fallback)
{
    const Json::Value value = data.isObject() ? data.get(name, Json::Value()) : Json::Value();
    return value.isString() ? value.asString() : std::wstring(fallback);
}

// "Interval" as text; a whole number counts as its decimal text, as callers that send numbers mean.
std::wstring KLineF1IntervalText(const Json::Value& data)
{
    const Json::Value value = data.isObject() ? data.get(L"Interval", Json::Value()) : Json::Value();
    // A bool is turned away by name, so that true cannot pass as the interval 1.
    if (value.isInt64() && !value.isBool()) return std::to_wstring(value.asInt64());
    return value.isString() ? value.asString() : std::wstring();
}

bool KLineF1SameStock(const Veko::STKPTR& a, const Veko::STKPTR& b)
{
    return a.MarketID == b.MarketID && Veko::CompareStockCode(a.VKCode, b.VKCode) == 0;
}

// A whole number above 0, digits only.
bool KLineF1PositiveNumber(const std::wstring& text)
{
    // Nine digits at most, so the largest value is 999999999 and std::stoi cannot overflow; it
    // would throw on an empty text. "007" passes as 7, while "0" and "-5" do not pass.
    if (text.empty() || text.size() > 9) return false;
    for (const wchar_t c : text)
        if (c < L'0' || c > L'9') return false;
    return std::stoi(text) > 0;
}

// Compares the encoded records byte by byte, so the fields the record stores count and padding in
// the structure does not.
bool KLineF1SameBar(const Veko::KLineBar& a, const Veko::KLineBar& b)
{
    std::uint8_t left[Veko::KLineBar::Size];
    std::uint8_t right[Veko::KLineBar::Size];
    a.Encode(left);
    b.Encode(right);
    return std::memcmp(left, right, sizeof left) == 0;
}

}  // namespace

// ---- Construction ----

CDCKLineF1::CDCKLineF1(Veko::Interface::ContentWindowI* ownerWindow, HWND page) : owner(ownerWindow), pageWnd(page)
{
    pageCWnd = page ? CWnd::FromHandle(page) : nullptr;
    // Kept for measuring until the destructor releases it, so whatever is selected into it must be
    // selected out again.
    if (page) pageDC = ::GetDC(page);
    // Comes after the window fields are set, the mirror image of the destructor, which detaches
    // first.
    AttachHandler();
}

CDCKLineF1::~CDCKLineF1()
{
    // Before the members a delivery reads go.
    DetachHandler();
    ReleaseSubscriber();
    if (pageDC) ::ReleaseDC(pageWnd, pageDC);
    pageDC = nullptr;
    if (grid) {
        if (grid->GetSafeHwnd()) grid->DestroyWindow();
        delete grid;
        grid = nullptr;
    }
}

void CDCKLineF1::SetOwnerHandle(const OwnerHandle& handle)
{
    // Registers the page window when a handle arrives and none was held; exchanging one handle for
    // another does not register it again.
    if (handle && !ownerHandle && pageWnd) CMsg::GetInstance()->AddWindow(pageWnd, handle);
    ownerHandle = handle;
    // OnSeriesData reads these two under the same lock, so a delivery sees either the old pair or
    // the new one, not a mixture.
    std::lock_guard guard(noticeLock);
    noticeWindow = pageWnd;
    noticeTarget = handle;
}

bool CDCKLineF1::GridReady() const { return grid && grid->GetSafeHwnd(); }

int CDCKLineF1::CreateGrid()
{
    MeasureRowHeight();
    if (!pageCWnd) return 1;
    grid = new CCustomGrid;
    const RECT empty {};
    // When the window cannot be made the object goes too, so GridReady stays false and the other
    // methods work without a display. The result is 1 in this case as well.
    if (!grid->Create(L"Tick", WS_CHILD | WS_VISIBLE, empty, pageCWnd, KLineF1GridId)) {
        delete grid;
        grid = nullptr;
        return 1;
    }
    grid->SetDrawCellCallback(1);
    // The callback is a static function; this pointer comes back as its first argument. The object
    // must therefore outlive the grid's window, which the destructor destroys.
    grid->SetDrawCellCallbackFun(this, &CDCKLineF1::DrawCellCallback);
    grid->SetVerScrollBarDockStyle(25);
    grid->SetVerScrollBarFixedLength(20);
    grid->AutoScrollBar(1);
    grid->ShowVScrollBar(0);
    grid->ShowGrid(0);
    grid->SetCellDefaultTextFormat(KLineF1DefaultFormat);
    ApplyColours();
    // Holds only until LoadBars sets the measured row height.
    grid->SetRowHeight(25.0f);
    grid->SetCols(KLineF1Columns, 1);
    const double scale = GetDpiScaleX();
    // The widths are meant for a scale of 1: at 1.5 a column of 120 becomes 180 and one of 150
    // becomes 225.
    for (int col = 0; col < KLineF1Columns; ++col)
        grid->SetColWidth(col, static_cast<int>(KLineF1ColumnWidths[col] * scale));
    grid->RedrawCells(0, 0, 0, KLineF1Columns - 1, 1);
    grid->SetFocus();
    return 1;
}

// ---- Layout and look ----

void CDCKLineF1::Move(int x, int y, int width, int height)
{
    const RECT next { x, y, x + width, y + height };
    // An unchanged rectangle is skipped, but one without a positive width is passed on each time.
    if (width > 0 && std::memcmp(&next, &rect, sizeof(RECT)) == 0) return;
    // Remembered even while there is no grid to move.
    rect = next;
    if (GridReady()) grid->MoveWindow(x, y, width, height, TRUE);
}

void CDCKLineF1::MeasureRowHeight()
{
    if (!pageDC) return;
    const HGDIOBJ previous = QuoteTheme.numberFont ? ::SelectObject(pageDC, QuoteTheme.numberFont) : nullptr;
    SIZE size {};
    // Six pixels of space are added: a digit 16 high gives rows of 22. When measuring fails the
    // earlier height stays.
    if (::GetTextExtentPoint32W(pageDC, L"8", 1, &size)) rowHeight = size.cy + 6;
    if (previous) ::SelectObject(pageDC, previous);
}

void CDCKLineF1::ApplyColours()
{
    if (!GridReady()) return;
    const QuoteThemeValues& theme = QuoteTheme;
    grid->SetBackColor(theme.background);
    grid->SetCellDefaultBKColor(theme.background);
    grid->SetScrollBarBKColor(theme.background);
    grid->SetActiveRowBKColor(theme.selectedRowBackground);
    grid->SetActiveRowGridColor(theme.selectedRowFrame);
    grid->SetScrollBarBlockLowColor(theme.scrollThumb);
    grid->SetScrollBarBlockHighColor(theme.scrollThumbHighlight);
    grid->SetScrollBarArrowLowColor(theme.scrollThumb);
    grid->SetScrollBarArrowHighColor(theme.scrollThumbHighlight);
    grid->SetScrollBarArrowUnableColor(theme.scrollThumbDisabled);
    grid->Redraw(1);
}

// ---- The key and the bars ----

bool CDCKLineF1::CycleTakesInterval(const std::wstring& cycle)
{
    // For these cycles alone ReadKey takes over "Interval" and KeyRequestable demands a positive
    // number.
    return cycle == L"KLine_AnyDay" || cycle == L"KLine_AnyMin" || cycle == L"KLine_AnySecond";
}

// Decides whether CellText writes a bar's time as a date or as a date with hour and minute.
bool CDCKLineF1::IsDayBasedCycle(const std::wstring& cycle)
{
    for (const wchar_t* name : { L"KLine_Year", L"KLine_Season", L"KLine_Month", L"KLine_Week", L"KLine_Day", L"KLine_AnyDay" })
        if (cycle == name) return true;
    return false;
}

bool CDCKLineF1::ReadKey(Veko::DataKey& read)
{
    if (!owner) return false;
    // Fetched once and kept. False is returned only without an owner or a unit; a state without
    // "ActiveStock" still gives a key, with the stock left at its default and the cycle at
    // "KLine_Day" unless one is stored.
    if (!persistentUnit) persistentUnit = owner->GetPersistentDataUnit(0);
    if (!persistentUnit) return false;
    const Json::Value data = persistentUnit->GetData();
    const Json::Value stock = data.isObject() ? data.get(L"ActiveStock", Json::Value()) : Json::Value();
    if (stock.isString()) read.Stock.FromText(stock.asString());
    read.DataType = KLineF1Text(data, L"CurrentCycle", L"KLine_Day");
    // Only a cycle that takes an interval keeps one, so that "Interval" "1" of a daily cycle
    // does not count as a change every time.
    if (CycleTakesInterval(read.DataType)) read.Param = KLineF1IntervalText(data);
    return true;
}

int CDCKLineF1::RequestData()
{
    Veko::DataKey read;
    if (!ReadKey(read)) return 1;
    // keyRead lets the first key through even if it equals the default-constructed one. After that
    // an unchanged key costs no new subscription and keeps the scroll position.
    if (keyRead && KLineF1SameStock(read.Stock, key.Stock) && read.DataType == key.DataType && read.Param == key.Param)
        return 1;
    keyRead = true;
    key = read;
    const auto quotes = KLineF1Quotes();
    // Item and kind come before the two calls below: the price format needs both, and drawing
    // picks the last column by the kind.
    item = quotes ? quotes->GetItemData(key.Stock) : nullptr;
    groupKind = quotes && item ? quotes->GetGroup(item->MarketID, item->GroupID).Flag : 0;
    if (GridReady()) {
        grid->SetRows(0, 1);
        grid->SetActiveCell(0, 0);
        grid->SetBeginRow(0);
    }
    if (subscribeNow) Resubscribe();
    // Has to precede LoadBars, whose redraw already formats prices with the values set here.
    ReadPriceFormat();
    LoadBars();
    return 1;
}

bool CDCKLineF1::KeyRequestable() const
{
    if (key.Stock.VKCode.empty()) return false;
    // "KLine_Day" can be asked for without a Param; "KLine_AnyMin" with "" or "0" cannot.
    // Subscription and reading both pass this test.
    if (!CycleTakesInterval(key.DataType)) return true;
    return KLineF1PositiveNumber(key.Param);
}

void CDCKLineF1::Resubscribe()
{
    EnsureSubscriber();
    const auto subscriber = GetSubscriber();
    if (!subscriber) return;
    // The old lists go first, so that only the current key stays requested. Subscribe and Refresh
    // also run when nothing was added, which is how an unusable key replaces the one before.
    subscriber->ClearRequests();
    subscriber->ClearStocks();
    // An interval that is not a positive number asks for nothing.
    if (KeyRequestable()) {
        subscriber->AddRequest(key);
        subscriber->AddStock(key.Stock);
    }
    subscriber->Subscribe();
    subscriber->Refresh();
}

void CDCKLineF1::ReadPriceFormat()
{
    unitConversion = false;
    if (owner) {
        if (!transientUnit) transientUnit = owner->GetTransientDataUnit(0);
        if (transientUnit) {
            const Json::Value data = transientUnit->GetData();
            const Json::Value on = data.isObject() ? data.get(L"UnitConversion", Json::Value()) : Json::Value();
            unitConversion = on.isBool() && on.asBool();
        }
    }
    priceScale = 1.0;
    priceDecimals = 0;
    if (unitConversion && (groupKind == 130 || groupKind == 131)) {
        // Off until the conversion has succeeded. If the service, the product text or
        // ConvertQuoteUnit gives nothing, the scale stays 1 and the instrument's own decimals are
        // used.
        unitConversion = false;
        if (const auto quotes = KLineF1Quotes()) {
            Veko::DataKey product;
            product.Stock = key.Stock;
            product.DataType = L"ProductInfo";
            const std::wstring text = GetField2004Text(quotes->GetExtData(product, false));
            std::wstring local, foreign;
            if (!text.empty() && ConvertQuoteUnit(text.c_str(), conversionRate, conversionDecimals, local, foreign)) {
                unitConversion = true;
                priceScale = conversionRate;
                priceDecimals = conversionDecimals;
            }
        }
    } else {
        unitConversion = false;
    }
    // Covers both the setting being off and a conversion that failed. Without an item prices get
    // no decimals.
    if (!unitConversion) priceDecimals = item ? item->Deci : 0;
}

void CDCKLineF1::LoadBars()
{
    bars.clear();
    const auto quotes = KLineF1Quotes();
    if (quotes && KeyRequestable()) {
        std::int32_t count = 0;
        // With no buffer the call only reports the number of records, which gives the size for the
        // second call.
        quotes->GetSeriesData(key, nullptr, 0, &count);
        if (count > 0) {
            std::vector<std::uint8_t> raw(static_cast<std::size_t>(count) * Veko::KLineBar::Size);
            std::int32_t copied = 0;
            quotes->GetSeriesData(key, raw.data(), static_cast<std::int32_t>(raw.size()), &copied);
            // The series may have changed between the two calls: only what was copied is read.
            copied = std::clamp(copied, 0, count);
            bars.resize(static_cast<std::size_t>(copied));
            for (int i = 0; i < copied; ++i) bars[i] = Veko::KLineBar::Decode(raw.data() + std::size_t(i) * Veko::KLineBar::Size);
        }
    }
    // The bars are filled before this test, so they are kept even while no grid can show them.
    if (!GridReady()) return;
    const int n = static_cast<int>(bars.size());
    grid->SetRows(fixedRows + n, 1);
    grid->SetFixedRows(fixedRows);
    grid->SetRowHeight(static_cast<float>(rowHeight));
    const int first = FirstShownRow(n, ViewRows());
    // Negative means that there are no bars, so no row may stay marked. Otherwise the view starts
    // where the newest bar is the last row shown.
    if (first < 0) {
        grid->CancelActiveRow();
    } else {
        grid->SetBeginRow(first);
        grid->SetActiveCell(first, 0);
    }
    grid->GetScrollBarParam(1);
    grid->Redraw(1);
}

int CDCKLineF1::ViewRows() const
{
    RECT client {};
    if (GridReady()) ::GetClientRect(grid->GetSafeHwnd(), &client);
    // One row is taken off for the title: a client height of 500 with rows of 22 gives 500 / 22 =
    // 22, less 1, so 21 bars fit.
    return rowHeight > 0 ? (client.bottom - client.top) / rowHeight - 1 : 0;
}

// Grid rows count the title as row 0, so the bars take rows 1 to n. With 100 bars and room for 21
// the first is 100 + 1 - 21 = 80, and rows 80 to 100 are shown; fewer bars than room start at row
// 1.
int CDCKLineF1::FirstShownRow(int n, int viewRows)
{
    if (n <= 0) return -1;
    if (n < viewRows) return 1;
    return n + 1 - viewRows;
}

void CDCKLineF1::OnSeriesData(const Veko::DataKey* request, const Json::Value&)
{
    // One notice at a time: while it is pending further deliveries are dropped, since
    // OnSeriesNotice reads the data afresh when it runs.
    if (!request || noticePending.exchange(true)) return;
    std::lock_guard guard(noticeLock);
    // Nothing was posted, so the flag is taken back; left set, it would block all later
    // deliveries.
    if (!noticeTarget || !PostContentWindowMsgEx(noticeWindow, KLineF1SeriesMsg, 1, 0, 0, noticeTarget))
        noticePending = false;
}

void CDCKLineF1::OnSeriesNotice()
{
    // Cleared before the data are read, so that a delivery arriving during the reading posts a new
    // notice instead of being lost.
    noticePending = false;
    const auto quotes = KLineF1Quotes();
    if (!quotes || !KeyRequestable()) return;
    std::int32_t count = 0;
    quotes->GetSeriesData(key, nullptr, 0, &count);
    Veko::KLineBar last;
    if (count > 0) {
        std::uint8_t raw[Veko::KLineBar::Size] {};
        std::int32_t one = 0;
        // The newest record alone.
        quotes->GetSeriesData(key, raw, sizeof raw, &one);
        if (one == 1) last = Veko::KLineBar::Decode(raw);
    }
    // Same number of bars and same newest bar: nothing to redraw. The test for empty comes first
    // because back() needs an element.
    if (count == static_cast<int>(bars.size()) && (bars.empty() || KLineF1SameBar(bars.back(), last))) return;
    if (!GridReady()) {
        LoadBars();
        return;
    }
    // Keeps the rows the user scrolled to, unless they showed the newest bars.
    const int begin = grid->GetBeginRow();
    // Taken before LoadBars, which scrolls to the newest bars. With first row 80, 21 rows shown
    // and 101 in all, 80 + 21 reaches 101: the user was at the end and the view may follow.
    const bool showedNewest = begin + grid->GetShowRows() >= grid->GetRows();
    int activeRow = 0, activeCol = 0;
    grid->GetActiveCell(activeRow, activeCol);
    LoadBars();
    if (showedNewest || bars.empty()) return;
    grid->SetBeginRow(begin);
    // The new series can be shorter than the old one, so the row is held to the last one there is.
    grid->SetActiveCell(std::min(activeRow, grid->GetRows() - 1), 0);
    grid->Redraw(1);
}

// ---- The cycle ----

int CDCKLineF1::ChangeCycle()
{
    if (!persistentUnit && owner) persistentUnit = owner->GetPersistentDataUnit(0);
    if (persistentUnit) {
        std::wstring cycle;
        // Stays "1" for a cycle whose interval is not read from the page; an empty text below
        // therefore means that one is needed and has to be asked for.
        std::wstring interval = L"1";
        if (const Json::Value* data = persistentUnit->Lock()) {
            cycle = KLineF1Text(*data, L"CurrentCycle", L"");
            if (cycle == L"KLine_AnyMin" || cycle == L"KLine_AnyDay") interval = KLineF1IntervalText(*data);
        }
        // Released before the dialog opens, as the data must not stay locked while the user is
        // typing.
        persistentUnit->Unlock();
        if ((cycle == L"KLine_AnyMin" || cycle == L"KLine_AnyDay") && interval.empty()) {
            CDlgAnyCycle dialog;
            dialog.m_cycle = cycle;
            // Cancelling leaves the stored state and the bars as they are and posts no message.
            if (dialog.DoModal() != IDOK) return 1;
            interval = dialog.m_value;
        }
        if (interval.empty()) return 1;
        if (Json::Value* data = persistentUnit->Lock()) {
            if (!data->isObject()) *data = Json::Value(Json::objectValue);
            (*data)[L"CurrentCycle"] = cycle;
            (*data)[L"Interval"] = interval;
        }
        persistentUnit->Unlock();
    }
    // Must follow the write above, because it reads the cycle and interval from the same unit.
    RequestData();
    PostJsonMsg(KLineF1CycleChangedMsg, Json::Value());
    return 1;
}

// ---- Subscription and menu ----

void CDCKLineF1::Unsubscribe()
{
    bars.clear();
    ReleaseSubscriber();
    // Locked only after the subscriber is released, so the release does not wait on a delivery
    // that itself needs this lock. With the target empty, a late delivery posts nothing.
    std::lock_guard guard(noticeLock);
    noticeTarget = {};
}

void CDCKLineF1::BuildMenu(HMENU menu, int firstId, MenuRows& rows)
{
    if (!menu || !CanOptionEnquiry(key.Stock)) return;
    const UINT index = static_cast<UINT>(rows.size());
    rows.push_back({ { L"Identity", KLineF1Enquiry } });
    MENUITEMINFOW entry {};
    entry.cbSize = sizeof(MENUITEMINFOW);
    entry.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_DATA | MIIM_ID;
    entry.fType = MFT_STRING;
    // The field is declared non-const, but InsertMenuItemW only reads the text.
    entry.dwTypeData = const_cast<wchar_t*>(KLineF1Enquiry);
    entry.dwItemData = index;
    // The id leads back to the row: with firstId 100 and 4 rows already there, this row has index
    // 4 and id 104. The separator takes 105 and has no row.
    entry.wID = static_cast<UINT>(firstId) + index;
    ::InsertMenuItemW(menu, 0, TRUE, &entry);
    MENUITEMINFOW separator {};
    separator.cbSize = sizeof(MENUITEMINFOW);
    separator.fMask = MIIM_FTYPE | MIIM_ID;
    separator.fType = MFT_SEPARATOR;
    separator.wID = entry.wID + 1;
    ::InsertMenuItemW(menu, 1, TRUE, &separator);
}

bool CDCKLineF1::OnMenuCommand(const std::map<std::wstring, std::wstring>& row)
{
    const auto found = row.find(L"Identity");
    // Recognised by its text; false tells the caller that the row is not one of this class.
    if (found == row.end() || found->second != KLineF1Enquiry) return false;
    ExecuteOptionEnquiry(key.Stock);
    return true;
}

// ---- Cells ----

bool CDCKLineF1::ShowsOpenInterest(int kind) { return (kind >= 100 && kind <= 102) || (kind >= 110 && kind <= 112); }

// Uses the same test as the last column in CellText, so heading and values cannot disagree.
const wchar_t* CDCKLineF1::LastColumnTitle(int kind) { return ShowsOpenInterest(kind) ? L"持仓量" : L"成交金额（万）"; }

// Prices are whole numbers to be divided by PriceRate: 12345 with a rate of 100, a scale of 1 and
// 2 decimals gives "123.45". The scale is a double, so the division keeps its fraction.
std::wstring CDCKLineF1::PriceText(std::int32_t value) const
{
    const int divisor = item ? item->PriceRate : 1;
    if (divisor == 0) return L"0";
    // Builds the format first: 2 decimals turn "%%.%df" into "%.2f". The clamp keeps an odd number
    // of decimals from making an unusable format.
    const std::wstring format = platform::FormatW(L"%%.%df", std::clamp(priceDecimals, 0, 10));
    return platform::FormatW(format.c_str(), value * priceScale / divisor);
}

std::wstring CDCKLineF1::CellText(int row, int col) const
{
    if (col < 0 || col >= KLineF1Columns) return {};
    if (row < fixedRows) return col < KLineF1Columns - 1 ? KLineF1Titles[col] : LastColumnTitle(groupKind);
    const int index = row - fixedRows;
    // The grid can still ask for rows that have no bar, for instance after Unsubscribe cleared the
    // bars without touching the grid.
    if (index >= static_cast<int>(bars.size())) return {};
    const Veko::KLineBar& bar = bars[index];
    const Veko::Utility::VirDate& at = bar.DateTime;
    switch (col) {
    case 0:
        return IsDayBasedCycle(key.DataType) ? platform::FormatW(L"%04d-%02d-%02d", at.Year, at.Month, at.Day)
                                             : platform::FormatW(L"%02d-%02d %02d:%02d", at.Month, at.Day, at.Hour, at.Minute);
    case 1: return PriceText(bar.Open);
    case 2: return PriceText(bar.High);
    case 3: return PriceText(bar.Low);
    case 4: return PriceText(bar.Close);
    case 5: return platform::FormatW(L"%.0lf", bar.Volume);
    default:
        if (ShowsOpenInterest(groupKind)) return platform::FormatW(L"%.0lf", bar.Amount);
        // The title gives the unit as ten thousands: a turnover of 1234567 is shown as "123.46".
        return platform::FormatW(L"%.2lf", bar.TurnOver / 10000);
    }
}

COLORREF CDCKLineF1::CellTextColour(int row, int col) const
{
    const QuoteThemeValues& theme = QuoteTheme;
    if (row < fixedRows) return theme.headerText;
    const int index = row - fixedRows;
    // Only the four price columns are coloured, and the first bar has no earlier close to compare
    // with.
    if (col < 1 || col > 4 || index <= 0 || index >= static_cast<int>(bars.size())) return theme.priceFlat;
    const Veko::KLineBar& bar = bars[index];
    const std::int32_t values[] = { bar.Open, bar.High, bar.Low, bar.Close };
    const std::int32_t value = values[col - 1];
    // Each price is measured against the close of the bar before, not against its own open: after
    // a close of 100 an open of 99 takes the falling colour and a high of 103 the rising one.
    const std::int32_t previous = bars[index - 1].Close;
    return value > previous ? theme.priceRise : value < previous ? theme.priceFall : theme.priceFlat;
}

std::wstring CDCKLineF1::ShownText(HDC dc, const std::wstring& text, int width)
{
    SIZE size {};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    // A number cut short would read as another number, so one that does not fit is replaced as a
    // whole. In a column of 120 the text may be up to 115 wide.
    return size.cx > width - KLineF1RightMargin ? std::wstring(L"***") : text;
}

void CDCKLineF1::DrawCellCallback(void* user, CCustomGrid*, HDC dc, int row, int col, int left, int top, int right,
                                  int bottom)
{
    if (auto* self = static_cast<CDCKLineF1*>(user)) self->DrawCell(dc, row, col, RECT { left, top, right, bottom });
}

void CDCKLineF1::DrawCell(HDC dc, int row, int col, RECT cell)
{
    if (!dc) return;
    const QuoteThemeValues& theme = QuoteTheme;
    // Starts at -1, so that no row is marked while there is no grid to ask.
    int activeRow = -1, activeCol = 0;
    if (GridReady()) grid->GetActiveCell(activeRow, activeCol);
    const bool title = row < fixedRows;
    const bool active = !title && row == activeRow;
    const HBRUSH themed = active ? theme.selectedRowBrush : theme.backgroundBrush;
    // The theme's brush is only borrowed; one made here for lack of it is deleted after use.
    const HBRUSH brush = themed ? themed : ::CreateSolidBrush(active ? theme.selectedRowBackground : theme.background);
    ::FillRect(dc, &cell, brush);
    if (!themed) ::DeleteObject(brush);
    const std::wstring text = CellText(row, col);
    // Returns after the fill, so an empty cell still covers what was drawn there before.
    if (text.empty()) return;
    const HFONT font = title ? theme.commonFont : theme.numberFont;
    const HGDIOBJ previous = font ? ::SelectObject(dc, font) : nullptr;
    RECT place = cell;
    place.right -= KLineF1RightMargin;
    // Measured after the font was selected, since the width depends on it.
    const std::wstring shown = ShownText(dc, text, cell.right - cell.left);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, CellTextColour(row, col));
    ::DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &place, KLineF1DrawFormat);
    if (previous) ::SelectObject(dc, previous);
}

}  // namespace zrfunc
