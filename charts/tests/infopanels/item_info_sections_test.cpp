#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SectionsKit.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace item_info_sections_test {

using namespace sectionskit;
using Veko::STKPTR;

constexpr int Width = 300;
constexpr int Height = 400;

// Records where the sections of other work would draw.
class SectionsPanel : public CItemInfoGraph {
public:
    using CItemInfoGraph::CItemInfoGraph;
    void DrawQuoteFields(HDC, int& y, SectionVariant) override { calls.push_back({ L"fields", y }); }
    void DrawInstrumentInfo(HDC, int& y) override { calls.push_back({ L"info", y }); }
    std::vector<std::wstring> Names() const
    {
        std::vector<std::wstring> names;
        for (const auto& call : calls) names.push_back(call.first);
        return names;
    }
    std::vector<std::pair<std::wstring, int>> calls;
};

class ItemInfoSections : public testing::Test {
protected:
    void TearDown() override
    {
        for (auto& panel : panels) panel->OnDestroyElement();
        platform::headless::PumpUntilIdle();
    }

    // A panel of the mode over rb2701 (five levels, category 1) with a book in the quote service.
    SectionsPanel& Panel(int mode, const std::wstring& tab = L"笔", int x = 0, int y = 0)
    {
        panels.push_back(std::make_unique<SectionsPanel>(&stage.host.record, mode, L""));
        SectionsPanel& panel = *panels.back();
        panel.SetPos(x, y, Width, Height);
        panel.Initialize();
        panel.bottomTab = tab;
        panel.stock = rb;
        panel.item.MarketID = 2000;
        panel.item.VKCode = L"rb2701";
        panel.item.Name = L"螺纹2701";
        panel.item.AskBidCount = 5;
        panel.item.PriceRate = 1;
        panel.item.VolShowUnit = 1;
        panel.category = 1;
        panel.levelCount = 5;
        Veko::DynItemData& block = stage.quotes->quotes[rb];
        for (int i = 0; i < 5; ++i) {
            block.Levels[i] = { 35000 - 10 * i, 21.0 + i, 35010 + 10 * i, 11.0 + i };
        }
        block.Now = 35010;
        block.LastClear = 34900;
        stage.advance->refs[rb] = 35000;
        return panel;
    }
    int Paint(SectionsPanel& panel, SectionVariant variant = SectionVariant::ItemPanel)
    {
        shot.Fill(RGB(1, 2, 3));
        int y = 0;
        panel.PaintSections(shot.dc(), y, variant);
        return y;
    }
    int Separators() const { return static_cast<int>(shot.RowsAt(Width - 1, Boundary).size()); }
    int s() const { return theme.m.metrics.itemPanelMargin; }

    infopaneltest::PanelStage stage;
    PinnedTheme theme;
    const STKPTR rb { 2000, L"rb2701" };
    std::vector<std::unique_ptr<SectionsPanel>> panels;
    Picture shot { Width, Height };
};

// A multi-stock cell with five levels shows title and levels only; with one level the field
// rows and their separator follow. A standalone panel on "委" skips the rows but not their
// separator: two separators after the levels.
TEST_F(ItemInfoSections, WhichCellsAndTabsShowTheFieldRows)
{
    const struct {
        int mode;
        const wchar_t* tab;
        int levelCount;
        std::vector<std::wstring> calls;
        int separators;
    } cases[] = { { 0, L"笔", 5, {}, 2 },
                  { 0, L"笔", 1, { L"fields" }, 3 },
                  { 1, L"笔", 5, { L"fields" }, 3 },
                  { 1, L"委", 5, {}, 3 },
                  { 2, L"资", 5, { L"fields" }, 3 } };
    for (const auto& c : cases) {
        SectionsPanel& panel = Panel(c.mode, c.tab);
        panel.levelCount = c.levelCount;
        Paint(panel);
        EXPECT_EQ(panel.Names(), c.calls) << c.mode << " " << c.levelCount;
        EXPECT_EQ(Separators(), c.separators) << c.mode << " " << c.levelCount;
        EXPECT_EQ(shot.At(0, Height - 1), Back);
        EXPECT_EQ(panel.hotAreas.count(L"Sell 5"), 1u);
    }
}

// The pass copies the quote and takes the reference price of the configured kind; without the
// advanced data service the last settlement. The levels leave their rectangle in host
// coordinates, the rectangle below them keeps its bottom; the fields start where they end.
TEST_F(ItemInfoSections, QuoteReferenceAndTheLevelsRectangles)
{
    SectionsPanel& panel = Panel(1, L"笔", 10, 20);
    theme.m.settings.changeMethod = 3;
    panel.belowLevelsArea.bottom = 999;
    Paint(panel);
    EXPECT_EQ(panel.quote.Now, 35010);
    EXPECT_EQ(panel.referencePrice, 35000);
    EXPECT_EQ(stage.advance->refKinds.front(), 3);
    ASSERT_EQ(panel.calls.size(), 1u);
    const int levelsEnd = panel.calls[0].second;
    EXPECT_EQ(panel.levelsArea.left, 10);
    EXPECT_EQ(panel.levelsArea.top, 20);
    EXPECT_EQ(panel.levelsArea.right, 10 + Width);
    EXPECT_EQ(panel.levelsArea.bottom, 20 + levelsEnd);
    EXPECT_EQ(panel.belowLevelsArea.top, 20 + levelsEnd);
    EXPECT_EQ(panel.belowLevelsArea.left, 10);
    EXPECT_EQ(panel.belowLevelsArea.bottom, 999);
    EXPECT_EQ(panel.hotAreas.at(L"Buy 5").bottom + s() + 1 + s(), levelsEnd);

    stage.registry->UnregisterAPI(stage.advance);
    Paint(panel);
    EXPECT_EQ(panel.referencePrice, 34900);
}

