#include <gtest/gtest.h>

#include <string>

#include "SectionsKit.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace item_info_levels_test {

using namespace sectionskit;
using Veko::STKPTR;

constexpr int Width = 300;
constexpr int Top = 10;

class ItemInfoLevels : public testing::Test {
protected:
    void SetUp() override
    {
        panel().ReloadThemeMetrics();
        Instrument(2000, L"rb2701", 5);
    }

    CItemInfoGraph& panel() { return *owned.panel; }
    void Instrument(int market, const std::wstring& code, int levels, int rate = 1, int decimals = 0, int unit = 1)
    {
        Veko::BaseItemData& item = panel().item;
        item.MarketID = market;
        item.VKCode = code;
        item.AskBidCount = levels;
        item.PriceRate = rate;
        item.Deci = decimals;
        item.VolShowUnit = unit;
        panel().stock = STKPTR(market, code);
        stage.advance->refs[panel().stock] = 35000;
    }
    // Asks 35010, 35020 … with volumes 11, 12 …; bids 35000, 34990 … with 21, 22 …
    Veko::DynItemData Book(int levels = 10)
    {
        Veko::DynItemData block;
        for (int i = 0; i < levels; ++i) {
            block.Levels[i].AskPrice = 35010 + 10 * i;
            block.Levels[i].AskVolume = 11 + i;
            block.Levels[i].BidPrice = 35000 - 10 * i;
            block.Levels[i].BidVolume = 21 + i;
        }
        return block;
    }
    // Draws with the quote service holding the same book; the end position.
    int Draw(const Veko::DynItemData& block, SectionVariant variant = SectionVariant::ItemPanel)
    {
        stage.quotes->quotes[panel().stock] = block;
        int y = Top;
        panel().DrawLevels(shot.dc(), y, block, variant);
        return y;
    }
    int s() const { return theme.m.metrics.itemPanelMargin; }
    int h() { return std::max(panel().labelSize.cy, panel().numberSize.cy); }
    RECT LabelBox(const std::wstring& key)
    {
        const RECT price = panel().hotAreas.at(key);
        return { s(), price.top, panel().labelSize.cx + s(), price.bottom };
    }
    bool ShowsLabel(const std::wstring& key, const std::wstring& label)
    {
        return ShowsText(shot, LabelBox(key), theme.m.fonts.commonText.font, Text, Flags | DT_LEFT, label);
    }

    infopaneltest::PanelStage stage;
    PinnedTheme theme;
    infopaneltest::OwnedPanel owned { stage, 1 };
    Picture shot { Width, 420 };
};

