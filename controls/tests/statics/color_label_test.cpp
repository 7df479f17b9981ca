// Colour labels: the segment index rule, segments placed by their measured width, the draw
// format, the window text kept apart, and the background.
#include <gtest/gtest.h>

#include "FakeTheme.h"
#include "controls/VkColorStatic.h"
#include "label_fixture.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace color_label_test {

namespace {

using namespace labeltest;

// Makes the label's segment list public for the tests; the label's behaviour stays as it is.
template <class Base>
class Segments : public Base {
public:
    using Base::m_segments;
};

constexpr DWORD Visible = WS_CHILD | WS_VISIBLE;
constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);
constexpr RECT Box { 0, 0, 200, 24 };

// Checks the index rule through the size of the list: an index equal to the size appends, a
// smaller one changes that segment, and others do nothing.
template <class Label>
void ExpectIndexRule()
{
    AnsweringHost host(300, 80);
    Segments<Label> label;
    ASSERT_TRUE(label.Create(L"caption", Visible, Box, &host, 1));
    // The caption given to Create is segment 0, so the next free index is 1.
    ASSERT_EQ(label.m_segments.Items().size(), 1u);
    label.SetColorText(1, Red, nullptr);
    ASSERT_EQ(label.m_segments.Items().size(), 2u);

    label.SetText(2, L"third");
    ASSERT_EQ(label.m_segments.Items().size(), 3u);
    // A segment appended by SetText alone starts with colour 0 and no font.
    EXPECT_EQ(label.m_segments.Items()[2].color, 0u);
    EXPECT_EQ(label.m_segments.Items()[2].font, nullptr);
    std::wstring text = L"untouched";
    label.GetText(2, text);
    EXPECT_EQ(text, L"third");

    // With three segments index 3 would append, so 4 is the first one too far.
    for (int ignored : { 4, -1, 100 }) {
        label.SetText(ignored, L"x");
        label.SetColorText(ignored, Blue, nullptr);
    }
    EXPECT_EQ(label.m_segments.Items().size(), 3u);
    text = L"untouched";
    // Index 3 is valid for a setter but not for reading: GetText leaves the caller's string as it
    // was.
    label.GetText(3, text);
    label.GetText(-1, text);
    EXPECT_EQ(text, L"untouched");
    label.GetText(0, text);
    EXPECT_EQ(text, L"caption");
}

TEST(ColourLabels, AnIndexJustPastTheEndAppendsAndOthersAreIgnored)
{
    ExpectIndexRule<CVkColorStatic2>();
    ExpectIndexRule<CVkColorStatic>();
}

// Two segments, "AB" in red and "CD" in blue, after an empty caption.
template <class Label>
platform::PixelBuffer TwoSegments(AnsweringHost& host, Label& label, int x)
{
    // EXPECT is used because ASSERT needs a function that returns void. The empty caption fills
    // segment 0 without ink, so the visible texts start at index 1.
    EXPECT_TRUE(label.Create(L"", Visible, RECT { x, 0, x + 200, 24 }, &host, 1));
    label.SetText(1, L"AB");
    label.SetColorText(1, Red, nullptr);
    label.SetText(2, L"CD");
    label.SetColorText(2, Blue, nullptr);
    return Shot(label);
}

TEST(ColourLabels, SegmentsFollowEachOtherWithNoGap)
{
    AnsweringHost host(500, 80);
    CVkColorStatic2 split;
    const platform::PixelBuffer two = TwoSegments(host, split, 0);
    CVkColorStatic2 whole;
    // The same size as the first label, so columns compare directly, and 250 to the right so that
    // the two don't overlap on the host.
    ASSERT_TRUE(whole.Create(L"", Visible, RECT { 250, 0, 450, 24 }, &host, 2));
    whole.SetText(1, L"ABCD");
    whole.SetColorText(1, Red, nullptr);
    const platform::PixelBuffer one = Shot(whole);

    // The bottom right corner lies clear of the left-aligned text and gives the background colour.
    const COLORREF back = At(two, 199, 23);
    // Ink is whatever differs from the background, so it doesn't matter that CD is blue in one
    // label and red in the other.
    EXPECT_EQ(InkColumns(two, back), InkColumns(one, back)) << "the same ink as the text drawn in one piece";
    const std::vector<int> red = ColumnsWith(two, Red), blue = ColumnsWith(two, Blue);
    ASSERT_FALSE(red.empty());
    ASSERT_FALSE(blue.empty());
    EXPECT_LT(red.back(), blue.front());
}

TEST(ColourLabels, RightAlignedSegmentsOverlapAtTheRightEdge)
{
    AnsweringHost host(300, 80);
    CVkColorStatic label;
    // Set before TwoSegments creates the window, so the first paint already uses it.
    label.SetAlignText(DT_RIGHT);
    const platform::PixelBuffer shot = TwoSegments(host, label, 0);
    const std::vector<int> red = ColumnsWith(shot, Red), blue = ColumnsWith(shot, Blue);
    ASSERT_FALSE(red.empty());
    ASSERT_FALSE(blue.empty());
    // Both texts must reach the last ten of the 200 columns: each is aligned to the same right
    // edge, not to the start of the one after it.
    EXPECT_GE(red.back(), 190);
    EXPECT_GE(blue.back(), 190);
    EXPECT_LT(blue.front(), red.back()) << "the second segment is drawn over the first";
}

