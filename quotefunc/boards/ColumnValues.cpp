/*
 * Turns a quote row and a column id into a number or a text, for one cell or for a whole list.
 * Value is the central switch for numbers and TextOf the one for texts; both take the services
 * already looked up and a ListShares, which caches what the rows of a list have in common. A
 * missing service, price or record usually yields NoColumnValue, which FormatColumnNumber writes
 * as dashes. GetColumnValues reads the prices of many rows in batches, and PriceListFieldsOf
 * decides which price figures a column gets that way.
 */
#include "boards/ColumnValues.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "../../quotedata/bonds/BondRecord.h"
#include "boards/QuoteItem.h"
#include "platform/codec.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/OptionsDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/component/VStockMgrSvc2I.h"
#include "sdk/quote/QuoteExtBlock.h"
#include "sdk/quote/VirDate.h"
#include "sdk/util/TextFormat.h"
#include "shell/QuoteOptions.h"

namespace zrfunc {
namespace columnvalues {

using Veko::DynItemData;
using Veko::STKPTR;
using Veko::Utility::VirDate;

// Magnitudes below this count as zero, both for divisors and for figures that are treated as
// missing when they are zero.
constexpr double Tiny = 0.000001;

using Veko::Interface::PriceListEntry;

// Declared ahead because ListShares::FirstChangeOf, defined inside the class, calls it.
double ChangePercentOnStored(const ColumnServices& services, std::int32_t latest, std::int32_t close);

// What the rows of one list share, fetched on first need and kept for the list: the change of
// a share market's first instrument, the treasury contract of a column, a market's record.
// A single row's value makes one of its own. `prices`, when set, is the row's entry of the
// list's prices (AdvanceDataSvcI::FillPriceList); else the row's prices are asked for.
class ListShares {
public:
    // Keeps a reference, so the services must outlive this object.
    explicit ListShares(const ColumnServices& services) : m_services(services) {}

    // In percent, as the row's own; none when the market has no first instrument with prices.
    double MarketFirstChange(int marketId)
    {
        // Slot 0 is market 1000 and slot 1 takes any other id, so a caller must pass only 1000 or
        // 1001. StrengthAgainstMarket tests that first.
        const std::size_t slot = marketId == 1000 ? 0 : 1;
        if (!m_marketChangeKnown[slot]) {
            // Marked before the lookup, so a market without a usable first instrument is asked
            // once and not again for each row.
            m_marketChangeKnown[slot] = true;
            m_marketChange[slot] = FirstChangeOf(marketId);
        }
        return m_marketChange[slot];
    }
    const std::shared_ptr<STKPTR>& TreasuryContract(int columnId);
    // A null record is cached too, so a market without one is asked only once. The returned
    // reference points into m_markets and holds only until a call adds another market, because the
    // vector may then move its elements.
    const std::shared_ptr<Veko::BaseMarketData>& MarketData(int marketId)
    {
        for (const auto& [id, data] : m_markets) {
            if (id == marketId) return data;
        }
        m_markets.emplace_back(marketId, m_services.base->GetMarketData(marketId));
        return m_markets.back().second;
    }

    const PriceListEntry* prices { nullptr };

private:
    // Uses the base and advance services without a test; StrengthAgainstMarket has checked both
    // before it comes here.
    double FirstChangeOf(int marketId) const
    {
        const auto first = m_services.base->GetMarketFirstStock(marketId);
        if (!first) return NoColumnValue;
        DynItemData quote;
        if (m_services.base->CopyQuote(*first, &quote, sizeof(quote)) <= 0) return NoColumnValue;
        return ChangePercentOnStored(m_services, quote.Now, quote.LastClose);
    }

