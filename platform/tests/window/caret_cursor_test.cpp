// The caret (inverted pixels, blinking on the clock, off the surface while its window paints)
// and the system cursors (shared handles, the frame's sizing cursors).
#include "window_fixture.h"

#include "platform/wingdi.h"

namespace {

namespace hl = platform::headless;
using wintest::CurrentHandler;
using wintest::WindowTest;

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kBlack = 0xFF000000u;

class CaretTest : public WindowTest {
protected:
    // A white window that paints itself white.
    HWND MakeWhite(int cx = 100, int cy = 60)
    {
        CurrentHandler() = [](HWND h, UINT msg, WPARAM, LPARAM, LRESULT& result) {
            if (msg != WM_PAINT) return false;
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, &ps);
            FillRect(dc, &ps.rcPaint, HBRUSH(GetStockObject(WHITE_BRUSH)));
            EndPaint(h, &ps);
            result = 0;
            return true;
        };
        HWND h = MakeActivePopup(50, 50, cx, cy);
        hl::PumpUntilIdle();
        return h;
    }

    static std::uint32_t Pixel(HWND h, int x, int y) { return hl::CaptureWindow(h).at(x, y); }

    static void Blink()
    {
        hl::AdvanceClock(GetCaretBlinkTime());
        hl::PumpUntilIdle();
    }
};

TEST_F(CaretTest, ShownCaretInvertsItsPixelsAndBlinksOnTheClock)
{
    HWND h = MakeWhite();
    ASSERT_TRUE(CreateCaret(h, HBITMAP(), 2, 10));
    ASSERT_TRUE(SetCaretPos(10, 5));
    EXPECT_EQ(Pixel(h, 10, 5), kWhite) << "a new caret is hidden";
    ASSERT_TRUE(ShowCaret(h));
    EXPECT_EQ(Pixel(h, 10, 5), kBlack);
    EXPECT_EQ(Pixel(h, 11, 14), kBlack);
    EXPECT_EQ(Pixel(h, 12, 5), kWhite);
    EXPECT_EQ(Pixel(h, 10, 15), kWhite);
    Blink();
    EXPECT_EQ(Pixel(h, 10, 5), kWhite);
    Blink();
    EXPECT_EQ(Pixel(h, 10, 5), kBlack);
    POINT p;
    ASSERT_TRUE(GetCaretPos(&p));
    EXPECT_EQ(p, (POINT { 10, 5 }));
    ASSERT_TRUE(DestroyCaret());
    EXPECT_EQ(Pixel(h, 10, 5), kWhite);
    EXPECT_FALSE(GetCaretPos(&p));
}

TEST_F(CaretTest, HidingIsCountedAndMovingLeavesNothingBehind)
{
    HWND h = MakeWhite();
    ASSERT_TRUE(CreateCaret(h, HBITMAP(), 1, 8));
    ShowCaret(h);
    HideCaret(h);
    HideCaret(h);
    ShowCaret(h);
    EXPECT_EQ(Pixel(h, 0, 0), kWhite) << "one ShowCaret undoes only one HideCaret";
    ShowCaret(h);
    EXPECT_EQ(Pixel(h, 0, 0), kBlack);
    SetCaretPos(30, 20);
    EXPECT_EQ(Pixel(h, 0, 0), kWhite);
    EXPECT_EQ(Pixel(h, 30, 20), kBlack);
}

TEST_F(CaretTest, RepaintUnderTheCaretKeepsItWhole)
{
    HWND h = MakeWhite();
    CreateCaret(h, HBITMAP(), 2, 10);
    SetCaretPos(10, 5);
    ShowCaret(h);
    InvalidateRect(h, nullptr, TRUE);
    UpdateWindow(h);
    EXPECT_EQ(Pixel(h, 10, 5), kBlack) << "the caret comes back after the paint";
    Blink();
    EXPECT_EQ(Pixel(h, 10, 5), kWhite) << "no inverted copy is left under the caret";
}