// Five levels, every id: the bar, 卖五 … 卖一, a separator, 买一 … 买五, a separator, at a pitch of
// h + s; each price cell recorded under its key with its price.
TEST_F(ItemInfoLevels, FiveLevelsDrawBarSellsSeparatorBuysSeparator)
{
    Instrument(2000, L"rb2701", 5, 10, 1);
    shot.Fill(Back);
    const int end = Draw(Book());
    const int pitch = h() + s();
    const int sellTop = Top + 4 + s();
    const int sellLine = sellTop + 5 * pitch + 1;
    const int buyTop = sellLine + s();
    const int buyLine = buyTop + 5 * pitch + 1;
    EXPECT_EQ(end, buyLine + s());
    EXPECT_EQ(shot.RowsAt(0, Up), (std::vector<int> { Top, Top + 1, Top + 2, Top + 3 }));
    EXPECT_EQ(shot.RowsAt(Width - 1, Down), (std::vector<int> { Top, Top + 1, Top + 2, Top + 3 }));
    EXPECT_EQ(shot.RowsAt(Width - 1, Boundary), (std::vector<int> { sellLine, buyLine }));
    const wchar_t* sells[] = { L"卖一", L"卖二", L"卖三", L"卖四", L"卖五" };
    const wchar_t* buys[] = { L"买一", L"买二", L"买三", L"买四", L"买五" };
    for (int i = 0; i < 5; ++i) {
        const std::wstring sell = L"Sell " + std::to_wstring(i + 1);
        const std::wstring buy = L"Buy " + std::to_wstring(i + 1);
        ASSERT_EQ(panel().hotAreas.count(sell), 1u) << i;
        ASSERT_EQ(panel().hotAreas.count(buy), 1u) << i;
        EXPECT_EQ(panel().hotAreas[sell].top, sellTop + (4 - i) * pitch) << i;
        EXPECT_EQ(panel().hotAreas[buy].top, buyTop + i * pitch) << i;
        EXPECT_EQ(panel().hotAreas[sell].bottom - panel().hotAreas[sell].top, h());
        EXPECT_TRUE(ShowsLabel(sell, sells[i])) << i;
        EXPECT_TRUE(ShowsLabel(buy, buys[i])) << i;
    }
    EXPECT_EQ(panel().hotAreas.size(), 10u);
    EXPECT_DOUBLE_EQ(panel().sellLevelPrices.at(L"Sell 3"), Book().Levels[2].AskPrice / 10.0);
    EXPECT_DOUBLE_EQ(panel().buyLevelPrices.at(L"Buy 5"), Book().Levels[4].BidPrice / 10.0);
    EXPECT_EQ(panel().sellLevelPrices.size(), 5u);
    // Asks above the reference rise, the best bid is flat, the deeper ones fall; volumes alike.
    const RECT sell1 = panel().hotAreas[L"Sell 1"];
    EXPECT_TRUE(ShowsText(shot, sell1, theme.m.fonts.commonNumber.font, Up, Flags | DT_RIGHT, L"3501.0"));
    EXPECT_TRUE(ShowsText(shot, panel().hotAreas[L"Buy 1"], theme.m.fonts.commonNumber.font, Flat, Flags | DT_RIGHT, L"3500.0"));
    EXPECT_TRUE(ShowsText(shot, panel().hotAreas[L"Buy 2"], theme.m.fonts.commonNumber.font, Down, Flags | DT_RIGHT, L"3499.0"));
    const RECT volume1 { sell1.right + 10, sell1.top, Width - s(), sell1.bottom };
    EXPECT_TRUE(ShowsText(shot, volume1, theme.m.fonts.commonNumber.font, Volume, Flags | DT_LEFT, L"11"));
}

// The same book at 96 and 144 DPI against kept pictures (VEKO_UPDATE_GOLDEN=1 keeps them anew):
// the bar is 4 pixels high at both.
TEST_F(ItemInfoLevels, FiveLevelsLookAsKeptAt96And144Dpi)
{
    for (const int dpi : { 96, 144 }) {
        PinnedTheme scaled(dpi);
        panel().ReloadThemeMetrics();
        Instrument(2000, L"rb2701", 5, 10, 1);
        Picture picture(Width * dpi / 96, 300 * dpi / 96);
        picture.Fill(Back);
        panel().SetPos(0, 0, picture.width, picture.height);
        stage.quotes->quotes[panel().stock] = Book();
        int y = Top;
        panel().DrawLevels(picture.dc(), y, Book());
        EXPECT_EQ(picture.RowsAt(0, Up).size(), 4u) << dpi;
        picture.ExpectLikeGolden(std::string(INFOPANELS_GOLDEN_DIR) + (dpi == 96 ? "/levels_five.png" : "/levels_five_144.png"));
    }
    panel().ReloadThemeMetrics();
}

// A list without the buy ids draws the sell group and its separator only; the buy map is empty.
TEST_F(ItemInfoLevels, AListWithoutBuyIdsDrawsTheSellGroupOnly)
{
    panel().category = 0;
    theme.m.settings.shownFields[0] = { 22, 2, 3, 4, 5, 6, 30 };
    const int end = Draw(Book());
    const int sellLine = Top + 4 + s() + 5 * (h() + s()) + 1;
    EXPECT_EQ(end, sellLine + s());
    EXPECT_EQ(shot.RowsAt(Width - 1, Boundary), std::vector<int> { sellLine });
    EXPECT_EQ(panel().hotAreas.count(L"Buy 1"), 0u);
    EXPECT_TRUE(panel().buyLevelPrices.empty());
    EXPECT_EQ(panel().sellLevelPrices.size(), 5u);
    // Another category's list does not apply.
    panel().category = 3;
    Draw(Book());
    EXPECT_EQ(panel().buyLevelPrices.size(), 5u);
}