// Category 5 draws no levels and keeps the last rectangles; "资" with category 0 takes the short
// path (title, one separator); so does a panel without the quote data service.
TEST_F(ItemInfoSections, IndexesAndShortPaths)
{
    SectionsPanel& index = Panel(1);
    index.category = 5;
    index.levelsArea = { 1, 2, 3, 4 };
    index.belowLevelsArea = { 5, 6, 7, 8 };
    Paint(index);
    EXPECT_TRUE(index.hotAreas.empty());
    EXPECT_EQ(index.levelsArea.bottom, 4);
    EXPECT_EQ(index.belowLevelsArea.top, 6);
    EXPECT_EQ(index.Names(), std::vector<std::wstring> { L"fields" });
    EXPECT_EQ(Separators(), 1);

    SectionsPanel& info = Panel(1, L"资");
    info.category = 0;
    int title = 0;
    info.DrawTitle(shot.dc(), title);
    const int end = Paint(info);
    EXPECT_EQ(end, title + 1 + s());
    EXPECT_EQ(Separators(), 1);
    EXPECT_TRUE(info.calls.empty());
    EXPECT_EQ(info.quote.Now, 0);

    SectionsPanel& alone = Panel(1);
    stage.registry->UnregisterAPI(stage.quotes);
    EXPECT_EQ(Paint(alone), title + 1 + s());
    EXPECT_TRUE(alone.hotAreas.empty());
}

// A spread contract's legs follow also the short path, then a separator.
TEST_F(ItemInfoSections, SpreadLegsAlsoOnTheShortPath)
{
    SectionsPanel& spread = Panel(1, L"资");
    spread.category = 0;
    spread.virtualContract = 1;
    int title = 0;
    spread.DrawTitle(shot.dc(), title);
    const int end = Paint(spread);
    ASSERT_EQ(stage.virtuals->legKeys.size(), 1u);
    // Title, separator, the legs' header and closing space, separator.
    EXPECT_GT(end, title + 2 * (1 + s()) + 2 * s());
    EXPECT_EQ(Separators(), 2);
}

// Options and bonds on "资": levels, rows, separator, then the information, and the position
// goes to the top of the tab strip.
TEST_F(ItemInfoSections, InformationOfOptionsAndBonds)
{
    for (const auto& [category, flag] : { std::pair { 4, 0 }, std::pair { 1, 102 }, std::pair { 1, 202 } }) {
        SectionsPanel& panel = Panel(1, L"资");
        panel.category = category;
        panel.groupFlag = flag;
        ASSERT_TRUE(panel.tab && panel.tab->GetSafeHwnd());
        SetWindowPos(panel.tab->GetSafeHwnd(), HWND(), 0, 0, Width, 22, SWP_NOZORDER | SWP_NOACTIVATE);
        EXPECT_EQ(panel.GetTabHeight(), 22);
        EXPECT_EQ(Paint(panel), Height - 22) << category << " " << flag;
        EXPECT_EQ(panel.Names(), (std::vector<std::wstring> { L"fields", L"info" })) << category << " " << flag;
        EXPECT_EQ(Separators(), 3);
    }
    // A cell has no tab strip.
    EXPECT_EQ(Panel(0).GetTabHeight(), 0);
}

// The order-book variant: its short path only without the quote data, its levels rectangle
// its own drawing area, its rows always, no level prices.
TEST_F(ItemInfoSections, TheOrderBookVariant)
{
    SectionsPanel& panel = Panel(0, L"资", 10, 20);
    panel.category = 0;
    panel.levelCount = 5;
    Paint(panel, SectionVariant::OrderBook);
    ASSERT_EQ(panel.calls.size(), 1u);
    EXPECT_EQ(panel.levelsArea.left, 0);
    EXPECT_EQ(panel.levelsArea.top, 0);
    EXPECT_EQ(panel.levelsArea.bottom, panel.calls[0].second);
    EXPECT_EQ(panel.belowLevelsArea.top, panel.calls[0].second);
    EXPECT_EQ(Separators(), 3);
    EXPECT_TRUE(panel.sellLevelPrices.empty());
    EXPECT_EQ(panel.hotAreas.size(), 10u);
}

// A standalone panel's stack as kept (VEKO_UPDATE_GOLDEN=1 keeps it anew).
TEST_F(ItemInfoSections, TheStackLooksAsKept)
{
    SectionsPanel& panel = Panel(1);
    panel.item.BRCode = L"RB2701";
    panel.item.MainContractMark = 1;
    panel.levelCount = 1;
    Paint(panel);
    shot.ExpectLikeGolden(std::string(INFOPANELS_GOLDEN_DIR) + "/sections_stack.png");
}

}  // namespace item_info_sections_test
