#include "subscribe/QuoteProxy.h"

#include "sdk/component/QuoteSubscribeSvcI.h"

namespace Veko {

std::vector<std::uint32_t> QuoteProxy::GetFilteredIds()
{
    std::vector<std::uint32_t> ids;
    if (!GetStocks().empty()) ids.push_back(MsgQuoteUpdate);
    if (!GetRequests().empty()) ids.push_back(MsgSeriesData);
    return ids;
}

std::int32_t QuoteProxy::Filter(std::uint32_t msgId, void* data, const Json::Value&)
{
    if (msgId == MsgQuoteUpdate) {
        const auto* push = static_cast<const QuotePush*>(data);
        return push && IsStockWanted(push->Stock, false) ? 1 : -1;
    }
    if (msgId == MsgSeriesData) {
        const auto* key = static_cast<const DataKey*>(data);
        return key && HasRequest(*key) ? 1 : -1;
    }
    return 0;
}

}  // namespace Veko
