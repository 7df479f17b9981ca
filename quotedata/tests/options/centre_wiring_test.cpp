// The options centre as the component makes it: over the process-wide market table and
// extended-data store, with the option calculator of the calculator registry.
#include <gtest/gtest.h>

#include "OptionsStage.h"
#include "centres/CalculatorRegistry.h"
#include "centres/DataCenterRegistry.h"

using namespace optest;

namespace {

// The process-wide stores, emptied again when the test ends.
class ProcessStores {
public:
    ProcessStores()
    {
        MarketTable& table = MarketTable::Instance();
        std::lock_guard guard(table.TableLock);
        table.ClearMarkets();
    }
    ~ProcessStores()
    {
        MarketTable& table = MarketTable::Instance();
        std::lock_guard guard(table.TableLock);
        table.ClearMarkets();
        ExtDataMgr::Instance().Clear();
        DataCenterRegistry::DestroyInstance();
    }
};

}  // namespace

TEST(OptionsCentreWiringTest, RegistryCentreBuildsFromTheProcessStoresWithTheRegisteredCalculator)
{
    ProcessStores stores;
    OptionsStage stage;
    // The base quote data service over the process-wide table, as the component registers it.
    stage.registry->UnregisterAPI(stage.base);
    Handle<TableBaseQuote> base(new TableBaseQuote(MarketTable::Instance()));
    stage.registry->RegisterAPI(base);

    MarketTable& table = MarketTable::Instance();
    {
        std::lock_guard guard(table.TableLock);
        for (const auto& [id, code, kind] : { std::tuple { 2000, L"SHFE", 100 }, std::tuple { 2010, L"SHFEOP", 110 } }) {
            MarketRecord record;
            record.Base.MarketID = id;
            record.Base.Code = code;
            table.AddMarket(std::move(record));
            MarketGroup group;
            group.Flag = kind;
            table.FindMarket(id)->SetGroup(1, group);
        }
        BaseItemData item;
        item.GroupID = 1;
        item.PriceRate = 10;
        item.MarketID = 2000;
        item.VKCode = L"cu2405";
        item.Name = L"沪铜2405";
        table.FindMarket(2000)->AddItem(item, DynItemData());
        item.MarketID = 2010;
        item.VKCode = L"cu2405C70000";
        table.FindMarket(2010)->AddItem(item, DynItemData());
    }
    DataKey key;
    key.Stock = STKPTR(2010, L"cu2405C70000", 1, 0);
    key.DataType = L"OptionBaseData";
    ExtDataMgr::Instance().SetExtDataValue(key, Entry(L"cu2405.SHFE", 0, 70000));

    ASSERT_NE(dynamic_cast<OptionsCalculator*>(CalculatorRegistry::Instance().Get(CalculatorRegistry::OptionsType)),
              nullptr);
    DataCenterRegistry::Instance().Recreate(DataCenterRegistry::OptionsType);
    const auto centre = DataCenterRegistry::Instance().Get(DataCenterRegistry::OptionsType);
    const auto* options = dynamic_cast<const OptionsDataCenter*>(centre.get());
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->ReinitCount(), 1);
    EXPECT_TRUE(options->IsOption(key.Stock));
    EXPECT_EQ(options->GetSubjectStock(key.Stock), STKPTR(2000, L"cu2405"));
    EXPECT_EQ(options->GetGroupsOfKind(110), (OptionsDataCenter::TextList { L"沪铜" }));
    EXPECT_TRUE(options->HasSubjectsInMarket(2000));

    stage.registry->UnregisterAPI(base);
    stage.registry->RegisterAPI(stage.base);
}
