#include "time/QuoteDataSource.h"

#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"

namespace Veko::Platform {
namespace {

// The data component's service seen as a source. The data component starts after this one and
// may be left out, so the service is looked up whenever a source is asked for, never kept here.
class BaseQuoteDataSource : public QuoteDataSource {
public:
    explicit BaseQuoteDataSource(Utility::Handle<Interface::BaseQuoteDataSvcI> service) : m_service(std::move(service)) {}

    std::shared_ptr<MarketClock> GetMarketData(std::int32_t marketId) override
    {
        const std::shared_ptr<BaseMarketData> record = m_service->GetMarketData(marketId);
        if (!record) return nullptr;
        auto clock = std::make_shared<MarketClock>();
        clock->MarketID = record->MarketID;
        clock->Code = record->Code;
        clock->EndTime = record->EndTime;
        clock->Status = record->Status;
        clock->MarketTime = record->MarketTime;
        clock->MarketTimeTicks = record->MarketTimeTick;
        // The one date the record keeps beside its clock: the market's trading date.
        clock->MarketDate = record->TradeDate;
        return clock;
    }

    std::shared_ptr<BaseItemData> GetItemData(const STKPTR& stock) override { return m_service->GetItemData(stock); }

    TradingSessions GetGroup(std::int32_t marketId, std::int32_t groupId) override
    {
        MarketGroup group = m_service->GetGroup(marketId, groupId);
        return TradingSessions { std::move(group.TradeBegins), std::move(group.TradeEnds) };
    }

    std::vector<std::int32_t> GetGroupIDs(std::int32_t marketId) override { return m_service->GetGroupIDs(marketId); }

private:
    const Utility::Handle<Interface::BaseQuoteDataSvcI> m_service;
};

}  // namespace

std::shared_ptr<QuoteDataSource> FindBaseQuoteData()
{
    auto service = Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!service) return nullptr;
    return std::make_shared<BaseQuoteDataSource>(std::move(service));
}

}  // namespace Veko::Platform
