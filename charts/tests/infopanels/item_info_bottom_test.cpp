// The item information panel's bottom area and drawing frame through the headless backend: where
// the list begins on "委" (order area or lock notice), tab clicks switching what is shown and the
// choice kept in the options, sheets that do not exist, a panel too small to draw, the bitmap of a
// panel without a contract, the active sheet painted over its neighbours, and the hover cursor.
#include <gtest/gtest.h>

#include "InfoPanelKit.h"
#include "SectionsKit.h"
#include "TradeStandIn.h"
#include "charts/common/MemDC.h"
#include "charts/element/TextGraph.h"
#include "platform/headless.h"
#include "sdk/component/LoginUIInterface.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace item_info_bottom_test {

namespace hl = platform::headless;
using Veko::STKPTR;

class AnsweringTradeLogin : public Veko::Kernel::ServiceInterface, public Veko::Interface::LoginUIInterface {
public:
    AnsweringTradeLogin() : ServiceInterface(L"Veko.Platform.Service.TradeLogin", 1) {}
    void ShowTradeLogin(int, int, const Json::Value&) override {}
    void Reserved1() override {}
    void Reserved2() override {}
    bool IsTradeLoggedIn(const std::vector<STKPTR>&, int, int) override { return loggedIn; }
    bool loggedIn { true };
};

class ItemInfoBottom : public testing::Test {
protected:
    ItemInfoBottom()
    {
        // Group flag 110: the sheets "笔", "委" and "资".
        stage.quotes->Add(au, 110, 2);
        stage.quotes->items[au].PriceRate = 100;
        stage.quotes->items[au].AskBidCount = 5;
        stage.registry->RegisterAPI(engine);
        stage.registry->RegisterAPI(login);
        // The whole panel and its tab strip inside the host's client area.
        panel().SetPos(0, 0, 300, 280);
        panel().SetStockKey(au, true);
        hl::PumpUntilIdle();
    }
    infopaneltest::CountingPanel& panel() { return *owned.panel; }
    int SheetIndex(const wchar_t* name)
    {
        for (int i = 0; i < panel().tab->GetTabSheetCount(); ++i) {
            std::wstring sheet;
            panel().tab->GetTabSheetName(i, sheet);
            if (sheet == name) return i;
        }
        return -1;
    }
    // A left click in the middle of the sheet, on the screen.
    void ClickSheet(const wchar_t* name)
    {
        RECT sheet {};
        ASSERT_TRUE(panel().tab->GetItemRect(SheetIndex(name), sheet)) << name;
        POINT at { (sheet.left + sheet.right) / 2, (sheet.top + sheet.bottom) / 2 };
        ClientToScreen(panel().tab->GetSafeHwnd(), &at);
        hl::Click(at.x, at.y);
        hl::PumpUntilIdle();
    }
    std::wstring StoredTab()
    {
        return stage.options->tree[L"行情配置"][L"内容窗口.系统.信息窗口委笔选择状态"].asString();
    }

    // Time stands still while a test runs: on a slow machine the agent's 25 ms repaint tick would
    // otherwise paint the panel a sheet change marked between a test's steps, and a paint draws
    // the levels again, which gives their hot areas back.
    hl::HeldClock clock;
    infopaneltest::PanelStage stage;
    Veko::Utility::Handle<Veko::TradeStandIn::TradeEngine> engine { new Veko::TradeStandIn::TradeEngine };
    Veko::Utility::Handle<AnsweringTradeLogin> login { new AnsweringTradeLogin };
    infopaneltest::OwnedPanel owned { stage };
    const STKPTR au { 2000, L"au2702" };
};

