// The advanced data service answering "nothing" to every question, registered under its real
// name: chart tests derive from it and answer only what they look at.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/quote/SeriesRecords.h"

namespace chartstest {

// Answers the whole service interface with neutral values: false, 0 or an empty object, whatever
// the arguments. The constructor passes the service name and the number 1 to ServiceInterface, and
// there is no state. No method calls another, so overriding one in a derived class changes that
// answer alone.
class NullAdvanceData : public Veko::Kernel::ServiceInterface, public Veko::Interface::AdvanceDataSvcI {
public:
    using STKPTR = Veko::STKPTR;
    NullAdvanceData() : ServiceInterface(L"Veko.Platform.Service.AdvanceDataSvc", 1) {}
    bool IsSettlementPriced(const STKPTR&) override { return false; }
    std::int32_t GetRefPriceInt(const STKPTR&) override { return 0; }
    // The double is left as the caller had it; the returned false is the sole sign that there is
    // no price.
    bool GetPreClosePrice(const STKPTR&, double&) override { return false; }
    std::int32_t GetLastPriceInt(const STKPTR&) override { return 0; }
    double GetLastPrice(const STKPTR&) override { return 0; }
    double PickValidPrice(std::int32_t, const STKPTR&, std::int32_t) override { return 0; }
    // Both arguments are ignored, so PickValidValue(5, 7) gives 0. Code whose result depends on
    // the choice needs an override, as TrendAdvance has.
    std::int32_t PickValidValue(std::int32_t, std::int32_t) override { return 0; }
    bool IsStockInBlock(const STKPTR&, const std::wstring&) override { return false; }
    std::wstring GetStockBlockName(const STKPTR&, bool) override { return {}; }
    // Neither the stock nor the text, though passed by non-const reference, is written.
    std::int8_t GetStockBlockValue(STKPTR&, std::wstring&, bool, std::int32_t) override { return 0; }
    STKPTR TradeCodeToStock(const Json::Value&) override { return {}; }
    std::set<STKPTR> FindStocks(const std::wstring&, const std::vector<int>&) override { return {}; }
    std::wstring GetCodeWithSuffix(const STKPTR&) override { return {}; }
    STKPTR ParseCodeWithSuffix(const std::wstring&) override { return {}; }
    // The bars are left untouched, here and in ParseWeightDataEx.
    bool ParseWeightData(Veko::KLineBar*, std::int32_t, const Json::Value&) override { return false; }
    bool ParseWeightDataEx(Veko::KLineBar*, std::int32_t, const Json::Value&) override { return false; }
    std::int32_t GetRefPriceByKind(const STKPTR&, std::int32_t) override { return 0; }
    double CalcPriceChange(const STKPTR&, const Veko::BaseItemData&, std::int32_t) override { return 0; }
    double GetPriceChange(const STKPTR&, std::int32_t) override { return 0; }
    double CalcPriceChangePercent(const STKPTR&, const Veko::BaseItemData&, std::int32_t) override { return 0; }
    double GetPriceChangePercent(const STKPTR&, std::int32_t) override { return 0; }
};

}  // namespace chartstest
