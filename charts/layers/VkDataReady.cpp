// The feeder object and its bar callbacks: own bars, other cycles and other contracts.
#include "charts/layers/VkDataReady.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "charts/component/UIPropertyMgr.h"
#include "charts/layers/EnginePeriods.h"
#include "platform/crt.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/quote/SeriesRecords.h"
#include "sdk/quote/UnitConversion.h"
#include "sdk/util/CodePage.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/util/JsonGetters.h"

namespace {

// Engine texts are fixed fields; one without a NUL this far in is refused.
constexpr std::size_t FeederCodeRoom = 64;
// Groups whose contracts quote in units the conversion table knows.
constexpr int FeederUnitGroupKindA = 130;
constexpr int FeederUnitGroupKindB = 131;

// How a contract's stored prices become prices: divided by the rate, first multiplied by a
// unit factor, or, for a rate of 0, empty (NaN, which the engine reads as no value).
enum class FeederPriceMode { Divided, Scaled, Empty };

// The mode is settled once per conversion, so the loop over the bars has no choice to make for
// each price. A rate of 0 is tested first and wins over any unit, which keeps the division by zero
// out of FeederPrice.
struct FeederScale {
    FeederScale(double unit, double rate)
        : unit(unit), rate(rate),
          mode(rate == 0 ? FeederPriceMode::Empty : unit == 1.0 ? FeederPriceMode::Divided : FeederPriceMode::Scaled)
    {
    }

    double unit;
    double rate;
    FeederPriceMode mode;
};

// With a rate of 100, a stored 12345 becomes 123.45; with a unit of 0.5 as well, it becomes
// 61.725. The rate is a double, so the integer price is not cut off in the division.
template <FeederPriceMode Mode>
double FeederPrice(std::int32_t stored, const FeederScale& scale)
{
    if constexpr (Mode == FeederPriceMode::Empty) return std::numeric_limits<double>::quiet_NaN();
    else if constexpr (Mode == FeederPriceMode::Divided) return stored / scale.rate;
    else return stored * scale.unit / scale.rate;
}

template <FeederPriceMode Mode>
void FeederToHisBarAs(const Veko::KLineBar& bar, const Veko::Utility::VirDate& time, int index, const FeederScale& scale,
                      HisBar& out)
{
    // Clearing first gives the fields not set below, and any padding, a fixed value of 0.
    std::memset(&out, 0, sizeof out);
    out.year = static_cast<std::uint16_t>(time.Year);
    out.month = static_cast<std::uint8_t>(time.Month);
    out.day = static_cast<std::uint8_t>(time.Day);
    out.hour = static_cast<std::uint8_t>(time.Hour);
    out.minute = static_cast<std::uint8_t>(time.Minute);
    out.index = index;
    out.open = FeederPrice<Mode>(bar.Open, scale);
    out.high = FeederPrice<Mode>(bar.High, scale);
    out.low = FeederPrice<Mode>(bar.Low, scale);
    out.close = FeederPrice<Mode>(bar.Close, scale);
    out.volume = bar.Volume;
    out.amount = bar.Amount;
    out.turnOver = bar.TurnOver;
    out.settle = FeederPrice<Mode>(bar.Clear, scale);
    out.volSell = bar.VolSell;
    // The buy volume is what the sell volume leaves: 500 traded with 200 sold gives 300. Volume,
    // amount and turnover are taken as stored, without rate or unit.
    out.volBuy = bar.Volume - bar.VolSell;
}

// The bars that pass (`passes`), each at the time `timeOf` gives; the number written.
template <FeederPriceMode Mode, class Passes, class TimeOf>
int FeederConvertAs(const Veko::KLineBar* source, int n, const FeederScale& scale, Passes&& passes, TimeOf&& timeOf,
                    HisBar* out)
{
    int written = 0;
    for (int i = 0; i < n; ++i) {
        const Veko::KLineBar& bar = source[i];
        if (!passes(bar)) continue;
        // The index written is the place in the source, not in the output: if the first three bars
        // are filtered out, the first one written has index 3. The output needs room for n bars,
        // as all of them may pass.
        FeederToHisBarAs<Mode>(bar, timeOf(bar), i, scale, out[written++]);
    }
    return written;
}

// Turns the mode known at run time into one of three compiled loops.
template <class Passes, class TimeOf>
int FeederConvert(const Veko::KLineBar* source, int n, const FeederScale& scale, Passes&& passes, TimeOf&& timeOf,
                  HisBar* out)
{
    switch (scale.mode) {
    case FeederPriceMode::Divided: return FeederConvertAs<FeederPriceMode::Divided>(source, n, scale, passes, timeOf, out);
    case FeederPriceMode::Scaled: return FeederConvertAs<FeederPriceMode::Scaled>(source, n, scale, passes, timeOf, out);
    default: return FeederConvertAs<FeederPriceMode::Empty>(source, n, scale, passes, timeOf, out);
    }
}

const Veko::Utility::VirDate& FeederOwnTime(const Veko::KLineBar& bar)
{
    return bar.DateTime;
}

bool FeederPassesAll(const Veko::KLineBar&)
{
    return true;
}

// The product text of a contract for the unit table: its code up to the first digit from the
// second character on.
std::wstring FeederProductOfCode(const std::wstring& code)
{
    // The search starts at the second character, so a code that begins with a digit still yields a
    // product: IF2406 gives IF and 6A24 gives 6A. A code with no later digit is returned whole.
    for (std::size_t i = 1; i < code.size(); ++i)
        if (code[i] >= L'0' && code[i] <= L'9') return code.substr(0, i);
    return code;
}

}  // namespace

