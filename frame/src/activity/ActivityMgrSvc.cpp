/*
 * Offers the activity manager as a service by forwarding each operation to the shared ActivityMgr.
 * The manager is fetched anew for every call and never stored here, and the local handle keeps it
 * alive until the call ends. When none can be made, calls do nothing or return a neutral result:
 * 0, an emptied list or LinkGroupNone.
 */
#include "frame/activity/ActivityMgrSvc.h"

#include <utility>

#include "frame/activity/ActivityMgr.h"
#include "sdk/window/ContentWindowI.h"

namespace Veko::Service {

CActivityMgrSvc::CActivityMgrSvc() : ServiceInterface(L"Veko.Platform.Service.ActivityMgrSvc", 1) {}

// Creates the manager at start rather than at the first request. The result is ignored because
// every later call asks Instance again.
void CActivityMgrSvc::OnStart() { ActivityMgr::Instance(); }

// Drops the shared reference; a call already running finishes on its own handle. Any call made
// after this creates a new manager through Instance.
void CActivityMgrSvc::OnStop() { ActivityMgr::Destroy(); }

void CActivityMgrSvc::AddAcceptor(Window window, std::int32_t group, std::uint32_t container)
{
    if (const auto manager = ActivityMgr::Instance()) manager->AddAcceptor(window, group, container);
}

void CActivityMgrSvc::RemoveAcceptor(Window window, std::uint32_t container)
{
    if (const auto manager = ActivityMgr::Instance()) manager->RemoveAcceptor(window, container);
}

// The group is part of the registration, so AddAcceptor alone also moves the window out of its
// former group in that container.
void CActivityMgrSvc::AddAcceptorAndSetGroup(Window window, std::int32_t group, std::uint32_t container)
{
    AddAcceptor(std::move(window), group, container);
}

// Removing the entry is what clears the group, and only for this container; registrations in other
// containers stay.
void CActivityMgrSvc::RemoveAcceptorAndClearGroup(Window window, std::uint32_t container)
{
    RemoveAcceptor(std::move(window), container);
}

void CActivityMgrSvc::SetActivityFlag(bool crossContainer)
{
    if (const auto manager = ActivityMgr::Instance()) manager->SetActivityFlag(crossContainer);
}

CActivityMgrSvc::WindowList& CActivityMgrSvc::GetGroupAcceptors(WindowList& peers, std::int32_t group, Window window)
{
    if (const auto manager = ActivityMgr::Instance()) return manager->GetGroupAcceptors(peers, group, window);
    // The caller may pass a list that is already filled, so it is emptied here to match what the
    // manager does when it finds no peers.
    peers.clear();
    return peers;
}

CActivityMgrSvc::GroupList& CActivityMgrSvc::GetGroupList(GroupList& groups, std::uint32_t container)
{
    if (const auto manager = ActivityMgr::Instance()) return manager->GetGroupList(groups, container);
    groups.clear();
    return groups;
}

std::int32_t CActivityMgrSvc::FindAcceptorGroup(Window window)
{
    const auto manager = ActivityMgr::Instance();
    // Without a manager the answer is the same as for an unregistered window, so a caller cannot
    // tell the two cases apart.
    return manager ? manager->FindAcceptorGroup(window) : Interface::LinkGroupNone;
}

int CActivityMgrSvc::DoActivity(const Json::Value& activity, Window source)
{
    const auto manager = ActivityMgr::Instance();
    return manager ? manager->DoActivity(activity, source) : 0;
}

int CActivityMgrSvc::DoStockActivity(const Json::Value& activity, std::int32_t group, std::uint32_t container)
{
    const auto manager = ActivityMgr::Instance();
    return manager ? manager->DoStockActivity(activity, group, container) : 0;
}

int CActivityMgrSvc::DoFunctionActivity(const Json::Value& activity)
{
    const auto manager = ActivityMgr::Instance();
    return manager ? manager->DoFunctionActivity(activity) : 0;
}

int CActivityMgrSvc::SendActivityToAcceptor(Window source, const STKPTR& stock, const std::wstring& block,
                                            const Json::Value& options)
{
    const auto manager = ActivityMgr::Instance();
    return manager ? manager->SendActivityToAcceptor(source, stock, block, options) : 0;
}

int CActivityMgrSvc::SetGroupStock(const STKPTR& stock, std::int32_t group, std::uint32_t container,
                                   const Json::Value& extra)
{
    const auto manager = ActivityMgr::Instance();
    return manager ? manager->SetGroupStock(stock, group, container, extra) : 0;
}

int CActivityMgrSvc::DoLinkageActivity(const STKPTR& stock, const std::wstring& block, std::int32_t)
{
    const auto manager = ActivityMgr::Instance();
    return manager ? manager->DoLinkageActivity(stock, block) : 0;
}

void CActivityMgrSvc::BindPair(Window a, Window b)
{
    if (const auto manager = ActivityMgr::Instance()) manager->BindPair(a, b);
}

void CActivityMgrSvc::UnbindPair(Window a, Window b)
{
    if (const auto manager = ActivityMgr::Instance()) manager->UnbindPair(a, b);
}

void CActivityMgrSvc::DoBoundActivity(Window a, const Json::Value& record)
{
    if (const auto manager = ActivityMgr::Instance()) manager->DoBoundActivity(a, record);
}

}  // namespace Veko::Service
