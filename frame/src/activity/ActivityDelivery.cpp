// How activities reach the registered windows: the manager's own group delivery, the follow
// delivery for per-group instruments and linkage across pages, and the stock changes.
#include <string>
#include <utility>
#include <vector>

#include "frame/activity/ActivityMgr.h"
#include "frame/content/WindowLock.h"
#include "platform/winuser.h"
#include "sdk/component/ActiveStkServiceI.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/Do2I.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/StockCommunicatorI.h"
#include "sdk/core/Lock.h"
#include "sdk/json/json_helpers.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/window/ContentWindowI.h"

namespace Veko::Service {

namespace {

using Lock = Utility::LockT<Utility::RecMutex>;
using Window = ActivityMgr::Window;
using Acceptor = ActivityMgr::Acceptor;
using AcceptorList = ActivityMgr::AcceptorList;

Utility::Handle<Interface::ActiveStkServiceI> ActiveStocks()
{
    return Kernel::GetNamedService<Interface::ActiveStkServiceI, L"ActiveStkService">();
}

bool IsVisiblePage(std::uint32_t container)
{
    return container != Interface::GlobalContainer && ::IsWindowVisible(HWND(container));
}

// Windows that may exchange activities with the source: another window that refuses the link
// in neither direction and whose link group is not above the source's.
bool PassesLinkChecks(const Window& window, const Window& source, std::int32_t sourceLinkGroup)
{
    return window && window != source && !window->Contains(source) && !source->Contains(window) &&
           window->GetLinkGroup() <= sourceLinkGroup;
}

bool TakesDelivery(const Window& window, const Window& source, std::int32_t sourceLinkGroup)
{
    return PassesLinkChecks(window, source, sourceLinkGroup) && window->IsShown() && !IsContentWindowLocked(window);
}

// A window without Do2I receives nothing through it.
void Hand(const Acceptor& acceptor, const Json::Value& record)
{
    if (acceptor.receiver) acceptor.receiver->Do(record);
}

void HandToGroup(const AcceptorList& list, const Json::Value& record, const Window& source, std::int32_t linkGroup)
{
    for (const Acceptor& acceptor : list) {
        if (TakesDelivery(acceptor.window, source, linkGroup)) Hand(acceptor, record);
    }
}

bool IsKLineWindow(const Window& source)
{
    // An empty source raises NullHandleException here, as a cycle change needs its sender.
    const std::wstring& type = source->GetType();
    return type == L"VekoKLine" || type == L"KLineChart";
}

STKPTR StockOf(const Json::Value& param)
{
    STKPTR stock;
    stock.FromText(JsonGetWString(param, L"Stock", std::wstring()));
    return stock;
}

}  // namespace

int ActivityMgr::DoActivity(const Json::Value& activity, const Window& source)
{
    const Json::Value& param = JsonGetMember(activity, L"ActivityParam");
    const bool hasFollowStocks = param.isObject() && param.isMember(L"FollowStocks");
    if (crossContainer || hasFollowStocks) return FollowDelivery(activity, hasFollowStocks, source);

    Lock lock(acceptorLock);
    const std::wstring type = JsonGetWString(activity, L"Type", L"Stock");
    if (type == L"Cycle" && !IsKLineWindow(source)) return 0;
    const bool stock = type == L"Stock";

    Json::Value record(Json::objectValue);
    record[L"Function"] = JsonGetMember(activity, L"Function");
    record[L"Type"] = type;
    record[L"ActivityParam"] = param;

    // Every list this delivery serves, copied before the first window is called.
    std::uint32_t container = Interface::GlobalContainer;
    std::int32_t group = Interface::LinkGroupNone;
    const bool listed = source && FindListing(source, false, container, group);
    const bool peers = listed && group != Interface::LinkGroupIsolated;
    const AcceptorList own = peers ? CopyList(container, group) : AcceptorList();
    const AcceptorList followers = peers && group == Interface::LinkGroupDefault
                                       ? CopyList(container, Interface::LinkGroupFollower)
                                       : AcceptorList();
    const bool pageListens = stock && container != Interface::GlobalContainer;
    const AcceptorList pageListeners = pageListens ? CopyList(container, Interface::LinkGroupStockListener)
                                                   : AcceptorList();
    const AcceptorList globalListeners =
        stock ? CopyList(Interface::GlobalContainer, Interface::LinkGroupStockListener) : AcceptorList();

    const Json::Value& function = record[L"Function"];
    if (stock && function.isString() && function.asString() == L"Linkage")
        PostJsonMsg(Interface::MsgLinkageStockActivity, activity);

    if (peers) HandToGroup(own, record, source, source->GetLinkGroup());
    // Followers take what group 0 takes, whatever their link group or shown state.
    for (const Acceptor& follower : followers) {
        if (follower.window && !IsContentWindowLocked(follower.window)) Hand(follower, record);
    }
    ServeStockListeners(activity, pageListeners);
    ServeStockListeners(activity, globalListeners);
    return 1;
}

int ActivityMgr::FollowDelivery(const Json::Value& activity, bool hasFollowStocks, const Window& source)
{
    if (!source) return 0;
    Lock lock(acceptorLock);

    Json::Value param = JsonGetMember(activity, L"ActivityParam");
    const bool inChildFrame = JsonGetBool(param, L"InChildFrame", false);
    Json::Value stocks;
    if (hasFollowStocks) stocks = param.removeMember(L"FollowStocks");
    // Anything but an array holds no entries.
    const std::int64_t entries = stocks.isArray() ? stocks.size() : 0;

    const std::int32_t linkGroup = source->GetLinkGroup();
    std::uint32_t home = Interface::GlobalContainer;
    std::int32_t homeGroup = Interface::LinkGroupNone;
    FindListing(source, true, home, homeGroup);

    // The groups this delivery serves, copied before the first window is called.
    const auto served = [&](std::int32_t group) {
        return group != Interface::LinkGroupIsolated &&
               (hasFollowStocks || homeGroup == Interface::LinkGroupNone || group == homeGroup);
    };
    const auto copyServed = [&](const GroupTable& groups) {
        GroupTable copy;
        for (const auto& [group, list] : groups) {
            if (served(group)) copy.emplace(group, list);
        }
        return copy;
    };
    const bool pageMode = inChildFrame || !crossContainer;
    std::vector<GroupTable> pages;
    if (pageMode) {
        if (IsVisiblePage(home)) pages.push_back(copyServed(acceptors[home]));
    } else {
        for (const auto& [container, groups] : acceptors) {
            if (IsVisiblePage(container)) pages.push_back(copyServed(groups));
        }
    }
    const AcceptorList globalListeners = CopyList(Interface::GlobalContainer, Interface::LinkGroupStockListener);

    for (const GroupTable& groups : pages) {
        for (const auto& [group, list] : groups) {
            Json::Value record = activity;
            // Only an object record can carry the group's own parameters.
            if (activity.isObject() && group >= 0) {
                const bool hasEntry = group < entries;
                if (hasEntry) param[L"Stock"] = stocks[static_cast<Json::ArrayIndex>(group)];
                // A page serves each group its own entry; across pages a group beyond the
                // entries takes the stock that the last one left.
                if (hasEntry || !pageMode) record[L"ActivityParam"] = param;
            }
            HandToGroup(list, record, source, linkGroup);
        }
    }

    const STKPTR stock = StockOf(param);
    if (stock.MarketID < 0) return 1;
    if (const auto stocksService = ActiveStocks()) stocksService->SetActiveStock(stock);
    ServeGroupStock(stock, globalListeners, Json::Value());
    return 1;
}

int ActivityMgr::DoStockActivity(const Json::Value& activity, std::int32_t group, std::uint32_t container)
{
    // The lock guards the copy against registrations on other threads.
    Lock lock(acceptorLock);
    ServeStockListeners(activity, CopyList(container, group));
    return 1;
}

void ActivityMgr::ServeStockListeners(const Json::Value& activity, const AcceptorList& listeners)
{
    if (listeners.empty()) return;
    const std::wstring function = JsonGetWString(activity, L"Function", std::wstring());
    Json::Value record(Json::objectValue);
    record[L"Type"] = L"Stock";
    record[L"Function"] = function;
    record[L"ActivityParam"] = JsonGetMember(activity, L"ActivityParam");
    const Json::Value& param = record[L"ActivityParam"];
    const STKPTR stock = StockOf(param);
    const std::wstring block = JsonGetWString(param, L"Block", std::wstring());
    // "SyncPrice" carries a price, which only the record holds.
    const bool byRecord = function == L"SyncPrice";
    for (const Acceptor& listener : listeners) {
        if (listener.communicator && !byRecord)
            listener.communicator->OnStockChange(stock, block, Json::Value());
        else
            Hand(listener, record);
    }
}

int ActivityMgr::DoFunctionActivity(const Json::Value& activity)
{
    const auto windows = Kernel::GetNamedService<Interface::ContentWindowSvcI, L"ContentWindowSvc">();
    const Window active = windows ? windows->GetActiveWindow() : Window();
    if (!active) return 1;
    Json::Value record(Json::objectValue);
    record[L"Function"] = JsonGetMember(activity, L"Function");
    record[L"ActivityParam"] = JsonGetMember(activity, L"ActivityParam");
    if (auto* receiver = dynamic_cast<Interface::Do2I*>(active.get())) receiver->Do(record);
    DoActivity(activity, active);
    return 1;
}

int ActivityMgr::SendActivityToAcceptor(const Window& source, const STKPTR& stock, const std::wstring& block,
                                        const Json::Value& options)
{
    if (const auto stocksService = ActiveStocks()) stocksService->SetLinkedStock(stock, block);
    if (!source) return 0;
    Lock lock(acceptorLock);
    const bool everyPage = JsonGetBool(options, L"IgnoreWndLimit", false);
    const std::wstring onlyType = JsonGetWString(options, L"DestAcceptor", std::wstring());
    // The key is spelled so by every sender.
    if (JsonGetBool(options, L"IngnoreSameType", false)) return 0;

    std::vector<AcceptorList> lists;
    std::uint32_t container = Interface::GlobalContainer;
    std::int32_t group = Interface::LinkGroupNone;
    const bool listed = FindListing(source, false, container, group);
    if (everyPage && listed) {
        for (const auto& [page, groups] : acceptors) {
            const auto found = groups.find(group);
            if (found != groups.end()) lists.push_back(found->second);
        }
    } else if (listed && group != Interface::LinkGroupIsolated) {
        lists.push_back(CopyList(container, group));
    }

    const std::int32_t linkGroup = source->GetLinkGroup();
    for (const AcceptorList& list : lists) {
        for (const Acceptor& acceptor : list) {
            if (!PassesLinkChecks(acceptor.window, source, linkGroup)) continue;
            if (!onlyType.empty() && acceptor.window->GetType() != onlyType) continue;
            if (acceptor.communicator) acceptor.communicator->OnStockChange(stock, block, options);
        }
    }
    return 0;
}

int ActivityMgr::SetGroupStock(const STKPTR& stock, std::int32_t group, std::uint32_t container,
                               const Json::Value& extra)
{
    if (const auto stocksService = ActiveStocks()) stocksService->SetActiveStock(stock);
    Lock lock(acceptorLock);
    ServeGroupStock(stock, CopyList(container, group), extra);
    return 1;
}

void ActivityMgr::ServeGroupStock(const STKPTR& stock, const AcceptorList& windows, const Json::Value& extra)
{
    for (const Acceptor& acceptor : windows) {
        if (acceptor.communicator) acceptor.communicator->OnStockChange(stock, std::wstring(), extra);
    }
}

int ActivityMgr::DoLinkageActivity(const STKPTR& stock, const std::wstring& block)
{
    if (const auto stocksService = ActiveStocks()) stocksService->SetLinkedStock(stock, block);
    Json::Value activity(Json::objectValue);
    activity[L"Function"] = L"Linkage";
    activity[L"ActivityParam"][L"Stock"] = stock.ToText();
    return DoFunctionActivity(activity);
}

}  // namespace Veko::Service