TEST_F(ItemInfoBottom, OnTheOrderSheetTheListBeginsUnderTheOrderAreaOrTheNotice)
{
    const ChartMetrics& metrics = GetUIPropertyMgr()->metrics;
    struct Case {
        bool loggedIn;
        int lock;
        bool orderArea;
    };
    const Case cases[] = { { true, 0, true }, { true, 1, false }, { false, 0, false }, { false, 1, false } };
    int orderTop = 0, noticeTop = 0;
    for (const Case& c : cases) {
        login->loggedIn = c.loggedIn;
        engine->SetProperty(L"Lock", c.lock);
        panel().SelectBottomTab(SheetIndex(L"委"));
        ASSERT_EQ(panel().bottomTab, L"委");
        EXPECT_TRUE(panel().orderTabActive);
        EXPECT_EQ(panel().listTop, c.orderArea ? panel().orderAreaBottom : panel().noticeBottom)
            << c.loggedIn << " " << c.lock;
        EXPECT_EQ(panel().listChild->GetRect()->top, panel().listTop);
        EXPECT_EQ(panel().listArea.bottom, 280 - panel().GetTabHeight());
        EXPECT_EQ(panel().noticeArea.bottom, panel().levelsArea.bottom + metrics.itemPanelRowHeight - 1);
        EXPECT_EQ(*panel().lockNotice->GetRect(), panel().noticeArea);
        (c.orderArea ? orderTop : noticeTop) = panel().listTop;
    }
    EXPECT_EQ(orderTop - noticeTop, metrics.itemPanelHeight - metrics.itemPanelRowHeight);
    EXPECT_GE(panel().orderAreaUpdates, 4);
}

TEST_F(ItemInfoBottom, TabClicksSwitchWhatTheBottomAreaShows)
{
    ASSERT_EQ(panel().tab->GetTabSheetCount(), 3);
    ASSERT_EQ(panel().bottomTab, L"笔");
    ASSERT_TRUE(panel().listChild->IsVisible());
    panel().hotAreas[L"买一"] = RECT { 0, 0, 10, 10 };
    panel().hoverName = L"买一";

    ClickSheet(L"资");
    EXPECT_EQ(panel().bottomTab, L"资");
    EXPECT_FALSE(panel().listChild->IsVisible());
    EXPECT_TRUE(panel().hotAreas.empty());
    EXPECT_EQ(panel().hoverName, L"");
    EXPECT_EQ(StoredTab(), L"资");
    EXPECT_FALSE(panel().lockNotice->IsVisible());

    panel().seriesRequests.clear();
    ClickSheet(L"笔");
    EXPECT_EQ(panel().bottomTab, L"笔");
    EXPECT_TRUE(panel().listChild->IsVisible());
    EXPECT_EQ(panel().seriesRequests, (std::vector<std::wstring> { L"PartTick" }));
    EXPECT_EQ(StoredTab(), L"笔");

    // With a standard the list needs the whole day.
    panel().bigDealStandard = 5;
    ClickSheet(L"资");
    panel().seriesRequests.clear();
    ClickSheet(L"笔");
    EXPECT_EQ(panel().seriesRequests, (std::vector<std::wstring> { L"Tick" }));

    // The same sheet again stores nothing new.
    const int saves = stage.options->saves;
    panel().SelectBottomTab(SheetIndex(L"笔"));
    EXPECT_EQ(stage.options->saves, saves);
}

TEST_F(ItemInfoBottom, SheetsThatDoNotExistChangeNothingButTheList)
{
    const int saves = stage.options->saves;
    panel().SelectBottomTab(9);
    EXPECT_FALSE(panel().listChild->IsVisible()) << "the list stays hidden";
    EXPECT_EQ(panel().bottomTab, L"笔");
    EXPECT_EQ(stage.options->saves, saves);
    panel().SelectBottomTab(-1);
    EXPECT_EQ(panel().bottomTab, L"笔");

    // A choice without its record is no choice.
    panel().OnTabMessage(CCustomTab::CTN_SHEETSELECTED, 0);
    EXPECT_EQ(panel().bottomTab, L"笔");
    CCustomTab::NMSheetSelected record {};
    record.index = SheetIndex(L"资");
    panel().OnTabMessage(CCustomTab::CTN_SHEETSELECTED, reinterpret_cast<LPARAM>(&record));
    EXPECT_EQ(panel().bottomTab, L"资");
}

