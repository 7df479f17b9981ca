/*
 * Draws value labels into a memory DC and checks where they stand, which pixels change and how
 * Erase puts the picture back. The fixture keeps a copy of the plain picture in a second DC; tests
 * that compare the picture after an erase hand that copy to the label as its background. A test
 * moves the simulated cursor, calls Draw, reads LabelRect while the label is showing, then calls
 * Erase, which empties that rectangle again. The last two tests leave placement aside and check
 * the number formatting and the colour choice that go with such labels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "charts/common/PriceFormat.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/trend/AxisValueLabel.h"
#include "charts/trend/CursorLabels.h"
#include "platform/headless.h"
#include "sdk/util/DpiScale.h"
#include "testing/ChartTheme.h"
#include "testing/HostWindow.h"

namespace axis_value_label_test {

namespace hl = platform::headless;

constexpr COLORREF Background = RGB(10, 20, 30);
constexpr COLORREF Fill = RGB(200, 200, 0);
constexpr COLORREF Frame = RGB(0, 200, 200);
constexpr COLORREF Text = RGB(255, 255, 255);

// The host window's client area starts at screen (100, 100); the label draws into the host's
// memory DC, whose picture is kept in a second DC as the background to erase with.
class AxisValueLabelTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The expected boxes are measured in plain pixels, text plus 6 wide and plus 4 high, so
        // the scale is pinned to 96 DPI whatever screen the test runs on.
        Veko::Utility::SetScreenDpiReaderForTesting([](int& x, int& y) {
            x = y = 96;
            return true;
        });
        // Four distinct colours, so a test can tell from one RGB value which theme entry was used.
        // They are entered before ReloadTheme, and the pending messages are drained before the
        // test body starts.
        world.Color(L"文字颜色", Text);
        world.Color(L"价格平颜色", RGB(1, 1, 1));
        world.Color(L"价格涨颜色", RGB(2, 2, 2));
        world.Color(L"价格跌颜色", RGB(3, 3, 3));
        GetWndMsgAgent();
        GetUIPropertyMgr()->ReloadTheme();
        hl::PumpUntilIdle();

        LOGFONTW logFont {};
        logFont.lfHeight = -12;
        font = CreateFontIndirectW(&logFont);
        fill = CreateSolidBrush(Fill);
        frame = CreateSolidBrush(Frame);
        target = host.record.dc;
        const RECT all { 0, 0, 400, 300 };
        const HBRUSH back = CreateSolidBrush(Background);
        FillRect(target, &all, back);
        DeleteObject(back);
        HDC screen = GetDC(HWND());
        background = CreateCompatibleDC(screen);
        backgroundBitmap = CreateCompatibleBitmap(screen, 400, 300);
        ReleaseDC(HWND(), screen);
        oldBackground = SelectObject(background, backgroundBitmap);
        // Must follow the fill of the target: the copy has to equal the picture before any label
        // is drawn, or an erase could not give back the same pixels.
        BitBlt(background, 0, 0, 400, 300, target, 0, 0, SRCCOPY);
    }
    void TearDown() override
    {
        // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
        // in first. The target DC is not deleted here, since it comes from the host's record.
        SelectObject(background, oldBackground);
        DeleteObject(backgroundBitmap);
        DeleteDC(background);
        DeleteObject(font);
        DeleteObject(fill);
        DeleteObject(frame);
        // The reader is a process-wide hook; left in place, it would carry the fixed 96 DPI into
        // later tests.
        Veko::Utility::SetScreenDpiReaderForTesting(nullptr);
    }
    // Takes client coordinates and adds the host's origin, so (100, 120) is sent as screen (200,
    // 220). Pumping lets the move be handled before the label asks for the position.
    void CursorAt(int x, int y)
    {
        hl::MouseMove(100 + x, 100 + y);
        hl::PumpUntilIdle();
    }
    // Reads all 120000 pixels row by row, so comparing two results also catches a change outside
    // the label's own rectangle.
    std::vector<COLORREF> Pixels() const
    {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) pixels.push_back(GetPixel(target, x, y));
        return pixels;
    }
    // Measures with the label's font in the same DC, so expected widths hold for whatever font the
    // system supplies. The previous font is put back to leave the DC as it was.
    SIZE TextSize(const std::wstring& text) const
    {
        const HGDIOBJ old = SelectObject(target, font);
        SIZE size {};
        GetTextExtentPoint32W(target, text.c_str(), static_cast<int>(text.size()), &size);
        SelectObject(target, old);
        return size;
    }

    // Members are built in this order and destroyed in reverse, so the stage exists before the
    // host window and outlives it.
    chartstest::ChartStage world;
    chartstest::HostWindow host;
    HFONT font {};
    HBRUSH fill {}, frame {};
    HDC target {}, background {};
    HBITMAP backgroundBitmap {};
    HGDIOBJ oldBackground {};
    const RECT area { 20, 10, 320, 250 };
};

TEST_F(AxisValueLabelTest, LabelStandsLeftOfTheCursorAtTheRightEdgeOrMovesAway)
{
    CVerticalAxisValue label(host.hwnd, font, fill, frame);
    label.value = 1234.5;
    label.decimals = 2;
    const SIZE text = TextSize(L"1234.50");

    CursorAt(100, 120);
    ASSERT_TRUE(label.Draw(target, area));
    EXPECT_EQ(label.LabelRect().right, area.right);
    EXPECT_EQ(label.LabelRect().left, area.right - text.cx - 6);
    EXPECT_EQ(label.LabelRect().bottom, 120);
    EXPECT_EQ(label.LabelRect().top, 120 - text.cy - 4);
    EXPECT_EQ(label.LastPoint().x, 100);
    EXPECT_EQ(label.DrawnArea().left, area.left);
    // Filled, framed and written in the text colour.
    EXPECT_EQ(GetPixel(target, label.LabelRect().left, label.LabelRect().top), Frame);
    EXPECT_EQ(GetPixel(target, label.LabelRect().left + 1, label.LabelRect().top + 1), Fill);
    // Where the glyphs fall depends on the font, so one pixel in the text colour anywhere in the
    // box is enough.
    bool written = false;
    for (int x = label.LabelRect().left; x < label.LabelRect().right; ++x)
        for (int y = label.LabelRect().top; y < label.LabelRect().bottom; ++y) written |= GetPixel(target, x, y) == Text;
    EXPECT_TRUE(written);
    label.Erase(target);

    // Within the label's width of the right edge: at the left edge. Near the top: below.
    CursorAt(area.right - text.cx - 6, area.top + 3);
    // The cursor stands exactly on the left edge the label would have at the right side, and that
    // already counts as too close. With a text 40 wide the label would start at 274: a cursor at
    // 274 sends it left, one at 273 does not. Vertically, y is 13 and the area starts at 10, so
    // there is no room above the cursor.
    ASSERT_TRUE(label.Draw(target, area));
    EXPECT_EQ(label.LabelRect().left, area.left);
    EXPECT_EQ(label.LabelRect().right, area.left + text.cx + 6);
    EXPECT_EQ(label.LabelRect().top, area.top + 3);
    EXPECT_EQ(label.LabelRect().bottom, area.top + 3 + text.cy + 4);
    label.Erase(target);

    CursorAt(area.right - text.cx - 7, 200);
    ASSERT_TRUE(label.Draw(target, area));
    EXPECT_EQ(label.LabelRect().right, area.right) << "one pixel further left it stays at the right";
    label.Erase(target);

    // The fixed point when not following.
    label.followMode = 0;
    label.fixedPoint = { 50, 100 };
    ASSERT_TRUE(label.Draw(target, area));
    EXPECT_EQ(label.LastPoint().x, 50);
    EXPECT_EQ(label.LabelRect().bottom, 100);
    // A new label of the other kind follows the mouse by default, so it reports the last CursorAt
    // position in client coordinates, untouched by the fixed point given to the first label. Mode
    // 2 switches it to its own fixed point, as mode 0 did above.
    CHorizontalAxisValue time(host.hwnd, font, fill, frame);
    POINT point {};
    time.GetLabelPoint(&point);
    EXPECT_EQ(point.x, area.right - text.cx - 7);
    EXPECT_EQ(point.y, 200);
    time.followMode = 2;
    time.fixedPoint = { 7, 8 };
    time.GetLabelPoint(&point);
    EXPECT_EQ(point.x, 7);
    EXPECT_EQ(point.y, 8);
}

TEST_F(AxisValueLabelTest, EraseRestoresThePictureAndTellsTheCallbackOnce)
{
    CVerticalAxisValue label(host.hwnd, font, fill, frame);
    label.value = 3.25;
    label.decimals = 3;
    label.backgroundDC = background;
    int calls = 0;
    RECT told {};
    label.SetEraseCallback([&](RECT* rect) {
        ++calls;
        told = *rect;
    });
    const auto before = Pixels();
    CursorAt(150, 150);
    ASSERT_TRUE(label.Draw(target, area));
    // Copied before Erase, which empties the label's rectangle; the callback is expected to have
    // received this same box.
    const RECT shown = label.LabelRect();
    EXPECT_NE(Pixels(), before);
    label.Erase(target);
    EXPECT_EQ(Pixels(), before);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(EqualRect(&told, &shown));
    EXPECT_TRUE(IsRectEmpty(&label.LabelRect()));
    label.Erase(target);
    EXPECT_EQ(calls, 1) << "nothing shown, nothing erased";

    // A background that lies 5, 7 pixels off the target is read where the label's picture is.
    label.backgroundOffset = { 5, 7 };
    // PATCOPY paints with the selected brush, so the whole background turns white, and black then
    // goes just where the shifted read should land. Target (x, y) is read from (x - 5, y - 7). If
    // the offset were ignored or its sign turned, the bottom right corner would come back white;
    // too large a shift would show at the top left.
    SelectObject(background, GetStockObject(WHITE_BRUSH));
    PatBlt(background, 0, 0, 400, 300, PATCOPY);
    const RECT black { shown.left - 5, shown.top - 7, shown.right - 5, shown.bottom - 7 };
    FillRect(background, &black, HBRUSH(GetStockObject(BLACK_BRUSH)));
    ASSERT_TRUE(label.Draw(target, area));
    label.Erase(target);
    EXPECT_EQ(GetPixel(target, shown.left, shown.top), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(target, shown.right - 1, shown.bottom - 1), RGB(0, 0, 0));
    EXPECT_EQ(calls, 2);

    label.SetEraseCallback({});
    ASSERT_TRUE(label.Draw(target, area));
    label.Erase(target);
    EXPECT_EQ(calls, 2) << "a cleared callback is not called";
}

// The time-sharing chart's price label stands in the percentage column right of the plot: a
// percentage it would cut goes whole under the label's fill, one it does not touch stays, and
// the erase brings the hidden one back.
TEST_F(AxisValueLabelTest, TheLabelHidesWholeTheAxisLabelsItMeetsAndEraseBringsThemBack)
{
    CTrendVerticalAxisValue label(host.hwnd, font, fill, frame);
    label.sideMargin = 60;
    label.value = 3384;
    label.backgroundDC = background;
    constexpr COLORREF Percent = RGB(0, 250, 0);
    // Boxes in the coordinates of a plot 5 pixels further right and down than `area`.
    const RECT cut { area.right + 2, 112, area.right + 50, 126 }, clear { area.right + 2, 60, area.right + 50, 74 };
    const HBRUSH percent = CreateSolidBrush(Percent);
    // The boxes go into both DCs: the target shows them, and the background supplies them again
    // when the label is erased.
    for (HDC dc : { target, background })
        for (const RECT& box : { cut, clear }) FillRect(dc, &box, percent);
    DeleteObject(percent);
    // The label gets its boxes in another coordinate system and has to map them back by the
    // distance between the two areas' corners. The cut box, at (322, 112) in the target, is handed
    // over as (327, 117).
    label.axisLabelArea = { area.left + 5, area.top + 5, area.right + 5, area.bottom + 5 };
    for (RECT box : { cut, clear }) {
        OffsetRect(&box, 5, 5);
        label.axisLabels.push_back(box);
    }
    const auto count = [&](const RECT& r) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += GetPixel(target, x, y) == Percent;
        return n;
    };
    const auto before = Pixels();

    // A cursor at y 120 lies between the cut box's 112 and 126. The two assertions below confirm
    // the overlap is partial, without which the zero count would prove little.
    CursorAt(150, 120);
    ASSERT_TRUE(label.Draw(target, area));
    const RECT shown = label.LabelRect();
    ASSERT_LT(shown.bottom, cut.bottom) << "the label cuts the box: a piece would show below it";
    ASSERT_GT(shown.bottom, cut.top);
    EXPECT_EQ(count(cut), 0) << "a piece of the cut percentage shows beside the label";
    // All 48 by 14 pixels, 672 in total, must still be there.
    EXPECT_EQ(count(clear), (clear.right - clear.left) * (clear.bottom - clear.top));
    // Read while the label is showing: the cover is the label joined with the box it meets, and it
    // is empty again after the erase.
    const RECT cover = label.CoverRect();
    RECT whole {};
    UnionRect(&whole, &shown, &cut);
    EXPECT_TRUE(EqualRect(&cover, &whole));
    label.Erase(target);
    EXPECT_EQ(Pixels(), before);
    const RECT gone = label.CoverRect();
    EXPECT_TRUE(IsRectEmpty(&gone));

    // Away from every box the label covers itself alone.
    CursorAt(150, 200);
    ASSERT_TRUE(label.Draw(target, area));
    const RECT alone = label.CoverRect();
    EXPECT_TRUE(EqualRect(&alone, &label.LabelRect()));
    label.Erase(target);
    EXPECT_EQ(Pixels(), before);
}

TEST_F(AxisValueLabelTest, NothingIsDrawnWithoutFontWhenDisabledOutsideOrFiltered)
{
    const HFONT none {};
    // Inside the area, so the cursor's position cannot be what makes the first refusals below
    // happen.
    CursorAt(150, 150);
    const auto before = Pixels();
    {
        CVerticalAxisValue label(host.hwnd, none, fill, frame);
        EXPECT_FALSE(label.Draw(target, area));
    }
    CVerticalAxisValue label(host.hwnd, font, fill, frame);
    label.enabled = false;
    EXPECT_FALSE(label.Draw(target, area));
    label.enabled = true;
    label.value = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(label.Draw(target, area));
    // A drawable value is restored first, leaving the position, 5 pixels past the right edge, as
    // the one reason to refuse.
    label.value = 1;
    CursorAt(area.right + 5, 150);
    EXPECT_FALSE(label.Draw(target, area));
    EXPECT_EQ(Pixels(), before);
    EXPECT_TRUE(IsRectEmpty(&label.LabelRect()));

    // A filter that refuses still places the label and answers true, drawing nothing.
    CursorAt(150, 150);
    int asked = 0;
    // The comma expression counts the question and then answers false.
    label.SetDrawFilter([&](RECT*) { return ++asked, false; });
    EXPECT_TRUE(label.Draw(target, area));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(IsRectEmpty(&label.LabelRect()));
    EXPECT_EQ(Pixels(), before);
    label.SetDrawFilter({});
    EXPECT_TRUE(label.Draw(target, area));
    EXPECT_NE(Pixels(), before);
}

TEST_F(AxisValueLabelTest, DecimalsAreHeldToTheirRange)
{
    // Decimals are held to 0 through 10: -1 acts as 0 and 11 as 10. 12.5 without digits gives 12
    // because the tie goes to the even number. The lowest int is written as a subtraction because
    // 2147483648 does not fit an int literal.
    struct Case {
        double value;
        int decimals;
        const wchar_t* text;
    } const cases[] = {
        { 12.345, 2, L"12.35" },  { 12.5, 0, L"12" },       { 12.6, -1, L"13" },
        { 1.5, 11, L"1.5000000000" }, { 1.5, 10, L"1.5000000000" },
        { 7, -2147483647 - 1, L"7" }, { std::nan(""), 2, L"---" },
    };
    for (const Case& c : cases) EXPECT_EQ(FormatPrice(c.value, c.decimals), c.text) << c.decimals;
    EXPECT_EQ(PriceFormatOf(2), L"%.2f");
    EXPECT_EQ(PriceFormatOf(-1), L"%.0f");
    EXPECT_EQ(PriceFormatOf(40), L"%.10f");

    // A label with a negative count asks for no digits at all.
    CVerticalAxisValue label(host.hwnd, font, fill, frame);
    label.value = 8.0;
    label.decimals = -1;
    CursorAt(100, 120);
    ASSERT_TRUE(label.Draw(target, area));
    EXPECT_EQ(label.LabelRect().right - label.LabelRect().left, TextSize(L"8").cx + 6);
}

TEST_F(AxisValueLabelTest, PriceAndLineColours)
{
    // The lowest int on both sides must still compare as equal.
    const int marker = static_cast<int>(0x80000000u);
    EXPECT_EQ(PriceColor(100, 100), RGB(1, 1, 1));
    // A price of 0 gets the flat colour although it is below 100; a reference of 0 has no such
    // exception, so 5 against 0 counts as a rise.
    EXPECT_EQ(PriceColor(0, 100), RGB(1, 1, 1));
    EXPECT_EQ(PriceColor(101, 100), RGB(2, 2, 2));
    EXPECT_EQ(PriceColor(99, 100), RGB(3, 3, 3));
    EXPECT_EQ(PriceColor(5, 0), RGB(2, 2, 2));
    EXPECT_EQ(PriceColor(marker, marker), RGB(1, 1, 1)) << "equal";

    for (int i = 1; i <= 9; ++i) world.Color(L"K线线条颜色" + std::to_wstring(i), RGB(i, 0, 0));
    // The colour number is the index's magnitude modulo 9, plus 1: 10 gives 1 + 1 = 2, and -9
    // gives 0 + 1 = 1. The lowest int has magnitude 2147483648, which leaves 2 and so gives 3;
    // that magnitude does not fit an int.
    const struct {
        int n;
        int colour;
    } cases[] = { { 0, 1 }, { 8, 9 }, { 9, 1 }, { 10, 2 }, { -1, 2 }, { -9, 1 }, { -2147483647 - 1, 3 } };
    for (const auto& c : cases) EXPECT_EQ(LineColorOfIndex(c.n), RGB(c.colour, 0, 0)) << c.n;
    // Index 9 wraps to colour 1. With that entry gone the answer is black, with no theme reload in
    // between, so an earlier result must not be kept.
    world.RemoveColor(L"K线线条颜色1");
    EXPECT_EQ(LineColorOfIndex(9), RGB(0, 0, 0));
}

}  // namespace axis_value_label_test
