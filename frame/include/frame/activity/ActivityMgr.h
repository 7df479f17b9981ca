// ActivityMgr: the switchboard behind the activity manager service. It keeps the registered
// windows by container (page window handle, ascending) and linkage group (ascending), each
// group's windows in the order they came, and the one-way window bindings; it delivers
// activity records and stock changes to the windows that the linkage rules select.
//
// One manager per process, made on first use and destroyed by Destroy. Instance hands out a
// shared pointer, so a call that runs while another thread destroys the manager finishes on
// the old tables, and a call after Destroy starts from empty ones.
//
// Threads: delivery runs on the user-interface thread, where the windows live; registration,
// queries and bindings may come from any thread. acceptorLock guards acceptors and listings,
// bindingLock guards bindings; both are recursive because receivers call back into the manager
// from their handlers, and each is held while the windows are called. The manager takes at
// most one of them at a time. Deliveries serve copies of the lists, taken before the first window is
// called, so a receiver that registers or unregisters changes later deliveries only.
// crossContainer is atomic: the settings set it, deliveries read it.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "sdk/component/ActivityMgrSvcI.h"
#include "sdk/core/RecMutex.h"
#include "sdk/json/value.h"

namespace Veko {
class STKPTR;
}

namespace Veko::Interface {
class Do2I;
class StockCommunicatorI;
}  // namespace Veko::Interface

namespace Veko::Service {

class ActivityMgr {
public:
    using Window = Interface::ActivityMgrSvcI::Window;
    using WindowList = Interface::ActivityMgrSvcI::WindowList;
    using GroupList = Interface::ActivityMgrSvcI::GroupList;
    // A registered window with the interfaces it receives through, looked up once when it
    // registers (null for what it does not offer).
    struct Acceptor {
        Window window;
        Interface::Do2I* receiver { nullptr };
        Interface::StockCommunicatorI* communicator { nullptr };
    };
    using AcceptorList = std::vector<Acceptor>;
    using GroupTable = std::map<std::int32_t, AcceptorList>;

    // The manager, made when there is none; empty only when it cannot be made.
    static std::shared_ptr<ActivityMgr> Instance();
    // Drops the manager with its tables and every window reference it held.
    static void Destroy();
    static bool Exists();

    void AddAcceptor(const Window& window, std::int32_t group, std::uint32_t container);
    void RemoveAcceptor(const Window& window, std::uint32_t container);
    void SetActivityFlag(bool crossContainer);
    GroupList& GetGroupList(GroupList& groups, std::uint32_t container);
    WindowList& GetGroupAcceptors(WindowList& peers, std::int32_t group, const Window& window);
    std::int32_t FindAcceptorGroup(const Window& window);

    void BindPair(const Window& a, const Window& b);
    void UnbindPair(const Window& a, const Window& b);
    void DoBoundActivity(const Window& a, const Json::Value& record);

    int DoActivity(const Json::Value& activity, const Window& source);
    // Per-group instruments ("FollowStocks") and the linkage across pages.
    int FollowDelivery(const Json::Value& activity, bool hasFollowStocks, const Window& source);
    int DoStockActivity(const Json::Value& activity, std::int32_t group, std::uint32_t container);
    int DoFunctionActivity(const Json::Value& activity);
    int SendActivityToAcceptor(const Window& source, const STKPTR& stock, const std::wstring& block,
                               const Json::Value& options);
    int SetGroupStock(const STKPTR& stock, std::int32_t group, std::uint32_t container, const Json::Value& extra);
    int DoLinkageActivity(const STKPTR& stock, const std::wstring& block);

private:
    // Under acceptorLock. The first listing of the window, containers then groups ascending;
    // with `visibleOnly` only containers whose page window is visible count.
    bool FindListing(const Window& window, bool visibleOnly, std::uint32_t& container, std::int32_t& group) const;
    AcceptorList CopyList(std::uint32_t container, std::int32_t group) const;
    static void ServeStockListeners(const Json::Value& activity, const AcceptorList& listeners);
    static void ServeGroupStock(const STKPTR& stock, const AcceptorList& windows, const Json::Value& extra);

    Utility::RecMutex acceptorLock;
    Utility::RecMutex bindingLock;
    std::map<Window, std::set<Window>> bindings;
    std::map<std::uint32_t, GroupTable> acceptors;
    // The containers that list each window, ascending: the index of acceptors, kept with it.
    std::unordered_map<const Interface::ContentWindowI*, std::set<std::uint32_t>> listings;
    std::atomic<bool> crossContainer { false };
};

}  // namespace Veko::Service
