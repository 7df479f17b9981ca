// Output records of drawing functions and line styles: kinds, columns, constant rows and types.
#include "QRCalcFeeder.h"
#include "QRCalcFormulas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using qrcalctest::BarsOfCloses;
using qrcalctest::Cell;
using qrcalctest::ColumnValues;
using qrcalctest::FormulaFolder;
using qrcalctest::TestFeeder;

namespace calc_drawing_test {

// Runs formulas through the whole engine and compares the output records, cell by cell, with
// values worked out by hand. The fixture loads one formula of 23 statements, feeds six bars and
// calculates once, so its tests read the same records, statement n giving record n. A record's
// column 0 holds one value per bar. Further columns hold either more per-bar values or constants
// stacked from row 0 down. NaN, named E here, stands for an empty cell in expected columns. The
// input must be given before a calculation, and the last test builds its own folder and engine for
// line styles.
const double E = std::nan("");

// Closes 1..6; the condition C > 3 holds on the last three bars.
const char* const Drawings =
    "UP: UPARROW(C > 3, H + 1);\n"
    "DOWNARROW(C > 3, L - 1), style outline;\n"
    "OHLCBARS(H, O, L, C + 1);\n"
    "K: CANDLES(H, O, L, C);\n"
    "BKBITMAP(C > 3, \"back.bmp\");\n"
    "BITMAP(C > 3, C, \"pic.bmp\", 4);\n"
    "ICON(C > 3, C, 5, -2);\n"
    "GRADIENT(#FF0000, #0000FF, 1);\n"
    "TWOPOINT(C > 3, C, 2);\n"
    "NUMBER(C > 3, C, C * 2, 1);\n"
    "TEXT(C > 3, C, \"tx\", 7);\n"
    "RAYS(C > 3, C, 0.5, 2, 10);\n"
    "FILL(C > 3, C, C - 1);\n"
    "COLORLINE(C, IF(C > 3, #00FF00, -1));\n"
    "BOXES(C > 3, C, C - 1, 8, 2);\n"
    "VLINES(C > 4, 3);\n"
    "BGCOLUMNS(C > 3, #010203, #040506);\n"
    "FIXTEXT(C > 5, \"fixed\", 1, 0.5, 0.25);\n"
    "VOLPROFILE(C);\n"
    "SOUND(C > 5, \"ding.wav\");\n"
    "SENDMAIL(C > 5, \"subject\", \"body\");\n"
    "ALERT(C > 5);\n"
    "FILL(C > 4, C, C + 1, #102030);\n";

// The members are built in the order they are declared, so the folder has loaded the catalogue
// before SetUp looks up the id of D.
class DrawingRecords : public testing::Test {
protected:
    void SetUp() override
    {
        feeder.bars = BarsOfCloses({ 1, 2, 3, 4, 5, 6 });
        // A fatal failure in SetUp skips the test body, so no test reads records that were never
        // calculated. TearDown still runs and frees them.
        ASSERT_TRUE(engine.InputData(feeder.market, feeder.code.c_str(), 0, 7, &feeder, 0, 0, nullptr, 0, 0));
        ASSERT_TRUE(engine.Calc(FormulaFolder::Id("D"), outputs));
    }
    void TearDown() override { CalcInterface::DestroyOutObject(&outputs); }

    // The marker keeps a number or an empty cell from passing as an empty text.
    static std::string TextOf(const CalcParam& v) { return v.type == CalcParam::Text ? v.TextOrEmpty() : "<not text>"; }
    void ExpectColumn(int line, int k, const std::vector<double>& expected)
    {
        const std::vector<double> got = ColumnValues(outputs[line], k);
        EXPECT_TRUE(qrcalctest::SameSeries(got, expected)) << "line " << line << " column " << k << ": " << qrcalctest::Show(got);
    }
    // Type and value are checked apart, because the conversion to double makes an Int 5 and a
    // Double 5 equal.
    void ExpectCell(int line, int k, int r, std::uint8_t type, double value)
    {
        const CalcParam& v = Cell(outputs[line], k, r);
        EXPECT_EQ(v.type, type) << "line " << line << " column " << k << " row " << r;
        EXPECT_DOUBLE_EQ(CalcParamToDouble(v), value) << "line " << line << " column " << k << " row " << r;
    }
    // Checks rows r up to the last bar, which shows that the constants end there and nothing else
    // was written below them.
    void ExpectEmptyFrom(int line, int k, int r)
    {
        for (std::uint32_t i = r; i < outputs[line].count; ++i)
            EXPECT_EQ(Cell(outputs[line], k, i).type, CalcParam::Empty) << "line " << line << " column " << k << " row " << i;
    }

