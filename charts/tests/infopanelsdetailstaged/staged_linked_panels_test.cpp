// The three contract panels side by side over the real services and `vksim quote` in rb's day
// session: the item information panel, the order book and the trade detail, each made by the
// chart component's provider on rb2701. A linkage to rb2705 makes each apply rb2705's record from
// the data component, and the trade detail's list refills from the simulator's "PartTick".
#include <gtest/gtest.h>

#include <map>
#include <type_traits>

#include "StagedItemInfoStage.h"
#include "charts/infopanels/CWItemPanKouInfo.h"
#include "charts/infopanels/CWItemTradeDetailInfo.h"
#include "charts/infopanels/ItemPanKouInfoGraph.h"
#include "charts/infopanels/ItemTradeDetailGraph.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace staged_linked_panels_test {

namespace hl = platform::headless;
using Veko::STKPTR;
using Veko::Utility::Handle;

class StagedLinkedPanels : public stageditemstage::StagedItemInfo {
protected:
    void TearDown() override
    {
        for (const Handle<Veko::Interface::ContentWindowI>& other : others) other->PreDestroy({});
        hl::PumpUntilIdle();
        others.clear();
        StagedItemInfo::TearDown();
    }
    // A panel window of `type` on `activeStock`, made as a page makes it, on the host.
    template <typename Window>
    Handle<Window> Open(const wchar_t* type, const std::wstring& activeStock)
    {
        Json::Value persistent(Json::objectValue);
        persistent[L"ActiveStock"] = activeStock;
        Veko::Interface::ContentWindowParams params { { L"PageHwnd", std::to_wstring(host.hwnd.value) },
                                                      { L"PersistentDataID", SaveJsonDataUnit(persistent) },
                                                      { L"TransientDataID", SaveJsonDataUnit(Json::Value(Json::objectValue)) } };
        const Handle<zrgraph::CZRGraphCW> provider(new zrgraph::CZRGraphCW);
        Handle<Window> made = Handle<Window>::DynamicCast(provider->CreateContentWindow(type, params));
        if (!made) return made;
        others.push_back(made);
        made->SetParent(host.hwnd);
        made->Show(true);
        if constexpr (std::is_same_v<Window, CWItemPanKouInfo>) made->InitializePanel();
        made->Move(0, 0, 300, 400);
        made->DoCommand(L"NewParam", {});
        hl::PumpUntilIdle();
        return made;
    }
    // The record the data component holds for `code`.
    static Veko::BaseItemData Record(const wchar_t* code)
    {
        const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
        const auto record = quotes ? quotes->GetItemData(STKPTR(2000, code)) : nullptr;
        return record ? *record : Veko::BaseItemData();
    }
    static Json::Value Linkage(const wchar_t* stock)
    {
        Json::Value linkage(Json::objectValue);
        linkage[L"Function"] = L"Linkage";
        linkage[L"ActivityParam"][L"Stock"] = stock;
        return linkage;
    }

    std::vector<Handle<Veko::Interface::ContentWindowI>> others;
};

TEST_F(StagedLinkedPanels, ALinkageMovesAllThreePanelsToTheLinkedContractsRecordAndTrades)
{
    const Veko::BaseItemData rb2701 = Record(L"rb2701");
    const Veko::BaseItemData rb2705 = Record(L"rb2705");
    ASSERT_EQ(rb2701.VKCode, L"rb2701");
    ASSERT_EQ(rb2705.VKCode, L"rb2705");
    ASSERT_NE(rb2701.Name, rb2705.Name) << "the records differ in their names";

    // The item information panel first: its list loads rb2701's trades, and the trade detail,
    // asking for the same series afterwards, is told of them without a new answer.
    OpenWindow(L"(2000,rb2701)");
    ASSERT_TRUE(RunUntil([&] { return panel->ticks.size() >= 20; }, 0)) << "the item panel's list";
    const Handle<CWItemTradeDetailInfo> detail = Open<CWItemTradeDetailInfo>(L"ItemTradeDetail", L"(2000,rb2701)");
    ASSERT_TRUE(detail);
    CItemTradeDetailGraph* trades = detail->TradePanel();
    ASSERT_TRUE(trades);
    ASSERT_TRUE(RunUntil([&] { return trades->ticks.size() >= 20; }, 0))
        << "no \"PartTick\" of rb2701 reached the list: " << trades->seriesReads << " reads, " << trades->ticks.size()
        << " rows";
    const Handle<CWItemPanKouInfo> book = Open<CWItemPanKouInfo>(L"ItemPanKouInfo", L"(2000,rb2701)");
    ASSERT_TRUE(book);
    CItemPanKouInfoGraph* levels = book->OrderBookPanel();
    ASSERT_TRUE(levels);
    // Each starts on rb2701's record.
    EXPECT_EQ(panel->item.Name, rb2701.Name);
    EXPECT_EQ(levels->item.Name, rb2701.Name);
    EXPECT_EQ(trades->item.Name, rb2701.Name);

    const int reads = trades->seriesReads;
    const Json::Value linkage = Linkage(L"(2000,rb2705)");
    window->Do(linkage);
    detail->Do(linkage);
    book->Do(linkage);
    hl::PumpUntilIdle();
    const auto expectRecord = [&](const char* which, const STKPTR& stock, const Veko::BaseItemData& item) {
        EXPECT_EQ(stock.ToText(), L"(2000,rb2705)") << which;
        EXPECT_EQ(item.VKCode, rb2705.VKCode) << which;
        EXPECT_EQ(item.Name, rb2705.Name) << which;
        EXPECT_EQ(item.Serial, rb2705.Serial) << which;
    };
    expectRecord("item information", panel->stock, panel->item);
    expectRecord("order book", levels->stock, levels->item);
    expectRecord("trade detail", trades->stock, trades->item);
    EXPECT_EQ(Persistent()[L"ActiveStock"].asString(), L"(2000,rb2705)") << "the item window keeps the linked contract";

    // The list reloads with rb2705's trades as the model made them up to the clock.
    ASSERT_TRUE(RunUntil([&] { return trades->seriesReads > reads && trades->ticks.size() >= 20; }, 0))
        << "no \"PartTick\" of rb2705 reached the list";
    EXPECT_EQ(trades->requestKind, L"PartTick");
    std::map<int, sim::market::Tick> bySerial;
    for (const sim::market::Tick& tick : model->Ticks("rb2705", 20261229))
        if (tick.timeMs <= NowMs()) bySerial[tick.serial] = tick;
    // Each row but the first is one trade of the model.
    for (std::size_t i = 1; i < trades->ticks.size(); ++i) {
        const Veko::TickRecord& row = trades->ticks[i];
        const auto found = bySerial.find(row.Serial);
        ASSERT_NE(found, bySerial.end()) << row.Serial;
        EXPECT_DOUBLE_EQ(row.Volume, found->second.lastVolume) << row.Serial;
        EXPECT_EQ(row.Now, found->second.price) << row.Serial;
    }
}

}  // namespace staged_linked_panels_test
