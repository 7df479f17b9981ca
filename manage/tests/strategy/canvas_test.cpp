// The strategy canvas: outputs by name, what each drawing writes into its record, the values of
// value descriptions, copies for the chart, and input that is wrong, huge or out of range.
#include <gtest/gtest.h>

#include <cmath>
#include <atomic>
#include <limits>
#include <thread>

#include "manage/canvas/Canvas.h"
#include "platform/codec.h"

namespace strategytest {

namespace {

using Veko::Strategy::Canvas;

// The chart's holder: a record of its own, freed with it.
class Holder final : public Veko::Strategy::OutputDataObj {
public:
    // Hands out the address of the holder's own record, which the canvas fills. The pointer is
    // good for as long as the holder lives.
    _outputdata* GetRecord() override { return &record; }
    _outputdata record;
};

// The tagged form the canvas reads values from. The types used in these tests are 2 for an
// integer, 4 for a double, 5 for a text and 6 for an unsigned 32-bit value.
Json::Value Value(int type, Json::Value value)
{
    Json::Value description(Json::objectValue);
    description[L"Type"] = type;
    description[L"Value"] = std::move(value);
    return description;
}

Json::Value Numbers(std::initializer_list<double> values)
{
    Json::Value data(Json::arrayValue);
    for (const double v : values) data.append(Value(4, v));
    return data;
}

// Takes the high first and then open, low and close, the order in which the record stores them.
Json::Value Bar(double high, double open, double low, double close)
{
    Json::Value bar(Json::objectValue);
    bar[L"High"] = Value(4, high);
    bar[L"Open"] = Value(4, open);
    bar[L"Low"] = Value(4, low);
    bar[L"Close"] = Value(4, close);
    return bar;
}

// The members in `more` are written last, so one named XIndex or YValue would replace the first
// two.
Json::Value At(int x, double y, std::initializer_list<std::pair<const wchar_t*, Json::Value>> more = {})
{
    Json::Value data(Json::objectValue);
    data[L"XIndex"] = x;
    data[L"YValue"] = y;
    for (const auto& [key, value] : more) data[key] = value;
    return data;
}

// The output at `index`, copied as the chart copies it.
class Copied {
public:
    // The copy is taken here, once. Drawings made later do not show in it, which lets a test
    // compare an output before and after. An index that is refused leaves `found` false.
    Copied(Canvas& canvas, int index) { found = canvas.CopyOutput(holder, index); }
    const _outputdata& operator*() const { return holder.record; }
    const _outputdata* operator->() const { return &holder.record; }
    // The index is not checked here or in Further, so it must lie below the record's count or
    // further length.
    double Value(int i) const { return holder.record.values[i].AsDouble(); }
    const CalcParam& Further(int i) const { return holder.record.further[i]; }

