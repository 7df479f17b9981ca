/*
 * Decides which contract and which trading days the time-sharing chart shows, and keeps the chart
 * model, the quote requests and the indicators in step with that choice. The shown days are held
 * oldest first in m_shownDays, and the model's days are changed alongside them. Changing the
 * contract rebuilds everything in order: dates, unit conversion, reference price, subscription,
 * time axis, days, scales. Changing the number of days adds or removes days at the old end, then
 * marks the chart for redrawing. Incoming quotes reload just the current day and feed the
 * indicators again.
 */
#include <algorithm>
#include <cwctype>
#include <tuple>

#include "charts/component/ChartHelpers.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/common/InstrumentTests.h"
#include "charts/trend/TrendGraph.h"
#include "charts/trend/TrendOwnerI.h"
#include "charts/trend/TrendPanes.h"
#include "charts/trend/TrendQuoteSubscriber.h"
#include "charts/trendindex/CoordinateGraph.h"
#include "charts/trendindex/DrawLine.h"
#include "charts/trendindex/GraphIndex2.h"
#include "charts/trendindex/SubIndexGraph.h"
#include "platform/format.h"
#include "charts/component/ThisComponent.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/DrawOrderI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/component/UserBehaviorSvcI.h"
#include "sdk/quote/UnitConversion.h"
#include "sdk/util/ItemData.h"

namespace trend_graph_days_detail {

Veko::Utility::Handle<Veko::Interface::BaseQuoteDataSvcI> DaysQuotes()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}
Veko::Utility::Handle<Veko::Interface::TimeServiceI> DaysTime()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::TimeServiceI, L"TimeSvc">();
}

// Codes compare without regard to case, so ag2412 and AG2412 in one market are the same contract.
// The length test comes first because the loop indexes both codes by the positions of `a`.
bool SameContract(const Veko::STKPTR& a, const Veko::STKPTR& b)
{
    if (a.MarketID != b.MarketID || a.VKCode.size() != b.VKCode.size()) return false;
    for (std::size_t i = 0; i < a.VKCode.size(); ++i)
        if (std::towlower(a.VKCode[i]) != std::towlower(b.VKCode[i])) return false;
    return true;
}

// Takes its own copy and strips the time, so day comparisons with == cannot fail over a time of
// day.
Veko::Utility::VirDate DateOnly(Veko::Utility::VirDate date)
{
    date.ClearTime();
    return date;
}

// Year decides first, then month, then day: 2023-12-29 is earlier than 2024-01-02 although its
// month and day are larger.
bool EarlierDay(const Veko::Utility::VirDate& a, const Veko::Utility::VirDate& b)
{
    return std::tie(a.Year, a.Month, a.Day) < std::tie(b.Year, b.Month, b.Day);
}

// The day before `first` for the contract; an invalid day when the calendar answers the same,
// an invalid or a later day (no calendar, or its first day): the list would fill with copies.
Veko::Utility::VirDate PreviousWorkday(Veko::Interface::TimeServiceI& time, const Veko::STKPTR& stock,
                                       const Veko::Utility::VirDate& first)
{
    const Veko::Utility::VirDate previous = DateOnly(time.PrevWorkday(stock, first));
    // With `first` at 2024-01-02, an answer of 2023-12-29 is accepted and 2024-01-02 itself is
    // refused. Callers recognise the refusal by Year below 1, so a default VirDate has to keep
    // such a year.
    if (!previous.IsValid(true) || previous.Year < 1 || !EarlierDay(previous, first)) return {};
    return previous;
}

// 5 January 2024 becomes 20240105, the form of the date in a history key.
std::wstring YyyyMmDd(const Veko::Utility::VirDate& date)
{
    return platform::FormatW(L"%4d%02d%02d", date.Year, date.Month, date.Day);
}

}  // namespace trend_graph_days_detail

// Stores the price as well as returning it. Without the service the previous price stands; a zero
// price is stored as zero and skips PickValidValue.
int CTrendGraph::ComputeReferencePrice()
{
    const auto advance = Veko::Kernel::GetNamedService<Veko::Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
    if (!advance) return m_refPrice;
    int price = advance->GetRefPriceByKind(m_stock, GetUIPropertyMgr()->settings.changeMethod);
    if (price != 0) price = advance->PickValidValue(price, 0);
    m_refPrice = price;
    return m_refPrice;
}

