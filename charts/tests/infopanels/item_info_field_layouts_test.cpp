#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FieldsKit.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace item_info_field_layouts_test {

using namespace sectionskit;
using Veko::STKPTR;

constexpr int Width = 300;
constexpr int Height = 400;
constexpr int H = 20;
// A separator takes 1 + s pixels.
constexpr int Sep = 5;

class ItemInfoFieldLayouts : public testing::Test {
protected:
    void SetUp() override
    {
        // Without the options service the option section draws nothing.
        f.Remove(f.options);
        f.panel->quote.Now = 35010;
        f.panel->quote.Volume = 1200;
        f.panel->referencePrice = 35000;
    }
    // Draws the fields of the category; the position after them.
    int Draw(int category, SectionVariant variant = SectionVariant::ItemPanel)
    {
        f.panel->category = category;
        shot.Fill(Back);
        int y = 0;
        f.panel->DrawQuoteFields(shot.dc(), y, variant);
        return y;
    }
    int Separators() const { return static_cast<int>(shot.RowsAt(2, Boundary).size()); }
    int W(int characters) { return characters * iteminfodraw::Measure(shot.dc(), f.theme.m.fonts.commonText.font, L"最").cx; }
    bool Label(int top, int column, int characters, const std::wstring& text)
    {
        const int left = column == 0 ? 7 : Width / 2 + 7;
        return ShowsText(shot, RECT { left, top, left + W(characters), top + H }, f.theme.m.fonts.commonText.font, Text,
                         Flags | DT_LEFT, text);
    }
    void Choose(int category, std::vector<int> ids) { f.theme.m.settings.shownFields[category] = std::move(ids); }

    fieldskit::FieldsStage f;
    Picture shot { Width, Height };
};

// Every category's blocks with the default lists: the rows they take and their separators.
TEST_F(ItemInfoFieldLayouts, DefaultListsByCategory)
{
    const struct {
        int category;
        SectionVariant variant;
        int height;
        int separators;
    } cases[] = {
        { 0, SectionVariant::ItemPanel, 0, 0 },         { 1, SectionVariant::ItemPanel, 8 * H, 0 },
        { 14, SectionVariant::ItemPanel, 8 * H, 0 },    { 15, SectionVariant::ItemPanel, 8 * H, 0 },
        { 15, SectionVariant::OrderBook, 0, 0 },        { 2, SectionVariant::ItemPanel, 8 * H, 0 },
        { 16, SectionVariant::ItemPanel, 8 * H, 0 },    { 17, SectionVariant::ItemPanel, 8 * H, 0 },
        { 3, SectionVariant::ItemPanel, 9 * H, 0 },     { 4, SectionVariant::ItemPanel, 8 * H, 0 },
        { 4, SectionVariant::OrderBook, 8 * H + Sep, 1 }, { 5, SectionVariant::ItemPanel, Sep + 9 * H + Sep + H, 2 },
        { 6, SectionVariant::ItemPanel, 5 * H + Sep + 3 * H, 1 }, { 7, SectionVariant::ItemPanel, 5 * H + Sep + H + 2 * H, 1 },
        { 8, SectionVariant::ItemPanel, 5 * H + Sep + 2 * H, 1 }, { 9, SectionVariant::ItemPanel, 5 * H, 0 },
        { 10, SectionVariant::ItemPanel, 4 * H, 0 },    { 11, SectionVariant::ItemPanel, 4 * H, 0 },
        { 12, SectionVariant::ItemPanel, 7 * H, 0 },    { 13, SectionVariant::ItemPanel, 8 * H, 0 },
        { 18, SectionVariant::ItemPanel, 0, 0 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Draw(c.category, c.variant), c.height) << c.category;
        EXPECT_EQ(Separators(), c.separators) << c.category;
    }
    // Stocks and futures differ in their second field; the order-book panel gives stocks the
    // futures list. The labels are 3 characters wide, the index's 4.
    Draw(1);
    EXPECT_TRUE(Label(0, 1, 3, L"均价"));
    EXPECT_FALSE(Label(0, 1, 3, L"结算"));
    Draw(1, SectionVariant::OrderBook);
    EXPECT_TRUE(Label(0, 1, 3, L"结算"));
    Draw(14, SectionVariant::OrderBook);
    EXPECT_TRUE(Label(0, 1, 3, L"结算"));
    Draw(5);
    EXPECT_TRUE(Label(Sep, 0, 4, L"最新指数"));
    EXPECT_TRUE(Label(Sep + H, 0, 4, L"指数涨跌"));
    // The order-book panel shows no volume ratio.
    Draw(15);
    EXPECT_EQ(f.panel->MakeFieldCell(41, f.panel->quote, SectionVariant::OrderBook).value, L"---");
}

