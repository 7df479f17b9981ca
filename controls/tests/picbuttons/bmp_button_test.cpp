// The picture-strip buttons of both generations: frames through the state table, the capped
// bitmap face, the caption's underline, hover only on a new mouse point, presses ignored in
// state 4, refused tables and the tip above the button.
#include <algorithm>

#include "controls/BmpButton.h"
#include "picbuttons_fixture.h"
#include "platform/afx/afxapp.h"

namespace {

using picbtn::ColumnColor;
using picbtn::FrameColor;
namespace hl = picbtn::hl;

constexpr int Table[] = { 0, 1, 2, 3 };

// Pixels of the shown button whose three channels are all dark: text and underline.
int Ink(const CWnd& button, const RECT& box)
{
    hl::PumpUntilIdle();
    const platform::PixelBuffer shot = hl::CaptureWindow(button.m_hWnd);
    int ink = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            const std::uint32_t p = shot.at(x, y);
            if (((p >> 16) & 0xFF) < 64 && ((p >> 8) & 0xFF) < 64 && (p & 0xFF) < 64) ++ink;
        }
    return ink;
}

int Clicks(const picbtn::Host& host)
{
    int clicks = 0;
    for (const picbtn::Command& c : host.commands) clicks += c.code == BN_CLICKED ? 1 : 0;
    return clicks;
}

class BmpButtonTest : public picbtn::Buttons {
protected:
    BmpButtonTest()
    {
        CVkBmpButton2 second;
        Make(second, L"", 0, 0, 1, 1, 99);
        picbtn::ForgetLastMousePoint(second);
        CBmpButton first;
        Make(first, L"", 0, 0, 1, 1, 99);
        picbtn::ForgetLastMousePoint(first);
    }
    template <class Button>
    void Make(Button& button, const wchar_t* caption, int x, int y, int width, int height, UINT id = 20)
    {
        ASSERT_TRUE(button.Create(caption, &host, id));
        button.MoveWindow(x, y, width, height);
        hl::PumpUntilIdle();
    }
};

template <class Button>
void CheckFramesAndUnderline(Button& button, CWnd& host)
{
    auto strip = picbtn::Strip(4, 40, 24);
    button.SetBack(strip.get(), 4, Table, TRUE);
    hl::PumpUntilIdle();
    CRect window;
    button.GetWindowRect(&window);
    EXPECT_EQ(window.Width(), 40) << "resized to one frame";
    EXPECT_EQ(window.Height(), 24);
    const RECT caption { 0, 0, 40, 24 };
    EXPECT_EQ(ctltest::PixelAt(button.m_hWnd, 38, 2), FrameColor(0));
    const int plainInk = Ink(button, caption);
    EXPECT_GT(plainInk, 10) << "the caption is drawn";

    ctltest::Move(button, 30, 12);
    EXPECT_EQ(ctltest::PixelAt(button.m_hWnd, 38, 2), FrameColor(1));
    EXPECT_GE(Ink(button, caption), plainInk + 15) << "underlined on frame 1";

    ctltest::Down(button, 30, 12);
    EXPECT_EQ(ctltest::PixelAt(button.m_hWnd, 38, 2), FrameColor(2));
    EXPECT_NEAR(Ink(button, caption), plainInk, 5) << "no underline on frame 2";
    ctltest::Up(button, 30, 12);
    EXPECT_EQ(ctltest::PixelAt(button.m_hWnd, 38, 2), FrameColor(0)) << "released: state 0";

    ctltest::Move(host, 250, 150);
    button.EnableWindow(FALSE);
    EXPECT_EQ(ctltest::PixelAt(button.m_hWnd, 38, 2), FrameColor(3));
    button.EnableWindow(TRUE);
    EXPECT_EQ(ctltest::PixelAt(button.m_hWnd, 38, 2), FrameColor(0)) << "the stored state came back";
}

TEST_F(BmpButtonTest, TableFramesShowHoverPressedAndDisabledWithTheCaptionUnderlinedOnFrame1)
{
    {
        CVkBmpButton2 button;
        Make(button, L"WWW", 10, 10, 10, 10);
        CheckFramesAndUnderline(button, host);
    }
    {
        CBmpButton button;
        Make(button, L"WWW", 10, 60, 10, 10);
        CheckFramesAndUnderline(button, host);
    }
}

