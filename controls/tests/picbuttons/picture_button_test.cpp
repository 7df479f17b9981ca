// The picture-only buttons: three-frame pictures whatever the count, state 5 while the mouse
// rests inside, erasing to a colour or to the parent's picture, the draw callback, and tips
// bounded by the main frame window of a stand-in frame service.
#include <algorithm>

#include "FakeTheme.h"
#include "controls/VKBmpButtonEx.h"
#include "picbuttons_fixture.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/util/DpiScale.h"

namespace {

using picbtn::ColumnColor;
using picbtn::FrameColor;
namespace hl = picbtn::hl;

constexpr int RestingTable[] = { 0, 5, 2, 3 };

// The frame service as a test plays it: its main window, or none.
class StandInFrame : public Veko::Kernel::ServiceInterface, public Veko::Interface::UIFrameI {
public:
    StandInFrame() : ServiceInterface(L"Veko.Platform.Service.UIFrame", 1) {}
    void RunMainFrame(const std::map<std::wstring, std::wstring>&) override {}
    void PostDeferredCall(std::uint32_t) override {}
    HWND GetMainWnd() override { return mainWindow; }

    HWND mainWindow;
};

class PictureButtonTest : public picbtn::Buttons {
protected:
    PictureButtonTest()
    {
        CVKBmpButtonEx plain;
        Make(plain, 0, 0, 1, 1, 99);
        picbtn::ForgetLastMousePoint(plain);
        CVKButtonMultiPic multi;
        Make(multi, 0, 0, 1, 1, 99);
        picbtn::ForgetLastMousePoint(multi);
    }
    template <class Button>
    void Make(Button& button, int x, int y, int width, int height, UINT id = 40)
    {
        ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(x, y, x + width, y + height), &host, id));
        hl::PumpUntilIdle();
    }
    // What the button erases to: its WM_ERASEBKGND painted into a white surface.
    static COLORREF ErasedAt(CWnd& button, int x, int y)
    {
        CRect client;
        button.GetClientRect(&client);
        picbtn::Surface surface(client.Width(), client.Height());
        EXPECT_TRUE(button.SendMessage(WM_ERASEBKGND, static_cast<WPARAM>(surface.dc.value)));
        return surface.At(x, y);
    }
};

TEST_F(PictureButtonTest, FramesAreAThirdOfThePictureWhateverTheCount)
{
    auto picture = picbtn::Strip(3, 30, 20);
    CVKBmpButtonEx button;
    Make(button, 10, 10, 30, 20);
    button.SetBack(picture.get(), 2, RestingTable, FALSE);
    const SIZE size = button.GetPicSize();
    EXPECT_EQ(size.cx, 46) << "90 / 2 + 1";
    EXPECT_EQ(size.cy, 21);
    Move(button, 10, 10);
    EXPECT_EQ(PixelAt(button, 15, 10), FrameColor(1)) << "frame 1 is columns 30 to 59";

    button.SetBack(picture.get(), 0, RestingTable, TRUE);
    EXPECT_EQ(button.GetPicSize().cx, 91) << "no frames count as one";
    CRect window;
    button.GetWindowRect(&window);
    EXPECT_EQ(window.Width(), 90);
    const int eleven[11] {};
    button.SetBack(nullptr, 11, eleven, TRUE);
    EXPECT_EQ(button.GetPicSize().cx, 91) << "more than ten frames: nothing stored";
    button.SetBack(nullptr, 3, RestingTable, FALSE);
    EXPECT_EQ(button.GetPicSize().cx, 0);
    button.SetDefaultBKColor(RGB(9, 8, 7));
    EXPECT_EQ(PixelAt(button, 5, 5), RGB(9, 8, 7)) << "no picture: the background colour";
}

