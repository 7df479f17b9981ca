/*
 * Keeps the options data service's chain as a two-level map, underlying then month, and answers
 * month lists and call/put pairs from it. BuildOptionChainIndex has to run first; until then the
 * lookups find nothing. BuildOptionPairs chains the steps: it fetches a month's keys, splits them
 * into calls and puts sorted by strike, and matches the two sides.
 */
#include "options/strategy/engine/OptionChainIndex.h"

#include <algorithm>
#include <map>

#include "options/strategy/common/InstrumentFunctions.h"
#include "sdk/component/OptionsDataSvcI.h"
#include "sdk/component/ServiceGetter.h"

namespace zrfunc::stgy {
namespace {

using SeriesByMonth = std::map<std::wstring, SeriesEntry>;

std::map<std::wstring, SeriesByMonth>& OptionChainIndex()
{
    static std::map<std::wstring, SeriesByMonth> index;
    return index;
}

bool ByStrike(const OptionEntry& a, const OptionEntry& b) { return a.Info.StrikeValue() < b.Info.StrikeValue(); }

}  // namespace

bool BuildOptionChainIndex()
{
    const auto options = Veko::Kernel::GetNamedService<Veko::Interface::OptionsDataSvcI, L"OptionsDataSvc">();
    if (!options) return false;
    // Emptied after the service check, so a missing service leaves the last build in place.
    auto& index = OptionChainIndex();
    index.clear();
    for (const std::wstring& underlying : options->GetAllGroups()) {
        SeriesByMonth& months = index[underlying];
        months.clear();
        for (const std::wstring& month : options->GetGroupMonths(underlying))
            months.insert_or_assign(month, SeriesEntry { underlying, month, options->GetSeriesOptionsOf(underlying, month) });
    }
    return true;
}

bool GetSeriesMonths(const std::wstring& underlying, std::vector<std::wstring>& months)
{
    // Emptied even when the underlying is then not found.
    months.clear();
    const auto& index = OptionChainIndex();
    const auto found = index.find(underlying);
    if (found == index.end()) return false;
    // Months come out in text order, 202409 before 202412.
    for (const auto& [month, entry] : found->second) months.push_back(month);
    return true;
}

std::vector<Veko::STKPTR> GetSeriesOptions(const std::wstring& underlying, const std::wstring& month)
{
    const auto& index = OptionChainIndex();
    const auto months = index.find(underlying);
    if (months == index.end()) return {};
    const auto entry = months->second.lower_bound(month);
    // lower_bound stops at the first month not before the one asked, so an exact match still has
    // to be checked.
    if (entry == months->second.end() || entry->first != month) return {};
    return entry->second.Options;
}

void SplitCallsPuts(const std::vector<Veko::STKPTR>& keys, std::vector<OptionEntry>& calls, std::vector<OptionEntry>& puts)
{
    for (const Veko::STKPTR& key : keys) {
        OptionEntry entry { key, ReadOptionInfo(ContractKey(key.MarketID, key.VKCode)) };
        // Keys without a valid record or a side are left out; -1 marks a call.
        if (!IsValidOptionInfo(entry.Info) || entry.Info.CallPut() == 0) continue;
        (entry.Info.CallPut() == -1 ? calls : puts).push_back(std::move(entry));
    }
    std::sort(calls.begin(), calls.end(), ByStrike);
    std::sort(puts.begin(), puts.end(), ByStrike);
}

std::vector<OptionPair> BuildOptionPairs(std::wstring underlying, std::wstring month)
{
    std::vector<OptionEntry> calls, puts;
    SplitCallsPuts(GetSeriesOptions(underlying, month), calls, puts);
    std::vector<OptionPair> pairs;
    if (calls.empty() || puts.empty()) return pairs;
    for (const OptionEntry& call : calls) {
        // Works because the puts are sorted by the same comparison. Calls 24, 25, 26 against puts
        // 25, 26, 27: call 24 lands on put 25 and is skipped, the others pair.
        const auto put = std::lower_bound(puts.begin(), puts.end(), call, ByStrike);
        if (put == puts.end() || put->Info.StrikeValue() != call.Info.StrikeValue()) continue;
        pairs.push_back({ ContractKey(call.Key.MarketID, call.Key.VKCode), ContractKey(put->Key.MarketID, put->Key.VKCode) });
    }
    return pairs;
}

void ClearOptionChainIndexForTesting() { OptionChainIndex().clear(); }

}  // namespace zrfunc::stgy