    const ColumnServices& m_services;
    bool m_marketChangeKnown[2] { false, false };
    double m_marketChange[2] { NoColumnValue, NoColumnValue };
    // -1 is no treasury column, so the first request looks up its contract.
    int m_contractColumn { -1 };
    std::shared_ptr<STKPTR> m_contract;
    std::vector<std::pair<int, std::shared_ptr<Veko::BaseMarketData>>> m_markets;
};

// A unit of 0 would turn every volume into infinity.
double VolumeUnit(const QuoteItem& row) { return row.item.VolShowUnit > 0 ? row.item.VolShowUnit : 1.0; }

// A stored price as a price; no value for 0, or without the service or a price rate.
double PriceOf(const ColumnServices& services, const QuoteItem& row, std::int32_t stored)
{
    // The rate is the divisor below, so 0 must be turned away. A stored 12345 that PickValidValue
    // keeps, with a rate of 1000, gives 12.345.
    if (stored == 0 || !services.advance || row.item.PriceRate <= 0) return NoColumnValue;
    return static_cast<double>(services.advance->PickValidValue(stored, 0)) / row.item.PriceRate;
}

// isfinite rejects NaN as well as both infinities, so the result of a division by zero does not
// pass as a figure.
double OrNone(bool ok, double value) { return ok && std::isfinite(value) ? value : NoColumnValue; }

// For figures where 0 means there is nothing to show. The size is compared and not the sign:
// 0.0000005 gives no value, while -0.5 stays.
double AtLeastTiny(bool ok, double value) { return OrNone(ok && std::fabs(value) >= Tiny, value); }

// Latest price, else the previous close.
double LatestOrClose(const ColumnServices& services, const QuoteItem& row)
{
    const double latest = PriceOf(services, row, row.quote.Now);
    return latest != NoColumnValue ? latest : PriceOf(services, row, row.quote.LastClose);
}

// Works on the stored integers, since the price rate would cancel out of the ratio. The advance
// service must be present. A stored 1050 against a close of 1000 gives 5. The cast to double comes
// before the subtraction and the multiplication, so neither can overflow an int32.
double ChangePercentOnStored(const ColumnServices& services, std::int32_t latest, std::int32_t close)
{
    const std::int32_t now = services.advance->PickValidValue(latest, 0);
    const std::int32_t last = services.advance->PickValidValue(close, 0);
    if (now == 0 || last == 0) return NoColumnValue;
    return (static_cast<double>(now) - last) * 100.0 / last;
}

// Only the two share markets compare with the first instrument of their market.
double StrengthAgainstMarket(const ColumnServices& services, const QuoteItem& row, ListShares& shares)
{
    if (row.key.MarketID != 1000 && row.key.MarketID != 1001) return NoColumnValue;
    if (!services.base || !services.advance) return NoColumnValue;
    // The row's own change comes first, so a row without one does not cause the market lookup.
    // Both operands are tested because NoColumnValue would take part in the subtraction like any
    // other double. An own change of 3 against a market change of 1.2 gives 1.8.
    const double own = ChangePercentOnStored(services, row.quote.Now, row.quote.LastClose);
    if (own == NoColumnValue) return NoColumnValue;
    const double market = shares.MarketFirstChange(row.key.MarketID);
    if (market == NoColumnValue) return NoColumnValue;
    return own - market;
}

// A row without a block gets 0 and not NoColumnValue, so its cell reads "+0.00". Only a missing
// service gives no value.
double FastChange(const ColumnServices& services, const QuoteItem& row)
{
    if (!services.base) return NoColumnValue;
    const void* block = services.base->LockItemBlock(2, row.key);
    if (!block) return 0;
    Veko::QuoteExtBlock ext;
    // The block is read between lock and unlock, and the pointer is dropped afterwards. The null
    // return above leaves without unlocking, since it obtained no block.
    std::memcpy(static_cast<void*>(&ext), block, sizeof(ext));
    const double change = ext.FiveMinUp;
    services.base->UnlockItemBlock(2, row.key);
    return change;
}

VirDate UpdateTimeOf(const QuoteItem& row)
{
    const DynItemData::Time& t = row.quote.UpdateTime;
    return VirDate(t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second);
}

// Projects the volume so far to a full session and divides it by the five-day average. A volume of
// 1200 after 60 of 240 minutes projects to 4800, and against an average of 2400 gives 2. For
// markets 1000 and 1001 the average stands in the row; for others it is copied from the extension
// block.
double VolumeRatio(const ColumnServices& services, const QuoteItem& row)
{
    if (!services.times) return NoColumnValue;
    const bool shares = row.key.MarketID == 1000 || row.key.MarketID == 1001;
    VirDate time = UpdateTimeOf(row);
    double fiveDayVolume = row.display.fiveDayVolume;
    if (!shares) {
        if (!services.base) return NoColumnValue;
        Veko::QuoteExtBlock ext;
        if (services.base->CopyItemDataByKind(2, row.key, &ext, sizeof(ext)) <= 0) return NoColumnValue;
        fiveDayVolume = ext.Avg5Volume;
        // In a session that crosses midnight the time is moved to trading-day time before the
        // minute index is asked for. An hour of 24 or more is left as it is.
        if (services.times->CrossesMidnight(row.key) && time.Hour < 24) {
            time = time.ToTradingDayTime(services.times->GetFridayExtension(row.key), true,
                                         services.times->GetMarketEndMinutes(row.key));
        }
    }
    const std::int32_t tradingMinutes = services.times->GetTradingMinutes(row.key);
    // One is added so that index 0 counts as one elapsed minute. The cap below makes a time past
    // the end count as the full session. Because the test for 0 follows the cap, it also catches
    // an instrument with no trading minutes, which would otherwise divide by zero.
    std::int32_t elapsed = services.times->GetMinuteIndex(time, row.key) + 1;
    if (elapsed > tradingMinutes) elapsed = tradingMinutes;
    // The negated comparison turns away a NaN average as well as one near zero.
    if (elapsed <= 0 || !(std::fabs(fiveDayVolume) > Tiny)) return NoColumnValue;
    return OrNone(true, row.quote.Volume * tradingMinutes / elapsed / fiveDayVolume);
}

using OptionRead = bool (Veko::Interface::OptionsDataSvcI::*)(const STKPTR&, double&);

// The option getters that share this signature are passed in as member pointers, so that the tests
// for the service, for success and for a finite result stand in one place.
double OptionFigure(const ColumnServices& services, const QuoteItem& row, OptionRead read)
{
    if (!services.options) return NoColumnValue;
    double value = 0;
    const bool ok = ((*services.options).*read)(row.key, value);
    return OrNone(ok, value);
}

// The stored reference price (AdvanceDataSvcI::GetRefPriceInt) of the row.
std::int32_t RefPriceInt(const ColumnServices& services, const QuoteItem& row, const ListShares& shares)
{
    // A list's entry is filled only with the figures PriceListFieldsOf names for the column, so a
    // column that starts to read this price must be added there. Without an entry the advance
    // service must be present.
    return shares.prices ? shares.prices->refPrice : services.advance->GetRefPriceInt(row.key);
}

// Serves columns 78 to 81 for rows that have a bond record. Column 79 needs only that record, so
// it is answered before the price service is required. The others work from the latest price, or
// from the reference price when there is none.
double BondFigure(const ColumnServices& services, const QuoteItem& row, int columnId, const ListShares& shares)
{
    if (!services.options) return NoColumnValue;
    const auto record = services.options->GetBondRecord(row.key);
    if (!record) return NoColumnValue;
    if (columnId == 79) return OrNone(true, record->AccruedInterest());
    if (!services.advance) return NoColumnValue;
    const double reference = PriceOf(services, row, RefPriceInt(services, row, shares));
    double price = PriceOf(services, row, row.quote.Now);
    if (price == NoColumnValue) price = reference;
    if (price == NoColumnValue) return NoColumnValue;
    const double yield = services.options->CalcYieldToday(*record, price);
    switch (columnId) {
    case 78:
        if (reference == NoColumnValue) return NoColumnValue;
        // The difference of two yields given as fractions, in basis points: 0.0285 against 0.0280
        // gives 5. When the price has fallen back to the reference, both yields are the same and
        // the result is 0.
        return OrNone(true, (yield - services.options->CalcYieldToday(*record, reference)) * 10000);
    case 80: return OrNone(true, price + record->AccruedInterest());
    // Column 81, the yield as a percentage: 0.0285 gives 2.85.
    default: return OrNone(true, yield * 100);
    }
}

// 82-89 the "T" contracts, 90-97 the "TF" ones; in each, four net bases then four yields.
const std::shared_ptr<STKPTR>& ListShares::TreasuryContract(int columnId)
{
    // The search runs again only when the column changes, and a null result is kept as well. The
    // caller must have tested the options service and must pass an id from 82 to 97.
    if (columnId != m_contractColumn) {
        static const wchar_t* const months[] = { L"03", L"06", L"09", L"12" };
        // Column 87 has offset 5, so the product is "T" and the month index 5 % 4 = 1, "06".
        // Column 92 has offset 10, so the product is "TF" and the month index 2, "09".
        const int offset = columnId - 82;
        const wchar_t* product = offset < 8 ? L"T" : L"TF";
        m_contractColumn = columnId;
        m_contract = m_services.options->FindBondFutures(product, months[offset % 4]);
    }
    return m_contract;
}

double TreasuryFigure(const ColumnServices& services, const QuoteItem& row, int columnId, ListShares& shares)
{
    if (!services.options || !services.options->HasBondRecord(row.key)) return NoColumnValue;
    const auto& contract = shares.TreasuryContract(columnId);
    if (!contract) return NoColumnValue;
    const int offset = columnId - 82;
    // Offset 5 is past the first four of its block and so a yield; offset 10 is 2 within the
    // second block and so a net basis.
    const bool netBasis = offset % 8 < 4;
    const double value = netBasis ? services.options->CalcNetBasis(row.key, *contract, 0, 0)
                                  : services.options->CalcImpliedRepo(row.key, *contract, 0, 0);
    return AtLeastTiny(true, value);
}

// Columns 113 to 122 are legs 0 to 9 of a virtual contract. Column 115 asks for leg 2, so a
// contract of two legs has no value there. An instrument that is not a virtual contract has none
// in any of these columns.
double LegVolume(const ColumnServices& services, const QuoteItem& row, int columnId)
{
    if (!services.virtualContracts || !services.base) return NoColumnValue;
    if (!services.virtualContracts->IsVirtualContract(row.key)) return NoColumnValue;
    const auto legs = services.virtualContracts->GetLegs(row.key);
    const std::size_t leg = static_cast<std::size_t>(columnId - 113);
    if (leg >= legs.size()) return NoColumnValue;
    DynItemData quote;
    if (services.base->CopyQuote(legs[leg].key, &quote, sizeof(quote)) <= 0) return NoColumnValue;
    return quote.CurrentVolume;
}

// Adds the volumes as stored, without VolumeUnit. The one column that uses the sums takes a ratio
// of them, from which a unit would cancel out.
double LevelSum(const QuoteItem& row, bool bids)
{
    double sum = 0;
    for (int i = 0; i < 5; ++i) sum += bids ? row.quote.Levels[i].BidVolume : row.quote.Levels[i].AskVolume;
    return sum;
}

// 21 and 22 from the row's entry of a list's prices: none without a trade, or when a change of
// 0 comes from a missing reference price.
double ListedChange(const QuoteItem& row, int id, const PriceListEntry& prices)
{
    if (row.quote.Now == 0) return NoColumnValue;
    const double change = id == 21 ? prices.change : prices.changePercent;
    // A change of 0 with a reference price of 1000 is a real zero and stays; with a reference of 0
    // it becomes no value.
    return change == 0 && prices.refPriceByKind == 0 ? NoColumnValue : change;
}

// The result may still be infinite or NaN. GetColumnValue and GetColumnValues pass it through
// FiniteOrNone, while TextOf uses it directly for its paired columns.
double Value(const ColumnServices& s, const QuoteItem& row, int id, ListShares& shares)
{
    const DynItemData& q = row.quote;
    const QuoteDisplayValues& f = row.display;
    // A latest price of 0 is taken as no trade yet. It blanks the changes, the turnover and the
    // current, bid and ask volumes, while the total volume of column 29 is given regardless.
    const bool traded = q.Now != 0;
    switch (id) {
    case 3: return PriceOf(s, row, q.Open);
    case 4: return PriceOf(s, row, q.Now);
    case 5: return PriceOf(s, row, q.Levels[0].BidPrice);
    case 6: return PriceOf(s, row, q.Levels[0].AskPrice);
    case 7: return PriceOf(s, row, q.High);
    case 8: return PriceOf(s, row, q.Low);
    case 9: return PriceOf(s, row, q.RiseLimit);
    case 10: return PriceOf(s, row, q.FallLimit);
    case 11: return PriceOf(s, row, q.Average);
    // Ids 12 to 16 map to snapshots 0 to 4.
    case 12: case 13: case 14: case 15: case 16: return PriceOf(s, row, q.Snapshots[id - 12].Now);
    case 19: return PriceOf(s, row, q.LastClose);
    case 20: return PriceOf(s, row, q.LastClear);
    case 42: return PriceOf(s, row, q.TodayClear);
    case 21:
    case 22: {
        if (!traded || !s.advance) return NoColumnValue;
        if (shares.prices) return ListedChange(row, id, *shares.prices);
        const double change = id == 21 ? s.advance->CalcPriceChange(row.key, row.item, PriceChangeMode)
                                       : s.advance->CalcPriceChangePercent(row.key, row.item, PriceChangeMode);
        // Only a change of 0 may stand for a missing reference price: ask for it then alone.
        if (change == 0 && s.advance->GetRefPriceByKind(row.key, PriceChangeMode) == 0) return NoColumnValue;
        return change;
    }
    case 23: {
        if (!s.advance) return NoColumnValue;
        // In double: the stored prices times 100 overflow an int32.
        const std::int32_t high = s.advance->PickValidValue(q.High, 0);
        const std::int32_t low = s.advance->PickValidValue(q.Low, 0);
        const std::int32_t reference = RefPriceInt(s, row, shares);
        if (high == 0 || low == 0 || reference == 0) return NoColumnValue;
        // The range as a percentage of the reference price, not of the low: a high of 1080 and a
        // low of 1020 against 1000 give 6.
        return (static_cast<double>(high) - low) * 100.0 / reference;
    }
    case 24: return FastChange(s, row);
    case 26: return traded ? q.CurrentVolume / VolumeUnit(row) : NoColumnValue;
    case 27: return traded ? q.Levels[0].BidVolume / VolumeUnit(row) : NoColumnValue;
    case 28: return traded ? q.Levels[0].AskVolume / VolumeUnit(row) : NoColumnValue;
    case 29: return q.Volume / VolumeUnit(row);
    case 30: return traded ? q.Turnover : NoColumnValue;
    case 31: return q.Liquidity;
    case 32: return q.Amount;
    case 33: return q.LastAmount;
    case 34: {
        const double bids = LevelSum(row, true);
        const double asks = LevelSum(row, false);
        // Lies between -100 and 100: bids of 300 against asks of 100 give 50. Testing the sum
        // avoids dividing 0 by 0 when both sides are empty.
        return bids + asks > 0 ? (bids - asks) * 100.0 / (bids + asks) : NoColumnValue;
    }
    case 40: return q.Amount - q.LastAmount;
    case 41: return q.LastAmount > 0 ? q.Amount / q.LastAmount : NoColumnValue;
    case 48: return f.netAssetsPerShare;
    case 49: return f.earningsPerShare;
    case 50: return f.expectedEarningsPerShare;
    // The row's display figures for profit, shares, assets and liabilities count in ten thousands.
    // The factor brings them to single units, which FormatColumnNumber then writes with Chinese
    // units.
    case 51: return f.netProfit * 10000;
    case 52: return f.totalShares * 10000;
    case 53: return f.floatShares * 10000;
    case 54: return f.totalAssets * 10000;
    case 55: return f.totalLiabilities * 10000;
    case 56:
    case 57: {
        const double price = LatestOrClose(s, row);
        if (price == NoColumnValue) return NoColumnValue;
        // A price of 10 and a share figure of 5000 give 10 * 5000 * 10000 = 500,000,000.
        return price * (id == 56 ? f.floatShares : f.totalShares) * 10000;
    }
    case 58:
    case 59: {
        const double price = LatestOrClose(s, row);
        const double divisor = id == 58 ? f.netAssetsPerShare : f.expectedEarningsPerShare;
        // Only a divisor near zero is turned away. A negative one passes, so the ratio can be
        // negative.
        if (price == NoColumnValue || std::fabs(divisor) < Tiny) return NoColumnValue;
        return price / divisor;
    }
    case 60: return StrengthAgainstMarket(s, row, shares);
    case 61: return VolumeRatio(s, row);
    // A percentage. With the shares in ten thousands, volume * 100 / (shares * 10000) shortens to
    // volume / (shares * 100): a volume of 500000 and a share figure of 5000 give 1.
    case 62: return std::fabs(f.floatShares) >= Tiny ? q.Volume / (f.floatShares * 100) : NoColumnValue;
    case 64:
    case 65: {
        if (!s.options) return NoColumnValue;
        double value = 0;
        const bool ok = id == 64 ? s.options->GetIntrinsicValue(row.key, value) : s.options->GetTimeValue(row.key, value);
        return AtLeastTiny(ok, value);
    }
    case 71:
        if (!s.options || !s.base) return NoColumnValue;
        // GetStrikePrice has no success flag here, so a strike near zero is what marks a row
        // without one.
        return AtLeastTiny(true, s.options->GetStrikePrice(row.key));
    case 72: return OptionFigure(s, row, &Veko::Interface::OptionsDataSvcI::GetLeverage);
    case 73: return OptionFigure(s, row, &Veko::Interface::OptionsDataSvcI::GetPremiumPercent);
    case 74: return OptionFigure(s, row, &Veko::Interface::OptionsDataSvcI::GetBaseVolatility);
    case 75: {
        const double value = OptionFigure(s, row, &Veko::Interface::OptionsDataSvcI::GetImpliedVolatility);
        // The limit also removes zero and negative volatilities, so such a cell shows the dashes
        // of a missing value.
        return value != NoColumnValue && value > 0.00011 ? value : NoColumnValue;
    }
    case 76:
    case 111: return OptionFigure(s, row, &Veko::Interface::OptionsDataSvcI::GetDelta);
    case 77: return OptionFigure(s, row, &Veko::Interface::OptionsDataSvcI::GetEffectiveLeverage);
    case 108: return OptionFigure(s, row, &Veko::Interface::OptionsDataSvcI::GetVega);
    case 109: return OptionFigure(s, row, &Veko::Interface::OptionsDataSvcI::GetTheta);
    case 110: return OptionFigure(s, row, &Veko::Interface::OptionsDataSvcI::GetGamma);
    case 112: return OptionFigure(s, row, &Veko::Interface::OptionsDataSvcI::GetRho);
    case 78: case 79: case 80: case 81: return BondFigure(s, row, id, shares);
    default: break;
    }
    // Ids without a case above arrive here. Those outside both ranges, such as the text columns 1
    // and 2, end without a value.
    if (id >= 82 && id <= 97) return TreasuryFigure(s, row, id, shares);
    if (id >= 113 && id <= 122) return LegVolume(s, row, id);
    return NoColumnValue;
}

std::wstring PriceText(const QuoteItem& row, double value)
{
    return value == NoColumnValue ? std::wstring(L"--") : DoubleToWString(row.item.Deci, value);
}

void UpdateTimeText(std::wstring& out, const ColumnServices& s, const QuoteItem& row, ListShares& shares)
{
    VirDate time = UpdateTimeOf(row);
    std::int32_t timeZone = -24;
    if (s.base) {
        if (const auto& market = shares.MarketData(row.key.MarketID)) {
            // The date comes from the market's record while the time of day stays the row's.
            // Without a record the row's own date and the initial time zone value remain in use.
            time.Year = market->MarketTime.Year;
            time.Month = market->MarketTime.Month;
            time.Day = market->MarketTime.Day;
            timeZone = market->TimeZone;
        }
    }
    if (s.times) {
        // The step to the calendar day comes before the zone conversion, which then works on the
        // adjusted date and time.
        if (s.times->CrossesMidnight(row.key)) time = time.ToCalendarDay(s.times->GetFridayExtension(row.key));
        if (UseSystemTimeZone) time = s.times->ConvertMarketTime(row.key, time, timeZone, 8, false);
    }
    out = FormatText(L"%02d:%02d:%02d", time.Hour, time.Minute, time.Second);
}

// The text of a text column: the row's own where it stands in the row, else one made in
// `scratch`. The view lasts while the row and `scratch` stay unchanged.
std::wstring_view TextOf(const ColumnServices& s, const QuoteItem& row, int id, ListShares& shares,
                         std::wstring& scratch)
{
    // Literals last for the whole program and the row's strings as long as the row, so only texts
    // made here need `scratch`. A newly made string must be stored there before it is returned, or
    // the view would point into a destroyed temporary.
    switch (id) {
    case 1: return row.item.Name;
    case 2:
        // The first code that is not empty wins, and the key's own code is the last resort.
        if (!row.item.BRCode.empty()) return row.item.BRCode;
        if (!row.item.VKCode.empty()) return row.item.VKCode;
        return row.key.VKCode;
    case 25:
        // Both halves go through Value, so they follow the same rules as columns 5 and 6. With two
        // decimals, a bid of 10.01 and no ask give "10.01/--".
        scratch = PriceText(row, Value(s, row, 5, shares)) + L"/" + PriceText(row, Value(s, row, 6, shares));
        return scratch;
    case 35: {
        // Taken from columns 27 and 28, so the volumes are already divided by the unit, and both
        // halves are dashes before the first trade.
        const double bid = Value(s, row, 27, shares);
        const double ask = Value(s, row, 28, shares);
        scratch = (bid == NoColumnValue ? std::wstring(L"--") : DoubleToWString(0, bid)) + L"/" +
                  (ask == NoColumnValue ? std::wstring(L"--") : DoubleToWString(0, ask));
        return scratch;
    }
    case 38:
        UpdateTimeText(scratch, s, row, shares);
        return scratch;
    case 66:
    case 67:
    case 68: {
        if (!s.options) return L"---";
        VirDate date;
        bool ok = false;
        if (id == 66) ok = s.options->GetExpiryDate(row.key, date);
        else if (id == 67) ok = s.options->GetExerciseStartDate(row.key, date);
        else ok = s.options->GetExerciseEndDate(row.key, date);
        // A getter that reports success but leaves an invalid date is treated like a failure.
        if (!ok || !date.IsValid()) return L"---";
        scratch = date.FormatYYYYMMDD();
        return scratch;
    }
    case 69: {
        std::int32_t style = -1;
        if (!s.options || !s.options->GetExerciseStyle(row.key, style)) return L"---";
        switch (style) {
        case 0: return L"欧式";
        case 1: return L"美式";
        case 2: return L"百慕大式";
        default: return L"---";
        }
    }
    case 107:
        if (s.options && s.options->IsOption(row.key)) return row.item.VKCode;
        // A row that is not an option gets an empty text here and not dashes.
        return {};
    default: return {};
    }
}

// A value that is not finite would sort after the rows without one and show as "inf".
double FiniteOrNone(double value) { return std::isfinite(value) ? value : NoColumnValue; }

// The figures of the tables' prices that a column reads for each row; 0 for none.
std::uint32_t PriceListFieldsOf(int columnId)
{
    using namespace Veko::Interface;
    // Must stay in step with what Value reads through ListShares::prices. Column 79 is absent
    // although its neighbours are listed, because accrued interest needs no price.
    switch (columnId) {
    case 21: return PriceListRefPriceByKind | PriceListChange;
    case 22: return PriceListRefPriceByKind | PriceListChangePercent;
    case 23: case 78: case 80: case 81: return PriceListRefPrice;
    default: return 0;
    }
}

}  // namespace columnvalues

using Veko::Interface::PriceListEntry;

// Defined here, where the includes give the complete service interfaces.
ColumnServices::ColumnServices() = default;
ColumnServices::~ColumnServices() = default;
ColumnServices::ColumnServices(const ColumnServices& other) = default;
ColumnServices& ColumnServices::operator=(const ColumnServices& other) = default;

// A service that is not found leaves its member empty, so users test each one before use. A caller
// with many cells should look up once and pass the result on, which saves five searches by name
// for each cell.
ColumnServices ColumnServices::Find()
{
    using namespace Veko::Interface;
    using Veko::Kernel::GetNamedService;
    ColumnServices services;
    services.advance = GetNamedService<AdvanceDataSvcI, L"AdvanceDataSvc">();
    services.base = GetNamedService<BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    services.options = GetNamedService<OptionsDataSvcI, L"OptionsDataSvc">();
    services.times = GetNamedService<TimeServiceI, L"TimeSvc">();
    services.virtualContracts = GetNamedService<VStockMgrSvc2I, L"VStockMgrSvc2">();
    return services;
}

double GetColumnValue(const QuoteItem& row, int columnId)
{
    // Tested before the lookup, so a row without a market costs no service search.
    if (row.key.MarketID < 0) return NoColumnValue;
    return GetColumnValue(ColumnServices::Find(), row, columnId);
}

double GetColumnValue(const ColumnServices& services, const QuoteItem& row, int columnId)
{
    if (row.key.MarketID < 0) return NoColumnValue;
    // Made anew for this one value, so nothing is cached between calls; GetColumnValues is the way
    // to share lookups among rows.
    columnvalues::ListShares shares(services);
    return columnvalues::FiniteOrNone(columnvalues::Value(services, row, columnId, shares));
}

void GetColumnValues(const ColumnServices& services, int columnId, const std::vector<const QuoteItem*>& rows,
                     std::vector<double>& out)
{
    // One slot for each row, in the same order. Rows that are null or have a negative market are
    // skipped below and keep NoColumnValue.
    out.assign(rows.size(), NoColumnValue);
    columnvalues::ListShares shares(services);
    // 0 without the advance service, which also keeps FillPriceList from being called through an
    // empty handle.
    const std::uint32_t fields = services.advance ? columnvalues::PriceListFieldsOf(columnId) : 0;
    // In runs short enough that a run's rows and items are still in the cache when its values
    // are made from the prices read for it.
    constexpr std::size_t Run = 256;
    std::array<PriceListEntry, Run> prices;
    for (std::size_t first = 0; first < rows.size(); first += Run) {
        // 600 rows make runs of 256, 256 and 88.
        const std::size_t count = std::min(Run, rows.size() - first);
        if (fields) {
            for (std::size_t k = 0; k < count; ++k) {
                const QuoteItem* row = rows[first + k];
                // A null row still takes an empty entry, so that prices[k] belongs to rows[first +
                // k].
                prices[k] = row ? PriceListEntry { &row->key, &row->item } : PriceListEntry {};
            }
            services.advance->FillPriceList(prices.data(), static_cast<std::int32_t>(count), PriceChangeMode, fields);
        }
        for (std::size_t k = 0; k < count; ++k) {
            const QuoteItem* row = rows[first + k];
            if (!row || row->key.MarketID < 0) continue;
            double value = 0;
            // The changes straight from the prices: a pass through the whole switch costs more.
            if (fields && (columnId == 21 || columnId == 22)) {
                value = columnvalues::ListedChange(*row, columnId, prices[k]);
            } else {
                // Set anew for each row, because the entries are overwritten by the next run. Null
                // makes Value ask the service itself.
                shares.prices = fields ? &prices[k] : nullptr;
                value = columnvalues::Value(services, *row, columnId, shares);
            }
            out[first + k] = columnvalues::FiniteOrNone(value);
        }
    }
}

std::wstring GetColumnTextValue(const QuoteItem& row, int columnId)
{
    return GetColumnTextValue(ColumnServices::Find(), row, columnId);
}

std::wstring GetColumnTextValue(const ColumnServices& services, const QuoteItem& row, int columnId)
{
    columnvalues::ListShares shares(services);
    std::wstring scratch;
    const std::wstring_view text = columnvalues::TextOf(services, row, columnId, shares, scratch);
    // A text made in `scratch` is moved out with the local string. One that lies in the row or is
    // a literal has another address and is copied into a new string.
    if (text.data() == scratch.data()) return scratch;
    return std::wstring(text);
}

// Packs the texts without separators; text i runs from ends[i - 1], or 0 for the first, to
// ends[i]. Texts of 2 and 3 bytes with a null row between them give 5 bytes and the ends 2, 2 and
// 5.
void GetColumnAnsiTexts(const ColumnServices& services, int columnId, const std::vector<const QuoteItem*>& rows,
                        std::string& bytes, std::vector<std::size_t>& ends)
{
    bytes.clear();
    ends.clear();
    ends.reserve(rows.size());
    columnvalues::ListShares shares(services);
    platform::AnsiAppender appender;
    std::wstring scratch;
    for (const QuoteItem* row : rows) {
        // Appended at once, because the next row may overwrite `scratch`.
        if (row) appender.Append(columnvalues::TextOf(services, *row, columnId, shares, scratch), bytes);
        ends.push_back(bytes.size());
    }
}

std::int64_t GetExerciseRatio(const QuoteItem&) { return 0; }

std::int64_t GetColumnIntValue(const QuoteItem& row, int columnId)
{
    return columnId == 70 ? GetExerciseRatio(row) : 0;
}

// With only a key at hand, just the code and the name can be told. The code is in the key itself;
// the name needs the base service and the instrument's item, and is empty without either.
std::wstring GetKeyText(const Veko::STKPTR& key, int columnId)
{
    if (columnId == 2) return key.VKCode;
    if (columnId != 1) return {};
    const auto base = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!base) return {};
    const auto item = base->GetItemData(key);
    return item ? item->Name : std::wstring();
}

