// Texts, numbers, icons, bitmaps, the fixed text and the alert kinds of the formula renderer,
// over an installation folder of the test's own with small bitmaps of known colours.
// Rows y(v) = 100 - int(v); x(i) = 8 i + 6.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "FormulaDrawStage.h"
#include "platform/paths.h"
#include "platform/sound.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace formula_draw_texts_test {

using namespace formulatest;
namespace fs = std::filesystem;

// The tests draw texts and pictures from files they write themselves, so the name, size and colour
// of what should appear are known to the pixel. The suite builds one folder tree, points the
// program folder at its bin part and removes the tree at the end. A test puts its values in column
// 0 of a Line and the parameters of the kind in the columns after it, then draws and measures the
// ink. Sounds are checked through a recording sink, which has to be switched on before drawing and
// off afterwards.
constexpr COLORREF Magenta = RGB(255, 0, 255);

// Appends the lowest byte first, as both file formats want: 54 in 4 bytes becomes 36 00 00 00 in
// hex. `bytes` must not exceed 4, since shifting a 32-bit value by 32 is undefined.
void PutLE(std::string& s, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A 24-bit bitmap file of one colour, its top-left pixel magenta.
void WriteBitmap(const fs::path& path, int w, int h, COLORREF colour)
{
    // Bitmap rows are padded to a multiple of 4 bytes: 10 pixels are 30 bytes and take 32, while 8
    // pixels are 24 and need no padding.
    const int stride = (w * 3 + 3) & ~3;
    std::string s = "BM";
    // The size of the whole file: a 14-byte file header, a 40-byte info header, then the rows. For
    // 10 x 6 that is 54 + 32 * 6 = 246.
    PutLE(s, 54 + stride * h, 4);
    PutLE(s, 0, 4);
    PutLE(s, 54, 4);
    PutLE(s, 40, 4);
    PutLE(s, w, 4);
    PutLE(s, h, 4);
    PutLE(s, 1, 2);
    PutLE(s, 24, 2);
    // The rest of the info header may be zero: no compression, image size, resolution and colour
    // counts left unspecified.
    for (int i = 0; i < 6; ++i) PutLE(s, 0, 4);
    // A positive height means that rows are stored bottom-up, so the top row with the magenta
    // corner is written last.
    for (int row = h - 1; row >= 0; --row) {
        for (int x = 0; x < w; ++x) {
            const COLORREF c = row == 0 && x == 0 ? Magenta : colour;
            // Pixels are stored as blue, green, red, the reverse of the order in which RGB takes
            // them.
            s += static_cast<char>(GetBValue(c));
            s += static_cast<char>(GetGValue(c));
            s += static_cast<char>(GetRValue(c));
        }
        s.append(static_cast<std::size_t>(stride - w * 3), '\0');
    }
    fs::create_directories(path.parent_path());
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete when the function returns.
    std::ofstream(path, std::ios::binary) << s;
}

// A silent PCM wave of `samples` at 8 kHz.
void WriteWave(const fs::path& path, std::uint32_t samples = 800)
{
    std::string s = "RIFF";
    // A RIFF size leaves out the first 8 bytes of the file: 44 bytes of headers less 8 give 36,
    // plus the samples.
    PutLE(s, 36 + samples, 4);
    s += "WAVEfmt ";
    // The format block: 16 bytes long, PCM, one channel, 8000 samples and as many bytes per
    // second, one byte per frame, 8 bits per sample.
    PutLE(s, 16, 4);
    PutLE(s, 1, 2);
    PutLE(s, 1, 2);
    PutLE(s, 8000, 4);
    PutLE(s, 8000, 4);
    PutLE(s, 1, 2);
    PutLE(s, 8, 2);
    s += "data";
    PutLE(s, samples, 4);
    // 8-bit PCM is unsigned, so silence is the middle value 0x80 and not 0.
    s.append(samples, static_cast<char>(0x80));
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << s;
}

// The colour differs for each of the numbers 1 to 14, so the ink tells which file was loaded.
COLORREF IconColour(int n) { return RGB(10 * n, 200 - 10 * n, 60); }

class FormulaTexts : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The process id keeps test programs running at the same time out of each other's folders.
        root = fs::temp_directory_path() / ("formula_texts_" + std::to_string(getpid()));
        fs::remove_all(root);
        for (int n = 1; n <= 14; ++n) WriteBitmap(root / "Cfg" / "Icon" / ("Icon" + std::to_string(n) + ".bmp"), 8, 8, IconColour(n));
        WriteBitmap(root / "Cfg" / "Bmp" / "flag.bmp", 10, 6, RGB(0, 0, 250));
        // Reachable only by climbing out of the bitmap folder.
        WriteBitmap(root / "Cfg" / "outside.bmp", 10, 6, RGB(250, 250, 0));
        WriteBitmap(root / "Cfg" / "Bmp" / ".hidden.bmp", 10, 6, RGB(250, 250, 0));
        // It has the right first letters but no usable headers, so opening succeeds and decoding
        // must fail.
        std::ofstream(root / "Cfg" / "Bmp" / "broken.bmp", std::ios::binary) << "BM not a bitmap";
        WriteWave(root / "bin" / "sound" / "ding.wav");
        // 160000 samples are 20 seconds, long enough to be still playing when the next sound
        // starts.
        WriteWave(root / "bin" / "sound" / "long.wav", 8000 * 20);
        WriteWave(root / "bin" / "sound" / ".ding.wav");
        WriteWave(root / "outside.wav");
        // The program folder is bin, while Cfg lies beside it, so pictures are found one level
        // above the program and sounds below it.
        platform::SetProgramFolderForTesting((root / "bin").wstring());
    }
    static void TearDownTestSuite()
    {
        platform::SetProgramFolderForTesting(L"");
        fs::remove_all(root);
    }
    void SetUp() override { ApplyTheme(); }

    static fs::path root;
};
fs::path FormulaTexts::root;

