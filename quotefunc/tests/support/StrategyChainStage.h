// The option strategy engine over the quote data of the process: the real base quote data and
// advance data services over fixture instruments, and an options data fake that answers the
// chains the test declares and counts every call it answers, with the stage's log service.
//
// Market 2000. "黄金": "黄金2704" (au2704, rate 100, calls and puts at 580, 600, 620 but no put at
// 620, expiry 2027-03-25) and "黄金2706" (au2706, calls and puts at 600 and 620, expiry
// 2027-05-25). Options hold 100 units of their underlying. The options are of group 1 (kind 110),
// the underlyings of group 3 (kind 100).
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ShellStage.h"
#include "advance/AdvanceDataSvc.h"
#include "options/strategy/engine/StrategyGeneration.h"
#include "options/strategy/engine/StrategyTemplates.h"
#include "support/NullOptionsData.h"
#include "support/QuoteDataStage.h"
#include "support/StrategyStage.h"

namespace strategystage {

using Veko::STKPTR;
using Veko::Utility::VirDate;

// One fixture option, stored under its code in ChainOptionsData::options. AddMonth fills it by
// brace initialization in field order, so reordering the fields changes what each value means
// there.
struct ChainOption {
    STKPTR subject;
    bool call { true };
    int strike { 0 };  // in the option's price units
    int rate { 100 };
    VirDate expiry;
    int unit { 100 };
};

// The codes are keys into ChainOptionsData::options, which some methods read with at(), so each
// listed code needs a record or the call throws std::out_of_range.
struct ChainMonth {
    std::wstring group;
    std::wstring month;
    STKPTR subject;
    std::vector<std::wstring> options;  // codes, in the service's order
};

// Answers are worked out anew from `months` and `options` at each call, so a test may alter the
// chain between calls. The private lookups add nothing to `calls`; the overrides do.
class ChainOptionsData : public logintest::NullOptionsDataSvc {
public:
    // Counts method entries, not outside calls: GetGroupsOfKinds passes through GetAllGroups and
    // so adds two.
    std::atomic<int> calls { 0 };
    std::vector<ChainMonth> months;
    std::map<std::wstring, ChainOption> options;
    // The list from the latest GetGroupsOfKinds call; it is replaced, not appended to, and does
    // not filter the answer.
    std::vector<std::int32_t> kindsAsked;
    // Makes GetSeriesExpiryDate fail for every series, while GetExpiryDate still answers for
    // single options.
    bool noExpiry { false };

