#include "entity/books/AveragePrices.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/codec.h"

namespace Veko::Account {

namespace {

constexpr std::size_t ListTextLimit = 127;
constexpr double PriceEpsilon = 1e-12;

// Keys compare by UTF-16 code unit, as the books do.
std::u16string ListText(const Json::Value& record, const wchar_t* field)
{
    std::u16string units = platform::WideToUtf16(FieldText(record, field));
    if (units.size() > ListTextLimit) units.resize(ListTextLimit);
    return units;
}

struct TradeLine {
    std::u16string orderNo;
    std::u16string contract;
    char direction { 0 };
    std::int64_t volume { 0 };
    double price { 0 };
};

struct OrderLine {
    std::u16string orderNo;
    std::u16string contract;
    char direction { 0 };
    double price { 0 };
    Json::ArrayIndex position { 0 };
    std::int64_t volume { 0 };
    double amount { 0 };
};

// A product that overflows counts as nothing, like any other non-finite number.
double Product(std::int64_t volume, double price)
{
    const double product = double(volume) * price;
    return std::isfinite(product) ? product : 0.0;
}

}  // namespace

void UpdateAveragePrices(Json::Value& orderCache, const Json::Value& tradeDetailCache, Json::Value* answer)
{
    if (!orderCache.isArray() || orderCache.empty() || !tradeDetailCache.isArray() || tradeDetailCache.empty())
        return;

    std::vector<TradeLine> trades;
    trades.reserve(tradeDetailCache.size());
    for (Json::ArrayIndex i = 1; i < tradeDetailCache.size(); ++i) {
        const Json::Value& r = tradeDetailCache[i];
        trades.push_back({ ListText(r, L"65"), ListText(r, L"63"), FieldChar(r, L"112"), FieldInt64(r, L"113"),
                           FieldReal(r, L"114") });
    }
    std::vector<OrderLine> orders;
    orders.reserve(orderCache.size());
    for (Json::ArrayIndex i = 1; i < orderCache.size(); ++i) {
        const Json::Value& r = orderCache[i];
        orders.push_back({ ListText(r, L"65"), ListText(r, L"63"), FieldChar(r, L"112"), FieldReal(r, L"114"), i });
    }
    const auto byOrder = [](const auto& a, const auto& b) { return a.orderNo < b.orderNo; };
    std::stable_sort(trades.begin(), trades.end(), byOrder);
    std::stable_sort(orders.begin(), orders.end(), byOrder);

    for (std::size_t o = 0, t = 0; o < orders.size() && t < trades.size();) {
        OrderLine& order = orders[o];
        const TradeLine& trade = trades[t];
        if (order.orderNo == trade.orderNo) {
            if (trade.direction == order.direction) order.volume += trade.volume;
            if (trade.contract == order.contract) order.amount += Product(trade.volume, trade.price);
            ++t;
        } else if (order.orderNo < trade.orderNo) {
            ++o;
        } else {
            ++t;
        }
    }

    for (const OrderLine& order : orders) {
        if (std::fabs(order.price) >= PriceEpsilon) continue;
        const bool priced = order.volume > 0 && std::fabs(order.amount) >= PriceEpsilon;
        const std::wstring text = priced ? GeneralNumberText(order.amount / double(order.volume)) : L"-";
        if (orderCache[order.position].isObject()) orderCache[order.position][L"114"] = text;
        if (answer && answer->isArray() && order.position < answer->size() && (*answer)[order.position].isObject())
            (*answer)[order.position][L"114"] = text;
    }
}

void SumOrderFills(const Json::Value& tradeDetailCache, OrderEntry& entry, Json::Value& record)
{
    const std::wstring orderNo = FieldText(record, L"65");
    const std::wstring contract = FieldText(record, L"63");
    const char direction = FieldChar(record, L"112");
    entry.tradedVolume = 0;
    entry.avgPrice = 0;
    double amount = 0;
    if (tradeDetailCache.isArray()) {
        for (Json::ArrayIndex i = 1; i < tradeDetailCache.size(); ++i) {
            const Json::Value& trade = tradeDetailCache[i];
            if (FieldText(trade, L"65") != orderNo) continue;
            const std::int32_t volume = FieldInt(trade, L"113");
            if (volume <= 0) continue;
            if (FieldChar(trade, L"112") == direction) entry.tradedVolume += volume;
            if (FieldText(trade, L"63") == contract) amount += Product(volume, FieldReal(trade, L"114"));
        }
    }
    if (entry.tradedVolume <= 0 || !record.isObject()) return;
    if (std::fabs(amount) < PriceEpsilon) {
        record[L"114"] = L"-";
    } else {
        entry.avgPrice = amount / entry.tradedVolume;
        record[L"114"] = GeneralNumberText(entry.avgPrice);
    }
    record[L"113"] = std::to_wstring(entry.tradedVolume);
    const std::int32_t volume = FieldInt(record, L"130");
    const std::wstring status = FieldText(record, L"156");
    if (volume == entry.tradedVolume)
        record[L"156"] = L"3";
    else if (entry.tradedVolume < volume && (status == L"0" || status == L"1" || status == L"x"))
        record[L"156"] = L"2";
}

}  // namespace Veko::Account