int X(int i) { return 8 * i + 6; }

CalcParam Text(const char* s) { return CalcParam::MakeText(s, std::strlen(s)); }

// The bounding box of the ink; left > right when there is none.
RECT Ink(const Canvas& canvas)
{
    // Starts inside out, so the first inked pixel sets all four sides. Right and bottom end up as
    // the last inked pixel, not one past it as usual in a RECT; hence the + 1 where a height is
    // taken.
    RECT r { canvas.width, canvas.height, -1, -1 };
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x)
            if (canvas.At(x, y) != Back) {
                r.left = std::min<LONG>(r.left, x);
                r.top = std::min<LONG>(r.top, y);
                r.right = std::max<LONG>(r.right, x);
                r.bottom = std::max<LONG>(r.bottom, y);
            }
    return r;
}

// Calls the renderer directly so that a test can choose the instrument data and the plot. The
// context is passed by non-const reference, so tests build a new one for each drawing.
void DrawWith(Canvas& canvas, const _outputdata& line, const Series& series, FormulaDrawContext& context,
              const Veko::BaseItemData& item, const RECT& plot = PlainPlot)
{
    FormulaOutputRenderer(canvas.dc, static_cast<int>(Red), 1, &line, series.bars.data(),
                          static_cast<int>(series.bars.size()), series.axis, item, context, plot);
}

TEST_F(FormulaTexts, IconNumbersPickTheirFileAndMagentaStaysTransparent)
{
    const Series series(25, 25);
    struct Case {
        int number;
        int file;
    };
    // Numbers 1 to 14 name their own file, 0 falls back to the first, and those above 14 or below
    // 0 to the last.
    for (const Case c : { Case { 0, 1 }, Case { 1, 1 }, Case { 2, 2 }, Case { 13, 13 }, Case { 14, 14 }, Case { 20, 14 },
                          Case { -1, 14 } }) {
        Line line(16, 25, 2);
        line.Set(5, 50);
        line.record.halign = 0;  // starting at the bar's centre
        line.record.valign = 0;  // below the point
        // The icon number is a parameter of the whole line: it is read from row 0 of column 1
        // although the icon is drawn at position 5.
        line.SetInt(0, c.number, 1);
        Canvas canvas;
        FormulaDrawContext context = PlainContext();
        canvas.Draw(&line.record, series, context);
        EXPECT_EQ(canvas.At(X(5) + 3, 53), IconColour(c.file)) << c.number;
        EXPECT_EQ(canvas.At(X(5), 50), Back) << "the magenta corner is transparent";
        // 8 x 8 pixels less the transparent corner.
        EXPECT_EQ(canvas.Count(IconColour(c.file)), 63) << c.number;
    }
}

