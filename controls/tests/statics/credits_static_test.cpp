// The scrolling credits: lines and styles, the tick rhythm, the column, picture lines, the
// gradient and the tiled background.
#include <gtest/gtest.h>

#include "controls/OemStatic.h"
#include "platform/afx/afxres.h"
#include "platform/headless.h"
#include "window_fixture.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace credits_static_test {

namespace {

namespace hl = platform::headless;

// Makes the scrolling state public, so the tests can follow single ticks without reading pixels.
class Credits : public CVkOemStatic {
public:
    using CVkOemStatic::m_colors;
    using CVkOemStatic::m_columnWidth;
    using CVkOemStatic::m_current;
    using CVkOemStatic::m_escapes;
    using CVkOemStatic::m_firstPass;
    using CVkOemStatic::m_heights;
    using CVkOemStatic::m_lineCounter;
    using CVkOemStatic::m_lines;
    using CVkOemStatic::m_pictureInProgress;
    using CVkOemStatic::m_speedIndex;
    using CVkOemStatic::m_speeds;
    using CVkOemStatic::m_timer;
};

// Pixels are stored as 0xAARRGGBB while COLORREF keeps red in the low byte, so the channels are
// rebuilt: 0xFFFF0000 becomes RGB(255, 0, 0). The point must lie inside the shot.
COLORREF At(const platform::PixelBuffer& shot, int x, int y)
{
    const std::uint32_t p = shot.pixels[static_cast<std::size_t>(y) * shot.width + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// Moves the test clock and then handles the timers that came due, so no real time is waited for.
void Step(int ms)
{
    hl::AdvanceClock(static_cast<std::uint64_t>(ms));
    hl::PumpUntilIdle();
}

// A picture whose left half is the key grey and right half red.
void RegisterPicture(const wchar_t* name, int width, int height)
{
    platform::PixelBuffer picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.pixels[static_cast<std::size_t>(y) * width + x] = x < width / 2 ? 0xFFC0C0C0u : 0xFFFF0000u;
    // Nothing here removes the picture again, so each test registers under a name of its own.
    AfxGetStaticResources().Add(AfxResourceKind::Bitmap, name, picture);
}

TEST(CreditsLines, SplittingAndStyles)
{
    Credits credits;
    // Three separators give four lines. The tab stays in the stored line, where it marks the
    // style.
    credits.SetCredits(L"Title\t|line|中文\u4e09|", L'|');
    ASSERT_EQ(credits.m_lines.size(), 4u);
    EXPECT_EQ(credits.m_lines[0], L"Title\t");
    EXPECT_EQ(credits.m_lines[3], L"") << "a text ending with the separator ends with an empty line";

    credits.SetCredits(L"kept", L'\0');
    EXPECT_EQ(credits.m_lines.size(), 4u) << "a zero separator is ignored";
    // A null text leaves the earlier lines in place.
    credits.SetCredits(nullptr, L'|');
    EXPECT_EQ(credits.m_lines.size(), 4u);

    AfxGetStaticResources().AddString(31001, L"a;b");
    credits.SetCredits(31001u, L';');
    EXPECT_EQ(credits.m_lines, (std::vector<std::wstring> { L"a", L"b" }));
    credits.SetCredits(31999u, L';');
    EXPECT_EQ(credits.m_lines.size(), 2u) << "a missing string changes nothing";
}

TEST(CreditsLines, OutOfRangeSettingsAreIgnored)
{
    Credits credits;
    // Colour 5, height 4, escape 4 and speed 3 are each one past the last valid index; height 0
    // for index 0 is a valid index with a refused value.
    credits.SetColor(5, RGB(1, 1, 1));
    credits.SetTextHeight(4, 30);
    credits.SetTextHeight(0, 0);
    credits.SetEscape(4, L'x');
    credits.SetSpeed(3, 5);
    // The last slots are checked, as an index that was clamped instead of ignored would have
    // changed them.
    EXPECT_EQ(credits.m_colors[4], RGB(0, 0, 0));
    EXPECT_EQ(credits.m_heights[0], 21);
    EXPECT_EQ(credits.m_heights[3], 15);
    EXPECT_EQ(credits.m_escapes[3], L'^');
    EXPECT_EQ(credits.m_speedIndex, 1);
    // The index is taken although the period isn't, so the two arguments are handled apart.
    credits.SetSpeed(2, 0);
    EXPECT_EQ(credits.m_speedIndex, 2);
    EXPECT_EQ(credits.m_speeds[2], 10) << "period 0 keeps the table's";
}

TEST(CreditsScrolling, LinesTakeAsManyTicksAsTheirFontIsHigh)
{
    wintest::Host host(200, 120);
    Credits credits;
    credits.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 120), &host, 1);
    // A refused start must not leave a timer running, hence the check of the id.
    EXPECT_FALSE(credits.StartScrolling()) << "no lines";
    EXPECT_EQ(credits.m_timer, 0u);

    // The tab gives the title the height 21 of index 0; the plain lines use 15.
    credits.SetCredits(L"one|Title\t|two|three", L'|');
    ASSERT_TRUE(credits.StartScrolling());
    std::vector<std::pair<std::wstring, int>> taken;
    std::wstring last;
    // Each step of 40 ms is one tick. The line counter is 1 on a line's first tick, which is when
    // the line is noted: one takes 1 to 15, the title 16 to 36, two 37 to 51, and three starts at
    // 52.
    for (int tick = 1; tick <= 60; ++tick) {
        Step(40);
        if (credits.m_current != last || credits.m_lineCounter == 1) {
            if (credits.m_lineCounter == 1) taken.emplace_back(credits.m_current, tick);
            last = credits.m_current;
        }
    }
    ASSERT_GE(taken.size(), 4u);
    EXPECT_EQ(taken[0], (std::pair<std::wstring, int>(L"one", 1)));
    EXPECT_EQ(taken[1], (std::pair<std::wstring, int>(L"Title\t", 16))) << "a normal line: 15 ticks";
    EXPECT_EQ(taken[2], (std::pair<std::wstring, int>(L"two", 37))) << "a style-1 title: 21 ticks";
    EXPECT_EQ(taken[3].second, 52);
    EXPECT_FALSE(credits.m_firstPass) << "the list was gone through";
    EXPECT_GT(credits.m_columnWidth, 0) << "widened to the widest line met";
    credits.EndScrolling();
    EXPECT_EQ(credits.m_timer, 0u);
}

TEST(CreditsScrolling, PictureLinesLetTheKeyGreyThrough)
{
    RegisterPicture(L"CREDITLOGO", 40, 10);
    wintest::Host host(120, 60);
    Credits credits;
    credits.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 60), &host, 1);
    credits.SetColor(0, RGB(255, 255, 255));
    credits.SetTransparent(TRUE);
    // The ^ at the end marks a line as a picture's name. The second name is registered nowhere.
    credits.SetCredits(L"CREDITLOGO^|NOSUCHLOGO^|x", L'|');
    ASSERT_TRUE(credits.StartScrolling());
    Step(40);
    EXPECT_TRUE(credits.m_pictureInProgress);
    // With the step above this makes ten ticks, the height of the picture.
    for (int i = 0; i < 9; ++i) Step(40);
    EXPECT_FALSE(credits.m_pictureInProgress) << "done after as many ticks as it is high";
    EXPECT_EQ(credits.m_columnWidth, 40);

    const platform::PixelBuffer shot = hl::CaptureWindow(credits.m_hWnd);
    // The 40 wide column is centred in 120, so it starts at x 40, and its red half at 60. After
    // ten ticks the picture fills the bottom ten rows, 50 to 59, so row 55 crosses it.
    EXPECT_EQ(At(shot, 40 + 25, 55), RGB(255, 0, 0));
    EXPECT_EQ(At(shot, 40 + 5, 55), RGB(255, 255, 255)) << "grey lets the background through";

    for (int i = 0; i < 40; ++i) Step(40);  // a picture that cannot be loaded scrolls nothing
    EXPECT_FALSE(credits.m_pictureInProgress);
}

