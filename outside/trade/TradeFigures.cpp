#include "TradeFigures.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <optional>

#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/EntityAccountI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/util/ItemData.h"
#include "sdk/util/TextFormat.h"

namespace Veko::TradeStandIn {

namespace {

std::wstring FigureText(const Json::Value& record, const wchar_t* key)
{
    const Json::Value& value = record.isObject() ? record[key] : Json::Value::null;
    return value.isString() ? value.asString() : std::wstring();
}

double FigureNumber(const Json::Value& record, const wchar_t* key)
{
    const std::wstring text = FigureText(record, key);
    if (text.empty()) return std::nan("");
    wchar_t* end = nullptr;
    const double value = std::wcstod(text.c_str(), &end);
    return end && *end == 0 && std::isfinite(value) ? value : std::nan("");
}

// The contract's multiplier ("244") as the account knows it, else the quote data's.
double Multiplier(Interface::EntityAccountI& entity, const Json::Value& position, const BaseItemData& item)
{
    const Json::Value contracts = entity.GetContracts(Json::Value(), Json::Value());
    if (contracts.isArray())
        for (const Json::Value& contract : contracts)
            if (FigureText(contract, L"63") == FigureText(position, L"63") &&
                (FigureText(position, L"54").empty() || FigureText(contract, L"54") == FigureText(position, L"54"))) {
                const double multiplier = FigureNumber(contract, L"244");
                if (multiplier > 0) return multiplier;
                break;
            }
    return item.ContractMultiple > 0 ? item.ContractMultiple : 1.0;
}

// The quote data's instrument of a position record; MarketID -1 when none is found. The
// account's own mapping first (stock accounts have one), else the installation's exchange map.
STKPTR InstrumentOf(Interface::EntityAccountI& entity, const Json::Value& position)
{
    Json::Value contract(Json::objectValue);
    contract[L"54"] = position[L"54"];
    contract[L"63"] = position[L"63"];
    Json::Value argument(Json::objectValue);
    argument[L"Contract"] = contract;
    const Json::Value found = entity.Invoke(Json::Value(L"FindSTKPTR"), argument, Json::Value());
    STKPTR instrument(-1, L"", -1, -1);
    if (found.isObject()) instrument.FromJson(found);
    if (instrument.MarketID >= 0) return instrument;
    const auto advance = Kernel::GetNamedService<Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
    if (!advance) return instrument;
    Json::Value tradeCode(Json::objectValue);
    tradeCode[L"ExchangeCode"] = position[L"54"];
    tradeCode[L"ContractCode"] = position[L"63"];
    const STKPTR mapped = advance->TradeCodeToStock(tradeCode);
    return mapped.MarketID >= 0 ? mapped : instrument;
}

}  // namespace

double PositionFloatingProfit(const Json::Value& position, double price, double multiplier, bool stockKind)
{
    const double cost = FigureNumber(position, stockKind ? L"139" : L"136");
    const double lots = FigureNumber(position, L"135");
    const std::wstring direction = FigureText(position, L"112");
    if (!std::isfinite(price) || !std::isfinite(multiplier) || std::isnan(cost) || std::isnan(lots) ||
        (direction != L"0" && direction != L"1"))
        return std::nan("");
    const double difference = direction == L"0" ? price - cost : cost - price;
    const double profit = difference * lots * multiplier;
    return std::isfinite(profit) ? profit : std::nan("");
}

std::optional<double> FloatingProfit(Interface::EntityAccountI& entity, bool stockKind)
{
    const auto quotes = Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    const auto advance = Kernel::GetNamedService<Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
    if (!quotes || !advance) return std::nullopt;
    const Json::Value positions = entity.GetPositions(Json::Value());
    if (!positions.isArray()) return std::nullopt;
    double total = 0;
    for (const Json::Value& position : positions) {
        if (FigureText(position, L"63").empty()) continue;
        const STKPTR instrument = InstrumentOf(entity, position);
        const auto item = instrument.MarketID >= 0 ? quotes->GetItemData(instrument) : nullptr;
        if (!item || item->PriceRate <= 0) return std::nullopt;
        // The last price, else the previous settlement or close.
        const std::int32_t stored = advance->GetLastPriceInt(instrument);
        if (stored == 0) return std::nullopt;
        const double profit =
            PositionFloatingProfit(position, double(stored) / item->PriceRate, Multiplier(entity, position, *item), stockKind);
        if (std::isnan(profit)) return std::nullopt;
        total += profit;
    }
    return total;
}

double DynamicEquity(const Json::Value& fund, Interface::EntityAccountI& entity, bool stockKind)
{
    const double balance = FigureNumber(fund, L"57");
    if (std::isnan(balance)) return balance;
    if (const std::optional<double> floating = FloatingProfit(entity, stockKind)) return balance + *floating;
    const double booked = FigureNumber(fund, L"101");
    return std::isnan(booked) ? balance : balance + booked;
}

std::set<STKPTR> PositionInstruments(Interface::EntityAccountI& entity)
{
    std::set<STKPTR> instruments;
    const Json::Value positions = entity.GetPositions(Json::Value());
    if (!positions.isArray()) return instruments;
    for (const Json::Value& position : positions) {
        if (FigureText(position, L"63").empty()) continue;
        const STKPTR instrument = InstrumentOf(entity, position);
        if (instrument.MarketID >= 0) instruments.insert(instrument);
    }
    return instruments;
}

std::wstring MoneyText(double value)
{
    // 0.0 is added so that a sum of -0 is written without its sign.
    return std::isfinite(value) ? FormatText(L"%.2f", std::round(value * 100) / 100 + 0.0) : std::wstring();
}

int TickDecimals(const std::wstring& tick)
{
    const std::size_t point = tick.find(L'.');
    if (point == std::wstring::npos) return 0;
    const std::size_t last = tick.find_last_not_of(L'0');
    return last == std::wstring::npos || last <= point ? 0 : int(last - point);
}

std::wstring DecimalText(double value, int decimals)
{
    if (!std::isfinite(value)) return {};
    return DoubleToWString(std::clamp(decimals, 0, 10), value);
}

}  // namespace Veko::TradeStandIn
