// The futures variety descriptions ("CNFuturesInfo.json", "CMEFuturesInfo.json" and the files of
// "DataIndex.json"): the input decoded as JSON and taken as both named files and as the combined
// descriptions, over a market table of two exchanges; every description is then found again by
// its variety, through its exchange's market when it names one.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "futures/FuturesInfo.h"
#include "sdk/json/exceptions.h"
#include "sdk/json/reader.h"
#include "sdk/util/JsonGetters.h"
#include "tables/MarketTable.h"

namespace {

Veko::MarketTable& Markets()
{
    static Veko::MarketTable* table = [] {
        auto* made = new Veko::MarketTable;
        for (const auto& [id, code] : { std::pair { 2000, L"SHFE" }, std::pair { 2300, L"CFFEX" } }) {
            Veko::MarketRecord record;
            record.Base.MarketID = id;
            record.Base.Code = code;
            made->AddMarket(std::move(record));
        }
        return made;
    }();
    return *table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using Veko::FuturesInfo;
    Json::Value document;
    try {
        const char* begin = reinterpret_cast<const char*>(data);
        if (!Json::Reader().parseUtf8(begin, begin + size, document)) return 0;
    } catch (const Json::RuntimeError&) {
        return 0;
    }
    FuturesInfo info(Markets());
    info.StoreFuturesFile(document, FuturesInfo::CNFileName);
    info.StoreFuturesFile(document, FuturesInfo::CMEFileName);
    info.StoreFuturesFile(document, L"../DataIndex.json");
    info.BuildGroupInfo(document);
    if (!document.isArray() && !document.isObject()) return 0;
    for (const Json::Value& description : document) {
        const std::wstring variety = JsonGetWString(description, L"2004", L"");
        if (info.GetFuturesInfo(FuturesInfo::CNFileName, variety).isNull()) std::abort();
        if (info.GetFuturesInfo(FuturesInfo::CMEFileName, variety).isNull()) std::abort();
        if (!info.GetFuturesInfo(L"../DataIndex.json", variety).isNull()) std::abort();
        const Veko::MarketRecord* market = Markets().FindMarketWithCode(JsonGetWString(description, L"12", L""));
        if (market && info.GetGroupInfo(market->Base.MarketID, variety).isNull()) std::abort();
    }
    return 0;
}
