// The other services some columns read: a virtual-contract service with legs by code and a
// time service with fixed trading minutes.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "sdk/component/VStockMgrSvc2I.h"
#include "support/RecordingServices.h"
#include "component/NullVStockMgr.h"

namespace zrfunctest {

class SpreadContracts : public sdktest::NullVStockMgr {
public:
    std::map<std::wstring, std::vector<Veko::Interface::VStockLeg>> legs;

    bool IsVirtualContract(const Veko::STKPTR& key) override { return legs.count(key.VKCode) > 0; }
    std::vector<Veko::Interface::VStockLeg> GetLegs(const Veko::STKPTR& key) override
    {
        const auto found = legs.find(key.VKCode);
        return found == legs.end() ? std::vector<Veko::Interface::VStockLeg>() : found->second;
    }
};

// 240 trading minutes, the update time's minute index as the hour times 60 plus the minute,
// sessions across midnight for codes beginning with "N" (from 21:00 to 39:00 in trading-day
// time, their minute index counted from 21:00), and display times moved to the hours of the
// target zone less the source zone.
class TradingClock : public frametest::ManualTimeSvc {
public:
    std::vector<std::int32_t> convertedFrom;

    static bool Night(const Veko::STKPTR& stock) { return !stock.VKCode.empty() && stock.VKCode[0] == L'N'; }
    bool CrossesMidnight(const Veko::STKPTR& stock) override { return Night(stock); }
    std::int32_t GetMarketEndMinutes(const Veko::STKPTR& stock) override { return Night(stock) ? 39 * 60 : 0; }
    std::int32_t GetTradingMinutes(const Veko::STKPTR&) override { return 240; }
    std::int32_t GetMinuteIndex(const Veko::Utility::VirDate& time, const Veko::STKPTR& stock) override
    {
        return time.Hour * 60 + time.Minute - (Night(stock) ? 21 * 60 : 0);
    }
    Veko::Utility::VirDate ConvertMarketTime(const Veko::STKPTR&, const Veko::Utility::VirDate& time, std::int32_t from,
                                             std::int32_t to, bool) override
    {
        convertedFrom.push_back(from);
        Veko::Utility::VirDate moved = time;
        moved.Hour += to - from;
        return moved;
    }
};

}  // namespace zrfunctest