TEST_F(CaretTest, BadCallsAnswerAsWindowsDoes)
{
    POINT p;
    EXPECT_FALSE(GetCaretPos(&p));
    EXPECT_FALSE(ShowCaret(HWND()));
    EXPECT_FALSE(HideCaret(HWND()));
    EXPECT_FALSE(SetCaretPos(1, 1));
    EXPECT_FALSE(DestroyCaret());

    HWND gone = Make(WS_POPUP, 0, 0, 10, 10);
    DestroyWindow(gone);
    EXPECT_FALSE(CreateCaret(gone, HBITMAP(), 1, 1));

    // A caret in a hidden window keeps its place and draws nothing.
    HWND hidden = Make(WS_POPUP, 0, 0, 40, 40);
    ASSERT_TRUE(CreateCaret(hidden, HBITMAP(), 1, 5));
    EXPECT_TRUE(ShowCaret(hidden));
    EXPECT_TRUE(SetCaretPos(3, 4));
    Blink();
    ASSERT_TRUE(GetCaretPos(&p));
    EXPECT_EQ(p, (POINT { 3, 4 }));
    EXPECT_FALSE(ShowCaret(MakeActivePopup(0, 0, 5, 5))) << "another window's ShowCaret";

    // The caret goes with its window.
    DestroyWindow(hidden);
    EXPECT_FALSE(GetCaretPos(&p));
    Blink();
}

TEST_F(WindowTest, SystemCursorsAreSharedAndUnknownOnesNull)
{
    const LPCWSTR ids[] = { IDC_ARROW, IDC_IBEAM, IDC_HAND, IDC_SIZEWE, IDC_SIZENS, IDC_SIZENWSE, IDC_SIZENESW };
    std::vector<HCURSOR> seen;
    for (LPCWSTR id : ids) {
        HCURSOR c = LoadCursorW(HINSTANCE(), id);
        ASSERT_TRUE(c) << reinterpret_cast<ULONG_PTR>(id);
        EXPECT_EQ(LoadCursorW(HINSTANCE(), id), c);
        for (HCURSOR other : seen) EXPECT_NE(other, c);
        seen.push_back(c);
    }
    EXPECT_FALSE(LoadCursorW(HINSTANCE(), reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(1))));
    EXPECT_FALSE(LoadCursorW(HINSTANCE(), nullptr));
    EXPECT_FALSE(LoadCursorW(HINSTANCE(), L"NoSuchCursor"));

    HCURSOR hand = LoadCursorW(HINSTANCE(), IDC_HAND);
    ICONINFO info;
    ASSERT_TRUE(GetIconInfo(hand, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 5u);
    EXPECT_EQ(info.yHotspot, 0u);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    EXPECT_TRUE(DestroyCursor(hand));
    EXPECT_EQ(LoadCursorW(HINSTANCE(), IDC_HAND), hand) << "a shared cursor outlives DestroyCursor";
}

TEST_F(WindowTest, CursorSetOnMouseMoveIsTheCurrentOne)
{
    HCURSOR hand = LoadCursorW(HINSTANCE(), IDC_HAND);
    CurrentHandler() = [hand](HWND, UINT msg, WPARAM, LPARAM, LRESULT& result) {
        if (msg != WM_MOUSEMOVE) return false;
        SetCursor(hand);
        result = 0;
        return true;
    };
    MakeActivePopup(100, 100, 50, 50);
    SetCursor(LoadCursorW(HINSTANCE(), IDC_ARROW));
    hl::MouseMove(120, 120);
    hl::PumpUntilIdle();
    EXPECT_EQ(GetCursor(), hand);
}

TEST_F(WindowTest, DefaultSetCursorGivesTheSizingCursorsOnTheFrame)
{
    HWND h = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 200, 150);
    const struct {
        LRESULT hit;
        LPCWSTR cursor;
    } cases[] = {
        { HTLEFT, IDC_SIZEWE },         { HTRIGHT, IDC_SIZEWE },        { HTTOP, IDC_SIZENS },
        { HTBOTTOM, IDC_SIZENS },       { HTTOPLEFT, IDC_SIZENWSE },    { HTBOTTOMRIGHT, IDC_SIZENWSE },
        { HTTOPRIGHT, IDC_SIZENESW },   { HTBOTTOMLEFT, IDC_SIZENESW }, { HTCAPTION, IDC_ARROW },
    };
    for (const auto& c : cases) {
        SetCursor(HCURSOR());
        EXPECT_TRUE(SendMessageW(h, WM_SETCURSOR, static_cast<WPARAM>(h.value), MAKELPARAM(static_cast<WORD>(c.hit), WM_MOUSEMOVE)));
        EXPECT_EQ(GetCursor(), LoadCursorW(HINSTANCE(), c.cursor)) << "hit " << c.hit;
    }
}

}  // namespace
