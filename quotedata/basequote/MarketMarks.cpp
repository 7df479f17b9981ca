/*
 * Lays configured knowledge over the market table: which stocks are leading indices, short names
 * for items, and main-contract marks. The leading-index list is parsed from an INI file on demand
 * and shared as a JSON unit in the service container, so later calls read the unit and not the
 * file. Clearing writes mark 0 and marking writes 1 or 2, just for the stocks given, so older
 * marks stay until cleared.
 */
#include "basequote/MarketMarks.h"

#include "basequote/IniReaders.h"
#include "blocks/BlockMgr.h"
#include "quotetables/ItemOps.h"
#include "quotetables/lookup/StockLookup.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/util/TextSplit.h"

namespace Veko::BaseQuote {
namespace {

using Guard = std::lock_guard<Utility::RecMutex>;

constexpr const wchar_t* DomesticFuturesAddress = L"jpath://KRLP/Veko/Quote/Common/MarketCollections/国内期货";
constexpr int MainContractFlag = 77;
// Longer values never fitted the settings reader and stay refused, though reads are whole now.
constexpr std::size_t MaxLeadingIndexValue = 2047;

std::wstring LeadingIndexFile() { return GetCfgFolder() + L"/spconfig.ini"; }

// Empty both when the name is free and when the service under it is not a JsonDataUnit;
// RebuildSettings tells the two cases apart.
Utility::Handle<Utility::JsonDataUnit> FindSettings(Interface::ContainerI& container)
{
    return Utility::Handle<Utility::JsonDataUnit>::DynamicCast(container.GetService(LeadingIndexUnitName));
}

Json::Value ReadLeadingIndices()
{
    const std::wstring file = LeadingIndexFile();
    // Stays null when no key qualifies. The settings are still marked valid, so an absent file is
    // not read again on every call, and IsLeadingIndexStock answers false for the non-array.
    Json::Value stocks;
    for (const std::wstring& key : ReadIniKeys(file, L"LXIDX")) {
        const std::wstring value = ReadIniString(file, L"LXIDX", key, L"");
        if (value.empty() || value.size() >= MaxLeadingIndexValue) continue;
        std::vector<std::wstring> parts;
        SplitText(value, L",", parts);
        if (parts.size() < 2) continue;
        // A value such as "5,ABC,x" gives market 5 and code ABC; parts after the second are
        // ignored, and a market part that is no number reads as 0.
        const int marketId = static_cast<int>(std::wcstol(parts[0].c_str(), nullptr, 10));
        stocks.append(STKPTR(marketId, parts[1], -1, -1).ToJson());
    }
    Json::Value settings(Json::objectValue);
    settings[L"Valid"] = true;
    settings[L"Stocks"] = stocks;
    return settings;
}

void RebuildSettings(Interface::ContainerI& container)
{
    Json::Value settings = ReadLeadingIndices();
    if (const auto unit = FindSettings(container)) {
        unit->SetData(std::move(settings));
        return;
    }
    // A service still found here is of another type and has to make way before the unit takes the
    // name.
    if (container.GetService(LeadingIndexUnitName)) container.UnregisterService(LeadingIndexUnitName);
    container.RegisterService(LeadingIndexUnitName,
                              Utility::Handle<Utility::Shared>(new Utility::JsonDataUnit(settings)));
}

}  // namespace

bool IsLeadingIndexStock(const STKPTR& stock)
{
    const auto container = GetContainer();
    if (!container) return false;
    auto unit = FindSettings(*container);
    // Comparing whole values means a missing `Valid`, or one that is text or a number, leads to a
    // rebuild instead of raising.
    if (!unit || unit->GetData()[L"Valid"] != Json::Value(true)) {
        RebuildSettings(*container);
        unit = FindSettings(*container);
    }
    if (!unit) return false;
    // The copy keeps `stocks` valid even if the unit is given new data while the loop runs.
    const Json::Value settings = unit->GetData();
    const Json::Value& stocks = settings[L"Stocks"];
    if (!stocks.isArray()) return false;
    for (const Json::Value& element : stocks) {
        STKPTR listed;
        listed.FromJson(element);
        if (listed.MarketID == stock.MarketID && UpperCode(listed.VKCode) == UpperCode(stock.VKCode)) return true;
    }
    return false;
}

void LoadShortNames(MarketTable& table)
{
    const std::wstring file = GetCfgFolder() + L"/ShortName.ini";
    const std::set<std::wstring> sections = ReadIniSectionNames(file);
    if (sections.empty()) return;
    Guard tableLock(table.TableLock);
    for (const std::wstring& section : sections) {
        const Json::Value prefixes = ReadIniSection(file, section);
        if (prefixes.isNull()) continue;
        MarketRecord* market = table.FindMarketWithCode(section);
        if (!market) continue;
        Guard items(market->ItemsLock);
        market->ApplyNamePrefixes(prefixes);
    }
}

void MarkMainContracts(const std::vector<STKPTR>& stocks, const FuturesBaseDataSource& baseData, MarketTable& table)
{
    QuoteTables::StockLookup lookup(table);
    QuoteTables::ItemOps items(table);
    for (STKPTR stock : stocks) {
        const Json::Value data = baseData(stock);
        if (data.isNull()) continue;
        const auto item = lookup.GetItemData(stock);
        if (!item) continue;
        const Json::Value& flag = data[L"2005"];
        // The isInt test keeps asInt from raising on text; a missing flag or any value but 77
        // gives mark 2.
        item->MainContractMark = flag.isInt() && flag.asInt() == MainContractFlag ? 1 : 2;
        items.SetItemData(stock, *item);
    }
}

void BuildMainContractsBlock(const BlockMgr& blocks, const FuturesBaseDataSource& baseData, MarketTable& table)
{
    const auto block = blocks.FindBlock(L"Special_1000");
    if (block) MarkMainContracts(block->GetStocks(), baseData, table);
}

void ClearMainContractMarks(MarketTable& table)
{
    Json::Value markets;
    if (const auto container = GetContainer()) markets = container->GetJPathValue(DomesticFuturesAddress, Json::Value());
    // An empty array counts as configured and clears nothing; the built-in ids serve only when
    // there is no container or the value is no array.
    if (!markets.isArray()) {
        markets = Json::Value(Json::arrayValue);
        for (const int id : { 2000, 2001, 2100, 2101, 2200, 2201, 2300, 2400, 2401, 2500, 2501 }) markets.append(id);
    }
    Guard tableLock(table.TableLock);
    for (int index = 0; index < table.GetMarketCount(); ++index) {
        MarketRecord* market = table.GetMarketAt(index);
        bool listed = false;
        // JSON equality compares type as well as value: the number 2000 matches market 2000, the
        // text "2000" does not.
        for (const Json::Value& id : markets) listed = listed || id == Json::Value(market->Base.MarketID);
        if (!listed) continue;
        Guard items(market->ItemsLock);
        for (int i = 0; i < market->GetItemCount(); ++i) market->GetItem(i)->Data.MainContractMark = 0;
    }
}

void ResetMarkets(MarketTable& table)
{
    Guard tableLock(table.TableLock);
    table.ClearMarkets();
}

}  // namespace Veko::BaseQuote
