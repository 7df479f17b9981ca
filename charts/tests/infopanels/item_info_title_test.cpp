#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "SectionsKit.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace item_info_title_test {

using namespace sectionskit;
using Veko::STKPTR;
using Veko::Interface::VStockLeg;

constexpr int Width = 300;

class ItemInfoTitle : public testing::Test {
protected:
    void SetUp() override
    {
        panel().ReloadThemeMetrics();
        Instrument(L"rb2701", L"RB2701", L"螺纹2701");
        shot.Fill(Back);
    }

    CItemInfoGraph& panel() { return *owned.panel; }
    void Instrument(const std::wstring& code, const std::wstring& second, const std::wstring& name, int mark = 0)
    {
        Veko::BaseItemData& item = panel().item;
        item.MarketID = 2000;
        item.VKCode = code;
        item.BRCode = second;
        item.Name = name;
        item.PriceRate = 1;
        item.MainContractMark = mark;
        panel().stock = STKPTR(2000, code);
    }
    int s() const { return theme.m.metrics.itemPanelMargin; }
    HFONT CodeFont() const { return theme.m.fonts.infoCode.font; }
    SIZE Extent(HFONT font, const std::wstring& text)
    {
        SIZE size {};
        const HGDIOBJ old = SelectObject(shot.dc(), font);
        GetTextExtentPoint32W(shot.dc(), text.c_str(), static_cast<int>(text.size()), &size);
        SelectObject(shot.dc(), old);
        return size;
    }
    // The boxes of the code-and-name form.
    struct Boxes {
        RECT code, name, mark;
        int height;
    };
    Boxes Layout(const std::wstring& code, const std::wstring& name, const std::wstring& mark = L"主")
    {
        const SIZE c = Extent(CodeFont(), code);
        const SIZE n = Extent(CodeFont(), name);
        const SIZE k = Extent(theme.m.fonts.commonSmallerText.font, mark);
        const int height = std::max(c.cy, n.cy);
        const int slack = (panel().drawRect.right - c.cx - n.cx) / 2;
        Boxes b {};
        b.code = { slack, s(), slack + c.cx, s() + height };
        b.name = { b.code.right, s(), b.code.right + n.cx, s() + height };
        b.mark = { b.name.right + 2, s(), b.name.right + 2 + k.cx, s() + k.cy };
        b.height = height;
        return b;
    }
    int Title()
    {
        int y = 0;
        panel().DrawTitle(shot.dc(), y);
        return y;
    }
    int Legs(int y = 50)
    {
        panel().DrawVirtualLegs(shot.dc(), y);
        return y;
    }
    int LineHeight()
    {
        return std::max(Extent(theme.m.fonts.commonNumber.font, L"0").cy, Extent(theme.m.fonts.commonText.font, L"品种信息").cy);
    }
    // The value box of the line that starts at `top` of the legs' formula and ratio lines.
    RECT ValueBox(const std::wstring& label, int top)
    {
        const SIZE size = Extent(theme.m.fonts.commonText.font, label);
        return { 1 + size.cx + 2, top + 2, Width - 2, top + 2 + LineHeight() };
    }
    void SpreadLegs(std::vector<VStockLeg> legs, const Json::Value& info)
    {
        const STKPTR spread(2000, L"SPrb2705&rb2710");
        Instrument(L"SPrb2705&rb2710", L"", L"螺纹钢2705&2710");
        panel().virtualContract = 1;
        stage.virtuals->legs[spread] = std::move(legs);
        stage.virtuals->infos[spread] = info;
    }

    infopaneltest::PanelStage stage;
    PinnedTheme theme;
    infopaneltest::OwnedPanel owned { stage, 1 };
    Picture shot { Width, 300 };
};

// Code and name centred by the truncated slack, the code in "代码" with the text font, the name
// in "名称" with the code font, "次" for mark 2 in its colour; the position is the height + 2 s.
TEST_F(ItemInfoTitle, CodeAndNameWithTheSecondMainMark)
{
    Instrument(L"rb2701", L"RB2701", L"螺纹2701", 2);
    const Boxes b = Layout(L"RB2701", L"螺纹2701", L"次");
    EXPECT_EQ(Title(), b.height + 2 * s());
    EXPECT_TRUE(ShowsText(shot, b.code, theme.m.fonts.commonText.font, Code, Flags | DT_CENTER, L"RB2701"));
    // The probe tells texts and colours apart.
    EXPECT_FALSE(ShowsText(shot, b.code, theme.m.fonts.commonText.font, Code, Flags | DT_CENTER, L"RB2702"));
    EXPECT_FALSE(ShowsText(shot, b.code, theme.m.fonts.commonText.font, Name, Flags | DT_CENTER, L"RB2701"));
    EXPECT_TRUE(ShowsText(shot, b.name, CodeFont(), Name, Flags | DT_LEFT, L"螺纹2701"));
    EXPECT_TRUE(ShowsText(shot, b.mark, theme.m.fonts.commonSmallerText.font, SubMain,
                          DT_SINGLELINE | DT_TOP | DT_LEFT | DT_NOPREFIX, L"次"));
}

