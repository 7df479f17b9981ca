// The cursor data's number and date texts.
#include "charts/kline/KLineCursorData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "charts/common/InstrumentTests.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/dialogs/DlgKData.h"
#include "charts/element/ChartTables.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "charts/layers/DataLib.h"
#include "platform/format.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/quote/MarketData.h"
#include "sdk/util/ItemData.h"
#include "sdk/window/ContentWindowI.h"

// Turns the bar under the cursor into texts and keeps the query window and the time label in step
// with it. UpdateQueryWindow creates the window on first use through KLineQueryOwner, which passes
// the window's questions back to the chart. GetCursorBarItems builds rows of title, value and
// colour texts, and LayoutQueryWindow calls it to derive the window's size from those rows. The
// resulting rectangle is kept in m_queryRect and copied to the owner, and UpdateQueryWindow reads
// it when it places the window. SetCursorPoint stores the cursor's point, while the rows and the
// time label take their bar from GetCursorBar.
std::wstring FormatKLineAmount(double amount)
{
    // Infinity and NaN become the dashes that the rows also show for a missing value. A negative
    // amount fails the three unit tests and is printed unscaled by the last line.
    if (!std::isfinite(amount)) return L"------";
    // Largest unit first, so the first test that holds picks the unit: 123456789 fails 1e12,
    // passes 1e8 and gives 1.23亿.
    if (amount >= 1e12) return platform::FormatW(L"%.2f万亿", amount / 1e12);
    if (amount >= 1e8) return platform::FormatW(L"%.2f亿", amount / 1e8);
    if (amount >= 1e4) return platform::FormatW(L"%.2f万", amount / 1e4);
    return platform::FormatW(L"%8.2f", amount);
}

// Returns one weekday character, or an empty text for a month outside 1 to 12. For 2024-03-15, k =
// 24 and j = 20, the sum is 15 + 10 + 24 + 6 + 5 + 100 = 160, so h = 6 and the name is 五.
std::wstring KLineWeekdayName(int year, int month, int day)
{
    if (month < 1 || month > 12) return {};
    static const wchar_t* const names[] = { L"日", L"一", L"二", L"三", L"四", L"五", L"六" };
    // Gauss's rule counts January and February as months 13 and 14 of the year before.
    int m = month;
    int y = year;
    if (m < 3) {
        m += 12;
        --y;
    }
    const int k = ((y % 100) + 100) % 100;
    const int j = y / 100;
    // Zeller's form: 0 is Saturday.
    const int h = ((day + (13 * (m + 1)) / 5 + k + k / 4 + j / 4 + 5 * j) % 7 + 7) % 7;
    // h counts from Saturday and the table from Sunday, hence the shift by six: Sunday's h = 1
    // gives 7 % 7 = 0.
    return names[(h + 6) % 7];
}

// The chart's side of the price query window: the rows it lists for the bar under the cursor,
// its place from the settings, the time label on the time axis, the stored cursor point and
// the item information panel's switch.

namespace {

// The display name of a cycle; an any-length cycle is its count followed by the unit.
std::wstring KLineCursorCycleName(const std::wstring& cycle, const std::wstring& param)
{
    for (const CycleNamePair& pair : CycleShortNames) {
        if (cycle != pair.cycle) continue;
        // The count is added for these three alone, because m_cycleParam keeps the last count on a
        // fixed cycle too.
        const bool any = cycle == L"KLine_AnySecond" || cycle == L"KLine_AnyMin" || cycle == L"KLine_AnyDay";
        return any ? param + pair.name : std::wstring(pair.name);
    }
    return {};
}

// A row holds nothing but texts, so a colour travels as its decimal number: RGB(255, 0, 0) becomes
// 255.
std::wstring KLineCursorColour(COLORREF colour) { return platform::FormatW(L"%d", static_cast<int>(colour)); }

// "行情配置" of the global options as integers; 0 for a missing service, key or number.
int KLineCursorOption(const Json::Value& section, const wchar_t* key)
{
    const Json::Value value = section.get(key, Json::Value());
    return value.isInt() ? value.asInt() : 0;
}

}  // namespace

