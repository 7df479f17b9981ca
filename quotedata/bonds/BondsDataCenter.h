// The bonds data centre (data-centre type 1): one bond record per bond and treasury-futures
// contract, the deliverable bonds of each contract with their conversion factors, the
// treasury-futures list and a per-instrument yield cache.
//
// Threads: any thread. m_dataLock guards every table but the yield cache and is held by Reinit
// throughout, so a look-up never sees a half-built table; m_yieldLock guards the yield cache and
// is always taken before m_dataLock. Look-ups hand out copies.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bonds/BondRecord.h"
#include "centres/StockFilter.h"
#include "centres/CommonDataCenter.h"
#include "sdk/core/RecMutex.h"
#include "sdk/quote/STKPTR.h"

namespace Veko {

class BondsDataCenter : public CommonDataCenter {
public:
    using StockList = std::vector<STKPTR>;

    // Where the financial-futures markets are listed (2300, 2390 and 21004 when absent).
    static constexpr const wchar_t* FuturesMarketsAddress = L"jpath://KRLP/Veko/Quote/Common/MarketCollections/中金所";
    static constexpr const wchar_t* BlockPrefix = L"BuildIn_Bond_";
    static constexpr int InterbankMarket = 14000;
    static constexpr int ShanghaiMarket = 1000;
    static constexpr int ShenzhenMarket = 1001;

    // Clear, then the futures list, the bond records, the notional records, the bond values, the
    // conversion factors and the deliverable-bond blocks.
    void Reinit() override;
    // Empties every table but the yield cache.
    void Clear();
    void LoadBondInfo();
    void LoadBondValues();

    // Treasury futures.
    StockList ListBondFutures();
    // The futures list computed afresh.
    StockList GetBondFuturesList();
    std::shared_ptr<STKPTR> FindFuturesOfCode(const std::wstring& code);
    // The first contract of the centre's list whose trading code is product, two characters
    // and month; null when none.
    std::shared_ptr<STKPTR> FindBondFutures(const std::wstring& product, const std::wstring& month);
    void LoadNotionalBonds();
    void LoadConversionFactors();
    void BuildDeliverableBondBlocks();
    // The conversion-factor file in the Cfg folder.
    static std::wstring ConversionFactorFile();

    // Look-ups.
    StockList GetDeliverableBonds(const STKPTR& futures);
    StockList GetAllDeliverableBonds();
    StockList GetBondFutures(const STKPTR& bond);
    // 0 when the bond is not deliverable into the contract.
    double GetConversionFactor(const STKPTR& bond, const STKPTR& futures);
    // A copy of the stored record; null when none.
    std::shared_ptr<BondRecord> GetBondRecord(const STKPTR& stock);
    // Copies `length` bytes into the record at `offset`; refused unless the range lies inside
    // the record and the instrument has one.
    void SetBondRecordBytes(const STKPTR& stock, const void* bytes, int offset, int length);
    bool HasBondRecord(const STKPTR& stock);
    // False when the instrument surely has no record; takes no lock.
    bool MayHaveBondRecord(const StockFilter::Probe& stock) const { return m_recordKeys.MayContain(stock); }
    bool HasDeliverableBonds(const STKPTR& futures);

    // Recomputes the instrument's yield from its quote into the yield cache.
    void RefreshYield(const STKPTR& stock);
    // The cached yield; false when none was computed.
    bool GetCachedYield(const STKPTR& stock, double& out);

private:
    std::map<STKPTR, BondRecord> m_records;
    std::map<STKPTR, std::set<STKPTR>> m_deliverables;
    std::map<STKPTR, std::map<STKPTR, double>> m_factors;
    StockList m_futures;
    std::map<STKPTR, double> m_yields;
    // The keys of m_records, asked before the lock.
    StockFilter m_recordKeys;
    Utility::RecMutex m_dataLock;
    Utility::RecMutex m_yieldLock;
};

}  // namespace Veko
