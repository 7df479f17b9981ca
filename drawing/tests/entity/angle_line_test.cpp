// The angle line: placed with two clicks, its angle and length in canvas pixels, its two
// handles and its body, the mark it draws (arc, base and label) and its record and copies.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <cmath>
#include <string>
#include <vector>

#include "EntityFixture.h"
#include "drawing/engine/Canvas.h"
#include "drawing/engine/CanvasImpl.h"
#include "drawing/entity/EntlImplAngleLine.h"
#include "platform/gdiplus.h"

namespace {

using namespace entitytest;

// Records the texts it is asked to draw, and draws everything.
class TextRecordingImpl : public CanvasImpl {
public:
    // Filled together with textPoints, so the same index in both belongs to the same DrawText
    // call.
    std::vector<std::wstring> texts;
    std::vector<gePoint> textPoints;

    void DrawText(const BrushHandle& brush, const FontHandle& font, const std::wstring& text,
                  const gePoint& point) override
    {
        texts.push_back(text);
        textPoints.push_back(point);
        // The base class still draws the text, because the mark's test looks for the label's lit
        // pixels in the image as well as its recorded position.
        CanvasImpl::DrawText(brush, font, text, point);
    }
};

class AngleLine : public EntityTest {
protected:
    AngleLine()
    {
        Own(line);
        // LitNear repeats 400 and 200 as its bounds and flips rows by 200, so the image size and
        // that helper must change together.
        impl->SetSize(400, 200);
        impl->SetCoordTrans(chart);
    }

    // Both clicks, as the drawing creator makes them.
    void Place(const gePoint& start, const gePoint& end)
    {
        // Each click runs the same three calls in this order: the current point, its acceptance,
        // then the step. The end is read from the point given after the first step, so the order
        // matters.
        for (const gePoint& click : { start, end }) {
            line.OnSetCurrPoint(transform, click);
            line.OnAcceptPoint(transform, click);
            line.IncreaseStep();
        }
    }
    double Degrees() const { return line.GetAngle() * 180 / M_PI; }
    // Lit pixels of the image within `radius` of a canvas point.
    int LitNear(const gePoint& at, int radius) const
    {
        int lit = 0;
        // Canvas y grows upwards and image rows grow downwards, so a point at y 150 lies in row
        // 200 - 150 = 50. The cast drops fractions, and the radius makes up for that.
        const int sx = static_cast<int>(at.x), sy = 200 - static_cast<int>(at.y);
        for (int y = sy - radius; y <= sy + radius; ++y)
            for (int x = sx - radius; x <= sx + radius; ++x) {
                // Starts fully transparent, so a position outside the image counts as unlit
                // instead of reading a pixel that is not there.
                Gdiplus::Color color(0);
                if (x >= 0 && y >= 0 && x < 400 && y < 200) impl->GetImage()->GetPixel(x, y, &color);
                lit += color.GetA() != 0 ? 1 : 0;
            }
        return lit;
    }