// The price query window's owner: the chart, seen through what the window asks.
class KLineQueryOwner : public KDataQueryOwner {
public:
    explicit KLineQueryOwner(CKLineWindowSingleGraph& window) : m_window(window) {}
    Veko::STKPTR GetDataKey() override { return m_window.m_dataKey.Stock; }
    void GetCursorBarItems(bool oneLine, int x, int y, Veko::STKPTR stock, std::vector<CursorBarItem>& out) override
    {
        m_window.GetCursorBarItems(oneLine, x, y, stock, out);
    }
    void LayoutQueryWindow() override
    {
        m_window.LayoutQueryWindow();
        m_queryRect = m_window.m_queryRect;
    }
    bool IsDayCycle() override { return m_window.IsDayCycle(); }
    CrossCursor* GetCrossCursor() override { return &m_window.m_crossCursor; }
    void Repaint() override { m_window.Repaint(); }

    // The owner holds the dialog, while the chart's m_queryWindow is a plain pointer to it.
    // Dropping the owner destroys the dialog, so that pointer may not be used afterwards.
    std::unique_ptr<CDlgKData> dialog;

private:
    CKLineWindowSingleGraph& m_window;
};

bool CKLineWindowSingleGraph::IsSecondCycle()
{
    for (const wchar_t* cycle : { L"KLine_Second", L"KLine_5Second", L"KLine_10Second", L"KLine_15Second",
                                  L"KLine_30Second", L"KLine_AnySecond" })
        if (m_cycle == cycle) return true;
    return false;
}