    // A group appears once, at the place of its first month: the two months of "黄金" give one
    // entry.
    std::vector<std::wstring> GetAllGroups() override
    {
        ++calls;
        std::vector<std::wstring> groups;
        for (const ChainMonth& m : months)
            if (std::find(groups.begin(), groups.end(), m.group) == groups.end()) groups.push_back(m.group);
        return groups;
    }
    std::vector<std::wstring> GetGroupMonths(const std::wstring& group) override
    {
        ++calls;
        std::vector<std::wstring> found;
        for (const ChainMonth& m : months)
            if (m.group == group) found.push_back(m.month);
        return found;
    }
    std::vector<STKPTR> GetSeriesOptionsOf(const std::wstring& group, const std::wstring& month) override
    {
        ++calls;
        std::vector<STKPTR> found;
        if (const ChainMonth* m = Find(group, month))
            for (const std::wstring& code : m->options) found.emplace_back(2000, code);
        return found;
    }
    // Rows are appended to `rows` without clearing it, in ascending strike order because the map
    // sorts them. A side with no option keeps a default key: for "黄金2704" the row 62000 has a Call
    // au2704C620 and an untouched Put.
    void BuildOptionStockMap(const std::wstring& group, const std::wstring& month, std::vector<Veko::OptionTQuoteRow>* rows) override
    {
        ++calls;
        const ChainMonth* m = Find(group, month);
        if (!m || !rows) return;
        std::map<int, Veko::OptionTQuoteRow> byStrike;
        for (const std::wstring& code : m->options) {
            const ChainOption& o = options.at(code);
            Veko::OptionTQuoteRow& row = byStrike[o.strike];
            // The key stays in price units, so strike 580 at rate 100 is 58000 here.
            row.Key = o.strike;
            (o.call ? row.Call : row.Put) = STKPTR(2000, code);
        }
        for (const auto& [strike, row] : byStrike) rows->push_back(row);
    }
    // The pointer is never null: an unknown option yields a default key. FindSeriesSubjectOf
    // differs, returning null for an unknown series.
    std::shared_ptr<STKPTR> GetSubjectStock(const STKPTR& option) override
    {
        ++calls;
        const ChainOption* o = Option(option);
        return std::make_shared<STKPTR>(o ? o->subject : STKPTR());
    }
    bool GetExpiryDate(const STKPTR& option, VirDate& out) override
    {
        ++calls;
        const ChainOption* o = Option(option);
        if (!o) return false;
        out = o->expiry;
        return true;
    }
    double GetStrikePrice(const STKPTR& option) override
    {
        ++calls;
        const ChainOption* o = Option(option);
        // The cast comes before the division so that fractions survive: 58000 / 100 gives 580.0,
        // and 58050 would give 580.5. An unknown option gives 0.
        return o ? double(o->strike) / o->rate : 0;
    }
    bool IsOption(const STKPTR& stock) override
    {
        ++calls;
        return Option(stock) != nullptr;
    }
    bool GetPriceDivisor(const STKPTR& option, std::int32_t& out) override
    {
        ++calls;
        const ChainOption* o = Option(option);
        if (!o) return false;
        out = o->unit;
        return true;
    }
    // An unknown option gets a default record. The Greeks are the same for all options except
    // delta, whose sign follows the side, so expected sums can be worked out by hand.
    Veko::OptionInfo GetOptionInfo(const STKPTR& option) override
    {
        ++calls;
        Veko::OptionInfo info;
        if (const ChainOption* o = Option(option)) {
            info.SeriesText = o->subject.VKCode;
            info.SetCallPut(o->call ? -1 : 1);
            info.SetStrikeValue(o->strike);
            info.SetPriceRate(o->rate);
            info.SetKind(110);
            info.SetExpiryDate(o->expiry);
            info.SetExerciseEndDate(o->expiry);
            info.SetPriceDivisor(o->unit);
            // Differs from the 0.25 that GetBaseVolatility answers, so a result shows which of the
            // two routes its volatility came by.
            info.SetBaseVolatility(0.5);
            info.SetDelta(o->call ? 0.5 : -0.5);
            info.SetGamma(0.1);
            info.SetRho(0.2);
            info.SetTheta(-0.3);
            info.SetVega(0.4);
        }
        return info;
    }
    std::vector<std::wstring> GetGroupsOfKinds(const std::vector<std::int32_t>& kinds) override
    {
        ++calls;
        kindsAsked = kinds;
        return GetAllGroups();
    }
    std::shared_ptr<STKPTR> FindSeriesSubjectOf(const std::wstring& group, const std::wstring& month) override
    {
        ++calls;
        const ChainMonth* m = Find(group, month);
        return m ? std::make_shared<STKPTR>(m->subject) : nullptr;
    }
    // The first listed option speaks for the whole month, which holds because AddMonth gives all
    // options of a month one expiry. On failure `out` is left as it was.
    bool GetSeriesExpiryDate(const std::wstring& group, const std::wstring& month, VirDate& out) override
    {
        ++calls;
        const ChainMonth* m = Find(group, month);
        if (!m || m->options.empty() || noExpiry) return false;
        out = options.at(m->options.front()).expiry;
        return true;
    }
    // Walks all months, so two months over the same subject would both contribute, in declaration
    // order.
    std::vector<STKPTR> GetOptionsOfSubject(const STKPTR& subject) override
    {
        ++calls;
        std::vector<STKPTR> found;
        for (const ChainMonth& m : months)
            if (m.subject == subject)
                for (const std::wstring& code : m.options) found.emplace_back(2000, code);
        return found;
    }
    bool GetBaseVolatility(const STKPTR& option, double& out) override
    {
        ++calls;
        if (!Option(option)) return false;
        out = 0.25;
        return true;
    }

    // Both the code and market 2000 must match, otherwise null. The pointer goes into the map and
    // stays valid while that entry exists, even if others are added.
    const ChainOption* Option(const STKPTR& key) const
    {
        const auto found = options.find(key.VKCode);
        return key.MarketID == 2000 && found != options.end() ? &found->second : nullptr;
    }

private:
    // The first match wins. The pointer goes into the `months` vector, so adding a month can
    // invalidate it.
    const ChainMonth* Find(const std::wstring& group, const std::wstring& month) const
    {
        for (const ChainMonth& m : months)
            if (m.group == group && m.month == month) return &m;
        return nullptr;
    }
};

class StrategyChainStage {
public:
    // The chain is filled before the services are registered, so whoever finds them in the
    // registry sees it complete. The underlyings name their group explicitly because AddItem
    // otherwise puts an item in the options' group 1.
    StrategyChainStage()
    {
        zrfunc::stgy::InitConditionCharClasses();
        zrfunc::stgy::ClearGenerationCache();
        quotes.AddMarket(2000, L"上期所");
        quotes.service->SetGroup(2000, 1, OptionGroup());
        quotes.service->SetGroup(2000, FuturesGroupId, FuturesGroup());
        AddItem(L"au2704", 100, FuturesGroupId);
        AddItem(L"au2706", 100, FuturesGroupId);
        AddMonth(L"黄金", L"黄金2704", L"au2704", VirDate(2027, 3, 25), { { 580, 'C' }, { 580, 'P' }, { 600, 'C' }, { 600, 'P' }, { 620, 'C' } });
        AddMonth(L"黄金", L"黄金2706", L"au2706", VirDate(2027, 5, 25), { { 600, 'C' }, { 600, 'P' }, { 620, 'C' }, { 620, 'P' } });
        stage.registry->RegisterAPI(advance);
        stage.registry->RegisterAPI(options);
    }
    // The template list and the cache live outside the stage, so both are emptied for the next
    // one. The constructor clears only the cache and relies on this for the templates.
    ~StrategyChainStage()
    {
        zrfunc::stgy::StrategyTemplates().clear();
        zrfunc::stgy::ClearGenerationCache();
        stage.registry->UnregisterAPI(options);
        stage.registry->UnregisterAPI(advance);
    }