template <class Label>
void ExpectWindowTextApart()
{
    AnsweringHost host(300, 80);
    Label label;
    ASSERT_TRUE(label.Create(L"shown", Visible, Box, &host, 1));
    const platform::PixelBuffer before = Shot(label);
    label.SetWindowTextW(L"not drawn");
    // Forces a repaint; otherwise equal pictures could just mean that nothing was drawn again.
    label.Invalidate(TRUE);
    EXPECT_EQ(Shot(label).pixels, before.pixels);
    EXPECT_EQ(label.GetWindowTextW(), L"not drawn");
    std::wstring text;
    // Segment 0 still holds the caption from Create, apart from the window text changed above.
    label.GetText(0, text);
    EXPECT_EQ(text, L"shown");
}

TEST(ColourLabels, SetWindowTextChangesTheWindowTextButNotThePicture)
{
    ExpectWindowTextApart<CVkColorStatic2>();
    ExpectWindowTextApart<CVkColorStatic>();
}

TEST(ColourLabels, TheSecondGenerationShowsTheParentsBrushTheFirstItsColour)
{
    AnsweringHost host(500, 80);
    CVkColorStatic2 second;
    CVkColorStatic first;
    ASSERT_TRUE(second.Create(L"x", Visible, Box, &host, 1));
    ASSERT_TRUE(first.Create(L"x", Visible, RECT { 250, 0, 450, 24 }, &host, 2));
    second.SetTextBKColor(RGB(1, 2, 3));
    first.SetTextBKColor(RGB(4, 5, 6));
    second.Invalidate(TRUE);
    first.Invalidate(TRUE);
    // The point lies far right of the x, so it shows background only. The host gives no brush yet,
    // so both labels fall back on their own colours.
    EXPECT_EQ(At(Shot(second), 190, 20), RGB(1, 2, 3)) << "no brush from the parent";
    EXPECT_EQ(At(Shot(first), 190, 20), RGB(4, 5, 6));

    // From here the host answers with a brush: the second generation must take it over its own
    // colour, while the first keeps its own.
    host.AnswerBrush(RGB(30, 160, 60));
    second.Invalidate(TRUE);
    first.Invalidate(TRUE);
    EXPECT_EQ(At(Shot(second), 190, 20), RGB(30, 160, 60));
    EXPECT_EQ(At(Shot(first), 190, 20), RGB(4, 5, 6));
}

TEST(ColourLabels, SegmentFontsStayTheCallers)
{
    AnsweringHost host(300, 80);
    Segments<CVkColorStatic2> label;
    // 60 high, so that the 40 pixel font fits.
    ASSERT_TRUE(label.Create(L"", Visible, RECT { 0, 0, 200, 60 }, &host, 1));
    LOGFONTW description {};
    description.lfHeight = -40;
    CFont big;
    ASSERT_TRUE(big.CreateFontIndirect(&description));
    label.SetText(1, L"Ag");
    const platform::PixelBuffer small = Shot(label);
    // Colour 0 is what the segment already had, so only the font differs between the two pictures.
    label.SetColorText(1, 0, &big);
    EXPECT_EQ(label.m_segments.Items()[1].font, &big);
    const platform::PixelBuffer large = Shot(label);
    const COLORREF back = At(small, 199, 59);
    EXPECT_GT(InkColumns(large, back).size(), InkColumns(small, back).size());
    // The window goes first, since a label that owned the font could free it at this point.
    label.DestroyWindow();
    EXPECT_TRUE(big.GetSafeHandle()) << "the label never frees a given font";
}

TEST(ColourLabels, TheSecondGenerationTakesTheThemeFontAsTheWindowsFontWhateverTheLook)
{
    uitest::ContainerStage stage;
    stage.AddRegistry();
    stage.AddTheme();
    // The entry has to be in the theme before Create, and its values are texts: the height -15 is
    // read from a string.
    stage.theme->items[L"Font"][L"通用文字字体"] = { { L"大小", L"-15" }, { L"字体", L"Arial" } };
    AnsweringHost host(300, 80);
    Segments<CVkColorStatic2> label;
    ASSERT_TRUE(label.Create(L"x", Visible, Box, &host, 1));
    const HFONT font = HFONT(static_cast<std::uint32_t>(label.SendMessage(WM_GETFONT)));
    ASSERT_TRUE(font);
    LOGFONTW made {};
    ASSERT_NE(::GetObjectW(font, sizeof(made), &made), 0);
    // Negative means character height, not cell height, so the sign must survive the conversion.
    EXPECT_EQ(made.lfHeight, -15);
    EXPECT_EQ(std::wstring(made.lfFaceName), L"Arial");
}

TEST(ColourLabels, GoldenCaptionAndColouredValue)
{
    AnsweringHost host(200, 30);
    CVkColorStatic2 label;
    ASSERT_TRUE(label.Create(L"Price: ", Visible, RECT { 0, 0, 200, 30 }, &host, 1));
    label.SetTextBKColor(RGB(250, 250, 240));
    // DT_VCENTER has an effect only together with DT_SINGLELINE.
    label.SetDrawFormat(DT_VCENTER | DT_SINGLELINE);
    // Segment 0 keeps the label's default text colour, so the picture covers a default and two set
    // colours in one row.
    label.SetText(1, L"12.50");
    label.SetColorText(1, RGB(220, 0, 0), nullptr);
    label.SetText(2, L" +0.25");
    label.SetColorText(2, RGB(0, 150, 0), nullptr);
    wintest::ExpectWindowLikeGolden(label, "colour_label.png");
}

}  // namespace

}  // namespace color_label_test
