// A virtual-contract service that records every CreateVStock call and makes the contracts
// (market 9000, codes "SP1", "SP2" ...) with the legs it was given, unless told to refuse; it
// knows the contracts it made or was told of, and forgets the ones a test removes. It lists the
// user's contracts a test puts in `listed`.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "component/NullVStockMgr.h"

namespace sdktest {

class RecordingVStockMgr : public sdktest::NullVStockMgr {
public:
    struct Creation {
        Veko::BaseMarketData market;
        Veko::MarketGroup group;
        Veko::BaseItemData item;
        std::vector<Veko::Interface::VStockLeg> legs;
        Json::Value definition;
        Json::Value options;
    };

    void CreateVStock(Veko::STKPTR& key, const Veko::BaseMarketData& market, const Veko::MarketGroup& group,
                      const Veko::BaseItemData& item, const std::vector<Veko::Interface::VStockLeg>& legs,
                      const Json::Value& definition, const Json::Value& options) override
    {
        created.push_back({ market, group, item, legs, definition, options });
        if (refuse) {
            key = Veko::STKPTR(-1, L"", -1, -1);
            return;
        }
        key = Veko::STKPTR(9000, L"SP" + std::to_wstring(created.size()), -1, -1);
        known[key] = legs;
    }
    bool IsVirtualContract(const Veko::STKPTR& key) override { return known.count(key) != 0; }
    void GetVStockList(std::vector<Veko::STKPTR>& keys, std::int32_t kind) override
    {
        if (kind == Veko::Interface::UserVStockKind) keys = listed;
    }
    std::vector<Veko::Interface::VStockLeg> GetLegs(const Veko::STKPTR& key) override
    {
        const auto found = known.find(key);
        return found == known.end() ? std::vector<Veko::Interface::VStockLeg>() : found->second;
    }

    std::vector<Creation> created;
    std::map<Veko::STKPTR, std::vector<Veko::Interface::VStockLeg>> known;
    std::vector<Veko::STKPTR> listed;
    bool refuse { false };
};

}  // namespace sdktest