// The user's selection filters every block of the category in its own order; ids of other
// categories leave the blocks empty but not the fund separators; 29 never reaches an index.
TEST_F(ItemInfoFieldLayouts, ConfiguredSelections)
{
    Choose(5, { 52, 29, 42 });
    EXPECT_EQ(Draw(5), Sep + H + Sep + H);
    EXPECT_EQ(Separators(), 2);
    EXPECT_TRUE(Label(Sep, 0, 4, L"最新指数"));
    EXPECT_TRUE(Label(Sep + H + Sep, 0, 4, L"跌家数"));

    for (const int category : { 5, 6, 7, 8 }) Choose(category, { 53, 99 });
    const struct {
        int category;
        int height;
        int separators;
    } cases[] = { { 5, 0, 0 }, { 6, Sep, 1 }, { 7, Sep, 1 }, { 8, Sep, 1 } };
    for (const auto& c : cases) {
        EXPECT_EQ(Draw(c.category), c.height) << c.category;
        EXPECT_EQ(Separators(), c.separators) << c.category;
    }

    // Futures in the configured order: 总手 before 最新.
    Choose(2, { 28, 22, 53 });
    EXPECT_EQ(Draw(2), H);
    EXPECT_TRUE(Label(0, 0, 3, L"总手"));
    EXPECT_TRUE(Label(0, 1, 3, L"最新"));
    // A malformed setting reads as no selection: the defaults.
    f.stage.options->SetQuoteOption(L"内容窗口.信息窗口.显示字段信息", Json::Value(L"not a list"));
    f.theme.m.ReadQuoteSettings();
    EXPECT_EQ(Draw(2), 8 * H);
}

// The index's related indices other than itself, in one column under a separator: price and
// signed change in the index's decimals, coloured by its own reference.
TEST_F(ItemInfoFieldLayouts, RelatedIndexRows)
{
    const STKPTR self(1000, L"000300");
    f.panel->stock = self;
    Veko::BaseItemData itself;
    itself.MarketID = 1000;
    itself.VKCode = L"000300";
    itself.Name = L"沪深300";
    itself.PriceRate = 100;
    itself.Deci = 2;
    Veko::BaseItemData up = itself, flat = itself;
    up.VKCode = L"000001";
    up.Name = L"上证指数";
    flat.VKCode = L"399001";
    flat.Name = L"深证成指";
    f.quotes->quotes[STKPTR(1000, L"000001")].Now = 380025;
    f.advance->refs[STKPTR(1000, L"000001")] = 378775;
    f.quotes->quotes[STKPTR(1000, L"399001")].Now = 0;

    f.panel->referenceIndices = { itself };
    Choose(5, { 29 });
    EXPECT_EQ(Draw(5), Sep);
    EXPECT_EQ(Separators(), 1);

    f.panel->referenceIndices = { up, itself, flat };
    EXPECT_EQ(Draw(5), Sep + 2 * H);
    HFONT number = f.theme.m.fonts.commonNumber.font;
    const int w = W(4);
    EXPECT_TRUE(Label(Sep, 0, 4, L"上证指数"));
    EXPECT_TRUE(ShowsText(shot, RECT { 7 + w, Sep, Width - 7, Sep + H }, number, Up, Flags | DT_RIGHT,
                          L"      3800.25      +12.50"));
    EXPECT_TRUE(Label(Sep + H, 0, 4, L"深证成指"));
    EXPECT_TRUE(ShowsText(shot, RECT { 7 + w, Sep + H, Width - 7, Sep + 2 * H }, number, Flat, Flags | DT_RIGHT,
                          L"      ------"));
    EXPECT_EQ(f.advance->refKinds.back(), f.theme.m.settings.changeMethod);

    // Without the advance data service there are no related rows at all.
    f.Remove(f.advance);
    EXPECT_EQ(Draw(5), 0);
}

// A foreign variety's unit box under its rows when both unit names are known.
TEST_F(ItemInfoFieldLayouts, TheUnitBox)
{
    EXPECT_EQ(Draw(9), 5 * H);
    f.panel->localUnit = L"元/吨";
    EXPECT_EQ(Draw(9), 5 * H);
    f.panel->foreignUnit = L"美元/桶";
    EXPECT_EQ(Draw(9), 5 * H + H + 8);
    const RECT box = f.panel->unitBoxRect;
    EXPECT_EQ(box.left, 1);
    EXPECT_EQ(box.top, 5 * H);
    EXPECT_EQ(box.right, Width - 1);
    EXPECT_EQ(box.bottom, 5 * H + H + 8);
    // The box is painted: something other than the background inside it.
    EXPECT_LT(shot.Count(box, Back), (box.right - box.left) * (box.bottom - box.top));
}

}  // namespace item_info_field_layouts_test