// Replaces all of the subscriber's requests and queued steps. It reads m_chosenDate, m_latestDate
// and the model's stocks, so ChangeStock sets those before calling it.
void CTrendGraph::Subscribe()
{
    if (!m_subscriber) return;
    const auto subscriptions = Veko::Kernel::GetNamedService<Veko::Interface::QuoteSubscribeSvcI, L"QuoteSubscribeSvc">();
    m_subscriber->ClearPending();
    m_subscriber->ClearRequests();
    // The first refresh follows the emptied request list, the second follows the new requests.
    if (subscriptions) subscriptions->RefreshSubscriptions(Json::Value());
    // No chosen day, or one equal to the latest trading day, means live data; any other day is
    // history.
    const bool today = !m_chosenDate.IsValid(true) || m_chosenDate.Year < 1 || m_chosenDate == m_latestDate;
    // Kept in a member because ReloadHistoryDays needs the same type to drop the current series.
    m_dataType = today ? L"Trend" : L"HisTrend";
    for (const Veko::STKPTR& stock : m_coordinate->m_model.GetAllStocks()) {
        Veko::DataKey key;
        key.Stock = stock;
        key.DataType = m_dataType;
        m_subscriber->AddRequest(key);
    }
    if (subscriptions) subscriptions->RefreshSubscriptions(Json::Value());
}

// Shows `stock` on `date`, or on the latest trading day when the date is invalid. Returns 1 when
// done, and 0 without a coordinate graph or without the contract's records. Also used with the
// same contract to rebuild its days.
int CTrendGraph::ChangeStock(const Veko::STKPTR& stock, const VirDate& date)
{
    using namespace trend_graph_days_detail;
    if (!m_coordinate) return 0;
    const auto quotes = DaysQuotes();
    const auto market = quotes ? quotes->GetMarketData(stock.MarketID) : nullptr;
    // Without its records the shown contract stays as it was.
    const auto item = market ? quotes->GetItemData(stock) : nullptr;
    if (!market || !item) {
        m_itemData.reset();
        return 0;
    }
    const auto behaviour = Veko::Kernel::GetNamedService<Veko::Interface::UserBehaviorSvcI, L"UserBehavior">();
    // Records the contract being left, so it must run before m_stock is overwritten; the matching
    // call with false comes after the switch.
    if (behaviour && m_stock.MarketID >= 0) behaviour->RecordFirstTime(18, m_stock.ToText(), true);
    if (!SameContract(stock, m_stock)) {
        m_stock = stock;
        if (const auto order = zrgraph::GetDrawOrder()) {
                Json::Value params;
                params[L"STK"] = m_stock.ToJson();
                order->SetParam(GetElementId(), params);
            }
        // The overlay is given its own name again once m_stock holds the new contract.
        if (m_mainGraph->m_indicator && !m_mainGraph->m_indicator->m_indicatorName.empty())
            m_mainGraph->m_indicator->SetIndicator(m_mainGraph->m_indicator->m_indicatorName);
    }
    if (behaviour && m_stock.MarketID >= 0) {
        behaviour->RecordValue(17, m_stock.ToText());
        behaviour->CountText(19, m_stock.ToText());
        behaviour->RecordFirstTime(18, m_stock.ToText(), false);
    }
    // Falls back to the market's clock when the trade date is invalid or has no year; either way
    // the time is cut off.
    m_latestDate = DateOnly(market->TradeDate.IsValid(true) && market->TradeDate.Year > 0 ? market->TradeDate
                                                                                          : market->MarketTime);
    const bool chosen = date.IsValid(true) && date.Year > 0;
    m_chosenDate = chosen ? DateOnly(date) : VirDate();

    m_itemData = item;
    m_redrawFlags = 2;
    VirDate base = m_latestDate;
    // Read before m_shownDays is overwritten, so a new contract keeps the number of days on show.
    // With 3 days shown and no date, two earlier workdays are added to the latest; with a chosen
    // date the fill is 0 and that day stands alone.
    std::size_t fill = m_shownDays.size();
    if (chosen) {
        // Choosing the latest trading day itself does not count as history.
        m_historyMode = !(m_chosenDate == m_latestDate);
        base = m_chosenDate;
        fill = 0;
    } else {
        m_historyMode = false;
    }
    m_shownDays = { base };
    if (const auto time = DaysTime())
        while (m_shownDays.size() < fill) {
            // The front is the oldest day, so asking for the one before it and inserting at the
            // front keeps the list ascending. When the calendar gives no earlier day, fewer days
            // are shown.
            const VirDate previous = PreviousWorkday(*time, m_stock, m_shownDays.front());
            if (previous.Year < 1) break;
            m_shownDays.insert(m_shownDays.begin(), previous);
        }

    // Reset first, so a contract without conversion inherits no decimals or factors from the
    // previous one.
    m_priceDecimals = m_convertedDecimals = 0;
    m_conversionFactor = 1.0;
    m_coordinate->m_unitFactor = m_coordinate->m_secondFactor = 1.0;
    double factor = 1.0;
    const int groupKind = quotes->GetGroup(stock.MarketID, item->GroupID).Flag;
    // Conversion is tried for these two group flags only; contracts of other groups turn it off.
    if (groupKind == 130 || groupKind == 131) {
        Veko::DataKey product;
        product.Stock = stock;
        product.DataType = L"ProductInfo";
        std::wstring text = GetField2004Text(quotes->GetExtData(product, false));
        // The product name is sought in three steps: the ProductInfo record, the variety taken
        // from the code, then the code itself.
        if (text.empty()) text = GetVarietyFromCode(stock.VKCode);
        if (text.empty()) text = stock.VKCode;
        std::wstring local, foreign;
        // A failed conversion turns the switch off. Success keeps the factor and leaves the switch
        // as it stood, so the block below still decides whether the factor is applied.
        if (!ConvertQuoteUnit(text.c_str(), factor, m_convertedDecimals, local, foreign))
            m_unitConversion = false;
        else
            m_conversionFactor = factor;
    } else {
        m_unitConversion = false;
    }
    if (m_unitConversion) {
        m_coordinate->m_unitFactor = factor;
        m_priceDecimals = m_convertedDecimals;
    } else {
        m_priceDecimals = item->Deci;
    }
    ComputeReferencePrice();

    TrendChartModel& model = m_coordinate->m_model;
    model.stock = m_stock;
    // The contract's orders and positions are drawn from the start: no trade notice may come
    // for a position filled before the chart opened.
    RebuildTradeLines();
    Subscribe();
    model.RebuildTimeAxis(m_stock);
    model.SetDays(m_shownDays);
    RebuildHistoryCaches();
    RequestHistoryDays();
    // Scales come last because RequestHistoryDays has just reloaded the shown days into the model.
    m_coordinate->UpdateScales(false);
    m_redrawFlags = 2;
    Invalidate();
    return 1;
}

