// The history and information requests of the quote subscription service.
#include "subscribe/QuoteSubscribeSvc.h"

namespace Veko {

std::int32_t QuoteSubscribeSvc::RequestData(const DataKey&, const Json::Value&) { return 0; }

std::wstring QuoteSubscribeSvc::QueryMarketInfo(std::int32_t, const FieldNames&, const Json::Value&) { return {}; }

std::wstring QuoteSubscribeSvc::QueryStocksInfo(const std::wstring&, const FieldNames&, const Json::Value&)
{
    return {};
}

std::wstring QuoteSubscribeSvc::GetQuoteFields(const std::set<STKPTR>&, const FieldNames&, const Json::Value&)
{
    return {};
}

bool QuoteSubscribeSvc::RequestWeightData(std::int32_t, const std::wstring&, const Json::Value&) { return false; }

}  // namespace Veko
