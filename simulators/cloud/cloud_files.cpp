/*
 * Describes the simulated seat groups and writes the three files that point a terminal at the
 * simulator. The builders run from the inside out: the seat group table feeds SeatConfigFile,
 * which puts a CloudConfig into the groups marked as cloud-served, and WriteCloudFiles turns the
 * result into text. It checks what is on disk before it hands the whole set to WriteInstallFiles.
 * Names are held as UTF-8 and become wide text where they enter a Json::Value.
 */
#include "cloud/cloud_files.h"

#include "common/install_files.h"
#include "push/json_text.h"
#include "trade/install_files.h"

namespace sim::cloud {
namespace {

Json::Value Texts(const std::vector<std::string>& texts)
{
    Json::Value array(Json::arrayValue);
    for (const auto& t : texts)
        array.append(FromUtf8(t));
    return array;
}

}  // namespace

const std::vector<SeatGroup>& SeatGroups()
{
    // Built on the first call and kept for the life of the program, so callers may hold the
    // reference.
    static const std::vector<SeatGroup> groups = {
        { "VKSIM01", "模拟期货云席位", { trade::kSimBrokerId }, true },
        { "VKSIM02", "模拟期货席位（无云服务）", { "VKNOCLOUD" }, false },
    };
    return groups;
}

std::string SeatGroupName(const std::string& id)
{
    for (const auto& g : SeatGroups())
        if (g.id == id)
            return g.name;
    return {};
}

std::string CloudBaseAddress(std::uint16_t port)
{
    return "https://127.0.0.1:" + std::to_string(port);
}

Json::Value CloudConfig(const CloudAddresses& addresses)
{
    const std::string base = CloudBaseAddress(addresses.port);
    Json::Value cfg(Json::objectValue);
    cfg[L"CloudBrokerID"] = FromUtf8(kCloudBrokerId);
    cfg[L"CloudCertificationURL"] = FromUtf8(base + kCertPath);
    cfg[L"ConditionOrderURL"] = FromUtf8(base + kTradePath);
    cfg[L"CloudCustomerizedURL"] = FromUtf8(base + kCustomPath);
    cfg[L"CloudMsgSvcAddr"] = L"127.0.0.1";
    cfg[L"CloudMsgSvcPort"] = int(addresses.msgPort);
    return cfg;
}

Json::Value SeatConfigFile(const CloudAddresses& addresses)
{
    Json::Value groups(Json::arrayValue);
    for (const auto& g : SeatGroups()) {
        Json::Value group(Json::objectValue);
        group[L"SeatGroup"] = FromUtf8(g.id);
        group[L"SeatGroupName"] = FromUtf8(g.name);
        group[L"Brokers"] = Texts(g.brokers);
        if (g.cloud)
            group[L"CloudCfg"] = CloudConfig(addresses);
        groups.append(group);
    }
    Json::Value file(Json::objectValue);
    file[L"SeatGroups"] = groups;
    return file;
}

bool WriteCloudFiles(const std::string& root, const CloudAddresses& addresses, const std::string& caPem,
                     bool keepReplaced, std::string* error)
{
    const std::string cfg = root + "/Cfg";
    if (!MakeFolders(cfg)) {
        if (error)
            *error = "cannot make " + cfg;
        return false;
    }
    // The terms address joins what the installation's private settings hold already.
    Json::Value privateCfg(Json::objectValue);
    if (const auto old = ReadWholeFile(cfg + "/PrivateCfg.json")) {
        std::string why;
        if (!ParseUtf8Json(*old, privateCfg, &why) || !privateCfg.isObject()) {
            if (error)
                *error = cfg + "/PrivateCfg.json is no JSON object: " + why;
            return false;
        }
    }
    // A missing or non-object section becomes an empty object, since the next line sets a member
    // in it by name.
    if (!privateCfg[L"行情配置"].isObject())
        privateCfg[L"行情配置"] = Json::Value(Json::objectValue);
    privateCfg[L"行情配置"][L"云服务注册条款地址"] = FromUtf8(CloudBaseAddress(addresses.port) + kTermsPath);
    const std::vector<std::pair<std::string, std::string>> files = {
        { cfg + "/SeatCfg.json", Utf8JsonText(SeatConfigFile(addresses)) + "\n" },
        { cfg + "/CloudCA.pem", caPem },
        { cfg + "/PrivateCfg.json", Utf8JsonText(privateCfg) + "\n" },
    };
    // All three files are checked before one is written, so a refusal here leaves them as they
    // were. PrivateCfg.json is exempt: it was merged with the old content above and is expected to
    // differ.
    for (const auto& [path, bytes] : files) {
        const auto old = ReadWholeFile(path);
        if (old && *old != bytes && !keepReplaced && path != cfg + "/PrivateCfg.json") {
            if (error)
                *error = path + " exists; --force replaces it and keeps the old one as NAME.bak";
            return false;
        }
    }
    return WriteInstallFiles(files, true, error);
}

}  // namespace sim::cloud