// Shows the latest `n` trading days and gives up a chosen date. The count is held to 1 to 10: 0
// becomes 1 and 25 becomes 10.
void CTrendGraph::SetDayCount(int n)
{
    using namespace trend_graph_days_detail;
    if (!m_coordinate) return;
    n = std::clamp(n, 1, 10);
    m_chosenDate = VirDate();
    m_historyMode = false;
    m_shownDays = { m_latestDate };
    TrendChartModel& model = m_coordinate->m_model;
    // The model is emptied and refilled beside m_shownDays, latest day first and each earlier one
    // prepended, so both end up with the same days.
    model.ClearDays();
    model.PrependDay(m_latestDate);
    if (const auto time = DaysTime())
        while (static_cast<int>(m_shownDays.size()) < n) {
            const VirDate previous = PreviousWorkday(*time, m_stock, m_shownDays.front());
            if (previous.Year < 1) break;
            m_shownDays.insert(m_shownDays.begin(), previous);
            model.PrependDay(previous);
        }
    // ChangeStock takes its count from m_shownDays, which holds one day by now, and it also
    // subscribes again. Larger counts keep the subscription and only ask for the older days.
    if (n == 1)
        ChangeStock(m_stock, VirDate());
    else
        RequestHistoryDays();
    RebuildHistoryCaches();
    m_redrawFlags |= 0b10;
    Invalidate();
}

