// The advanced data service of the quote data component, "Veko.Platform.Service.AdvanceDataSvc":
// derived quote values every window asks for the same way (reference and last prices, price
// change, block membership, trade-code and suffix mapping, ex-rights weights).
//
// Operations whose names end in Int answer stored integer prices; the other price operations
// answer doubles already divided by the item's PriceRate. The slot order is shared by every
// library: never reorder, only add at the end. Any thread may call any operation.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "sdk/component/ServiceInterface.h"
#include "sdk/json/value.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/util/ItemData.h"

namespace Veko {
// The 96-byte K-line bar of the history series; defined by the data component.
struct KLineBar;
}  // namespace Veko

namespace Veko::Interface {

// One instrument of a price list: the stock and the item record its change is measured with
// (given, both borrowed), and what the price operations answer for them (filled).
struct PriceListEntry {
    const STKPTR* stock { nullptr };
    const BaseItemData* item { nullptr };
    std::int32_t refPrice { 0 };        // GetRefPriceInt
    std::int32_t refPriceByKind { 0 };  // GetRefPriceByKind of the list's kind
    double change { 0 };                // CalcPriceChange
    double changePercent { 0 };         // CalcPriceChangePercent
};

// The figures FillPriceList fills, or-ed together.
enum PriceListFields : std::uint32_t {
    PriceListRefPrice = 1,
    PriceListRefPriceByKind = 2,
    PriceListChange = 4,
    PriceListChangePercent = 8,
};

class AdvanceDataSvcI : public virtual ServiceInterfaceI {
public:
    // True: the change is measured against the previous settlement, else the previous close.
    virtual bool IsSettlementPriced(const STKPTR& stock) = 0;
    virtual std::int32_t GetRefPriceInt(const STKPTR& stock) = 0;
    // False (and `out` unchanged) when the stock or its item is unknown.
    virtual bool GetPreClosePrice(const STKPTR& stock, double& out) = 0;
    virtual std::int32_t GetLastPriceInt(const STKPTR& stock) = 0;
    virtual double GetLastPrice(const STKPTR& stock) = 0;
    virtual double PickValidPrice(std::int32_t first, const STKPTR& stock, std::int32_t second) = 0;
    virtual std::int32_t PickValidValue(std::int32_t first, std::int32_t second) = 0;
    virtual bool IsStockInBlock(const STKPTR& stock, const std::wstring& blockId) = 0;
    virtual std::wstring GetStockBlockName(const STKPTR& stock, bool systemOnly) = 0;
    virtual std::int8_t GetStockBlockValue(STKPTR& stock, std::wstring& blockId, bool followStock,
                                           std::int32_t index) = 0;
    // {"ExchangeCode", "ContractCode"} to a stock; the invalid key when unknown.
    virtual STKPTR TradeCodeToStock(const Json::Value& tradeCode) = 0;
    virtual std::set<STKPTR> FindStocks(const std::wstring& code, const std::vector<int>& marketIds) = 0;
    virtual std::wstring GetCodeWithSuffix(const STKPTR& stock) = 0;
    virtual STKPTR ParseCodeWithSuffix(const std::wstring& text) = 0;
    // Adjust `count` bars in place by the ex-rights weight records.
    virtual bool ParseWeightData(KLineBar* bars, std::int32_t count, const Json::Value& weights) = 0;
    virtual bool ParseWeightDataEx(KLineBar* bars, std::int32_t count, const Json::Value& weights) = 0;
    virtual std::int32_t GetRefPriceByKind(const STKPTR& stock, std::int32_t kind) = 0;
    virtual double CalcPriceChange(const STKPTR& stock, const BaseItemData& item, std::int32_t kind) = 0;
    virtual double GetPriceChange(const STKPTR& stock, std::int32_t kind) = 0;
    virtual double CalcPriceChangePercent(const STKPTR& stock, const BaseItemData& item, std::int32_t kind) = 0;
    virtual double GetPriceChangePercent(const STKPTR& stock, std::int32_t kind) = 0;
    // Fills the chosen figures (PriceListFields) of each entry as GetRefPriceInt,
    // GetRefPriceByKind, CalcPriceChange and CalcPriceChangePercent answer its stock one by one,
    // for a list sorted by a price column; entries without a stock or item stay as they are.
    // This default asks those operations; the service reads each stock's prices once.
    virtual void FillPriceList(PriceListEntry* entries, std::int32_t count, std::int32_t kind, std::uint32_t fields)
    {
        for (std::int32_t i = 0; i < count; ++i) {
            PriceListEntry& entry = entries[i];
            if (!entry.stock || !entry.item) continue;
            if (fields & PriceListRefPrice) entry.refPrice = GetRefPriceInt(*entry.stock);
            if (fields & PriceListRefPriceByKind) entry.refPriceByKind = GetRefPriceByKind(*entry.stock, kind);
            if (fields & PriceListChange) entry.change = CalcPriceChange(*entry.stock, *entry.item, kind);
            if (fields & PriceListChangePercent) {
                entry.changePercent = CalcPriceChangePercent(*entry.stock, *entry.item, kind);
            }
        }
    }
};

}  // namespace Veko::Interface
