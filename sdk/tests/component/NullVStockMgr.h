// A virtual-contract service that knows no virtual contract and makes none: every operation
// answers nothing. Fakes derive from it and override the few operations their tests look at.
#pragma once

#include <vector>

#include "sdk/component/ServiceInterface.h"
#include "sdk/component/VStockMgrSvc2I.h"

namespace sdktest {

class NullVStockMgr : public Veko::Kernel::ServiceInterface, public Veko::Interface::VStockMgrSvc2I {
public:
    NullVStockMgr() : ServiceInterface(L"Veko.Platform.Service.VStockMgrSvc2", 1) {}

    void CreateVStock(Veko::STKPTR&, const Veko::BaseMarketData&, const Veko::MarketGroup&, const Veko::BaseItemData&,
                      const std::vector<Veko::Interface::VStockLeg>&, const Json::Value&, const Json::Value&) override
    {
    }
    void DeleteVStock(const Veko::STKPTR&) override {}
    void Reserved2() override {}
    void Reserved3() override {}
    bool IsVirtualContract(const Veko::STKPTR&) override { return false; }
    void GetVStockList(std::vector<Veko::STKPTR>&, std::int32_t) override {}
    std::vector<Veko::Interface::VStockLeg> GetLegs(const Veko::STKPTR&) override { return {}; }
    void QueryVStock(const Veko::STKPTR&, Json::Value&, std::wstring&, std::wstring&) override {}
    void GetVStockOptions(Json::Value&, const Veko::STKPTR&) override {}
    void RenameVStock(const Veko::STKPTR&, const std::wstring&) override {}
    void Reserved10() override {}
    void Reserved11() override {}
    void Reserved12() override {}
    void Reserved13() override {}
    void GetVStockInfo(Json::Value&, const Veko::STKPTR&) override {}
};

}  // namespace sdktest