// Moves the old end by one day: more adds the workday before the first, fewer drops the first.
// Between 1 and 10 days stay shown; a step past either end returns with nothing changed.
void CTrendGraph::StepDayCount(bool fewer)
{
    using namespace trend_graph_days_detail;
    if (!m_coordinate) return;
    TrendChartModel& model = m_coordinate->m_model;
    // Without an owner only the shown days step: there is no count to keep.
    if (!fewer) {
        if (m_shownDays.size() > 9) return;
        if (m_owner) m_owner->SetDayCount(std::clamp(m_owner->GetDayCount() + 1, 1, 10));
        const auto time = DaysTime();
        if (time && !m_shownDays.empty()) {
            const VirDate previous = PreviousWorkday(*time, m_stock, m_shownDays.front());
            if (previous.Year > 0) {
                m_shownDays.insert(m_shownDays.begin(), previous);
                model.PrependDay(previous);
            }
        }
        RequestHistoryDays();
    } else {
        if (m_shownDays.size() < 2) return;
        if (m_owner) m_owner->SetDayCount(std::clamp(m_owner->GetDayCount() - 1, 1, 10));
        // The model must be told the day while it is still at the front; after the erase, front()
        // is the next day.
        model.RemoveOldestDay(m_shownDays.front());
        m_shownDays.erase(m_shownDays.begin());
        UpdateCursorTimeFromMouse();
        Veko::DataKey key;
        key.Stock = m_stock;
        // Dropping a day requests no data, so the indicators are fed here from the days that
        // remain.
        FeedIndicatorData(key);
    }
    RebuildHistoryCaches();
    m_redrawFlags |= 0b10;
    Invalidate();
}

void CTrendGraph::ShowMoreDays()
{
    m_redrawFlags |= 0b10;
    if (m_subscriber && m_subscriber->IsBusy()) {
        // A paint holds the queue: the change waits for it, and a Down takes back an Up.
        const int pending = m_subscriber->GetPending(1);
        if (pending <= 0) return;
        m_subscriber->ClearPending(1);
        // Counting from 1 puts back one entry fewer: 3 pending steps are cleared and 2 are added
        // again.
        for (int i = 1; i < pending; ++i) m_subscriber->AddPending(1);
        return;
    }
    StepDayCount(false);
}

// While the subscriber is busy, each call queues one entry of kind 1, which ShowMoreDays can take
// back; otherwise the step is made at once.
void CTrendGraph::ShowFewerDays()
{
    m_redrawFlags |= 0b10;
    if (m_subscriber && m_subscriber->IsBusy()) {
        m_subscriber->AddPending(1);
        return;
    }
    StepDayCount(true);
}

// Takes Stock as text and Date as JSON; parameters that are not an object are ignored. Without a
// Date the default one goes on, and ChangeStock reads that as the latest trading day.
void CTrendGraph::ShowDate(const Json::Value& params)
{
    if (!params.isObject()) return;
    Veko::STKPTR stock(-1, L"");
    const Json::Value text = params.get(L"Stock", Json::Value());
    if (text.isString()) stock.FromText(text.asString());
    VirDate date;
    const Json::Value when = params.get(L"Date", Json::Value());
    if (!when.isNull()) date.FromJson(when);
    ChangeStock(stock, date);
}

// Asks for the older shown days of all the model's stocks, then reloads each shown day of the main
// contract. Does nothing without the time or subscription service.
void CTrendGraph::RequestHistoryDays()
{
    using namespace trend_graph_days_detail;
    if (!m_coordinate) return;
    const auto time = DaysTime();
    const auto subscriptions = Veko::Kernel::GetNamedService<Veko::Interface::QuoteSubscribeSvcI, L"QuoteSubscribeSvc">();
    if (!time || !subscriptions) return;
    TrendChartModel& model = m_coordinate->m_model;
    const std::vector<Veko::STKPTR> stocks = model.GetAllStocks();
    // The days are about to be reloaded, so pictures drawn from their old content may no longer be
    // used.
    m_historyCachesValid = false;
    for (const VirDate& day : m_shownDays) {
        // The latest day is not requested as history, but it is still reloaded below.
        if (!(day == m_latestDate))
            for (const Veko::STKPTR& stock : stocks) {
                Veko::DataKey key;
                key.Stock = stock;
                key.DataType = L"HisTrend";
                // Every request carries the latest date; the Offset, counted from the shown day to
                // that date, is what tells the days apart.
                key.Date = YyyyMmDd(m_latestDate);
                Json::Value options;
                options[L"Offset"] = time->DaysBetween365(day, m_latestDate);
                subscriptions->RequestData(key, options);
            }
        model.ReloadDay(m_stock, day);
    }
    if (m_shownDays.size() == 1) {
        Veko::DataKey key;
        key.Stock = m_stock;
        FeedIndicatorData(key);
    }
    UpdateCursorTimeFromMouse();
}

