// The options data service's option operations: reference data from the options data centre,
// and the T-quote rows of a series.
#include "optionsvc/OptionsDataSvc.h"

#include <map>

#include "centres/CalculatorRegistry.h"
#include "centres/DataCenterRegistry.h"
#include "options/OptionInfo.h"
#include "options/OptionsCalculator.h"
#include "options/OptionsDataCenter.h"

namespace Veko {
namespace {

// Puts the key in an object of its own, so the pointer is non-null even for an empty key. Callers
// can thus tell "no centre" (null) from "the centre knows no subject" (a pointer to the empty
// key).
std::shared_ptr<STKPTR> SharedKey(STKPTR key) { return std::make_shared<STKPTR>(std::move(key)); }

}  // namespace

OptionsDataSvc::OptionsDataSvc() : OptionsDataSvc(DataCenterRegistry::Instance(), CalculatorRegistry::Instance()) {}

// Only references are stored, so both registries must outlive the service.
OptionsDataSvc::OptionsDataSvc(DataCenterRegistry& centres, CalculatorRegistry& calculators)
    : ServiceInterface(ServiceName, 1), m_centres(centres), m_calculators(calculators)
{
}

// Every options operation here starts with this call and must test the result before use. Asking
// the registry each time means that a centre replaced through RecreateDataCenter is not held on to
// between calls.
Utility::Handle<OptionsDataCenter> OptionsDataSvc::OptionsCentre()
{
    const DataCenterRegistry::CentreHandle centre = m_centres.Get(DataCenterRegistry::OptionsType);
    // The registry hands out centres by their common base. The cast gives null both for an empty
    // handle and for a centre of another class, so callers have one case to test.
    return Utility::Handle<OptionsDataCenter>(dynamic_cast<OptionsDataCenter*>(centre.get()));
}

// Reaches every centre the registry reinitialises, not just the options centre.
void OptionsDataSvc::ResetDataCenters() { m_centres.ReinitAll(); }

void OptionsDataSvc::RecreateDataCenter(std::int32_t type) { m_centres.Recreate(type); }

std::vector<std::wstring> OptionsDataSvc::GetGroupsOfKind(std::int32_t kind)
{
    const auto centre = OptionsCentre();
    return centre ? centre->GetGroupsOfKind(kind) : std::vector<std::wstring> {};
}

std::vector<std::wstring> OptionsDataSvc::GetAllGroups()
{
    const auto centre = OptionsCentre();
    return centre ? centre->GetAllGroups() : std::vector<std::wstring> {};
}

// The groups come in the order of the given kinds, and a kind listed twice contributes its groups
// twice, since nothing is sorted or merged here.
std::vector<std::wstring> OptionsDataSvc::GetGroupsOfKinds(const std::vector<std::int32_t>& kinds)
{
    // Taken once for the whole loop, so all kinds are answered by the same centre object. Each
    // GetGroupsOfKind call locks separately, though, so a rebuild may fall between two kinds.
    const auto centre = OptionsCentre();
    if (!centre) return {};
    std::vector<std::wstring> groups;
    for (const std::int32_t kind : kinds) {
        // Kept in a local because both iterators of the insert must come from the same vector; two
        // separate calls would give iterators of different lists.
        const std::vector<std::wstring> ofKind = centre->GetGroupsOfKind(kind);
        groups.insert(groups.end(), ofKind.begin(), ofKind.end());
    }
    return groups;
}

std::vector<std::wstring> OptionsDataSvc::GetGroupMonths(const std::wstring& group)
{
    const auto centre = OptionsCentre();
    return centre ? centre->GetGroupMonths(group) : std::vector<std::wstring> {};
}

std::vector<STKPTR> OptionsDataSvc::GetSeriesOptionsOf(const std::wstring& group, const std::wstring& month)
{
    const auto centre = OptionsCentre();
    return centre ? centre->GetSeriesOptionsOf(group, month) : std::vector<STKPTR> {};
}

std::vector<STKPTR> OptionsDataSvc::GetSeriesOptions(const std::wstring& seriesKey)
{
    const auto centre = OptionsCentre();
    return centre ? centre->GetSeriesOptions(seriesKey) : std::vector<STKPTR> {};
}

std::vector<STKPTR> OptionsDataSvc::GetSubjects()
{
    const auto centre = OptionsCentre();
    return centre ? centre->GetSubjects() : std::vector<STKPTR> {};
}

std::vector<STKPTR> OptionsDataSvc::GetOptionsOfSubject(const STKPTR& subject)
{
    const auto centre = OptionsCentre();
    return centre ? centre->GetOptionsOfSubject(subject) : std::vector<STKPTR> {};
}

std::shared_ptr<STKPTR> OptionsDataSvc::GetSubjectStock(const STKPTR& option)
{
    const auto centre = OptionsCentre();
    return centre ? SharedKey(centre->GetSubjectStock(option)) : nullptr;
}

std::shared_ptr<STKPTR> OptionsDataSvc::FindSeriesSubjectOf(const std::wstring& group, const std::wstring& month)
{
    const auto centre = OptionsCentre();
    return centre ? SharedKey(centre->FindSeriesSubjectOf(group, month)) : nullptr;
}

std::shared_ptr<STKPTR> OptionsDataSvc::FindSeriesSubject(const std::wstring& seriesKey)
{
    const auto centre = OptionsCentre();
    return centre ? SharedKey(centre->FindSeriesSubject(seriesKey)) : nullptr;
}

std::wstring OptionsDataSvc::GetSeriesKeyOfOption(const STKPTR& option)
{
    const auto centre = OptionsCentre();
    return centre ? centre->GetSeriesKeyOfOption(option) : std::wstring();
}

OptionInfo OptionsDataSvc::GetOptionInfo(const STKPTR& option)
{
    const auto centre = OptionsCentre();
    return centre ? centre->GetOptionInfo(option) : OptionInfo();
}

void OptionsDataSvc::SetOptionData(const STKPTR& option, const void* data, std::int32_t offset, std::int32_t length)
{
    // The centre's true or false is dropped here: a write outside the permitted bytes, or for an
    // option without a record, passes unnoticed by the caller.
    if (const auto centre = OptionsCentre()) centre->SetOptionData(option, data, offset, length);
}

void OptionsDataSvc::SetExpiryDates(const STKPTR& option, const Utility::VirDate& date)
{
    if (const auto centre = OptionsCentre()) centre->SetExpiryDates(option, date);
}

bool OptionsDataSvc::IsOption(const STKPTR& stock)
{
    const auto centre = OptionsCentre();
    return centre && centre->IsOption(stock);
}

bool OptionsDataSvc::IsOptionSubject(const STKPTR& stock)
{
    const auto centre = OptionsCentre();
    return centre && centre->IsOptionSubject(stock);
}

double OptionsDataSvc::GetOptionRiskFreeRate()
{
    const auto centre = OptionsCentre();
    // The fallback is the rate a new centre starts with, 3.5 percent, so pricing code still gets a
    // usable number rather than 0.
    return centre ? centre->GetRiskFreeRate() : OptionsDataCenter::InitialRiskFreeRate;
}

// Pairs the calls and puts of one series by strike. Rows are appended in ascending strike order
// after whatever the caller's vector already holds, and a series without options adds none.
void OptionsDataSvc::BuildOptionStockMap(const std::wstring& group, const std::wstring& month,
                                         std::vector<OptionTQuoteRow>* rows)
{
    if (!rows) return;
    // The ordered map does both the pairing and the sorting. Its integer key makes strikes match
    // exactly, which double prices would not guarantee.
    std::map<std::int32_t, OptionTQuoteRow> byStrike;
    // The list is a copy, and no lock is held across the loop. A rebuild in the meantime can leave
    // an option without its record, which the test on the underlying code then skips.
    for (const STKPTR& option : GetSeriesOptionsOf(group, month)) {
        const OptionInfo record = GetOptionInfo(option);
        // A default record: the centre has none for this option.
        if (record.UnderlyingCode.empty()) continue;
        const std::int32_t callPut = record.CallPut();
        // Must come before the map is indexed, or an option without a side would leave a row with
        // neither call nor put.
        if (callPut == 0) continue;
        const std::int32_t strike = GetStrikeValue(option);
        // The first option at a strike creates the row and the second finds it: a call and a put
        // at 3800 end up in one row. If only one side exists, the other key keeps its default. A
        // further option with the same strike and side replaces the earlier one.
        OptionTQuoteRow& row = byStrike[strike];
        row.Key = strike;
        (callPut < 0 ? row.Call : row.Put) = option;
    }
    // Moving out of the map is fine because it is discarded right after.
    for (auto& [strike, row] : byStrike) rows->push_back(std::move(row));
}

}  // namespace Veko
