/*
 * Checks what CVkDlg2's two constructors start with: the short one takes the scale 144 / 96 = 1.5
 * and a frame width of 2, the long one keeps 1.0 and no frame.
 */
#include <gtest/gtest.h>

#include "controls/VkDlg.h"

// The screen is at 144 DPI for this folder (see theme_store2_test.cpp).
TEST(VkDlg2, TheFirstConstructorTakesTheDisplayScaleTheSecondOne)
{
    struct Probe : CVkDlg2 {
        using CVkDlg2::CVkDlg2;
        using CVkDlg2::m_clrBackground;
        using CVkDlg2::m_dScale;
        using CVkDlg2::m_nFrameWidth;
    };
    Probe scaled(0, nullptr);
    EXPECT_DOUBLE_EQ(scaled.m_dScale, 1.5);
    EXPECT_EQ(scaled.m_nFrameWidth, 2);
    EXPECT_EQ(scaled.m_clrBackground, RGB(255, 255, 255));
    Probe plain(1, 2, 3, 4, 5, 6, 7, 0, nullptr);
    EXPECT_DOUBLE_EQ(plain.m_dScale, 1.0);
    EXPECT_EQ(plain.m_nFrameWidth, 0);
    EXPECT_FALSE(plain.IsDrawFrame());
}