    static constexpr int FuturesGroupId = 3;
    static Veko::MarketGroup OptionGroup()
    {
        Veko::MarketGroup group;
        // The same kind that GetOptionInfo writes into each record; the two have to change
        // together.
        group.Flag = 110;
        return group;
    }
    static Veko::MarketGroup FuturesGroup()
    {
        Veko::MarketGroup group;
        group.Flag = 100;
        return group;
    }

    // The code doubles as the name and the quote starts at its defaults, so a price exists only
    // after SetLast.
    STKPTR AddItem(const std::wstring& code, int rate, int groupId = 1)
    {
        Veko::BaseItemData item;
        item.MarketID = 2000;
        item.VKCode = code;
        item.Name = code;
        item.PriceRate = rate;
        item.Deci = 2;
        item.GroupID = groupId;
        quotes.AddItem(item, Veko::DynItemData());
        return STKPTR(2000, code);
    }
    // The month's options at strikes in whole price units ('C' or 'P' each), items at `rate`.
    void AddMonth(const std::wstring& group, const std::wstring& month, const std::wstring& underlying, const VirDate& expiry,
                  const std::vector<std::pair<int, char>>& strikes, int rate = 100)
    {
        // The underlying's own item is not created here; the caller adds it.
        ChainMonth m { group, month, STKPTR(2000, underlying), {} };
        for (const auto& [strike, side] : strikes) {
            // For au2704, 580 and 'C' this gives the code au2704C580, whose record holds strike
            // 580 * 100 = 58000.
            const std::wstring code = underlying + static_cast<wchar_t>(side) + std::to_wstring(strike);
            AddItem(code, rate);
            options->options[code] = ChainOption { STKPTR(2000, underlying), side == 'C', strike * rate, rate, expiry, 100 };
            m.options.push_back(code);
        }
        options->months.push_back(m);
    }
    // Prices are in price units: 600 at rate 100 is passed as 60000. Leaving out
    // `previousSettlement` resets the stored one to 0. A stock whose quote cannot be locked is
    // skipped, and only a successful lock is released.
    void SetLast(const STKPTR& stock, int now, int previousSettlement = 0)
    {
        if (Veko::DynItemData* stored = quotes.service->LockQuote(stock)) {
            stored->Now = now;
            stored->LastClear = previousSettlement;
            quotes.service->UnlockQuote(stock);
        }
    }
    // Adds a copy to the shared list, so repeated calls accumulate until the stage is destroyed.
    void Use(const zrfunc::stgy::StrategyTemplate& strategy) { zrfunc::stgy::StrategyTemplates().push_back(strategy); }

    // `underlying` is the chain's group name, not a contract code. The template has to be in the
    // list under the category "测试", and the generation cache is not cleared between calls.
    std::vector<zrfunc::stgy::OptionCombinationResultV1> Generate(const std::wstring& name, const VirDate& month,
                                                                   const std::wstring& underlying = L"黄金")
    {
        std::vector<zrfunc::stgy::OptionCombinationResultV1> results;
        zrfunc::stgy::GenerateStrategies(L"测试", name, underlying, month, results);
        return results;
    }

    // Declared first because `quotes` is built from it, and so destroyed after the other members.
    frametest::ShellStage stage;
    zrfunctest::QuoteDataStage quotes { stage };
    frametest::Handle<Veko::AdvanceDataSvc> advance { new Veko::AdvanceDataSvc };
    frametest::Handle<ChainOptionsData> options { new ChainOptionsData };
    frametest::Handle<RecordingLogSvc> log { stage.Add<RecordingLogSvc>() };
};

// "A:au2704C580 B:au2704C600": the codes of each result's legs.
inline std::vector<std::wstring> LegCodes(const std::vector<zrfunc::stgy::OptionCombinationResultV1>& results)
{
    // One string per result, in result order; a result without legs gives an empty string, so
    // positions still match.
    std::vector<std::wstring> codes;
    for (const auto& result : results) {
        std::wstring text;
        for (int leg = 0; leg < result.LegCount; ++leg) text += (leg ? L" " : L"") + std::wstring(result.Legs[leg].Key.Code);
        codes.push_back(text);
    }
    return codes;
}

}  // namespace strategystage
