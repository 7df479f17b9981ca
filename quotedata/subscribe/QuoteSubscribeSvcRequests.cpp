// The history and information requests of the quote subscription service. They hold no state of
// the service and take none of its locks: each call reaches the stores and sessions afresh.
#include "subscribe/QuoteSubscribeSvc.h"
#include "subscribe/requests/DataRequests.h"
#include "subscribe/requests/InfoRequests.h"

namespace Veko {

std::int32_t QuoteSubscribeSvc::RequestData(const DataKey& request, const Json::Value& options)
{
    QuoteRequests::ServiceRequestEnv env;
    return QuoteRequests::RequestData(env, request, options);
}

std::wstring QuoteSubscribeSvc::QueryMarketInfo(std::int32_t marketId, const FieldNames& fields, const Json::Value&)
{
    QuoteRequests::ServiceRequestEnv env;
    return QuoteRequests::QueryMarketInfo(env, marketId, fields);
}

std::wstring QuoteSubscribeSvc::QueryStocksInfo(const std::wstring& blockId, const FieldNames& fields,
                                                const Json::Value&)
{
    QuoteRequests::ServiceRequestEnv env;
    return QuoteRequests::QueryStocksInfo(env, blockId, fields);
}

std::wstring QuoteSubscribeSvc::GetQuoteFields(const std::set<STKPTR>& stocks, const FieldNames& fields,
                                               const Json::Value&)
{
    QuoteRequests::ServiceRequestEnv env;
    return QuoteRequests::GetQuoteFields(env, stocks, fields);
}

bool QuoteSubscribeSvc::RequestWeightData(std::int32_t marketId, const std::wstring& code, const Json::Value&)
{
    QuoteRequests::ServiceRequestEnv env;
    return QuoteRequests::RequestWeightData(env, marketId, code);
}

}  // namespace Veko