// The first column with ink in the button's caption row band.
int FirstInkColumn(const CWnd& button)
{
    hl::PumpUntilIdle();
    const platform::PixelBuffer shot = hl::CaptureWindow(button.m_hWnd);
    for (int x = 0; x < shot.width; ++x)
        for (int y = 0; y < shot.height; ++y) {
            const std::uint32_t p = shot.at(x, y);
            if (((p >> 16) & 0xFF) < 64 && ((p >> 8) & 0xFF) < 64 && (p & 0xFF) < 64) return x;
        }
    return -1;
}

TEST_F(BmpButtonTest, CaptionIsLeftOverAPictureShiftedByTheOffsetAndCentredOverABitmapFace)
{
    auto strip = picbtn::Strip(1, 100, 20);
    const HBITMAP face = picbtn::ColumnBitmap(100, 20);
    CVkBmpButton2 button;
    Make(button, L"II", 10, 10, 100, 20);
    button.SetBack(strip.get(), 1, Table, FALSE);
    button.Invalidate();
    const int left = FirstInkColumn(button);
    ASSERT_GE(left, 0);
    EXPECT_LT(left, 5);
    button.SetTxtOffset(30);
    button.Invalidate();
    EXPECT_EQ(FirstInkColumn(button), left + 30);

    CBmpButton faced;
    Make(faced, L"II", 10, 40, 100, 20);
    faced.SetBack(face, 1, Table, FALSE);
    faced.Invalidate();
    const int centred = FirstInkColumn(faced);
    EXPECT_GT(centred, 40);
    EXPECT_LT(centred, 50);
    faced.DestroyWindow();
    ::DeleteObject(face);
}

TEST_F(BmpButtonTest, FirstGenerationDrawsThePictureOnePixelWider)
{
    // One frame whose columns tell where they came from, over a 40-pixel button.
    auto picture = picbtn::ColumnPicture(40, 10);
    const int one[] = { 0 };
    CVkBmpButton2 second;
    CBmpButton first;
    Make(second, L"", 10, 10, 40, 10);
    Make(first, L"", 10, 30, 40, 10);
    second.SetBack(picture.get(), 1, one, FALSE);
    first.SetBack(picture.get(), 1, one, FALSE);
    // Without a resize the new strip shows at the next paint.
    second.Invalidate();
    first.Invalidate();
    EXPECT_EQ(PixelAt(second, 39, 5), ColumnColor(39));
    EXPECT_EQ(PixelAt(first, 39, 5), ColumnColor(38)) << "41 columns drawn into 40";
    EXPECT_EQ(PixelAt(first, 0, 5), ColumnColor(0));
}

TEST_F(BmpButtonTest, BitmapFaceHasWhiteKeyedCapsAndARepeatedMiddle)
{
    // Three frames of 30 columns; column 1 of the first frame is white and shows through.
    const HBITMAP bitmap = picbtn::ColumnBitmap(90, 20, 1);
    const int table[] = { 0, 1, 2 };
    CVkBmpButton2 button;
    Make(button, L"", 10, 10, 100, 20);
    button.SetDefaultBKColor(RGB(0, 0, 255));
    button.SetBack(bitmap, 3, table, FALSE);
    button.Invalidate();

    const struct {
        int x;
        int source;
    } columns[] = {
        { 0, 0 },    { 1, -1 },  { 4, 4 },    // left cap; -1: the background
        { 5, 5 },    { 24, 24 },              // first middle piece: 20 columns
        { 25, 5 },   { 44, 24 },  { 45, 5 }, { 65, 5 }, { 84, 24 },
        { 85, 5 },   { 94, 14 },              // the last piece: 10 columns
        { 95, 25 },  { 99, 29 },              // right cap
    };
    for (const auto& c : columns)
        EXPECT_EQ(PixelAt(button, c.x, 10), c.source < 0 ? RGB(0, 0, 255) : ColumnColor(c.source)) << "x " << c.x;

    Move(button, 50, 10);
    EXPECT_EQ(PixelAt(button, 5, 10), ColumnColor(30 + 5)) << "hover takes frame 1";
    EXPECT_EQ(PixelAt(button, 95, 10), ColumnColor(30 + 25));
    button.DestroyWindow();
    ::DeleteObject(bitmap);
}