TEST_F(PictureButtonTest, RestingShowsStateFiveAndPressingShowsStateTwoUntilRelease)
{
    auto picture = picbtn::Strip(3, 30, 20);
    CVKButtonMultiPic button;
    Make(button, 10, 10, 30, 20);
    button.SetBack(picture.get(), 4, RestingTable, FALSE);
    EXPECT_EQ(PixelAt(button, 15, 10), FrameColor(0));
    Move(button, 10, 10);
    EXPECT_EQ(button.m_nState, 5);
    EXPECT_EQ(PixelAt(button, 15, 10), FrameColor(1));
    Down(button, 10, 10);
    EXPECT_EQ(PixelAt(button, 15, 10), FrameColor(2));
    Move(button, 12, 10);
    EXPECT_EQ(button.m_nState, 2) << "a move inside keeps the press";
    Up(button, 12, 10);
    EXPECT_EQ(PixelAt(button, 15, 10), FrameColor(0));
    Move(button, 14, 10);
    EXPECT_EQ(PixelAt(button, 15, 10), FrameColor(1));

    // Pressed and dragged out: the press shows until the mouse has left.
    Down(button, 14, 10);
    Move(button, 50, 10);
    EXPECT_EQ(PixelAt(button, 15, 10), FrameColor(2));
    EXPECT_FALSE(::GetCapture()) << "moving out gives the capture up";
    Move(host, 250, 150);
    EXPECT_EQ(PixelAt(button, 15, 10), FrameColor(0));
    hl::MouseUp(350, 250);
    hl::PumpUntilIdle();
}

TEST_F(PictureButtonTest, MovingOutUnpressedReturnsToStateZeroBeforeTheMouseLeaves)
{
    auto picture = picbtn::Strip(3, 30, 20);
    CVKBmpButtonEx button;
    Make(button, 10, 10, 30, 20);
    button.SetBack(picture.get(), 4, RestingTable, FALSE);
    // A point no button of the class saw last: the class keeps one for all its buttons.
    Move(button, 11, 9);
    ASSERT_EQ(button.m_nState, 5);
    // Something holds the mouse for the button, as a drag does: the move out reaches it.
    button.SetCapture();
    hl::MessageRecorder recorder;
    Move(button, 60, 10);
    EXPECT_EQ(button.m_nState, 0);
    EXPECT_EQ(PixelAt(button, 15, 10), FrameColor(0));
    const std::vector<UINT> seen = recorder.MessagesFor({ button.m_hWnd });
    EXPECT_EQ(std::count(seen.begin(), seen.end(), WM_MOUSELEAVE), 0) << "before WM_MOUSELEAVE arrives";
    EXPECT_NE(::GetCapture(), button.m_hWnd);
}

TEST_F(PictureButtonTest, StateFourIgnoresPressesAndLockButtonDrawsStateThree)
{
    auto picture = picbtn::Strip(3, 30, 20);
    const int table[] = { 0, 4, 3 };
    CVKBmpButtonEx button;
    Make(button, 10, 10, 30, 20, 41);
    button.SetBack(picture.get(), 3, table, FALSE);
    Move(button, 10, 10);
    button.m_nState = 4;
    button.SetCheck(0);
    EXPECT_EQ(PixelAt(button, 15, 10), FrameColor(1));
    ctltest::Click(button, 10, 10);
    EXPECT_EQ(button.m_nState, 4);
    for (const picbtn::Command& c : host.commands) EXPECT_NE(c.code, BN_CLICKED);

    picbtn::Surface surface(30, 20);
    button.LockButton(surface.dc);
    EXPECT_EQ(surface.At(15, 10), FrameColor(2));
    EXPECT_EQ(button.m_nState, 4);
    button.EnableWindow(FALSE);
    EXPECT_EQ(PixelAt(button, 15, 10), FrameColor(2)) << "disabled draws state 3";
}

