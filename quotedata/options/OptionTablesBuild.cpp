// The rebuild of the options data centre: one record per option of the option markets' base
// data, then the groups, months and series of the subjects.
#include <cmath>
#include <limits>
#include <mutex>

#include "basequote/IniReaders.h"
#include "extdata/ExtDataMgr.h"
#include "options/OptionKinds.h"
#include "options/OptionsCalculator.h"
#include "options/OptionsDataCenter.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/kernel/ContainerAccess.h"
#include "platform/crt.h"
#include "sdk/kernel/JPath.h"
#include "sdk/util/JsonGetters.h"
#include "tables/MarketTable.h"

namespace Veko {

namespace {

using Guard = std::lock_guard<Utility::RecMutex>;
using namespace OptionKinds;

constexpr const wchar_t* BaseDataType = L"OptionBaseData";
// A rate text of this length or longer is ignored, and the rate in use stays.
constexpr std::size_t MaxRateTextLength = 32;
constexpr std::int32_t ShanghaiMarket = 1000;
constexpr std::int32_t ShenzhenMarket = 1001;

// An integer member of one option's base data entry; a member that is absent or not an integer
// gives the fallback (an integral real does not count here).
std::int32_t IntMember(const Json::Value& entry, const wchar_t* key, std::int32_t fallback)
{
    // entry must be a JSON object, which AddOption checks first; a key that is absent reads as
    // null and so takes the fallback.
    const Json::Value& value = entry[key];
    return value.isInt() ? value.asInt() : fallback;
}

struct TypeFilter {
    bool futures { true };
    bool stocks { true };
    bool indices { true };

