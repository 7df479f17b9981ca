#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "WinDataCollect.h"

namespace {

TEST(WinDataCollect, BlockIsOursAndFitsTheLimit)
{
    char buffer[280];
    std::memset(buffer, 'x', sizeof(buffer));
    int length = 0;
    EXPECT_EQ(CTP_GetSystemInfo(buffer, length), 0);
    ASSERT_GT(length, 0);
    ASSERT_LE(length, 273);
    const std::string block(buffer, static_cast<std::size_t>(length));
    EXPECT_EQ(block.rfind("VKDC1|", 0), 0u) << block;
    // Six fields, each closed by "|", unless the cut took the last ones.
    if (length < 273) {
        EXPECT_EQ(block.back(), '|');
        EXPECT_EQ(std::count(block.begin(), block.end(), '|'), 6) << block;
    }
}

TEST(WinDataCollect, SetBlockServesTheNextCallOnly)
{
    std::string bytes(274, 'b');
    bytes[0] = '\0';
    WinDataCollectSetNextBlock(bytes.data(), 274);
    char buffer[280] {};
    int length = 0;
    CTP_GetSystemInfo(buffer, length);
    EXPECT_EQ(length, 274);
    EXPECT_EQ(std::string(buffer, 274), bytes);

    WinDataCollectSetNextBlock(nullptr, -1);
    CTP_GetSystemInfo(buffer, length);
    EXPECT_EQ(length, -1);

    CTP_GetSystemInfo(buffer, length);
    EXPECT_EQ(std::string(buffer, 6), "VKDC1|");
}

}  // namespace
