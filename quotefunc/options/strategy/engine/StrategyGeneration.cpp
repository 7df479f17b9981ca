/*
 * Turns a strategy template, an underlying and a month into the contract combinations that meet
 * the template's condition. GenerateStrategies answers from a process-wide cache; on a miss
 * Generate gathers one list of instrument keys per leg, refuses when their product is too large,
 * looks the keys up and hands the lists to Combine, which tests the combinations one by one. The
 * lists follow the order of the template's legs throughout, so position k means the same leg in
 * keys, candidates, work and results. GenerateStrategyRecords copies the same results into another
 * record type.
 */
#include "options/strategy/engine/StrategyGeneration.h"

#include <cmath>
#include <limits>
#include <map>
#include <memory>

#include "options/strategy/engine/CombinationWork.h"
#include "options/strategy/engine/ConditionExpressions.h"
#include "options/strategy/engine/EArray.h"
#include "options/strategy/engine/StrategyTemplates.h"
#include "platform/format.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/OptionsDataSvcI.h"
#include "sdk/component/ServiceGetter.h"

namespace zrfunc::stgy {
namespace {

using Veko::STKPTR;
using Veko::Utility::VirDate;
using ResultList = EArray<OptionCombinationResultV1>;

constexpr std::size_t MaxCacheKeyLength = 127;
// Leg kinds as compared with the templates' text. A leg of another kind adds no instruments, so
// its list stays empty and Generate gives no results.
const std::wstring OptionKind = L"期权";
const std::wstring UnderlyingKind = L"期权标的";

std::map<std::wstring, std::unique_ptr<ResultList>>& GenerationCache()
{
    static std::map<std::wstring, std::unique_ptr<ResultList>> cache;
    return cache;
}

// One instrument of a leg's list, as the combinations read it: looked up once per generation.
struct Candidate {
    bool known { false };  // it has an item record
    ResultLeg leg;
    VirDate expiry;
    std::int32_t strike { 0 };
    std::int32_t price { 0 };
    std::int32_t underlyingPrice { 0 };
    std::uint8_t nonOption { 1 };
    bool hasUnit { false };  // the contract unit a non-option leg beside it takes
    std::int32_t unit { 0 };
};

// Keeps the low 32 bits, so 2147483648 becomes -2147483648.
std::int32_t Wrap(long long value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

// Converting an out-of-range double to an integer is undefined, hence the clamp first: 3.9 gives
// 3, -3.9 gives -3, 3e9 gives 2147483647. NaN and the infinities give 0.
std::int32_t Truncate(double value)
{
    if (!std::isfinite(value)) return 0;
    constexpr double Low = std::numeric_limits<std::int32_t>::min(), High = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::trunc(std::fmin(std::fmax(value, Low), High)));
}

// Bundles the services for the lookups of one generation. It holds references and a raw pointer,
// so Generate's service handles must outlive it; the advance data may be null, and prices are then
// 0.
class Generation {
public:
    Generation(Veko::Interface::BaseQuoteDataSvcI& quotes, Veko::Interface::AdvanceDataSvcI* advance,
               Veko::Interface::OptionsDataSvcI& options)
        : m_quotes(quotes), m_advance(advance), m_options(options)
    {
    }