// Names the quote fields tied to a column, each with the common prefix: column 34 gives
// "Field.BaseQuote.BidVolume" and "Field.BaseQuote.AskVolume".
std::vector<std::wstring> GetColumnFieldKeys(int columnId)
{
    const std::wstring prefix = L"Field.BaseQuote.";
    auto keys = [&prefix](std::initializer_list<const wchar_t*> names) {
        std::vector<std::wstring> out;
        for (const wchar_t* name : names) out.push_back(prefix + name);
        return out;
    };
    switch (columnId) {
    case 3: return keys({ L"Open" });
    case 5: return keys({ L"BidPrice" });
    case 6: return keys({ L"AskPrice" });
    case 7: return keys({ L"High" });
    case 8: return keys({ L"Low" });
    case 9: return keys({ L"RiseLimit" });
    case 10: return keys({ L"FallLimit" });
    case 19: return keys({ L"LastClose" });
    case 20: return keys({ L"LastClear" });
    // These values can rest on a previous price as well as on the latest one, so all three fields
    // are named.
    case 21: case 22: case 56: case 57: case 58: case 59: case 60: case 78: case 80: case 81:
        return keys({ L"Now", L"LastClose", L"LastClear" });
    case 23: return keys({ L"High", L"Low" });
    case 26: return keys({ L"CurrentVolume" });
    case 27: return keys({ L"BidVolume" });
    case 28: return keys({ L"AskVolume" });
    case 29: return keys({ L"Volume" });
    case 30: return keys({ L"Turnover" });
    case 32: case 61: case 62: return keys({ L"Amount" });
    case 33: return keys({ L"LastAmount" });
    case 34: return keys({ L"BidVolume", L"AskVolume" });
    case 37: return keys({ L"VolSell" });
    case 40: case 41: return keys({ L"LastAmount", L"Amount" });
    // Columns not listed, such as 4, are tied to the latest price.
    default: return keys({ L"Now" });
    }
}