// Appends to out without clearing it. The two coordinates are unused, as the bar comes from
// GetCursorBar. No row is added if the quote service or the instrument is missing, or if the
// cursor's position lies past the series.
void CKLineWindowSingleGraph::GetCursorBarItems(bool oneLine, int, int, Veko::STKPTR stock,
                                                std::vector<CursorBarItem>& out)
{
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes) return;
    const auto item = quotes->GetItemData(stock);
    if (!item) return;
    const int kind = quotes->GetGroup(item->MarketID, item->GroupID).Flag;
    const bool day = IsDayCycle();
    // The group decides the rows and also how bar.Amount reads: as money under 成交金额 for a
    // stock-like group, as a count under 持仓 or 订货量 for the others.
    const bool stockLike = IsStockLikeGroup(kind);

    // The rows' titles in order, for the figures and for the dashes alike.
    std::vector<std::wstring> titles { L"时间", L"开盘", L"最高", L"最低", L"收盘", L"成交量" };
    if (stockLike) {
        for (const wchar_t* title : { L"成交金额", L"涨跌", L"幅度" }) titles.push_back(title);
        if (kind != 200) titles.push_back(L"换手率");
    } else {
        titles.push_back(kind == 201 || kind == 204 ? L"订货量" : L"持仓");
        titles.push_back(L"涨跌");
        titles.push_back(L"幅度");
        if (day && kind != 130 && kind != 131) titles.push_back(L"结算");
    }
    titles.push_back(L"周期");
    const std::wstring cycleName = KLineCursorCycleName(m_cycle, m_cycleParam);

    const Veko::KLineBar* bars = nullptr;
    const int count = m_dataLib ? m_dataLib->GetSeries(stock, bars) : 0;
    const KLineBarAnchor* cursor = GetCursorBar();
    // Without a usable bar the same titles are listed with dashes, so the row count, and with it
    // the window's height, matches that of a real bar. The cycle's name needs no bar and is still
    // shown.
    if (!cursor || cursor->seriesPos == -1 || IsInactive() || IsDragging() || count <= 0 || !bars) {
        for (const std::wstring& title : titles) {
            CursorBarItem row { { L"Title", title }, { L"Value1", L"------" } };
            if (title == L"时间" && !day) row[L"Value2"] = L"------";
            if (title == L"周期") row[L"Value1"] = cycleName;
            out.push_back(std::move(row));
        }
        return;
    }
    const int index = cursor->seriesPos;
    if (index >= count) return;
    const Veko::KLineBar& bar = bars[index];

    const ChartColors& colours = GetUIPropertyMgr()->colors;
    // A divisor or unit of 0 shows the raw figures.
    const double divisor = item->PriceRate > 0 ? item->PriceRate : 1;
    const double volumeUnit = item->VolShowUnit > 0 ? item->VolShowUnit : 1;
    // Builds the format from the decimals: 2 gives %.2f, and raw 12345 with factor 1 and divisor
    // 100 then prints 123.45. The clamp keeps a negative or huge count out of the format.
    const std::wstring priceFormat = platform::FormatW(L"%%.%df", std::clamp(GetPriceDecimals(), 0, 10));
    // A chart not yet set to its instrument has no factor: the prices are unconverted.
    const double factor = m_priceFactor != 0 ? m_priceFactor : 1.0;
    const auto price = [&](std::int32_t raw) { return platform::FormatW(priceFormat.c_str(), raw * factor / divisor); };

    // reference stays in raw price units, while change is converted for display. The first bar has
    // no previous one, so the three stay 0.
    double reference = 0;
    double change = 0;
    double percent = 0;
    if (index > 0) {
        const Veko::KLineBar& previous = bars[index - 1];
        if (day) {
            // Day cycles follow the changeMethod setting: 1 takes the previous settlement, or the
            // previous close if that is 0, 2 the previous close, 3 the bar's own open. Shorter
            // cycles use the previous close.
            switch (GetUIPropertyMgr()->settings.changeMethod) {
            case 1: reference = previous.Clear != 0 ? previous.Clear : previous.Close; break;
            case 2: reference = previous.Close; break;
            case 3: reference = bar.Open; break;
            default: reference = 0; break;
            }
        } else {
            reference = previous.Close;
        }
        change = (bar.Close - reference) * factor / divisor;
        // Taken from raw prices, since factor and divisor would cancel out: a close of 1050
        // against 1000 gives 5. The test on reference prevents a division by zero.
        if (previous.Close != 0 && reference != 0) percent = (bar.Close - reference) * 100 / reference;
    }
    // Compares raw with raw, so rounding in the price conversion can't colour a price that equals
    // the reference as up or down.
    const auto byPrice = [&](std::int32_t raw) {
        return KLineCursorColour(raw > reference ? colours.priceUp : raw < reference ? colours.priceDown : colours.priceFlat);
    };
    const std::wstring changeColour =
        KLineCursorColour(change > 0 ? colours.priceUp : change < 0 ? colours.priceDown : colours.priceFlat);

    // The title picks the value, so a title added to the list above needs a branch here; without
    // one it ends in the last branch and shows the cycle's name.
    for (const std::wstring& title : titles) {
        CursorBarItem row { { L"Title", title } };
        const auto set = [&row](std::wstring value, std::wstring colour) {
            row[L"Value1"] = std::move(value);
            if (!colour.empty()) row[L"ValueColor"] = std::move(colour);
        };
        const auto& t = bar.DateTime;
        if (title == L"时间") {
            std::wstring date = platform::FormatW(L"%04d%02d%02d", t.Year, t.Month, t.Day);
            // LayoutQueryWindow reserves width for the weekday under the same two conditions, so
            // the two places must change together.
            if (day && oneLine) date += L"(" + KLineWeekdayName(t.Year, t.Month, t.Day) + L")";
            set(date, KLineCursorColour(colours.text));
            if (!day)
                row[L"Value2"] = IsSecondCycle() ? platform::FormatW(L"%02d:%02d:%02d", t.Hour, t.Minute, t.Second)
                                                 : platform::FormatW(L"%02d:%02d", t.Hour, t.Minute);
        } else if (title == L"开盘") {
            set(price(bar.Open), byPrice(bar.Open));
        } else if (title == L"最高") {
            set(price(bar.High), byPrice(bar.High));
        } else if (title == L"最低") {
            set(price(bar.Low), byPrice(bar.Low));
        } else if (title == L"收盘") {
            set(price(bar.Close), byPrice(bar.Close));
        } else if (title == L"成交量") {
            set(platform::FormatW(L"%.0f", bar.Volume / volumeUnit), KLineCursorColour(colours.volumeText));
        } else if (title == L"成交金额") {
            set(FormatKLineAmount(bar.Amount), KLineCursorColour(colours.volumeText));
        } else if (title == L"涨跌") {
            set((change > 0 ? L"+" : L"") + platform::FormatW(priceFormat.c_str(), change), changeColour);
        } else if (title == L"幅度") {
            set(platform::FormatW(change > 0 ? L"+%.2f%%" : L"%.2f%%", percent), changeColour);
        } else if (title == L"换手率") {
            set(L"------", {});
        } else if (title == L"持仓" || title == L"订货量") {
            set(platform::FormatW(L"%8.0f", bar.Amount), KLineCursorColour(colours.volumeText));
        } else if (title == L"结算") {
            set(price(bar.Clear), byPrice(bar.Clear));
        } else {
            set(cycleName, {});
        }
        out.push_back(std::move(row));
    }
}