    // Kinds 150 and 151 can make a market an option market but fall through to false here, so
    // their instruments get no record.
    bool Accepts(std::int32_t kind) const
    {
        if (kind == FuturesOptions) return futures;
        if (kind == StockOptions) return stocks;
        if (kind == IndexOptions || kind == IndexOptionsToo) return indices;
        return false;
    }
};

// A switch that is absent counts as true, so without any configuration all option types are built.
TypeFilter ReadTypeFilter()
{
    const Json::Value filter = GetJPathValue(OptionsDataCenter::TypeFilterAddress);
    return { JsonGetBool(filter, L"FutureOptions", true), JsonGetBool(filter, L"StockOptions", true),
             JsonGetBool(filter, L"StockIndexOptions", true) };
}

// "300ETF" names two funds; the subject's market tells which.
std::wstring DisplayNameOf(const std::wstring& name, std::int32_t subjectMarketId)
{
    if (name.find(L"300ETF") == std::wstring::npos) return name;
    return subjectMarketId == ShanghaiMarket ? L"沪300ETF" : L"深300ETF";
}

// Gives at least one part, and empty parts are kept: "a." gives "a" and "", and a text without the
// separator comes back whole. Callers can therefore check the number of parts exactly.
std::vector<std::wstring> SplitAt(const std::wstring& text, wchar_t separator)
{
    std::vector<std::wstring> parts;
    std::size_t from = 0;
    for (std::size_t at = text.find(separator); at != std::wstring::npos; at = text.find(separator, from)) {
        parts.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    parts.push_back(text.substr(from));
    return parts;
}

// The strike written in an option's name such as 50ETF购3月2500A: the number between "月" and
// the first letter from A to L after it. False when the name does not carry one.
bool StrikeFromName(const std::wstring& name, std::int32_t& strike)
{
    const std::size_t month = name.find(L'月');
    if (month == std::wstring::npos || month < 1) return false;
    // Starts two past "月" so that at least one character lies between it and the letter. In
    // 50ETF购3月2500A "月" is at 7 and the A at 12, so the four characters from 8 on, "2500", are
    // read.
    for (std::size_t at = month + 2; at < name.size(); ++at) {
        if (name[at] >= L'A' && name[at] <= L'L') {
            strike = LeadingNumber(name.substr(month + 1, at - month - 1));
            return true;
        }
    }
    return false;
}

// Capped at nine digits, because 1000000000 is the largest power of ten that fits 32 bits; zero or
// negative digits give 1.
std::int32_t PowerOfTen(std::int32_t digits)
{
    std::int32_t value = 1;
    for (std::int32_t i = 0; i < digits && i < 9; ++i) value *= 10;
    return value;
}

// The instrument at the key's market and position, or null.
const ItemRecord* ItemAt(const MarketTable& table, const STKPTR& key)
{
    // A key carries its position from when it was made, so the position is checked against the
    // present item count before it is used.
    const MarketRecord* market = table.FindMarket(key.MarketID);
    if (!market || key.Serial < 0 || key.Serial >= market->GetItemCount()) return nullptr;
    return market->GetItem(key.Serial);
}

STKPTR KeyOf(const MarketRecord& market, const BaseItemData& item)
{
    return STKPTR(market.Base.MarketID, item.VKCode, market.Base.Market, item.Serial);
}

// Holds the unit's lock for as long as the JSON value is read. The pointer from Lock() belongs to
// that lock, so Value() must not be kept beyond this object, and the unit has to outlive it.
class JsonUnitReadLock {
public:
    explicit JsonUnitReadLock(const Utility::JsonDataUnit& unit) : m_unit(unit), m_value(unit.Lock()) {}
    ~JsonUnitReadLock() { m_unit.Unlock(); }
    JsonUnitReadLock(const JsonUnitReadLock&) = delete;
    JsonUnitReadLock& operator=(const JsonUnitReadLock&) = delete;
    const Json::Value& Value() const { return *m_value; }

private:
    const Utility::JsonDataUnit& m_unit;
    const Json::Value* m_value;
};

}  // namespace

// What one rebuild carries from the option pass to the subject pass.
struct OptionTablesBuild {
    // Filled only at the end of AddOption, so each subject here has at least one stored option.
    OptionsDataCenter::StockSet subjects;
    // Series markers ("3027") by the subject code they were given for.
    std::map<std::wstring, std::wstring> markers;
};

// Old tables are cleared before the new ones are built, so a build that gives up early leaves them
// empty. m_lock is taken again inside both calls below, which works only because the mutex is
// recursive.
void OptionsDataCenter::Reinit()
{
    ++m_reinits;
    Clear();
    Guard guard(m_lock);
    BuildOptionTables();
    LoadRiskFreeRate(GetCfgFolder() + L"/forex.ini");
}

void OptionsDataCenter::LoadRiskFreeRate(const std::wstring& iniPath)
{
    // The value is a percentage, which PrepareValuation divides by 100. Text that _wtof cannot
    // read as a number sets the rate to 0.
    const std::wstring text = BaseQuote::ReadIniString(iniPath, L"FOREX", L"RISKFREE", L"");
    Guard guard(m_lock);
    if (text.size() >= MaxRateTextLength) return;
    m_riskFreeRate = _wtof(text.c_str());
}

// Locks are taken in the order m_lock, table lock, then the items lock of one market at a time;
// code that takes more than one of them must keep this order to avoid a deadlock.
void OptionsDataCenter::BuildOptionTables()
{
    Guard guard(m_lock);
    const TypeFilter filter = ReadTypeFilter();
    const auto calendar = Kernel::GetNamedService<Interface::TimeServiceI, L"TimeSvc">();
    if (!calendar) return;
    const OptionsCalculator* calculator = Calculator();
    if (!calculator) return;

    OptionTablesBuild build;
    Guard tableGuard(m_table.TableLock);
    for (const std::int32_t marketId : m_table.GetMarketIDs()) {
        if (!calculator->IsOptionMarket(marketId)) continue;
        MarketRecord* market = m_table.FindMarket(marketId);
        if (!market || market->GetItemCount() == 0) continue;
        Guard itemsGuard(market->ItemsLock);
        DataKey baseDataKey;
        // The base data of a whole market is stored under the key of its first instrument, which
        // is why an empty market is skipped above.
        baseDataKey.Stock = KeyOf(*market, market->GetItem(0)->Data);
        baseDataKey.DataType = BaseDataType;
        const auto unit = m_extData.GetExtDataUnit(baseDataKey);
        if (!unit) continue;
        const Utility::JsonDataUnit& constUnit = *unit;
        // Declared after unit, so it is destroyed first and unlocks while the handle still keeps
        // the unit alive.
        JsonUnitReadLock baseData(constUnit);
        if (!baseData.Value().isObject()) continue;
        for (int index = 0; index < market->GetItemCount(); ++index) {
            const BaseItemData& item = market->GetItem(index)->Data;
            const std::int32_t kind = market->GetGroupFlag(item.GroupID);
            // The base data is an object keyed by instrument code; an instrument without an entry
            // there gets no record.
            if (!filter.Accepts(kind) || !baseData.Value().isMember(item.VKCode)) continue;
            AddOption(build, KeyOf(*market, item), item, kind, baseData.Value()[item.VKCode], *calculator, *calendar);
        }
    }
    // Must wait until all markets are done: a subject's options and its series marker are complete
    // only then, and the options may come from more than one market.
    AddSubjectGroups(build);
}

// Turns one base data entry into a record. Each failed check returns before the record is stored,
// but the entry in m_optionSubjects and, for index options, the group name are written earlier and
// remain even when no record follows.
void OptionsDataCenter::AddOption(OptionTablesBuild& build, const STKPTR& option, const BaseItemData& item,
                                  std::int32_t kind, const Json::Value& entry, const OptionsCalculator& calculator,
                                  Interface::TimeServiceI& calendar)
{
    if (!entry.isObject()) return;
    // The subject is written as code and market code around a single dot: "m2405.X" gives "m2405"
    // and "X". No dot, a second dot or an empty code rejects the option.
    const std::vector<std::wstring> subjectParts = SplitAt(JsonGetWString(entry, L"3001", L""), L'.');
    if (subjectParts.size() != 2 || subjectParts[0].empty()) return;
    const MarketRecord* subjectMarket = m_table.FindMarketWithCode(subjectParts[1]);
    if (!subjectMarket) return;
    const int subjectIndex = subjectMarket->FindItemIndex(subjectParts[0]);
    if (subjectIndex < 0) return;
    const BaseItemData& subjectItem = subjectMarket->GetItem(subjectIndex)->Data;
    const STKPTR subject = KeyOf(*subjectMarket, subjectItem);

    if (kind == IndexOptions || kind == IndexOptionsToo) m_subjectGroups[kind].insert(LettersBeforeDigit(item.VKCode));

    OptionInfo record;
    if (subject.MarketID < 0) return;
    m_optionSubjects[option] = subject;
    record.SetSubjectMarket(static_cast<std::int16_t>(subject.MarketID));
    record.SetKind(kind);
    record.UnderlyingCode = subjectParts[0];

    // The base data uses 0 for call and 1 for put, the record -1 and 1. The fallback -1 makes a
    // missing value fail the test below.
    const std::int32_t callPut = IntMember(entry, L"3007", -1);
    if (callPut != 0 && callPut != 1) return;
    record.SetCallPut(callPut == 0 ? -1 : 1);
    const std::wstring callPutLetter = callPut == 0 ? L"C" : L"P";

    // A strike that does not fit the record's 32 bits would wrap into a wrong price.
    const double strike = std::trunc(JsonGetDouble(entry, L"3004", 0.0)) * subjectItem.PriceRate;
    // Written as a negated comparison so that NaN, for which every comparison is false, is
    // rejected as well.
    if (!(std::fabs(strike) <= std::numeric_limits<std::int32_t>::max())) return;
    record.SetStrikeValue(static_cast<std::int32_t>(strike));
    record.SetPriceRate(subjectItem.PriceRate);
    record.SetPriceDivisor(IntMember(entry, L"3006", 1));
    record.SetBaseVolatility(JsonGetDouble(entry, L"6", 0.0));
    if (entry[L"3027"].isString()) {
        record.MarkerText = entry[L"3027"].asString();
        // UnderlyingCode still holds the full subject code here, which AddFuturesSeries later
        // looks up; the stock and index branches replace it further down. If several options of a
        // subject carry a marker, the last one wins.
        if (!record.MarkerText.empty()) build.markers[record.UnderlyingCode] = record.MarkerText;
    }

    const std::int32_t expiry = IntMember(entry, L"3005", 0);
    if (expiry != 0) {
        // 20240315 splits into 2024, 315 / 100 = 3 and 315 % 100 = 15.
        record.SetExpiryDate(VirDate(expiry / 10000, expiry % 10000 / 100, expiry % 100));
        record.SetExpiryGiven(1);
    } else {
        // ExpiryGiven keeps its default 0, which marks the date as estimated.
        record.SetExpiryDate(calendar.GetLastTradingDate(option, true));
    }

    if (kind == FuturesOptions) {
        // For subject m2405 the group is "m" and a call's series text "m2405-C". The months and
        // series of futures options are not filled here but in AddFuturesSeries, which needs the
        // subject's complete option set.
        record.GroupName = LettersBeforeDigit(subjectParts[0]);
        record.SeriesText = subjectParts[0] + L"-" + callPutLetter;
        record.SetExerciseStyle(IntMember(entry, L"3003", 1));
    } else if (kind == StockOptions) {
        OptionsCalculator::CodeParts parts;
        calculator.SplitOptionCode(option, parts);
        // The parts are indexed up to 4 below, so a code that splits into fewer than the minimum
        // is dropped before that.
        if (parts.size() < OptionsCalculator::MinSplitParts) return;
        record.SeriesText = parts[0] + L"-" + parts[4] + L"-" + parts[1];
        record.UnderlyingCode = parts[0];
        const std::wstring displayName = DisplayNameOf(subjectItem.Name, subject.MarketID);
        m_groupMonths[displayName].insert(parts[4]);
        // Series are keyed by group name and month joined with "|"; the month has to be the same
        // text that goes into m_groupMonths, or a listed month would find no options.
        m_seriesOptions[displayName + L"|" + parts[4]].insert(option);
        record.GroupName = displayName;
        std::int32_t strikeValue = 0;
        if (!StrikeFromName(item.Name, strikeValue)) strikeValue = LeadingNumber(parts[2]);
        // Replaces the strike and rate set from the base data. The number in the name is already
        // scaled: 2500 with three decimals gets the rate 1000, which PrepareValuation turns back
        // into 2.5. Without a strike in the name, the third part of the split code is used.
        record.SetStrikeValue(strikeValue);
        record.SetPriceRate(subject.MarketID == ShenzhenMarket ? 1000 : PowerOfTen(subjectItem.Deci));
        record.SetExerciseStyle(IntMember(entry, L"3003", 0));
    } else {
        // IO2403-C-4000 gives the month "IO2403", the variety "IO" and the series text "IO2403-C".
        // Fewer than three parts, or a code starting with a digit and so without a variety, gives
        // no record.
        const std::vector<std::wstring> parts = SplitAt(item.VKCode, L'-');
        if (parts.size() < 3) return;
        const std::wstring variety = LettersBeforeDigit(parts[0]);
        if (variety.empty()) return;
        record.UnderlyingCode = parts[0];
        m_groupMonths[variety].insert(parts[0]);
        m_seriesOptions[variety + L"|" + parts[0]].insert(option);
        m_subjectGroups[kind].insert(variety);
        record.GroupName = variety;
        record.SeriesText = parts[0] + L"-" + parts[1];
        record.SetExerciseStyle(IntMember(entry, L"3003", 0));
    }

    // Comes after the branches because each sets the style with its own fallback. Style 0 puts
    // both dates on the expiry, style 1 only the end date; what is not set here stays a zero date.
    if (record.ExerciseStyle() == 0) {
        record.SetExerciseStartDate(record.ExpiryDate());
        record.SetExerciseEndDate(record.ExpiryDate());
    } else if (record.ExerciseStyle() == 1) {
        record.SetExerciseEndDate(record.ExpiryDate());
    }

    // From here on nothing can fail, so the record, the subject's option set, the held keys and
    // the build's subject list are all updated together. The subject is stored beside the record
    // because the record itself keeps only its market.
    m_optionRecords[option] = { std::move(record), subject };
    m_subjectOptions[subject].insert(option);
    m_heldKeys.Add(option);
    m_heldKeys.Add(subject);
    build.subjects.insert(subject);
}

// Sorts the subjects by the kind of their own group, not by that of their options. Subjects of
// kinds not named below, such as those of index options, add nothing here, as AddOption has
// already filed their groups.
void OptionsDataCenter::AddSubjectGroups(const OptionTablesBuild& build)
{
    for (const STKPTR& subject : build.subjects) {
        const MarketRecord* market = m_table.FindMarket(subject.MarketID);
        if (!market) continue;
        Guard itemsGuard(market->ItemsLock);
        const ItemRecord* item = ItemAt(m_table, subject);
        if (!item) continue;
        const std::int32_t kind = market->GetGroupFlag(item->Data.GroupID);
        const std::wstring& name = item->Data.Name;
        if (kind == 100) {
            AddFuturesSeries(subject, name, build);
        } else if (kind == 20 || (kind >= 30 && kind <= 33)) {
            m_subjectGroups[StockOptions].insert(DisplayNameOf(name, subject.MarketID));
        }
    }
}

// Files a future under its variety and gives it one series, or two when a marker was recorded for
// its code. A name that starts with a digit has no variety and is left out.
void OptionsDataCenter::AddFuturesSeries(const STKPTR& subject, const std::wstring& name,
                                         const OptionTablesBuild& build)
{
    const std::wstring group = LettersBeforeDigit(name);
    if (group.empty()) return;
    // The subject has options by now, so this finds its set and does not insert an empty one.
    const StockSet& options = m_subjectOptions[subject];
    const auto marker = build.markers.find(subject.VKCode);
    m_groupMonths[group].insert(name);
    m_subjectGroups[FuturesOptions].insert(group);
    if (marker == build.markers.end()) {
        m_seriesOptions[group + L"|" + name] = options;
        return;
    }

    const std::wstring call = marker->second + L"C";
    const std::wstring put = marker->second + L"P";
    StockSet plain;
    StockSet marked;
    for (const STKPTR& option : options) {
        const std::wstring& code = option.VKCode;
        // With marker "X", "m2405C3000" is plain and "m2405XC3000" marked. The second search
        // starts at 1, so a code with the marker only at its very start, like "XC3000", goes into
        // neither set.
        if (code.find(call) == std::wstring::npos && code.find(put) == std::wstring::npos) plain.insert(option);
        if (code.find(call, 1) != std::wstring::npos || code.find(put, 1) != std::wstring::npos) marked.insert(option);
    }
    m_seriesOptions[group + L"|" + name] = std::move(plain);
    // The marked options appear as a month of their own, such as "m2405X" beside "m2405", and the
    // series key below uses the same joined text.
    m_groupMonths[group].insert(name + marker->second);
    m_seriesOptions[group + L"|" + name + marker->second] = std::move(marked);
}

}  // namespace Veko
