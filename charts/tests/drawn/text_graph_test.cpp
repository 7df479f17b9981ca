/*
 * Checks that a text label paints at its place relative to its parent, keeps long text inside its
 * own rectangle, and leaves mouse moves for the parent to handle. Painting goes into a separate
 * picture whose coordinates are the parent's.
 */
#include <gtest/gtest.h>

#include "charts/element/TextGraph.h"
#include "drawn_world.h"
#include "platform/wincaret.h"
#include "testing/HostWindow.h"
#include "testing/RecordingElement.h"

namespace text_graph_test {

class TextGraphTest : public testing::Test {
protected:
    void SetUp() override
    {
        drawn_world::World();
        parent.SetPos(20, 30, 300, 200);
    }

    chartstest::HostWindow host;
    chartstest::RecordingElement parent { &host.record, nullptr };
    CTextGraph label { &host.record, &parent };
};

TEST_F(TextGraphTest, PaintsItsBackgroundAtItsPlaceInTheParent)
{
    label.SetPos(50, 60, 80, 20);
    // Host position less the parent's origin: 50 - 20 = 30 and 60 - 30 = 30.
    EXPECT_EQ(label.m_local.left, 30);
    EXPECT_EQ(label.m_local.top, 30);
    label.m_backColor = RGB(0, 0, 200);
    label.m_text = L"很长很长很长很长很长很长很长的说明";
    drawn_world::Picture buffer(300, 200);
    // White differs from the label's blue, so anything drawn beyond columns 30 to 109 shows up in
    // the scan below.
    buffer.Fill({ 0, 0, 300, 200 }, RGB(255, 255, 255));
    ASSERT_TRUE(label.Paint(buffer.dc, nullptr));
    EXPECT_EQ(GetPixel(buffer.dc, 31, 31), RGB(0, 0, 200));
    EXPECT_NE(GetPixel(buffer.dc, 29, 31), RGB(0, 0, 200));
    // The long text is drawn, and cut inside the label.
    int inked = 0;
    for (int x = 30; x < 110; ++x) inked += GetPixel(buffer.dc, x, 40) != RGB(0, 0, 200);
    EXPECT_GT(inked, 0);
    for (int x = 110; x < 160; ++x)
        for (int y = 25; y < 55; ++y) ASSERT_EQ(GetPixel(buffer.dc, x, y), RGB(255, 255, 255)) << x << "," << y;
}

TEST_F(TextGraphTest, HiddenParentPaintsNothing)
{
    label.SetPos(50, 60, 80, 20);
    parent.SetVisible(false);
    drawn_world::Picture buffer(300, 200);
    const auto before = buffer.Pixels();
    EXPECT_FALSE(label.Paint(buffer.dc, nullptr));
    EXPECT_EQ(buffer.Pixels(), before);
}

TEST_F(TextGraphTest, MouseOverShowsTheHandAndLeavesTheMoveToTheParent)
{
    // Starting from the arrow proves that the hand comes from the label's move handler.
    SetCursor(LoadCursorW(HINSTANCE(), IDC_ARROW));
    // The answer 0 marks the move as not consumed.
    EXPECT_EQ(label.OnMouseMove(0, { 55, 65 }), 0);
    EXPECT_EQ(GetCursor(), LoadCursorW(HINSTANCE(), IDC_HAND));
}

}  // namespace text_graph_test