// Only the market is taken from the key here; the full key and stock come with SetBars. The
// subscriber obtained here is released in the destructor.
CVkDataReady::CVkDataReady(const Veko::DataKey& key)
{
    m_key.Stock = Veko::STKPTR(key.Stock.MarketID, L"", -1, -1);
    m_stock = m_key.Stock;
    EnsureSubscriber();
}

CVkDataReady::~CVkDataReady()
{
    ReleaseSubscriber();
}

CVkTrendDataReady::~CVkTrendDataReady() = default;

// A null feeder stands for this object. Otherwise the pointer must have been made from a
// CDataReadyBase pointer: the cast goes back through that base, so that the address is adjusted if
// the base does not lie at the start of the object.
CVkDataReady& CVkDataReady::Self(void* feeder)
{
    if (!feeder) return *this;
    return *static_cast<CVkDataReady*>(static_cast<CDataReadyBase*>(feeder));
}

// The stock is written only on success, so a caller may not use it after false.
bool CVkDataReady::StockOf(std::uint16_t market, const char* code, Veko::STKPTR& stock)
{
    if (!code || !std::memchr(code, 0, FeederCodeRoom)) return false;
    stock = Veko::STKPTR(market, AnsiToWide(code));
    return true;
}

// Makes a series the feeder's own for the calculation that follows. HisData compares each request
// with this key to decide between these bars and the quote service.
void CVkDataReady::SetBars(const Veko::DataKey& key, int a, int b, const Veko::KLineBar* bars, int count, std::uint8_t flag)
{
    m_spare = 0;
    m_key = key;
    // A Param that is no number gives 0. HisData uses this count for periods of any length.
    m_anyCount = _wtoi(key.Param.c_str());
    // Only the pointer is kept, so the caller's bars must stay in place and unchanged until the
    // next SetBars or the last callback.
    m_bars = bars;
    m_libraryA = a;
    m_libraryB = b;
    m_count = count;
    m_unitConversion = flag;
    m_stock = key.Stock;
    try {
        if (const auto time = Veko::Kernel::GetNamedService<Veko::Interface::TimeServiceI, L"TimeSvc">()) {
            m_fridayExtension = time->GetFridayExtension(m_stock);
            m_crossesMidnight = time->CrossesMidnight(m_stock) ? 1 : 0;
        }
        if (const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">()) {
            if (const auto market = quotes->GetMarketData(key.Stock.MarketID)) m_timeZone = market->TimeZone;
        }
    } catch (...) {
        // The calculation goes on with what was known before.
    }
    // Stocks and requests that earlier calculations added are dropped; HisData adds again what the
    // new one asks for.
    if (const auto subscriber = GetSubscriber()) {
        subscriber->ClearStocks();
        subscriber->ClearRequests();
    }
}

// Rate and unit are set before any test, so each early return leaves a usable pair: the item's own
// rate and a factor of 1. Only groups of the two unit kinds get as far as the conversion table.
bool CVkDataReady::PriceScale(const Veko::BaseItemData& item, double& rate, double& unit)
{
    rate = item.PriceRate;
    unit = 1.0;
    if (!m_unitConversion) return true;
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes) return true;
    const Veko::MarketGroup group = quotes->GetGroup(item.MarketID, item.GroupID);
    if (group.Flag != FeederUnitGroupKindA && group.Flag != FeederUnitGroupKindB) return true;
    Veko::DataKey info;
    info.Stock = m_stock;
    info.DataType = L"ProductInfo";
    std::wstring product = GetField2004Text(quotes->GetExtData(info, true));
    // Without a product text in the extended data, the code itself supplies one.
    if (product.empty()) product = FeederProductOfCode(m_stock.VKCode);
    double factor = 1.0;
    int decimals = 0;
    std::wstring local;
    std::wstring foreign;
    // Of the table's results only the factor is used; the decimals and the two unit texts are
    // there because the call fills them.
    if (ConvertQuoteUnit(product.c_str(), factor, decimals, local, foreign)) unit = factor;
    return true;
}

