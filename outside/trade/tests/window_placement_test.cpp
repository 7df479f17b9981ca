// Where the stand-in's popups open: beside the click, on the side with room, whole inside the
// work area.
#include <gtest/gtest.h>

#include "WindowPlacement.h"

namespace {

using Veko::TradeStandIn::PlaceNear;

TEST(WindowPlacement, AWindowOpensBesideTheClickOnTheSideWithRoomInsideTheWorkArea)
{
    const RECT work { 0, 0, 1280, 984 };  // a panel takes the bottom 40 pixels
    const struct {
        const char* where;
        POINT anchor;
        SIZE size;
        RECT placed;
    } cases[] = {
        { "room below and right", { 100, 100 }, { 300, 200 }, { 116, 116, 416, 316 } },
        { "near the right edge: to the left", { 1200, 100 }, { 300, 200 }, { 884, 116, 1184, 316 } },
        { "near the bottom: above", { 100, 900 }, { 300, 200 }, { 116, 684, 416, 884 } },
        { "the bottom right corner", { 1270, 980 }, { 300, 200 }, { 954, 764, 1254, 964 } },
        { "no room on either side: kept inside", { 640, 500 }, { 300, 900 }, { 656, 84, 956, 984 } },
        { "larger than the work area: its top-left", { 640, 500 }, { 1400, 1000 }, { 0, 0, 1400, 1000 } },
        { "an anchor off the screen", { -500, -500 }, { 300, 200 }, { 0, 0, 300, 200 } },
    };
    for (const auto& c : cases) {
        const RECT r = PlaceNear(c.size, c.anchor, work);
        EXPECT_EQ(r.left, c.placed.left) << c.where;
        EXPECT_EQ(r.top, c.placed.top) << c.where;
        EXPECT_EQ(r.right, c.placed.right) << c.where;
        EXPECT_EQ(r.bottom, c.placed.bottom) << c.where;
    }
    // Another monitor's work area.
    const RECT second = PlaceNear({ 300, 200 }, { 2000, 50 }, { 1280, 0, 2560, 1024 });
    EXPECT_EQ(second.left, 2016);
    EXPECT_EQ(second.top, 66);
}

}  // namespace