TEST_F(FormulaTexts, IconsMoveUpByTheOffsetAndAreCutAtThePlotsRightEdge)
{
    const Series series(25, 25);
    Line line(16, 25, 2);
    line.Set(3, 50);
    // The icon would cover x 198 to 205. Only columns 198 and 199 lie in the plot, which gives the
    // two '#' in the last check.
    line.Set(24, 50);  // x = 198, near the right edge of 200
    line.record.halign = 0;
    line.record.valign = 0;
    line.SetInt(0, 5, 1);
    line.SetInt(1, 10, 1);  // up by 10
    Canvas canvas;
    FormulaDrawContext context = PlainContext();
    canvas.Draw(&line.record, series, context);
    EXPECT_EQ(canvas.Row(45, X(3), X(3) + 10), "########..");
    // The icon would start at row 50 and the offset lifts it to row 40. This column is the icon's
    // third, so the transparent corner does not shorten it.
    EXPECT_EQ(canvas.Column(X(3) + 2, 38, 50), "..########..") << "rows 40 to 47";
    EXPECT_EQ(canvas.Row(45, 196, 210), "..##..........");
}

TEST_F(FormulaTexts, BitmapsByNameWithOrWithoutTheExtensionAndUnsafeNamesDrawNothing)
{
    const Series series(25, 25);
    struct Case {
        const char* name;
        int pixels;
    };
    // The files for "../outside" and ".hidden" exist, so an empty canvas there comes from the name
    // and not from a missing file.
    for (const Case c : { Case { "flag", 60 }, Case { "flag.bmp", 60 }, Case { "../outside", 0 }, Case { "..", 0 },
                          Case { "Bmp/flag", 0 }, Case { "Bmp\\flag", 0 }, Case { ".hidden", 0 }, Case { "missing", 0 },
                          Case { "broken", 0 }, Case { "", 0 } }) {
        Line line(14, 25, 2);
        line.Set(5, 50);
        line.record.halign = 1;
        line.record.valign = 1;
        line.At(1, 0) = Text(c.name);
        Canvas canvas;
        FormulaDrawContext context = PlainContext();
        canvas.Draw(&line.record, series, context);
        // 60 is the full 10 x 6, magenta corner included, so unlike icons this kind has no
        // transparent colour.
        EXPECT_EQ(canvas.Inked(), c.pixels) << c.name;
        if (c.pixels) { EXPECT_EQ(canvas.At(X(5), 50), RGB(0, 0, 250)) << "centred on the point"; }
    }
    // An absolute path is refused too.
    const std::string path = (root / "Cfg" / "Bmp" / "flag.bmp").string();
    Line line(14, 25, 2);
    line.Set(5, 50);
    // It leads to the same file that "flag" loads above, so only the form of the name can make the
    // difference.
    line.At(1, 0) = Text(path.c_str());
    Canvas canvas;
    FormulaDrawContext context = PlainContext();
    canvas.Draw(&line.record, series, context);
    EXPECT_EQ(canvas.Inked(), 0);
}