TEST_F(PictureButtonTest, MultiPicErasesToTheParentPictureUnderIt)
{
    // The parent's picture fills the parent exactly, so each pixel tells where it lies.
    auto background = std::make_unique<Gdiplus::Bitmap>(300, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) background->SetPixel(x, y, Gdiplus::Color(255, x % 256, y, 77));
    CVKButtonMultiPic button;
    Make(button, 40, 10, 30, 20);
    button.SetParentBKImage(background.get());
    EXPECT_EQ(ErasedAt(button, 0, 0), RGB(40, 10, 77));
    EXPECT_EQ(ErasedAt(button, 29, 19), RGB(69, 29, 77));

    button.SetParentBKImage(nullptr);
    EXPECT_EQ(ErasedAt(button, 5, 5), RGB(243, 243, 243)) << "no parent picture: the default erase colour";

    CVKBmpButtonEx plain;
    Make(plain, 100, 10, 30, 20);
    EXPECT_EQ(ErasedAt(plain, 5, 5), RGB(243, 243, 243));
    plain.SetBackColor(RGB(1, 200, 3));
    EXPECT_EQ(ErasedAt(plain, 5, 5), RGB(1, 200, 3));
}

TEST_F(PictureButtonTest, MultiPicFillsUnderItsPictureAndExDoesNot)
{
    // A picture whose middle frame is transparent: what lies under it shows.
    auto picture = std::make_unique<Gdiplus::Bitmap>(90, 20);
    CVKButtonMultiPic multi;
    CVKBmpButtonEx ex;
    Make(multi, 10, 10, 30, 20);
    Make(ex, 10, 40, 30, 20);
    for (CPictureOnlyButton* b : { static_cast<CPictureOnlyButton*>(&multi), static_cast<CPictureOnlyButton*>(&ex) }) {
        b->SetDefaultBKColor(RGB(0, 0, 200));
        b->SetBack(picture.get(), 3, RestingTable, FALSE);
    }
    ex.SetBackColor(RGB(0, 180, 0));
    EXPECT_EQ(PixelAt(multi, 15, 10), RGB(0, 0, 200));
    EXPECT_EQ(PixelAt(ex, 15, 10), RGB(0, 180, 0)) << "the erased colour under the picture";
}

TEST_F(PictureButtonTest, DrawCallbackDrawsTheWholeButton)
{
    static CWnd* seenParent = nullptr;
    static CButton* seenButton = nullptr;
    auto picture = picbtn::Strip(3, 30, 20);
    CVKBmpButtonEx button;
    Make(button, 10, 10, 30, 20);
    button.SetBack(picture.get(), 3, RestingTable, FALSE);
    button.SetDrawCallback([](CWnd* parent, CButton* drawn, LPDRAWITEMSTRUCT item) {
        seenParent = parent;
        seenButton = drawn;
        const HBRUSH red = ::CreateSolidBrush(RGB(255, 0, 0));
        ::FillRect(item->hDC, &item->rcItem, red);
        ::DeleteObject(red);
    });
    button.Invalidate();
    EXPECT_EQ(PixelAt(button, 15, 10), RGB(255, 0, 0));
    EXPECT_EQ(seenParent, &host);
    EXPECT_EQ(seenButton, &button);
}

TEST_F(PictureButtonTest, ScaledScreenScalesTheResizeAndOverhangsAPixel)
{
    Veko::Utility::SetScreenDpiReaderForTesting([](int& x, int& y) {
        x = 144;
        y = 144;
        return true;
    });
    auto picture = picbtn::Strip(3, 20, 10);
    CVKBmpButtonEx ex;
    CVKButtonMultiPic multi;
    Make(ex, 10, 10, 5, 5);
    Make(multi, 10, 40, 5, 5);
    ex.SetBack(picture.get(), 3, RestingTable, TRUE);
    multi.SetBack(picture.get(), 3, RestingTable, TRUE);
    CRect window;
    ex.GetWindowRect(&window);
    EXPECT_EQ(window.Width(), 30);
    EXPECT_EQ(window.Height(), 15);
    multi.GetWindowRect(&window);
    EXPECT_EQ(window.Width(), 20);
    EXPECT_EQ(window.Height(), 10);
    Veko::Utility::SetScreenDpiReaderForTesting(nullptr);
}

