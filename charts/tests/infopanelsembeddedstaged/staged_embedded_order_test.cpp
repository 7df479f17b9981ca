// The item information panel's order sheet where it meets the real services: the staged ZRSvc,
// ZRCom, ZRData and the frame's activity manager (the staged ZRFrame) in process, `vksim quote`
// at a fixed time of its manual clock, and no trade service registered. "委" shows the
// login notice, a level click hands the simulator's price to a linked window and nothing else
// happens; the order area made over the platform's content-window service has no view and shows
// its login dialog in the staged default theme.
#include <gtest/gtest.h>

#include <filesystem>

#include "StagedItemInfoStage.h"
#include "charts/common/PriceFormat.h"
#include "charts/element/TextGraph.h"
#include "charts/infopanels/EmbeddedTradeWnd.h"
#include "platform/gdiplus.h"
#include "sdk/component/ActivityMgrSvcI.h"
#include "sdk/component/Do2I.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/window/ContentWindow.h"

namespace staged_embedded_order_test {

namespace hl = platform::headless;
using namespace std::chrono_literals;
using Veko::Utility::Handle;

// A window of the activity manager's stock listeners: what reached it.
class LinkedWindow : public Veko::Kernel::ContentWindow, public Veko::Interface::Do2I {
public:
    Json::Value Do(const Json::Value& input) override
    {
        received.push_back(input);
        return Json::Value();
    }
    std::vector<Json::Value> received;
};

class StagedEmbeddedOrder : public stageditemstage::StagedItemInfo {
protected:
    void SetUp() override
    {
        StagedItemInfo::SetUp();
        if (HasFatalFailure()) return;
        // The program folder's skins, as installed.
        std::filesystem::create_directory_symlink(std::filesystem::path(VEKO_STAGE_BIN_DIR) / "Skins",
                                                  installation.Root() / "bin" / "Skins");
        ASSERT_TRUE(installation.Container().LoadComponent(L"ZRFrame"));
        activities = Veko::Kernel::GetNamedService<Veko::Interface::ActivityMgrSvcI, L"ActivityMgrSvc">();
        ASSERT_TRUE(activities);
        activities->AddAcceptor(listener, Veko::Interface::LinkGroupStockListener, Veko::Interface::GlobalContainer);
    }
    void TearDown() override
    {
        if (activities) activities->RemoveAcceptor(listener, Veko::Interface::GlobalContainer);
        activities = {};
        StagedItemInfo::TearDown();
    }
    // The window on rb2701 with the simulator's five levels painted.
    Veko::DynItemData OpenWithLevels()
    {
        OpenWindow(L"(2000,rb2701)");
        const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
        Veko::DynItemData block {};
        if (!quotes || !panel) return block;
        const auto until = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < until &&
               !(quotes->CopyQuote(panel->stock, &block, sizeof(block)) && block.Levels[4].AskPrice != 0)) {
            if (!Advance(0)) break;
            std::this_thread::sleep_for(30ms);
            hl::PumpUntilIdle();
        }
        return block;
    }
    int SheetIndex(const std::wstring& name)
    {
        const auto names = Tabs();
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return static_cast<int>(i);
        return -1;
    }
    void ClickLevel(const wchar_t* key)
    {
        const RECT cell = panel->hotAreas.at(key);
        const RECT element = *panel->GetRect();
        EXPECT_EQ(panel->OnLButtonDown(MK_LBUTTON, POINT { element.left + (cell.left + cell.right) / 2,
                                                           element.top + (cell.top + cell.bottom) / 2 }),
                  1);
    }

    Handle<Veko::Interface::ActivityMgrSvcI> activities;
    Handle<LinkedWindow> listener { new LinkedWindow };
};

