/*
 * Turns a JSON weight answer into records and applies them to the open, high, low and close of
 * K-line bars. Both adjustments convert a record into Ratios and pass each price through ToPrice,
 * which drops fractions after every record. The order in which records are applied can therefore
 * change the result.
 */
#include "advance/WeightData.h"

#include <climits>
#include <cmath>

#include "sdk/util/JsonGetters.h"
#include "sdk/quote/SeriesRecords.h"

namespace Veko {

namespace {

// The ratios of one record, per 10 shares.
struct Ratios {
    double bonus { 0 };
    double rights { 0 };
    double conversion { 0 };
    double rightsPrice { 0 };
    double dividend { 0 };

    // The share fields are scaled and the two price fields are not: a Bonus of 50000 becomes 5
    // shares per 10, while a Dividend of 500 stays 500.
    explicit Ratios(const WeightRecord& record)
        : bonus(record.Bonus / 10000.0), rights(record.Rights / 10000.0), conversion(record.Conversion / 10000.0),
          rightsPrice(static_cast<double>(static_cast<std::uint32_t>(record.RightsPrice))),
          dividend(static_cast<double>(static_cast<std::uint32_t>(record.Dividend)))
    {
    }

    // Shares after the event for 10 before. Negative ratios can make it 0 or less: such a
    // record is skipped, since dividing by it gives no price.
    double Shares() const { return bonus + 10 + rights + conversion; }
};

// Out-of-range results are clamped, NaN gives 0, rather than leaving the conversion undefined.
std::uint32_t ToPrice(double value)
{
    if (!(value > 0)) return 0;
    if (value >= 4294967295.0) return UINT32_MAX;
    return static_cast<std::uint32_t>(value);
}

// Prices of 0 and INT_MIN mean "no value" and stay as they are.
template <class Adjust>
void AdjustPrices(KLineBar& bar, Adjust adjust)
{
    for (std::int32_t* price : { &bar.Open, &bar.High, &bar.Low, &bar.Close }) {
        // A price that one record brings down to 0 is skipped by the records after it.
        if (*price == 0 || *price == INT_MIN) continue;
        *price = static_cast<std::int32_t>(adjust(static_cast<double>(static_cast<std::uint32_t>(*price))));
    }
}

// With 5 bonus shares, a dividend of 500 and no rights, a price of 1000 becomes (10000 - 500) / 15
// = 633.33, stored as 633.
void ApplyForward(KLineBar& bar, const Ratios& ratios)
{
    const double shares = ratios.Shares();
    if (!(shares > 0)) return;
    AdjustPrices(bar, [&](double price) {
        return ToPrice((ratios.rightsPrice * ratios.rights + price * 10 - ratios.dividend) / shares);
    });
}

// Inverse of ApplyForward except for lost fractions: 633 with the same record gives (15 * 633 +
// 500) * 0.1 = 999.5, stored as 999 and not 1000.
void ApplyBackward(KLineBar& bar, const Ratios& ratios)
{
    const double shares = ratios.Shares();
    if (!(shares > 0)) return;
    AdjustPrices(bar, [&](double price) {
        return ToPrice((shares * price - ratios.rightsPrice * ratios.rights + ratios.dividend) * 0.1);
    });
}

}  // namespace

std::vector<WeightRecord> ParseWeightRecords(const Json::Value& weights)
{
    if (!weights.isObject()) return {};
    const Json::Value& entries = weights[L"DataValue"];
    if (!entries.isArray()) return {};
    std::vector<WeightRecord> records(entries.size());
    for (Json::ArrayIndex i = 0; i < entries.size(); ++i) {
        const Json::Value& entry = entries[i];
        WeightRecord& record = records[i];
        const int date = JsonGetInt(entry, L"1004", 0);
        // Splits yyyymmdd by digits: 20240315 gives 2024, then 315 / 100 = 3, then 15.
        record.Date = Utility::VirDate(date / 10000, date % 10000 / 100, date % 100);
        record.Bonus = JsonGetInt(entry, L"1005", 0);
        record.Rights = JsonGetInt(entry, L"1006", 0);
        record.RightsPrice = JsonGetInt(entry, L"1007", 0);
        record.Dividend = JsonGetInt(entry, L"1008", 0);
        record.Conversion = JsonGetInt(entry, L"1009", 0);
        record.Extra1 = JsonGetInt(entry, L"1010", 0);
        record.Extra2 = JsonGetInt(entry, L"1011", 0);
    }
    return records;
}

void AdjustForward(KLineBar* bars, std::int32_t count, const std::vector<WeightRecord>& records)
{
    for (std::int32_t b = 0; b < count; ++b) {
        for (const WeightRecord& record : records) {
            // The comparison is strict because a bar at the ex-date already trades at the new
            // level. Records run oldest first, so the event nearest to the bar is applied first.
            if (record.Date > bars[b].DateTime) ApplyForward(bars[b], Ratios(record));
        }
    }
}

void AdjustBackward(KLineBar* bars, std::int32_t count, const std::vector<WeightRecord>& records)
{
    const std::size_t total = records.size();
    // Counts the records dated at or before the current bar. It never moves back, which is why
    // bars and records must both ascend.
    std::size_t next = 0;
    for (std::int32_t b = 0; b < count; ++b) {
        while (next < total && records[next].Date <= bars[b].DateTime) ++next;
        // Undoes the newest event first, since the bar's price stands at the level after it. With
        // next at 2, record 1 is applied and then record 0.
        for (std::size_t i = next; i-- > 0;) ApplyBackward(bars[b], Ratios(records[i]));
    }
}

}  // namespace Veko
