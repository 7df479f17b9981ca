// The feeder's quote, name, market, time and code callbacks.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "charts/layers/EngineMarkets.h"
#include "charts/layers/VkDataReady.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/util/CodePage.h"
#include "sdk/util/ItemData.h"
#include "sdk/util/TextSplit.h"

namespace {

constexpr std::size_t QuoteBlockBytes = 960;
// Market groups whose real-time record carries the first order-book level.
constexpr int QuoteLevelGroupKind = 20;
// Room of the engine's group-name field.
constexpr std::size_t FeederGroupNameRoom = 64;
constexpr std::size_t FeederStockNameRoom = 128;
constexpr std::size_t FeederCodeOutRoom = 30;

Veko::Utility::Handle<Veko::Interface::BaseQuoteDataSvcI> FeederQuotes()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

Veko::Utility::Handle<Veko::Interface::TimeServiceI> FeederTime()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::TimeServiceI, L"TimeSvc">();
}

std::int32_t QuoteBlockInt(const std::uint8_t* block, std::size_t offset)
{
    std::int32_t v;
    std::memcpy(&v, block + offset, sizeof v);
    return v;
}

double QuoteBlockDouble(const std::uint8_t* block, std::size_t offset)
{
    double v;
    std::memcpy(&v, block + offset, sizeof v);
    return v;
}

double QuoteBlockPrice(const std::uint8_t* block, std::size_t offset, double rate)
{
    if (rate == 0) return std::numeric_limits<double>::quiet_NaN();
    return QuoteBlockInt(block, offset) / rate;
}

// A double's whole part as a 32-bit count; what does not fit gives 0.
std::int32_t QuoteBlockCount(double value)
{
    if (!(value >= -2147483648.0 && value < 2147483648.0)) return 0;
    return static_cast<std::int32_t>(value);
}

