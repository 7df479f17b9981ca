#include "servermgr/ServerRegistry.h"

#include <algorithm>
#include <cmath>

#include "servermgr/ServerListFiles.h"

namespace Veko::Platform {

namespace {

constexpr double SameCost = 0.0001;

std::mutex g_instanceLock;
std::shared_ptr<ServerRegistry> g_instance;

}  // namespace

double TravelCost(const CloudSvr* from, const CloudSvr& to, const TravelCostWeights& weights)
{
    double cost = 0;
    if (from != &to) cost += 101 - to.Score.load();
    const SvrGroup* toGroup = to.GetGroup();
    if (from && from->GetGroup() != toGroup) cost += weights.ClusterLeavingFee;
    if (toGroup && toGroup->Category == CategoryPublic) cost += weights.ClusterRoamingFee;
    if (from && from->GetGroup() && toGroup && from->GetGroup()->ISP != toGroup->ISP) cost += weights.ISPRoamingFee;
    return cost;
}

ServerLists::ServerLists(SvrGroupMap groups) : m_groups(std::move(groups))
{
    for (const auto& [identity, group] : m_groups)
        for (const auto& server : group->servers) m_index[server->GetIdentity()] = server.get();
}

CloudSvr* ServerLists::Find(const std::wstring& identity) const
{
    if (identity.empty()) return nullptr;
    const auto found = m_index.find(identity);
    return found == m_index.end() ? nullptr : found->second;
}

const SvrGroup* ServerLists::FindGroupOfServer(const std::wstring& identity) const
{
    for (const auto& [key, group] : m_groups)
        if (group->FindServer(identity)) return group.get();
    return nullptr;
}

std::vector<const SvrGroup*> ServerLists::GetGroupsOfKind(int svcType) const
{
    std::vector<const SvrGroup*> groups;
    for (const auto& [key, group] : m_groups)
        if (group->SvcType == svcType) groups.push_back(group.get());
    return groups;
}

std::vector<CloudSvr*> ServerLists::RankServers(const CloudSvr* from, const TravelCostWeights& weights) const
{
    std::vector<CloudSvr*> cheapest;
    double best = 0;
    for (const auto& [identity, server] : m_index) {
        // Only quote servers are candidates: the callers ask for one to connect to.
        if (!dynamic_cast<const RTDataSvr*>(server)) continue;
        if (from && identity == from->GetIdentity()) continue;
        const double cost = TravelCost(from, *server, weights);
        const double lower = best - cost;
        if (cheapest.empty() || lower > SameCost) {
            best = cost;
            cheapest.assign(1, server);
        } else if (std::fabs(lower) <= SameCost) {
            cheapest.push_back(server);
        }
    }
    return cheapest;
}

void ServerLists::ApplyScores(const std::vector<std::unique_ptr<CloudSvr>>& records) const
{
    for (const auto& record : records)
        if (CloudSvr* server = Find(record->GetIdentity())) server->Score = record->Score.load();
}

std::vector<const CloudSvr*> ServerLists::ServersInGroupOrder() const
{
    std::vector<const CloudSvr*> servers;
    for (const auto& [key, group] : m_groups)
        for (const auto& server : group->servers) servers.push_back(server.get());
    return servers;
}

std::shared_ptr<ServerRegistry> ServerRegistry::Instance()
{
    std::lock_guard lock(g_instanceLock);
    return g_instance;
}

void ServerRegistry::CreateInstance()
{
    std::lock_guard lock(g_instanceLock);
    if (!g_instance) g_instance = std::make_shared<ServerRegistry>();
}

void ServerRegistry::DestroyInstance()
{
    std::shared_ptr<ServerRegistry> dropped;
    std::lock_guard lock(g_instanceLock);
    dropped.swap(g_instance);
}

std::shared_ptr<const ServerLists> ServerRegistry::Lists() const
{
    std::shared_lock lock(m_listsLock);
    return m_lists;
}

int ServerRegistry::Install(std::shared_ptr<const ServerLists> lists)
{
    const int count = static_cast<int>(lists->Groups().size());
    std::unique_lock lock(m_listsLock);
    // The old lists go when their last reader lets them go, outside the lock.
    std::swap(m_lists, lists);
    return count;
}

void ServerRegistry::LoadScores(const std::wstring& path) const { Lists()->ApplyScores(ReadScoresFile(path)); }

int ServerRegistry::SaveScores(const std::wstring& path) const
{
    const auto lists = Lists();
    std::lock_guard lock(m_saveLock);
    return WriteScoresFile(path, lists->ServersInGroupOrder());
}

void MergeGroups(SvrGroupMap& into, SvrGroupMap&& read, const std::vector<std::wstring>& permitted)
{
    for (auto& [identity, group] : read) {
        if (!permitted.empty() && std::find(permitted.begin(), permitted.end(), identity) == permitted.end()) continue;
        into[identity] = std::move(group);
    }
}

}  // namespace Veko::Platform