// Without a second code the code is VKCode; mark 1 is "主" in its colour, any other "主" in the
// name's colour; a self-selected instrument's name takes "自选股名称颜色".
TEST_F(ItemInfoTitle, CodeFallbackMarksAndTheSelfSelectedColour)
{
    const struct {
        int mark;
        bool favourite;
        COLORREF markColour;
        COLORREF nameColour;
    } cases[] = { { 1, false, Main, Name }, { 7, false, Name, Name }, { -1, true, SelfName, SelfName } };
    for (const auto& c : cases) {
        Instrument(L"rb2701", L"", L"螺纹2701", c.mark);
        stage.quotes->favourites = {};
        if (c.favourite) {
            stage.quotes->favourites = Veko::Utility::Handle<Veko::Block>(new Veko::Block);
            stage.quotes->favourites->SetStocks({ panel().stock });
        }
        shot.Fill(Back);
        Title();
        const Boxes b = Layout(L"rb2701", L"螺纹2701");
        EXPECT_TRUE(ShowsText(shot, b.code, theme.m.fonts.commonText.font, Code, Flags | DT_CENTER, L"rb2701")) << c.mark;
        EXPECT_TRUE(ShowsText(shot, b.name, CodeFont(), c.nameColour, Flags | DT_LEFT, L"螺纹2701")) << c.mark;
        EXPECT_TRUE(ShowsText(shot, b.mark, theme.m.fonts.commonSmallerText.font, c.markColour,
                              DT_SINGLELINE | DT_TOP | DT_LEFT | DT_NOPREFIX, L"主"))
            << c.mark;
    }
}

// A mark that would end past the right edge is left out; the rest stays the same.
TEST_F(ItemInfoTitle, AMarkPastTheRightEdgeIsNotDrawn)
{
    Instrument(L"rb2701", L"RB2701", L"螺纹2701", 1);
    const SIZE c = Extent(CodeFont(), L"RB2701");
    const SIZE n = Extent(CodeFont(), L"螺纹2701");
    // Slack 2 on each side: the mark needs 2 pixels and its width after the name.
    panel().SetPos(0, 0, c.cx + n.cx + 4, 100);
    const Boxes b = Layout(L"RB2701", L"螺纹2701");
    Title();
    EXPECT_TRUE(ShowsText(shot, b.name, CodeFont(), Name, Flags | DT_LEFT, L"螺纹2701"));
    EXPECT_EQ(shot.Count({ b.name.right, 0, Width, 60 }, Back), (Width - b.name.right) * 60);
    // Wide enough, it is there.
    panel().SetPos(0, 0, Width, 100);
    shot.Fill(Back);
    Title();
    EXPECT_TRUE(ShowsText(shot, Layout(L"RB2701", L"螺纹2701").mark, theme.m.fonts.commonSmallerText.font, Main,
                          DT_SINGLELINE | DT_TOP | DT_LEFT | DT_NOPREFIX, L"主"));
}

// Options, spreads and virtual contracts show one centred name, or the second code without one.
TEST_F(ItemInfoTitle, TheSingleNameForm)
{
    const struct {
        int category;
        int virtualContract;
        const wchar_t* name;
        const wchar_t* shown;
    } cases[] = { { 4, 0, L"黄金2704购580", L"黄金2704购580" },
                  { 16, 0, L"", L"SP2705" },
                  { 0, 1, L"螺纹钢2705&2710", L"螺纹钢2705&2710" } };
    for (const auto& c : cases) {
        Instrument(L"sp2705", L"SP2705", c.name, 1);
        panel().category = c.category;
        panel().virtualContract = c.virtualContract;
        shot.Fill(Back);
        const int height = Extent(CodeFont(), c.shown).cy;
        EXPECT_EQ(Title(), height + 2 * s()) << c.category;
        EXPECT_TRUE(ShowsText(shot, { 0, s(), Width, s() + height }, CodeFont(), Name, Flags | DT_CENTER, c.shown))
            << c.category;
    }
}

