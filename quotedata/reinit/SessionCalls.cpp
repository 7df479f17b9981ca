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
    // The session takes one call object until its three-argument form lands.
    Json::Value call(Json::objectValue);
    call[L"Function"] = name;
    call[L"Params"] = params;
    call[L"Options"] = options;
    const Json::Value result = session.CallFunction(call);
    return result.isBool() && result.asBool();
}

Json::Value MarketParams(int marketId)
{
    Json::Value market(Json::objectValue);
    market[L"MarketID"] = marketId;
    Json::Value params(Json::arrayValue);
    params.append(market);
    return params;
}

}  // namespace Veko
