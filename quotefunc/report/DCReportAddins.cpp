// The order windows the report opened through the trade add-ins, and the request to refresh
// positions.
#include "boards/TradeAddinRequests.h"
#include "report/DCReport.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/kernel/MsgCenterI.h"

namespace zrfunc {

namespace {

// The names stay specific to this file: the library compiles in batches.
constexpr std::uint32_t DCReportAddinsPositionsMsg = 10000567;

}  // namespace

void CDCReport::AddTradeAddinWindow(int window, const std::wstring& addinName)
{
    std::lock_guard guard(sortKeyLock);
    addinWindows[window] = addinName;
}

std::map<int, std::wstring> CDCReport::TradeAddinWindows() const
{
    std::lock_guard guard(sortKeyLock);
    return addinWindows;
}

void CDCReport::ClearTradeAddinWindows()
{
    std::lock_guard guard(sortKeyLock);
    addinWindows.clear();
}

// The walk works on a copy: the requests call out to the add-ins, which must not run under
// the report's lock.
void CDCReport::HideTradeAddinWindows()
{
    for (const auto& [window, name] : TradeAddinWindows()) RequestTradeAddin(window, AddinIdOfName(name), name);
}

void CDCReport::RequestPositionsRefresh()
{
    if (const auto centre = GetNormalMsgCenter()) centre->Post(DCReportAddinsPositionsMsg, Json::Value(), m_msgHandler.get());
}

}  // namespace zrfunc
