#include <gtest/gtest.h>

#include <string>

#include "FakeTheme.h"
#include "sdk/ui/PenStyle.h"
#include "sdk/ui/ThemeValues.h"

using uitest::ContainerStage;
using uitest::TextMap;

namespace {

class ThemeValues : public testing::Test {
protected:
    ThemeValues()
    {
        stage.AddRegistry();
        stage.AddTheme();
        auto& theme = *stage.theme;
        theme.items[L"Color"][L"交易报表常用文字颜色"] = { { L"Color", L"0x102030" } };
        theme.items[L"Color"][L"空白"] = {};
        theme.items[L"Font"][L"树型控件叶子节点字体"] = { { L"大小", L"90" }, { L"字体", L"宋体" }, { L"斜体", L"True" } };
        theme.items[L"Pen"][L"网格线"] = { { L"线型", L"PS_DOT" } };
        theme.skins[L"控件公共"][L"预警试听按钮"] = L"common\\listen.png";
        theme.skins[L"控件公共"][L"丢失的图"] = L"common\\missing.png";
        theme.bitmaps[L"common\\listen.png"] = std::make_unique<Gdiplus::Bitmap>(2, 2);
    }

    ContainerStage stage;
};

}  // namespace

TEST(ParseColorValue, ReadsHexPairsAsRedGreenBlueOrElseDecimal)
{
    const struct {
        const wchar_t* text;
        COLORREF color;
    } cases[] = {
        { L"0xFF0000", 255 },
        { L"0x0000FF", 16711680 },
        { L"0X00ff00", 65280 },
        { L"0xFF00", 0 },      // too short for hex, and no decimal number either
        { L"255", 255 },
        { L"0xZZZZZZ", 0 },
        { L"0x12ZZ34", 0x340012 },
        { L"", 0 },
        { L"blue", 0 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseColorValue({ { L"Color", c.text } }, L"Color"), c.color) << std::wstring(c.text);
    }
    EXPECT_EQ(ParseColorValue({ { L"Color", L"255" } }, L"背景"), 0u);
}

TEST(ParseFontText, FillsDefaultsAndTheGivenAttributes)
{
    const LOGFONTW plain = ParseFontText({});
    EXPECT_EQ(plain.lfHeight, 80);
    EXPECT_EQ(plain.lfWeight, 400);
    EXPECT_EQ(std::wstring(plain.lfFaceName), L"Arial");
    EXPECT_EQ(plain.lfCharSet, 1);
    EXPECT_EQ(plain.lfPitchAndFamily, 32);
    EXPECT_EQ(plain.lfItalic + plain.lfUnderline + plain.lfStrikeOut + plain.lfWidth + plain.lfQuality, 0);

    const LOGFONTW styled = ParseFontText({ { L"大小", L"120" }, { L"加粗", L"TRUE" }, { L"斜体", L"true" },
                                            { L"下划线", L"yes" }, { L"删除线", L"True" }, { L"字体", L"微软雅黑" } });
    EXPECT_EQ(styled.lfHeight, 120);
    EXPECT_EQ(styled.lfWeight, 700);
    EXPECT_EQ(styled.lfItalic, 1);
    EXPECT_EQ(styled.lfUnderline, 0);
    EXPECT_EQ(styled.lfStrikeOut, 1);
    EXPECT_EQ(std::wstring(styled.lfFaceName), L"微软雅黑");

    const LOGFONTW zeroSize = ParseFontText({ { L"大小", L"0" }, { L"字体", L"" } });
    EXPECT_EQ(zeroSize.lfHeight, 80);
    EXPECT_EQ(std::wstring(zeroSize.lfFaceName), L"Arial");
    EXPECT_EQ(ParseFontText({ { L"大小", L"big" } }).lfHeight, 80);
}

TEST(ParseFontText, CutsALongFaceNameTo31Characters)
{
    const std::wstring face(40, L'字');
    const LOGFONTW font = ParseFontText({ { L"字体", face } });
    EXPECT_EQ(std::wstring(font.lfFaceName), face.substr(0, 31));
}