TEST(CreditsStill, GradientModesRunAcrossTheWidth)
{
    // Modes 1 and 2 run from the set colour to black or white; modes 3 and 4 run the other way.
    const struct {
        UINT mode;
        COLORREF left, right;
    } cases[] = {
        { 1, RGB(200, 100, 0), RGB(0, 0, 0) },
        { 2, RGB(200, 100, 0), RGB(255, 255, 255) },
        { 3, RGB(0, 0, 0), RGB(200, 100, 0) },
        { 4, RGB(255, 255, 255), RGB(200, 100, 0) },
    };
    for (const auto& c : cases) {
        wintest::Host host(256, 20);
        Credits credits;
        // Colour and mode are set before Create, so the first paint shows them.
        credits.SetColor(0, RGB(200, 100, 0));
        credits.SetGradient(c.mode);
        credits.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 256, 20), &host, 1);
        hl::PumpUntilIdle();
        const platform::PixelBuffer shot = hl::CaptureWindow(credits.m_hWnd);
        const COLORREF left = At(shot, 0, 10), right = At(shot, 255, 10);
        EXPECT_EQ(left, c.left) << c.mode;
        // Shifts of 0, 8 and 16 pick the three channels, each allowed to be one level off at the
        // right edge; the left edge must match exactly.
        for (int ch = 0; ch < 24; ch += 8)
            EXPECT_NEAR(static_cast<int>((right >> ch) & 0xFF), static_cast<int>((c.right >> ch) & 0xFF), 1) << c.mode;
    }
}

