// The guide tips' texts, colours and show limits, read from tip entries of a guide file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/json/reader.h"
#include "tools/shell/GuideText.h"

namespace {

using zrtools::FormatGuideText;
using zrtools::GuideShowCounts;
using zrtools::GuideTipColor;
using zrtools::SubstituteGuideTexts;

// Feeds small JSON texts and plain values to the guide text functions and compares the results. A
// tip's text is built by looking up its template in the same guide object, filling the text
// conversions, and falling back to the tip's own html when that fails. Colour and show limit are
// read from single entries, and the limit is then what the show counter is asked to keep. The
// parse helper records a failure for bad JSON but still returns, so a test goes on with whatever
// value it got.
Json::Value Parse(const std::string& text)
{
    Json::Value value;
    EXPECT_TRUE(Json::Reader().parseUtf8(text, value)) << text;
    return value;
}

TEST(GuideTextTest, SubstitutesOnlyTextConversions)
{
    // Y stands before X so that a swapped order shows: "%s%s" must give "YX". Both texts are used
    // by every case, also by those with fewer conversions.
    const std::vector<std::wstring> two { L"Y", L"X" };
    struct Case {
        const wchar_t* format;
        const wchar_t* expected;
    };
    const Case cases[] = {
        { L"%s%s", L"YX" },
        { L"<b>%s</b> and %s", L"<b>Y</b> and X" },
        { L"100%% %s", L"100% Y" },
        { L"only %s", L"only Y" },  // texts left over are not an error
        { L"plain", L"plain" },
        // Anything a printf would read past its arguments with gives nothing.
        { L"%n%s%d", L"" },
        { L"%999999s", L"" },
        { L"%d", L"" },
        { L"%ls", L"" },
        { L"end %", L"" },
        { L"%s%s%s", L"" },  // more conversions than texts
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SubstituteGuideTexts(c.format, two), c.expected) << std::wstring(c.format).size();
    }
}

TEST(GuideTextTest, ResultPastTheLimitIsEmpty)
{
    // One character short of the limit, so "%s!" lands exactly on it and is kept, while "%s!!" is
    // one over and gives an empty text instead of a cut one.
    const std::wstring fits(zrtools::GuideTextLimit - 1, L'a');
    EXPECT_EQ(SubstituteGuideTexts(L"%s!", { fits }).size(), zrtools::GuideTextLimit);
    EXPECT_EQ(SubstituteGuideTexts(L"%s!!", { fits }), L"");
    EXPECT_EQ(SubstituteGuideTexts(L"%s", { std::wstring(10000, L'h') }), L"");
}

TEST(GuideTextTest, TemplateTakesTheArgumentFirstWithOneParam)
{
    // Formats and tips share the top level of one object, so a tip's "template" is simply the name
    // of a sibling key.
    const Json::Value guide = Parse(R"({
      "Two": "%s%s",
      "Four": "%s-%s-%s-%s",
      "Bad": "%n%s%d",
      "one": { "template": "Two", "param": ["X"], "html": "H1" },
      "four": { "template": "Four", "param": ["a", "b", "c", "d"], "html": "H4" },
      "five": { "template": "Four", "param": ["a", "b", "c", "d", "e"], "html": "H5" },
      "none": { "template": "Two", "param": [], "html": "H0" },
      "noTemplate": { "param": ["X"], "html": "plain" },
      "missingFormat": { "template": "Absent", "param": ["X"], "html": "HM" },
      "notArray": { "template": "Two", "param": "X", "html": "HN" },
      "bad": { "template": "Bad", "param": ["X"], "html": "HB" },
      "numbers": { "template": "Two", "param": [7, 2.5], "html": "HZ" },
      "objects": { "template": "Two", "param": [{"a": 1}, "X"], "html": "HO" },
      "noHtml": { "template": "Bad", "param": ["X"] }
    })");
    struct Case {
        const wchar_t* tip;
        const wchar_t* argument;
        const wchar_t* expected;
    };
    const Case cases[] = {
        { L"one", L"Y", L"YX" },  // a balloon with its content
        { L"one", L"", L"X" },    // a named tip has no argument
        { L"four", L"Y", L"a-b-c-d" },
        { L"five", L"Y", L"H5" },
        { L"none", L"Y", L"H0" },
        { L"noTemplate", L"Y", L"plain" },
        { L"missingFormat", L"Y", L"HM" },
        { L"notArray", L"Y", L"HN" },
        { L"bad", L"Y", L"HB" },
        { L"numbers", L"", L"72.5" },
        { L"objects", L"", L"X" },
        { L"noHtml", L"", L"" },
    };
    // With one param the argument goes in front, so "one" with Y gives "YX", and an empty argument
    // still fills the first conversion, giving "X". With four params the argument is left out. In
    // "numbers" 7 and 2.5 become texts and join to "72.5", and in "objects" the object counts as
    // an empty text.
    for (const Case& c : cases) {
        EXPECT_EQ(FormatGuideText(guide, guide[c.tip], c.argument), c.expected) << std::wstring(c.tip).size();
    }
    // Entries and files of the wrong shape give nothing and throw nothing.
    EXPECT_EQ(FormatGuideText(Json::Value(), guide[L"one"], L"Y"), L"H1");
    EXPECT_EQ(FormatGuideText(guide, Json::Value(5), L"Y"), L"");
    // A template that is an array names no format, so the html is used.
    EXPECT_EQ(FormatGuideText(guide, Parse(R"({"template": ["Two"], "param": ["X"], "html": "H"})"), L"Y"), L"H");
}

