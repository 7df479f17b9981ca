// The re-check's comparisons and the keyboards' typing handle passwords: no block they free may
// still hold the typed text, its ANSI form, or its scrambled or hashed form.
#include <gtest/gtest.h>

#include <string>

#include "FreedMemoryWatch.h"
#include "inputs/KeyTyping.h"
#include "inputs/PasswordCheckSteps.h"
#include "platform/codec.h"
#include "platform/headless.h"
#include "platform/winuser.h"
#include "sdk/codec/scramble.h"
#include "theme/SharedHelpers.h"

namespace {

// Sixteen characters, one more than the 15 a libstdc++ std::string stores inline, so even a narrow
// copy takes a heap block, whose release the watch can see.
const std::wstring Typed = L"Xq7Kp9Zr-w4Tb8Mn";
const std::wstring Key = L"account-key-2468";

// Cuts each character to one byte, so it is right only for ASCII text.
std::string Narrow(const std::wstring& ascii) { return std::string(ascii.begin(), ascii.end()); }

}  // namespace

TEST(PasswordWipe, TheScrambledComparisonFreesNoCopy)
{
    const std::wstring scrambled =
        Veko::Utility::ScrambleText(Typed.c_str(), static_cast<int>(Typed.size()), Key.c_str(), static_cast<int>(Key.size()));
    Json::Value options(Json::objectValue);
    options[L"58"] = scrambled;
    options[L"249"] = Key;
    const zrctrls::SecretText typed(Typed.c_str());
    const std::string narrowScrambled = Narrow(scrambled);
    const std::u16string units = platform::WideToUtf16(Typed);

    bool same = false;
    int hits = 0;
    {
        // The watched forms are built before the watch and outlive it, so their own release is not
        // counted. The hits are read before the expectations run, outside the watch.
        wipetest::FreedMemoryWatch watch(Typed, units, scrambled, narrowScrambled);
        same = zrctrls::pwdcheck::ScrambledMatches(typed, options);
        hits = watch.Hits();
    }
    // A comparison that gave up early might free nothing and pass the hit count, so the match must
    // succeed too.
    EXPECT_TRUE(same);
    EXPECT_EQ(hits, 0);
}

TEST(PasswordWipe, TheDigestComparisonFreesNoCopy)
{
    const std::string ansi = platform::WideToAnsi(Typed);
    const std::string digest = Md5HexString(ansi.c_str());
    const std::wstring wideDigest(digest.begin(), digest.end());
    Json::Value options(Json::objectValue);
    options[L"58"] = wideDigest;
    const zrctrls::SecretText typed(Typed.c_str());

    bool same = false;
    int hits = 0;
    {
        // The digest is taken over the ANSI bytes, so that intermediate form is watched as well.
        wipetest::FreedMemoryWatch watch(Typed, ansi, digest, wideDigest);
        same = zrctrls::pwdcheck::DigestMatches(typed, options);
        hits = watch.Hits();
    }
    EXPECT_TRUE(same);
    EXPECT_EQ(hits, 0);
}

TEST(PasswordWipe, AKeysCopiesOfTheTextAreWipedAlsoWhenTheyGrow)
{
    ::setenv("VEKO_HEADLESS", "1", 1);
    const HWND edit = ::CreateWindowExW(0, L"EDIT", Typed.c_str(), WS_POPUP, 0, 0, 200, 20, HWND(), HMENU(),
                                        HINSTANCE(), nullptr);
    ASSERT_TRUE(edit);
    std::size_t capacity = 0;
    int hits = 0;
    {
        wipetest::FreedMemoryWatch watch(Typed);
        {
            // The inner scope ends the text while the watch still runs, so its last buffer is
            // checked too.
            zrctrls::SecretText text = zrctrls::WindowText(edit);
            capacity = text.capacity();
            for (int i = 0; i < 40; ++i) zrctrls::ApplyKey(text, L'Q', zrctrls::NoKeyLimit);  // moves the buffer
            zrctrls::ApplyKey(text, zrctrls::BackspaceKey, zrctrls::NoKeyLimit);
        }
        hits = watch.Hits();
    }
    // 16 typed characters plus 40 keys make 56; an initial capacity of 56 or more would need no
    // move and leave growth untested.
    EXPECT_LT(capacity, Typed.size() + 40) << "the text had to move";
    EXPECT_EQ(hits, 0);
    ::DestroyWindow(edit);
}
