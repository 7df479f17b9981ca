// The calendar-spread report's "加入自选" against the trade stand-in's own virtual-contract
// manager over the real quote tables: one contract made, found again, named in the tables.
#include <gtest/gtest.h>

#include <filesystem>

#include "VStockManager.h"
#include "platform/paths.h"
#include "sdk/util/JsonConvert.h"
#include "support/SpreadStage.h"

namespace spreadmanagertest {

using spreadstage::SpreadStage;
using Veko::STKPTR;
using zrfunctest::Handle;
namespace hl = platform::headless;

// Puts the manager into the registry as a service, so the report's menu command reaches a real
// contract list, and takes it out again after each test.
class SpreadsOfTheStandIn : public SpreadStage {
protected:
    SpreadsOfTheStandIn()
    {
        // The scratch folder's bin becomes the program folder before Refresh runs, so the contract
        // store lands under the scratch folder.
        std::filesystem::create_directories(root.Path() / "bin");
        platform::SetProgramFolderForTesting(platform::Utf8ToWide((root.Path() / "bin").string()));
        stage.registry->RegisterAPI(Handle<Veko::Kernel::ServiceInterface>(manager.get()));
        manager->Refresh();
    }
    ~SpreadsOfTheStandIn() override
    {
        // The window goes first and the queue is pumped while the manager is still registered, so
        // late messages can still find it.
        if (window) window->PreDestroy({});
        window = {};
        hl::PumpUntilIdle();
        stage.registry->UnregisterAPI(Handle<Veko::Kernel::ServiceInterface>(manager.get()));
        for (const auto& id : quotes.service->FindBlocks({})) quotes.service->RemoveBlock(id);
        platform::SetProgramFolderForTesting(L"");
    }
    int Command(const std::wstring& identity) { return window->OnMenuCommand({ { L"Identity", identity } }, 0); }

    // Declared before the manager, so it is destroyed after it.
    frametest::ScratchFolder root { "spread_standin" };
    Handle<Veko::TradeStandIn::VStockManager> manager { new Veko::TradeStandIn::VStockManager };
};

TEST_F(SpreadsOfTheStandIn, OwnStocksTwiceMakeOneContractThatTheTablesNameAndTheBlockGets)
{
    zrfunc::CWCalendarSpreadReport* made = Open();
    ASSERT_TRUE(made && made->Report());
    // Row IF2612, column IF2701: leg a IF2701, leg b IF2612.
    made->Report()->OnGridClick(1, 0, 1, 2);
    const HMENU menu = ::CreatePopupMenu();
    window->BuildMenu(menu, 100, 0, 0, {});
    ::DestroyMenu(menu);
    EXPECT_EQ(Command(L"AddToSelfStock"), 1);
    // The repeat must find the first contract again: the list keeps one key, yet the block
    // receives two insert instructions.
    EXPECT_EQ(Command(L"AddToSelfStock"), 1);

    std::vector<STKPTR> keys;
    manager->GetVStockList(keys, 10001);
    ASSERT_EQ(keys.size(), 1u) << "found in the list the second time";
    const auto item = quotes.service->GetItemData(keys[0]);
    ASSERT_TRUE(item);
    // Leg a's name comes first, so the column's month stands before the row's.
    EXPECT_EQ(item->Name, L"沪深2701&沪深2612");
    const auto legs = manager->GetLegs(keys[0]);
    ASSERT_EQ(legs.size(), 2u);
    EXPECT_EQ(legs[0].key, STKPTR(2300, L"IF2701"));
    EXPECT_EQ(legs[1].key, STKPTR(2300, L"IF2612"));
    EXPECT_EQ(legs[1].direction, 1);
    const auto inserted = instructions->Named(L"InsertCustomStock");
    ASSERT_EQ(inserted.size(), 2u);
    for (const auto& call : inserted) {
        EXPECT_EQ(call.params.at(L"BlockID"), L"CUSTOM_BLOCK_ID_3");
        STKPTR stock;
        // The instruction carries the stock as JSON text, so it is parsed back before the keys are
        // compared.
        stock.FromJson(ParseJsonText(call.params.at(L"Stock")));
        EXPECT_EQ(stock, keys[0]);
    }
    // Cfg lies beside bin, one level above the program folder set in the fixture.
    EXPECT_TRUE(std::filesystem::exists(root.Path() / "Cfg" / "VStockStandIn.json")) << platform::WideToUtf8(manager->StorePath());
}

}  // namespace spreadmanagertest
