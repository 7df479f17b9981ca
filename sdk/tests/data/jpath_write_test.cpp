/*
 * Drives the two JPath writers, one copying and one moving its value, over small parsed trees and
 * compares the whole tree afterwards. Starting and expected trees are both JSON text that goes
 * through Parse, so a mismatch is one of values and not of formatting. One table covers the
 * options; two more tests check that the read walk finds what was written and that writes into a
 * parsed tree leave the count of held chunks unchanged.
 */
#include <gtest/gtest.h>

#include <thread>

#include "sdk/data/JPathWrite.h"
#include "sdk/json/reader.h"
#include "sdk/util/JsonConvert.h"

namespace {

Json::Value Parse(const wchar_t* text)
{
    Json::Value value;
    // The result of parse is not looked at, so every literal handed in has to be valid JSON for
    // its case to mean anything.
    Json::Reader().parse(text, value, false);
    return value;
}

}  // namespace

// Each case writes 9 to `path` of `before` with `options`, by copy and by move alike.
TEST(JPathWrite, FollowsTheWriteOptions)
{
    // `stored` is the answer expected of both writers; for the move it also tells whether the
    // caller's value ends up null.
    struct Case {
        const wchar_t* before;
        const wchar_t* path;
        const wchar_t* options;
        bool stored;
        const wchar_t* after;
    };
    // With {"a":5}, path a/b/c and no options, 5 gives way to an object, b is created in it and c
    // receives 9. RestructWhenNotDict refuses such a replacement only as a real false: the number
    // 0 still lets it through. An empty path or a bare prefix means the root itself, so it is
    // stored even with creation off.
    const Case cases[] = {
        { L"null", L"a/b", L"null", true, LR"({"a":{"b":9}})" },
        { L"null", L"a/b", L"{}", true, LR"({"a":{"b":9}})" },
        { L"{\"a\":5}", L"a/b/c", L"{}", true, LR"({"a":{"b":{"c":9}}})" },
        { L"{\"a\":[1,2]}", L"a/b", L"{}", true, LR"({"a":{"b":9}})" },
        { L"{\"a\":\"x\"}", L"a/b", LR"({"RestructWhenNotDict":false})", false, LR"({"a":"x"})" },
        { L"{\"a\":\"x\"}", L"a/b", LR"({"RestructWhenNotDict":0})", true, LR"({"a":{"b":9}})" },
        { L"{\"a\":{}}", L"a/b", LR"({"CreateWhenNotExist":false})", false, LR"({"a":{}})" },
        { L"{\"a\":{\"b\":1}}", L"a/b", LR"({"CreateWhenNotExist":false})", true, LR"({"a":{"b":9}})" },
        { L"null", L"a", LR"({"CreateWhenNotExist":false})", false, L"null" },
        { L"{\"a\":1}", L"", LR"({"CreateWhenNotExist":false})", true, L"9" },
        { L"{\"a\":1}", L"JPATH:", L"{}", true, L"9" },
        { L"{\"a\":1}", L"//a//", L"{}", true, LR"({"a":9})" },
        { L"7", L"a", LR"({"CreateWhenNotExist":true,"RestructWhenNotDict":false})", false, L"7" },
        { L"[]", L"a", L"[true]", true, LR"({"a":9})" },
    };
    for (const Case& c : cases) {
        const Json::Value options = Parse(c.options);
        Json::Value copyRoot = Parse(c.before);
        const Json::Value nine(9);
        EXPECT_EQ(SetJPathValueCopy(copyRoot, c.path, nine, options), c.stored) << c.before << L" " << c.path << L" " << c.options;
        EXPECT_EQ(copyRoot, Parse(c.after)) << c.before << L" " << c.path << L" " << c.options;

        Json::Value moveRoot = Parse(c.before);
        Json::Value value(9);
        EXPECT_EQ(SetJPathValueMove(moveRoot, c.path, std::move(value), options), c.stored);
        EXPECT_EQ(moveRoot, Parse(c.after));
        EXPECT_EQ(value.isNull(), c.stored) << "taken over only when stored";
    }
}

TEST(JPathWrite, WhatIsWrittenIsFoundByTheReadWalk)
{
    Json::Value root;
    Json::Value object = Parse(LR"({"Version":"2.1"})");
    // The lower-case prefix and the leading slash add no member of their own, so the plain path
    // below reaches the same place.
    ASSERT_TRUE(SetJPathValueCopy(root, L"jpath:/Veko/System/Components/DataMgr", object, Json::Value()));
    EXPECT_EQ(GetJsonByPath(root, L"Veko/System/Components/DataMgr/Version", Json::Value()), Json::Value(L"2.1"));
    EXPECT_EQ(FindJsonByPath(root, L"Veko/Other"), nullptr);
}

// A value written into a parsed tree without creating members is held, and given back, with
// the tree: the walk reaches the member for writing.
TEST(JPathWrite, AValueWrittenIntoAParsedTreeGoesWithIt)
{
    const long before = Json::detail::heldChunks();
    if (before < 0) GTEST_SKIP() << "every block is a heap block of its own in this build";
    // The work has a thread of its own, joined before the count is read again: by then the trees
    // and everything local to that thread are destroyed.
    std::thread([] {
        Json::Value root = Parse(LR"({"a":{"b":"old text","c":[1,2]},"d":{"e":{}}})");
        const Json::Value options = Parse(LR"({"CreateWhenNotExist":false})");
        Json::Value value = Parse(LR"({"written":["a text of some length",{"x":1}]})");
        // The copy comes first because the move after it empties `value`.
        ASSERT_TRUE(SetJPathValueCopy(root, L"a/b", value, options));
        ASSERT_TRUE(SetJPathValueMove(root, L"d/e", std::move(value), options));
        EXPECT_EQ(root, Parse(LR"({"a":{"b":{"written":["a text of some length",{"x":1}]},"c":[1,2]},)"
                              LR"("d":{"e":{"written":["a text of some length",{"x":1}]}}})"));
    }).join();
    EXPECT_EQ(Json::detail::heldChunks(), before);
}
