// The tables and queries of the options data centre; the rebuild is in OptionTablesBuild.cpp
// and the refreshes in OptionAnalytics.cpp.
#include "options/OptionsDataCenter.h"

#include <mutex>
#include <utility>

#include "centres/CalculatorRegistry.h"
#include "extdata/ExtDataMgr.h"
#include "options/OptionsCalculator.h"
#include "tables/MarketTable.h"

namespace Veko {

namespace {

using Guard = std::lock_guard<Utility::RecMutex>;

// The separator keeps different pairs apart: AB with C and A with BC would otherwise give the same
// key. Entries of m_seriesOptions are found only if they were stored under this form.
std::wstring SeriesKeyOf(const std::wstring& group, const std::wstring& month) { return group + L"|" + month; }

// Copies in the order of the set. Callers run it under the lock, since it walks a set inside the
// tables.
template <class Set>
std::vector<typename Set::value_type> ListOf(const Set& set)
{
    return { set.begin(), set.end() };
}

}  // namespace

OptionsDataCenter::OptionsDataCenter() : OptionsDataCenter(MarketTable::Instance(), ExtDataMgr::Instance()) {}

OptionsDataCenter::OptionsDataCenter(MarketTable& table, ExtDataMgr& extData, CalculatorLookup calculator)
    : m_table(table), m_extData(extData), m_calculator(std::move(calculator))
{
}

OptionsDataCenter::~OptionsDataCenter() = default;

const OptionsCalculator* OptionsDataCenter::Calculator() const
{
    // A lookup passed to the constructor takes precedence over the registry. Either way callers
    // must expect null, which the cast also gives for a calculator of another type.
    if (m_calculator) return m_calculator();
    return dynamic_cast<const OptionsCalculator*>(CalculatorRegistry::Instance().Get(CalculatorRegistry::OptionsType));
}

void OptionsDataCenter::Clear()
{
    // The tables refer to each other, so they are emptied under one lock; a reader then cannot
    // find an option whose subject is already gone. The risk-free rate is left as it is.
    Guard guard(m_lock);
    m_heldKeys.Clear();
    m_subjectGroups.clear();
    m_optionSubjects.clear();
    m_subjectOptions.clear();
    m_groupMonths.clear();
    m_seriesOptions.clear();
    m_optionRecords.clear();
}

// An unknown kind gives an empty list, as the other list queries do for an unknown key.
OptionsDataCenter::TextList OptionsDataCenter::GetGroupsOfKind(std::int32_t kind) const
{
    Guard guard(m_lock);
    const auto found = m_subjectGroups.find(kind);
    return found == m_subjectGroups.end() ? TextList() : ListOf(found->second);
}

// The names come from the month table, not from m_subjectGroups, so a group is listed only if it
// has an entry there.
OptionsDataCenter::TextList OptionsDataCenter::GetAllGroups() const
{
    Guard guard(m_lock);
    TextList groups;
    groups.reserve(m_groupMonths.size());
    for (const auto& [group, months] : m_groupMonths) groups.push_back(group);
    return groups;
}

OptionsDataCenter::TextList OptionsDataCenter::GetGroupMonths(const std::wstring& group) const
{
    Guard guard(m_lock);
    const auto found = m_groupMonths.find(group);
    return found == m_groupMonths.end() ? TextList() : ListOf(found->second);
}

// The result is a copy of the moment: the tables may change once the lock is released. A caller
// that needs list and records to match holds GetLock() around both, as GetSeriesExpiryDate does.
OptionsDataCenter::StockList OptionsDataCenter::GetSeriesOptions(const std::wstring& seriesKey) const
{
    Guard guard(m_lock);
    const auto found = m_seriesOptions.find(seriesKey);
    return found == m_seriesOptions.end() ? StockList() : ListOf(found->second);
}

OptionsDataCenter::StockList OptionsDataCenter::GetSeriesOptionsOf(const std::wstring& group,
                                                                   const std::wstring& month) const
{
    return GetSeriesOptions(SeriesKeyOf(group, month));
}

OptionsDataCenter::StockList OptionsDataCenter::GetSubjects() const
{
    Guard guard(m_lock);
    StockList subjects;
    subjects.reserve(m_subjectOptions.size());
    for (const auto& [subject, options] : m_subjectOptions) subjects.push_back(subject);
    return subjects;
}

OptionsDataCenter::StockList OptionsDataCenter::GetOptionsOfSubject(const STKPTR& subject) const
{
    Guard guard(m_lock);
    const auto found = m_subjectOptions.find(subject);
    return found == m_subjectOptions.end() ? StockList() : ListOf(found->second);
}

// The same lookup as GetOptionsOfSubject, but it keeps the set form for callers that need
// membership tests.
OptionsDataCenter::StockSet OptionsDataCenter::CopyOptionsOfSubject(const STKPTR& subject) const
{
    Guard guard(m_lock);
    const auto found = m_subjectOptions.find(subject);
    return found == m_subjectOptions.end() ? StockSet() : found->second;
}

// An unknown option gives a default STKPTR; PricingOf tells the two cases apart by testing
// MarketID.
STKPTR OptionsDataCenter::GetSubjectStock(const STKPTR& option) const
{
    Guard guard(m_lock);
    const auto found = m_optionSubjects.find(option);
    return found == m_optionSubjects.end() ? STKPTR() : found->second;
}

STKPTR OptionsDataCenter::FindSeriesSubject(const std::wstring& seriesKey) const
{
    Guard guard(m_lock);
    const auto found = m_seriesOptions.find(seriesKey);
    // The test for an empty set must come before begin() is dereferenced below.
    if (found == m_seriesOptions.end() || found->second.empty()) return {};
    // The first option stands for the whole series, which relies on the options of a series
    // sharing one subject. The call locks again while the lock is held, so the mutex has to be
    // recursive.
    return GetSubjectStock(*found->second.begin());
}

STKPTR OptionsDataCenter::FindSeriesSubjectOf(const std::wstring& group, const std::wstring& month) const
{
    return FindSeriesSubject(SeriesKeyOf(group, month));
}

// Walks the series one by one, since there is no table from option to series; the cost grows with
// their number. An option in none of them gives an empty text.
std::wstring OptionsDataCenter::GetSeriesKeyOfOption(const STKPTR& option) const
{
    Guard guard(m_lock);
    for (const auto& [seriesKey, options] : m_seriesOptions) {
        if (options.contains(option)) return seriesKey;
    }
    return {};
}

// Returns a copy that stays valid after the lock is released. A missing record gives a default
// OptionInfo, so use IsOption when the difference matters.
OptionInfo OptionsDataCenter::GetOptionInfo(const STKPTR& option) const
{
    Guard guard(m_lock);
    const OptionInfo* record = FindOptionRecord(option);
    return record ? *record : OptionInfo();
}

bool OptionsDataCenter::IsOption(const STKPTR& key) const
{
    // A cheap test before the lock: a no is final, while a yes only means that the table has to be
    // asked.
    if (!MayBeOptionOrSubject(StockFilter::Probe(key))) return false;
    Guard guard(m_lock);
    return m_optionRecords.contains(key);
}

bool OptionsDataCenter::IsOptionSubject(const STKPTR& key) const
{
    if (!MayBeOptionOrSubject(StockFilter::Probe(key))) return false;
    Guard guard(m_lock);
    return m_subjectOptions.contains(key);
}

bool OptionsDataCenter::HasSubjectsInMarket(std::int32_t marketId) const
{
    Guard guard(m_lock);
    // Keys are ordered by MarketID first: the first key at or after (marketId, "") tells.
    const auto found = m_subjectOptions.lower_bound(STKPTR(marketId, L""));
    // With subjects in markets 1000 and 2300 only, a query for 1001 lands on the first key of
    // 2300, and the comparison makes that false.
    return found != m_subjectOptions.end() && found->first.MarketID == marketId;
}

double OptionsDataCenter::GetRiskFreeRate() const
{
    Guard guard(m_lock);
    return m_riskFreeRate;
}

// Writes into the record in place, under the lock that readers also hold, so they do not see half
// an update. False means no record or a write that WriteBytes refused.
bool OptionsDataCenter::SetOptionData(const STKPTR& option, const void* bytes, std::int32_t position,
                                      std::int32_t length)
{
    Guard guard(m_lock);
    OptionInfo* record = FindOptionRecord(option);
    return record && record->WriteBytes(position, bytes, length);
}

void OptionsDataCenter::SetExpiryDates(const STKPTR& option, const VirDate& date)
{
    Guard guard(m_lock);
    OptionInfo* record = FindOptionRecord(option);
    if (!record) return;
    // The exercise style decides which dates follow the expiry, so it must already be in the
    // record when this is called.
    switch (record->ExerciseStyle()) {
    // Start and end both become the expiry, leaving a period of that single day.
    case 0:
        record->SetExpiryDate(date);
        record->SetExerciseStartDate(date);
        record->SetExerciseEndDate(date);
        break;
    // The start is reset to a default date, so one stored earlier does not survive.
    case 1:
        record->SetExpiryDate(date);
        record->SetExerciseStartDate(VirDate());
        record->SetExerciseEndDate(date);
        break;
    // The start keeps its stored value; only expiry and end move.
    case 2:
        record->SetExpiryDate(date);
        record->SetExerciseEndDate(date);
        break;
    // With another style nothing is written, not even the expiry.
    default:
        break;
    }
}

// The pointer leads into m_optionRecords, and the lock taken here ends on return. Callers that use
// the result must hold GetLock() themselves until they are done.
const OptionsDataCenter::RecordEntry* OptionsDataCenter::FindRecordEntry(const STKPTR& option) const
{
    Guard guard(m_lock);
    const auto found = m_optionRecords.find(option);
    return found == m_optionRecords.end() ? nullptr : &found->second;
}

OptionsDataCenter::RecordEntry* OptionsDataCenter::FindRecordEntry(const STKPTR& option)
{
    // as_const selects the const overload; without it the method would call itself. Casting the
    // const away is valid because this object is not const here.
    return const_cast<RecordEntry*>(std::as_const(*this).FindRecordEntry(option));
}

// Points to the info inside the table entry, so it lives only as long as that entry and needs the
// same lock around its use.
const OptionInfo* OptionsDataCenter::FindOptionRecord(const STKPTR& option) const
{
    const RecordEntry* entry = FindRecordEntry(option);
    return entry ? &entry->info : nullptr;
}

// The writable form, through which SetOptionData and SetExpiryDates change a record in place.
OptionInfo* OptionsDataCenter::FindOptionRecord(const STKPTR& option)
{
    return const_cast<OptionInfo*>(std::as_const(*this).FindOptionRecord(option));
}

}  // namespace Veko