TEST_F(FormulaTexts, PictureKindDrawsOnceAtThePlotsCornerWhenItsConditionHolds)
{
    const Series series(25, 25);
    const RECT plot { 20, 10, 200, 100 };
    for (const bool condition : { true, false }) {
        // Every row empty: the first position is used whatever its value.
        Line line(13, 25, 2);
        // The parameters stand below each other in column 1: the condition in row 0, the name in
        // row 1.
        line.SetInt(0, condition ? 1 : 0, 1);
        line.At(1, 1) = Text("flag");
        Canvas canvas;
        FormulaDrawContext context = PlainContext();
        const Veko::BaseItemData item;
        DrawWith(canvas, line.record, series, context, item, plot);
        if (!condition) {
            EXPECT_EQ(canvas.Inked(), 0);
            continue;
        }
        const RECT ink = Ink(canvas);
        EXPECT_EQ(ink.left, 20);
        EXPECT_EQ(ink.top, 10);
        // The picture is 10 wide and 6 high, so from the corner (20, 10) its last pixel is (29,
        // 15).
        EXPECT_EQ(ink.right, 29);
        EXPECT_EQ(ink.bottom, 15);
        // Copied whole: the magenta corner stays.
        EXPECT_EQ(canvas.At(20, 10), Magenta);
    }
}

TEST_F(FormulaTexts, TextsStartAtThePlotsLeftEdgeWhenTheyWouldStartLeftOfIt)
{
    const Series series(25, 25);
    const RECT plot { 30, 0, 200, 100 };
    Line line(21, 25, 2);
    line.Set(0, 50);  // x = 36
    line.record.halign = 2;  // ending at the bar: left = 36 - w - 2
    line.record.valign = 1;
    line.At(1, 0) = Text("WWWWWW");
    Canvas canvas;
    FormulaDrawContext context = PlainContext();
    const Veko::BaseItemData item;
    DrawWith(canvas, line.record, series, context, item, plot);
    const RECT ink = Ink(canvas);
    ASSERT_LE(ink.left, ink.right) << "something drawn";
    // The text wanted to start left of 30, at 34 minus its width. The two pixels of slack allow
    // for the blank space a glyph may have on its left.
    EXPECT_GE(ink.left, 30);
    EXPECT_LE(ink.left, 32);
    EXPECT_GT(ink.right, 40) << "drawn whole from the clipped corner";
    EXPECT_EQ(canvas.Count(Red), canvas.Inked()) << "the line's colour, transparent background";
}

TEST_F(FormulaTexts, NumbersWithDecimals255TakeTheInstrumentsDecimals)
{
    const Series series(25, 25);
    Veko::BaseItemData item;
    item.Deci = 3;
    Line number(19, 25, 2);
    number.Set(4, 50);
    number.Set(4, 12.34567, 1);
    // The decimals come from row 0 of column 2, while the number itself stands at its own position
    // in column 1.
    number.SetInt(0, 255, 2);
    Canvas drawn;
    FormulaDrawContext context = PlainContext();
    DrawWith(drawn, number.record, series, context, item);

    Line text(21, 25, 2);
    text.Set(4, 50);
    text.At(1, 4) = Text("12.346");
    Canvas expected;
    FormulaDrawContext context2 = PlainContext();
    DrawWith(expected, text.record, series, context2, item);
    // Two empty canvases would also be equal, so the reference must have ink before the rows are
    // compared.
    ASSERT_GT(expected.Inked(), 0);
    // Three decimals round 12.34567 to 12.346. Comparing with the text kind avoids any knowledge
    // of the font's shapes.
    for (int y = 0; y < 100; ++y) ASSERT_EQ(drawn.Row(y, 0, 200), expected.Row(y, 0, 200)) << y;

    Line two(19, 25, 2);
    two.Set(4, 50);
    two.Set(4, 12.34567, 1);
    two.SetInt(0, 2, 2);
    Canvas twoDrawn;
    FormulaDrawContext context3 = PlainContext();
    DrawWith(twoDrawn, two.record, series, context3, item);
    EXPECT_LT(twoDrawn.Inked(), drawn.Inked()) << "fewer digits";
}