// The decimals come from one of three places: fixed for the column, taken from the subject's item
// for column 71, or the row's own Deci for the ids that reach the end.
std::wstring FormatColumnNumber(const ColumnServices& services, const QuoteItem& row, int columnId, double v)
{
    // An exact comparison is enough, since the marker is handed on unchanged and never calculated
    // with.
    if (v == NoColumnValue) return L"--";
    switch (columnId) {
    case 22: case 23: case 41: case 48: case 58: case 59: case 61: case 62: case 63: case 72: case 76: case 77:
    case 79: case 80:
        return DoubleToWString(2, v);
    // The plus sign is written out: 1.5 becomes "+1.50".
    case 24: case 31: case 34: case 60: return FormatText(L"%+.2f", v);
    case 26: case 27: case 28: case 29: case 32: case 33: case 40: return DoubleToWString(0, v);
    case 30: case 51: case 52: case 53: case 54: case 55: case 56: case 57: {
        std::wstring text;
        FormatChineseUnits(text, v);
        return text;
    }
    case 71: {
        // The strike is written with the decimals of the option's subject and not with those of
        // the option's own row. If the subject or its item cannot be found, the text is empty.
        if (!services.options || !services.base) return {};
        const auto subject = services.options->GetSubjectStock(row.key);
        if (!subject) return {};
        const auto item = services.base->GetItemData(*subject);
        return item ? DoubleToWString(item->Deci, v) : std::wstring();
    }
    case 73: case 108: case 109: case 110: case 111: case 112: return FormatText(L"%.4f", v);
    // A figure that is too small gets a single dash, which differs from the two dashes of a
    // missing value.
    case 74: case 75: return v > 0.0001 ? DoubleToWString(4, v) : std::wstring(L"-");
    // Zero is handled apart because the signed format would write it as "+0.000".
    case 78: return v == 0 ? std::wstring(L"0.000") : FormatText(L"%+.3f", v);
    case 81: return DoubleToWString(4, v);
    default: break;
    }
    if (columnId >= 113 && columnId <= 122) return DoubleToWString(0, v);
    if (columnId >= 82 && columnId <= 97) return v == 0 ? std::wstring(L"0.000") : FormatText(L"%+.3f", v);
    return DoubleToWString(row.item.Deci, v);
}

}  // namespace zrfunc
