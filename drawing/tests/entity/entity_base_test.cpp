// The drawing implementation base over the charts' transform: anchors kept as date-time and
// price, their hit tests and moves, the record read and written, copies, the drawing operations
// with their style names, the scripts' hit tests, and what happens without a transform or with
// one that answers NaN.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <cmath>
#include <string>
#include <vector>

#include "EntityFixture.h"
#include "drawing/engine/Canvas.h"
#include "platform/gdiplus.h"
#include "support/RecordingServices.h"
#include "vekopython/Gil.h"

namespace {

using namespace entitytest;

// Gives only year, month and day. Bar n of the test axis is day n + 1 of January 2024, so day 5
// belongs to bar 4.
Json::Value AnchorRecord(int day, double price)
{
    Json::Value date(Json::objectValue);
    date[L"Year"] = 2024;
    date[L"Month"] = 1;
    date[L"Day"] = day;
    Json::Value anchor(Json::objectValue);
    anchor[L"DateTime"] = date;
    anchor[L"Y"] = price;
    return anchor;
}

Json::Value PenItem(const wchar_t* id, unsigned color, int width = 1, int style = 0)
{
    Json::Value pen(Json::objectValue);
    // A colour with full alpha such as 0xFF0000FF does not fit a signed int, so it is stored as
    // unsigned.
    pen[L"Color"] = Json::Value(static_cast<Json::UInt>(color));
    pen[L"LineWidth"] = width;
    pen[L"LineStyle"] = style;
    Json::Value item(Json::objectValue);
    item[L"Id"] = id;
    item[L"Pen"] = pen;
    return item;
}

DWORD PenColor(const PenHandle& pen)
{
    Gdiplus::Color color;
    // Without a pen the colour stays as constructed, so a missing pen cannot be told from a pen of
    // that colour. Tests for absence ask FindPen directly.
    if (pen) pen->GetColor(&color);
    return color.GetValue();
}

using EntityBase = EntityTest;

TEST_F(EntityBase, AnchorsHitBelowEightPixelsAndTheLowerIndexWins)
{
    Segments line(3);
    // One price unit is one canvas pixel here, so the differences in price below are distances in
    // pixels. The limit is strict: 7.9 hits and 8.0 does not.
    line.AppendAnchor(transform, { 5, 100 });
    line.AppendAnchor(transform, { 5, 105 });
    line.AppendAnchor(transform, { 20, 50 });
    struct Case {
        gePoint point;
        int anchor;
    };
    const Case cases[] = {
        { { 5, 92.1 }, 0 },    // 7.9 below the first
        { { 5, 92 }, -1 },     // 8.0 below it
        { { 5, 102 }, 0 },     // within 8 of both: the lower index
        { { 5, 112.9 }, 1 },   // 7.9 above the second only
        { { 20, 57.9 }, 2 },
        { { 20, 58 }, -1 },
    };
    for (const Case& c : cases) EXPECT_EQ(line.HitTestOnAnchor(transform, c.point), c.anchor) << c.point.y;
}

TEST_F(EntityBase, TheBodyIsTheSegmentsBetweenAnchorsOnly)
{
    Segments line;
    line.AppendAnchor(transform, { 10, 100 });
    EXPECT_FALSE(line.HitTestOnEntity(transform, { 10, 100 })) << "one anchor is no segment";
    line.AppendAnchor(transform, { 20, 100 });
    // The body has a tolerance like the handles: 7 pixels off the segment hits and 9 does not.
    EXPECT_TRUE(line.HitTestOnEntity(transform, { 15, 107 }));
    EXPECT_FALSE(line.HitTestOnEntity(transform, { 15, 109 }));
    // Halfway from the first anchor to the bar point (0, 0): no segment leads there.
    EXPECT_FALSE(line.HitTestOnEntity(transform, { 5, 50 }));
}

TEST_F(EntityBase, PlacedAnchorsSnapToTheNearestBarAndTakeItsDate)
{
    Segments line;
    // The bar is rounded to the nearest, with halves going up: 10.4 becomes 10 and 10.5 becomes
    // 11. The price is kept as given.
    line.AppendAnchor(transform, { 10.4, 120 });
    line.AppendAnchor(transform, { 10.5, 130 });
    ASSERT_EQ(line.GetAnchorCounter(), 2u);
    gePoint first, second;
    ASSERT_TRUE(line.GetAnchorPoint(transform, 0, first));
    ASSERT_TRUE(line.GetAnchorPoint(transform, 1, second));
    EXPECT_EQ(first.x, 10);
    EXPECT_EQ(second.x, 11);
    EXPECT_EQ(line.GetAnchors()[0].user.DateTime, VirDate(2024, 1, 11));
    EXPECT_EQ(line.GetAnchors()[1].user.DateTime, VirDate(2024, 1, 12));
    EXPECT_DOUBLE_EQ(line.GetAnchors()[1].user.Price, 130);

    line.SetAnchorPoint(transform, 0, { 3.2, 90 });
    // Setting an anchor beyond the last one is ignored. It neither fails nor adds an anchor.
    line.SetAnchorPoint(transform, 5, { 3.2, 90 });
    EXPECT_EQ(line.GetAnchorCounter(), 2u);
    // 3.2 snaps to bar 3, and the date is taken from that bar again. An anchor's date and bar thus
    // stay in step after a change.
    EXPECT_EQ(line.GetAnchors()[0].user.DateTime, VirDate(2024, 1, 4));
    EXPECT_FALSE(line.GetAnchorPoint(transform, 2, first));

    // The auxiliary point snaps to a bar like an anchor, 7.6 to 8, and is kept apart from the
    // anchors.
    line.SetAuxPoint(transform, { 7.6, 40 });
    gePoint aux;
    ASSERT_TRUE(line.GetAuxPoint(transform, aux));
    EXPECT_EQ(aux.x, 8);
    EXPECT_DOUBLE_EQ(aux.y, 40);
}

TEST_F(EntityBase, MovingKeepsWholeBarsAndTakesTheNewDates)
{
    Segments line;
    line.AppendAnchor(transform, { 5, 100 });
    line.AppendAnchor(transform, { 9, 150 });
    // The mouse went from (5, 100) to (7.3, 90): the caller passes the previous point minus the new.
    line.Move(transform, 5 - 7.3, 100 - 90);
    gePoint a, b;
    line.GetAnchorPoint(transform, 0, a);
    line.GetAnchorPoint(transform, 1, b);
    // The shift of 2.3 bars is brought to whole bars, so 5 becomes 7 and 9 becomes 11 and the
    // distance of 4 is kept. Prices move by the exact difference: 100 - 10 = 90.
    EXPECT_EQ(a.x, 7);
    EXPECT_EQ(b.x, 11);
    EXPECT_DOUBLE_EQ(a.y, 90);
    EXPECT_DOUBLE_EQ(b.y, 140);
    EXPECT_EQ(line.GetAnchors()[0].user.DateTime, VirDate(2024, 1, 8));
    EXPECT_EQ(line.GetAnchors()[1].user.DateTime, VirDate(2024, 1, 12));
}

TEST_F(EntityBase, AStaleBarPositionIsFoundAgainFromTheDate)
{
    Segments line;
    // Bar 6 is 7 January, and the anchor holds on to that date from here on.
    line.AppendAnchor(transform, { 6, 100 });
    // The chart scrolled: the bar of 2024-01-07 is now bar 2.
    bars.axis.erase(bars.axis.begin(), bars.axis.begin() + 4);
    gePoint at;
    ASSERT_TRUE(line.GetAnchorPoint(transform, 0, at));
    // Four bars were dropped in front, so the date now sits at 6 - 4 = 2. The date decides, and
    // the bar number is only a remembered position that is checked against it.
    EXPECT_EQ(at.x, 2);
    EXPECT_EQ(line.HitTestOnAnchor(transform, { 2, 100 }), 0);
}

TEST_F(EntityBase, CrossPeriodDisplayPlacesAnchorsOnTheNearestBarShown)
{
    // Registered before the options are read, since the manager asks this service for them.
    const auto options = stage.Add<frametest::RecordingOptionSvc>();
    Segments line;
    Json::Value record(Json::objectValue);
    // Day 5 is bar 4, the very bar that is erased from the axis below.
    record[L"anchorList"].append(AnchorRecord(5, 100));
    line.FromJson(record);
    // The chart shown has no bar of that day (another period's drawing).
    bars.axis.erase(bars.axis.begin() + 4);
    gePoint at;
    // The call still succeeds for a date without a bar. Callers have to look at x, which is -1
    // then, and not only at the answer.
    ASSERT_TRUE(line.GetAnchorPoint(transform, 0, at));
    EXPECT_EQ(at.x, -1) << "no bar of its own";

    for (const wchar_t* option : { L"画线.穿越显示更大周期", L"画线.穿越显示更小周期" }) {
        // Both options are switched off first, so each round shows that one of them alone is
        // enough.
        options->SetQuoteOption(L"画线.穿越显示更大周期", false);
        options->SetQuoteOption(L"画线.穿越显示更小周期", false);
        options->SetQuoteOption(option, true);
        // The manager keeps the options it last read, so a change in the service has no effect
        // until this call.
        manager->ReadCrossPeriodOptions();
        ASSERT_TRUE(line.GetAnchorPoint(transform, 0, at));
        // With 5 January gone, the day after it has moved down into index 4.
        EXPECT_EQ(at, gePoint(4, 100)) << "the next bar, 2024-01-06";
        canvas->calls.clear();
        line.DrawAllAnchor(transform, canvas, 1);
        ASSERT_EQ(canvas->calls.size(), 1u);
        EXPECT_EQ(canvas->calls[0].points[0], Canvas({ 4, 100 }));
    }
    // Moved one bar on from there: the bar after 2024-01-06.
    line.Move(transform, -1, 0);
    // Moving replaces the anchor's date with that of the new bar, so after a move the drawing no
    // longer stands on its original day.
    EXPECT_EQ(line.GetAnchors()[0].user.DateTime, VirDate(2024, 1, 7));
}

TEST_F(EntityBase, WithoutATransformNothingHappens)
{
    Segments line;
    line.AppendAnchor(transform, { 5, 100 });
    // An empty handle, as when no chart is there. Each operation has to check it before use:
    // changes are dropped, hit tests answer no, and nothing reaches the canvas.
    const EntityImplI::Transform none;
    gePoint point(5, 100);
    line.AppendAnchor(none, point);
    line.SetAnchorPoint(none, 0, { 9, 9 });
    line.SetAuxPoint(none, point);
    line.Move(none, 1, 1);
    EXPECT_EQ(line.GetAnchorCounter(), 1u);
    EXPECT_FALSE(line.GetAnchorPoint(none, 0, point));
    // This one gets the working transform, so the refusal shows that the earlier SetAuxPoint
    // without a transform stored nothing.
    EXPECT_FALSE(line.GetAuxPoint(transform, point)) << "no auxiliary point was set";
    EXPECT_EQ(line.HitTestOnAnchor(none, { 5, 100 }), -1);
    EXPECT_FALSE(line.HitTestOnEntity(none, { 5, 100 }));
    EXPECT_FALSE(line.HitTestOnLine(none, { 0, 0 }, { 9, 9 }, { 0, 0 }));
    EXPECT_FALSE(line.HitTestOnHLine(none, { 0, 0 }, { 0, 0 }));
    EXPECT_FALSE(line.HitTestOnVLine(none, { 0, 0 }, { 0, 0 }));
    EXPECT_FALSE(line.HitTestOnRay(none, { 0, 0 }, 0, { 0, 0 }));
    EXPECT_FALSE(line.HitTestOnEllipse(none, { 0, 0 }, { 9, 9 }, { 0, 0 }));
    EXPECT_FALSE(line.HitTestOnArc(none, { 0, 0 }, { 9, 9 }, 0, 1, { 0, 0 }));
    EXPECT_FALSE(line.HitTestOnPolygon(none, { { 0, 0 }, { 9, 9 }, { 0, 9 } }, { 0, 0 }));
    EXPECT_FALSE(line.HitTestOnLabel(none, { 0, 0 }, { 9, 9 }, L"a", L"1", 0, { 0, 0 }));
    EXPECT_FALSE(line.HitTestOnImage(none, { 0, 0 }, L"image", { 0, 0 }));
    line.DrawAllAnchor(none, canvas, 1);
    line.DrawLine(none, canvas, { 0, 0 }, { 1, 1 }, 0, L"Line");
    line.DrawTriangle(none, canvas, { 0, 0 }, { 1, 1 }, { 2, 0 }, L"Line");
    EXPECT_TRUE(canvas->calls.empty());
}

TEST_F(EntityBase, ATransformAnsweringNaNNeitherHitsNorCrashes)
{
    Handle<NaNTransform> broken(new NaNTransform);
    const EntityImplI::Transform nan(broken);
    Segments line;
    // The anchors are still added although no bar can be found for them, so every later operation
    // has to cope with NaN positions.
    line.AppendAnchor(nan, { 5, 100 });
    line.AppendAnchor(nan, { 9, 100 });
    line.Move(nan, 1, 1);
    // Comparisons with NaN are false, so a test of the form "distance below the limit" misses by
    // itself. One written as "not beyond the limit" would hit everywhere.
    EXPECT_EQ(line.HitTestOnAnchor(nan, { 5, 100 }), -1);
    EXPECT_FALSE(line.HitTestOnEntity(nan, { 5, 100 }));
    EXPECT_FALSE(line.HitTestOnRay(nan, { 5, 100 }, 1, { 5, 100 }));
    EXPECT_FALSE(line.HitTestOnEllipse(nan, { 0, 0 }, { 9, 9 }, { 0, 0 }));
    line.Draw(nan, canvas, 1);
    line.DrawAllAnchor(nan, canvas, 1);
    // The real canvas meets the NaN points too.
    auto real = std::make_shared<Veko::LineKit::Canvas>(400, 200);
    line.Draw(nan, real, 1);
    line.DrawAllAnchor(nan, real, 1);
    // The result is not looked at. What matters is that writing anchors without a usable bar
    // returns at all.
    line.ToJson();
}

TEST_F(EntityBase, RecordsAppendAnchorsAndReplaceOnlyDeclaredItems)
{
    Segments line;
    Own(line);
    // Items added here are the declared ones. A record can only replace an item whose Id is
    // already in the set, so "Undeclared" is dropped.
    line.GetParameterSet()->Add(PenItem(L"Line", 0xFF0000FF, 2));

    Json::Value record(Json::objectValue);
    record[L"nTotalSteps"] = 2;
    record[L"nCurrStep"] = 2;
    record[L"Indefinite"] = true;
    record[L"anchorList"].append(AnchorRecord(3, 120.5));
    record[L"anchorList"].append(AnchorRecord(8, 90));
    record[L"ParamSet"].append(PenItem(L"Line", 0xFF00FF00, 3));
    record[L"ParamSet"].append(PenItem(L"Undeclared", 0xFF00FF00));

    EXPECT_TRUE(line.FromJson(record));
    ASSERT_EQ(line.GetAnchorCounter(), 2u);
    EXPECT_EQ(line.GetCurrStep(), 2u);
    EXPECT_TRUE(line.IsIndefinite());
    EXPECT_EQ(line.GetAnchors()[0].user.DateTime, VirDate(2024, 1, 3));
    EXPECT_DOUBLE_EQ(line.GetAnchors()[0].user.Price, 120.5);
    // The bar is found from the date at first use.
    gePoint at;
    line.GetAnchorPoint(transform, 1, at);
    // Day 8 is bar 7. The record holds no bar, so it is looked up on the first call that has a
    // transform.
    EXPECT_EQ(at.x, 7);
    EXPECT_EQ(line.GetParameterSet()->GetCount(), 1u);
    EXPECT_EQ(line.GetParam(L"Line")[L"Pen"][L"LineWidth"].asInt(), 3);
    EXPECT_FALSE(line.GetParam(L"Line").isMember(L"Option")) << "replaced whole, not merged";
    // Reading also publishes the pen to the manager under the owner's public id, so the new colour
    // is there without another call.
    EXPECT_EQ(PenColor(manager->FindPen(L"角度线_3.Line")), 0xFF00FF00u);
    EXPECT_FALSE(manager->FindPen(L"角度线_3.Undeclared"));

    // Reading appends anchors and does not clear the old ones, so an object that is reused must be
    // emptied by its caller.
    line.FromJson(record);
    EXPECT_EQ(line.GetAnchorCounter(), 4u) << "a record read twice doubles the anchors";

    // Two shapes that hold no anchors: a null list, and an object where an array belongs. The
    // second does contain a valid anchor, which must not be picked up.
    for (const Json::Value& anchors : { Json::Value(), Json::Value(Json::objectValue) }) {
        Segments empty;
        Json::Value other(Json::objectValue);
        if (!anchors.isObject()) other[L"anchorList"] = anchors;
        else other[L"anchorList"][L"a"] = AnchorRecord(1, 1);
        EXPECT_TRUE(empty.FromJson(other));
        EXPECT_EQ(empty.GetAnchorCounter(), 0u);
        // Empty lists are written as null rather than as an empty array, so a reader has to accept
        // null for both members.
        EXPECT_TRUE(empty.ToJson()[L"anchorList"].isNull());
        EXPECT_TRUE(empty.ToJson()[L"ParamSet"].isNull());
    }
}

TEST_F(EntityBase, MalformedRecordMembersAreSkipped)
{
    Segments line;
    Own(line);
    line.GetParameterSet()->Add(PenItem(L"Line", 0xFF0000FF));
    Json::Value record(Json::objectValue);
    record[L"nTotalSteps"] = L"two";
    // A negative step is refused for the unsigned counter and leaves 0. Cast straight to unsigned
    // it would become a huge step number.
    record[L"nCurrStep"] = -3;
    // A number is not taken for a truth value, so the flag stays false.
    record[L"Indefinite"] = 1;
    Json::Value textDate = AnchorRecord(3, 10);
    textDate[L"DateTime"] = L"2024-01-03";
    Json::Value nanPrice = AnchorRecord(3, 10);
    nanPrice[L"Y"] = std::nan("");
    Json::Value textPrice = AnchorRecord(4, 10);
    textPrice[L"Y"] = L"10";
    record[L"anchorList"].append(textDate);
    record[L"anchorList"].append(nanPrice);
    record[L"anchorList"].append(textPrice);
    // The only element that makes no anchor, as it is no object. The three before it each have one
    // bad member and still count, with a default date or a price of 0.
    record[L"anchorList"].append(7);
    record[L"ParamSet"].append(5);
    record[L"ParamSet"].append(L"Line");
    Json::Value penNumber(Json::objectValue);
    penNumber[L"Id"] = L"Line";
    penNumber[L"Pen"] = 3;
    record[L"ParamSet"].append(penNumber);

    EXPECT_TRUE(line.FromJson(record));
    EXPECT_EQ(line.GetTotalSteps(), 2u);
    EXPECT_EQ(line.GetCurrStep(), 0u);
    EXPECT_FALSE(line.IsIndefinite());
    ASSERT_EQ(line.GetAnchorCounter(), 3u);
    EXPECT_EQ(line.GetAnchors()[0].user.DateTime, VirDate());
    EXPECT_DOUBLE_EQ(line.GetAnchors()[1].user.Price, 0);
    EXPECT_DOUBLE_EQ(line.GetAnchors()[2].user.Price, 0);
    // The item is replaced, but its pen publishes nothing: the old one stays.
    EXPECT_EQ(PenColor(manager->FindPen(L"角度线_3.Line")), 0xFF0000FFu);
    // One anchor has the default date, which is on no bar, so this draws over a position that
    // cannot be found.
    line.Draw(transform, canvas, 1);
    line.DrawAllAnchor(transform, canvas, 1);

    Segments many;
    Json::Value big(Json::objectValue);
    Json::Value& list = big[L"anchorList"];
    // The days run from 1 to 28, so every date is a real day of January however long the list
    // gets.
    for (int i = 0; i < 100000; ++i) list.append(AnchorRecord(1 + i % 28, i));
    EXPECT_TRUE(many.FromJson(big));
    EXPECT_EQ(many.GetAnchorCounter(), 100000u);
    // Each anchor needs its bar found from the date on this first use, so this also exercises the
    // lookup for a long list.
    many.Draw(transform, canvas, 0);
}

TEST_F(EntityBase, PublicIdsAndCopiesFollowTheOwner)
{
    Segments alone;
    // Without an owner there is no identity to put in front, and the id stays as it is.
    EXPECT_EQ(alone.ToPublicId(L"Line"), L"Line");
    Segments line;
    Own(line);
    EXPECT_EQ(line.ToPublicId(L"Line"), L"角度线_3.Line");

    line.GetParameterSet()->Add(PenItem(L"Line", 0xFF112233, 2));
    line.AppendAnchor(transform, { 4, 60 });
    line.AppendAnchor(transform, { 12, 80 });
    line.IncreaseStep();
    line.IncreaseStep();
    line.OnSetCurrPoint(transform, { 3, 3 });

    Segments copy;
    // The copy has an item with the same Id beforehand, so the count of 1 at the end shows that
    // copying replaces it rather than adding a second.
    copy.GetParameterSet()->Add(PenItem(L"Line", 0xFF000000));
    EXPECT_EQ(copy.CopyFrom(line), 1u);
    // The copy has no owner and still gives the same record, so the owner is no part of it.
    EXPECT_EQ(copy.ToJson().toStyledString(), line.ToJson().toStyledString());
    // Checked by itself, because the current point does not show in the record compared above.
    EXPECT_EQ(copy.GetCurrPoint(), gePoint(3, 3));
    EXPECT_EQ(copy.GetParameterSet()->GetCount(), 1u);
}

TEST_F(EntityBase, DrawingOperationsNameTheirStylesByPublicIds)
{
    Segments line;
    Own(line);
    line.DrawLine(transform, canvas, { 1, 10 }, { 2, 20 }, 0, L"Line");
    // A triangle goes out as three DrawLine calls, and these carry the plain id while the single
    // line carries the owner's public one. That makes nine calls for the seven operations.
    line.DrawTriangle(transform, canvas, { 1, 10 }, { 2, 20 }, { 3, 10 }, L"Line");
    line.DrawHeroLine(transform, canvas, { 1, 10 }, L"Line");
    line.DrawVertLine(transform, canvas, { 1, 10 }, L"Line");
    // The style comes from the argument "1", and the one after it has no effect on the call.
    line.DrawText(transform, canvas, L"t", { 1, 10 }, L"1", L"ignored");
    line.FillPolygon(transform, canvas, { { 1, 10 }, { 2, 20 }, { 3, 10 } }, L"Fill");
    line.DrawRay(transform, canvas, { 1, 10 }, 0, L"Line");

    struct Expected {
        const wchar_t* op;
        const wchar_t* style;
    };
    const Expected expected[] = { { L"DrawLine", L"角度线_3.Line" }, { L"DrawLine", L"Line" },
                                  { L"DrawLine", L"Line" },         { L"DrawLine", L"Line" },
                                  { L"DrawHeroLine", L"角度线_3.Line" }, { L"DrawVertLine", L"角度线_3.Line" },
                                  { L"DrawText:t", L"角度线_3.1" },  { L"FillPolygon", L"角度线_3.Fill" },
                                  { L"DrawRay", L"角度线_3.Line" } };
    ASSERT_EQ(canvas->calls.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        // Compared by position, so the order of the operations above and of this table must stay
        // the same.
        EXPECT_EQ(canvas->calls[i].op, expected[i].op) << i;
        EXPECT_EQ(canvas->calls[i].style, expected[i].style) << i;
    }
    // Points reach the canvas in canvas pixels.
    EXPECT_EQ(canvas->calls[0].points[0], Canvas({ 1, 10 }));
    EXPECT_EQ(canvas->calls[7].points[2], Canvas({ 3, 10 }));
    // The ray's direction from the point towards (1, 10) moved along 0 by (1 + 10) / 2 bars.
    EXPECT_NEAR(canvas->calls[8].points[1].x, 0, 1e-9);
}

TEST_F(EntityBase, AnchorMarksTakeTheLineColourWithoutTouchingTheDefaultPen)
{
    // Remembered first, because the marks borrow a colour and must not write back into the pen it
    // came from.
    const DWORD defaultColour = PenColor(manager->GetPen(L"default"));
    Segments line;
    Own(line);
    line.AppendAnchor(transform, { 4, 60 });
    line.AppendAnchor(transform, { 12, 80 });
    for (const int mode : { 0, 4, -1 }) line.DrawAllAnchor(transform, canvas, mode);
    EXPECT_TRUE(canvas->calls.empty()) << "modes other than 1 to 3 draw nothing";

    // Without a pen of its own the line's colour is the default pen's, and it stays that.
    line.DrawAllAnchor(transform, canvas, 1);
    ASSERT_EQ(canvas->calls.size(), 2u);
    // All marks share the one style name Line_Anchor, without the owner's identity. Its pen takes
    // on the colour of the line drawn last.
    EXPECT_EQ(canvas->calls[0].style, L"Line_Anchor");
    EXPECT_EQ(canvas->calls[1].points[0], Canvas({ 12, 80 }));
    EXPECT_EQ(PenColor(manager->FindPen(L"Line_Anchor")), defaultColour);

    line.GetParameterSet()->Add(PenItem(L"Line", 0xFF0000FF, 2));
    for (const int mode : { 1, 2, 3 }) line.DrawAnchor(transform, canvas, { 4, 60 }, mode);
    // Two marks from the call before and one for each of the three modes.
    EXPECT_EQ(canvas->calls.size(), 5u);
    EXPECT_EQ(PenColor(manager->FindPen(L"Line_Anchor")), 0xFF0000FFu);
    EXPECT_EQ(PenColor(manager->GetPen(L"default")), defaultColour);
}

TEST_F(EntityBase, ScriptHitTestsWorkInCanvasPixels)
{
    Segments line;
    Own(line);
    // 10 canvas pixels a bar: bars 10 and 20 are 100 pixels apart.
    struct Case {
        // Each row is evaluated while the table is built. Expected misses are negated there, so
        // that every row has to be true and `what` names the one that is not.
        const char* what;
        bool hit;
    };
    // On the canvas these are (107, 100) and (207, 100). A point at bar 25 lies 50 pixels beyond
    // the end and is hit only when the segment is extended.
    const gePoint a(10, 100), b(20, 100);
    // The ellipse and arc rows use a box from (107, 50) to (207, 150), a circle of radius 50 about
    // (157, 100). Bar 15 at price 148 is 2 pixels inside the ring, and the centre is 50 away from
    // it. The half turn from 0 covers the upper side, so price 52 misses.
    const Case cases[] = {
        { "line beside", line.HitTestOnLine(transform, a, b, { 15, 107 }) },
        { "line beyond the end", !line.HitTestOnLine(transform, a, b, { 25, 100 }) },
        { "line extended beyond the end", line.HitTestOnLine(transform, a, b, { 25, 100 }, SegmentExtendEnd) },
        { "horizontal", line.HitTestOnHLine(transform, a, { 39, 107.5 }) },
        { "horizontal off", !line.HitTestOnHLine(transform, a, { 39, 108 }) },
        { "vertical", line.HitTestOnVLine(transform, a, { 10, 0 }) },
        { "vertical off", !line.HitTestOnVLine(transform, a, { 11, 0 }) },
        { "ray ahead", line.HitTestOnRay(transform, a, 0, { 35, 103 }) },
        { "ray behind", !line.HitTestOnRay(transform, a, 0, { 5, 100 }) },
        { "ellipse ring", line.HitTestOnEllipse(transform, { 10, 50 }, { 20, 150 }, { 15, 148 }) },
        { "ellipse centre", !line.HitTestOnEllipse(transform, { 10, 50 }, { 20, 150 }, { 15, 100 }) },
        { "arc", line.HitTestOnArc(transform, { 10, 50 }, { 20, 150 }, 0, M_PI, { 15, 148 }) },
        { "arc outside the sweep", !line.HitTestOnArc(transform, { 10, 50 }, { 20, 150 }, 0, M_PI, { 15, 52 }) },
        { "polygon inside", line.HitTestOnPolygon(transform, { { 10, 50 }, { 20, 50 }, { 15, 150 } }, { 15, 80 }) },
        { "polygon outside", !line.HitTestOnPolygon(transform, { { 10, 50 }, { 20, 50 }, { 15, 150 } }, { 30, 80 }) },
        { "empty polygon", !line.HitTestOnPolygon(transform, {}, { 15, 80 }) },
        { "label box", line.HitTestOnLabel(transform, a, b, L"label", L"1", 0, { 11, 95 }) },
        { "label far", !line.HitTestOnLabel(transform, a, b, L"label", L"1", 0, { 30, 20 }) },
        { "label kind 3", !line.HitTestOnLabel(transform, a, b, L"label", L"1", 3, { 10, 100 }) },
        { "polyline in canvas", EntityImplBase::HitTestOnPLineInCvs({ { 0, 0 }, { 100, 0 }, { 100, 100 } }, { 95, 50 }) },
        { "polyline open", !EntityImplBase::HitTestOnPLineInCvs({ { 0, 0 }, { 100, 0 }, { 100, 100 } }, { 50, 50 }) },
    };
    for (const Case& c : cases) EXPECT_TRUE(c.hit) << c.what;
}

TEST_F(EntityBase, AnImageIsHitOverTheRectangleItIsDrawnIn)
{
    Segments line;
    Own(line);
    // A 30 × 20 picture at bar (10, 100): canvas x 107 to 137, and downwards on the screen from y 100.
    manager->AddImage(L"角度线_3.Arrow", std::make_shared<Gdiplus::Bitmap>(30, 20));
    const gePoint at(10, 100);
    struct Case {
        gePoint canvas;
        bool hit;
    };
    // The rectangle covers x 107 to 137 and y 80 to 100, with a margin on each side: 143 is 6
    // beyond the right edge and hits, 146 is 9 beyond and misses. Likewise 73 is 7 below the lower
    // edge and 71 is 9 below it.
    const Case cases[] = { { { 120, 90 }, true },   { { 143, 85 }, true },  { { 146, 90 }, false },
                           { { 100, 100 }, true },  { { 98, 100 }, false }, { { 120, 73 }, true },
                           { { 120, 71 }, false },  { { 120, 107 }, true }, { { 120, 109 }, false } };
    for (const Case& c : cases)
        EXPECT_EQ(line.HitTestOnImage(transform, at, L"Arrow", Bar(c.canvas)), c.hit) << c.canvas.x << "," << c.canvas.y;
    EXPECT_FALSE(line.HitTestOnImage(transform, at, L"Missing", Bar({ 120, 90 }))) << "no image, no area";
}

TEST_F(EntityBase, InstructionsGoOutWithTheirTextMembers)
{
    // Added before the call, so the instructions are recorded here and can be compared.
    const auto instructions = stage.Add<frametest::RecordingInstructSvc>();
    Segments line;
    {
        Veko::Python::GilGuard gil;
        PyObject* name = PyUnicode_FromString("KLineRepaint");
        // Holds one text and one number. Only text values are passed on, so Count is left out of
        // the parameters.
        PyObject* params = Py_BuildValue("{s:s,s:i}", "PaintMode", "RepaintTop", "Count", 3);
        PyObject* extra = Py_BuildValue("{s:s}", "CallLater", "false");
        PyObject* number = PyLong_FromLong(7);
        line.CallInstruct(name, params, extra);
        line.CallInstruct(number, params, extra);
        // Neither argument is a dictionary here. The instruction still runs, with both sets of
        // parameters empty.
        line.CallInstruct(name, number, Py_None);
        // CallInstruct takes over no references, so each object made here is released here, while
        // the lock is still held.
        Py_DECREF(name);
        Py_DECREF(params);
        Py_DECREF(extra);
        Py_DECREF(number);
    }
    ASSERT_EQ(instructions->executed.size(), 2u) << "a name that is no text runs nothing";
    EXPECT_EQ(instructions->executed[0].name, L"KLineRepaint");
    EXPECT_EQ(instructions->executed[0].params, (Veko::Interface::InstructParams { { L"PaintMode", L"RepaintTop" } }));
    EXPECT_EQ(instructions->executed[0].extra, (Veko::Interface::InstructParams { { L"CallLater", L"false" } }));
    EXPECT_TRUE(instructions->executed[1].params.empty());
    EXPECT_TRUE(instructions->executed[1].extra.empty());
}

TEST_F(EntityBase, ScriptsReadAndWriteTheRecordAsPythonObjects)
{
    Segments line;
    line.AppendAnchor(transform, { 4, 60 });
    Segments back;
    {
        Veko::Python::GilGuard gil;
        PyObject* record = line.PyToJson();
        // A failed conversion would give null, which must not reach the calls below. Leaving the
        // test at this point still releases the lock through the guard.
        ASSERT_NE(record, nullptr);
        ASSERT_TRUE(PyDict_Check(record));
        EXPECT_TRUE(back.PyFromJson(record));
        // The caller owns the dictionary it was given and releases it after use.
        Py_DECREF(record);
        PyObject* notARecord = PyLong_FromLong(3);
        EXPECT_TRUE(back.PyFromJson(notARecord)) << "a scalar reads as an empty record";
        Py_DECREF(notARecord);
    }
    // One anchor from the dictionary and none from the scalar: reading appends, so a wrongly read
    // second record would show here.
    EXPECT_EQ(back.GetAnchorCounter(), 1u);
    EXPECT_EQ(back.GetAnchors()[0].user.DateTime, VirDate(2024, 1, 5));
}

}  // namespace