TEST_F(ItemInfoBottom, AStoredSheetThatIsNoneOfThePanelsFallsBackToTheTrades)
{
    stage.options->SetQuoteOption(L"内容窗口.系统.信息窗口委笔选择状态", L"XYZ");
    infopaneltest::OwnedPanel other { stage };
    ASSERT_EQ(other.panel->bottomTab, L"XYZ");
    other.panel->SetStockKey(au, true);
    EXPECT_EQ(other.panel->bottomTab, L"笔");
    EXPECT_TRUE(other.panel->listChild->IsVisible());
}

TEST_F(ItemInfoBottom, APanelTooSmallHidesItsTabAndEmptiesItsAreas)
{
    panel().SelectBottomTab(SheetIndex(L"委"));
    panel().SetPos(0, 0, 0, 280);
    EXPECT_FALSE(panel().tab->IsWindowVisible());
    for (const RECT* area : { &panel().levelsArea, &panel().belowLevelsArea, &panel().listArea, &panel().noticeArea,
                              &panel().orderArea })
        EXPECT_EQ(area->left, area->right);
    EXPECT_FALSE(panel().Paint(stage.host.record.dc, nullptr));

    panel().SetPos(0, 0, 300, 280);
    EXPECT_TRUE(panel().tab->IsWindowVisible());
    RECT strip {};
    GetWindowRect(panel().tab->GetSafeHwnd(), &strip);
    EXPECT_EQ(strip.bottom - strip.top, GetUIPropertyMgr()->metrics.stripHeight);
}

// A panel placed before its start, as the combined window places its cells, shows its tab
// strip along its bottom without being placed again, and its list ends over the strip.
TEST_F(ItemInfoBottom, APanelPlacedBeforeItsStartShowsItsTabStripAlongItsBottom)
{
    infopaneltest::OwnedPanel early { stage };
    early.panel->SetStockKey(au, true);
    hl::PumpUntilIdle();
    ASSERT_TRUE(early.panel->tab->GetSafeHwnd());
    EXPECT_TRUE(early.panel->tab->IsWindowVisible());
    RECT strip {}, host {};
    GetWindowRect(early.panel->tab->GetSafeHwnd(), &strip);
    GetWindowRect(stage.host.record.hwnd, &host);
    EXPECT_EQ(strip.bottom - strip.top, GetUIPropertyMgr()->metrics.stripHeight);
    EXPECT_EQ(strip.right - strip.left, 300);
    EXPECT_EQ(strip.bottom - host.top, 400);
    EXPECT_EQ(early.panel->GetTabHeight(), GetUIPropertyMgr()->metrics.stripHeight);
}

TEST_F(ItemInfoBottom, WithoutAContractThePanelIsTheBackgroundOnly)
{
    CUIPropertyMgr& properties = *GetUIPropertyMgr();
    infopaneltest::OwnedPanel empty { stage, 0 };
    empty.panel->SetPos(10, 20, 120, 90);
    ASSERT_LT(empty.panel->stock.MarketID, 0);
    const HDC dc = stage.host.record.dc;
    const RECT all { 0, 0, 400, 300 };
    const HBRUSH other = CreateSolidBrush(properties.colors.background ^ 0xFFFFFF);
    FillRect(dc, &all, other);
    DeleteObject(other);
    ASSERT_TRUE(empty.panel->Paint(dc, nullptr));
    for (const POINT p : { POINT { 10, 20 }, POINT { 129, 109 }, POINT { 70, 60 } })
        EXPECT_EQ(GetPixel(dc, p.x, p.y), properties.colors.background) << p.x << "," << p.y;
    EXPECT_NE(GetPixel(dc, 9, 20), properties.colors.background) << "copied at the element's place only";
    EXPECT_NE(GetPixel(dc, 130, 60), properties.colors.background);
}