    EntlImplAngleLine line;
    std::shared_ptr<TextRecordingImpl> impl { std::make_shared<TextRecordingImpl>() };
    // Built from `impl`, which therefore has to be declared before it. What this canvas draws
    // lands in the image that LitNear reads.
    std::shared_ptr<Veko::LineKit::Canvas> real { std::make_shared<Veko::LineKit::Canvas>(impl) };
};

TEST_F(AngleLine, TheManagerMakesItForItsTypeName)
{
    const auto made = manager->CreateEntityImpl(L"角度线");
    ASSERT_TRUE(made);
    EXPECT_TRUE(dynamic_cast<EntlImplAngleLine*>(made.get()));
    EXPECT_EQ(made->GetTotalSteps(), 2u);
}

// Angles are measured in canvas pixels, counter-clockwise from the right, and lie between 0 and a
// full turn: an end 50 below the start gives 270°, not -90°. Ten bars across and 100 in price up
// are 100 pixels each way, hence 45° and a length of 141.4.
TEST_F(AngleLine, TheSecondClickFixesAngleAndLength)
{
    struct Case {
        gePoint end;
        double degrees;
        double length;
        const wchar_t* label;
    };
    // Bar 10 at price 50 is canvas (107, 50); ten bars are 100 pixels.
    const Case cases[] = { { { 10, 50 }, 0, 0, L"0°" },
                           { { 20, 50 }, 0, 100, L"0°" },
                           { { 10, 150 }, 90, 100, L"90°" },
                           { { 20, 150 }, 45, 100 * std::sqrt(2.0), L"45°" },
                           { { 0, 50 }, 180, 100, L"180°" },
                           { { 10, 0 }, 270, 50, L"270°" } };
    for (const Case& c : cases) {
        // A new line for each case, since accepted clicks add anchors and a used line would no
        // longer have just one.
        EntlImplAngleLine fresh;
        fresh.SetOwnerEntity(&owner);
        for (const gePoint& click : { gePoint(10, 50), c.end }) {
            fresh.OnSetCurrPoint(transform, click);
            fresh.OnAcceptPoint(transform, click);
            fresh.IncreaseStep();
        }
        EXPECT_EQ(fresh.GetAnchorCounter(), 1u) << "only the start is an anchor";
        EXPECT_NEAR(fresh.GetAngle() * 180 / M_PI, c.degrees, 1e-9) << c.label;
        EXPECT_NEAR(fresh.GetLength(), c.length, 1e-9) << c.label;
        // Emptied before each draw, so the count below is the labels of this one draw.
        impl->texts.clear();
        fresh.Draw(transform, real, 1);
        ASSERT_EQ(impl->texts.size(), 1u);
        EXPECT_EQ(impl->texts[0], c.label);
    }
}

TEST_F(AngleLine, TheEndFollowsTheMouseAfterTheFirstClick)
{
    line.OnSetCurrPoint(transform, { 10, 50 });
    line.OnAcceptPoint(transform, { 10, 50 });
    line.IncreaseStep();
    // Only the current point is set and nothing is accepted: that alone turns the line to 90°.
    line.OnSetCurrPoint(transform, { 10, 150 });
    EXPECT_NEAR(Degrees(), 90, 1e-9);
    line.Draw(transform, canvas, 1);
    // Drawn in mode 1, an unfinished line is a single DrawLine. The end handle is added only once
    // both steps are done.
    ASSERT_EQ(canvas->calls.size(), 1u);
    EXPECT_EQ(canvas->calls[0].op, L"DrawLine");
    EXPECT_EQ(canvas->calls[0].style, L"角度线_3.default");
    EXPECT_EQ(canvas->calls[0].points[1], Canvas({ 10, 150 }));
}

TEST_F(AngleLine, HandlesComeBeforeTheBody)
{
    Place({ 10, 100 }, { 20, 100 });
    // Points are in canvas pixels and go through Bar() to the bar and price that the hit tests
    // take. Both tests reach just under 8 pixels: 7.9 above the end still hits it, while 9 above
    // the middle or 10 beyond the end hits nothing.
    struct Case {
        gePoint canvas;
        int anchor;
        bool body;
    };
    // The segment runs from canvas (107, 100) to (207, 100).
    const Case cases[] = { { { 107, 100 }, 0, true },  { { 214, 100 }, 1, true }, { { 207, 107.9 }, 1, true },
                           { { 157, 107 }, -1, true }, { { 157, 109 }, -1, false }, { { 217, 100 }, -1, false } };
    // 7 pixels beyond the end is its handle, though the body reaches there too.
    for (const Case& c : cases) {
        EXPECT_EQ(line.HitTestOnAnchor(transform, Bar(c.canvas)), c.anchor) << c.canvas.x << "," << c.canvas.y;
        EXPECT_EQ(line.HitTestOnEntity(transform, Bar(c.canvas)), c.body) << c.canvas.x << "," << c.canvas.y;
    }
}

TEST_F(AngleLine, DraggingTheStartKeepsTheAngleAndTheEndChangesIt)
{
    Place({ 10, 50 }, { 20, 150 });
    // The start goes to canvas (57, 60). With 45° and 141.4 pixels kept, the end lies 100 right
    // and 100 up, at (157, 160).
    line.OnModifyAnchor(transform, 0, { 5, 60 });
    EXPECT_NEAR(Degrees(), 45, 1e-9);
    // The end moved with the start.
    EXPECT_EQ(line.HitTestOnAnchor(transform, Bar({ 157, 160 })), 1);

    // Index 1 is the end, though it is no stored anchor. From (57, 60) to (57, 160) is straight
    // up, so both angle and length are worked out again.
    line.OnModifyAnchor(transform, 1, { 5, 160 });
    EXPECT_NEAR(Degrees(), 90, 1e-9);
    EXPECT_NEAR(line.GetLength(), 100, 1e-9);
    // A line has only handles 0 and 1, and another index changes nothing.
    line.OnModifyAnchor(transform, 2, { 30, 0 });
    EXPECT_NEAR(Degrees(), 90, 1e-9);

    // Moving the drawing moves its start.
    line.Move(transform, -3, -10);
    // Move takes the old position minus the new one, so -3 and -10 carry the start from (5, 60) to
    // (8, 70).
    gePoint start;
    line.GetAnchorPoint(transform, 0, start);
    EXPECT_EQ(start, gePoint(8, 70));
    EXPECT_NEAR(Degrees(), 90, 1e-9);
}

TEST_F(AngleLine, TheMarkShowsItsArcAndLabelOnTheCanvas)
{
    Place({ 10, 50 }, { 10, 150 });
    // Empties the image first, so that every lit pixel counted below comes from this draw.
    impl->Clear(0);
    line.Draw(transform, real, 1);
    const gePoint centre = Canvas({ 10, 50 });
    // The base, the arc at 45° and the line straight up.
    EXPECT_GT(LitNear(centre + gePoint(40, 0), 1), 0);
    // The arc has a radius of 50 about the start. At 45° that is canvas (142.36, 85.36), looked up
    // around column 142 and row 115.
    EXPECT_GT(LitNear(centre + gePoint(50 * std::cos(M_PI / 4), 50 * std::sin(M_PI / 4)), 1), 0);
    EXPECT_GT(LitNear(centre + gePoint(0, 80), 1), 0);
    EXPECT_EQ(LitNear(centre + gePoint(-30, 30), 5), 0) << "nothing outside the mark";
    ASSERT_EQ(impl->textPoints.size(), 1u);
    EXPECT_EQ(impl->texts[0], L"90°");
    const gePoint label = impl->textPoints[0];
    // The label hangs on the arc's middle, half of the 90°, and is shifted 4 right and 6 up: about
    // (146.4, 91.4).
    EXPECT_NEAR(label.x, centre.x + 50 * std::cos(M_PI / 4) + 4, 1e-9);
    EXPECT_NEAR(label.y, centre.y + 50 * std::sin(M_PI / 4) + 6, 1e-9);
    // Right of the arc and above the base only the label draws.
    EXPECT_GT(LitNear(label + gePoint(14, -6), 5), 0) << "the label's pixels";

    // The end handle of a complete line.
    canvas->calls.clear();
    line.Draw(transform, canvas, 1);
    ASSERT_EQ(canvas->calls.size(), 2u);
    EXPECT_EQ(canvas->calls[1].op, L"DrawAnchor");
    EXPECT_EQ(canvas->calls[1].points[0], Canvas({ 10, 150 }));
    canvas->calls.clear();
    line.Draw(transform, canvas, 0);
    EXPECT_EQ(canvas->calls.size(), 1u) << "no handle in mode 0";
}

TEST_F(AngleLine, RecordsAndCopiesKeepAngleAndLength)
{
    Place({ 10, 50 }, { 20, 150 });
    const Json::Value record = line.ToJson();
    EXPECT_NEAR(record[L"Angle"].asDouble(), M_PI / 4, 1e-12);

    EntlImplAngleLine read;
    read.FromJson(record);
    EntlImplAngleLine copy;
    copy.CopyFrom(line);
    for (EntlImplAngleLine* other : { &read, &copy }) {
        EXPECT_NEAR(other->GetAngle(), line.GetAngle(), 1e-12);
        EXPECT_NEAR(other->GetLength(), line.GetLength(), 1e-12);
        // The end is in no anchor list. Finding its handle shows that it is computed from the
        // start, the angle and the length that were read or copied.
        EXPECT_EQ(other->HitTestOnAnchor(transform, { 20, 150 }), 1);
        EXPECT_EQ(other->ToJson().toStyledString(), record.toStyledString());
    }

    // A record without them, or with values no line has, keeps what the line had.
    for (const Json::Value& angle : { Json::Value(), Json::Value(L"1"), Json::Value(-1.0), Json::Value(7.0),
                                      Json::Value(std::nan("")) }) {
        Json::Value changed = record;
        changed[L"Angle"] = angle;
        // The same value goes into both members, because their limits differ: 7 is more than a
        // full turn of about 6.28 radians and is refused as an angle, yet it is a valid length.
        changed[L"Length"] = angle;
        EntlImplAngleLine other;
        other.FromJson(changed);
        EXPECT_EQ(other.GetAngle(), 0);
        EXPECT_EQ(other.GetLength(), angle.isDouble() && angle.asDouble() == 7.0 ? 7.0 : 0.0);
    }
}

}  // namespace
