// The tool-tip kit's markup: styles, colours, links, line breaks and entities, and markup that
// never closes or breaks off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pptooltip/TipHtml.h"

namespace {

using pptooltip::ParseTipHtml;
using pptooltip::TipRun;

TipRun Text(const wchar_t* text)
{
    TipRun run;
    run.text = text;
    return run;
}
TipRun Break()
{
    TipRun run;
    run.lineBreak = true;
    return run;
}

TEST(TipHtmlTest, StylesNestAndEnd)
{
    const auto runs = ParseTipHtml(L"a<b>b<i>c</i></b><u>d</u><B>e</B>");
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0], Text(L"a"));
    EXPECT_TRUE(runs[1].bold);
    EXPECT_FALSE(runs[1].italic);
    EXPECT_EQ(runs[1].text, L"b");
    EXPECT_TRUE(runs[2].bold && runs[2].italic);
    EXPECT_EQ(runs[2].text, L"c");
    EXPECT_TRUE(runs[3].underline && !runs[3].bold);
    EXPECT_TRUE(runs[4].bold);
    EXPECT_EQ(runs[4].text, L"e");
}

TEST(TipHtmlTest, ColoursStackAndLinksCarryTheirText)
{
    const auto runs = ParseTipHtml(
        L"<font color=\"#FF0000\">red<font color='00ff00'>green</font>red</font>"
        L"<a href=\"ESC\">不再提示</a><br/>x<BR>y");
    ASSERT_EQ(runs.size(), 8u);
    EXPECT_EQ(runs[0].color, RGB(255, 0, 0));
    EXPECT_EQ(runs[1].color, RGB(0, 255, 0));
    EXPECT_EQ(runs[2].color, RGB(255, 0, 0));
    EXPECT_EQ(runs[2].text, L"red");
    EXPECT_EQ(runs[3].href, L"ESC");
    EXPECT_EQ(runs[3].text, L"不再提示");
    EXPECT_EQ(runs[4], Break());
    EXPECT_EQ(runs[5], Text(L"x"));
    EXPECT_EQ(runs[6], Break());
    EXPECT_EQ(runs[7], Text(L"y"));

    // The guide file's links name their tip by msg.
    const auto guide = ParseTipHtml(L"<a msg=\"Report_Tab\">不再提示</a><A MSG='ESC' href=\"x\">y</a>");
    ASSERT_EQ(guide.size(), 2u);
    EXPECT_EQ(guide[0].href, L"Report_Tab");
    EXPECT_EQ(guide[1].href, L"ESC");
}

TEST(TipHtmlTest, Entities)
{
    struct Case {
        const wchar_t* html;
        const wchar_t* text;
    };
    const Case cases[] = {
        { L"&lt;b&gt; &amp; &quot;q&quot; &apos;", L"<b> & \"q\" '" },
        { L"a&nbsp;b", L"a\u00A0b" },
        { L"&#20013;&#x6587;", L"中文" },
        { L"&unknown; &#; &#x; &#0; &#xD800; &#99999999; & alone &", L"&unknown; &#; &#x; &#0; &#xD800; &#99999999; & alone &" },
    };
    for (const Case& c : cases) {
        const auto runs = ParseTipHtml(c.html);
        ASSERT_EQ(runs.size(), 1u) << std::wstring(c.html).size();
        EXPECT_EQ(runs[0].text, c.text);
    }
}

TEST(TipHtmlTest, BrokenMarkupStillReads)
{
    // Tags left open style the rest; closing tags without an opening one change nothing.
    auto runs = ParseTipHtml(L"</b></font></a>x<b><i><a href=L>y");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], Text(L"x"));
    EXPECT_TRUE(runs[1].bold && runs[1].italic);
    EXPECT_EQ(runs[1].href, L"L");

    // A tag that never closes shows as text; unknown tags go.
    runs = ParseTipHtml(L"<p>a<span class=x>b</span> <b");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, L"ab <b");

    // A colour that is not one keeps the surrounding one.
    runs = ParseTipHtml(L"<font color=#0000FF><font color=blue>x</font></font><font>y</font>");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].color, RGB(0, 0, 255));
    EXPECT_FALSE(runs[1].color);

    // A very long link and an unterminated quote.
    const std::wstring link(10000, L'k');
    runs = ParseTipHtml(L"<a href=\"" + link + L"\">go</a><a href=\"open>z");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].href, link);
    EXPECT_EQ(runs[1].href, L"open");
    EXPECT_EQ(runs[1].text, L"z");

    EXPECT_TRUE(ParseTipHtml(L"").empty());
    EXPECT_TRUE(ParseTipHtml(L"<b></b><i>").empty());
}

TEST(TipHtmlTest, HtmlColours)
{
    EXPECT_EQ(pptooltip::ParseHtmlColor(L"#102030"), RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(pptooltip::ParseHtmlColor(L"a0B0c0"), RGB(0xA0, 0xB0, 0xC0));
    for (const wchar_t* bad : { L"", L"#", L"#12345", L"#1234567", L"#GG0000", L"red" }) {
        EXPECT_FALSE(pptooltip::ParseHtmlColor(bad)) << std::wstring(bad).size();
    }
}

}  // namespace
