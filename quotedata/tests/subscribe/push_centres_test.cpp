// A service on the process's data-centre registry: its pushes reach the centre the registry
// holds at the time, also one stored after the service began to push.
#include <gtest/gtest.h>

#include "../bonds/BondsFixture.h"
#include "subscribe/QuoteSubscribeSvc.h"

using namespace bondstest;

namespace {

class RegistryPushes : public BondsTest {
protected:
    RegistryPushes()
    {
        stage.SetExt(bond, L"BondInfoData", Object({ { L"8", 20990601 }, { L"8001", 0 }, { L"8007", 100 } }));
        stage.Quote(bond, 95000, 0, 0, 97000);
        flags[L"IsNewQuote"] = true;
    }

    // Whether the registry's bonds centre of now holds a yield of the bond.
    static bool CurrentCentreHasYield(const STKPTR& stock)
    {
        const auto held = Handle<BondsDataCenter>::DynamicCast(
            DataCenterRegistry::Instance().Get(DataCenterRegistry::BondsType));
        double yield = 0;
        return held && held->GetCachedYield(stock, yield);
    }
    void Push() { service->PushQuote(bond, flags, &block); }

    const STKPTR bond = stage.Stock(1000, L"019503", 102, 1000);
    Json::Value flags { Json::objectValue };
    DynItemData block;
    Handle<QuoteSubscribeSvc> service { new QuoteSubscribeSvc() };
};

TEST_F(RegistryPushes, APushReachesTheBondsCentreStoredSinceTheLastPush)
{
    // Made on first use, not built: it holds no bond.
    Push();
    EXPECT_FALSE(CurrentCentreHasYield(bond));

    DataCenterRegistry::Instance().Recreate(DataCenterRegistry::BondsType);
    Push();
    EXPECT_TRUE(CurrentCentreHasYield(bond));

    // The instance goes; the next one stores a built centre by Create.
    DataCenterRegistry::DestroyInstance();
    const auto made = DataCenterRegistry::Instance().Create(DataCenterRegistry::BondsType);
    made->Reinit();
    EXPECT_FALSE(CurrentCentreHasYield(bond));
    Push();
    EXPECT_TRUE(CurrentCentreHasYield(bond));
}

}  // namespace
