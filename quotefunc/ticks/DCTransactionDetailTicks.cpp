// The tick detail's data side: loading the tick series, the runs it asks for, and paging.
#include <algorithm>
#include <stdexcept>

#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"
#include "shell/QuoteOptions.h"
#include "ticks/DCTransactionDetail.h"

namespace zrfunc {

namespace {

namespace Interface = Veko::Interface;
using Veko::Kernel::GetNamedService;

// The names stay specific to this file: the library compiles in batches.
constexpr int TickDetailsGrowth = 10;
constexpr std::int32_t TickDetailsBeijing = 8;

// Turns tick times into the shown clock, once per hour of ticks.
class TickClock {
public:
    TickClock(const Veko::STKPTR& stock, Interface::TimeServiceI* time, const Veko::BaseMarketData* market)
        : m_stock(stock), m_time(time), m_market(market)
    {
        if (m_market) {
            m_year = m_market->MarketTime.Year;
            m_month = m_market->MarketTime.Month;
            m_day = m_market->MarketTime.Day;
        }
        if (m_time) {
            m_crosses = m_time->CrossesMidnight(stock);
            if (m_crosses) m_friday = m_time->GetFridayExtension(stock);
        }
    }

    void Convert(Veko::Utility::VirDate& time)
    {
        if (m_market) {
            time.Year = m_year;
            time.Month = m_month;
            time.Day = m_day;
        }
        if (time.Hour == m_rawHour) {
            time.Hour = m_shownHour;
            return;
        }
        m_rawHour = time.Hour;
        if (m_crosses) {
            try {
                time = time.ToCalendarDay(m_friday);
            } catch (const std::out_of_range&) {
                // A market without a current date: the tick keeps its hour.
            }
        }
        if (UseSystemTimeZone && m_time && m_market)
            time = m_time->ConvertMarketTime(m_stock, time, m_market->TimeZone, TickDetailsBeijing, false);
        m_shownHour = time.Hour;
    }

private:
    const Veko::STKPTR& m_stock;
    Interface::TimeServiceI* m_time;
    const Veko::BaseMarketData* m_market;
    bool m_crosses { false };
    std::int32_t m_friday { -1 };
    std::int32_t m_year { 0 };
    std::int32_t m_month { 0 };
    std::int32_t m_day { 0 };
    std::int32_t m_rawHour { -1 };
    std::int32_t m_shownHour { 0 };
};

}  // namespace

void CDCTransactionDetail::ReserveTicks(int needed)
{
    count = 0;
    if (capacity >= needed && !ticks.empty()) return;
    capacity = TickDetailsGrowth * std::max(needed, 1);
    ticks.assign(static_cast<std::size_t>(capacity), {});
}

void CDCTransactionDetail::FreeTicks()
{
    ticks.clear();
    ticks.shrink_to_fit();
    rows.clear();
    capacity = 0;
    count = 0;
}

LoadedTicks CDCTransactionDetail::Loaded() const
{
    if (count < 1) return {};
    return { count, ticks[0].Serial, ticks[count - 1].Serial };
}

void CDCTransactionDetail::RequestRun(std::int32_t startPos) const
{
    const auto subscriptions = GetNamedService<Interface::QuoteSubscribeSvcI, L"QuoteSubscribeSvc">();
    if (!subscriptions) return;
    Json::Value options(Json::objectValue);
    options[L"Count"] = TickRequestCount(Layout());
    options[L"StartPos"] = startPos;
    subscriptions->RequestData(TickKey(), options);
}

void CDCTransactionDetail::LoadTicks()
{
    const auto quotes = GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes) return;
    const std::int32_t previousEnd = count > 0 ? ticks[count - 1].Serial : -1;
    const std::int32_t previousFirst = count > 0 ? ticks[0].Serial : -1;
    const Veko::DataKey key = TickKey();
    std::int32_t wanted = 0;
    quotes->GetSeriesData(key, nullptr, 0, &wanted);
    count = 0;
    if (wanted >= 1) {
        ReserveTicks(wanted);
        std::int32_t read = 0;
        quotes->GetSeriesData(key, ticks.data(), wanted * static_cast<std::int32_t>(Veko::TickRecord::Size), &read);
        // A series that shrank meanwhile gives only what was copied.
        count = std::clamp<std::int32_t>(read, 0, wanted);
    }
    if (count < 1) {
        FreeTicks();
    } else {
        if (fromStart && ticks[0].Serial != 0) RequestRun(TickRequestCount(Layout()) - 1);
        bool inOrder = true;
        const std::int32_t gap = PrepareTicks(inOrder);
        if (gap >= 0 && ticks[0].Serial != 0) RequestRun(gap);
        const LoadedTicks loaded = Loaded();
        anchor = AnchorAfterLoad(anchor, previousEnd, Layout(), loaded);
        // Serials that go back or repeat must not carry the view off the loaded ticks.
        if (!inOrder)
            anchor = std::clamp(anchor, std::min(loaded.first, loaded.last), std::max(loaded.first, loaded.last));
        onlyNewTicks = previousFirst == loaded.first && previousEnd >= 0 && loaded.last >= previousEnd;
    }
    FillBuffer();
    Repaint();
}

