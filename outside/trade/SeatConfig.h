// The stand-in's seat configuration service, "Veko.Platform.Service.SeatCfgSvc", over the
// installation's "Cfg/SeatCfg.json" as the cloud simulator writes it: {"SeatGroups": [{"SeatGroup",
// "SeatGroupName", "Brokers": [the trade login's "53"], "CloudCfg"?}]}. A trade account's cloud
// broker is that of the first group whose "Brokers" hold its "53" (the account's key in the
// entity-account manager). No file, or no list: no seat groups, and so no cloud.
//
// The file is read once, at construction; any thread may call.
#pragma once

#include <string>
#include <vector>

#include "sdk/component/SeatCfgSvcI.h"
#include "sdk/component/ServiceInterface.h"

namespace Veko::TradeStandIn {

inline constexpr const wchar_t* SeatConfigName = L"Veko.Platform.Service.SeatCfgSvc";

class SeatConfig : public Kernel::ServiceInterface, public Interface::SeatCfgSvcI {
public:
    explicit SeatConfig(const std::wstring& path);

    void GetSeatConfigs(std::vector<Json::Value>& out) override;
    void GetSeatGroupConfig(Json::Value& out, const std::wstring& seatGroup) override;
    void GetSeatGroupName(std::wstring& out, const std::wstring& seatGroup) override;
    void GetCloudBrokerIDOfAccount(std::wstring& out, const std::wstring& account) override;
    void GetCloudConfigOfBroker(Json::Value& out, const std::wstring& cloudBrokerId) override;

    // The seat group whose "Brokers" hold `broker`; empty when none does.
    std::wstring SeatGroupOfBroker(const std::wstring& broker) const;

private:
    const Json::Value* GroupOf(const std::wstring& seatGroup) const;
    const Json::Value* GroupOfBroker(const std::wstring& broker) const;

    std::vector<Json::Value> m_groups;
};

}  // namespace Veko::TradeStandIn