    FormulaFolder folder { qrcalctest::Formulas { { "D", Drawings } } };
    TestFeeder feeder;
    CalcInterface engine;
    _outputdata* outputs { CalcInterface::CreateOutObject() };
};

TEST_F(DrawingRecords, KindsAndPerBarColumns)
{
    // One kind per statement, in the order of the formula. FILL stands at 12 and again at 22, with
    // and without a colour of its own, and has kind 22 both times.
    const int kinds[] = { 8, 11, 12, 17, 13, 14, 16, 15, 18, 19, 21, 20, 22, 23, 25, 26, 28, 27, 31, 32, 37, 36, 22 };
    for (int line = 0; line < 23; ++line) {
        EXPECT_EQ(outputs[line].kind, kinds[line]) << "line " << line;
        EXPECT_EQ(outputs[line].count, 6u) << "line " << line;
        EXPECT_EQ(outputs[line].colour, -1) << "line " << line;
    }
    // The record after the last statement stays unused, which its count of 0 tells.
    EXPECT_EQ(outputs[23].count, 0u);
    EXPECT_STREQ(outputs[0].name, "UP");
    EXPECT_STREQ(outputs[1].name, "");

    // H + 1 on the closes 4, 5 and 6 gives 5, 6 and 7. The bars have equal open, high, low and
    // close, as the candle columns below confirm.
    ExpectColumn(0, 0, { E, E, E, 5, 6, 7 });            // the tip at the price where the condition holds
    ExpectColumn(1, 0, { E, E, E, 3, 4, 5 });
    ExpectColumn(2, 3, { 2, 3, 4, 5, 6, 7 });            // high, open, low, close
    for (int k = 0; k < 4; ++k) ExpectColumn(3, k, { 1, 2, 3, 4, 5, 6 });
    ExpectColumn(5, 0, { E, E, E, 4, 5, 6 });
    ExpectColumn(9, 0, { E, E, E, 4, 5, 6 });
    ExpectColumn(9, 1, { 2, 4, 6, 8, 10, 12 });
    ExpectColumn(11, 1, { 0.5, 0.5, 0.5, 0.5, 0.5, 0.5 });
    ExpectColumn(12, 0, { E, E, E, -1, -1, -1 });        // filled positions keep the line's colour
    ExpectColumn(12, 1, { 1, 2, 3, 4, 5, 6 });
    ExpectColumn(12, 2, { 0, 1, 2, 3, 4, 5 });
    // Colours are kept with red in the lowest byte, so #102030 becomes 0x302010. The condition C >
    // 4 leaves just the last two bars filled.
    ExpectColumn(22, 0, { E, E, E, E, 0x302010, 0x302010 });
    ExpectColumn(13, 1, { -1, -1, -1, 0x00FF00, 0x00FF00, 0x00FF00 });
    ExpectColumn(14, 0, { E, E, E, 4, 5, 6 });
    ExpectColumn(14, 1, { E, E, E, 3, 4, 5 });
    // Where the condition fails, VLINES leaves the cell empty, while BGCOLUMNS below writes 0,
    // since it has a colour for the false bars too.
    ExpectColumn(15, 0, { E, E, E, E, 1, 1 });
    ExpectColumn(16, 0, { 0, 0, 0, 1, 1, 1 });
    ExpectColumn(18, 0, { 1, 2, 3, 4, 5, 6 });
    ExpectColumn(21, 0, { 0, 0, 0, 0, 0, 1 });
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(TextOf(Cell(outputs[10], 1, r)), r >= 3 ? "tx" : "<not text>") << "row " << r;
}

TEST_F(DrawingRecords, ConstantRowsFromTheLastBarWithTheirTypes)
{
    // The condition is taken at the last bar: the close is 6, so C > 3 gives 1. The rows of this
    // column are constants and not bars.
    ExpectCell(4, 1, 0, CalcParam::Double, 1);  // BKBITMAP: the condition, the file
    EXPECT_EQ(TextOf(Cell(outputs[4], 1, 1)), "back.bmp");
    ExpectEmptyFrom(4, 1, 2);
    EXPECT_EQ(TextOf(Cell(outputs[5], 1, 0)), "pic.bmp");  // BITMAP: the file, the offset
    ExpectCell(5, 1, 1, CalcParam::Double, 4);
    ExpectCell(6, 1, 0, CalcParam::Int, 5);  // ICON: the number read as an integer, the offset
    ExpectCell(6, 1, 1, CalcParam::Double, -2);
    // Row 0 is empty, so the colours start at row 1. Red #FF0000 reads 0x0000FF and blue #0000FF
    // reads 0xFF0000.
    EXPECT_EQ(Cell(outputs[7], 1, 0).type, CalcParam::Empty);  // GRADIENT: rows 1 to 3
    ExpectCell(7, 1, 1, CalcParam::Double, 0x0000FF);
    ExpectCell(7, 1, 2, CalcParam::Double, 0xFF0000);
    ExpectCell(7, 1, 3, CalcParam::Double, 1);
    ExpectCell(8, 1, 0, CalcParam::Int, 2);  // TWOPOINT: the extension
    ExpectEmptyFrom(8, 1, 1);
    ExpectCell(9, 2, 0, CalcParam::Double, 1);  // NUMBER: decimals
    ExpectCell(10, 2, 0, CalcParam::Double, 7);  // TEXT: offset
    // The two rows are in the reverse order of the arguments: the call ends in 2, 10, and row 0
    // holds the 10.
    ExpectCell(11, 2, 0, CalcParam::Int, 10);  // RAYS: limit, mode
    ExpectCell(11, 2, 1, CalcParam::Int, 2);
    ExpectCell(14, 2, 0, CalcParam::Double, 8);  // BOXES: width, style
    ExpectCell(14, 2, 1, CalcParam::Double, 2);
    ExpectCell(15, 1, 0, CalcParam::Int, 3);  // VLINES: style
    ExpectCell(16, 1, 0, CalcParam::Double, 0x030201);  // BGCOLUMNS: true and false colours
    ExpectCell(16, 1, 1, CalcParam::Double, 0x060504);
    // Five constants need five rows, and a column has as many rows as there are bars. The six bars
    // of the fixture leave room for them.
    ExpectCell(17, 1, 0, CalcParam::Double, 1);  // FIXTEXT: condition, text, mode, fx, fy
    EXPECT_EQ(TextOf(Cell(outputs[17], 1, 1)), "fixed");
    ExpectCell(17, 1, 2, CalcParam::Double, 1);
    ExpectCell(17, 1, 3, CalcParam::Double, 0.5);
    ExpectCell(17, 1, 4, CalcParam::Double, 0.25);
    ExpectCell(19, 1, 0, CalcParam::Double, 1);  // SOUND
    EXPECT_EQ(TextOf(Cell(outputs[19], 1, 1)), "ding.wav");
    ExpectCell(20, 1, 0, CalcParam::Double, 1);  // SENDMAIL
    EXPECT_EQ(TextOf(Cell(outputs[20], 1, 1)), "subject");
    EXPECT_EQ(TextOf(Cell(outputs[20], 1, 2)), "body");
}

TEST_F(DrawingRecords, UpdateCalcAfterANewBarEqualsCalc)
{
    // The fixture calculated six bars; a seventh arrives, then the last one changes.
    for (const double close : { 7.0, 2.0 }) {
        // The close 7 adds a bar that meets every condition. The close 2 then replaces it and
        // meets none of them, so cells filled on the last bar in the first pass have to be emptied
        // or set to 0 again.
        feeder.bars = BarsOfCloses({ 1, 2, 3, 4, 5, 6, close });
        CalcInterface fresh;
        _outputdata* full = CalcInterface::CreateOutObject();
        ASSERT_TRUE(engine.InputData(feeder.market, feeder.code.c_str(), 0, 7, &feeder, 0, 0, nullptr, 0, 0));
        // Continues in the records left by SetUp or by the pass before, while the fresh engine
        // fills new ones from the first bar.
        ASSERT_TRUE(engine.UpdateCalc(FormulaFolder::Id("D"), outputs));
        ASSERT_TRUE(fresh.InputData(feeder.market, feeder.code.c_str(), 0, 7, &feeder, 0, 0, nullptr, 0, 0));
        ASSERT_TRUE(fresh.Calc(FormulaFolder::Id("D"), full));
        // Texts are compared by content and other cells by their eight payload bytes, so even a
        // difference in the last bit of a double shows.
        EXPECT_EQ(qrcalctest::RecordDifference(outputs, full), "") << "close " << close;
        CalcInterface::DestroyOutObject(&full);
    }
}

TEST(LineStyles, StylesGiveTheirKindsAndAttributesReachTheRecord)
{
    FormulaFolder folder(qrcalctest::Formulas { { "S",
                             "A: C, style solid;\nB: C, style nodraw;\nR: C, style ring;\nCS: C, style colorsticks;\n"
                             "X: C, style cross;\nP: C, style point;\nST: C, style sticks;\nV: VOL, style volsticks;\n"
                             "SG: C, style segments;\nDS: C, style dash;\nDT: C, style dot;\nDD: C, style dashdot;\n"
                             "D3: C, style dashdotdot;\n!HID: C, color #112233, width 0, decimals 3, halign end, valign above, font 12;\n" } });
    TestFeeder feeder;
    feeder.bars = BarsOfCloses({ 1, 2 });
    CalcInterface engine;
    _outputdata* outputs = CalcInterface::CreateOutObject();
    ASSERT_TRUE(engine.InputData(feeder.market, feeder.code.c_str(), 0, 7, &feeder, 0, 0, nullptr, 0, 0));
    ASSERT_TRUE(engine.Calc(FormulaFolder::Id("S"), outputs));
    // The hidden last line names no style and gets kind 0, the same as solid.
    const int kinds[] = { 0, 1, 2, 3, 4, 5, 6, 7, 24, 30, 33, 34, 35, 0 };
    for (int line = 0; line < 14; ++line) EXPECT_EQ(outputs[line].kind, kinds[line]) << "line " << line;
    const _outputdata& hidden = outputs[13];
    // The leading exclamation mark stays part of the name.
    EXPECT_STREQ(hidden.name, "!HID");
    // The bytes of #112233 are reversed here as well, with red lowest.
    EXPECT_EQ(hidden.colour, 0x332211);
    EXPECT_EQ(hidden.width, 0);
    EXPECT_EQ(hidden.decimals, 3);
    EXPECT_EQ(hidden.halign, 2);
    EXPECT_EQ(hidden.valign, 2);
    EXPECT_EQ(hidden.fontSize, 12);
    EXPECT_EQ(outputs[0].width, 1);
    // Without the attribute, decimals and font size read 255, which tells unset from a real 0.
    // Width has the plain default 1.
    EXPECT_EQ(outputs[0].decimals, 255);
    EXPECT_EQ(outputs[0].fontSize, 255);
    CalcInterface::DestroyOutObject(&outputs);
    // Destroying takes the address of the pointer and clears it, so the caller keeps no dangling
    // one.
    EXPECT_EQ(outputs, nullptr);
}

}  // namespace calc_drawing_test