std::int32_t CDCTransactionDetail::PrepareTicks(bool& inOrder)
{
    const auto quotes = GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    const auto advance = GetNamedService<Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
    const auto time = GetNamedService<Interface::TimeServiceI, L"TimeSvc">();
    const std::shared_ptr<Veko::BaseMarketData> market = quotes ? quotes->GetMarketData(stock.MarketID) : nullptr;
    TickClock clock(stock, time.get(), market.get());
    rows.resize(static_cast<std::size_t>(count));
    std::int32_t gap = -1;
    inOrder = true;
    // Oldest first, so that the array is read in the order it lies in memory: each tick's own
    // volume comes from the running volume kept from the tick before, and the first gap found
    // is the lowest. A price like the one before needs no second look at the service.
    double running = 0;
    std::int32_t rawPrice = 0;
    std::int32_t validPrice = 0;
    // Locals, so that the stores into the rows do not make the loop read the members again.
    Veko::TickRecord* const loaded = ticks.data();
    TickRow* const out = rows.data();
    const int n = count;
    for (int i = 0; i < n; ++i) {
        Veko::TickRecord& tick = loaded[i];
        if (tick.Now != 0 && advance) {
            if (tick.Now != rawPrice) {
                rawPrice = tick.Now;
                validPrice = advance->PickValidValue(tick.Now, 0);
            }
            tick.Now = validPrice;
        }
        clock.Convert(tick.DateTime);
        const double cumulative = tick.Volume;
        if (i >= 1) {
            tick.Volume -= running;
            const long long step = static_cast<long long>(tick.Serial) - loaded[i - 1].Serial;
            if (step >= 2 && gap < 0) gap = tick.Serial;
            if (step <= 0) inOrder = false;
        }
        running = cumulative;
        out[i] = { tick.Serial,  tick.DateTime.Hour, tick.DateTime.Minute, tick.DateTime.Second, tick.Now,
                    tick.Amount,  tick.Volume,        tick.TradeDirect };
    }
    return gap;
}

void CDCTransactionDetail::Page(int action)
{
    const bool canRequest = static_cast<bool>(GetNamedService<Interface::QuoteSubscribeSvcI, L"QuoteSubscribeSvc">());
    const PageStep step = StepPage(action, anchor, Layout(), ticks.data(), count, canRequest);
    if (step.requestStart >= 0) RequestRun(step.requestStart);
    if (step.fromStart) fromStart = true;
    anchor = step.anchor;
    FillBuffer();
    Repaint();
}

void CDCTransactionDetail::DropSeriesCache()
{
    const auto quotes = GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (quotes) quotes->DropSeries(TickKey());
}

}  // namespace zrfunc
