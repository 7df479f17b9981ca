// The time-sharing chart's query window (查价窗口): its creation, its placement and size from
// the quote settings, the rows that count its lines and the rows of the minute under the
// cursor.
#include "TrendQueryWindow.h"
#include "TrendSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "charts/common/InstrumentTests.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/trend/TrendGraph.h"
#include "charts/trendindex/CoordinateGraph.h"
#include "platform/format.h"
#include "platform/winuser.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/ItemData.h"
#include "sdk/util/TextSplit.h"

namespace trend_query_window_detail {

constexpr const wchar_t* NoValue = L"------";

// "行情配置" as integers; 0 for a missing service, section, key or number.
int QuoteSetting(const Json::Value& section, const wchar_t* key)
{
    const Json::Value value = section.isObject() ? section.get(key, Json::Value()) : Json::Value();
    return value.isInt() ? value.asInt() : 0;
}

// Rows hold text only, so the colour travels as its decimal number: RGB(255, 0, 0) becomes "255".
std::wstring Colour(COLORREF colour) { return platform::FormatW(L"%d", static_cast<int>(colour)); }

CTrendGraph::QueryRow Row(const wchar_t* title, const std::wstring& value)
{
    return { { L"Title", title }, { L"Value1", value } };
}

CTrendGraph::QueryRow Row(const wchar_t* title, const std::wstring& value, COLORREF colour)
{
    return { { L"Title", title }, { L"Value1", value }, { L"ValueColor", Colour(colour) } };
}

// Without a font the text is measured in whatever font the dc already holds. A selected font is
// swapped back out, so the caller's dc is left as it was.
int TextHeight(HDC dc, HFONT font)
{
    if (!dc) return 0;
    HGDIOBJ old {};
    if (font) old = SelectObject(dc, font);
    SIZE size {};
    GetTextExtentPoint32W(dc, L"标题", 2, &size);
    if (font) SelectObject(dc, old);
    return static_cast<int>(size.cy);
}

}  // namespace trend_query_window_detail

// `first` is handed on as the cursor's x in pixels, not as a row index; the second argument is
// ignored. Rows are appended, so whatever is already in `out` stays.
void TrendQueryWindow::GetQueryRows(int first, int, std::vector<CursorBarItem>& out)
{
    m_chart.AppendQueryDisplayRows(out, first);
}

Veko::STKPTR TrendQueryWindow::GetItemKey() { return m_chart.m_stock; }

int TrendQueryWindow::GetLabelLineHeight() { return m_chart.m_queryTitleHeight; }

int TrendQueryWindow::GetValueLineHeight() { return m_chart.m_queryValueHeight; }

int TrendQueryWindow::GetQueryWindowWidth() { return m_chart.m_coordinate ? m_chart.m_coordinate->m_sideMargin : 0; }

// The layout also moves the dialog if there is one; the rectangle it computed is then copied here.
void TrendQueryWindow::PlaceQueryWindow()
{
    m_chart.LayoutQueryWindow();
    m_queryRect = m_chart.m_queryRect;
}

void TrendQueryWindow::Repaint() { m_chart.Invalidate(); }

// Without properties or a dc the earlier heights stay. Heights still at 0 make LayoutQueryWindow
// try again.
void CTrendGraph::MeasureQueryFonts()
{
    namespace detail = trend_query_window_detail;
    const CUIPropertyMgr* properties = GetUIPropertyMgr();
    const HDC dc = m_host ? m_host->dc : HDC();
    if (!properties || !dc) return;
    m_queryTitleHeight = detail::TextHeight(dc, properties->fonts.queryTitle.font);
    m_queryValueHeight = detail::TextHeight(dc, properties->fonts.queryValue.font);
}

