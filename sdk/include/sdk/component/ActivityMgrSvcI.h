// The activity manager, "Veko.Platform.Service.ActivityMgrSvc": content windows register under
// their page (container) and linkage group, and hand it activity records, which it delivers to
// the other windows of the group. The frame component provides it.
//
// An activity record is a JSON object: "Function" (as a rule a text; "Linkage" marks an
// instrument linkage), "Type" ("Stock" when absent, "Cycle" for cycle changes) and
// "ActivityParam" ("Stock" as "(market,code)", "Block", "FollowStocks", "InChildFrame", ...).
//
// A container is the 32-bit handle value of the page window; 0 holds the windows of no page.
// Windows are handles passed by value. User-interface thread, where the windows live; the
// registration operations may come from any thread. The slot order is shared by every
// library: never reorder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/component/ServiceInterface.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"

namespace Veko {
class STKPTR;
}

namespace Veko::Interface {

class ContentWindowI;

// Linkage groups with a fixed meaning; any other number is the caller's.
inline constexpr std::int32_t LinkGroupNone = -1;         // takes part in no group; never stored
inline constexpr std::int32_t LinkGroupDefault = 0;
inline constexpr std::int32_t LinkGroupFollower = 1001;   // follows group 0 of its page
inline constexpr std::int32_t LinkGroupIsolated = 1002;   // neither served nor serving
inline constexpr std::int32_t LinkGroupStockListener = 1003;
inline constexpr std::uint32_t GlobalContainer = 0;

// Normal centre, posted: a linkage stock activity, the record as its sender passed it.
inline constexpr std::uint32_t MsgLinkageStockActivity = 10000864;

class ActivityMgrSvcI : public virtual ServiceInterfaceI {
public:
    using Window = Utility::Handle<ContentWindowI>;
    using WindowList = std::vector<Window>;
    using GroupList = std::vector<std::int32_t>;

    // Moves the window into the group of that container; LinkGroupNone changes nothing.
    virtual void AddAcceptor(Window window, std::int32_t group, std::uint32_t container) = 0;
    virtual void RemoveAcceptor(Window window, std::uint32_t container) = 0;
    // The same effect as the two above.
    virtual void AddAcceptorAndSetGroup(Window window, std::int32_t group, std::uint32_t container) = 0;
    virtual void RemoveAcceptorAndClearGroup(Window window, std::uint32_t container) = 0;
    // Linkage across all visible pages ("多屏联动").
    virtual void SetActivityFlag(bool crossContainer) = 0;
    // The window's linked peers in every container it is listed in; empty for LinkGroupIsolated.
    virtual WindowList& GetGroupAcceptors(WindowList& peers, std::int32_t group, Window window) = 0;
    // The container's groups, ascending.
    virtual GroupList& GetGroupList(GroupList& groups, std::uint32_t container) = 0;
    // -1 when the window is not listed.
    virtual std::int32_t FindAcceptorGroup(Window window) = 0;

    // 1 when handled, 0 when refused (a cycle change from a window that is no K-line window).
    virtual int DoActivity(const Json::Value& activity, Window source) = 0;
    // Hands a stock record to every window of the group; 1.
    virtual int DoStockActivity(const Json::Value& activity, std::int32_t group, std::uint32_t container) = 0;
    // To the content-window service's active window, then from it as source; 1.
    virtual int DoFunctionActivity(const Json::Value& activity) = 0;
    // Options: "IgnoreWndLimit", "DestAcceptor", "IngnoreSameType". 0.
    virtual int SendActivityToAcceptor(Window source, const STKPTR& stock, const std::wstring& block,
                                       const Json::Value& options) = 0;
    // Makes the stock the active one and tells the group's windows; 1.
    virtual int SetGroupStock(const STKPTR& stock, std::int32_t group, std::uint32_t container,
                              const Json::Value& extra) = 0;
    // Makes the stock the linked one and runs a "Linkage" function activity; 1.
    virtual int DoLinkageActivity(const STKPTR& stock, const std::wstring& block, std::int32_t unused) = 0;

    // One-way: DoBoundActivity(a, ...) reaches the windows bound to a, never the reverse.
    virtual void BindPair(Window a, Window b) = 0;
    virtual void UnbindPair(Window a, Window b) = 0;
    virtual void DoBoundActivity(Window a, const Json::Value& record) = 0;
};

}  // namespace Veko::Interface