TEST(GuideTextTest, BackgroundColourHexOrDecimal)
{
    struct Case {
        const char* entry;
        std::optional<COLORREF> expected;
    };
    const Case cases[] = {
        { R"({"BKColor": "0x00FF00"})", RGB(0, 255, 0) },
        { R"({"BKColor": "0X00ff00"})", RGB(0, 255, 0) },
        { R"({"BKColor": "65280"})", RGB(0, 255, 0) },
        { R"({"BKColor": 65280})", RGB(0, 255, 0) },
        { R"({"BKColor": "0x102030"})", RGB(0x10, 0x20, 0x30) },
        { R"({"BKColor": "0x"})", RGB(0, 0, 0) },
        { R"({"BKColor": ""})", std::nullopt },
        { R"({"html": "x"})", std::nullopt },
        { R"({"BKColor": [1]})", std::nullopt },
    };
    // The hex digits are read as red, green, blue: "0x102030" gives red 0x10, although a COLORREF
    // keeps red in its lowest byte. A bare "0x" counts as zero and gives black, whereas an empty
    // text gives no colour.
    for (const Case& c : cases) {
        EXPECT_EQ(GuideTipColor(Parse(c.entry)), c.expected) << c.entry;
    }
}

TEST(GuideTextTest, MaxShowDefaultsToOnce)
{
    const Json::Value guide = Parse(R"({"a": {"MAX_SHOW": 3},
      "b": {}, "c": {"MAX_SHOW": "2"}, "d": {"MAX_SHOW": 0}, "e": {"MAX_SHOW": 1e12}})");
    EXPECT_EQ(zrtools::GuideMaxShow(guide[L"a"]), 3);
    EXPECT_EQ(zrtools::GuideMaxShow(guide[L"b"]), 1);
    // A limit given as text is not converted, so "2" counts as missing and gives 1. The same goes
    // for 1e12, which does not fit an int, while 0 is a valid limit and stays.
    EXPECT_EQ(zrtools::GuideMaxShow(guide[L"c"]), 1);
    EXPECT_EQ(zrtools::GuideMaxShow(guide[L"d"]), 0);
    EXPECT_EQ(zrtools::GuideMaxShow(guide[L"e"]), 1);
}

TEST(GuideShowCountsTest, LimitCountsShowingsWhileHidden)
{
    GuideShowCounts counts;
    int shown = 0;
    // Of five requests with limit 2 the first two are admitted, and the three refused ones leave
    // the count at 2.
    for (int i = 0; i < 5; ++i) shown += counts.Admit(L"ESC", 2, false) ? 1 : 0;
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(counts.Count(L"ESC"), 2);
    EXPECT_EQ(counts.Count(L"Other"), 0);
}

TEST(GuideShowCountsTest, VisibleTipNeitherShowsNorCounts)
{
    GuideShowCounts counts;
    EXPECT_TRUE(counts.Admit(L"ESC", 3, false));
    // The last argument says that the tip is already on screen. Such a call is refused without
    // using up a showing, so the count stays at 1 and the next hidden request still fits under 3.
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(counts.Admit(L"ESC", 3, true));
    EXPECT_EQ(counts.Count(L"ESC"), 1);
    EXPECT_TRUE(counts.Admit(L"ESC", 3, false));
    EXPECT_EQ(counts.Count(L"ESC"), 2);
}

TEST(GuideShowCountsTest, ZeroNeverAndNegativeOnce)
{
    GuideShowCounts counts;
    EXPECT_FALSE(counts.Admit(L"never", 0, false));
    EXPECT_EQ(counts.Count(L"never"), 0);
    // A negative limit works like 1: the first request passes and the second is refused.
    EXPECT_TRUE(counts.Admit(L"odd", -1, false));
    EXPECT_FALSE(counts.Admit(L"odd", -1, false));
    // Each name keeps its own count.
    EXPECT_TRUE(counts.Admit(L"a", 1, false));
    EXPECT_TRUE(counts.Admit(L"b", 1, false));
    EXPECT_FALSE(counts.Admit(L"a", 1, false));
}

}  // namespace