TEST_F(BmpButtonTest, MovingToTheSamePointStartsNoHover)
{
    auto strip = picbtn::Strip(2, 30, 20);
    CVkBmpButton2 button;
    Make(button, L"", 10, 10, 30, 20);
    button.SetBack(strip.get(), 2, Table, FALSE);
    button.Invalidate();
    Move(button, 10, 5);
    EXPECT_EQ(PixelAt(button, 2, 2), FrameColor(1));
    Move(host, 250, 150);
    EXPECT_EQ(PixelAt(button, 2, 2), FrameColor(0)) << "left";
    Move(button, 10, 5);
    EXPECT_EQ(PixelAt(button, 2, 2), FrameColor(0)) << "the point the button saw last";
    Move(button, 11, 5);
    EXPECT_EQ(PixelAt(button, 2, 2), FrameColor(1));
}

TEST_F(BmpButtonTest, StateFourIgnoresPressesAndSetCheckOnlyRepaints)
{
    auto strip = picbtn::Strip(5, 30, 20);
    const int table[] = { 0, 1, 2, 3, 4 };
    CBmpButton button;
    Make(button, L"", 10, 10, 30, 20, 31);
    button.SetBack(strip.get(), 5, table, FALSE);
    Move(button, 10, 5);
    button.m_nState = 4;
    button.SetCheck(1);
    EXPECT_EQ(PixelAt(button, 2, 2), FrameColor(4));
    ctltest::Click(button, 10, 5);
    EXPECT_EQ(PixelAt(button, 2, 2), FrameColor(4));
    EXPECT_EQ(Clicks(host), 0) << "no click reached the parent";

    button.m_nState = 0;
    Rest(1000);  // not a double click
    ctltest::Click(button, 12, 5);
    ASSERT_EQ(Clicks(host), 1);
    EXPECT_EQ(host.commands.back().id, 31);
}

TEST_F(BmpButtonTest, PictureSizeCountsFramesAndBadTablesAreRefused)
{
    auto picture = picbtn::Strip(3, 30, 20);
    const HBITMAP bitmap = picbtn::ColumnBitmap(90, 20);
    CVkBmpButton2 button;
    Make(button, L"", 10, 10, 30, 20);
    button.SetBack(bitmap, 3, Table, FALSE);
    EXPECT_EQ(button.GetPicSize().cx, 0) << "only a bitmap";
    EXPECT_EQ(button.GetPicSize().cy, 0);

    button.SetBack(picture.get(), 3, Table, FALSE);
    EXPECT_EQ(button.GetPicSize().cx, 30);
    EXPECT_EQ(button.GetPicSize().cy, 20);

    const int eleven[11] {};
    auto other = picbtn::Strip(2, 10, 10);
    button.SetBack(other.get(), 11, eleven, TRUE);
    EXPECT_EQ(button.GetPicSize().cx, 30) << "more than ten frames: nothing stored";
    button.SetBack(bitmap, 11, eleven, TRUE);
    CRect window;
    button.GetWindowRect(&window);
    EXPECT_EQ(window.Width(), 30);

    // No frames at all: the whole picture is one frame, not a division by zero.
    button.SetBack(picture.get(), 0, nullptr, FALSE);
    button.Invalidate();
    EXPECT_EQ(button.GetPicSize().cx, 90);
    EXPECT_EQ(PixelAt(button, 1, 5), FrameColor(0));
    button.SetBack(picture.get(), -3, Table, TRUE);
    button.GetWindowRect(&window);
    EXPECT_EQ(window.Width(), 90);

    // A bitmap frame narrower than its two caps, or none at all, draws no middle and ends.
    const HBITMAP narrow = picbtn::ColumnBitmap(24, 20);
    button.SetBack(static_cast<Gdiplus::Image*>(nullptr), 3, Table, FALSE);
    button.SetBack(narrow, 3, Table, FALSE);
    button.MoveWindow(10, 10, 60, 20);
    EXPECT_EQ(PixelAt(button, 0, 5), ColumnColor(0));
    EXPECT_EQ(PixelAt(button, 55, 5), ColumnColor(3));
    button.SetBack(HBITMAP(), 3, Table, FALSE);
    button.SetDefaultBKColor(RGB(1, 2, 3));
    button.Invalidate();
    EXPECT_EQ(PixelAt(button, 30, 5), RGB(1, 2, 3));
    button.DestroyWindow();
    ::DeleteObject(bitmap);
    ::DeleteObject(narrow);
}

