#include "sdk/codec/scramble_check.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "sdk/codec/scramble.h"

using namespace Veko::Utility;

namespace scramble_check_test {

std::wstring Scramble(const std::wstring& text, const std::wstring& key)
{
    return ScrambleText(text.c_str(), static_cast<int>(text.size()), key.c_str(), static_cast<int>(key.size()));
}

TEST(ScrambledEquals, AcceptsOnlyTheTextThatScramblesToTheStoredForm)
{
    const std::wstring key = L"acct-7";
    const std::wstring longText(1000, L'x');
    const std::wstring surrogates = L"p\U0001F600w";
    const std::wstring control = L"a\tb\x01\x7f";
    const struct {
        std::wstring typed, key, stored;
        bool same;
    } cases[] = {
        { L"123456", key, Scramble(L"123456", key), true },
        { L"123457", key, Scramble(L"123456", key), false },
        { L"12345", key, Scramble(L"123456", key), false },
        { L"1234567", key, Scramble(L"123456", key), false },
        { L"123456", L"other", Scramble(L"123456", key), false },
        { longText, key, Scramble(longText, key), true },
        { longText + L"y", key, Scramble(longText, key), false },
        { surrogates, key, Scramble(surrogates, key), true },
        { control, key, Scramble(control, key), true },
        // The clear text stored in place of its scrambled form never passes.
        { L"123456", key, L"123456", false },
        // Nothing empty ever matches, not even two empty texts.
        { L"", key, L"", false },
        { L"", L"", L"", false },
        { L"123456", L"", Scramble(L"123456", key), false },
        { L"123456", key, L"", false },
    };
    for (const auto& c : cases) EXPECT_EQ(ScrambledEquals(c.typed, c.key, c.stored), c.same) << c.typed.size();
}

TEST(ScrambledOptionsMatch, NeedsBothOptionsAsTexts)
{
    const auto options = [](Json::Value stored, Json::Value key) {
        Json::Value value(Json::objectValue);
        if (!stored.isNull()) value[L"58"] = stored;
        if (!key.isNull()) value[L"249"] = key;
        return value;
    };
    const Json::Value right(Scramble(L"12", L"ab"));
    const struct {
        Json::Value options;
        bool same;
    } cases[] = {
        { options(right, Json::Value(L"ab")), true },
        { options(right, Json::Value()), false },
        { options(Json::Value(), Json::Value(L"ab")), false },
        { options(right, Json::Value(L"")), false },
        { options(right, Json::Value(7)), false },
        { options(Json::Value(7), Json::Value(L"ab")), false },
        { Json::Value(), false },
        { Json::Value(Json::arrayValue), false },
    };
    for (const auto& c : cases) EXPECT_EQ(ScrambledOptionsMatch(L"12", c.options), c.same);
}

TEST(NextFailureCountShared, StartsAgainBelowOneAndSaturates)
{
    const struct {
        int stored, next;
    } cases[] = { { INT_MIN, 1 }, { -3, 1 }, { 0, 1 }, { 1, 2 }, { 3, 4 }, { INT_MAX - 1, INT_MAX }, { INT_MAX, INT_MAX } };
    for (const auto& c : cases) EXPECT_EQ(NextFailureCount(c.stored), c.next) << c.stored;
}

}  // namespace scramble_check_test
