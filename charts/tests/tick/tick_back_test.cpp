/*
 * Paints a tick chart's background grid through CTickBack and reads the pixels back. Paint asks
 * the parent element for its data; the fake parent answers by calling DrawBackground with its
 * lines, info and rectangle, which renders into a cached bitmap and copies that to the target. A
 * new rendering is expected only when the lines, the info or the size differ from the cached ones
 * or the force flag is set. To tell a rendering from a mere copy, the tests scribble a mark into
 * the cached bitmap and look for it in the target. The rest checks where lines, labels and frame
 * land, with hand-made lines, with a TickChartModel's grid and against kept pictures.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "charts/tick/TickBack.h"
#include "charts/tick/TickChartModel.h"
#include "golden_sample.h"
#include "testing/HostWindow.h"
#include "tick_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace tick_back_test {

using tick_world::Picture;

// Must differ from whatever a rendering leaves at (3, 3), since Rendered tells the two apart by
// this colour alone.
constexpr COLORREF Scribble = RGB(250, 0, 250);

// The tick chart's side: the description and the grid it hands over on each paint.
class FakeTickGraph : public CBaseUI, public TickBackSource {
public:
    explicit FakeTickGraph(ElementHost* host) : CBaseUI(host, nullptr) {}

    void DrawTickBack(CTickBack& back, HDC dc) override
    {
        // Counts the requests, so a test can tell that one Paint asks exactly once.
        ++asked;
        // data() of an empty vector need not be null, above all after clear(), so an empty grid is
        // passed as nullptr explicitly.
        back.DrawBackground(dc, info, lines.empty() ? nullptr : lines.data(), x, y, width, height);
    }

    TickBackInfo info;
    // DrawBackground gets a bare pointer and takes the count from info.lineCount. A test that
    // shortens this vector must lower lineCount with it, or clear the vector so that nullptr is
    // passed.
    std::vector<TickGridLine> lines;
    int x { 0 }, y { 0 }, width { 200 }, height { 120 };
    int asked { 0 };
};

// Builds a horizontal line. The value is in units of the price scale, so 345650 at scale 100
// stands for 3456.50. Kind 1 is labelled in the rising colour and kind 3 in the falling one.
TickGridLine Line(int x1, int y, int x2, float value, float percent, std::uint8_t kind, std::uint8_t labels = 1)
{
    TickGridLine line;
    line.x1 = x1;
    line.x2 = x2;
    line.y1 = line.y2 = y;
    line.value = value;
    line.percent = percent;
    line.kind = kind;
    line.showLabels = labels;
    return line;
}

class TickBackTest : public testing::Test {
protected:
    TickBackTest()
    {
        tick_world::Stage();
        // Two lines of either kind, 30 pixels apart. The last one lies on frameBottom and gets no
        // labels, so three lines are labelled.
        graph.lines = { Line(60, 20, 150, 345650, 1.234f, 1), Line(60, 50, 150, 345000, 0, 1),
                        Line(60, 80, 150, 344000, -0.29f, 3), Line(60, 110, 150, 343000, -0.58f, 3) };
        graph.info.decimals = 2;
        // Must agree with the number of lines above.
        graph.info.lineCount = 4;
        graph.info.priceScale = 100;
        graph.info.labelMultiplier = 1;
        graph.info.frameLeft = 60;
        graph.info.frameRight = 150;
        graph.info.frameTop = 10;
        graph.info.frameBottom = 110;
        // Lies on the second grid line, so that it adds no row of its own; FrameAndReferenceLine
        // moves it away to see it alone.
        graph.info.referenceLine = { 60, 50, 150, 50 };
    }

    // Paints onto a target filled with a colour of its own, which stays where nothing is copied.
    void Paint(Picture& target)
    {
        // Without this fill, pixels left over from an earlier Paint could pass for a fresh copy.
        target.Fill(RGB(1, 2, 3));
        EXPECT_TRUE(back.Paint(target.dc, nullptr));
    }
    // Marks the cached bitmap: a copy without a new rendering still shows the mark.
    void MarkCache()
    {
        // In a helper a fatal assertion only leaves the helper: the calling test goes on and fails
        // at its own checks.
        ASSERT_NE(back.GetCache(), nullptr);
        HBRUSH brush = CreateSolidBrush(Scribble);
        // FillRect leaves out the right and bottom edge, so the mark covers 2 to 5 both ways. That
        // is outside the frame and above the first label, and includes the probe at (3, 3).
        RECT mark { 2, 2, 6, 6 };
        FillRect(back.GetCache()->GetDC(), &mark, brush);
        DeleteObject(brush);
    }
    // Only meaningful after MarkCache, and with the graph at x = y = 0, since the probe is at a
    // fixed place of the target.
    bool Rendered(const Picture& target) const { return target.At(3, 3) != Scribble; }

    // Text is smoothed: its core pixels are near the colour.
    static bool Near(COLORREF a, COLORREF b)
    {
        // Each channel may be off by up to 39: 200 matches 239 but not 240.
        return std::abs(GetRValue(a) - GetRValue(b)) < 40 && std::abs(GetGValue(a) - GetGValue(b)) < 40 &&
               std::abs(GetBValue(a) - GetBValue(b)) < 40;
    }
    // Pixels of a colour within a rectangle of the picture.
    static int Count(const Picture& picture, const RECT& area, COLORREF color)
    {
        int count = 0;
        // The area is cut to the picture, so callers may pass rectangles that reach past its edges
        // without At being asked for a pixel outside.
        for (int y = std::max<int>(area.top, 0); y < std::min<int>(area.bottom, picture.height); ++y)
            for (int x = std::max<int>(area.left, 0); x < std::min<int>(area.right, picture.width); ++x)
                count += Near(picture.At(x, y), color);
        return count;
    }
    // The left- and rightmost columns holding a colour within a rectangle; -1 without one.
    static std::pair<int, int> Columns(const Picture& picture, const RECT& area, COLORREF color)
    {
        int left = -1, right = -1;
        // Goes column by column from the left: the first hit fixes left, and each later hit moves
        // right, which ends on the last column with the colour.
        for (int x = std::max<int>(area.left, 0); x < std::min<int>(area.right, picture.width); ++x)
            for (int y = std::max<int>(area.top, 0); y < std::min<int>(area.bottom, picture.height); ++y)
                if (Near(picture.At(x, y), color)) {
                    if (left < 0) left = x;
                    right = x;
                }
        return { left, right };
    }

    chartstest::HostWindow host;
    // The order matters: the host comes before the elements that take its record, and the graph
    // before the background that takes the graph as its parent.
    FakeTickGraph graph { &host.record };
    CTickBack back { &host.record, &graph };
    Picture target { 200, 120 };
};

TEST_F(TickBackTest, PaintAsksTheParentAndAnotherParentIsNoSource)
{
    Paint(target);
    EXPECT_EQ(graph.asked, 1);
    // This spot is left of the frame and between the labels of the third line and the last line,
    // so it shows plain background.
    EXPECT_EQ(target.At(10, 100), tick_world::Background);

    CBaseUI plain(&host.record, nullptr);
    CTickBack orphan(&host.record, &plain);
    // A parent that is no TickBackSource is not an error: Paint still answers true, but no cache
    // is made.
    EXPECT_TRUE(orphan.Paint(target.dc, nullptr));
    EXPECT_EQ(orphan.GetCache(), nullptr);
}

TEST_F(TickBackTest, EqualPaintsRenderOnceAndCopyEachTime)
{
    Paint(target);
    MarkCache();
    Paint(target);
    EXPECT_FALSE(Rendered(target)) << "copied without rendering";
    EXPECT_EQ(target.At(10, 100), tick_world::Background) << "and copied whole";
    // The bitmap's own (3, 3) now lands at (8, 3), and columns 0 to 4 of the target keep their
    // fill. The position is thus not part of what decides about a new rendering.
    graph.x = 5;
    Paint(target);
    EXPECT_EQ(target.At(8, 3), Scribble) << "another place is only another copy";
    EXPECT_EQ(target.At(3, 3), RGB(1, 2, 3));
}

TEST_F(TickBackTest, ASizeChangeAloneMakesANewBitmapAndRenders)
{
    Paint(target);
    MarkCache();
    // Lines and info stay equal, so the size is the sole reason left to render.
    graph.width = 180;
    Paint(target);
    EXPECT_TRUE(Rendered(target));
    EXPECT_EQ(back.GetCache()->Width(), 180);
    // Column 185 lies beyond the new width of 180.
    EXPECT_EQ(target.At(185, 60), RGB(1, 2, 3)) << "the copy is the new size";
}

TEST_F(TickBackTest, TheForceFlagRendersOnceAndIsCleared)
{
    Paint(target);
    MarkCache();
    back.GetCache()->forceRedraw = 1;
    Paint(target);
    EXPECT_TRUE(Rendered(target));
    // If the flag stayed set, each later Paint would render again and the cache would be of no
    // use; the second half proves that it does not.
    EXPECT_EQ(back.GetCache()->forceRedraw, 0);
    MarkCache();
    Paint(target);
    EXPECT_FALSE(Rendered(target));
}

TEST_F(TickBackTest, AnyDifferenceInTheLinesOrTheInfoRenders)
{
    // The changes add up, because the graph is not put back between them. So the one that edits
    // lines[3] must come before the one that removes that line.
    const std::vector<void (*)(FakeTickGraph&)> changes = {
        [](FakeTickGraph& g) { g.lines[1].value += 1; },
        [](FakeTickGraph& g) { g.lines[2].showLabels = 0; },
        [](FakeTickGraph& g) { g.lines[3].secondValue = 9; },
        [](FakeTickGraph& g) {
            g.lines.pop_back();
            // Lowered together with the vector, so the count does not reach past its end.
            g.info.lineCount = 3;
        },
        [](FakeTickGraph& g) { g.info.frameLeft = 61; },
        [](FakeTickGraph& g) { g.info.secondLine.x2 = 1; },
        [](FakeTickGraph& g) { g.info.topLine.y1 = 1; },
        [](FakeTickGraph& g) { g.info.decimals = 3; },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        // Brings the cache up to the present state first, so that change i is the one difference
        // the next Paint sees.
        Paint(target);
        MarkCache();
        changes[i](graph);
        Paint(target);
        EXPECT_TRUE(Rendered(target)) << "change " << i;
        // The new rendering must also have become the cached one: an equal Paint after it has to
        // leave the fresh mark alone.
        MarkCache();
        Paint(target);
        EXPECT_FALSE(Rendered(target)) << "change " << i << " is cached";
    }
}

TEST_F(TickBackTest, WithoutLinesOrSizeNothingIsCopied)
{
    graph.lines.clear();
    // info.lineCount is still 4 here, so the null line pointer has to be noticed by itself.
    Paint(target);
    EXPECT_EQ(target.At(100, 100), RGB(1, 2, 3));
    ASSERT_NE(back.GetCache(), nullptr);
    EXPECT_EQ(back.GetCache()->Width(), 200) << "the bitmap is sized all the same";

    graph.lines = { Line(60, 20, 150, 1, 1, 1), Line(60, 50, 150, 0, 0, 1) };
    graph.info.lineCount = 2;
    // A zero in either direction and a negative size. Paint still returns true, as the helper
    // expects, but the cache has no device context and nothing is copied.
    for (const SIZE size : { SIZE { 0, 120 }, SIZE { 200, 0 }, SIZE { -4, -4 } }) {
        graph.width = size.cx;
        graph.height = size.cy;
        Paint(target);
        EXPECT_EQ(target.At(100, 100), RGB(1, 2, 3)) << size.cx << "x" << size.cy;
        EXPECT_EQ(back.GetCache()->GetDC(), HDC());
    }
    graph.width = 200;
    graph.height = 120;
    // A usable size after the unusable ones must bring the bitmap back.
    Paint(target);
    EXPECT_EQ(target.At(100, 100), tick_world::Background);
}

TEST_F(TickBackTest, LineCountsAreHeldToTheGrid)
{
    // A full grid stands behind the pointer, so the counts tried below do not run into the end of
    // a short vector.
    std::vector<TickGridLine> full(TickGridLineCount, Line(60, 30, 150, 1, 1, 1));
    graph.lines = full;
    for (const int count : { -1, 0, 61, 100 }) {
        graph.info.lineCount = count;
        Paint(target);
        // What the cache kept is counted: -1 is raised to 0, and 100 is cut to 61.
        EXPECT_EQ(static_cast<int>(back.GetCache()->GetLines().size()), std::clamp(count, 0, 61)) << count;
    }
}

TEST_F(TickBackTest, TheLastLineSpansTheBitmapInTheSeparatorColourWithoutLabels)
{
    Paint(target);
    // The last line was given x1 = 60 and x2 = 150 but fills the row from 0 to 199.
    for (int x = 0; x < 200; ++x) ASSERT_EQ(target.At(x, 110), tick_world::Separator) << x;
    // The other lines run from x1 to x2 in the coordinate-line colour.
    EXPECT_EQ(target.At(61, 80), tick_world::AxisLine);
    EXPECT_EQ(target.At(149, 80), tick_world::AxisLine);
    // Column 150 belongs to the frame, so the first look past the line's end is at 152.
    EXPECT_EQ(target.At(152, 80), tick_world::Background);
    EXPECT_EQ(target.At(59, 80), tick_world::Background);
    // The last line's would-be labels: nothing of either price colour around it.
    const RECT besideLast { 0, 104, 200, 120 };
    EXPECT_EQ(Count(target, besideLast, tick_world::PriceDown), 0);
    EXPECT_EQ(Count(target, besideLast, tick_world::PriceUp), 0);
}

TEST_F(TickBackTest, LabelsSitBesideTheLineEndsInTheColourOfTheirKind)
{
    // Switches off the third line, the one labelled line of the falling kind, so the count of
    // PriceDown around it further down must be 0.
    graph.lines[2].showLabels = 0;
    Paint(target);
    // Value right-aligned one pixel left of x1, percent from x2 + 2, both from y1 - 5.
    const auto value = Columns(target, { 0, 14, 60, 32 }, tick_world::PriceUp);
    // Columns gives -1 when the colour is absent, so this also proves that there is a label.
    EXPECT_GE(value.first, 1);
    EXPECT_LE(value.second, 58);
    // With x1 = 60 the text ends by column 58; the two columns of slack allow for the glyph's own
    // edge and its smoothing.
    EXPECT_GE(value.second, 56);
    const auto percent = Columns(target, { 150, 14, 200, 32 }, tick_world::PriceUp);
    // x2 + 2 = 152, with the same slack for where the first glyph's ink begins.
    EXPECT_GE(percent.first, 152);
    EXPECT_LE(percent.first, 154);
    EXPECT_EQ(Count(target, { 0, 0, 200, 14 }, tick_world::PriceUp), 0) << "nothing above y1 - 5";
    // The line at the reference is of kind 1; the one below is not labelled.
    EXPECT_GT(Count(target, { 0, 44, 60, 62 }, tick_world::PriceUp), 0);
    EXPECT_EQ(Count(target, { 0, 74, 200, 92 }, tick_world::PriceDown), 0);

    // The decimals are held to 0..10: more decimals widen the value to the left, none narrow it.
    for (const int decimals : { 40, -3 }) {
        graph.info.decimals = decimals;
        Paint(target);
        const auto held = Columns(target, { 0, 14, 60, 32 }, tick_world::PriceUp);
        // 40 is held to 10 decimals, so the text grows leftwards; -3 is held to 0, so it shrinks
        // from the left. Being right-aligned, its right end stays between 56 and 58 both times.
        if (decimals > 2) {
            EXPECT_LT(held.first, value.first);
        } else {
            EXPECT_GT(held.first, value.first);
        }
        EXPECT_GE(held.second, 56) << decimals;
        EXPECT_LE(held.second, 58) << decimals;
    }
    graph.info.decimals = 2;

    // Without a price scale there is no value label, the percent stays.
    graph.info.priceScale = 0;
    Paint(target);
    EXPECT_EQ(Count(target, { 0, 14, 60, 32 }, tick_world::PriceUp), 0);
    EXPECT_GT(Count(target, { 150, 14, 200, 32 }, tick_world::PriceUp), 0);
}

TEST_F(TickBackTest, FrameAndReferenceLine)
{
    // Moved to y 65, between two grid lines, and made narrower than the frame, so its pixels
    // cannot be mistaken for either.
    graph.info.referenceLine = { 70, 65, 140, 65 };
    Paint(target);
    for (const int x : { 60, 150 }) {
        // The sides begin one pixel above frameTop: 10 - 1 = 9 is drawn and 8 is not.
        EXPECT_EQ(target.At(x, 9), tick_world::Separator) << x;
        EXPECT_EQ(target.At(x, 60), tick_world::Separator) << x;
        EXPECT_EQ(target.At(x, 8), tick_world::Background) << x;
    }
    EXPECT_EQ(target.At(70, 65), tick_world::AxisLine);
    // The last pixel checked is x2 - 1 = 139.
    EXPECT_EQ(target.At(139, 65), tick_world::AxisLine);
    EXPECT_EQ(target.At(69, 65), tick_world::Background);
}

// The model's grid of the simulated day, drawn as the tick chart hands it over.
TEST_F(TickBackTest, TheModelsGridIsDrawnWithItsLabels)
{
    chartstest::ChartStage world;
    Veko::Utility::Handle<tick_world::TickQuotes> quotes { new tick_world::TickQuotes };
    Veko::Utility::Handle<tick_world::TickAdvance> advance { new tick_world::TickAdvance };
    world.stage.registry->RegisterAPI(quotes);
    world.stage.registry->RegisterAPI(advance);
    quotes->Add(tick_world::Au, 100, 2, 100);
    const auto ticks = tick_world::MarketTicks("au2702", tick_world::AuDay);
    // Makes the day's first price the reference, so lines above it are of kind 1 and lines below
    // it of kind 3.
    advance->refs[1] = ticks.front().Now;

    TickChartModel model;
    model.chartRect = { 0, 0, 200, 300 };
    // With the right margin of 50, a chart 200 wide is left with 60 to 150, the same span as the
    // fixture's frame.
    model.leftMargin = 60;
    model.rightMargin = 50;
    ASSERT_TRUE(model.SetTicks(ticks.data(), 300, tick_world::Au, ticks.front().Now));
    // A price share of 1.0 gives the price area the whole height, so there is no volume area to
    // leave room for.
    ASSERT_TRUE(model.Recalculate(tick_world::Au, false, true, 0, 1.0));
    // Keeps the loop at the end from passing without having looked at any line.
    ASSERT_GE(model.priceLineCount, 5);
    // The whole array is copied, including entries past priceLineCount; lineCount says how many of
    // them count.
    graph.lines.assign(model.priceGrid, model.priceGrid + TickGridLineCount);
    graph.info.lineCount = model.priceLineCount;
    graph.info.priceScale = model.priceMagnification;
    graph.info.labelMultiplier = model.priceStep;
    graph.info.referenceLine = model.referenceLine;
    graph.height = 300;
    Picture tall(200, 300);
    Paint(tall);
    // Leaves out the last line, which is drawn without labels.
    for (int i = 0; i + 1 < model.priceLineCount; ++i) {
        const TickGridLine& line = model.priceGrid[i];
        const COLORREF color = line.kind == 1 ? tick_world::PriceUp : tick_world::PriceDown;
        EXPECT_GT(Count(tall, { 0, line.y1 - 5, line.x1, line.y1 + 12 }, color), 0) << i;
    }
}

// With 2 decimals 3456.5 reads "3456.50" and 1.234 "+1.23%", against kept pictures
// (VEKO_UPDATE_GOLDEN=1 keeps them anew) at 96 and 144 DPI; the font is DejaVu Sans as made at
// 96 DPI, the places follow the DPI.
TEST_F(TickBackTest, TheBackgroundLooksAsKept)
{
    for (const int dpi : { 96, 144 }) {
        tick_world::SetTickTestDpi(dpi);
        // Scales with integer division, so halves are cut: at 144 DPI 60 becomes 90, but 65
        // becomes 97, not 97.5.
        const auto at = [dpi](int pixels) { return pixels * dpi / 96; };
        graph.lines = { Line(at(60), at(20), at(150), 345650, 1.234f, 1), Line(at(60), at(50), at(150), 345000, 0, 1),
                        Line(at(60), at(80), at(150), 344000, -0.29f, 3), Line(at(60), at(110), at(150), 0, 0, 3) };
        graph.info.frameLeft = at(60);
        graph.info.frameRight = at(150);
        graph.info.frameTop = at(10);
        graph.info.frameBottom = at(110);
        graph.info.referenceLine = { at(60), at(65), at(150), at(65) };
        graph.width = at(200);
        graph.height = at(120);
        Picture shot(at(200), at(120));
        Paint(shot);
        const std::string name = dpi == 96 ? "tick_back.png" : "tick_back_144.png";
        const std::string golden = std::string(TICK_GOLDEN_DIR) + "/" + name;
        // Kept in a variable because the cairo surface below uses this memory without copying it;
        // the pixels must outlive the surface.
        const auto pixels = shot.Argb();
        if (std::getenv("VEKO_UPDATE_GOLDEN")) {
            // cairo wants a writable pointer, hence the const_cast, though writing the PNG only
            // reads. RGB24 takes 4 bytes per pixel, so a row is width * 4 bytes.
            cairo_surface_t* surface = cairo_image_surface_create_for_data(
                reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(pixels.data())), CAIRO_FORMAT_RGB24,
                shot.width, shot.height, shot.width * 4);
            ASSERT_EQ(cairo_surface_write_to_png(surface, golden.c_str()), CAIRO_STATUS_SUCCESS);
            cairo_surface_destroy(surface);
        }
        // Runs after an update too, so a picture just written is read back and compared.
        gditest::ExpectLikeGolden(pixels, shot.width, shot.height, golden);
    }
    // Back to the 96 DPI that the coordinates of the other tests assume.
    tick_world::SetTickTestDpi(96);
}

}  // namespace tick_back_test