TEST_F(ItemInfoBottom, TheActiveSheetIsPaintedOverItsNeighbours)
{
    CUIPropertyMgr& properties = *GetUIPropertyMgr();
    const COLORREF history = properties.colors.historyBack;
    properties.colors.historyBack = RGB(10, 200, 30);
    panel().tab->SetActiveTabSheet(1, CCustomTab::ActiveKeepSub);
    RECT sheets[3] {};
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(panel().tab->GetItemRect(i, sheets[i]));
    MemDC strip;
    strip.Resize(stage.host.record.dc, 300, 18);
    const RECT all { 0, 0, 300, 18 };
    panel().DrawTabBackground(strip.GetDC(), all);
    for (int i = 0; i < 3; ++i) panel().DrawTabSheet(strip.GetDC(), i, sheets[i]);
    // The active sheet's top edge is the widest part of its shape: where it meets the next sheet
    // the next one was drawn first and the active one over it.
    const int metricsTop = properties.metrics.tabTopWidth;
    const int overlap = std::min<int>(sheets[1].left + metricsTop - 1, sheets[2].left + 2);
    ASSERT_GT(sheets[1].left + metricsTop, sheets[2].left) << "the shapes overlap";
    EXPECT_EQ(GetPixel(strip.GetDC(), overlap, 2), properties.colors.historyBack);
    EXPECT_NE(GetPixel(strip.GetDC(), sheets[0].left + 3, 2), properties.colors.historyBack) << "an idle sheet";
    properties.colors.historyBack = history;
}

// The strip with "委" active at 96 and 144 DPI against kept pictures (VEKO_UPDATE_GOLDEN=1 keeps
// them anew): the active sheet over both neighbours, open towards the panel, the separator after
// the last sheet.
TEST_F(ItemInfoBottom, TheTabStripLooksAsKeptAt96And144Dpi)
{
    panel().tab->SetActiveTabSheet(SheetIndex(L"委"), CCustomTab::ActiveKeepSub);
    RECT sheets[3] {};
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(panel().tab->GetItemRect(i, sheets[i]));
    for (const int dpi : { 96, 144 }) {
        sectionskit::PinnedTheme theme(dpi);
        theme.m.colors.historyBack = RGB(40, 60, 90);
        theme.m.fonts.reportTab.font = theme.Font(12, dpi);
        theme.m.metrics.tabTopWidth = 40 * dpi / 96;
        theme.m.metrics.tabBottomWidth = 26 * dpi / 96;
        theme.m.metrics.tabHeight = 17 * dpi / 96;
        hl::SetScreenDpi(dpi);
        sectionskit::Picture picture(300, 18 * dpi / 96);
        const RECT all { 0, 0, picture.width, picture.height };
        panel().DrawTabBackground(picture.dc(), all);
        for (int i = 0; i < 3; ++i) panel().DrawTabSheet(picture.dc(), i, sheets[i]);
        hl::SetScreenDpi(96);
        EXPECT_EQ(picture.At(sheets[1].left + 3, 2), theme.m.colors.historyBack) << dpi;
        picture.ExpectLikeGolden(std::string(INFOPANELS_GOLDEN_DIR) + (dpi == 96 ? "/tab_strip.png" : "/tab_strip_144.png"));
    }
}

TEST_F(ItemInfoBottom, TheCursorIsAHandOverClickableValues)
{
    panel().hotAreas.clear();
    panel().hotAreas[L"卖一"] = RECT { 20, 30, 80, 45 };
    panel().hotAreas[L"买一"] = RECT { 20, 50, 80, 65 };
    POINT origin { 0, 0 };
    ClientToScreen(stage.host.hwnd, &origin);
    const auto moveTo = [&](int x, int y) {
        hl::MouseMove(origin.x + x, origin.y + y);
        hl::PumpUntilIdle();
        return panel().OnMouseMove(0, POINT { x, y });
    };
    EXPECT_EQ(moveTo(30, 55), 1);
    EXPECT_EQ(panel().hoverName, L"买一");
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
    moveTo(150, 150);
    EXPECT_EQ(panel().hoverName, L"");
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
    EXPECT_EQ(panel().UpdateCursor(), 0);

    // A virtual contract's values are not tracked; the cursor still follows.
    panel().virtualContract = 1;
    moveTo(30, 35);
    EXPECT_EQ(panel().hoverName, L"");
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
}

}  // namespace item_info_bottom_test