    Holder holder;
    bool found { false };
};

TEST(StrategyCanvas, AFirstDrawingMakesTheOutputAndTheNextRewritesIt)
{
    Canvas canvas;
    EXPECT_EQ(canvas.GetOutputCount(), 0);
    canvas.DrawLine(L"MA", Numbers({ 1, 2, 3 }), 1, 2, 0x0000FF, 3);
    ASSERT_EQ(canvas.GetOutputCount(), 1);
    // The second drawing replaces the scalars as well as the values: kind 1 becomes 5, width 2
    // becomes 1, and three values become two.
    canvas.DrawLine(L"MA", Numbers({ 7, 8 }), 5, 1, 0x00FF00, 0);
    EXPECT_EQ(canvas.GetOutputCount(), 1);
    canvas.DrawLine(L"VOL", Numbers({ 1 }), 1, 1, 0xFFFFFFFFu, 255);
    EXPECT_EQ(canvas.GetOutputCount(), 2);
    const Copied ma(canvas, 0);
    ASSERT_TRUE(ma.found);
    EXPECT_STREQ(ma->name, "MA");
    EXPECT_EQ(ma->kind, 5);
    EXPECT_EQ(ma->width, 1);
    EXPECT_EQ(ma->colour, 0x00FF00);
    EXPECT_EQ(ma->decimals, 0);
    EXPECT_EQ(ma->count, 2u);
    EXPECT_DOUBLE_EQ(ma.Value(1), 8.0);
    const Copied vol(canvas, 1);
    EXPECT_STREQ(vol->name, "VOL");
    // The colour is passed as unsigned 0xFFFFFFFF and read back as a signed number, which gives
    // -1.
    EXPECT_EQ(vol->colour, -1) << "the chart's default colour";
    // The record's other fields keep their defaults.
    EXPECT_EQ(vol->halign, 0);
    EXPECT_EQ(vol->valign, 1);
    EXPECT_EQ(vol->fontSize, 255);
    EXPECT_EQ(vol->furtherLength, 0u);
    // With two outputs the valid indexes are 0 and 1. Both the first one past the end and a
    // negative one must be refused.
    EXPECT_FALSE(Copied(canvas, 2).found);
    EXPECT_FALSE(Copied(canvas, -1).found);
}

TEST(StrategyCanvas, DataThatIsNoArrayOrEmptyChangesOnlyTheScalars)
{
    Canvas canvas;
    canvas.DrawLine(L"L", Numbers({ 1, 2, 3 }), 1, 1, 1, 1);
    // Neither an empty array nor a text touches the values, but kind, width, colour and decimals
    // are written all the same.
    canvas.DrawLine(L"L", Json::Value(Json::arrayValue), 9, 4, 2, 7);
    canvas.DrawLine(L"L", Json::Value(L"not an array"), 9, 4, 2, 7);
    const Copied line(canvas, 0);
    EXPECT_EQ(line->kind, 9);
    EXPECT_EQ(line->width, 4);
    EXPECT_EQ(line->colour, 2);
    EXPECT_EQ(line->decimals, 7);
    ASSERT_EQ(line->count, 3u);
    EXPECT_DOUBLE_EQ(line.Value(2), 3.0);
    // The same holds for bars: given an object and not an array, the output becomes a K-line while
    // its three old values stay.
    canvas.DrawKLine(L"L", Json::Value(Json::objectValue));
    EXPECT_EQ(Copied(canvas, 0)->kind, Canvas::KLineKind);
    EXPECT_EQ(Copied(canvas, 0)->count, 3u);
}

TEST(StrategyCanvas, KLinesKeepTheHighsFirstAndOpensLowsClosesAfter)
{
    Canvas canvas;
    Json::Value bars(Json::arrayValue);
    bars.append(Bar(10, 1, 0, 5));
    bars.append(Bar(11, 2, 1, 6));
    Json::Value partial(Json::objectValue);
    // A bar with nothing but a high still takes a place in each of the four columns.
    partial[L"High"] = Value(4, 12);
    bars.append(partial);
    canvas.DrawKLine(L"K", bars);
    const Copied k(canvas, 0);
    EXPECT_EQ(k->kind, 17);
    ASSERT_EQ(k->count, 3u);
    // Three bars with three further columns make nine. Bar i has its open at i, its low at 3 + i
    // and its close at 6 + i, so the second bar's close of 6 is at index 7.
    ASSERT_EQ(k->furtherLength, 9u);
    EXPECT_DOUBLE_EQ(k.Value(0), 10);
    EXPECT_DOUBLE_EQ(k.Value(2), 12);
    EXPECT_DOUBLE_EQ(k.Further(0).AsDouble(), 1);  // opens
    EXPECT_DOUBLE_EQ(k.Further(1).AsDouble(), 2);
    EXPECT_EQ(k.Further(2).type, CalcParam::Empty) << "a missing member gives an empty value";
    EXPECT_DOUBLE_EQ(k.Further(3).AsDouble(), 0);  // lows
    EXPECT_DOUBLE_EQ(k.Further(4).AsDouble(), 1);
    EXPECT_DOUBLE_EQ(k.Further(6).AsDouble(), 5);  // closes
    EXPECT_DOUBLE_EQ(k.Further(7).AsDouble(), 6);
    // Bar lines share the layout and differ from K-lines in their kind.
    canvas.DrawBarLine(L"B", bars);
    EXPECT_EQ(Copied(canvas, 1)->kind, 12);
    EXPECT_EQ(Copied(canvas, 1)->furtherLength, 9u);
}

TEST(StrategyCanvas, TextsGrowTheirArraysToTheirPositionAndKeepOneOffset)
{
    Canvas canvas;
    // Position 4 needs five values, 0 to 4. The further column is one longer, with a text for each
    // position and the offset in its last place, index 5.
    canvas.DrawText(L"T", At(4, 1.5, { { L"YOffset", 3 }, { L"Text", L"买入" } }), 0, 0, 0, 0);
    {
        const Copied t(canvas, 0);
        EXPECT_EQ(t->kind, 21);
        ASSERT_EQ(t->count, 5u);
        ASSERT_EQ(t->furtherLength, 6u);
        EXPECT_EQ(t->values[0].type, CalcParam::Empty);
        EXPECT_DOUBLE_EQ(t.Value(4), 1.5);
        EXPECT_EQ(t.Further(4).type, CalcParam::Text);
        // The record holds its texts in the ANSI code page, so they are converted back before they
        // are compared.
        EXPECT_EQ(platform::AnsiToWide(t.Further(4).TextOrEmpty()), L"买入");
        EXPECT_EQ(t.Further(5).type, CalcParam::Int);
        EXPECT_EQ(t.Further(5).AsInt32(), 3);
    }
    // Position 2 lies inside the arrays, so they keep their length and the text at 4 stays. The
    // offset in the last place is overwritten, and with it the offset of the earlier text.
    canvas.DrawText(L"T", At(2, 0.5, { { L"YOffset", -2 }, { L"Text", L"卖出" } }), 0, 0, 0, 0);
    const Copied t(canvas, 0);
    EXPECT_EQ(t->count, 5u);
    EXPECT_EQ(t->furtherLength, 6u);
    EXPECT_EQ(platform::AnsiToWide(t.Further(2).TextOrEmpty()), L"卖出");
    EXPECT_EQ(platform::AnsiToWide(t.Further(4).TextOrEmpty()), L"买入");
    EXPECT_EQ(t.Further(5).AsInt32(), -2) << "one offset for all";
    // Further out, the offset moves to the new last place.
    canvas.DrawText(L"T", At(7, 2.0, { { L"Text", L"x" } }), 0, 0, 0, 0);
    // Position 7 makes eight values and nine further places. The offset, absent from this drawing
    // and so 0, is at index 8; index 5, where the old one was, now belongs to position 5 and must
    // be empty.
    const Copied grown(canvas, 0);
    EXPECT_EQ(grown->count, 8u);
    ASSERT_EQ(grown->furtherLength, 9u);
    EXPECT_EQ(grown.Further(8).AsInt32(), 0);
    EXPECT_EQ(grown.Further(5).type, CalcParam::Empty);
}

TEST(StrategyCanvas, NumbersPutTheNumberAtTheirPositionAndThePrecisionLast)
{
    Canvas canvas;
    canvas.DrawNumber(L"N", At(1, 3.0, { { L"Number", 12.345 }, { L"Precision", 2 }, { L"YOffset", 9 } }), 0, 0, 0, 0);
    const Copied n(canvas, 0);
    EXPECT_EQ(n->kind, 19);
    // Position 1 gives two values and three further places. The last one takes the precision,
    // where a text output has its offset, so the 9 given as YOffset does not appear there.
    ASSERT_EQ(n->furtherLength, 3u);
    EXPECT_DOUBLE_EQ(n.Further(1).AsDouble(), 12.345);
    EXPECT_EQ(n.Further(2).type, CalcParam::Int);
    EXPECT_EQ(n.Further(2).AsInt32(), 2);
}

TEST(StrategyCanvas, APictureOutputShowsOneFile)
{
    Canvas canvas;
    canvas.DrawBmp(L"P", At(3, 1.0, { { L"FileName", L"a.bmp" }, { L"YOffset", 4 } }));
    canvas.DrawBmp(L"P", At(1, 2.0, { { L"FileName", L"b.bmp" }, { L"YOffset", 5 } }));
    const Copied p(canvas, 0);
    EXPECT_EQ(p->kind, 14);
    // The values grow to position 3 and are not cut when the second picture goes to position 1, so
    // both heights remain.
    EXPECT_EQ(p->count, 4u);
    EXPECT_DOUBLE_EQ(p.Value(3), 1.0);
    EXPECT_DOUBLE_EQ(p.Value(1), 2.0);
    // The further column does not follow the positions here: one place for the file name and one
    // for the offset, both overwritten by the second drawing.
    ASSERT_EQ(p->furtherLength, 2u);
    EXPECT_STREQ(p.Further(0).TextOrEmpty(), "b.bmp");
    EXPECT_EQ(p.Further(1).AsInt32(), 5);
    canvas.DrawIcon(L"I", At(0, 1.0, { { L"FileName", L"i.ico" } }));
    EXPECT_EQ(Copied(canvas, 1)->kind, 16);
    // A text output turned into a picture keeps two places only.
    canvas.DrawText(L"P2", At(5, 1.0, { { L"Text", L"t" } }), 0, 0, 0, 0);
    // The text at position 5 had made six values and seven further places. The picture cuts the
    // further column to two and leaves the six values.
    canvas.DrawBmp(L"P2", At(0, 1.0, { { L"FileName", L"c.bmp" } }));
    EXPECT_EQ(Copied(canvas, 2)->furtherLength, 2u);
    EXPECT_EQ(Copied(canvas, 2)->count, 6u);
}

TEST(StrategyCanvas, ValueDescriptionsGiveTaggedValues)
{
    using Veko::Strategy::VekoVarFromJson;
    EXPECT_EQ(VekoVarFromJson(Json::Value()).type, CalcParam::Empty);
    EXPECT_EQ(VekoVarFromJson(Value(2, 7)).AsInt32(), 7);
    EXPECT_EQ(VekoVarFromJson(Value(2, 1.5)).AsInt32(), 0) << "not an integer";
    // 4294967296 is 2 to the power of 32, one more than 32 bits can hold. It gives 0 and is not
    // cut to its low bits or to a limit.
    EXPECT_EQ(VekoVarFromJson(Value(2, 4294967296.0)).AsInt32(), 0) << "beyond 32 bits";
    EXPECT_DOUBLE_EQ(VekoVarFromJson(Value(4, 7)).AsDouble(), 7.0);
    EXPECT_EQ(VekoVarFromJson(Value(6, 12)).type, CalcParam::Value32);
    EXPECT_EQ(VekoVarFromJson(Value(6, 12)).AsUint32(), 12u);
    // A text description whose value is a number keeps the tag Text and holds an empty text. The
    // caller owns that text, hence the release after the checks.
    CalcParam text = VekoVarFromJson(Value(5, 12));
    EXPECT_EQ(text.type, CalcParam::Text);
    EXPECT_STREQ(text.TextOrEmpty(), "");
    CalcParamRelease(text);
    const CalcParam three = VekoVarFromJson(Value(3, 1.5));
    // This type keeps its tag, but its value is not taken over: the payload stays zero though the
    // description says 1.5.
    EXPECT_EQ(three.type, 3);
    // Not a number and the two infinities pass as doubles in the description but must not reach
    // the record as such.
    for (const unsigned char byte : three.payload) EXPECT_EQ(byte, 0);
    for (const double odd : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity() })
        EXPECT_EQ(VekoVarFromJson(Value(4, odd)).type, CalcParam::Empty) << "written as an empty value";
}

TEST(StrategyCanvas, CopiesKeepTheirValuesWhenTheStrategyRedraws)
{
    Canvas canvas;
    Json::Value data(Json::arrayValue);
    data.append(Value(5, L"first"));
    canvas.DrawLine(L"S", data, 1, 1, 1, 1);
    // Goes to the same output as the line, so the text drawn before at place 0 gives way to the
    // height 1.0 and "kept" goes to the further column.
    canvas.DrawText(L"S", At(0, 1.0, { { L"Text", L"kept" } }), 0, 0, 0, 0);
    Copied before(canvas, 0);
    data[0] = Value(5, L"second");
    canvas.DrawLine(L"S", data, 1, 1, 1, 1);
    canvas.DrawText(L"S", At(0, 1.0, { { L"Text", L"new" } }), 0, 0, 0, 0);
    // The copy has texts of its own. Had it shared the canvas's, redrawing would have changed or
    // freed them under it.
    EXPECT_STREQ(before.Further(0).TextOrEmpty(), "kept");
    const Copied after(canvas, 0);
    EXPECT_STREQ(after.Further(0).TextOrEmpty(), "new");
    // A copy into a holder that held another record lets that record's columns go first.
    canvas.CopyOutput(before.holder, 0);
    EXPECT_STREQ(before.Further(0).TextOrEmpty(), "new");
}

TEST(StrategyCanvas, LongNamesAreCutAtACharactersEnd)
{
    // Seventeen letters are cut to fifteen bytes.
    EXPECT_EQ(Veko::Strategy::OutputNameOf(L"ABCDEFGHIJKLMNOPQ"), "ABCDEFGHIJKLMNO");
    // Eight Chinese characters are sixteen bytes: seven fit.
    EXPECT_EQ(platform::AnsiToWide(Veko::Strategy::OutputNameOf(L"一二三四五六七八")), L"一二三四五六七");
    // The limit of fifteen bytes is met exactly: one for the letter and two for each of seven
    // characters. The eighth would need seventeen.
    EXPECT_EQ(platform::AnsiToWide(Veko::Strategy::OutputNameOf(L"a一二三四五六七八")), L"a一二三四五六七");
    Canvas canvas;
    canvas.DrawLine(L"一二三四五六七八", Numbers({ 1 }), 1, 1, 1, 1);
    // Differs from the first name in the eighth character, which the cut removes. Both records
    // therefore carry the same short name and yet are separate outputs.
    canvas.DrawLine(L"一二三四五六七九", Numbers({ 2 }), 1, 1, 1, 1);
    EXPECT_EQ(canvas.GetOutputCount(), 2) << "outputs are told apart by their whole names";
    EXPECT_EQ(std::string(Copied(canvas, 0)->name), Veko::Strategy::OutputNameOf(L"一二三四五六七八"));
}

TEST(StrategyCanvas, ElementsThatAreNoObjectsRaiseTheJsonErrorAndLeaveTheLockFree)
{
    Canvas canvas;
    canvas.DrawLine(L"L", Numbers({ 1, 2, 3, 4 }), 1, 1, 1, 1);
    Json::Value data = Numbers({ 10, 20 });
    // The third element is a plain number and not a description, so the drawing fails at index 2
    // after 10 and 20 were written.
    data.append(5);
    data.append(Value(4, 40));
    try {
        canvas.DrawLine(L"L", data, 1, 1, 1, 1);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("requires objectValue or nullValue"), std::string::npos) << error.what();
    }
    {
        const Copied line(canvas, 0);
        // Four is both the old count and the new one, so the values are what shows the
        // replacement: 20 at index 1, and nothing left of the old 3 and 4.
        ASSERT_EQ(line->count, 4u) << "the array was replaced before the failure";
        EXPECT_DOUBLE_EQ(line.Value(1), 20.0);
        EXPECT_EQ(line->values[2].type, CalcParam::Empty);
        // Never reached, since the error came one element earlier, so the 40 is missing.
        EXPECT_EQ(line->values[3].type, CalcParam::Empty);
    }
    Json::Value bars(Json::arrayValue);
    bars.append(Bar(1, 1, 1, 1));
    bars.append(Json::Value());  // null reads as an element without members
    bars.append(Json::Value(L"bar"));
    try {
        canvas.DrawKLine(L"K", bars);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
        // Bars fail in another Json access than line values do, so a different part of the message
        // is looked for.
        EXPECT_NE(std::string(error.what()).find("resolveReference"), std::string::npos) << error.what();
    }
    const Copied k(canvas, 1);
    // The columns had been sized for all three bars before the third one failed; the first bar's
    // values are in place.
    EXPECT_EQ(k->count, 3u);
    EXPECT_DOUBLE_EQ(k.Value(0), 1.0);
    EXPECT_EQ(k->values[1].type, CalcParam::Empty);
    canvas.DrawLine(L"after", Numbers({ 1 }), 1, 1, 1, 1);
    EXPECT_EQ(canvas.GetOutputCount(), 3) << "the lock was let go";
}

