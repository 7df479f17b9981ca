// The options data centre (data-centre type 2): one OptionInfo per option contract of the
// option markets, each option's subject (its underlying instrument), the groups, months and
// series the option T-quote and strategy windows list, the risk-free rate, and the implied
// volatilities and measures recomputed when quotes of an option or its subject arrive.
//
// Option kinds are group kinds of the market table: 110 options on futures ("FutureOptions"),
// 111 on stocks and funds ("StockOptions"), 112 and 152 on stock indices ("StockIndexOptions").
// A series key is the group name, "|" and the month text.
//
// Threads: any thread. m_lock (recursive) guards every table and the rate, and every operation
// takes it; callers that read a record in place (FindOptionRecord) hold it through GetLock.
// A rebuild holds it throughout and takes the market table's lock, then a market's items lock,
// inside it. Clear and the build take it separately, so a reader may see the emptied tables in
// between. Refreshes run on the thread that handles the quote push.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "centres/CommonDataCenter.h"
#include "centres/StockFilter.h"
#include "options/OptionInfo.h"
#include "sdk/core/RecMutex.h"
#include "sdk/json/value.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/quote/VirDate.h"

namespace Veko {

class ExtDataMgr;
class MarketTable;
class OptionsCalculator;
struct BaseItemData;
struct OptionTablesBuild;

namespace Interface {
class TimeServiceI;
}

class OptionsDataCenter : public CommonDataCenter {
public:
    using VirDate = Utility::VirDate;
    using StockSet = std::set<STKPTR>;
    using StockList = std::vector<STKPTR>;
    using TextList = std::vector<std::wstring>;
    // Where the centre finds the option calculator; null when there is none.
    using CalculatorLookup = std::function<const OptionsCalculator*()>;

    static constexpr const wchar_t* TypeFilterAddress = L"jpath://KRLP/Veko/Quote/Options/TypeFilter";
    static constexpr double InitialRiskFreeRate = 3.5;

    // Empty, with the rate 3.5; nothing is built until Reinit. Without a lookup of its own the
    // centre asks the calculator registry.
    OptionsDataCenter();
    OptionsDataCenter(MarketTable& table, ExtDataMgr& extData, CalculatorLookup calculator = {});
    ~OptionsDataCenter() override;

    // Clears, rebuilds every table from the option markets and re-reads the rate.
    void Reinit() override;
    // Empties the six tables; the rate stays.
    void Clear();
    // How many rebuilds ran on this centre.
    int ReinitCount() const { return m_reinits; }

    // Queries; absent keys give empty lists, the empty key, "" or a default record.
    TextList GetGroupsOfKind(std::int32_t kind) const;
    TextList GetAllGroups() const;
    TextList GetGroupMonths(const std::wstring& group) const;
    StockList GetSeriesOptions(const std::wstring& seriesKey) const;
    StockList GetSeriesOptionsOf(const std::wstring& group, const std::wstring& month) const;
    StockList GetSubjects() const;
    StockList GetOptionsOfSubject(const STKPTR& subject) const;
    StockSet CopyOptionsOfSubject(const STKPTR& subject) const;
    STKPTR GetSubjectStock(const STKPTR& option) const;
    STKPTR FindSeriesSubject(const std::wstring& seriesKey) const;
    STKPTR FindSeriesSubjectOf(const std::wstring& group, const std::wstring& month) const;
    std::wstring GetSeriesKeyOfOption(const STKPTR& option) const;
    OptionInfo GetOptionInfo(const STKPTR& option) const;
    bool IsOption(const STKPTR& key) const;
    bool IsOptionSubject(const STKPTR& key) const;
    // False when the key is surely neither an option nor a subject; takes no lock.
    bool MayBeOptionOrSubject(const StockFilter::Probe& key) const { return m_heldKeys.MayContain(key); }
    bool HasSubjectsInMarket(std::int32_t marketId) const;
    // In percent.
    double GetRiskFreeRate() const;

    // Writes into the option's record. Only writes wholly inside the subject market (bytes 24
    // to 27) or the numbers from byte 124 to the end are taken; false for others and for an
    // option without a record.
    bool SetOptionData(const STKPTR& option, const void* bytes, std::int32_t position, std::int32_t length);
    // Sets the dates the record's exercise style names to `date`.
    void SetExpiryDates(const STKPTR& option, const VirDate& date);

    // Refreshes on quote pushes.

    // The option's quote changed: its implied volatility, and its measures once per build.
    void RefreshOptionAnalytics(const STKPTR& option);
    // The subject's quote changed: implied volatility and measures of the given options.
    void RefreshSubjectOptions(const STKPTR& subject, const StockSet& options);
    // Implied volatility from the previous close prices.
    void RefreshPreCloseVolatility(const STKPTR& option);

    // The record inside the table, or null; valid while the caller holds GetLock.
    const OptionInfo* FindOptionRecord(const STKPTR& option) const;
    OptionInfo* FindOptionRecord(const STKPTR& option);
    Utility::RecMutex& GetLock() const { return m_lock; }

    // The rebuild's steps, run by Reinit.
    void BuildOptionTables();
    // Key "RISKFREE" of section "FOREX"; a value of 32 characters or more is ignored.
    void LoadRiskFreeRate(const std::wstring& iniPath);

private:
    // Each record keeps its subject beside it, so a refresh finds both with one look-up.
    struct RecordEntry {
        OptionInfo info;
        STKPTR subject;
    };
    struct Valuation;
    class ValuationServices;

    const OptionsCalculator* Calculator() const;
    const RecordEntry* FindRecordEntry(const STKPTR& option) const;
    RecordEntry* FindRecordEntry(const STKPTR& option);
    // The rebuild's passes: one option of a market's base data, then the subjects.
    void AddOption(OptionTablesBuild& build, const STKPTR& option, const BaseItemData& item, std::int32_t kind,
                   const Json::Value& entry, const OptionsCalculator& calculator, Interface::TimeServiceI& calendar);
    void AddSubjectGroups(const OptionTablesBuild& build);
    void AddFuturesSeries(const STKPTR& subject, const std::wstring& name, const OptionTablesBuild& build);
    // The inputs every refresh shares; false when one is missing.
    bool PrepareValuation(const ValuationServices& services, const STKPTR& option, Valuation& valuation);
    bool PrepareValuation(const ValuationServices& services, const STKPTR& option, RecordEntry* entry,
                          Valuation& valuation);
    static void ComputeGreeks(OptionInfo& record, const Valuation& valuation, double subjectPrice);

    MarketTable& m_table;
    ExtDataMgr& m_extData;
    CalculatorLookup m_calculator;

    std::unordered_map<std::int32_t, std::set<std::wstring>> m_subjectGroups;
    std::map<STKPTR, STKPTR> m_optionSubjects;
    std::map<STKPTR, StockSet> m_subjectOptions;
    std::unordered_map<std::wstring, std::set<std::wstring>> m_groupMonths;
    std::unordered_map<std::wstring, StockSet> m_seriesOptions;
    std::map<STKPTR, RecordEntry> m_optionRecords;
    double m_riskFreeRate { InitialRiskFreeRate };
    std::atomic<int> m_reinits { 0 };
    // The keys of m_optionRecords and m_subjectOptions, asked before the lock.
    StockFilter m_heldKeys;
    mutable Utility::RecMutex m_lock;
};

}  // namespace Veko