TEST_F(FormulaTexts, FontSizesInPointsScaleWithTheDevicesResolution)
{
    const Series series(25, 25);
    std::vector<int> heights;
    for (const int points : { 9, 24 }) {
        Line line(21, 25, 2);
        line.Set(5, 50);
        line.record.fontSize = static_cast<std::uint8_t>(points);
        // Unlike a bitmap's name, a text is read from the row of the position it is drawn at.
        line.At(1, 5) = Text("HH");
        Canvas canvas;
        const HFONT before = GetCurrentObject(canvas.dc, OBJ_FONT);
        FormulaDrawContext context = PlainContext();
        canvas.Draw(&line.record, series, context);
        const RECT ink = Ink(canvas);
        ASSERT_LE(ink.left, ink.right) << points;
        heights.push_back(ink.bottom - ink.top + 1);
        // A font still selected into the device context would also apply to whatever is drawn
        // next.
        EXPECT_TRUE(HFONT(GetCurrentObject(canvas.dc, OBJ_FONT)) == before) << "the font made for the text is put back";
    }
    // 9 points are 12 pixels at 96 dpi, 24 points 32.
    EXPECT_GE(heights[1] * 10, heights[0] * 18) << heights[0] << " " << heights[1];
}

TEST_F(FormulaTexts, EmptyTextDrawsASquareAboveThePointByTheOffset)
{
    const Series series(25, 25);
    Line line(21, 25, 2);
    line.Set(5, 50);
    // The point is on row 50, so an offset of 7 centres the 3 x 3 square on row 43.
    line.SetInt(0, 7, 2);  // column 2, row 0: the offset
    Canvas canvas;
    FormulaDrawContext context = PlainContext();
    canvas.Draw(&line.record, series, context);
    EXPECT_EQ(canvas.Count(Red), 9);
    EXPECT_EQ(canvas.Row(43, X(5) - 2, X(5) + 3), ".###.");
    EXPECT_EQ(canvas.Column(X(5), 40, 47), "..###..") << "rows 42 to 44";
}

TEST_F(FormulaTexts, FixedTextByModeInItsPartOfThePlot)
{
    const Series series(25, 25);
    struct Case {
        int mode;
        RECT inside;
    };
    // The boxes are halves or a quarter of the 200 x 100 plot, not exact places, because the size
    // of the text depends on the font. For mode 0 the fractions 0.5 and 0.5 set below mean the
    // middle, (100, 50).
    for (const Case c : { Case { 5, RECT { 100, 50, 200, 100 } }, Case { 1, RECT { 0, 25, 100, 75 } },
                          Case { 2, RECT { 100, 25, 200, 75 } }, Case { 3, RECT { 0, 0, 200, 50 } },
                          Case { 4, RECT { 0, 50, 200, 100 } }, Case { 0, RECT { 25, 25, 175, 75 } } }) {
        // Column 0 stays empty, so this text does not depend on any position having a value.
        Line line(27, 25, 2);
        line.SetInt(0, 1, 1);
        line.At(1, 1) = Text("AB");
        line.SetInt(2, c.mode, 1);
        line.Set(3, 0.5, 1);
        line.Set(4, 0.5, 1);
        Canvas canvas;
        FormulaDrawContext context = PlainContext();
        canvas.Draw(&line.record, series, context);
        const RECT ink = Ink(canvas);
        ASSERT_LE(ink.left, ink.right) << c.mode;
        EXPECT_GE(ink.left, c.inside.left) << c.mode;
        EXPECT_GE(ink.top, c.inside.top) << c.mode;
        EXPECT_LE(ink.right, c.inside.right) << c.mode;
        EXPECT_LE(ink.bottom, c.inside.bottom) << c.mode;
    }
    Line off(27, 25, 2);
    off.SetInt(0, 0, 1);
    off.At(1, 1) = Text("AB");
    Canvas canvas;
    FormulaDrawContext context = PlainContext();
    canvas.Draw(&off.record, series, context);
    EXPECT_EQ(canvas.Inked(), 0);
}

