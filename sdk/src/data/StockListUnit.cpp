#include "sdk/data/StockListUnit.h"

#include "sdk/core/Handle.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/kernel/ContainerAccess.h"

namespace {

Veko::Utility::Handle<Veko::Utility::JsonDataUnit> StockListUnitOf(const Json::Value& member, Json::Value* copy)
{
    if (!member.isString() || member.asString().empty()) return {};
    const auto container = GetContainer();
    if (!container) return {};
    auto unit = Veko::Utility::Handle<Veko::Utility::JsonDataUnit>::DynamicCast(container->GetService(member.asString()));
    if (!unit) return {};
    Json::Value data = unit->GetData();
    // Only an array is a stock list: a key that names a cell's own data unit is never taken.
    if (!data.isArray()) return {};
    if (copy) *copy = std::move(data);
    return unit;
}

}  // namespace

std::wstring SaveStockListUnit(const std::vector<Veko::STKPTR>& stocks)
{
    Json::Value list(Json::arrayValue);
    for (const Veko::STKPTR& stock : stocks) list.append(stock.ToJson());
    return SaveJsonDataUnit(list);
}

std::vector<Veko::STKPTR> ReadStockListUnit(const Json::Value& member)
{
    Json::Value data;
    if (!StockListUnitOf(member, &data)) return {};
    std::vector<Veko::STKPTR> stocks;
    stocks.reserve(data.size());
    for (const Json::Value& entry : data) {
        Veko::STKPTR stock;
        stock.FromJson(entry);
        stocks.push_back(std::move(stock));
    }
    return stocks;
}

bool IsStockListUnit(const Json::Value& member) { return bool(StockListUnitOf(member, nullptr)); }

void DropStockListUnit(const Json::Value& member)
{
    if (!StockListUnitOf(member, nullptr)) return;
    if (const auto container = GetContainer()) container->UnregisterService(member.asString());
}
