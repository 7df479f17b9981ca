// The bond operations of the service over a bonds centre that has not been rebuilt yet.
#include <gtest/gtest.h>

#include <vector>

#include "../bonds/BondsStage.h"
#include "blocks/BlockMgr.h"
#include "centres/DataCenterRegistry.h"
#include "optionsvc/OptionsDataSvc.h"
#include "tables/MarketTable.h"

using namespace Veko;
using Veko::Utility::Handle;

TEST(BondDataThroughServiceTest, BeforeAnyRebuildOnlyTheFuturesListAnswers)
{
    Handle<servicetest::TreeContainer> container { new servicetest::TreeContainer() };
    componenttest::ContainerGlobalScope scope(container.get());
    Handle<componenttest::CountingAPIMgr> registry { new componenttest::CountingAPIMgr(*container) };
    container->RegisterService(L"Veko.Platform.Service.APIMgr", Handle<Veko::Utility::Shared>(registry.get()));
    Handle<bondstest::BondsBaseData> base { new bondstest::BondsBaseData(MarketTable::Instance(), BlockMgr::Instance()) };
    registry->RegisterAPI(base);

    MarketTable& table = MarketTable::Instance();
    MarketRecord market;
    market.Base.MarketID = 2300;
    market.Base.Code = L"CFFEX";
    table.AddMarket(std::move(market));
    MarketGroup group;
    group.Flag = 102;
    table.FindMarket(2300)->SetGroup(1, group);
    BaseItemData item;
    item.MarketID = 2300;
    item.VKCode = L"TF1603";
    item.GroupID = 1;
    item.PriceRate = 1000;
    table.FindMarket(2300)->AddItem(item, DynItemData());
    const STKPTR futures(2300, L"TF1603");
    const STKPTR bond(1000, L"019503");

    {
        Handle<OptionsDataSvc> service { new OptionsDataSvc() };
        EXPECT_EQ(service->GetBondFuturesList(), (std::vector<STKPTR> { futures }));
        EXPECT_TRUE(service->GetDeliverableBonds(futures).empty());
        EXPECT_TRUE(service->GetAllDeliverableBonds().empty());
        EXPECT_TRUE(service->GetBondFutures(bond).empty());
        EXPECT_EQ(service->FindBondFutures(L"TF", L"03"), nullptr);
        EXPECT_EQ(service->GetConversionFactor(bond, futures), 0.0);
        EXPECT_EQ(service->GetBondRecord(futures), nullptr);
        EXPECT_FALSE(service->HasBondRecord(futures));
        EXPECT_FALSE(service->HasDeliverableBonds(futures));
        // The options centre, not rebuilt either, answers empty too.
        EXPECT_TRUE(service->GetSubjects().empty());
        EXPECT_TRUE(service->GetAllGroups().empty());
        EXPECT_FALSE(service->IsOption(futures));
        ASSERT_NE(service->GetSubjectStock(futures), nullptr);
        EXPECT_EQ(*service->GetSubjectStock(futures), STKPTR());
    }

    DataCenterRegistry::DestroyInstance();
    registry->UnregisterAPI(base);
    container->UnregisterService(L"Veko.Platform.Service.APIMgr");
    table.ClearMarkets();
    BlockMgr::DestroyInstance();
}