TEST_F(BmpButtonTest, LockButtonDrawsTheDisabledFrameAndKeepsTheState)
{
    auto strip = picbtn::Strip(4, 30, 20);
    CBmpButton button;
    Make(button, L"", 10, 10, 30, 20);
    button.SetBack(strip.get(), 4, Table, FALSE);
    Move(button, 10, 5);
    picbtn::Surface surface(30, 20);
    button.LockButton(surface.dc);
    EXPECT_EQ(surface.At(2, 2), FrameColor(3));
    EXPECT_EQ(button.m_nState, 1);
}

// The tips: above the button, kept left of the main window, only while there is one.
class BmpButtonTipTest : public BmpButtonTest {
protected:
    BmpButtonTipTest()
    {
        // Away from the host, so that it takes no mouse input; only its right edge counts.
        mainWindow.CreateEx(0, AfxDefaultWndClass(), L"main", WS_POPUP | WS_VISIBLE, 0, 500, 160, 300, HWND(), HMENU());
    }
    ~BmpButtonTipTest() override { mainWindow.DestroyWindow(); }

    CWinApp app;
    CWnd mainWindow;
};

TEST_F(BmpButtonTipTest, FirstGenerationTipSitsAboveTheButtonLeftOfTheMainWindow)
{
    auto strip = picbtn::Strip(2, 30, 20);
    CBmpButton button;
    Make(button, L"", 40, 50, 30, 20);
    button.SetBack(strip.get(), 2, Table, FALSE);
    button.SetTipMsg(L"a tip text that is long enough to be kept inside\r\n");

    Move(button, 10, 5);
    Rest(600);
    if (const HWND made = hl::FindWindowByText(nullptr, L"VKToolTip")) {
        CRect shown;
        ::GetWindowRect(made, &shown);
        EXPECT_TRUE(shown.IsRectEmpty()) << "no main window: no tip";
    }

    app.m_pMainWnd = &mainWindow;
    Move(button, 11, 5);
    Move(host, 250, 150);
    Move(button, 12, 5);
    Rest(600);
    const HWND tip = hl::FindWindowByText(nullptr, L"VKToolTip");
    ASSERT_TRUE(tip);
    EXPECT_TRUE(::IsWindowVisible(tip));
    CRect tipRect, buttonRect, mainRect;
    ::GetWindowRect(tip, &tipRect);
    button.GetWindowRect(&buttonRect);
    mainWindow.GetWindowRect(&mainRect);
    EXPECT_EQ(tipRect.bottom, buttonRect.top);
    EXPECT_EQ(tipRect.right, mainRect.right - 2);

    Move(host, 250, 150);
    EXPECT_FALSE(::IsWindowVisible(tip)) << "hidden when the mouse leaves";
    app.m_pMainWnd = nullptr;
}

TEST_F(BmpButtonTipTest, SecondGenerationTipIsAWindowOfTheButton)
{
    auto strip = picbtn::Strip(2, 30, 20);
    CVkBmpButton2 button;
    Make(button, L"", 40, 50, 30, 20);
    button.SetBack(strip.get(), 2, Table, FALSE);
    button.SetTipMsg(L"tip\r\n");
    app.m_pMainWnd = &mainWindow;
    Move(button, 10, 5);
    Rest(600);
    const HWND tip = hl::FindWindowByText(nullptr, L"VKToolTip", button.m_hWnd);
    ASSERT_TRUE(tip);
    EXPECT_EQ(::GetDlgCtrlID(tip), static_cast<int>(CBmpStripButton::TipId));
    EXPECT_TRUE(::IsWindowVisible(tip));
    // Placed at the screen point above the button, in the button's own coordinates.
    CRect tipRect, buttonRect, mainRect;
    ::GetWindowRect(tip, &tipRect);
    button.GetWindowRect(&buttonRect);
    mainWindow.GetWindowRect(&mainRect);
    POINT placed = tipRect.TopLeft();
    ::ScreenToClient(button.m_hWnd, &placed);
    EXPECT_EQ(placed.x, std::min<int>(buttonRect.left, mainRect.right - 2 - tipRect.Width()));
    EXPECT_EQ(placed.y, buttonRect.top - tipRect.Height());
    Move(host, 250, 150);
    EXPECT_FALSE(::IsWindowVisible(tip));
    app.m_pMainWnd = nullptr;
}

}  // namespace
