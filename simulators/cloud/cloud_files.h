// The installation files that point a terminal at a running cloud simulator:
//   Cfg/SeatCfg.json   {"SeatGroups": [the seat group of the trade simulator's broker, with its
//                      "CloudCfg" (broker id, certification, condition-order and customised
//                      addresses, message server), then a seat group without cloud service]}
//   Cfg/CloudCA.pem    the certificate of the authority that signed the server's leaf
//   Cfg/PrivateCfg.json  "行情配置"."云服务注册条款地址": the terms page; other members kept
// An existing file that differs is refused unless `keepReplaced`, which keeps it as NAME.bak.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/json/value.h"

namespace sim::cloud {

constexpr const char* kCloudBrokerId = "VKCLOUD";
constexpr const char* kCertPath = "/cert";
constexpr const char* kTradePath = "/trade";
constexpr const char* kCustomPath = "/custom";
constexpr const char* kTermsPath = "/terms";

struct SeatGroup {
    std::string id;
    std::string name;                  // UTF-8
    std::vector<std::string> brokers;  // the trade login's "53"
    bool cloud { false };
};

// The cloud-served group of the trade simulator's broker, and one without cloud service.
const std::vector<SeatGroup>& SeatGroups();
// The group's name; empty for an unknown group.
std::string SeatGroupName(const std::string& id);

struct CloudAddresses {
    std::uint16_t port { 0 };
    std::uint16_t msgPort { 0 };
};

// "https://127.0.0.1:PORT"
std::string CloudBaseAddress(std::uint16_t port);
// The "CloudCfg" of a cloud-served seat group.
Json::Value CloudConfig(const CloudAddresses& addresses);
// The whole of SeatCfg.json.
Json::Value SeatConfigFile(const CloudAddresses& addresses);

bool WriteCloudFiles(const std::string& root, const CloudAddresses& addresses, const std::string& caPem,
                     bool keepReplaced, std::string* error);

}  // namespace sim::cloud
