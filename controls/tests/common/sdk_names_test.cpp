/*
 * Checks the global helper functions for DPI scaling, code-page conversion and component look-up.
 * The fixture replaces the screen DPI reader before each test and removes it afterwards, so the
 * scaling results do not depend on the machine. The look-ups run with no component registered and
 * must come back empty.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "common/SdkNames.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/component/VKTConfigI.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/util/DpiScale.h"

namespace {

class SdkNames : public testing::Test {
protected:
    // 144 across, 120 down: factors 1.5 and 1.25, so each name shows which one it uses.
    void SetUp() override
    {
        Veko::Utility::SetScreenDpiReaderForTesting([](int& x, int& y) {
            x = 144;
            y = 120;
            return true;
        });
    }
    void TearDown() override { Veko::Utility::SetScreenDpiReaderForTesting(nullptr); }
};

TEST_F(SdkNames, ScalingUsesTheFactorOfItsDirectionAndTruncates)
{
    // 15 * 1.5 = 22.5 gives 22 and 15 * 1.25 = 18.75 gives 18. Negative values are cut towards
    // zero too: -22.5 gives -22, not -23.
    EXPECT_EQ(DpiScaleX(15), 22);
    EXPECT_EQ(DpiScaleY(15), 18);
    EXPECT_EQ(DpiScaleX(-15), -22);

    int width = 15;
    int height = 15;
    // The in-place forms change the variable and return a reference to that same variable, not a
    // copy.
    int& scaledWidth = DpiScaleXInPlace(width);
    EXPECT_EQ(&scaledWidth, &width);
    EXPECT_EQ(width, 22);
    EXPECT_EQ(&DpiScaleYInPlace(height), &height);
    EXPECT_EQ(height, 18);
    int negative = -15;
    EXPECT_EQ(DpiScaleXInPlace(negative), -22);
}

TEST_F(SdkNames, CodePageBuffersWriteNothingWhenTheTextDoesNotFit)
{
    char narrow[3];
    std::memset(narrow, 'x', sizeof(narrow));
    EXPECT_FALSE(WideToAnsiBuffer(L"价", narrow, 2, 936));  // two bytes and the terminator
    EXPECT_EQ(narrow[0], 'x');
    ASSERT_TRUE(WideToAnsiBuffer(L"价", narrow, 3, 936));
    EXPECT_EQ(narrow[2], '\0');

    wchar_t wide[2] = { L'x', L'x' };
    EXPECT_FALSE(AnsiToWideBuffer("abc", wide, 2, 936));
    // Unlike the narrow buffer above, the wide one does change on failure: it becomes an empty
    // string.
    EXPECT_EQ(wide[0], L'\0');
    ASSERT_TRUE(AnsiToWideBuffer(narrow, wide, 2, 936));
    EXPECT_EQ(wide[0], L'价');
}

TEST_F(SdkNames, WithoutComponentsTheLookUpsFindNothing)
{
    EXPECT_FALSE(GetUIFrame());
    EXPECT_FALSE(GetInstructSvc());
    EXPECT_FALSE(GetEntityAccountMgr());
    EXPECT_FALSE(GetVKTEngine());
    EXPECT_FALSE(GetVKTConfig());
    EXPECT_EQ(GetThemeSkinImage(L"控件公共", L"单选按钮"), nullptr);
}

}  // namespace