// Drops the stored series of the current data type and of every day in the model, then requests
// and reloads the days. The drops come first so the new requests do not start beside the old
// series.
void CTrendGraph::ReloadHistoryDays()
{
    using namespace trend_graph_days_detail;
    const auto quotes = DaysQuotes();
    if (!quotes || !m_coordinate) return;
    Veko::DataKey current;
    current.Stock = m_stock;
    current.DataType = m_dataType;
    quotes->DropSeries(current);
    const TrendChartModel& model = m_coordinate->m_model;
    for (const auto& [date, day] : model.days) {
        Veko::DataKey key;
        key.Stock = m_stock;
        key.DataType = L"HisTrend";
        // For a four-digit year this gives the same text as YyyyMmDd, for example 20240105.
        key.Date = platform::FormatW(L"%04d%02d%02d", date.Year, date.Month, date.Day);
        quotes->DropSeries(key);
    }
    if (!model.days.empty()) RequestHistoryDays();
}

// Refreshes the reference price and the current day alone, the chosen one if there is one, and
// leaves the older days as loaded.
void CTrendGraph::RefreshReference()
{
    if (!m_coordinate) return;
    ComputeReferencePrice();
    const bool chosen = m_chosenDate.IsValid(true) && m_chosenDate.Year > 0;
    TrendChartModel& model = m_coordinate->m_model;
    // Taken before ReloadDay, which may move the scale; the comparison after it needs the old
    // values.
    const int low = model.scaleMin, high = model.scaleMax, centre = model.scaleCentre;
    model.ReloadDay(m_stock, chosen ? m_chosenDate : m_latestDate);
    // A minute inside the range keeps the older days' pictures; a new scale redraws them.
    if (model.scaleMin != low || model.scaleMax != high || model.scaleCentre != centre) m_historyCachesValid = false;
    Veko::DataKey key;
    key.Stock = m_stock;
    FeedIndicatorData(key);
    UpdateCursorTimeFromMouse();
    m_coordinate->UpdateScales(false);
    Invalidate();
}

// Hands the indicator library the points of the shown days, oldest first, and the draw-line layer
// the newest day alone. Nothing is fed before a contract is set.
void CTrendGraph::FeedIndicatorData(const Veko::DataKey& key)
{
    if (!m_coordinate || m_stock.MarketID < 0) return;
    const TrendChartModel& model = m_coordinate->m_model;
    std::vector<VirDate> dates;
    for (const auto& [date, day] : model.days) dates.push_back(date);
    const std::size_t k = m_shownDays.size();
    // Keeps the newest days, relying on the model's days being in ascending order: with 5 days in
    // the model and 3 shown, the first 2 are erased.
    if (dates.size() > k) dates.erase(dates.begin(), dates.end() - static_cast<std::ptrdiff_t>(k));
    std::vector<const Veko::TrendPoint*> points;
    std::vector<int> counts;
    for (const VirDate& date : dates) {
        const TrendDay* day = model.FindDay(date);
        // A day without points is left out of both lists, so points[i] and counts[i] always belong
        // to the same day.
        if (!day || day->points.empty()) continue;
        // These pointers lead into the model's own vectors and hold only until the days there
        // change.
        points.push_back(day->points.data());
        counts.push_back(day->count);
    }
    Veko::DataKey fed = key;
    // A key without a contract stands for the chart's own.
    if (fed.Stock.MarketID < 0) fed.Stock = m_stock;
    m_subIndex->m_lib.LoadTrendSeries(points, counts, fed, m_unitConversion ? 1 : 0);
    m_subIndex->m_lib.CollectSeriesTimes(Veko::STKPTR(-1, L""));
    // back() is the newest day that has points, which need not be the last one shown; with no
    // points at all the layer keeps what it had.
    if (!points.empty() && m_mainGraph->m_drawLine)
        m_mainGraph->m_drawLine->SetTrendData({ points.back() }, { counts.back() }, m_unitConversion ? 1 : 0);
}