TEST(StrategyCanvas, PositionsOutOfRangeAreRefused)
{
    Canvas canvas;
    canvas.DrawText(L"T", At(1, 1.0, { { L"Text", L"t" } }), 0, 0, 0, 0);
    // One position below the range, one where adding one for the length would overflow a 32-bit
    // integer, and 2 to the power of 20, the first position past the limit.
    for (const double x : { -1.0, 2147483647.0, 1048576.0 }) {
        // Carries the members of texts, numbers and pictures together, so the four calls below can
        // share it and differ in nothing but the kind of drawing.
        Json::Value data = At(0, 2.0, { { L"Text", L"far" }, { L"FileName", L"f" }, { L"Number", 1 } });
        data[L"XIndex"] = x;
        canvas.DrawText(L"T", data, 0, 0, 0, 0);
        canvas.DrawNumber(L"T", data, 0, 0, 0, 0);
        canvas.DrawBmp(L"T", data);
        canvas.DrawIcon(L"new", data);
    }
    EXPECT_EQ(canvas.GetOutputCount(), 1) << "no output made";
    const Copied t(canvas, 0);
    // A refused position must leave the scalars alone too. The number and picture drawings would
    // otherwise have changed this kind to 19 or 14.
    EXPECT_EQ(t->kind, 21);
    EXPECT_EQ(t->count, 2u);
    EXPECT_EQ(t->furtherLength, 3u);
    // The last position allowed, which gives 1048576 values.
    canvas.DrawText(L"T", At(1048575, 1.0, { { L"Text", L"last" } }), 0, 0, 0, 0);
    EXPECT_EQ(Copied(canvas, 0)->count, 1048576u);
}

