// The themed text labels of both generations: the text taken once, the fonts, the alignment
// and ellipsis styles, transparency, and the second generation's theme look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>

#include "FakeTheme.h"
#include "controls/VkStatic.h"
#include "label_fixture.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace label_test {

namespace {

using namespace labeltest;

// The using-declarations make protected state public for the tests below, so they can read the
// font and colours without the control growing accessors for them.
class Label2 : public CVkStatic2 {
public:
    using CVkStatic2::m_backColor;
    using CVkStatic2::m_font;
    using CVkStatic2::m_textColor;
};

class Label1 : public CVkStatic {
public:
    using CVkStatic::m_font;
};

constexpr DWORD Visible = WS_CHILD | WS_VISIBLE;
constexpr COLORREF White = RGB(255, 255, 255);

// Takes a size and turns it into edges: Box(150, 0) is { 150, 0, 270, 24 }, which fits beside
// Box(0, 0) on a host 300 wide without overlap.
RECT Box(int x, int y, int width = 120, int height = 24) { return RECT { x, y, x + width, y + height }; }

// Asks the window itself through the global function, because a label's own GetText can differ
// from it. The zeroed buffer makes a failed read an empty string, and text past 63 characters is
// cut.
std::wstring WindowText(HWND hwnd)
{
    wchar_t buffer[64] {};
    ::GetWindowTextW(hwnd, buffer, 64);
    return buffer;
}

// Runs the same check on either generation. The second label never changes its text, so it shows
// what a full repaint of the first text looks like.
template <class Label>
void ExpectTextTakenOnce()
{
    AnsweringHost host(300, 80);
    Label changed, fresh;
    ASSERT_TRUE(changed.Create(L"Alpha", Visible, Box(0, 0), &host, 1));
    ASSERT_TRUE(fresh.Create(L"Alpha", Visible, Box(150, 0), &host, 2));
    // This shot has to come before the plain text change: the first paint is when the label takes
    // its text from the window.
    const platform::PixelBuffer first = Shot(changed);

    ::SetWindowTextW(changed, L"Omega");
    // Without a forced repaint, equal pixels could merely mean that nothing was drawn again.
    changed.Invalidate(TRUE);
    EXPECT_EQ(Shot(changed).pixels, Shot(fresh).pixels) << "the plain call changes nothing shown";
    EXPECT_EQ(Shot(changed).pixels, first.pixels);
    EXPECT_EQ(std::wstring(changed.GetText()), L"Alpha");

    // The label's own member hides the global call of the same name. It replaces the kept text but
    // does not pass it on to the window, so two different texts exist from here on.
    changed.SetWindowTextW(CString(L"Gamma"));
    EXPECT_NE(Shot(changed).pixels, first.pixels);
    CString shown;
    changed.GetWindowTextW(shown);
    EXPECT_EQ(std::wstring(shown), L"Gamma");
    EXPECT_EQ(WindowText(changed), L"Omega") << "the window's own text is left alone";
}

TEST(Labels, APlainWindowTextChangeAfterTheFirstPaintStillShowsTheOldText)
{
    ExpectTextTakenOnce<CVkStatic2>();
    ExpectTextTakenOnce<CVkStatic>();
}

TEST(Labels, SetWindowTextBeforeTheFirstPaintWinsOverTheWindowText)
{
    AnsweringHost host(300, 80);
    CVkStatic2 label;
    // Set before there is a window, so the label has to hold the text itself and prefer it to the
    // one Create brings.
    label.SetWindowTextW(CString(L"Given"));
    ASSERT_TRUE(label.Create(L"Window", Visible, Box(0, 0), &host, 1));
    // The picture is not used; the shot is taken for its paint, the moment when the window text
    // could have replaced the given one.
    Shot(label);
    EXPECT_EQ(std::wstring(label.GetText()), L"Given");
}

TEST(Labels, FirstGenerationTakesTheGivenFontOverAndIgnoresNull)
{
    AnsweringHost host(300, 80);
    Label1 label, plain;
    ASSERT_TRUE(label.Create(L"Ag", Visible, Box(0, 0, 120, 60), &host, 1));
    ASSERT_TRUE(plain.Create(L"Ag", Visible, Box(150, 0, 120, 60), &host, 2));
    LOGFONTW description {};
    // A negative height asks for a character height, here 40 pixels, which still fits the boxes 60
    // high.
    description.lfHeight = -40;
    CFont given;
    ASSERT_TRUE(given.CreateFontIndirect(&description));
    // Kept before the call, since the caller's object no longer has the handle afterwards and the
    // label's font is recognised by it.
    const HGDIOBJ handle = given.GetSafeHandle();

    label.SetStaticFont(&given);
    EXPECT_FALSE(given.GetSafeHandle()) << "the caller's object is left empty";
    ASSERT_NE(label.m_font, nullptr);
    EXPECT_EQ(label.m_font->GetSafeHandle(), handle);
    label.SetStaticFont(nullptr);
    EXPECT_EQ(label.m_font->GetSafeHandle(), handle);

    label.Invalidate(TRUE);
    EXPECT_GT(InkRows(Shot(label), White), InkRows(Shot(plain), White)) << "drawn in the large font";
}

TEST(Labels, SecondGenerationFontComesFromTheDescription)
{
    AnsweringHost host(300, 80);
    Label2 label;
    ASSERT_TRUE(label.Create(L"Ag", Visible, Box(0, 0, 120, 60), &host, 1));
    LOGFONTW description {};
    description.lfHeight = -33;
    label.SetStaticFont(description);
    // The second call meets a font that already exists, so replacing one is covered as well as
    // making the first.
    label.SetStaticFont(description);
    ASSERT_NE(label.m_font, nullptr);
    LOGFONTW made {};
    ASSERT_NE(label.m_font->GetLogFont(&made), 0);
    EXPECT_EQ(made.lfHeight, -33);
}

template <class Label>
void ExpectAlignment(DWORD style, int want)
{
    AnsweringHost host(300, 80);
    Label label;
    ASSERT_TRUE(label.Create(L"Mid", Visible | style, Box(0, 0, 200, 24), &host, 1));
    const std::vector<int> ink = InkColumns(Shot(label), White);
    ASSERT_FALSE(ink.empty());
    // Blank pixels on each side of the ink. The box is 200 wide, so its last column is 199: ink
    // ending at column 197 gives a right margin of 2.
    const int left = ink.front(), right = 199 - ink.back();
    switch (want) {
    case 0: EXPECT_LE(left, 3) << style; break;
    // The 3 pixels of slack in these cases leave room for the blank edge of a glyph and for
    // rounding when the text is centred.
    case 1: EXPECT_NEAR(left, right, 3) << style; break;
    default: EXPECT_LE(right, 3) << style; break;
    }
}

TEST(Labels, CentreAndRightStylesAlignTheText)
{
    // SS_NOPREFIX is not an alignment style, so its row checks that an unrelated style bit leaves
    // the text at the left.
    const struct {
        DWORD style;
        int align;  // 0 left, 1 centre, 2 right
    } cases[] = { { 0, 0 }, { SS_CENTER, 1 }, { SS_RIGHT, 2 }, { SS_NOPREFIX, 0 } };
    for (const auto& c : cases) {
        ExpectAlignment<CVkStatic2>(c.style, c.align);
        ExpectAlignment<CVkStatic>(c.style, c.align);
    }
}

TEST(Labels, EndEllipsisShortensTheSecondGenerationAndClipsTheFirst)
{
    AnsweringHost host(400, 200);
    const wchar_t* text = L"A caption far too long for its label";
    CVkStatic2 ellipsis2, clipped2;
    CVkStatic ellipsis1, clipped1;
    ASSERT_TRUE(ellipsis2.Create(text, Visible | SS_ENDELLIPSIS, Box(0, 0, 90), &host, 1));
    ASSERT_TRUE(clipped2.Create(text, Visible, Box(0, 30, 90), &host, 2));
    ASSERT_TRUE(ellipsis1.Create(text, Visible | SS_ENDELLIPSIS, Box(0, 60, 90), &host, 3));
    ASSERT_TRUE(clipped1.Create(text, Visible, Box(0, 90, 90), &host, 4));

    // The reference picture for the comparisons below. All four labels have the same size and
    // text, so only the style and the generation can make a difference.
    const platform::PixelBuffer clipped = Shot(clipped2);
    EXPECT_NE(Shot(ellipsis2).pixels, clipped.pixels);
    EXPECT_EQ(Shot(ellipsis1).pixels, Shot(clipped1).pixels) << "the first generation ignores the style";
    EXPECT_EQ(Shot(clipped1).pixels, clipped.pixels);
    // The clipped text runs to the edge; the shortened one stops before it.
    const std::vector<int> shortened = InkColumns(Shot(ellipsis2), White);
    ASSERT_FALSE(shortened.empty());
    // The columns are 0 to 89. Clipped text must leave ink at 86 or later, while the shortened
    // text must end at 88 or earlier.
    EXPECT_GE(InkColumns(clipped, White).back(), 86);
    EXPECT_LT(shortened.back(), 89);
}

TEST(Labels, SecondGenerationTransparencyTakesTheParentsBrush)
{
    AnsweringHost host(300, 80, RGB(200, 220, 240));
    // The answered brush differs from the colour the host is painted in, so the pixel below tells
    // the brush from a parent merely showing through.
    host.AnswerBrush(RGB(10, 200, 30));
    CVkStatic2 label;
    ASSERT_TRUE(label.Create(L"T", Visible, Box(0, 0), &host, 1));
    label.SetTransparent(true);
    label.Invalidate(TRUE);
    // Near the lower right corner of the 120 by 24 box, far from the single letter at the left, so
    // the sample is background and not ink.
    EXPECT_EQ(At(Shot(label), 110, 20), RGB(10, 200, 30));
    EXPECT_GT(host.colourQuestions, 0);
}

constexpr COLORREF Face = RGB(200, 220, 240);

// One label of each generation side by side on a host painted in Face.
struct BothGenerations {
    // A fatal assertion cannot be used in a constructor, hence EXPECT_TRUE.
    BothGenerations()
    {
        EXPECT_TRUE(second.Create(L"T", Visible, Box(0, 0), &host, 1));
        EXPECT_TRUE(first.Create(L"T", Visible, Box(150, 0), &host, 2));
    }
    // Declared first so that it is built before the labels and destroyed after them. The tests
    // also bind these members by position, so a new order would swap their names.
    AnsweringHost host { 300, 80, Face };
    CVkStatic2 second;
    CVkStatic first;
};

TEST(Labels, TransparentLabelsWithoutABrushShowTheParentAndTheFirstGenerationNeverAsks)
{
    BothGenerations both;
    auto& [host, second, first] = both;
    second.SetTransparent(true);
    first.SetTransparent(1);
    // The parent is painted before the labels are sampled, because a transparent label without a
    // brush shows the parent's pixels.
    host.Invalidate(TRUE);
    host.UpdateWindow();
    EXPECT_EQ(At(Shot(second), 110, 20), Face);
    // Noted once the second generation has painted. From here only the first one paints, so any
    // rise in the count would be its doing.
    const int asked = host.colourQuestions;
    EXPECT_GT(asked, 0);
    EXPECT_EQ(At(Shot(first), 110, 20), Face);

    first.Invalidate(TRUE);
    Shot(first);
    EXPECT_EQ(host.colourQuestions, asked) << "only the second generation asks its parent";
}

TEST(Labels, OpaqueLabelsFillTheirBackColour)
{
    BothGenerations both;
    auto& [host, second, first] = both;
    second.SetBackColor(RGB(250, 240, 0));
    first.SetBackColor(RGB(0, 240, 250));
    second.Invalidate(TRUE);
    first.Invalidate(TRUE);
    EXPECT_EQ(At(Shot(second), 110, 20), RGB(250, 240, 0));
    EXPECT_EQ(At(Shot(first), 110, 20), RGB(0, 240, 250));
}

// Restores the second-generation store's colours that a test sets.
struct StoreColours {
    COLORREF text { CVKTCtrlConfig2::m_sclrPopDlgText };
    COLORREF back { CVKTCtrlConfig2::m_sclrBackGround };
    ~StoreColours()
    {
        CVKTCtrlConfig2::m_sclrPopDlgText = text;
        CVKTCtrlConfig2::m_sclrBackGround = back;
    }
};

TEST(Labels, SecondGenerationLookTakesTheThemeWhenSubclassedAndLaterSettersWin)
{
    uitest::ContainerStage stage;
    stage.AddRegistry();
    stage.AddTheme();
    stage.theme->items[L"Font"][L"登录界面选项标题文字字体"] = { { L"大小", L"-17" }, { L"字体", L"Arial" } };
    // Has to stand before the two assignments, or it would save the test's colours instead of the
    // earlier ones.
    StoreColours saved;
    CVKTCtrlConfig2::m_sclrPopDlgText = RGB(200, 0, 0);
    CVKTCtrlConfig2::m_sclrBackGround = RGB(0, 0, 90);

    AnsweringHost host(300, 80);
    // Must be set before Create, since the label takes its look while it is being subclassed and
    // not at a later paint.
    host.generation = 1;
    Label2 themed;
    ASSERT_TRUE(themed.Create(L"Themed", Visible, Box(0, 0), &host, 1));
    ASSERT_NE(themed.m_font, nullptr);
    LOGFONTW made {};
    themed.m_font->GetLogFont(&made);
    EXPECT_EQ(made.lfHeight, -17);
    EXPECT_EQ(std::wstring(made.lfFaceName), L"Arial");
    const platform::PixelBuffer shot = Shot(themed);
    EXPECT_EQ(At(shot, 110, 20), RGB(0, 0, 90));
    EXPECT_GT(CountOf(shot, RGB(200, 0, 0)), 0);

    themed.SetBackColor(RGB(0, 90, 0));
    themed.Invalidate(TRUE);
    EXPECT_EQ(At(Shot(themed), 110, 20), RGB(0, 90, 0));

    // The store still holds the test's colours here, so a white back colour and no font show that
    // the label did not read the theme at all.
    host.generation = 0;
    Label2 plain;
    ASSERT_TRUE(plain.Create(L"Plain", Visible, Box(150, 0), &host, 2));
    EXPECT_EQ(plain.m_font, nullptr);
    EXPECT_EQ(plain.m_backColor, White);
}

TEST(Labels, GoldenTransparentLabelOnAColouredParent)
{
    AnsweringHost host(160, 40, RGB(40, 90, 160));
    CVkStatic2 label;
    ASSERT_TRUE(label.Create(L"Transparent", Visible | SS_CENTER, Box(10, 8, 140, 24), &host, 1));
    label.SetTransparent(true);
    label.SetTextColor(RGB(255, 255, 0));
    // The golden image covers the whole host, because the label's background is whatever the
    // parent has painted beneath it.
    host.Invalidate(TRUE);
    wintest::ExpectWindowLikeGolden(host, "transparent_label.png");
}

}  // namespace

}  // namespace label_test
