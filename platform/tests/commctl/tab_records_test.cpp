// The tab-strip records and numbers of the project's own tab controls keep Windows' values,
// which stored layouts and the design's notification codes rely on.
#include <gtest/gtest.h>

#include "platform/commctrl.h"

namespace {

TEST(TabRecords, NumbersAreWindowsOnes)
{
    EXPECT_EQ(static_cast<int>(TCN_SELCHANGE), -551);
    EXPECT_EQ(static_cast<int>(TCN_SELCHANGING), -552);
    EXPECT_EQ(TCHT_NOWHERE, 1u);
    EXPECT_EQ(TCHT_ONITEMICON, 2u);
    EXPECT_EQ(TCHT_ONITEMLABEL, 4u);
    EXPECT_EQ(TCHT_ONITEM, 6u);
}

TEST(TabRecords, EmptyRecordsHoldNothing)
{
    const TCITEMW item;
    EXPECT_EQ(item.mask, 0u);
    EXPECT_EQ(item.pszText, nullptr);
    EXPECT_EQ(item.iImage, -1);
    const TCHITTESTINFO hit;
    EXPECT_EQ(hit.pt.x, 0);
    EXPECT_EQ(hit.flags, 0u);
}

}  // namespace