TEST(CreditsStill, TiledBackgroundShowsThroughTheKeyColour)
{
    platform::PixelBuffer tile;
    tile.width = tile.height = 8;
    tile.pixels.assign(64, 0xFF00FF00u);
    // One blue pixel in the tile's top left corner marks where each copy starts, so blue must
    // return at multiples of 8, as at (8, 16), with green next to it.
    tile.pixels[0] = 0xFF0000FFu;
    AfxGetStaticResources().AddBitmap(32001, tile);

    wintest::Host host(64, 40);
    Credits credits;
    // An unknown id is refused, and the valid one after it must still work.
    EXPECT_FALSE(credits.SetBkImage(32999u));
    ASSERT_TRUE(credits.SetBkImage(32001u));
    credits.SetTransparent(TRUE);
    // An empty text, so no letters cover the sampled points.
    credits.SetCredits(L"", L'|');
    credits.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 64, 40), &host, 1);
    hl::PumpUntilIdle();
    const platform::PixelBuffer shot = hl::CaptureWindow(credits.m_hWnd);
    EXPECT_EQ(At(shot, 8, 16), RGB(0, 0, 255)) << "tiles in steps of their size";
    EXPECT_EQ(At(shot, 9, 16), RGB(0, 255, 0));
}

TEST(CreditsGolden, StillViewOverAGradient)
{
    RegisterPicture(L"GOLDENLOGO", 48, 12);
    wintest::Host host(220, 150);
    Credits credits;
    credits.SetColor(0, RGB(40, 60, 140));
    credits.SetColor(1, RGB(255, 220, 120));
    credits.SetColor(4, RGB(240, 240, 240));
    credits.SetGradient(3);
    credits.SetTransparent(TRUE);
    // Mixes a tab line, a picture, a newline line, plain lines, an empty line from the doubled
    // separator and Chinese text.
    credits.SetCredits(L"Veko Terminal\t|GOLDENLOGO^|Market data\n|quotes and charts||trading panel|行情 交易", L'|');
    credits.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 220, 150), &host, 1);
    // StartScrolling isn't called, so the picture doesn't depend on any tick.
    wintest::ExpectWindowLikeGolden(credits.m_hWnd, "credits_still.png");
}

}  // namespace

}  // namespace credits_static_test