    Candidate LookUp(const STKPTR& key, bool unitWanted) const
    {
        Candidate c;
        m_options.GetExpiryDate(key, c.expiry);
        const auto item = m_quotes.GetItemData(key);
        // The candidate stays unknown, and Combine passes over every combination holding it.
        if (!item) return c;
        c.known = true;
        c.leg.Key = ContractKey(item->MarketID, item->VKCode);
        c.leg.GroupID = static_cast<std::uint16_t>(item->GroupID);
        c.leg.ItemNo = static_cast<std::uint16_t>(item->Serial);
        // Puts the strike on an integer scale: 2.5 at a rate of 1000 becomes 2500.
        c.strike = Truncate(m_options.GetStrikePrice(key) * item->PriceRate);
        c.price = m_advance ? m_advance->GetLastPriceInt(key) : 0;
        const auto subject = m_options.GetSubjectStock(key);
        if (subject && subject->MarketID >= 0 && m_options.IsOption(key)) {
            c.nonOption = 0;
            if (const auto underlying = m_quotes.GetItemData(*subject)) {
                c.underlyingPrice = m_advance ? m_advance->GetLastPriceInt(*subject) : 0;
                // Conditions work on bare integers, so prices on different rates could not be
                // compared.
                BringToOneRate(c, item->PriceRate, underlying->PriceRate);
            }
        }
        if (unitWanted) c.hasUnit = m_options.GetPriceDivisor(c.leg.Key.ToStock(), c.unit);
        return c;
    }

private:
    // The three prices on the larger of the two rates; a rate of 0 leaves them as they are.
    static void BringToOneRate(Candidate& c, std::int32_t optionRate, std::int32_t underlyingRate)
    {
        if (optionRate <= 0 || underlyingRate <= 0) return;
        if (optionRate > underlyingRate) {
            // With option rate 10000 and underlying rate 1000 the factor is 10, and an underlying
            // price of 2500 becomes 25000.
            c.underlyingPrice = Wrap(static_cast<long long>(c.underlyingPrice) * (optionRate / underlyingRate));
        } else if (optionRate < underlyingRate) {
            // With option rate 100 and underlying rate 1000 the factor is 10: price 50 becomes 500
            // and strike 300 becomes 3000.
            const long long factor = underlyingRate / optionRate;
            c.price = Wrap(c.price * factor);
            c.strike = Wrap(c.strike * factor);
        }
    }