// The tips go through the frame service of the container.
class PictureButtonTipTest : public PictureButtonTest {
protected:
    PictureButtonTipTest()
    {
        mainWindow.CreateEx(0, AfxDefaultWndClass(), L"main", WS_POPUP | WS_VISIBLE, 0, 500, 160, 300, HWND(), HMENU());
        stage.AddRegistry();
    }
    ~PictureButtonTipTest() override { mainWindow.DestroyWindow(); }

    // The tip window of the library, if one was made, and whether it shows something.
    static bool TipShown(CRect* where = nullptr)
    {
        const HWND tip = hl::FindWindowByText(nullptr, L"VKToolTip");
        if (!tip || !::IsWindowVisible(tip)) return false;
        CRect shown;
        ::GetWindowRect(tip, &shown);
        if (where) *where = shown;
        return !shown.IsRectEmpty();
    }
    void Hover(CWnd& button, int x)
    {
        Move(host, 250, 150);
        Move(button, x, 10);
        Rest(600);
    }

    uitest::ContainerStage stage;
    Veko::Utility::Handle<StandInFrame> frame { new StandInFrame };
    CWnd mainWindow;
};

TEST_F(PictureButtonTipTest, TipStaysLeftOfTheMainWindowAndNeedsTheFrameService)
{
    auto picture = picbtn::Strip(3, 30, 20);
    CVKBmpButtonEx button;
    Make(button, 40, 50, 30, 20);
    button.SetBack(picture.get(), 3, RestingTable, FALSE);
    button.SetTipMsg(L"a tip text long enough to reach past the main window\r\n");
    button.SetTooltipHideTimer(0);

    Hover(button, 3);
    EXPECT_EQ(button.m_nState, 5);
    EXPECT_FALSE(TipShown()) << "no frame service: no tip";

    stage.registry->RegisterAPI(frame);
    frame->mainWindow = mainWindow.m_hWnd;
    Hover(button, 11);
    CRect tip, buttonRect, mainRect;
    ASSERT_TRUE(TipShown(&tip));
    button.GetWindowRect(&buttonRect);
    mainWindow.GetWindowRect(&mainRect);
    EXPECT_EQ(tip.right, mainRect.right - 2);
    EXPECT_EQ(tip.top, buttonRect.top + tip.Height() + 8);
    Rest(1000);
    EXPECT_TRUE(TipShown()) << "a hide time of 0 keeps the tip";

    Move(host, 250, 150);
    EXPECT_FALSE(TipShown()) << "hidden when the mouse leaves";

    // The service without a main window: the tip shows, bounded by nothing.
    frame->mainWindow = HWND();
    Hover(button, 12);
    ASSERT_TRUE(TipShown(&tip));
    EXPECT_EQ(tip.left, buttonRect.left);
}

TEST_F(PictureButtonTipTest, TipHidesAfterItsHideTime)
{
    stage.registry->RegisterAPI(frame);
    frame->mainWindow = mainWindow.m_hWnd;
    auto picture = picbtn::Strip(3, 30, 20);
    {
        CVKBmpButtonEx ex;
        Make(ex, 40, 50, 30, 20);
        ex.SetBack(picture.get(), 3, RestingTable, FALSE);
        ex.SetTipMsg(L"ex\r\n");
        ex.SetTooltipHideTimer(2000);
        Hover(ex, 10);
        ASSERT_TRUE(TipShown());
        Rest(1000);
        EXPECT_TRUE(TipShown()) << "its own hide time, 2000 ms";
        Rest(1500);
        EXPECT_FALSE(TipShown());
    }
    CVKButtonMultiPic multi;
    Make(multi, 40, 100, 30, 20);
    multi.SetBack(picture.get(), 3, RestingTable, FALSE);
    multi.SetTipMsg(L"multi\r\n");
    Hover(multi, 10);
    ASSERT_TRUE(TipShown());
    Rest(600);
    EXPECT_FALSE(TipShown()) << "the tool tip's own 500 ms";
}

}  // namespace