// One level: 卖出价差/买入价差 on the spread markets 50000 … 65000, else 卖出/买入; each side its
// own separator.
TEST_F(ItemInfoLevels, OneLevelLabelsFollowTheMarket)
{
    const struct {
        int market;
        const wchar_t* sell;
        const wchar_t* buy;
    } cases[] = { { 50000, L"卖出价差", L"买入价差" }, { 65000, L"卖出价差", L"买入价差" },
                  { 49999, L"卖出", L"买入" },         { 65001, L"卖出", L"买入" } };
    for (const auto& c : cases) {
        Instrument(c.market, L"sp1", 1);
        shot.Fill(Back);
        panel().hotAreas.clear();
        const int end = Draw(Book());
        const int sellTop = Top + 4 + s();
        const int sellLine = sellTop + h() + 1;
        const int buyLine = sellLine + s() + h() + 1;
        EXPECT_EQ(end, buyLine + s()) << c.market;
        EXPECT_EQ(shot.RowsAt(Width - 1, Boundary), (std::vector<int> { sellLine, buyLine })) << c.market;
        EXPECT_EQ(panel().hotAreas.size(), 2u);
        EXPECT_TRUE(ShowsLabel(L"Sell 1", c.sell)) << c.market;
        EXPECT_TRUE(ShowsLabel(L"Buy 1", c.buy)) << c.market;
    }
}

// A zero price shows "---" in the flat colour with the volume "0", and records 0.0.
TEST_F(ItemInfoLevels, AZeroPriceShowsDashesAndVolumeZero)
{
    Instrument(2000, L"rb2701", 1);
    Veko::DynItemData block = Book(1);
    block.Levels[0].AskPrice = 0;
    shot.Fill(Back);
    Draw(block);
    const RECT price = panel().hotAreas.at(L"Sell 1");
    EXPECT_TRUE(ShowsText(shot, price, theme.m.fonts.commonNumber.font, Flat, Flags | DT_RIGHT, L"---"));
    const RECT volume { price.right + 10, price.top, Width - s(), price.bottom };
    EXPECT_TRUE(ShowsText(shot, volume, theme.m.fonts.commonNumber.font, Volume, Flags | DT_LEFT, L"0"));
    EXPECT_DOUBLE_EQ(panel().sellLevelPrices.at(L"Sell 1"), 0.0);
    EXPECT_DOUBLE_EQ(panel().buyLevelPrices.at(L"Buy 1"), 35000.0);
}

// No volume: a separator stands in the bar's place (1 + s instead of 4 + s); the bar setting
// off does the same; asks without volume paint the whole bar in the rise colour.
TEST_F(ItemInfoLevels, BarOrSeparator)
{
    Veko::DynItemData empty = Book();
    for (auto& level : empty.Levels) level.AskVolume = level.BidVolume = 0;
    Draw(empty);
    EXPECT_EQ(panel().hotAreas.at(L"Sell 5").top, Top + 1 + s());
    EXPECT_EQ(shot.RowsAt(Width - 1, Boundary).front(), Top + 1);
    EXPECT_EQ(shot.Count({ 0, Top, Width, Top + 4 }, Up), 0);

    panel().showBidAskBar = false;
    Draw(Book());
    EXPECT_EQ(panel().hotAreas.at(L"Sell 5").top, Top + 1 + s());
    panel().showBidAskBar = true;

    Veko::DynItemData bidsOnly = Book();
    for (auto& level : bidsOnly.Levels) level.AskVolume = 0;
    shot.Fill(Back);
    Draw(bidsOnly);
    EXPECT_EQ(shot.Count({ 0, Top, Width, Top + 4 }, Up), Width * 4);
    EXPECT_EQ(panel().hotAreas.at(L"Sell 5").top, Top + 4 + s());
}