    Veko::Interface::BaseQuoteDataSvcI& m_quotes;
    Veko::Interface::AdvanceDataSvcI* m_advance;
    Veko::Interface::OptionsDataSvcI& m_options;
};

using CandidateKeys = std::vector<std::vector<STKPTR>>;

// Appends the month's instruments to each leg's list; a month without rows, underlying or
// valid expiry adds nothing.
void CollectMonth(const StrategyTemplate& strategy, const std::wstring& underlying, const std::wstring& month,
                  const VirDate& requested, Veko::Interface::OptionsDataSvcI& options, CandidateKeys& keys)
{
    std::vector<Veko::OptionTQuoteRow> rows;
    options.BuildOptionStockMap(underlying, month, &rows);
    if (rows.empty()) return;
    // The first row's put is used where its call has a negative market; the subject and expiry of
    // this one contract are taken for the whole month.
    const STKPTR& probe = rows.front().Call.MarketID >= 0 ? rows.front().Call : rows.front().Put;
    const auto subject = options.GetSubjectStock(probe);
    if (!subject || subject->MarketID < 0) return;
    VirDate expiry;
    if (!options.GetExpiryDate(probe, expiry) || !expiry.IsValid()) return;
    const bool requestedMonth = expiry.Year == requested.Year && expiry.Month == requested.Month;
    std::size_t k = 0;
    for (const auto& [letter, leg] : strategy.Legs) {
        // k advances before the month test, so a skipped leg still uses up its list and the later
        // legs keep theirs.
        std::vector<STKPTR>& list = keys[k++];
        if (strategy.MonthLegs.count(letter) && !requestedMonth) continue;
        if (leg.Kind == OptionKind) {
            for (const Veko::OptionTQuoteRow& row : rows) list.push_back(leg.CallPut == 'C' ? row.Call : row.Put);
        } else if (leg.Kind == UnderlyingKind) {
            list.push_back(*subject);
        }
    }
}

// The number of combinations, stopping once it passes the limit.
long long CombinationCount(const CandidateKeys& keys)
{
    long long count = 1;
    for (const auto& list : keys) {
        count *= static_cast<long long>(list.size());
        // Checking after each factor keeps the product from running away, but an early answer is
        // only a lower bound, which is why the log text gives it as a minimum.
        if (count > MaxGeneratedCombinations) return count;
    }
    return count;
}

void LogRefusedGeneration(const StrategyTemplate& strategy, const std::wstring& underlying, long long count)
{
    if (const auto log = Veko::Kernel::GetNamedService<Veko::Interface::LogServiceI, L"Log">())
        log->WriteToSystemLog(1,
                              platform::FormatW(L"期权策略 %s-%s 在 %s 上的组合多于 %I64d 个（至少 %I64d 个），未生成",
                                                strategy.Category.c_str(), strategy.Name.c_str(), underlying.c_str(),
                                                MaxGeneratedCombinations, count),
                              L"", L"OptionStrategy");
}

// Walks every combination, leg A's index turning fastest, and keeps those that pass.
void Combine(const StrategyTemplate& strategy, const std::vector<std::vector<Candidate>>& lists, ResultList& results)
{
    // Needs 1 to MaxResultLegs lists, none empty, since element 0 of each is read before its size
    // is checked. GenerateStrategies and Generate see to both.
    const int legs = static_cast<int>(lists.size());
    std::vector<const TemplateLeg*> templateLegs;
    for (const auto& [letter, leg] : strategy.Legs) templateLegs.push_back(&leg);
    int index[MaxResultLegs] {};
    const Candidate* chosen[MaxResultLegs] {};
    for (;;) {
        bool usable = true;
        for (int k = 0; k < legs && usable; ++k) {
            chosen[k] = &lists[k][index[k]];
            // Stops at the first unknown candidate; the entries of chosen past it are not set for
            // this combination, so the later steps run only while usable holds.
            usable = chosen[k]->known;
        }
        // One instrument may stand in the lists of two legs; a combination using it twice is
        // dropped. Two legs listing the same 3 calls leave 6 of 9 combinations.
        for (int i = 0; i < legs && usable; ++i)
            for (int j = i + 1; j < legs && usable; ++j)
                usable = chosen[i]->leg.Key.MarketID != chosen[j]->leg.Key.MarketID || chosen[i]->leg.ItemNo != chosen[j]->leg.ItemNo;
        if (usable) {
            CombinationWork work;
            for (int k = 0; k < legs; ++k) {
                work.Legs[k] = chosen[k]->leg;
                work.Expiry[k] = chosen[k]->expiry;
                work.Strike[k] = chosen[k]->strike;
                work.Price[k] = chosen[k]->price;
                work.UnderlyingPrice[k] = chosen[k]->underlyingPrice;
                work.NonOption[k] = chosen[k]->nonOption;
            }
            if (EvaluateCondition(strategy, work) != 0) {
                OptionCombinationResultV1 result;
                for (int k = 0; k < legs; ++k) {
                    result.Legs[k] = work.Legs[k];
                    result.Volume[k] = templateLegs[static_cast<std::size_t>(k)]->Volume;
                    result.BS[k] = templateLegs[static_cast<std::size_t>(k)]->BS;
                    result.BDFlag[k] = templateLegs[static_cast<std::size_t>(k)]->BDFlag;
                    // The underlying of a covered position: as many units as one option of the other leg holds.
                    const int other = k == 0 ? 1 : 0;
                    // With a template volume of 1 and a unit of 10000 on the other leg, the
                    // underlying's leg gets a volume of 10000. Without a unit the template's
                    // volume stays.
                    if (work.NonOption[k] == 1 && other < legs && chosen[other]->hasUnit) result.Volume[k] = chosen[other]->unit;
                }
                result.LegCount = legs;
                CopyCut(result.Name, strategy.Name);
                results.Add(result);
            }
        }
        // Steps like an odometer: lists of 2 and 3 give (0,0), (1,0), (0,1), (1,1), (0,2), (1,2).
        // An index that runs out returns to 0 and carries into the next leg; a carry past the last
        // leg ends the walk.
        int k = 0;
        for (; k < legs; ++k) {
            if (++index[k] < static_cast<int>(lists[k].size())) break;
            index[k] = 0;
        }
        if (k == legs) return;
    }
}

void Generate(const StrategyTemplate& strategy, const std::wstring& underlying, const VirDate& month,
              Veko::Interface::OptionsDataSvcI& options, ResultList& results)
{
    CandidateKeys keys(strategy.Legs.size());
    for (const std::wstring& series : options.GetGroupMonths(underlying)) CollectMonth(strategy, underlying, series, month, options, keys);
    // One leg without instruments rules out every combination, and Combine must not be given an
    // empty list.
    for (const auto& list : keys)
        if (list.empty()) return;
    if (const long long count = CombinationCount(keys); count > MaxGeneratedCombinations) {
        LogRefusedGeneration(strategy, underlying, count);
        return;
    }
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes) return;
    const auto advance = Veko::Kernel::GetNamedService<Veko::Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
    const Generation generation(*quotes, advance.get(), options);
    std::vector<std::vector<Candidate>> lists(keys.size());
    // Units are asked for the first two legs alone, as Combine reads them from leg 1 for leg 0 and
    // from leg 0 for the rest.
    for (std::size_t k = 0; k < keys.size(); ++k)
        for (const STKPTR& key : keys[k]) lists[k].push_back(generation.LookUp(key, k < 2));
    Combine(strategy, lists, results);
}

}  // namespace

