#include "servermgr/ServerChoice.h"

namespace Veko::Platform {

namespace {

std::mutex g_instanceLock;
std::shared_ptr<ServerChoice> g_instance;

}  // namespace

std::shared_ptr<ServerChoice> ServerChoice::Instance()
{
    std::lock_guard lock(g_instanceLock);
    return g_instance;
}

void ServerChoice::CreateInstance()
{
    std::lock_guard lock(g_instanceLock);
    if (!g_instance) g_instance = std::make_shared<ServerChoice>();
}

void ServerChoice::DestroyInstance()
{
    std::shared_ptr<ServerChoice> dropped;
    std::lock_guard lock(g_instanceLock);
    dropped.swap(g_instance);
}

void ServerChoice::Seed(std::uint32_t seed)
{
    std::lock_guard lock(m_lock);
    m_state = seed;
}

int ServerChoice::NextRandom()
{
    std::lock_guard lock(m_lock);
    m_state = m_state * 214013u + 2531011u;
    return static_cast<int>((m_state >> 16) & 0x7fff);
}

CloudSvr* ServerChoice::PickServer(const ServerLists& lists, const CloudSvr* from, const TravelCostWeights& weights)
{
    const std::vector<CloudSvr*> cheapest = lists.RankServers(from, weights);
    if (cheapest.empty()) return nullptr;
    if (cheapest.size() == 1) return cheapest.front();
    const auto position = cheapest.size() * static_cast<std::size_t>(NextRandom()) / 32768;
    return cheapest[position];
}

}  // namespace Veko::Platform