// Legs: a row per known leg, the formula without its first "V_FOREX_", the ratios as whole
// numbers joined by ":".
TEST_F(ItemInfoTitle, LegsFormulaAndRatios)
{
    const STKPTR near(2000, L"rb2705");
    const STKPTR far(2000, L"rb2710");
    const STKPTR unknown(2000, L"zz9999");
    stage.quotes->Add(near, 100);
    stage.quotes->items[near].Name = L"螺纹2705";
    stage.quotes->items[near].PriceRate = 10;
    stage.quotes->items[near].Deci = 1;
    stage.quotes->Add(far, 100);
    stage.quotes->items[far].Name = L"螺纹2710";
    stage.quotes->quotes[near].Now = 35050;
    stage.advance->refs[near] = 35000;
    stage.advance->changes[near] = 0.142857;
    // A leg record without a price rate shows no price.
    const STKPTR rateless(2000, L"rb2709");
    stage.quotes->Add(rateless, 100);
    stage.quotes->items[rateless].PriceRate = 0;
    stage.quotes->quotes[rateless].Now = 35000;
    stage.advance->changes[rateless] = -1.5;
    stage.advance->refs[rateless] = 35000;
    Json::Value info(Json::objectValue);
    info[L"Express"] = L"V_FOREX_rb2705-V_FOREX_rb2710";
    SpreadLegs({ { near, 1, 1.0 }, { unknown, 1, 3.0 }, { far, 1, 2.5 }, { rateless, 1, 1.0 } }, info);

    const int h = LineHeight();
    const int top = 50;
    const int end = Legs(top);
    // Header, three rows (the unknown leg has none), separator, formula, ratios, s.
    const int rowsEnd = top + 4 * (s() + h);
    EXPECT_EQ(end, rowsEnd + 1 + s() + 2 * (s() + h) + s());
    EXPECT_EQ(stage.virtuals->legKeys.back().Market, -1);
    EXPECT_EQ(stage.virtuals->legKeys.back().Serial, -1);
    ASSERT_EQ(panel().legs.size(), 4u);
    EXPECT_EQ(shot.RowsAt(0, Boundary), std::vector<int> { rowsEnd + 1 });

    const int w = Width - 4;
    const HFONT text = theme.m.fonts.commonText.font;
    const HFONT number = theme.m.fonts.commonNumber.font;
    EXPECT_TRUE(ShowsText(shot, { 2, top + 2, 2 + w / 2, top + 2 + h }, text, Text, Flags | DT_LEFT, L"标的"));
    EXPECT_TRUE(ShowsText(shot, { 2 + w / 2 + w / 4, top + 2, 2 + w / 2 + w / 2, top + 2 + h }, text, Text,
                          Flags | DT_RIGHT, L"涨跌幅"));
    const int row1 = top + s() + h + 2;
    EXPECT_TRUE(ShowsText(shot, { 1, row1, 1 + w / 2, row1 + h }, text, Text, Flags | DT_LEFT, L"螺纹2705"));
    EXPECT_TRUE(ShowsText(shot, { 1 + w / 2, row1, 1 + w / 2 + w / 4, row1 + h }, number, Up, Flags | DT_RIGHT, L"3505.0"));
    EXPECT_TRUE(ShowsText(shot, { 1 + w / 2 + w / 4, row1, 1 + w, row1 + h }, number, Up, Flags | DT_RIGHT, L"0.14%"));
    // The far leg has no price: dashes in the flat colour.
    const int row2 = row1 + s() + h;
    EXPECT_TRUE(ShowsText(shot, { 1 + w / 2, row2, 1 + w / 2 + w / 4, row2 + h }, number, Flat, Flags | DT_RIGHT, L"---"));
    EXPECT_TRUE(ShowsText(shot, { 1 + w / 2 + w / 4, row2, 1 + w, row2 + h }, number, Flat, Flags | DT_RIGHT, L"---"));
    const int row3 = row2 + s() + h;
    EXPECT_TRUE(ShowsText(shot, { 1 + w / 2, row3, 1 + w / 2 + w / 4, row3 + h }, number, Flat, Flags | DT_RIGHT, L"---"));
    EXPECT_TRUE(ShowsText(shot, { 1 + w / 2 + w / 4, row3, 1 + w, row3 + h }, number, Flat, Flags | DT_RIGHT, L"-1.50%"));

    const int formula = rowsEnd + 1 + s();
    EXPECT_TRUE(ShowsText(shot, ValueBox(L"价差公式", formula), number, Text, Flags | DT_RIGHT, L"rb2705-V_FOREX_rb2710"));
    EXPECT_TRUE(ShowsText(shot, ValueBox(L"配比", formula + s() + h), number, Text, Flags | DT_RIGHT, L"1:3:2:1"));
}

// No legs: the header only. Odd formulas and ratios: an empty formula, 0 for NaN, the int
// range's ends beyond it.
TEST_F(ItemInfoTitle, LegsWithoutLegsOrWithOddValues)
{
    SpreadLegs({}, Json::Value());
    const int h = LineHeight();
    EXPECT_EQ(Legs(50), 50 + s() + h + s());
    EXPECT_TRUE(shot.RowsAt(0, Boundary).empty());

    const STKPTR leg(2000, L"rb2705");
    for (const Json::Value& info : { Json::Value(), Json::Value(Json::objectValue), Json::Value(L"x") }) {
        Json::Value notText(Json::objectValue);
        notText[L"Express"] = 12;
        for (const Json::Value& odd : { info, notText }) {
            SpreadLegs({ { leg, 1, std::nan("") }, { leg, 1, 1e12 }, { leg, 1, -1e12 } }, odd);
            shot.Fill(Back);
            const int end = Legs(50);
            const int formula = end - s() - 2 * (s() + h);
            EXPECT_TRUE(ShowsText(shot, ValueBox(L"价差公式", formula), theme.m.fonts.commonNumber.font, Text,
                                  Flags | DT_RIGHT, L""));
            EXPECT_TRUE(ShowsText(shot, ValueBox(L"配比", formula + s() + h), theme.m.fonts.commonNumber.font, Text,
                                  Flags | DT_RIGHT, L"0:2147483647:-2147483648"));
        }
    }
}

}  // namespace item_info_title_test
