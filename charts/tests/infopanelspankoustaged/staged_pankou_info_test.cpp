// The order-book window over the real services and the quote simulator in rb's day session:
// made by the chart component's provider, it applies rb2701's record from the data component and
// redraws on its quotes, follows a linkage to rb2705 with that contract's record, and on the
// ten-level cu2702 its menu over the levels offers the quote levels.
#include <gtest/gtest.h>

#include "StagedItemInfoStage.h"
#include "charts/infopanels/CWItemPanKouInfo.h"
#include "charts/infopanels/ItemPanKouInfoGraph.h"
#include "platform/winmenu.h"

namespace staged_pankou_info_test {

namespace hl = platform::headless;
using Veko::STKPTR;
using Veko::Utility::Handle;

class StagedPanKou : public stageditemstage::StagedItemInfo {
protected:
    void TearDown() override
    {
        if (menu) DestroyMenu(menu);
        if (book) book->PreDestroy({});
        hl::PumpUntilIdle();
        book = {};
        StagedItemInfo::TearDown();
    }
    void OpenBook(const std::wstring& activeStock)
    {
        Json::Value persistent(Json::objectValue);
        persistent[L"ActiveStock"] = activeStock;
        persistentName = SaveJsonDataUnit(persistent);
        const std::wstring transientName = SaveJsonDataUnit(Json::Value(Json::objectValue));
        Veko::Interface::ContentWindowParams params { { L"PageHwnd", std::to_wstring(host.hwnd.value) },
                                                      { L"PersistentDataID", persistentName },
                                                      { L"TransientDataID", transientName } };
        const Handle<zrgraph::CZRGraphCW> provider(new zrgraph::CZRGraphCW);
        book = Handle<CWItemPanKouInfo>::DynamicCast(provider->CreateContentWindow(L"ItemPanKouInfo", params));
        ASSERT_TRUE(book);
        book->SetParent(host.hwnd);
        book->Show(true);
        book->InitializePanel();
        book->Move(0, 0, 300, 420);
        book->DoCommand(L"NewParam", {});
        hl::PumpUntilIdle();
        levels = book->OrderBookPanel();
        ASSERT_NE(levels, nullptr);
    }
    // The record the data component holds for `code`.
    Veko::BaseItemData Record(const wchar_t* code)
    {
        const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
        const auto record = quotes ? quotes->GetItemData(STKPTR(2000, code)) : nullptr;
        return record ? *record : Veko::BaseItemData();
    }
    // The texts of the menu built for a right click in the middle of the levels.
    std::vector<std::wstring> LevelsMenu()
    {
        if (menu) DestroyMenu(menu);
        menu = CreatePopupMenu();
        const RECT area = levels->LevelsArea();
        POINT at { (area.left + area.right) / 2, (area.top + area.bottom) / 2 };
        ClientToScreen(host.hwnd, &at);
        book->BuildMenu(menu, 100, at.x, at.y, {});
        std::vector<std::wstring> texts;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            wchar_t text[256] {};
            GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
            texts.push_back(text);
        }
        return texts;
    }

    Handle<CWItemPanKouInfo> book;
    CItemPanKouInfoGraph* levels { nullptr };
    HMENU menu {};
};

TEST_F(StagedPanKou, ItAppliesTheRecordsOfItsContractsAndOffersQuoteLevelsOnTenLevels)
{
    OpenBook(L"(2000,rb2701)");
    ASSERT_TRUE(levels->readyFlag);
    EXPECT_EQ(levels->stock.ToText(), L"(2000,rb2701)");
    const Veko::BaseItemData rb2701 = Record(L"rb2701");
    EXPECT_EQ(levels->item.PriceRate, rb2701.PriceRate);
    EXPECT_EQ(levels->item.AskBidCount, 5);
    const int refreshes = levels->quoteRefreshes;
    ASSERT_TRUE(RunUntil([&] { return levels->quoteRefreshes > refreshes; })) << "no quote of rb2701 reached the panel";
    EXPECT_TRUE(levels->Paint(host.record.dc, nullptr));
    EXPECT_FALSE(IsRectEmpty(&levels->sections->levelsArea));
    EXPECT_EQ(LevelsMenu(), (std::vector<std::wstring> { L"参数设置" })) << "five levels: no quote levels";

    Json::Value linkage(Json::objectValue);
    linkage[L"Function"] = L"Linkage";
    linkage[L"ActivityParam"][L"Stock"] = L"(2000,rb2705)";
    book->Do(linkage);
    EXPECT_EQ(levels->stock.ToText(), L"(2000,rb2705)");
    const Veko::BaseItemData rb2705 = Record(L"rb2705");
    EXPECT_EQ(levels->item.VKCode, rb2705.VKCode);
    EXPECT_EQ(levels->item.Serial, rb2705.Serial);
    EXPECT_EQ(levels->sections->item.VKCode, L"rb2705");

    linkage[L"ActivityParam"][L"Stock"] = L"(2000,cu2702)";
    book->Do(linkage);
    ASSERT_EQ(levels->item.AskBidCount, 10);
    EXPECT_EQ(LevelsMenu(), (std::vector<std::wstring> { L"行情档位", L"参数设置" }));
}

}  // namespace staged_pankou_info_test
