/*
 * Builds the JSON arguments for calls through a market's session and passes the calls on; it keeps
 * no state, so each result depends on the arguments alone.
 */
#include "reinit/SessionCalls.h"

namespace Veko {

Json::Value SyncOptions()
{
    Json::Value options(Json::objectValue);
    options[L"Sync"] = true;
    return options;
}

bool CallSessionFunction(Interface::SessionI& session, const std::wstring& name, const Json::Value& params,
                         const Json::Value& options)
{
    return session.CallFunction(Json::Value(name), params, options);
}

Json::Value MarketParams(int marketId)
{
    Json::Value market(Json::objectValue);
    market[L"MarketID"] = marketId;
    // The object is wrapped in an array.
    Json::Value params(Json::arrayValue);
    params.append(market);
    return params;
}

}  // namespace Veko
