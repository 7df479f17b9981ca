// The base quote data service over the process's stores in a private data folder, with the
// scripted agent environment, a centre that delivers at once and a subscription service that
// records the data requests. Every store the service reaches is emptied afterwards.
#pragma once

#include <mutex>
#include <utility>
#include <vector>

#include "../../../quotecom/tests/support/subscribe_service.h"
#include "../kline/KLineFakes.h"
#include "../support/ScratchRoot.h"
#include "basequote/BaseQuoteDataSvc.h"
#include "blocks/BlockMgr.h"
#include "extdata/ExtDataMgr.h"
#include "futures/FuturesInfo.h"
#include "series/HisDataCache.h"

namespace basequotesvctest {

using namespace Veko;
using Veko::Utility::Handle;
using Veko::Utility::VirDate;

class RequestRecorder : public quotetest::RecordingSubscribeSvc {
public:
    std::int32_t RequestData(const DataKey& request, const Json::Value& options) override
    {
        std::lock_guard guard(m_lock);
        asked.emplace_back(request, options);
        return 0;
    }
    std::vector<std::pair<DataKey, Json::Value>> asked;

private:
    std::mutex m_lock;
};

inline DataKey Key(int marketId, const std::wstring& code, const std::wstring& type)
{
    DataKey key;
    key.Stock = STKPTR(marketId, code);
    key.DataType = type;
    return key;
}

class ServiceStage : public ScratchRoot {
protected:
    void SetUp() override
    {
        ScratchRoot::SetUp();
        ks.stage.registry->RegisterAPI(subscriptions);
        // Bars stay as stored: no quote is laid over them.
        ks.env.missing.insert(klinetest::Service::BaseQuoteData);
    }
    void TearDown() override
    {
        ks.stage.registry->UnregisterAPI(subscriptions);
        for (const int marketId : { 1, 2000, 2001 }) HisDataCache::Instance().ClearMarket(marketId);
        HisDataCache::Instance().SaveQueue().TakeAll();
        ExtDataMgr::DestroyInstance();
        FuturesInfo::DestroyInstance();
        BlockMgr::DestroyInstance();
        {
            std::lock_guard guard(MarketTable::Instance().TableLock);
            MarketTable::Instance().ClearMarkets();
        }
        ScratchRoot::TearDown();
    }

    klinetest::KLineStage ks;
    Handle<RequestRecorder> subscriptions { new RequestRecorder };
    Handle<BaseQuote::BaseQuoteDataSvc> service { new BaseQuote::BaseQuoteDataSvc };
    Interface::BaseQuoteDataSvcI& svc { *service };
};

}  // namespace basequotesvctest