// Does nothing while a live window exists, so it can be called repeatedly. The TrendQueryWindow
// object is kept across dialogs; only the dialog is made anew.
void CTrendGraph::CreateQueryWindow()
{
    if (m_queryWindow && m_queryWindow->dialog && m_queryWindow->dialog->GetSafeHwnd()) return;
    if (!m_host || !m_host->hwnd) return;
    if (!m_queryWindow) m_queryWindow = std::make_shared<TrendQueryWindow>(*this);
    m_queryWindow->m_queryRect = m_queryRect;
    // The dialog gets a raw pointer to the object that owns it, so that object has to outlive it.
    m_queryWindow->dialog = std::make_unique<CDlgQueryTrendData>(m_queryWindow.get());
    if (!m_queryWindow->dialog->Create(m_host->hwnd)) {
        // Dropping the failed dialog lets the next call start afresh.
        m_queryWindow->dialog.reset();
        return;
    }
    MeasureQueryFonts();
    const HWND window = m_queryWindow->dialog->GetSafeHwnd();
    RECT placed {};
    GetWindowRect(window, &placed);
    // GetWindowRect answers in screen coordinates, while m_queryRect is relative to the host's
    // client area. Both corners are converted first, or the comparison below would mix the two
    // systems.
    MapWindowPoints(HWND(), m_host->hwnd, reinterpret_cast<POINT*>(&placed), 2);
    // An empty m_queryRect means no layout has given a size yet, so the window stays where Create
    // put it.
    if (!IsRectEmpty(&m_queryRect) && !EqualRect(&placed, &m_queryRect))
        m_queryWindow->dialog->MoveWindow(m_queryRect.left, m_queryRect.top, m_queryRect.right - m_queryRect.left,
                                          m_queryRect.bottom - m_queryRect.top, TRUE);
}

// Null unless the object, its dialog and the window handle all exist. A hidden window still
// counts; IsQueryWindowVisible tests that separately.
CDlgQueryTrendData* CTrendGraph::GetQueryDialog() const
{
    return m_queryWindow && m_queryWindow->dialog && m_queryWindow->dialog->GetSafeHwnd() ? m_queryWindow->dialog.get()
                                                                                          : nullptr;
}

void CTrendGraph::LayoutQueryWindow()
{
    namespace detail = trend_query_window_detail;
    const Json::Value section = TrendQuoteSettings();
    const int mode = detail::QuoteSetting(section, L"内容窗口.查价窗口.显示模式");
    int x = detail::QuoteSetting(section, L"内容窗口.查价窗口.X坐标");
    int y = detail::QuoteSetting(section, L"内容窗口.查价窗口.Y坐标");
    std::vector<QueryRow> rows;
    // Only the number of these rows matters here: it sets the height.
    AppendQueryLayoutRows(rows);
    const int n = static_cast<int>(rows.size());
    // Either coordinate outside the chart puts the window at its top-left corner.
    if (x < m_rect.left || x > m_rect.right || y < m_rect.top || y > m_rect.bottom) {
        x = m_rect.left;
        y = m_rect.top;
    }
    if (m_queryTitleHeight <= 0 || m_queryValueHeight <= 0) MeasureQueryFonts();
    const int a = m_coordinate ? m_coordinate->m_sideMargin : 0;
    const int t = m_queryTitleHeight;
    const int v = m_queryValueHeight;
    // A non-zero mode is twice as wide and gives each row one line, plus one line more; mode 0
    // stacks title and value. With a = 60, t = 14, v = 16 and n = 8, that is 120 by 17 * 9 = 153
    // against 60 by 14 + 30 * 8 + 12 = 266.
    const int width = mode != 0 ? 2 * a : a;
    const int height = mode != 0 ? (std::max(t, v) + 1) * (n + 1) : t + (v + t) * n + 12;
    m_queryRect = RECT { x, y, x + width, y + height };
    // Both rectangles are set before the move, because MoveWindow sends its messages before it
    // returns and their handlers may ask for the new placement.
    if (m_queryWindow) m_queryWindow->m_queryRect = m_queryRect;
    if (CDlgQueryTrendData* dialog = GetQueryDialog()) dialog->MoveWindow(x, y, width, height, TRUE);
}