// With the first level enlarged 卖一 and 买一 take h1 and end their price at priceRight1.
TEST_F(ItemInfoLevels, AnEnlargedFirstLevelIsTaller)
{
    theme.m.settings.level1FontEnlarge = 6;
    Draw(Book());
    const int h1 = std::max(panel().labelSize.cy, panel().levelNumberSize.cy);
    ASSERT_GT(h1, h());
    const RECT sell1 = panel().hotAreas.at(L"Sell 1");
    const RECT sell2 = panel().hotAreas.at(L"Sell 2");
    EXPECT_EQ(sell1.bottom - sell1.top, h1);
    EXPECT_EQ(sell2.bottom - sell2.top, h());
    EXPECT_EQ(panel().hotAreas.at(L"Buy 1").bottom - panel().hotAreas.at(L"Buy 1").top, h1);
    EXPECT_EQ(sell1.left, sell2.left);
}

// Bad depths, rates, units and decimals never read past the block nor divide by nothing.
TEST_F(ItemInfoLevels, BadItemRecordsAreHeld)
{
    // Nothing drawn, the maps of the last run kept.
    Draw(Book());
    for (const auto& [levels, unit] : { std::pair { 0, 1 }, std::pair { -3, 1 }, std::pair { 5, 0 } }) {
        Instrument(2000, L"rb2701", levels, 1, 0, unit);
        shot.Fill(Back);
        EXPECT_EQ(Draw(Book()), Top) << levels << " " << unit;
        EXPECT_EQ(shot.Count({ 0, 0, Width, 100 }, Back), Width * 100);
        EXPECT_EQ(panel().sellLevelPrices.size(), 5u);
    }
    // A depth byte beyond ten draws ten levels.
    Instrument(2000, L"rb2701", 10);
    const int ten = Draw(Book());
    for (const int levels : { 11, 255 }) {
        Instrument(2000, L"rb2701", levels);
        panel().hotAreas.clear();
        EXPECT_EQ(Draw(Book()), ten) << levels;
        EXPECT_EQ(panel().hotAreas.size(), 20u);
        EXPECT_EQ(panel().hotAreas.count(L"Sell 10"), 1u);
        EXPECT_EQ(panel().buyLevelPrices.size(), 10u);
    }
    // No price rate: dashes, no prices, the cells still recorded.
    for (const int rate : { 0, -5 }) {
        Instrument(2000, L"rb2701", 5, rate);
        shot.Fill(Back);
        Draw(Book());
        EXPECT_TRUE(panel().sellLevelPrices.empty()) << rate;
        EXPECT_TRUE(panel().buyLevelPrices.empty()) << rate;
        EXPECT_TRUE(ShowsText(shot, panel().hotAreas.at(L"Sell 1"), theme.m.fonts.commonNumber.font, Flat,
                              Flags | DT_RIGHT, L"---"))
            << rate;
    }
    // Negative decimals write whole numbers.
    Instrument(2000, L"rb2701", 5, 10, -2);
    shot.Fill(Back);
    Draw(Book());
    EXPECT_TRUE(ShowsText(shot, panel().hotAreas.at(L"Sell 1"), theme.m.fonts.commonNumber.font, Up, Flags | DT_RIGHT,
                          L"3501"));
}

// The order-book panel records the price cells only; a dropped level keeps its old cell.
TEST_F(ItemInfoLevels, OrderBookRecordsCellsOnlyAndDroppedLevelsKeepTheirCells)
{
    Draw(Book(), SectionVariant::OrderBook);
    EXPECT_EQ(panel().hotAreas.size(), 10u);
    EXPECT_TRUE(panel().sellLevelPrices.empty());
    EXPECT_TRUE(panel().buyLevelPrices.empty());

    Draw(Book());
    const RECT before = panel().hotAreas.at(L"Sell 5");
    theme.m.settings.shownFields[panel().category] = { 2, 3, 4, 5, 12 };
    Draw(Book());
    EXPECT_EQ(panel().hotAreas.at(L"Sell 5").top, before.top);
    EXPECT_EQ(panel().sellLevelPrices.count(L"Sell 5"), 0u);
    EXPECT_EQ(panel().sellLevelPrices.size(), 4u);
}

}  // namespace item_info_levels_test