int CVkDataReady::WriteOwnBars(HisBar* out, int room, double rate, double unit) const
{
    // The smallest limit decides: room for 500 with 300 bars held writes 300. A negative room
    // writes none.
    const int n = std::max(0, std::min({ room, m_count, GetMaxDataRecords() }));
    return FeederConvert(m_bars, n, FeederScale(unit, rate), FeederPassesAll, FeederOwnTime, out);
}

// Keeps exceptions from passing into the engine; a failure reads as no data.
int CVkDataReady::GetHisData(void* feeder, std::uint16_t market, const char* code, std::uint16_t period, int date,
                             HisBar* bars, int* count, int, int, int)
{
    try {
        return Self(feeder).HisData(market, code, period, date, bars, count);
    } catch (...) {
        return 0;
    }
}

// Serves the engine in two steps: with null bars it only reports a count, and with a buffer it
// takes the room from count, fills the buffer and puts the number written there. It returns 1 for
// an answer and 0 when there is none.
int CVkDataReady::HisData(std::uint16_t market, const char* code, std::uint16_t period, int date, HisBar* bars,
                          int* count)
{
    if (!m_bars || m_count <= 0 || !count) return 0;
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes) return 0;
    Veko::STKPTR stock;
    if (!StockOf(market, code, stock)) return 0;
    std::shared_ptr<Veko::BaseItemData> item = quotes->GetItemData(stock);
    // A code unknown in the given market is resolved as text, and the market found that way
    // replaces the one passed in.
    if (!item) {
        int resolvedMarket = -1;
        char resolved[32] {};
        if (!ResolveCodeText(code, &resolvedMarket, resolved, nullptr)) return 0;
        stock = Veko::STKPTR(resolvedMarket, AnsiToWide(resolved));
        item = quotes->GetItemData(stock);
        if (!item) return 0;
    }
    double rate = 1.0;
    double unit = 1.0;
    PriceScale(*item, rate, unit);

    Veko::DataKey requested;
    requested.Stock = stock;
    int kind = 0;
    int multiplier = 1;
    FromEnginePeriod(period, m_anyCount, kind, multiplier, requested.DataType);
    // Param is filled only for periods of any length, since it takes part in the key comparison
    // below.
    if (IsAnyLengthPeriod(period)) requested.Param = std::to_wstring(m_anyCount);

    const int room = bars ? *count : 0;
    // The engine is asking for the series given to SetBars, so it is answered from memory without
    // a subscription, and the bars keep their own times.
    if (requested == m_key) {
        if (!bars) {
            *count = m_count;
            return 1;
        }
        *count = ConvertBars(m_bars, std::min(room, m_count), false, stock, period, date, rate, unit, bars);
        return 1;
    }

    if (const auto subscriber = GetSubscriber()) {
        // Refresh runs only when the stock or the request is new, so repeated calls for a known
        // series do not subscribe again. This comes before the read, so a call that finds no data
        // yet has still asked for it.
        if (!subscriber->HasRequest(requested) || !subscriber->IsStockWanted(stock, false)) {
            subscriber->AddStock(stock);
            subscriber->AddRequest(requested);
            subscriber->Refresh();
        }
    }

    std::int32_t available = 0;
    // A null buffer asks only for the number of records.
    if (quotes->GetSeriesData(requested, nullptr, 0, &available) <= 0 || available <= 0) return 0;
    available = std::min(available, GetMaxDataRecords());
    // A series shorter than the feeder's own may lack history. If the base series holds 300 bars
    // in the cache and its info names 800, more is requested; without HisKLineCount the wanted
    // number is 0 and nothing is. This call still answers with what is there now.
    if (available < m_count) {
        const Veko::DataKey base = requested.GetBaseKey();
        const int wanted = JsonGetInt(ParseJsonText(quotes->GetSeriesInfo(base)), L"HisKLineCount", 0);
        std::int32_t cached = 0;
        quotes->GetCachedSeriesData(base, nullptr, 0, &cached);
        if (cached < wanted) {
            if (const auto subscriptions =
                    Veko::Kernel::GetNamedService<Veko::Interface::QuoteSubscribeSvcI, L"QuoteSubscribeSvc">())
                subscriptions->RequestData(requested, Json::Value());
        }
    }
    if (!bars) {
        *count = available;
        return 1;
    }

    // The series may have grown since the engine counted: it gave its room in *count.
    const int take = std::max(0, std::min(room, available));
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(take) * Veko::KLineBar::Size);
    std::int32_t got = take;
    if (take > 0 && quotes->GetSeriesData(requested, bytes.data(), static_cast<std::int32_t>(bytes.size()), &got) <= 0)
        got = 0;
    // Whatever count the service reports, it is held between 0 and take, so decoding stays inside
    // the buffer and the result fits the engine's room.
    got = std::clamp(got, 0, take);
    std::vector<Veko::KLineBar> copy(static_cast<std::size_t>(got));
    for (int i = 0; i < got; ++i) copy[i] = Veko::KLineBar::Decode(bytes.data() + static_cast<std::size_t>(i) * Veko::KLineBar::Size);
    *count = ConvertBars(copy.data(), got, true, stock, period, date, rate, unit, bars);
    return 1;
}

