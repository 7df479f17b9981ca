// The service over the data component's own base quote data service and process-wide tables,
// as the component pairs them.
#include <gtest/gtest.h>

#include "../../../services/tests/system/ServiceFakes.h"
#include "advance/AdvanceDataSvc.h"
#include "basequote/BaseQuoteDataSvc.h"
#include "blocks/BlockMgr.h"
#include "sdk/component/ServiceGetter.h"

namespace {

using namespace Veko;

TEST(AdvanceWithFacade, AnswersFromTheProcessTables)
{
    servicetest::Platform platform;
    platform.container->running = true;
    const Utility::Handle<BaseQuote::BaseQuoteDataSvc> base(new BaseQuote::BaseQuoteDataSvc());
    platform.registry->RegisterAPI(base);

    ASSERT_GE(base->AddMarket(2000), 0);
    BaseMarketData market = *base->GetMarketData(2000);
    market.Code = L"SHFE";
    base->SetMarketData(market);
    MarketGroup group;
    group.Flag = 100;
    base->SetGroup(2000, 1, group);
    BaseItemData item;
    item.MarketID = 2000;
    item.VKCode = L"cu2409";
    item.GroupID = 1;
    item.PriceRate = 10;
    const STKPTR stock = base->AddItem(item);
    DynItemData* quote = base->LockQuote(stock);
    ASSERT_NE(quote, nullptr);
    quote->LastClose = 700;
    quote->LastClear = 800;
    quote->Now = 880;
    base->UnlockQuote(stock);

    const Utility::Handle<AdvanceDataSvc> service(new AdvanceDataSvc());
    EXPECT_DOUBLE_EQ(service->GetPriceChangePercent(stock, 1), 10.0);
    EXPECT_DOUBLE_EQ(service->GetPriceChange(stock, 2), 18.0);
    EXPECT_EQ(service->GetLastPriceInt(stock), 880);
    double preClose = 0;
    EXPECT_TRUE(service->GetPreClosePrice(stock, preClose));
    EXPECT_DOUBLE_EQ(preClose, 80.0);
    EXPECT_EQ(service->GetCodeWithSuffix(stock), L"cu2409.SHFE");
    EXPECT_EQ(service->ParseCodeWithSuffix(L"CU2409.shfe"), stock);
    EXPECT_EQ(service->GetStockBlockName(stock, false), L"2000-1");

    BlockMgr::DestroyInstance();
    base->RemoveMarket(2000);
    platform.container->running = false;
    Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    platform.registry->UnregisterAPI(base);
}

}  // namespace
