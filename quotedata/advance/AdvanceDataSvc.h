// The advanced data service, "Veko.Platform.Service.AdvanceDataSvc": reference and last prices,
// price changes, block agreement, trade-code and suffix mapping and ex-rights weights, computed
// afresh on every call from the quote tables and the block store.
//
// Price and code-mapping operations look the base quote data service up by name on each call
// and answer their "missing" value without it. Operations that use others of this interface
// call them virtually, so an override of one changes its users.
//
// Threads: any thread may call any operation. m_lock (recursive) guards the trade-code cache;
// the exchange map is filled in the constructor and only read afterwards; the base quote data
// service's reference is set once (see m_keptBase). The table reads take
// the market table's locks in its order (table, market items, market record, item) and hold
// none across a call into the block store, whose lock comes before the table's. FillPriceList
// holds the table lock for its whole list, and one market's items lock at a time; under the
// table lock it reads the items without their own locks.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "advance/CodeMapping.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/core/RecMutex.h"

namespace Veko {

class BlockMgr;
class MarketTable;

class AdvanceDataSvc : public Kernel::ServiceInterface, public Interface::AdvanceDataSvcI {
public:
    static constexpr const wchar_t* ServiceName = L"Veko.Platform.Service.AdvanceDataSvc";
    static constexpr const wchar_t* ExchangeMapAddress = L"jpath://KRLP/Veko/Trade/Common/ExchangeMap";

    // Reads the exchange map from the shared data tree.
    AdvanceDataSvc();
    AdvanceDataSvc(MarketTable& table, BlockMgr& blocks);

    bool IsSettlementPriced(const STKPTR& stock) override;
    std::int32_t GetRefPriceInt(const STKPTR& stock) override;
    bool GetPreClosePrice(const STKPTR& stock, double& out) override;
    std::int32_t GetLastPriceInt(const STKPTR& stock) override;
    double GetLastPrice(const STKPTR& stock) override;
    double PickValidPrice(std::int32_t first, const STKPTR& stock, std::int32_t second) override;
    std::int32_t PickValidValue(std::int32_t first, std::int32_t second) override;
    bool IsStockInBlock(const STKPTR& stock, const std::wstring& blockId) override;
    std::wstring GetStockBlockName(const STKPTR& stock, bool systemOnly) override;
    std::int8_t GetStockBlockValue(STKPTR& stock, std::wstring& blockId, bool followStock,
                                   std::int32_t index) override;
    STKPTR TradeCodeToStock(const Json::Value& tradeCode) override;
    std::set<STKPTR> FindStocks(const std::wstring& code, const std::vector<int>& marketIds) override;
    std::wstring GetCodeWithSuffix(const STKPTR& stock) override;
    STKPTR ParseCodeWithSuffix(const std::wstring& text) override;
    bool ParseWeightData(KLineBar* bars, std::int32_t count, const Json::Value& weights) override;
    bool ParseWeightDataEx(KLineBar* bars, std::int32_t count, const Json::Value& weights) override;
    std::int32_t GetRefPriceByKind(const STKPTR& stock, std::int32_t kind) override;
    double CalcPriceChange(const STKPTR& stock, const BaseItemData& item, std::int32_t kind) override;
    double GetPriceChange(const STKPTR& stock, std::int32_t kind) override;
    double CalcPriceChangePercent(const STKPTR& stock, const BaseItemData& item, std::int32_t kind) override;
    double GetPriceChangePercent(const STKPTR& stock, std::int32_t kind) override;
    // Reads the tables directly, as GetPreClosePrice does, holding the table lock over the whole
    // list: each stock costs one visit of its item and no copy of its quote block.
    void FillPriceList(Interface::PriceListEntry* entries, std::int32_t count, std::int32_t kind,
                       std::uint32_t fields) override;

    const ExchangeMap& Exchanges() const { return m_exchanges; }

private:
    // The base quote data service for one call: borrowed from the reference this service
    // keeps, or owned when it was looked up for the call alone.
    struct BaseData {
        Utility::Handle<Interface::BaseQuoteDataSvcI> owned;
        Interface::BaseQuoteDataSvcI* service { nullptr };

        explicit operator bool() const { return service != nullptr; }
        Interface::BaseQuoteDataSvcI* operator->() const { return service; }
        Interface::BaseQuoteDataSvcI& operator*() const { return *service; }
    };

    BaseData GetBaseData();
    // Whether the stock's market exists and its key resolves; the table locks are released
    // on return.
    bool IsInTables(const STKPTR& stock) const;
    // The key of the first item of the first market; false when there is none.
    bool FirstItemOfTables(STKPTR& out) const;
    // blockId becomes the identity of the stock's system block: 1, or -1 without one.
    std::int8_t TakeSystemBlock(const STKPTR& stock, std::wstring& blockId);

    MarketTable& m_table;
    BlockMgr& m_blocks;
    // The base quote data service as first found while the container ran, kept until this
    // service ends; set once under m_keepLock, read without a lock.
    std::atomic<Interface::BaseQuoteDataSvcI*> m_keptBase { nullptr };
    Utility::Handle<Interface::BaseQuoteDataSvcI> m_keptBaseOwner;
    std::mutex m_keepLock;
    ExchangeMap m_exchanges;
    std::map<Json::Value, STKPTR> m_tradeCodes;
    mutable Utility::RecMutex m_lock;
};

}  // namespace Veko
