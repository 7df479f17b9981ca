/*
 * Checks the values a default-constructed grid cell starts with, among them white text on a
 * background value of 0 and no picture, font or text.
 */
#include <gtest/gtest.h>

#include "common/CustomGridCell.h"

TEST(GridCell, NewRecordHoldsTheValuesBeforeTheGridFillsItIn)
{
    const CustomGridCell cell;
    EXPECT_EQ(cell.lock, 0);
    EXPECT_EQ(cell.hasPicture, FALSE);
    EXPECT_FALSE(cell.picture);
    EXPECT_EQ(cell.bkColor, 0u);
    EXPECT_EQ(cell.textColor, RGB(255, 255, 255));
    EXPECT_EQ(cell.font, nullptr);
    // DT_CENTER (1), DT_VCENTER (4) and DT_SINGLELINE (32) add up to 37.
    EXPECT_EQ(cell.format, 37u);
    EXPECT_EQ(cell.format, static_cast<UINT>(DT_CENTER | DT_VCENTER | DT_SINGLELINE));
    EXPECT_TRUE(cell.text.empty());
    EXPECT_EQ(cell.ownTextColor, 0u);
    EXPECT_FALSE(cell.fontHandle);
}
