// The process's server lists: every group of both list files, the index of their servers by
// identity, and the count of server changes the quote login may still make.
//
// One registry per process, made by the platform services' start before the server manager
// and dropped by their stop after it (CreateInstance, DestroyInstance).
//
// Threads: a reload reads the files into new lists and swaps them in under m_listsLock
// (exclusive); every reader takes the current lists under that lock (shared) and keeps them
// alive while it works, so a reload never pulls servers from under a reader. Scores and the
// counter are atomic; m_saveLock serialises writes of the scores file.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

#include "servermgr/CloudSvr.h"

namespace Veko::Platform {

// Weights of the cost of a server change.
struct TravelCostWeights {
    double ClusterLeavingFee { 500 };
    double ClusterRoamingFee { 500 };
    double ISPRoamingFee { 100000 };
};

// The cost of moving from `from` (null: no server yet) to `to`.
double TravelCost(const CloudSvr* from, const CloudSvr& to, const TravelCostWeights& weights);

// One generation of the lists; nothing in it changes but the servers' scores.
class ServerLists {
public:
    explicit ServerLists(SvrGroupMap groups = {});

    const SvrGroupMap& Groups() const { return m_groups; }
    // Every server by identity; of servers sharing one, the last in group order.
    const std::map<std::wstring, CloudSvr*>& Index() const { return m_index; }

    CloudSvr* Find(const std::wstring& identity) const;
    const SvrGroup* FindGroupOfServer(const std::wstring& identity) const;
    std::vector<const SvrGroup*> GetGroupsOfKind(int svcType) const;
    // The cheapest quote servers other than `from`, in index order; costs within 0.0001 count
    // as equal.
    std::vector<CloudSvr*> RankServers(const CloudSvr* from, const TravelCostWeights& weights) const;
    // Copies the scores of the records onto the servers of the same identity.
    void ApplyScores(const std::vector<std::unique_ptr<CloudSvr>>& records) const;
    // Every server of every group, in group order, as the scores file lists them.
    std::vector<const CloudSvr*> ServersInGroupOrder() const;

private:
    SvrGroupMap m_groups;
    std::map<std::wstring, CloudSvr*> m_index;
};

class ServerRegistry {
public:
    static std::shared_ptr<ServerRegistry> Instance();
    // Makes the process's registry when there is none.
    static void CreateInstance();
    static void DestroyInstance();

    std::shared_ptr<const ServerLists> Lists() const;
    // Swaps in new lists; the number of groups.
    int Install(std::shared_ptr<const ServerLists> lists);

    // A missing or broken file leaves the scores as they are.
    void LoadScores(const std::wstring& path) const;
    // The number of servers written, or -1.
    int SaveScores(const std::wstring& path) const;

    std::atomic<int> BackupServerCount { 0 };

private:
    mutable std::shared_mutex m_listsLock;
    std::shared_ptr<const ServerLists> m_lists { std::make_shared<ServerLists>() };
    mutable std::mutex m_saveLock;
};

// Adds the groups read from one list file: a group whose identity is not permitted (when the
// permitted list is not empty) is left out; a group of an identity already there replaces it.
void MergeGroups(SvrGroupMap& into, SvrGroupMap&& read, const std::vector<std::wstring>& permitted);

}  // namespace Veko::Platform
