#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "centres/StockFilter.h"

using namespace Veko;

namespace {

TEST(StockFilterTest, AnAddedKeyIsFoundUnderEverySpellingEqualToIt)
{
    const STKPTR keys[] = { STKPTR(1000, L"600000"), STKPTR(1100, L"IO2406-C-3500"), STKPTR(14000, L"019503"),
                            STKPTR(1, L"a"), STKPTR(-1, L"") };
    const auto filter = std::make_unique<StockFilter>();
    for (const STKPTR& key : keys) filter->Add(key);
    for (const STKPTR& key : keys) {
        SCOPED_TRACE(key.ToText());
        std::wstring flipped = key.VKCode;
        for (wchar_t& c : flipped) {
            if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
            else if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
        }
        // Keys compare their codes up to the first U+0000 and fold A-Z only.
        const STKPTR spellings[] = { key, STKPTR(key.MarketID, flipped, 7, 9),
                                     STKPTR(key.MarketID, key.VKCode + std::wstring(1, L'\0') + L"tail") };
        for (const STKPTR& spelling : spellings) {
            ASSERT_EQ(spelling, key);
            EXPECT_TRUE(filter->MayContain(spelling));
        }
    }
}

TEST(StockFilterTest, KeysNeverAddedMostlyReadNoAndClearForgetsAll)
{
    const auto filter = std::make_unique<StockFilter>();
    const auto code = [](int n) { return std::to_wstring(n); };
    EXPECT_FALSE(filter->MayContain(STKPTR(1000, L"600000")));
    for (int i = 0; i < 10000; ++i) filter->Add(STKPTR(1000, code(600000 + i)));

    // The same codes in another market and other codes in the same market.
    int maybe = 0;
    for (int i = 0; i < 10000; ++i) {
        maybe += filter->MayContain(STKPTR(1001, code(600000 + i)));
        maybe += filter->MayContain(STKPTR(1000, code(700000 + i)));
    }
    EXPECT_LT(maybe, 20000 / 8);
    // Only A-Z fold: another letter's capital is another key, though it is no fault to read maybe.
    filter->Add(STKPTR(1, L"\u00e9"));
    EXPECT_TRUE(filter->MayContain(STKPTR(1, L"\u00e9")));
    EXPECT_NE(STKPTR(1, L"\u00c9"), STKPTR(1, L"\u00e9"));

    filter->Clear();
    int left = 0;
    for (int i = 0; i < 10000; ++i) left += filter->MayContain(STKPTR(1000, code(600000 + i)));
    EXPECT_EQ(left, 0);
}

}  // namespace