TEST(StrategyCanvas, AMillionValuesAreDrawnAndCopied)
{
    Canvas canvas;
    // Nulls read as empty values; the last a number.
    Json::Value data(Json::arrayValue);
    for (int i = 0; i < 999999; ++i) data.append(Json::Value());
    // One known number at the very end: a copy that stopped short or was shifted by a place would
    // not have it at index 999999.
    data.append(Value(4, 499999.5));
    canvas.DrawLine(L"big", data, 1, 1, 1, 1);
    const Copied big(canvas, 0);
    ASSERT_EQ(big->count, 1000000u);
    EXPECT_EQ(big->values[0].type, CalcParam::Empty);
    EXPECT_DOUBLE_EQ(big.Value(999999), 499999.5);
}

TEST(StrategyCanvas, DrawingAndCopyingFromSeveralThreadsSeeWholeOutputs)
{
    Canvas canvas;
    std::atomic<bool> stop { false };
    std::vector<std::thread> drawers;
    // Each thread rewrites a line output of its own, while the text output is drawn by all three.
    for (int t = 0; t < 3; ++t)
        drawers.emplace_back([&, t] {
            for (int round = 0; !stop.load(); ++round) {
                Json::Value data(Json::arrayValue);
                // The fifty values of a drawing carry the same round number, so a copy that mixes
                // two rounds can be recognised by values that differ.
                for (int i = 0; i < 50; ++i) data.append(Value(5, std::to_wstring(round)));
                canvas.DrawLine(L"line" + std::to_wstring(t), data, 1, 1, 1, 1);
                canvas.DrawText(L"text", At(round % 7, 1.0, { { L"Text", L"t" } }), 0, 0, 0, 0);
            }
        });
    bool whole = true;
    for (int copies = 0; copies < 2000 && whole; ++copies) {
        // One holder takes the outputs in turn, so copying into a holder that is already filled is
        // exercised here as well.
        Holder holder;
        // The count may grow before the copies are made. That does no harm, as the outputs counted
        // here are still there.
        const int count = canvas.GetOutputCount();
        for (int i = 0; i < count; ++i) {
            whole = whole && canvas.CopyOutput(holder, i);
            const _outputdata& record = holder.record;
            // The text output is skipped because its length varies with the positions drawn so
            // far, from one value to seven.
            if (record.kind == 21) continue;
            whole = whole && record.count == 50u;
            // A whole rewrite: every value of one round.
            for (std::uint32_t v = 1; whole && v < record.count; ++v)
                whole = std::string(record.values[v].TextOrEmpty()) == record.values[0].TextOrEmpty();
        }
    }
    // Set before joining, since the drawers loop until they see it. They also use the canvas by
    // reference, so they have to be finished before it goes.
    stop = true;
    for (auto& drawer : drawers) drawer.join();
    // Checked after the join and not inside the loop: a fatal assertion there would leave the
    // function with threads still running.
    EXPECT_TRUE(whole);
}

}  // namespace

}  // namespace strategytest
