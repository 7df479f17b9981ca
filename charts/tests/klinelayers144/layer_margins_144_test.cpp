// The K-line layers' pixel sizes on a 144-DPI screen (factor 1.5), in a program of their own:
// the scale factor is measured once per process.
#include <gtest/gtest.h>

#include <cstdlib>

#include "charts/kline/KGraphIndex.h"
#include "platform/headless.h"
#include "sdk/util/DpiScale.h"
#include "testing/FakeKLineWindow.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace layer_margins_144_test {

class Screen144 : public testing::Environment {
public:
    void SetUp() override
    {
        setenv("VEKO_HEADLESS", "1", 1);
        Veko::Utility::SetScreenDpiReaderForTesting([](int& x, int& y) {
            x = y = 144;
            return true;
        });
        platform::headless::SetScreenDpi(144);
    }
};
const auto* const g_screen = testing::AddGlobalTestEnvironment(new Screen144);

TEST(KLineLayers144, MarginsAndTheTitleReserveScale)
{
    ASSERT_DOUBLE_EQ(GetDpiScaleX(), 1.5);
    chartstest::FakeKLineWindow window;
    CKGraphIndex main(&window, 0);
    EXPECT_EQ(main.m_topMargin, 22);
    EXPECT_EQ(main.m_bottomMargin, 36);
    EXPECT_EQ(main.m_titleReserve, 150);
    CKGraphIndex sub(&window, 1);
    EXPECT_EQ(sub.m_topMargin, 3);
    EXPECT_EQ(sub.m_bottomMargin, 1) << "not scaled";

    // The data area keeps them off the drawing area.
    main.SetTitleHeight(30, false);
    main.SetPos({ 0, 0, 600, 400 });
    EXPECT_EQ(main.m_dataArea.top, 30 + 22);
    EXPECT_EQ(main.m_dataArea.bottom, 400 - 36);
    EXPECT_EQ(main.m_titleArea.right, 600 - 150);
}

}  // namespace layer_margins_144_test