TEST_F(ThemeValues, ColoursAndFontsComeFromTheThemeService)
{
    COLORREF color = 7;
    EXPECT_TRUE(GetThemeColor(color, L"交易报表常用文字颜色"));
    EXPECT_EQ(color, 0x302010u);

    color = 7;
    EXPECT_FALSE(GetThemeColor(color, L"空白"));  // an empty entry
    EXPECT_FALSE(GetThemeColor(color, L"没有的颜色"));
    EXPECT_EQ(color, 7u);

    LOGFONTW font;
    EXPECT_TRUE(GetThemeFont(font, L"树型控件叶子节点字体"));
    EXPECT_EQ(font.lfHeight, 90);
    EXPECT_EQ(font.lfItalic, 1);
    EXPECT_EQ(std::wstring(font.lfFaceName), L"宋体");
    EXPECT_FALSE(GetThemeFont(font, L"没有的字体"));
}

TEST_F(ThemeValues, AnEmptyColourNameIsNeverLookedUp)
{
    COLORREF color = 7;
    const int before = stage.theme->calls;
    EXPECT_FALSE(GetThemeColor(color, L""));
    EXPECT_EQ(stage.theme->calls, before);
    EXPECT_EQ(color, 7u);
}

TEST_F(ThemeValues, PicturesAndTheirPathsComeFromTheCurrentSkin)
{
    Gdiplus::Bitmap* kept = stage.theme->bitmaps[L"common\\listen.png"].get();
    EXPECT_EQ(GetSkinImage(std::wstring(L"控件公共"), std::wstring(L"预警试听按钮")), kept);
    EXPECT_EQ(GetSkinImage(L"控件公共", L"预警试听按钮"), kept);
    EXPECT_EQ(GetSkinImage(L"控件公共", L"丢失的图"), nullptr);
    EXPECT_EQ(GetSkinImage(L"控件公共", L"没有的图"), nullptr);
    EXPECT_EQ(GetSkinImage(nullptr, nullptr), nullptr);

    EXPECT_EQ(GetSkinFilePath(L"控件公共", L"预警试听按钮"), L"/skins/dark/common\\listen.png");
    EXPECT_EQ(GetSkinFilePath(L"控件公共", L"没有的图"), L"");
    EXPECT_EQ(GetSkinFilePath(L"没有的组", L"预警试听按钮"), L"");
}

TEST_F(ThemeValues, PensGiveTheirAttributesAndStyle)
{
    const auto pen = GetThemePen(L"网格线");
    ASSERT_TRUE(pen);
    EXPECT_EQ(PenStyleFromTheme(*pen), PS_DOT);
    EXPECT_EQ(GetThemePen(L"没有的笔"), nullptr);
}

TEST(PenStyleFromTheme, NamesMustMatchExactly)
{
    const struct {
        const wchar_t* lineType;
        int style;
    } cases[] = {
        { L"PS_SOLID", 0 },      { L"PS_DASH", 1 },  { L"PS_DOT", 2 },   { L"PS_DASHDOT", 3 },
        { L"PS_DASHDOTDOT", 4 }, { L"ps_dash", 0 },  { L"PS_DASH ", 0 }, { L"", 0 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PenStyleFromTheme({ { L"线型", c.lineType } }), c.style) << std::wstring(c.lineType);
    }
    EXPECT_EQ(PenStyleFromTheme({ { L"线宽", L"PS_DASH" } }), 0);
}

TEST(ThemeValuesWithoutServices, EveryHelperAnswersNothing)
{
    for (const bool withRegistry : { false, true }) {
        ContainerStage stage;
        if (withRegistry) stage.AddRegistry();  // a registry without the theme service
        COLORREF color = 7;
        LOGFONTW font;
        font.lfHeight = 5;
        EXPECT_FALSE(GetThemeColor(color, L"交易报表常用文字颜色"));
        EXPECT_EQ(color, 7u);
        EXPECT_FALSE(GetThemeFont(font, L"树型控件叶子节点字体"));
        EXPECT_EQ(font.lfHeight, 5);
        EXPECT_EQ(GetSkinImage(L"控件公共", L"预警试听按钮"), nullptr);
        EXPECT_EQ(GetSkinFilePath(L"控件公共", L"预警试听按钮"), L"");
        EXPECT_EQ(GetThemePen(L"网格线"), nullptr);
    }
}