int CVkDataReady::ConvertBars(const Veko::KLineBar* source, int count, bool copied, const Veko::STKPTR& stock, int period,
                              int date, double rate, double unit, HisBar* out) const
{
    // For the feeder's own bars the handle stays empty, which turns the zone conversion off. It
    // applies to copied bars alone, and only when the time zone setting is not 0.
    const auto time = copied ? Veko::Kernel::GetNamedService<Veko::Interface::TimeServiceI, L"TimeSvc">()
                             : Veko::Utility::Handle<Veko::Interface::TimeServiceI>();
    const bool toZone8 = time && GetUIPropertyMgr()->settings.timeZone != 0;
    const int n = std::max(0, std::min(count, GetMaxDataRecords()));
    const FeederScale scale(unit, rate);
    // The date is split by digits: 20240315 gives 2024, 3 and 15. The test reads the bar's stored
    // time, before any zone conversion.
    const auto onDate = [wantYear = date / 10000, wantMonth = date / 100 % 100, wantDay = date % 100](const Veko::KLineBar& bar) {
        return bar.DateTime.Year == wantYear && bar.DateTime.Month == wantMonth && bar.DateTime.Day == wantDay;
    };
    // Dereferences the time service, so it may be used only where toZone8 has shown that the
    // service exists.
    const auto inZone8 = [&](const Veko::KLineBar& bar) {
        return time->ConvertMarketTime(stock, bar.DateTime.ToCalendarDay(m_fridayExtension), m_timeZone, 8, false);
    };
    // A known period takes all bars; any other period takes only those of the requested date.
    const bool known = IsKnownPeriod(period);
    if (toZone8) {
        return known ? FeederConvert(source, n, scale, FeederPassesAll, inZone8, out)
                     : FeederConvert(source, n, scale, onDate, inZone8, out);
    }
    return known ? FeederConvert(source, n, scale, FeederPassesAll, FeederOwnTime, out)
                 : FeederConvert(source, n, scale, onDate, FeederOwnTime, out);
}

// Answers with the feeder's own bars whatever period and date are asked for, without subscribing
// or converting times. The contract in the call sets only the price scale, and a code that names
// no item is refused without the text lookup HisData tries.
int CVkTrendDataReady::GetHisData(void* feeder, std::uint16_t market, const char* code, std::uint16_t, int,
                                  HisBar* bars, int* count, int, int, int)
{
    try {
        CVkDataReady& self = Self(feeder);
        if (!self.m_bars || self.m_count <= 0 || !count) return 0;
        const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
        if (!quotes) return 0;
        Veko::STKPTR stock;
        if (!StockOf(market, code, stock)) return 0;
        const auto item = quotes->GetItemData(stock);
        if (!item) return 0;
        double rate = 1.0;
        double unit = 1.0;
        self.PriceScale(*item, rate, unit);
        if (!bars) {
            *count = self.m_count;
            return 1;
        }
        *count = self.WriteOwnBars(bars, *count, rate, unit);
        return 1;
    } catch (...) {
        return 0;
    }
}

int CVkDataReady::GetExtraRecords(void*, int, int, int, int, void* buffer, int* count, int, int)
{
    if (!count) return 0;
    // On entry count is the room in records of 172 bytes each. The buffer is cleared before count
    // is set to 0, because its size comes from that count.
    if (buffer && *count > 0) std::memset(buffer, 0, static_cast<std::size_t>(*count) * 172);
    *count = 0;
    return 0;
}

// These slots ignore their arguments and answer a constant, which is 0 except in Reserved4.
int CVkDataReady::Reserved0(void*) { return 0; }
int CVkDataReady::Reserved2(void*, int) { return 0; }
int CVkDataReady::Reserved3(void*, int, int, int) { return 0; }
int CVkDataReady::Reserved4(void*, int, int) { return -1; }
int CVkDataReady::Reserved6(void*, int) { return 0; }
int CVkDataReady::Reserved7(void*, int, int, int) { return 0; }
int CVkDataReady::Reserved8(void*, int, int, int) { return 0; }
int CVkDataReady::Reserved17(void*, int, int, int, int) { return 0; }