void CKLineWindowSingleGraph::LayoutQueryWindow()
{
    if (IsRectEmpty(&m_rect)) return;
    Json::Value section;
    if (const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">())
        section = options->GetOptions().get(L"行情配置", Json::Value());
    // A missing or malformed section becomes an empty object, so the three options read as 0:
    // two-line rows at the default place.
    if (!section.isObject()) section = Json::Value(Json::objectValue);
    const int mode = KLineCursorOption(section, L"内容窗口.查价窗口.显示模式");
    const int x = KLineCursorOption(section, L"内容窗口.查价窗口.X坐标");
    const int y = KLineCursorOption(section, L"内容窗口.查价窗口.Y坐标");

    int height = 0;
    int rowsWidth = 0;
    if (HDC dc = GetHostDC()) {
        std::vector<CursorBarItem> items;
        GetCursorBarItems(mode != 0, 0, 0, m_dataKey.Stock, items);
        const auto measure = [dc](HFONT font) {
            HGDIOBJ old = SelectObject(dc, font);
            SIZE size {};
            GetTextExtentPoint32W(dc, L"标题", 2, &size);
            SelectObject(dc, old);
            return static_cast<int>(size.cy);
        };
        const CUIPropertyMgr* properties = GetUIPropertyMgr();
        m_queryTitleHeight = measure(properties->fonts.queryTitle.font);
        m_queryValueHeight = measure(properties->fonts.queryValue.font);
        const int n = static_cast<int>(items.size());
        const int t = m_queryTitleHeight;
        const int v = m_queryValueHeight;
        // Eleven rows with t = 14 and v = 16 need 12 * 17 = 204 with title and value on one line.
        // On separate lines they need 11 * 30 + 12 = 342 on a day cycle, and 16 more on a shorter
        // one for the time row's Value2.
        if (mode != 0) height = (n + 1) * (std::max(t, v) + 1);
        else height = IsDayCycle() ? n * (t + v) + 12 : n * (t + v) + v + 12;
        // The window is as wide as its rows need, the widest date and a nine-digit figure
        // included: a value cut at the window's edge would show a wrong figure.
        std::vector<CursorBarItem> widest = items;
        const bool weekday = mode != 0 && IsDayCycle();
        widest.push_back({ { L"Title", L"时间" }, { L"Value1", weekday ? L"88888888(六)" : L"88888888" } });
        widest.push_back({ { L"Title", L"成交量" }, { L"Value1", L"888888888" } });
        QueryWindowFrame::RowStyle style;
        style.skipTimeTitle = true;
        rowsWidth = QueryWindowFrame::RowsWidth(dc, widest, mode, style) + 2;
    }
    if (m_titleHeight <= 0) MeasureTitleHeight();
    const int offset = (GetUIPropertyMgr()->settings.indexTitleWrap ? 2 * m_titleHeight : m_titleHeight) + 2;
    const int width = std::max(mode != 0 ? 2 * m_view.m_leftAxisWidth : m_view.m_leftAxisWidth, rowsWidth);
    const RECT& e = m_rect;
    RECT r {};
    // Both coordinates 0 select the default place under the title: the left edge, or the right
    // edge when the right axis is the one shown alone.
    if (x == 0 && y == 0) {
        r.top = e.top + offset;
        if (m_showRightAxis && !m_showLeftAxis) {
            r.right = e.right;
            r.left = e.right - std::max(mode != 0 ? 2 * m_view.m_rightAxisWidth : m_view.m_rightAxisWidth, rowsWidth);
        } else {
            r.left = e.left;
            r.right = e.left + width;
        }
    } else {
        r.left = x;
        r.top = std::max(y, offset);
        r.right = x + width;
    }
    r.bottom = r.top + height;
    const bool inside = r.left >= e.left && r.top >= e.top && r.right <= e.right && r.bottom <= e.bottom;
    // A rectangle that doesn't fit moves to the top left under the title with its size unchanged.
    // In a chart from 0 to 800, X = 760 with a width of 120 would end at 880 and is moved to 0.
    if (m_wndType != 0 || !inside) {
        OffsetRect(&r, e.left - r.left, e.top + offset - r.top);
        if (m_queryWindow && m_queryWindow->GetSafeHwnd())
            m_queryWindow->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    }
    m_queryRect = r;
    if (m_queryOwner) m_queryOwner->m_queryRect = r;

    if (HDC dc = GetHostDC()) {
        if (m_queryBitmap) DeleteObject(m_queryBitmap);
        if (m_queryDC) DeleteDC(m_queryDC);
        m_queryDC = CreateCompatibleDC(dc);
        // At least 1 by 1, because CreateCompatibleBitmap returns a monochrome bitmap for a side
        // of 0.
        m_queryBitmap = CreateCompatibleBitmap(dc, std::max<int>(r.right - r.left, 1), std::max<int>(r.bottom - r.top, 1));
    }
}

int CKLineWindowSingleGraph::UpdateQueryWindow(POINT point)
{
    // A window that exists but is hidden stays hidden; a cursor move doesn't bring it back.
    if (m_queryWindow && m_queryWindow->GetSafeHwnd() && !IsWindowVisible(m_queryWindow->GetSafeHwnd())) return 0;
    if (!m_queryWindow) {
        if (!m_host || !m_host->hwnd) return 0;
        m_queryOwner = std::make_shared<KLineQueryOwner>(*this);
        m_queryOwner->m_queryRect = m_queryRect;
        m_queryOwner->dialog = std::make_unique<CDlgKData>(m_queryOwner.get());
        // On failure the owner is dropped and m_queryWindow is still null, so the next call tries
        // again from the start.
        if (!m_queryOwner->dialog->Create(m_host->hwnd)) {
            m_queryOwner.reset();
            return 0;
        }
        m_queryWindow = m_queryOwner->dialog.get();
    }
    if (const HWND window = m_queryWindow->GetSafeHwnd()) {
        RECT placed {};
        GetWindowRect(window, &placed);
        // Heights alone are compared: they don't depend on the origin, whereas the position from
        // GetWindowRect is in screen coordinates.
        if (placed.bottom - placed.top != m_queryRect.bottom - m_queryRect.top)
            m_queryWindow->MoveWindow(m_queryRect.left, m_queryRect.top, m_queryRect.right - m_queryRect.left,
                                      m_queryRect.bottom - m_queryRect.top, TRUE);
    }
    if (m_queryOwner) m_queryOwner->m_queryRect = m_queryRect;
    return m_queryWindow->SetPoint(point);
}

int CKLineWindowSingleGraph::SetCursorPoint(POINT point)
{
    // While an interval is being marked, the point stays where the button was pressed.
    POINT p = m_markingInterval ? m_pressPoint : point;
    // Pulls x back to the bar's x but never moves it to the right: with the bar at 105, 108
    // becomes 105 and 103 stays.
    if (const KLineBarAnchor* bar = FindBarAtX(p.x)) p.x = std::min(p.x, bar->x);
    m_cursorPoint = p;
    return 1;
}

int CKLineWindowSingleGraph::UpdateTimeCursorLabel()
{
    if (!m_timeAxis.enabled) return 1;
    // Cleared first, so that the early returns below don't leave the previous bar's label
    // standing.
    m_timeAxis.SetLabel(L"");
    const KLineBarAnchor* bar = GetCursorBar();
    if (!bar || !m_dataLib) return 1;
    m_dataLib->GetTimeAxis(m_timeAxisScratch);
    // index counts along the time axis of m_dataLib, unlike seriesPos, which GetCursorBarItems
    // uses within one instrument's series. The two aren't interchangeable.
    if (bar->index < 0 || bar->index >= static_cast<int>(m_timeAxisScratch.size())) return 1;
    const Veko::Utility::VirDate& t = m_timeAxisScratch[static_cast<std::size_t>(bar->index)];
    // Into a buffer and the kept text: the label follows every cursor move.
    wchar_t text[64];
    if (IsDayCycle())
        std::swprintf(text, 64, L"%d-%02d-%02d(星期%ls)", int(t.Year), int(t.Month), int(t.Day),
                      KLineWeekdayName(t.Year, t.Month, t.Day).c_str());
    else if (IsSecondCycle())
        std::swprintf(text, 64, L"%02d-%02d %02d:%02d:%02d", int(t.Month), int(t.Day), int(t.Hour), int(t.Minute),
                      int(t.Second));
    else
        std::swprintf(text, 64, L"%02d-%02d %02d:%02d", int(t.Month), int(t.Day), int(t.Hour), int(t.Minute));
    m_timeLabelScratch = text;
    m_timeAxis.SetLabel(m_timeLabelScratch);
    m_timeAxis.SetDateTime(t);
    return 1;
}

int CKLineWindowSingleGraph::ToggleItemInfo(WPARAM wParam, LPARAM)
{
    const bool* wanted = reinterpret_cast<const bool*>(wParam);
    if (!m_persistentData && m_contentWindow) m_persistentData = m_contentWindow->GetPersistentDataUnit(0);
    if (const auto unit = m_persistentData) {
        // A null wParam flips the state, otherwise the bool it points to sets it. Without a data
        // unit to keep it in, the state doesn't change.
        m_itemInfoVisible = wanted ? *wanted : !m_itemInfoVisible;
        Json::Value* data = unit->Lock();
        if (data) {
            if (!data->isObject()) *data = Json::Value(Json::objectValue);
            (*data)[L"ItemInfoVisible"] = m_itemInfoVisible;
        }
        // Called even if Lock gave no data, so that the two calls stay paired.
        unit->Unlock();
    }
    // The wrapper shows or hides the panel and lays itself out later, on this thread.
    if (m_wrapper && !wanted)
        if (WndMsgAgent* agent = GetWndMsgAgent()) {
            // Reached for a flip, not for an explicit state. The task copies these two pointers
            // instead of capturing this, so both objects must still exist when it runs.
            CBaseUI* wrapper = m_wrapper;
            ElementHost* host = m_host;
            agent->PostTask([wrapper, host] {
                wrapper->OnMsg(1524, nullptr, reinterpret_cast<WPARAM>(wrapper), reinterpret_cast<LPARAM>(host));
            });
        }
    return 1;
}