// The rows depend on the instrument and the number of shown days, not on the cursor, so the
// window's size holds while the cursor moves. One day without an average line gives 6 rows, or 7
// for a stock-like group.
void CTrendGraph::AppendQueryLayoutRows(std::vector<QueryRow>& rows)
{
    namespace detail = trend_query_window_detail;
    if (m_shownDays.size() > 1) rows.push_back(detail::Row(L"日期", detail::NoValue));
    for (const wchar_t* title : { L"时间", L"价位", L"涨跌", L"幅度", L"成交量" })
        rows.push_back(detail::Row(title, detail::NoValue));
    if (m_stock.MarketID >= 0 && HasAveragePriceLine(m_stock)) rows.push_back(detail::Row(L"均价", detail::NoValue));
    // This value goes to the test unchanged when there is no item data or no service to name the
    // group.
    int kind = 100;
    if (m_itemData)
        if (const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">())
            kind = quotes->GetGroup(m_stock.MarketID, m_itemData->GroupID).Flag;
    if (IsStockLikeGroup(kind)) {
        rows.push_back(detail::Row(L"成交金额", detail::NoValue));
        rows.push_back(detail::Row(L"换手率", detail::NoValue));
    } else {
        rows.push_back(detail::Row(L"持仓", detail::NoValue));
    }
}

// Turns x into a day column, then into a minute of that day, and appends that minute's rows.
// Nothing is added without item data or a coordinate; where no minute is hit, a single time row
// with the placeholder is.
void CTrendGraph::AppendQueryDisplayRows(std::vector<QueryRow>& rows, int x)
{
    namespace detail = trend_query_window_detail;
    if (!m_itemData || !m_coordinate) return;
    const TrendChartModel& model = m_coordinate->m_model;
    const CUIPropertyMgr* properties = GetUIPropertyMgr();
    const ChartColors colours = properties ? properties->colors : ChartColors {};

    // The shown days share the pane's width in equal columns.
    const int days = static_cast<int>(m_shownDays.size());
    const int left = model.pricePane.left;
    // A pane from 50 to 650 with 3 days has columns of 200, so x = 470 gives day 2 at offset 20.
    // The zero for no days or a pane of no width keeps the division below from running.
    const int column = days > 0 ? static_cast<int>(std::max<long>(model.pricePane.right - left, 0)) / days : 0;
    const TrendDay* day = nullptr;
    int index = -1;
    int offset = 0;
    int dayIndex = -1;
    // Left of the pane, integer division would round a small negative distance to 0 and pick the
    // first day, hence the test on x.
    if (column > 0 && x >= left) {
        dayIndex = (x - left) / column;
        offset = x - left - dayIndex * column;
        // Pixels left over by the rounded column width can give an index equal to `days`, which
        // names no day.
        if (dayIndex < days) day = model.FindDay(m_shownDays[static_cast<std::size_t>(dayIndex)]);
        TrendScreenPoint hit;
        if (day) index = day->HitTest(TrendDay::PriceLine, offset, &hit);
    }
    // The index must fit both the day's count and the vector actually held before it is used.
    if (!day || index < 0 || index >= day->count || index >= static_cast<int>(day->points.size())) {
        rows.push_back(detail::Row(L"时间", detail::NoValue));
        return;
    }
    const Veko::TrendPoint& minute = day->points[static_cast<std::size_t>(index)];
    const bool lastDay = dayIndex == days - 1;
    std::int64_t base = m_refPrice;
    // In history mode a date other than the latest is compared with its own day's reference price.
    if (m_historyMode && !(m_chosenDate == m_latestDate)) base = day->refPrice;

    // Builds a format from the decimals: 2 gives "%-8.2f". The padding it adds is trimmed in
    // `price`.
    const std::wstring format = platform::FormatW(L"%%-8.%df", m_priceDecimals);
    const double rate = m_itemData->PriceRate;
    const double factor = m_coordinate->m_unitFactor;
    // Stored prices are scaled by the rate: 12340 with rate 1000 and factor 1 shows as 12.34 at
    // two decimals. A rate of 0 or less has no valid quotient and shows dashes.
    const auto price = [&](double stored) {
        if (rate <= 0) return std::wstring(L"---");
        return TrimText(platform::FormatW(format.c_str(), stored * factor / rate), L" ");
    };
    // Compares in stored units, so callers pass the value before scaling. Days before the last
    // shown one get the plain text colour.
    const auto against = [&](double value) {
        if (!lastDay) return colours.text;
        return value > base ? colours.priceUp : value < base ? colours.priceDown : colours.priceFlat;
    };

    rows.push_back(detail::Row(L"时间", platform::FormatW(L"%02d:%02d", minute.DateTime.Hour, minute.DateTime.Minute),
                               colours.text));
    rows.push_back(detail::Row(L"价位", price(minute.Close), against(minute.Close)));
    if (lastDay) {
        // The change stays in stored units too, so `price` can scale it and the ratio needs no
        // rate.
        const std::int64_t change = static_cast<std::int64_t>(minute.Close) - base;
        const COLORREF colour = change >= 1 ? colours.priceUp : change < 0 ? colours.priceDown : colours.priceFlat;
        rows.push_back(detail::Row(L"涨跌", price(static_cast<double>(change)), colour));
        // Dividing by the absolute base keeps the sign of the move: a change of 50 on a base of
        // -200 reads +25.00%. A zero base shows the placeholder.
        const std::wstring ratio =
            base == 0 ? std::wstring(detail::NoValue)
                      : platform::FormatW(L"%+.2f%%", static_cast<double>(change) * 100.0 / std::fabs(static_cast<double>(base)));
        rows.push_back(detail::Row(L"幅度", ratio, colour));
    }
    // A unit of 0 or less falls back to 1, which avoids dividing by zero and shows the raw volume.
    const double unit = m_itemData->VolShowUnit > 0 ? m_itemData->VolShowUnit : 1;
    rows.push_back(detail::Row(L"成交量", platform::FormatW(L"%8.0f", minute.Volume / unit), colours.volumeText));
    if (HasAveragePriceLine(m_stock)) {
        // AverageAt takes the offset inside the day's column, not the x across the pane.
        const double average = model.AverageAt(m_shownDays[static_cast<std::size_t>(dayIndex)], offset);
        rows.push_back(detail::Row(L"均价", price(average), against(average)));
    }
    int kind = 100;
    if (const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">())
        kind = quotes->GetGroup(m_stock.MarketID, m_itemData->GroupID).Flag;
    if (IsStockLikeGroup(kind)) {
        // The same Amount field is money traded for stock-like groups and the open interest for
        // the others. NaN or infinity counts as 0 in both.
        const double amount = std::isfinite(minute.Amount) ? minute.Amount : 0.0;
        const double shown = factor * amount;
        std::wstring text;
        // The largest unit that fits is chosen: with factor 1, 123456789 reads 1.23亿.
        if (amount >= 1e12) text = platform::FormatW(L"%.2f万亿", shown / 1e12);
        else if (amount >= 1e8) text = platform::FormatW(L"%.2f亿", shown / 1e8);
        else if (amount >= 10000) text = platform::FormatW(L"%.2f万", shown / 10000);
        else text = platform::FormatW(L"%8.2f", shown);
        rows.push_back(detail::Row(L"成交金额", text, colours.volumeText));
        rows.push_back(detail::Row(L"换手率", detail::NoValue, colours.volumeText));
    } else {
        const double interest = std::isfinite(minute.Amount) && minute.Amount > 0 ? std::floor(minute.Amount) : 0.0;
        rows.push_back(detail::Row(L"持仓", platform::FormatW(L"%8.0f", interest), colours.volumeText));
    }
}

// Asks the window itself rather than m_queryShown, so a hidden parent also makes this false.
bool CTrendGraph::IsQueryWindowVisible() const
{
    const CDlgQueryTrendData* dialog = GetQueryDialog();
    return dialog && IsWindowVisible(dialog->GetSafeHwnd());
}

// Hides without destroying, so the dialog can be shown again. The flag is cleared even when no
// dialog exists.
void CTrendGraph::HideQueryWindow()
{
    if (CDlgQueryTrendData* dialog = GetQueryDialog()) ShowWindow(dialog->GetSafeHwnd(), SW_HIDE);
    if (m_queryWindow) m_queryWindow->m_queryShown = false;
}

void CTrendGraph::QueryWindowFollow(int x)
{
    if (!IsQueryWindowVisible()) return;
    // The visibility test above already proves the dialog is not null.
    GetQueryDialog()->SetQueryPosition(x, 0);
}

// Fonts are measured first because the layout measures only when a height is missing and would
// otherwise keep the old ones. The surface comes last, once the window has its new size.
void CTrendGraph::RebuildQueryWindow()
{
    CDlgQueryTrendData* dialog = GetQueryDialog();
    if (!dialog) return;
    MeasureQueryFonts();
    LayoutQueryWindow();
    dialog->RebuildSurface();
}

// Reports the end of tracking once and leaves the window itself alone. Without a notifier, or with
// notifying switched off, the flag keeps its value.
void CTrendGraph::DropQueryTracking()
{
    if (!m_queryWindow || !m_queryWindow->m_queryShown) return;
    if (!m_queryWindow->m_notifyVisibility || !m_queryWindow->m_visibilityNotifier) return;
    // Cleared before the call, so a notifier that comes back here returns at the first test.
    m_queryWindow->m_queryShown = false;
    m_queryWindow->m_visibilityNotifier(0, 1);
}
