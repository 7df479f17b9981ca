#include <gtest/gtest.h>

#include <climits>

#include "platform/headless.h"
#include "sdk/util/DpiScale.h"

namespace {

int g_reads = 0;
int g_dpiX = 96;
int g_dpiY = 96;
bool g_haveScreen = true;

bool FakeScreen(int& dpiX, int& dpiY)
{
    ++g_reads;
    if (!g_haveScreen) return false;
    dpiX = g_dpiX;
    dpiY = g_dpiY;
    return true;
}

class DpiScaleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_reads = 0;
        g_dpiX = g_dpiY = 96;
        g_haveScreen = true;
        Veko::Utility::SetScreenDpiReaderForTesting(&FakeScreen);
    }
    void TearDown() override { Veko::Utility::SetScreenDpiReaderForTesting(nullptr); }
};

}  // namespace

TEST_F(DpiScaleTest, MeasuresOnceOnFirstUseAndTruncates)
{
    g_dpiX = 144;
    g_dpiY = 120;
    EXPECT_EQ(ScaleX(120), 180);
    EXPECT_EQ(ScaleY(7), 8);  // 8.75 truncated
    EXPECT_EQ(ScaleX(-3), -4);  // -4.5 toward zero
    int height = -13;
    ScaleHeightInPlace(height);
    EXPECT_EQ(height, -16);  // -16.25 toward zero
    EXPECT_DOUBLE_EQ(GetDpiScaleX(), 1.5);
    EXPECT_DOUBLE_EQ(GetDpiScaleY(), 1.25);
    EXPECT_EQ(g_reads, 1);
}

TEST_F(DpiScaleTest, At96EveryFunctionAnswersItsInput)
{
    int height = 37;
    EXPECT_EQ(ScaleX(37), 37);
    EXPECT_EQ(ScaleY(-37), -37);
    EXPECT_EQ(&ScaleHeightInPlace(height), &height);
    EXPECT_EQ(height, 37);
    EXPECT_DOUBLE_EQ(GetDpiScaleX(), 1.0);
}

TEST_F(DpiScaleTest, At120TheProductsAreTruncated)
{
    g_dpiX = g_dpiY = 120;
    EXPECT_EQ(ScaleX(10), 12);
    EXPECT_EQ(ScaleY(7), 8);  // 8.75
    int height = 10;
    int& scaled = ScaleHeightInPlace(height);
    EXPECT_EQ(&scaled, &height) << "the value it changed";
    EXPECT_EQ(scaled, 12);
    EXPECT_EQ(ScaleHeightInPlace(scaled), 15);
}

TEST_F(DpiScaleTest, ScaledValuesSaturateAtTheEndsOfTheIntRange)
{
    g_dpiX = g_dpiY = 144;
    EXPECT_EQ(ScaleX(INT_MAX), INT_MAX);
    EXPECT_EQ(ScaleY(INT_MAX / 3 * 2 + 2), INT_MAX);
    EXPECT_EQ(ScaleX(INT_MIN), INT_MIN);
    int height = INT_MAX - 1;
    ScaleHeightInPlace(height);
    EXPECT_EQ(height, INT_MAX);
    EXPECT_EQ(ScaleX(INT_MAX / 3), INT_MAX / 3 * 3 / 2);
}

TEST_F(DpiScaleTest, NoScreenLeavesFactorsAtOneAndMeasuresAgain)
{
    g_haveScreen = false;
    EXPECT_EQ(ScaleX(120), 120);
    EXPECT_EQ(ScaleY(120), 120);
    EXPECT_EQ(g_reads, 2);
    const DpiScale scale;
    EXPECT_EQ(scale.dpiX, 0);
    EXPECT_EQ(scale.dpiY, 0);
    EXPECT_EQ(scale.factorX, 1.0);
    EXPECT_EQ(scale.factorY, 1.0);
}

TEST_F(DpiScaleTest, ObjectHoldsTheSameFourValues)
{
    g_dpiX = 96;
    g_dpiY = 192;
    const DpiScale scale;
    EXPECT_EQ(scale.dpiX, 96);
    EXPECT_EQ(scale.dpiY, 192);
    EXPECT_EQ(scale.factorX, 1.0);
    EXPECT_EQ(scale.factorY, 2.0);
}

TEST(DpiScale, PlatformScreenIs96UnlessSet)
{
    Veko::Utility::SetScreenDpiReaderForTesting(nullptr);
    const DpiScale scale;
    EXPECT_EQ(scale.dpiX, 96);
    EXPECT_EQ(scale.factorY, 1.0);
    EXPECT_EQ(ScaleX(120), 120);

    platform::headless::SetScreenDpi(120);
    Veko::Utility::SetScreenDpiReaderForTesting(nullptr);
    EXPECT_EQ(ScaleX(120), 150);
    EXPECT_EQ(DpiScale().dpiY, 120);
    platform::headless::SetScreenDpi(96);
    Veko::Utility::SetScreenDpiReaderForTesting(nullptr);
}