void FeederCopyText(const std::string& text, char* out, std::size_t room)
{
    const std::size_t n = std::min(text.size(), room - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

// The market's current time in the packed form of the engine's date-time record.
std::uint32_t FeederPackedTime(const Veko::Utility::VirDate& t)
{
    return static_cast<std::uint32_t>(t.Year) << 20 | static_cast<std::uint32_t>(t.Month) << 16 |
           static_cast<std::uint32_t>(t.Day) << 11 | static_cast<std::uint32_t>(t.Hour) << 6 |
           static_cast<std::uint32_t>(t.Minute);
}

}  // namespace

int CVkDataReady::GetRealtime(void*, std::uint16_t market, const char* code, tag_REALTIME* record)
{
    try {
        const auto quotes = FeederQuotes();
        Veko::STKPTR stock;
        if (!quotes || !record || !StockOf(market, code, stock)) return 0;
        const auto item = quotes->GetItemData(stock);
        if (!item) return 0;
        std::vector<std::uint8_t> block(QuoteBlockBytes, 0);
        quotes->CopyQuote(stock, block.data(), static_cast<std::uint32_t>(block.size()));
        const std::uint8_t* b = block.data();
        const double rate = item->PriceRate;
        record->preClose = QuoteBlockPrice(b, 0, rate);
        record->preSettle = QuoteBlockPrice(b, 4, rate);
        record->open = QuoteBlockPrice(b, 32, rate);
        record->high = QuoteBlockPrice(b, 36, rate);
        record->low = QuoteBlockPrice(b, 40, rate);
        record->last = QuoteBlockPrice(b, 44, rate);
        record->volume = QuoteBlockDouble(b, 56);
        record->field56 = QuoteBlockDouble(b, 80);
        record->openInterest = QuoteBlockDouble(b, 64);
        record->field72 = QuoteBlockDouble(b, 72);
        record->volumeLessSell = QuoteBlockDouble(b, 56) - QuoteBlockDouble(b, 120);
        record->volSell = QuoteBlockDouble(b, 120);
        record->field112 = QuoteBlockPrice(b, 48, rate);
        if (quotes->GetGroup(item->MarketID, item->GroupID).Flag == QuoteLevelGroupKind) {
            record->field72 = QuoteBlockDouble(b, 64);
            record->bidPrice[0] = static_cast<float>(QuoteBlockPrice(b, 160, rate));
            record->bidVolume[0] = QuoteBlockCount(QuoteBlockDouble(b, 168));
            record->askPrice[0] = static_cast<float>(QuoteBlockPrice(b, 176, rate));
            record->askVolume[0] = QuoteBlockCount(QuoteBlockDouble(b, 184));
        }
        return 1;
    } catch (...) {
        return 0;
    }
}

int CVkTrendDataReady::GetRealtime(void*, std::uint16_t market, const char* code, tag_REALTIME* record)
{
    try {
        Veko::STKPTR stock;
        if (!record || !StockOf(market, code, stock)) return 1;
        const auto advance = Veko::Kernel::GetNamedService<Veko::Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
        // The advanced data service answers the reference price in price units already.
        double price = 0;
        if (advance && advance->GetPreClosePrice(stock, price)) record->preSettle = price;
        return 1;
    } catch (...) {
        return 0;
    }
}

int CVkDataReady::GetStockName(void*, std::uint16_t market, const char* code, char* name128)
{
    try {
        if (!name128) return 0;
        std::memset(name128, 0, FeederStockNameRoom);
        const auto quotes = FeederQuotes();
        Veko::STKPTR stock;
        if (!quotes || !StockOf(market, code, stock)) return 0;
        const auto item = quotes->GetItemData(stock);
        if (!item) return 0;
        FeederCopyText(WideToAnsi(item->Name.c_str()), name128, FeederStockNameRoom);
        return 1;
    } catch (...) {
        return 0;
    }
}

int CVkDataReady::GetGroupInfo(void*, std::uint16_t market, const char* code, char* name, int* kind)
{
    try {
        const auto quotes = FeederQuotes();
        Veko::STKPTR stock;
        if (!quotes || !StockOf(market, code, stock)) return 0;
        const auto item = quotes->GetItemData(stock);
        if (!item) return 0;
        const Veko::MarketGroup group = quotes->GetGroup(item->MarketID, item->GroupID);
        if (kind) *kind = group.Flag;
        if (name) FeederCopyText(WideToAnsi(group.Name.c_str()), name, FeederGroupNameRoom);
        return 1;
    } catch (...) {
        return 0;
    }
}

int CVkDataReady::GetStockBaseData(void*, std::uint16_t market, const char* code, void* record64)
{
    try {
        const auto quotes = FeederQuotes();
        Veko::STKPTR stock;
        if (!quotes || !record64 || !StockOf(market, code, stock) || !quotes->GetItemData(stock)) return 0;
        auto* out = static_cast<std::uint8_t*>(record64);
        std::memset(out, 0, 64);
        Veko::DataKey key;
        key.Stock = stock;
        key.DataType = L"StockBaseData";
        Json::Value value;
        quotes->GetExtDataValue(key, value, true);
        // Only a record kept as its bytes (an array of numbers 0 to 255) carries the quarters.
        if (!value.isArray()) return 1;
        const auto byteAt = [&value](unsigned i) -> std::uint8_t {
            if (i >= value.size() || !value[i].isInt()) return 0;
            return static_cast<std::uint8_t>(value[i].asInt() & 0xFF);
        };
        const unsigned from[4] = { 32, 48, 16, 64 };
        for (unsigned quarter = 0; quarter < 4; ++quarter)
            for (unsigned i = 0; i < 16; ++i) out[quarter * 16 + i] = byteAt(from[quarter] + i);
        return 1;
    } catch (...) {
        return 0;
    }
}

int CVkDataReady::GetWeightData(void*, std::uint16_t market, const char* code, void*, int* count)
{
    try {
        if (count) *count = 0;
        const auto quotes = FeederQuotes();
        Veko::STKPTR stock;
        if (!quotes || !StockOf(market, code, stock)) return 0;
        const auto item = quotes->GetItemData(stock);
        if (!item || quotes->GetGroup(item->MarketID, item->GroupID).Flag != QuoteLevelGroupKind) return 0;
        Veko::DataKey key;
        key.Stock = stock;
        key.DataType = L"WeightData";
        quotes->GetExtData(key, true);
        return 1;
    } catch (...) {
        return 0;
    }
}

int CVkDataReady::GetMarketHours(void*, std::uint16_t market, tag_MARKETHOURS* record)
{
    try {
        const auto quotes = FeederQuotes();
        if (!record || !quotes || !FeederTime()) return 0;
        const auto data = quotes->GetMarketData(market);
        if (!data) return 0;
        record->openMinute = static_cast<std::uint16_t>(data->StartTime / 100 * 60 + data->StartTime % 100);
        record->closeMinute = static_cast<std::uint16_t>(data->EndTime / 100 * 60 + data->EndTime % 100);
        return 1;
    } catch (...) {
        return 0;
    }
}

int CVkDataReady::GetMarketDateTime(void*, std::uint16_t market, tag_MARKETDATETIME* record)
{
    try {
        const auto quotes = FeederQuotes();
        const auto time = FeederTime();
        if (!record || !quotes || !time) return 0;
        const auto data = quotes->GetMarketData(market);
        if (!data) return 0;
        const Veko::Utility::VirDate day = data->MarketTime.ToCalendarDay(time->GetFridayExtensionOfMarket(market));
        record->reserved = 0;
        record->packed = FeederPackedTime(day);
        return 1;
    } catch (...) {
        return 0;
    }
}

int CVkDataReady::GetTradeStatus(void*, std::uint16_t market)
{
    try {
        const auto quotes = FeederQuotes();
        const auto time = FeederTime();
        if (!quotes || !time) return 0;
        const auto data = quotes->GetMarketData(market);
        if (!data || data->Status != 2) return 0;
        return time->IsMarketOpen(market, data->MarketTime, false) ? 2 : 1;
    } catch (...) {
        return -1;
    }
}

std::uint16_t CVkDataReady::GetTradingMinutes(void* feeder, int)
{
    try {
        const auto time = FeederTime();
        return time ? static_cast<std::uint16_t>(time->GetTradingMinutes(Self(feeder).m_stock)) : 0;
    } catch (...) {
        return 0;
    }
}

std::uint16_t CVkDataReady::GetTradingMinuteNow(void* feeder, std::uint16_t market)
{
    try {
        const auto quotes = FeederQuotes();
        const auto time = FeederTime();
        if (!quotes || !time) return 0;
        const auto data = quotes->GetMarketData(market);
        if (!data) return 0;
        const Veko::STKPTR& own = Self(feeder).m_stock;
        const Veko::Utility::VirDate now = data->MarketTime.ToTradingDayTime(
            time->GetFridayExtensionOfMarket(market), time->CrossesMidnight(own), time->GetMarketEndMinutes(own));
        return static_cast<std::uint16_t>(time->GetMinuteIndex(now, own));
    } catch (...) {
        return 0;
    }
}

std::uint16_t CVkDataReady::GetTradingMinuteRaw(void* feeder, std::uint16_t market, int)
{
    try {
        const auto quotes = FeederQuotes();
        const auto time = FeederTime();
        if (!quotes || !time) return 0;
        const auto data = quotes->GetMarketData(market);
        if (!data) return 0;
        return static_cast<std::uint16_t>(time->GetMinuteIndex(data->MarketTime, Self(feeder).m_stock));
    } catch (...) {
        return 0;
    }
}

int CVkDataReady::ToEngineMarket(void*, std::uint16_t market)
{
    try {
        const int number = EngineMarketNumber(market);
        if (number == 0) return 0;
        const auto quotes = FeederQuotes();
        if (!quotes || !quotes->GetMarketData(market)) return 0;
        return number;
    } catch (...) {
        return 0;
    }
}

std::uint16_t CVkDataReady::GetEngineMarketKind(void*, int number)
{
    try {
        const int marketId = EngineMarketIdentifier(number);
        if (marketId == 0) return 0;
        const auto quotes = FeederQuotes();
        const auto data = quotes ? quotes->GetMarketData(marketId) : nullptr;
        // The market record's last field stands for its kind.
        return data ? static_cast<std::uint16_t>(data->Market & 0xFF) : 0;
    } catch (...) {
        return 0;
    }
}

int CVkDataReady::ResolveCode(void*, const char* code, int* market, char* code30, int* field)
{
    try {
        return ResolveCodeText(code, market, code30, field);
    } catch (...) {
        return 0;
    }
}

int CVkDataReady::ResolveCodeText(const char* code, int* market, char* code30, int* field)
{
    if ((!market && !code30) || !code || !std::memchr(code, 0, 64)) return 0;
    const auto quotes = FeederQuotes();
    if (!quotes) return 0;
    std::vector<std::wstring> parts;
    SplitQuoted(AnsiToWide(code), L".", parts);
    if (parts.empty()) return 0;
    std::shared_ptr<Veko::STKPTR> found;
    if (parts.size() == 1) {
        found = quotes->FindStockAnyMarket(parts[0], Json::Value());
    } else {
        std::wstring joined;
        for (std::size_t i = 0; i + 1 < parts.size(); ++i) joined += parts[i];
        const std::wstring& suffix = parts.back();
        int marketId = -1;
        if (Veko::CompareStockCode(suffix, L"SH") == 0) {
            marketId = 1000;
        } else if (Veko::CompareStockCode(suffix, L"SZ") == 0) {
            marketId = 1001;
        } else if (Veko::CompareStockCode(suffix, L"HK") == 0) {
            marketId = 9000;
        } else if (const auto named = quotes->FindMarketByCode(suffix)) {
            marketId = named->MarketID;
        } else {
            return 0;
        }
        found = quotes->FindStock(marketId, joined, Json::Value());
    }
    if (!found || found->MarketID < 0 || found->VKCode.empty()) return 0;
    if (market) *market = found->MarketID;
    // The field has 30 bytes: a longer code is cut so that its NUL still fits.
    if (code30) FeederCopyText(WideToAnsi(found->VKCode.c_str()), code30, FeederCodeOutRoom);
    if (field) {
        if (const auto data = quotes->GetMarketData(found->MarketID)) *field = data->Identifier1;
    }
    return 1;
}

// Every path answers 1, a contract that is not found included; only a failure gives 0.
int CVkDataReady::IsOfProduct(void*, std::uint16_t market, const char* code, const char*)
{
    try {
        const auto quotes = FeederQuotes();
        Veko::STKPTR stock;
        if (quotes && StockOf(market, code, stock)) quotes->GetItemData(stock);
        return 1;
    } catch (...) {
        return 0;
    }
}

int CVkDataReady::GetProductCategory(void*, std::uint16_t market, const char* code)
{
    try {
        const auto quotes = FeederQuotes();
        Veko::STKPTR stock;
        if (!quotes || !StockOf(market, code, stock)) return 255;
        const auto item = quotes->GetItemData(stock);
        const int kind = item ? quotes->GetGroup(item->MarketID, item->GroupID).Flag : EngineMissingContractGroupKind;
        return EngineProductCategory(market, kind);
    } catch (...) {
        return 255;
    }
}
