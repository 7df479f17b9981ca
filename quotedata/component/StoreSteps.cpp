/*
 * Turns the text sections of downloaded settings into JSON and publishes them in the container,
 * and walks the market table to save or restore quote snapshots. The two conversions depend on
 * nothing but the section they are given, while ApplyDownloadedRates adds the file reading and the
 * publishing. Both snapshot walks go through ForEachMarket, which keeps the table locked from the
 * first market to the last.
 */
#include "component/StoreSteps.h"

#include <mutex>
#include <string>
#include <vector>

#include "basequote/IniReaders.h"
#include "blocks/ServerVirtualStockMap.h"
#include "futures/FuturesInfo.h"
#include "platform/crt.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/kernel/ContainerI.h"
#include "tables/MarketTable.h"

namespace Veko::DataMgr {

namespace {

using Guard = std::lock_guard<Utility::RecMutex>;

std::wstring Text(const Json::Value& value) { return value.isString() ? value.asString() : std::wstring(); }

// Every part, empty ones included.
std::vector<std::wstring> SplitAtBars(const std::wstring& text)
{
    // "a||b" gives "a", "" and "b"; an empty text gives one empty part, so the result is never
    // empty.
    std::vector<std::wstring> parts;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t bar = text.find(L'|', begin);
        parts.push_back(text.substr(begin, bar == std::wstring::npos ? std::wstring::npos : bar - begin));
        if (bar == std::wstring::npos) return parts;
        begin = bar + 1;
    }
}

template <class Step>
void ForEachMarket(Step step)
{
    MarketTable& table = MarketTable::Instance();
    // Each step runs with TableLock held, so file work in a step keeps other users of that lock
    // waiting until the walk ends.
    Guard tableGuard(table.TableLock);
    for (int index = 0; index < table.GetMarketCount(); ++index) {
        if (MarketRecord* market = table.GetMarketAt(index)) step(*market);
    }
}

std::wstring CfgFile(const wchar_t* name) { return GetCfgFolder() + L"/" + name; }

void Publish(const wchar_t* address, Json::Value value)
{
    // Without a container the value is dropped.
    if (const auto container = GetContainer()) container->SetJPathValue(address, std::move(value));
}

}  // namespace

void SaveQuoteSnapshots()
{
    ForEachMarket([](MarketRecord& market) { market.SaveQuoteSnapshot(); });
}

void RestoreQuoteSnapshots()
{
    ForEachMarket([](MarketRecord& market) { market.LoadQuoteSnapshot(); });
}

Json::Value ForexRatesFrom(const Json::Value& section)
{
    Json::Value rates(Json::objectValue);
    if (!section.isObject()) return rates;
    // A value that is not a string reads as empty text and so becomes 0.
    for (const std::wstring& key : section.getMemberNames()) rates[key] = _wtof(Text(section[key]).c_str());
    return rates;
}

Json::Value UnitConversionsFrom(const Json::Value& section)
{
    Json::Value conversions(Json::objectValue);
    if (!section.isObject()) return conversions;
    for (const std::wstring& key : section.getMemberNames()) {
        const std::vector<std::wstring> parts = SplitAtBars(Text(section[key]));
        // "7.8|USD|HKD|2|M" has five parts and gives rate 7.8, foreign unit "USD", local unit
        // "HKD", ConversionDeci 2 and type "M"; "7.8|USD|HKD|2" has four, and its key is left out.
        // The test comes before conversions[key], which would already add an entry.
        if (parts.size() != 5) continue;
        Json::Value& entry = conversions[key];
        entry[L"ConversionRate"] = _wtof(parts[0].c_str());
        entry[L"ForeignUnit"] = parts[1];
        entry[L"LocalUnit"] = parts[2];
        entry[L"ConversionDeci"] = _wtoi(parts[3].c_str());
        entry[L"ConversionType"] = parts[4];
    }
    return conversions;
}

void ApplyDownloadedRates()
{
    const Json::Value forex = BaseQuote::ReadIniSection(CfgFile(L"forex.ini"), L"FOREX");
    // Both tests look at the section as read, before conversion, and either setting can be
    // published without the other.
    if (!forex.empty()) Publish(ForexRateAddress, ForexRatesFrom(forex));
    const Json::Value units = BaseQuote::ReadIniSection(CfgFile(L"forfur.ini"), L"PARAM");
    if (!units.empty()) Publish(UnitConversionAddress, UnitConversionsFrom(units));
}

void LoadMarketInfoFiles()
{
    ServerVirtualStockMap::Instance().LoadFile();
    FuturesInfo::Instance().Load();
}

}  // namespace Veko::DataMgr