TEST_F(FormulaTexts, AlertTextOnlyWhenTheLastValueIsTrue)
{
    const Series series(25, 25);
    GetUIPropertyMgr()->colors.name = RGB(0, 250, 250);
    struct Case {
        double earlier, last;
        bool drawn;
    };
    // The first case has true values everywhere but at the end, which shows that earlier ones do
    // not count.
    for (const Case c : { Case { 1, 0, false }, Case { 0, 1, true }, Case { 1, 1, true } }) {
        Line line(36, 5);
        for (int r = 0; r < 4; ++r) line.Set(r, c.earlier);
        line.Set(4, c.last);
        Canvas canvas;
        FormulaDrawContext context = PlainContext();
        canvas.Draw(&line.record, series, context);
        EXPECT_EQ(canvas.Inked() > 0, c.drawn) << c.earlier << c.last;
        if (c.drawn) { EXPECT_GT(canvas.Count(RGB(0, 250, 250)), 0) << "the theme's name colour"; }
    }
    // With no rows there is no last value to look at, and the alert must stay off.
    Line empty(36, 0);
    Canvas canvas;
    FormulaDrawContext context = PlainContext();
    canvas.Draw(&empty.record, series, context);
    EXPECT_EQ(canvas.Inked(), 0);
}

TEST_F(FormulaTexts, AlertSoundPlaysOnlyFromTheProgramsSoundFolder)
{
    platform::UseRecordingSoundSink(true);
    const Series series(25, 25);
    // Kept in a variable of its own because the table below holds only a pointer to its
    // characters.
    const std::string outside = (root / "outside.wav").string();
    struct Case {
        const char* name;
        int condition;
        bool played;
    };
    for (const Case c : { Case { "ding.wav", 1, true }, Case { "ding.wav", 0, false }, Case { ".ding.wav", 1, false },
                          Case { "../../outside.wav", 1, false }, Case { "sound/ding.wav", 1, false },
                          Case { outside.c_str(), 1, false }, Case { "none.wav", 1, false } }) {
        // Takes out what was recorded before, so that the list read after drawing belongs to this
        // case alone.
        platform::TakePlayedSounds();
        Line line(32, 5, 1);
        line.SetInt(0, c.condition, 1);
        line.At(1, 1) = Text(c.name);
        Canvas canvas;
        FormulaDrawContext context = PlainContext();
        canvas.Draw(&line.record, series, context);
        // A null name stops the sound in progress, so the case is finished before the record is
        // read.
        PlaySoundW(nullptr, nullptr, 0);
        const auto played = platform::TakePlayedSounds();
        EXPECT_EQ(!played.empty(), c.played) << c.name;
        // The expectation above does not end the test when it fails, so the list is checked again
        // before its first entry is used.
        if (c.played && !played.empty()) {
            EXPECT_EQ(played[0].path, platform::JoinPath(platform::GetProgramFolder(), L"sound/ding.wav"));
        }
        EXPECT_EQ(canvas.Inked(), 0);
    }
    platform::UseRecordingSoundSink(false);
}

TEST_F(FormulaTexts, AlertSoundReplacesASoundStillPlayingAndTheMailKindDrawsNothing)
{
    platform::UseRecordingSoundSink(true);
    const Series series(25, 25);
    // Both sounds are started without a stop between them, so only the second call can end the
    // first.
    for (const char* name : { "long.wav", "ding.wav" }) {
        Line line(32, 5, 1);
        line.SetInt(0, 1, 1);
        line.At(1, 1) = Text(name);
        Canvas canvas;
        FormulaDrawContext context = PlainContext();
        canvas.Draw(&line.record, series, context);
    }
    PlaySoundW(nullptr, nullptr, 0);
    const auto played = platform::TakePlayedSounds();
    // Ends the test on a wrong count, since the lines below index both entries.
    ASSERT_EQ(played.size(), 2u);
    EXPECT_FALSE(played[0].completed) << "the long sound was cut by the next";
    EXPECT_EQ(played[1].path, platform::JoinPath(platform::GetProgramFolder(), L"sound/ding.wav"));
    platform::UseRecordingSoundSink(false);

    // Condition, subject and body stand in rows 0 to 2 of column 1. The condition is true, so the
    // empty canvas is not due to the alert being off.
    Line mail(37, 5, 3);
    mail.SetInt(0, 1, 1);
    mail.At(1, 1) = Text("subject");
    mail.At(1, 2) = Text("body");
    Canvas canvas;
    FormulaDrawContext context = PlainContext();
    canvas.Draw(&mail.record, series, context);
    EXPECT_EQ(canvas.Inked(), 0);
}

}  // namespace formula_draw_texts_test