// The day is left out, so two dates in one month give the same key. Year 2024 and month 3 put
// 202403 at the end of the text before the cut.
std::wstring GenerationCacheKey(const std::wstring& category, const std::wstring& name, const std::wstring& underlying,
                                const VirDate& month)
{
    return CutText(platform::FormatW(L"%s-%s-%s-%04d%02d", underlying.c_str(), category.c_str(), name.c_str(), month.Year,
                                     month.Month),
                   MaxCacheKeyLength);
}

void GenerateStrategies(const std::wstring& category, const std::wstring& name, const std::wstring& underlying, VirDate month,
                        std::vector<OptionCombinationResultV1>& results)
{
    // Emptied first, so each early return answers with an empty list. The returns before the cache
    // lookup leave no entry, and the next call tries again.
    results.clear();
    const auto options = Veko::Kernel::GetNamedService<Veko::Interface::OptionsDataSvcI, L"OptionsDataSvc">();
    if (!options) return;
    const StrategyTemplate* strategy = FindStrategyTemplate(category, name);
    if (!strategy || strategy->Legs.empty() || strategy->Legs.size() > static_cast<std::size_t>(MaxResultLegs)) return;
    auto& cache = GenerationCache();
    const std::wstring key = GenerationCacheKey(category, name, underlying, month);
    // A hit repeats the earlier list without reading quotes again; entries stay until
    // ClearGenerationCache.
    auto found = cache.find(key);
    if (found == cache.end()) {
        // Entered before the work, so an answer that ends early is kept as empty.
        found = cache.emplace(key, std::make_unique<ResultList>()).first;
        Generate(*strategy, underlying, month, *options, *found->second);
    }
    const ResultList& list = *found->second;
    results.assign(list.GetData(), list.GetData() + list.GetSize());
}

int GenerateStrategyRecords(const std::wstring& category, const std::wstring& name, const std::wstring& underlying, VirDate month,
                            std::vector<StrategyRecord>& records)
{
    std::vector<OptionCombinationResultV1> results;
    GenerateStrategies(category, name, underlying, month, results);
    records.clear();
    // Resized from empty, so the records are newly made and the leg slots past LegCount hold
    // nothing from an earlier call.
    records.resize(results.size());
    for (std::size_t i = 0; i < results.size(); ++i) {
        const OptionCombinationResultV1& result = results[i];
        StrategyRecord& record = records[i];
        for (int leg = 0; leg < result.LegCount && leg < MaxResultLegs; ++leg) {
            record.Legs[leg] = result.Legs[leg].Key;
            record.Volume[leg] = result.Volume[leg];
            record.BS[leg] = result.BS[leg];
            record.BDFlag[leg] = result.BDFlag[leg];
        }
        record.LegCount = result.LegCount;
        CopyCut(record.Name, StrategyRecordNameFromResult + 1, result.Name);
    }
    return 0;
}

// The next call for a key generates its list anew, with the templates and prices of that moment.
void ClearGenerationCache() { GenerationCache().clear(); }

}  // namespace zrfunc::stgy
