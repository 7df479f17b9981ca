// The scrambler handles passwords: no block it frees may still hold the text, the key or the
// scrambled form in any of the shapes it passes through.
#include <gtest/gtest.h>

#include <string>

#include "FreedMemoryWatch.h"
#include "platform/codec.h"
#include "sdk/codec/scramble.h"

namespace {

std::string Narrow(const std::wstring& ascii) { return std::string(ascii.begin(), ascii.end()); }

}  // namespace

TEST(ScrambleWipe, FreesNoCopyOfTheTextTheKeyOrTheScrambledForm)
{
    const std::wstring text = L"Xq7Kp9Zr-w4Tb8Mn";
    const std::wstring key = L"account-key-2468";
    const std::wstring expected = Veko::Utility::ScrambleText(text.c_str(), static_cast<int>(text.size()), key.c_str(),
                                                               static_cast<int>(key.size()));
    ASSERT_FALSE(expected.empty());
    const std::string expectedNarrow = Narrow(expected);
    const std::u16string textUnits = platform::WideToUtf16(text);
    const std::u16string keyUnits = platform::WideToUtf16(key);

    std::wstring scrambled;
    int hits = 0;
    int last = -1;
    {
        wipetest::FreedMemoryWatch watch(text, textUnits, keyUnits, expected, expectedNarrow);
        scrambled = Veko::Utility::ScrambleText(text.c_str(), static_cast<int>(text.size()), key.c_str(),
                                                static_cast<int>(key.size()));
        hits = watch.Hits();
        last = watch.LastHit();
    }
    EXPECT_EQ(scrambled, expected);
    EXPECT_EQ(hits, 0) << "the last pattern seen: " << last;
}

TEST(ScrambleWipe, TheWatchSeesAnUnwipedCopy)
{
    const std::wstring secret = L"Xq7Kp9Zr-w4Tb8Mn";
    int hits = 0;
    {
        wipetest::FreedMemoryWatch watch(secret);
        { const std::wstring copy = secret; }
        hits = watch.Hits();
    }
    EXPECT_EQ(hits, 1);
}
