/*
 * Keeps one process-wide register of windows by container and link group, finds a window's peers
 * and passes records along one-way bindings. Registration fills acceptors (container to group to
 * entries) and listings (window back to its containers). Both tables change together under
 * acceptorLock, and the lookups start from listings and then read acceptors, so they depend on the
 * two agreeing. Bindings are separate state under bindingLock.
 */
#include "frame/activity/ActivityMgr.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <utility>

#include "platform/winuser.h"
#include "sdk/component/Do2I.h"
#include "sdk/component/StockCommunicatorI.h"
#include "sdk/core/Lock.h"
#include "sdk/window/ContentWindowI.h"

namespace Veko::Service {

namespace {

using Lock = Utility::LockT<Utility::RecMutex>;
using AcceptorList = ActivityMgr::AcceptorList;

// Guards the pointer only; no manager lock is taken under it.
std::mutex g_instanceLock;
std::shared_ptr<ActivityMgr> g_instance;

AcceptorList::iterator Find(AcceptorList& list, const ActivityMgr::Window& window)
{
    return std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.window == window; });
}

bool Holds(const AcceptorList& list, const ActivityMgr::Window& window)
{
    return std::any_of(list.begin(), list.end(), [&](const auto& entry) { return entry.window == window; });
}

// Erases the window's one entry; true when the list had it.
bool EraseFrom(AcceptorList& list, const ActivityMgr::Window& window)
{
    const auto found = Find(list, window);
    if (found == list.end()) return false;
    list.erase(found);
    return true;
}

// The interface pointers are looked up once, at registration, and are null where the window lacks
// the interface. They point into the window itself, so they must not outlive the handle stored
// beside them.
ActivityMgr::Acceptor MakeAcceptor(const ActivityMgr::Window& window)
{
    return { window, dynamic_cast<Interface::Do2I*>(window.get()),
             dynamic_cast<Interface::StockCommunicatorI*>(window.get()) };
}

bool ActivityMgrIsVisiblePage(std::uint32_t container)
{
    // A container number doubles as a window handle here. The global container is ruled out first,
    // so it never counts as a visible page.
    return container != Interface::GlobalContainer && ::IsWindowVisible(HWND(container));
}

}  // namespace

// Creates the manager on first use. Callers must test the result: it is empty when memory runs
// out, and the next call then tries again.
std::shared_ptr<ActivityMgr> ActivityMgr::Instance()
{
    std::lock_guard guard(g_instanceLock);
    if (!g_instance) {
        try {
            g_instance = std::make_shared<ActivityMgr>();
        } catch (const std::bad_alloc&) {
            return {};
        }
    }
    return g_instance;
}

void ActivityMgr::Destroy()
{
    std::shared_ptr<ActivityMgr> dropped;
    {
        std::lock_guard guard(g_instanceLock);
        // Only the shared reference goes; a caller still holding a copy from Instance keeps the
        // old manager alive until it lets go.
        dropped = std::move(g_instance);
    }
    // Released outside the pointer's lock: a window freed here may call the service again.
    dropped.reset();
}

bool ActivityMgr::Exists()
{
    std::lock_guard guard(g_instanceLock);
    return g_instance != nullptr;
}

// Keeps a window in at most one group per container. If it sits in group 2 of container 7 and is
// added there with group 3, it leaves group 2, joins group 3, and its listing still names 7 once.
// Adding it again to the same group changes nothing.
void ActivityMgr::AddAcceptor(const Window& window, std::int32_t group, std::uint32_t container)
{
    if (group == Interface::LinkGroupNone) return;
    Lock lock(acceptorLock);
    // The caller's handle keeps the window alive, so no entry erased here is its last reference.
    GroupTable& groups = acceptors[container];
    for (auto entry = groups.begin(); entry != groups.end();) {
        // The order of these tests matters: EraseFrom runs only for other groups, and a group is
        // dropped only if this removal emptied it.
        if (entry->first != group && EraseFrom(entry->second, window) && entry->second.empty()) {
            entry = groups.erase(entry);
            continue;
        }
        ++entry;
    }
    AcceptorList& list = groups[group];
    if (!Holds(list, window)) list.push_back(MakeAcceptor(window));
    listings[window.get()].insert(container);
}

