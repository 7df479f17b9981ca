/*
 * Answers questions about seat groups from a JSON file read once at construction. The lookups by
 * group name, by broker and by cloud broker id walk the groups in file order, so the first match
 * wins when entries repeat. The getters copy what they find into the caller's value and leave it
 * empty when nothing matches.
 */
#include "SeatConfig.h"

#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/files/JsonFile.h"
#include "sdk/json/json_helpers.h"
#include "sdk/util/JsonGetters.h"

namespace Veko::TradeStandIn {

SeatConfig::SeatConfig(const std::wstring& path) : ServiceInterface(SeatConfigName, 1)
{
    const Json::Value document = Utility::ReadJsonFile(path, {});
    const Json::Value& groups = JsonGetMember(document, L"SeatGroups");
    // Without a "SeatGroups" array the object stays usable with no groups; entries that are not
    // objects are dropped.
    if (!groups.isArray()) return;
    for (const Json::Value& group : groups)
        if (group.isObject()) m_groups.push_back(group);
}

// The pointer leads into m_groups and holds only as long as that vector is unchanged. An empty
// name matches nothing, although a group without "SeatGroup" also reads as empty.
const Json::Value* SeatConfig::GroupOf(const std::wstring& seatGroup) const
{
    for (const Json::Value& group : m_groups)
        if (!seatGroup.empty() && JsonGetWString(group, L"SeatGroup", L"") == seatGroup) return &group;
    return nullptr;
}

const Json::Value* SeatConfig::GroupOfBroker(const std::wstring& broker) const
{
    for (const Json::Value& group : m_groups) {
        const Json::Value& brokers = JsonGetMember(group, L"Brokers");
        // An empty broker would otherwise match an empty text in a list.
        if (!brokers.isArray() || broker.empty()) continue;
        for (const Json::Value& b : brokers)
            if (b.isString() && b.asString() == broker) return &group;
    }
    return nullptr;
}

void SeatConfig::GetSeatConfigs(std::vector<Json::Value>& out)
{
    out = m_groups;
}

void SeatConfig::GetSeatGroupConfig(Json::Value& out, const std::wstring& seatGroup)
{
    const Json::Value* group = GroupOf(seatGroup);
    out = group ? JsonGetMember(*group, L"CloudCfg") : Json::Value();
}

void SeatConfig::GetSeatGroupName(std::wstring& out, const std::wstring& seatGroup)
{
    const Json::Value* group = GroupOf(seatGroup);
    out = group ? JsonGetWString(*group, L"SeatGroupName", L"") : std::wstring();
}

// Goes from the account ("249") to its broker ("53"), from there to the group listing that broker,
// and to the "CloudBrokerID" in the group's "CloudCfg".
void SeatConfig::GetCloudBrokerIDOfAccount(std::wstring& out, const std::wstring& account)
{
    out.clear();
    const auto manager = Kernel::GetNamedService<Interface::EntityAccountMgrI, L"EntityAccountMgr">();
    if (!manager || account.empty()) return;
    for (const Json::Value& key : manager->GetEntityAccountIDs()) {
        if (JsonGetWString(key, L"249", L"") != account) continue;
        if (const Json::Value* group = GroupOfBroker(JsonGetWString(key, L"53", L"")))
            out = JsonGetWString(JsonGetMember(*group, L"CloudCfg"), L"CloudBrokerID", L"");
        // The first key with this account decides, even when its broker belongs to no group.
        return;
    }
}

void SeatConfig::GetCloudConfigOfBroker(Json::Value& out, const std::wstring& cloudBrokerId)
{
    out = Json::Value();
    for (const Json::Value& group : m_groups) {
        const Json::Value& cfg = JsonGetMember(group, L"CloudCfg");
        // A group without a "CloudBrokerID" reads as empty, so an empty id must be kept from
        // matching it.
        if (!cloudBrokerId.empty() && JsonGetWString(cfg, L"CloudBrokerID", L"") == cloudBrokerId) {
            out = cfg;
            return;
        }
    }
}

std::wstring SeatConfig::SeatGroupOfBroker(const std::wstring& broker) const
{
    const Json::Value* group = GroupOfBroker(broker);
    return group ? JsonGetWString(*group, L"SeatGroup", L"") : std::wstring();
}

}  // namespace Veko::TradeStandIn