TEST_F(StagedEmbeddedOrder, WithoutATradeSideTheOrderSheetAsksToLogInAndALevelClickOnlySyncs)
{
    const Veko::DynItemData block = OpenWithLevels();
    ASSERT_NE(block.Levels[2].AskPrice, 0) << "no five-level quote of rb2701";
    const int orderSheet = SheetIndex(L"委");
    ASSERT_GE(orderSheet, 0);
    panel->SelectBottomTab(orderSheet);
    ASSERT_EQ(panel->bottomTab, L"委");
    ASSERT_TRUE(panel->Paint(host.record.dc, nullptr));
    ASSERT_NE(panel->lockNotice, nullptr);
    EXPECT_TRUE(panel->lockNotice->IsVisible());
    EXPECT_EQ(panel->lockNotice->m_text, L"交易未登录，请点此登录");
    EXPECT_EQ(panel->lockNoticeMode, 0);
    EXPECT_EQ(panel->listTop, panel->noticeBottom);
    EXPECT_FALSE(panel->tradeWindow && panel->tradeWindow->IsWindowVisible());

    ASSERT_EQ(panel->hotAreas.count(L"Sell 3"), 1u);
    ClickLevel(L"Sell 3");
    hl::PumpUntilIdle();
    ASSERT_EQ(listener->received.size(), 1u);
    const Json::Value& sync = listener->received[0];
    EXPECT_EQ(sync[L"Function"].asString(), L"SyncPrice");
    EXPECT_EQ(sync[L"ActivityParam"][L"ActiveStock"].asString(), L"(2000,rb2701)");
    EXPECT_EQ(sync[L"ActivityParam"][L"OrderPrice"].asString(),
              FormatPrice(static_cast<double>(block.Levels[2].AskPrice) / panel->item.PriceRate, panel->item.Deci));

    // The notice's click finds no trade login service; "笔" with click ordering finds no login tool.
    const RECT notice = *panel->lockNotice->GetRect();
    const MSG down = host.Message(WM_LBUTTONDOWN, POINT { (notice.left + notice.right) / 2, (notice.top + notice.bottom) / 2 },
                                  MK_LBUTTON);
    EXPECT_EQ(panel->HandleMessage(&down), 1);
    panel->SelectBottomTab(SheetIndex(L"笔"));
    ASSERT_TRUE(panel->clickOrderEnabled);
    ASSERT_TRUE(panel->Paint(host.record.dc, nullptr));
    ClickLevel(L"Buy 1");
    hl::PumpUntilIdle();
    ASSERT_EQ(listener->received.size(), 2u) << "one more sync and nothing else";
    EXPECT_EQ(listener->received[1][L"ActivityParam"][L"OrderPrice"].asString(),
              FormatPrice(static_cast<double>(block.Levels[0].BidPrice) / panel->item.PriceRate, panel->item.Deci));
    EXPECT_FALSE(panel->tradeWindow && panel->tradeWindow->IsWindowVisible());
}

TEST_F(StagedEmbeddedOrder, TheOrderAreaWithoutAViewMakerShowsItsLoginDialogInTheShippedTheme)
{
    CEmbeddedTradeWnd area;
    ASSERT_TRUE(area.CreateArea(CWnd::FromHandle(host.hwnd)));
    area.ShowWindow(SW_SHOW);
    area.MoveWindow(0, 0, 300, 180, TRUE);
    hl::PumpUntilIdle();
    EXPECT_FALSE(area.View()) << "nothing makes \"CWDlgTradeEmbedded\"";
    CEmbeddedTradeLoginWnd& login = area.Login();
    ASSERT_TRUE(login.GetSafeHwnd());
    EXPECT_TRUE(login.IsWindowVisible());
    RECT client {};
    login.GetClientRect(&client);
    EXPECT_EQ(client, (RECT { 0, 0, 300, 180 }));

    LOGFONTW themed {};
    ASSERT_TRUE(GetThemeFont(themed, L"登录界面交易登录字体"));
    EXPECT_EQ(std::wstring(login.LoginButton().GetFont().lfFaceName), std::wstring(themed.lfFaceName));
    Gdiplus::Bitmap* picture = GetSkinImage(L"登录界面", L"嵌入登录按钮");
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->GetWidth() % 3, 0u);
    const SIZE frame = login.LoginButton().GetBtnSize();
    EXPECT_EQ(frame.cx, static_cast<LONG>(picture->GetWidth() / 3));
    EXPECT_EQ(frame.cy, static_cast<LONG>(picture->GetHeight()));

    // The platform's theme-changed notice reaches the dialog through its mailbox, from a worker
    // of the real normal centre.
    int mailed = 0;
    const int spy = hl::AddMessageSpy([&](const hl::SpyRecord& r) {
        if (r.hwnd == login.GetSafeHwnd() && r.message == CEmbeddedTradeLoginWnd::NoticeMsg) ++mailed;
    });
    PostJsonMsg(CEmbeddedTradeLoginWnd::ThemeChanged, Json::Value());
    for (int i = 0; i < 100 && mailed == 0; ++i) Settle();
    hl::RemoveMessageSpy(spy);
    EXPECT_EQ(mailed, 1);
    EXPECT_TRUE(login.IsWindowVisible());
    area.DestroyWindow();
}

}  // namespace staged_embedded_order_test
