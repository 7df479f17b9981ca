/*
 * Keeps the user's strategies as one JSON object per database unit and reads them back into
 * strategy rows. Saving and loading share the member names and the rule that every value is a
 * text, so a change to one direction needs the same change in the other. The unit's name ties the
 * two together: it is created on saving, becomes the row's group identifier on loading, and is
 * what a delete is given.
 */
#include "options/strategy/legs/CustomStrategyStore.h"

#include <map>

#include "options/strategy/graphs/DlgOptStgySetName.h"
#include "platform/crt.h"
#include "sdk/component/DatabaseI.h"
#include "sdk/component/DatabaseServiceI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/util/ModuleInfo.h"
#include "sdk/util/TextFormat.h"

namespace zrfunc::stgy {

namespace {

// Longest texts a row accepts, in characters. A longer one refuses the whole record instead of
// being cut: a name of 15 passes, one of 16 does not.
constexpr std::size_t StoredLongestCode = 31;
constexpr std::size_t StoredLongestName = 15;

Veko::Utility::Handle<Veko::Interface::DatabaseI> OpenStoredStrategies()
{
    const auto service = Veko::Kernel::GetNamedService<Veko::Interface::DatabaseServiceI, L"Database">();
    return service ? service->OpenStorage(CustomStrategyDatabase, Json::Value()) : Veko::Utility::Handle<Veko::Interface::DatabaseI>();
}

// The members whose values are texts.
std::map<std::wstring, std::wstring> StoredTextMembers(const Json::Value& stored)
{
    std::map<std::wstring, std::wstring> texts;
    if (!stored.isObject()) return texts;
    for (const std::wstring& name : stored.getMemberNames())
        if (stored[name].isString()) texts[name] = stored[name].asString();
    return texts;
}

// A missing member and a text that starts with no number both give 0, so an absent "size" is
// refused by the leg count check.
int StoredNumberOf(const std::map<std::wstring, std::wstring>& texts, const std::wstring& key)
{
    const auto found = texts.find(key);
    return found == texts.end() ? 0 : _wtoi(found->second.c_str());
}

}  // namespace

Json::Value CustomStrategyToJson(const std::vector<OrderLeg>& legs, const std::wstring& name, const std::wstring& groupId)
{
    Json::Value stored(Json::objectValue);
    stored[L"szGroupID"] = groupId;
    stored[L"size"] = FormatText(L"%d", static_cast<int>(legs.size()));
    stored[L"strategyName"] = name;
    for (std::size_t i = 0; i < legs.size(); ++i) {
        const int n = static_cast<int>(i);
        stored[FormatText(L"STK%d", n)] = legs[i].Key.ToStock().ToText();
        // The character goes out as its decimal code, '1' as "49", and the loader casts that
        // number back to a character.
        stored[FormatText(L"BS%d", n)] = FormatText(L"%d", static_cast<int>(static_cast<unsigned char>(legs[i].BS)));
        stored[FormatText(L"Volume%d", n)] = FormatText(L"%d", legs[i].Volume);
        stored[FormatText(L"BDFlag%d", n)] = FormatText(L"%d", legs[i].BDFlag);
    }
    return stored;
}

bool CustomStrategyFromJson(const Json::Value& stored, const std::wstring& unitName, StrategyRecord& out)
{
    const auto texts = StoredTextMembers(stored);
    const int count = StoredNumberOf(texts, L"size");
    // Must stay ahead of the loop, since the count indexes the record's per-leg arrays.
    if (count <= 0 || count > MaxStrategyLegs) return false;
    StrategyRecord record;
    record.LegCount = count;
    // The unit's own name: a "szGroupID" edited to name another unit must not make a delete
    // take that other strategy.
    record.GroupID = unitName;
    const auto name = texts.find(L"strategyName");
    const std::wstring shown = name == texts.end() ? std::wstring(L"自定义策略") : name->second;
    if (shown.size() > StoredLongestName) return false;
    CopyCut(record.Name, shown);
    for (int i = 0; i < count; ++i) {
        const auto key = texts.find(FormatText(L"STK%d", i));
        // A leg without its "STK%d" member keeps market -1 and an empty code, and stays in the
        // record as such.
        Veko::STKPTR stock(-1, L"");
        if (key != texts.end()) stock.FromText(key->second);
        if (stock.VKCode.size() > StoredLongestCode) return false;
        record.Legs[i] = ContractKey(stock.MarketID, stock.VKCode);
        record.BS[i] = static_cast<char>(StoredNumberOf(texts, FormatText(L"BS%d", i)));
        record.Volume[i] = StoredNumberOf(texts, FormatText(L"Volume%d", i));
        record.BDFlag[i] = StoredNumberOf(texts, FormatText(L"BDFlag%d", i));
    }
    // Assigned only once every leg has passed, so a refusal leaves the caller's record as it was.
    out = record;
    return true;
}

void SaveCustomStrategy(const std::vector<OrderLeg>& legs, const std::wstring& defaultName)
{
    const auto database = OpenStoredStrategies();
    if (!database) return;
    const std::wstring unitName = CreateGuidString();
    const auto unit = database->OpenUnit(unitName, Json::Value());
    if (!unit) return;
    // The dialog comes after the database and the unit are at hand, so nobody is asked for a name
    // that could not be stored.
    CDlgOptStgySetName dialog;
    dialog.name = defaultName;
    if (dialog.DoModal() != IDOK) return;
    unit->SetData(CustomStrategyToJson(legs, dialog.name, unitName));
}

std::vector<StrategyRecord> LoadCustomStrategies()
{
    std::vector<StrategyRecord> records;
    const auto database = OpenStoredStrategies();
    if (!database) return records;
    const Json::Value names = database->GetUnits(Json::Value());
    if (!names.isArray()) return records;
    for (const Json::Value& name : names) {
        if (!name.isString()) continue;
        const auto unit = database->OpenUnit(name.asString(), Json::Value());
        StrategyRecord record;
        // A unit that cannot be opened or read is passed over and the rest still load.
        if (unit && CustomStrategyFromJson(unit->GetData(), name.asString(), record)) records.push_back(record);
    }
    return records;
}

bool DeleteCustomStrategy(const std::wstring& groupId)
{
    const auto database = OpenStoredStrategies();
    if (!database) return false;
    database->RemoveUnit(groupId, Json::Value());
    return true;
}

}  // namespace zrfunc::stgy
