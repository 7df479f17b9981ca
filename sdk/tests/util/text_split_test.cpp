#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "sdk/util/TextSplit.h"

using Parts = std::vector<std::wstring>;

TEST(TextSplit, QuotesGroupAndBackslashQuotes)
{
    const struct {
        const wchar_t* text;
        Parts parts;
        bool closed;
    } cases[] = {
        { LR"(a,"b,c",d)", { L"a", L"b,c", L"d" }, true },
        { L"a,,b", { L"a", L"b" }, true },
        { LR"("ab)", { L"ab" }, false },
        { LR"(a\"b,c)", { L"a\"b", L"c" }, true },
        { LR"('x,"y',z)", { L"x,\"y", L"z" }, true },
        { LR"("a\"b",c)", { L"a\"b", L"c" }, true },
        { LR"(a\b,c)", { L"a\\b", L"c" }, true },
        { L"", {}, true },
        { L",,,", {}, true },
    };
    for (const auto& c : cases) {
        Parts parts { L"kept" };
        EXPECT_EQ(SplitText(c.text, L",", parts), c.closed) << c.text;
        Parts expected { L"kept" };
        expected.insert(expected.end(), c.parts.begin(), c.parts.end());
        EXPECT_EQ(parts, expected) << c.text;
    }
}

TEST(TextSplit, PlainFormSplitsInsideQuotes)
{
    Parts parts;
    EXPECT_TRUE(SplitText(LR"(a,"b,c",d)", L",", parts, true));
    EXPECT_EQ(parts, (Parts { L"a", L"\"b", L"c\"", L"d" }));
    parts.clear();
    EXPECT_TRUE(SplitText(L"a;b c", L"; ", parts, true));
    EXPECT_EQ(parts, (Parts { L"a", L"b", L"c" }));
}

TEST(TextSplit, SkipEmptyGivesRunsOnly)
{
    std::list<std::wstring> parts;
    EXPECT_TRUE(SplitTextSkipEmpty(L"//KRLT//Veko/x/", L"/", parts));
    EXPECT_EQ(parts, (std::list<std::wstring> { L"KRLT", L"Veko", L"x" }));
    parts.clear();
    EXPECT_TRUE(SplitTextSkipEmpty(LR"("a/b")", L"/", parts));
    EXPECT_EQ(parts, (std::list<std::wstring> { L"\"a", L"b\"" }));
    parts.clear();
    EXPECT_TRUE(SplitTextSkipEmpty(L"///", L"/", parts));
    EXPECT_TRUE(parts.empty());
}

TEST(TextSplit, ReplaceAllLeftToRightWithoutOverlap)
{
    const struct {
        const wchar_t* text;
        const wchar_t* pattern;
        const wchar_t* replacement;
        const wchar_t* expected;
    } cases[] = {
        { L"aaa", L"aa", L"b", L"ba" },       { L"abcabc", L"bc", L"", L"aa" },   { L"abc", L"", L"x", L"abc" },
        { L"abc", L"abcd", L"x", L"abc" },    { L"a.b.c", L".", L"::", L"a::b::c" }, { L"xx", L"x", L"xx", L"xxxx" },
    };
    for (const auto& c : cases) EXPECT_EQ(ReplaceAll(c.text, c.pattern, c.replacement), c.expected) << c.text;
}

TEST(TextSplit, TrimAndJoin)
{
    EXPECT_EQ(TrimText(L"   ", L" "), L"");
    EXPECT_EQ(TrimText(L"  a b  ", L""), L"  a b  ");
    EXPECT_EQ(TrimText(L"\t a b \r\n", L" \t\r\n"), L"a b");
    EXPECT_EQ(TrimText(L"", L" "), L"");
    EXPECT_EQ(JoinText({ L"a", L"b", L"c" }, L","), L"a,b,c");
    EXPECT_EQ(JoinText({ L"a" }, L","), L"a");
    EXPECT_EQ(JoinText({}, L","), L"");
    EXPECT_EQ(JoinText({ L"", L"" }, L"--"), L"--");
}