void ActivityMgr::RemoveAcceptor(const Window& window, std::uint32_t container)
{
    Lock lock(acceptorLock);
    const auto found = acceptors.find(container);
    if (found == acceptors.end()) return;
    GroupTable& groups = found->second;
    for (auto entry = groups.begin(); entry != groups.end(); ++entry) {
        if (!EraseFrom(entry->second, window)) continue;
        if (entry->second.empty()) groups.erase(entry);
        // The reverse listing must lose the container too, or a later lookup would call
        // acceptors.at for a container that may be gone.
        if (const auto listing = listings.find(window.get()); listing != listings.end()) {
            listing->second.erase(container);
            if (listing->second.empty()) listings.erase(listing);
        }
        break;
    }
    if (groups.empty()) acceptors.erase(found);
}

void ActivityMgr::SetActivityFlag(bool cross) { crossContainer = cross; }

ActivityMgr::GroupList& ActivityMgr::GetGroupList(GroupList& groups, std::uint32_t container)
{
    groups.clear();
    Lock lock(acceptorLock);
    const auto found = acceptors.find(container);
    if (found == acceptors.end()) return groups;
    for (const auto& entry : found->second) groups.push_back(entry.first);
    return groups;
}

// Collects the windows that share a group with this one, over all its containers. The group
// argument only serves to turn isolated windows away; the groups searched come from the register.
// A peer met in two containers is listed twice.
ActivityMgr::WindowList& ActivityMgr::GetGroupAcceptors(WindowList& peers, std::int32_t group, const Window& window)
{
    peers.clear();
    // An empty handle has no peers: it cannot be asked whether it refuses them.
    if (group == Interface::LinkGroupIsolated || !window) return peers;
    Lock lock(acceptorLock);
    const auto listing = listings.find(window.get());
    if (listing == listings.end()) return peers;
    // Copies of the lists keep the loop below valid even if a Contains call leads back into the
    // register and changes it.
    std::vector<AcceptorList> lists;
    for (const std::uint32_t container : listing->second) {
        for (const auto& entry : acceptors.at(container)) {
            if (!Holds(entry.second, window)) continue;
            lists.push_back(entry.second);
            break;
        }
    }
    for (const AcceptorList& list : lists) {
        for (const Acceptor& peer : list) {
            const Window& other = peer.window;
            if (!other || other == window || other->Contains(window) || window->Contains(other)) continue;
            peers.push_back(other);
        }
    }
    return peers;
}

std::int32_t ActivityMgr::FindAcceptorGroup(const Window& window)
{
    if (!window) return Interface::LinkGroupNone;
    Lock lock(acceptorLock);
    std::uint32_t container = 0;
    std::int32_t group = Interface::LinkGroupNone;
    FindListing(window, false, container, group);
    return group;
}

// Expects the caller to hold acceptorLock, as it takes no lock itself. The outputs are written
// only on success, which is how FindAcceptorGroup still returns LinkGroupNone for an unregistered
// window.
bool ActivityMgr::FindListing(const Window& window, bool visibleOnly, std::uint32_t& container,
                              std::int32_t& group) const
{
    const auto listing = listings.find(window.get());
    if (listing == listings.end()) return false;
    for (const std::uint32_t page : listing->second) {
        if (visibleOnly && !ActivityMgrIsVisiblePage(page)) continue;
        for (const auto& entry : acceptors.at(page)) {
            if (!Holds(entry.second, window)) continue;
            container = page;
            group = entry.first;
            return true;
        }
    }
    return false;
}

ActivityMgr::AcceptorList ActivityMgr::CopyList(std::uint32_t container, std::int32_t group) const
{
    const auto page = acceptors.find(container);
    if (page == acceptors.end()) return {};
    const auto found = page->second.find(group);
    return found == page->second.end() ? AcceptorList() : found->second;
}

// The binding runs one way: after binding a to b, a record sent for a reaches b, but one sent for
// b does not reach a.
void ActivityMgr::BindPair(const Window& a, const Window& b)
{
    if (!a || !b) return;
    Lock lock(bindingLock);
    bindings[a].insert(b);
}

void ActivityMgr::UnbindPair(const Window& a, const Window& b)
{
    Lock lock(bindingLock);
    const auto found = bindings.find(a);
    if (found == bindings.end()) return;
    found->second.erase(b);
    if (found->second.empty()) bindings.erase(found);
}

void ActivityMgr::DoBoundActivity(const Window& a, const Json::Value& record)
{
    Lock lock(bindingLock);
    const auto found = bindings.find(a);
    if (found == bindings.end()) return;
    // Do may bind or unbind windows for a, which could alter or erase the stored set, so the loop
    // walks a copy.
    const std::set<Window> bound = found->second;
    for (const Window& window : bound) {
        if (auto* receiver = dynamic_cast<Interface::Do2I*>(window.get())) receiver->Do(record);
    }
}

}  // namespace Veko::Service
