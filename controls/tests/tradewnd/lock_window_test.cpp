// The trade lock windows: the first generation's centred lock text, Escape and a theme without
// its entries; the second generation's login line with the link centred together, the lock
// text alone with an active account, the link's click, its colour without "超链接", a window
// too narrow for the line, and the click through the staged platform services and trade
// component. Two goldens.
#include "../dialogs/staged_trade.h"
#include "controls/VKTContentWnd.h"
#include "controls/VKTContentWnd2.h"
#include "dialogs/LockText.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/InstructSvcI.h"
#include "trade_fixture.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace lock_window_test {

using namespace tradetest;

namespace {

// No Probe here, as these tests deliver no notices; they need just the lock window's handle.
class Lock1 : public VKTContentWindow {
public:
    using VKTContentWindow::LockWindowHandle;
};

// The smallest rectangle around the pixels of the colour.
RECT Extent(const platform::PixelBuffer& picture, COLORREF color)
{
    // Starts inside out, so a colour that never occurs leaves left at the picture's width and
    // right at -1. Callers use this to tell "nothing drawn" from a real extent.
    RECT r { picture.width, picture.height, -1, -1 };
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            // Exact matches alone count; pixels blended with the background at a glyph's edge are
            // passed over.
            if (captiontest::Rgb(picture.at(x, y)) != color) continue;
            r.left = std::min<LONG>(r.left, x);
            r.top = std::min<LONG>(r.top, y);
            // Right and bottom are exclusive, as in any RECT: a single pixel at (5, 7) gives { 5,
            // 7, 6, 8 }.
            r.right = std::max<LONG>(r.right, x + 1);
            r.bottom = std::max<LONG>(r.bottom, y + 1);
        }
    return r;
}

// The drawn pixels lie in the cell of the text centred in the window, starting at most a few
// pixels of bearing after its left edge.
void ExpectCentred(const RECT& drawn, const std::wstring& text, int fontHeight, int width, int height)
{
    ASSERT_LT(drawn.left, drawn.right) << "nothing drawn in that colour";
    const SIZE extent = captiontest::TextExtent(text, fontHeight);
    // One pixel of slack at the right and bottom. In a width of 400, a text 61 wide starts at 339
    // / 2 = 169 and ends at 230; the cell reaches to 231.
    const RECT cell { (width - extent.cx) / 2, (height - extent.cy) / 2, (width + extent.cx) / 2 + 1,
                      (height + extent.cy) / 2 + 1 };
    EXPECT_GE(drawn.left, cell.left);
    EXPECT_LE(drawn.left, cell.left + 3);
    EXPECT_LE(drawn.right, cell.right);
    EXPECT_GE(drawn.top, cell.top);
    EXPECT_LE(drawn.bottom, cell.bottom);
}

// The stage comes first among the members, so both windows are built with its full theme and go
// before it does. A test that needs another theme at construction has to build its own window.
class LockWindowTest : public testing::Test {
protected:
    // No trade dialog of the holder covers the lock windows here.
    LockWindowTest()
    {
        stage.trade.ShowWindow(SW_HIDE);
        stage.trade2.ShowWindow(SW_HIDE);
    }
    // A second-generation lock window filling the page holder, shown.
    HWND ShowLockWindow2(int width = 400, int height = 240)
    {
        window2->Subclass();
        window2->SetParent(stage.holder);
        window2->Move(0, 0, width, height);
        window2->Show(true);
        // Lets the layout and painting finish before callers measure the link or capture the
        // picture.
        hl::PumpUntilIdle();
        return window2->GetHandle();
    }
    ~LockWindowTest() override
    {
        window1->PreDestroy({});
        window2->PreDestroy({});
    }

    TradeStage stage;
    Handle<Lock1> window1 { new Lock1 };
    Handle<VKTContentWindow2> window2 { new VKTContentWindow2 };
};

}  // namespace

TEST_F(LockWindowTest, TheFirstGenerationCentresItsLockTextInTheTradeColours)
{
    stage.engine->SetProperty(L"Lock", 1);
    // The size given to Move below is also the one ExpectCentred works with; the two must agree.
    window1->SetParent(stage.holder);
    window1->Move(0, 0, 400, 240);
    window1->Show(true);
    const HWND lock = window1->LockWindowHandle();
    ASSERT_TRUE(Shown(lock));
    hl::PumpUntilIdle();
    const platform::PixelBuffer shot = hl::CaptureWindow(lock);
    // A pixel in the corner, well away from the centred text, stands for the background.
    EXPECT_EQ(captiontest::Rgb(shot.at(2, 2)), Back1);
    ExpectCentred(Extent(shot, Text1), zrctrls::LockedText, -14, 400, 240);
    ctltest::ExpectGoldenIn(TRADEWND_GOLDEN_DIR, lock, "lock_window_locked");
}

TEST_F(LockWindowTest, EscapeNeverClosesTheFirstGenerationLockWindow)
{
    stage.engine->SetProperty(L"Lock", 1);
    window1->SetParent(stage.holder);
    window1->Show(true);
    const HWND lock = window1->LockWindowHandle();
    // The permanent map knows just the windows with a lasting C++ object and yields null for
    // others, so the assertion below guards the cast's result.
    auto* dialog = static_cast<CVKTContentWnd*>(CWnd::FromHandlePermanent(lock));
    ASSERT_TRUE(dialog);
    // Escape normally becomes a cancel in a dialog. It is tried two ways: handed straight to
    // PreTranslateMessage, which must not consume it, and then as a real key press with the focus
    // on the window.
    MSG escape { lock, WM_KEYDOWN, VK_ESCAPE, 0, 0, {} };
    EXPECT_FALSE(dialog->PreTranslateMessage(&escape));
    ::SetFocus(lock);
    hl::PressKey(VK_ESCAPE);
    hl::PumpUntilIdle();
    EXPECT_TRUE(Shown(lock));
}

TEST_F(LockWindowTest, AFirstGenerationThemeWithoutItsEntriesPaintsInZeroColours)
{
    stage.stage.theme->items.clear();
    // The fixture's window was built while the theme was still full, so a new one is made after
    // the entries are gone.
    Handle<Lock1> bare(new Lock1);
    stage.engine->SetProperty(L"Lock", 1);
    bare->SetParent(stage.holder);
    bare->Move(0, 0, 200, 100);
    bare->Show(true);
    EXPECT_EQ(captiontest::At(bare->LockWindowHandle(), 2, 2), RGB(0, 0, 0));
    bare->PreDestroy({});
}

TEST_F(LockWindowTest, WithoutAnAccountTheLoginLineAndItsLinkAreCentredTogether)
{
    const HWND lock = ShowLockWindow2();
    ASSERT_TRUE(Shown(lock));
    const HWND link = ::GetDlgItem(lock, CVKTContentWnd2::LoginLinkId);
    ASSERT_TRUE(Shown(link));

    const SIZE text = captiontest::TextExtent(zrctrls::NotLoggedInText, -12);
    const SIZE linkText = captiontest::TextExtent(zrctrls::LoginLinkText, -12);
    // Text and link are centred as one line. With a text 100 wide and a link 40 wide, left is (400
    // - 40 - 100) / 2 = 130; the link runs from 230 to 270 and leaves 130 on its right.
    const int left = (400 - linkText.cx - text.cx) / 2;
    const int top = (240 - text.cy) / 2;
    EXPECT_EQ(captiontest::WindowRectIn(lock, link), (RECT { left + text.cx, top, left + text.cx + linkText.cx, top + text.cy }));

    const platform::PixelBuffer shot = hl::CaptureWindow(lock);
    // Text and link have different colours, so each can be measured by itself in the same picture.
    const RECT drawn = Extent(shot, Text2);
    EXPECT_GE(drawn.left, left);
    EXPECT_LE(drawn.right, left + text.cx);
    const RECT linked = Extent(shot, Link);
    EXPECT_GE(linked.left, left + text.cx);
    EXPECT_LE(linked.right, left + text.cx + linkText.cx);
    // Compares the margin left of the text with the one right of the link. The three pixels allow
    // for the bearings of the outer glyphs.
    EXPECT_LE(std::abs(drawn.left - (400 - linked.right)), 3) << "centred together";
    ctltest::ExpectGoldenIn(TRADEWND_GOLDEN_DIR, lock, "lock_window2_login");
}

TEST_F(LockWindowTest, AnActiveAccountShowsTheLockTextAloneEvenWithTheLockOff)
{
    stage.LogIn(1);
    const HWND lock = ShowLockWindow2();
    ASSERT_TRUE(Shown(lock));
    const platform::PixelBuffer shot = hl::CaptureWindow(lock);
    // Centred by its own width, with no room kept for the hidden link.
    ExpectCentred(Extent(shot, Text2), zrctrls::LockedText, -12, 400, 240);
    EXPECT_FALSE(Shown(::GetDlgItem(lock, CVKTContentWnd2::LoginLinkId)));

    // Unlocked the content window hides it; its own paint still says locked.
    stage.engine->SetProperty(L"Lock", 0);
    // Show follows the lock and hides the window. Forced visible again below, it must still paint
    // the lock text, because what it paints depends on the active account and not on the Lock
    // property.
    window2->Show(true);
    EXPECT_FALSE(Shown(lock));
    ::ShowWindow(lock, SW_SHOW);
    hl::PumpUntilIdle();
    EXPECT_FALSE(Shown(::GetDlgItem(lock, CVKTContentWnd2::LoginLinkId)));
    ExpectCentred(Extent(hl::CaptureWindow(lock), Text2), zrctrls::LockedText, -12, 400, 240);
}

TEST_F(LockWindowTest, AClickOnTheLinkRunsTheTradeLoginOnce)
{
    const HWND lock = ShowLockWindow2();
    captiontest::ClickMiddle(::GetDlgItem(lock, CVKTContentWnd2::LoginLinkId));
    EXPECT_EQ(stage.instructions->provider->Runs(), 1);
    // The instruction service records names in ExecuteJson but not in Execute, so this also fixes
    // which of the two the click uses. Both JSON arguments must be null.
    ASSERT_EQ(stage.instructions->names.size(), 1u);
    EXPECT_EQ(stage.instructions->names[0], L"VKTIShowLogin");
    EXPECT_TRUE(stage.instructions->nullParams[0]);

    // A click has already succeeded with this service. That the next one does nothing shows the
    // window asks the registry at each click and keeps no handle from the first.
    stage.stage.registry->UnregisterAPI(stage.instructions);
    captiontest::ClickMiddle(::GetDlgItem(lock, CVKTContentWnd2::LoginLinkId));
    EXPECT_EQ(stage.instructions->provider->Runs(), 1) << "without the service nothing happens";
}

TEST_F(LockWindowTest, WithoutTheLinkColourTheLinkIsBlue)
{
    // The window was built before this entry is erased and still turns blue, so the link's colour
    // is read later than the constructor.
    stage.stage.theme->items[L"Color"].erase(L"超链接");
    const HWND lock = ShowLockWindow2();
    const platform::PixelBuffer shot = hl::CaptureWindow(lock);
    // An extent without pixels would start at the picture's width, 400; a smaller left edge means
    // blue was drawn. On the next line -1 means the theme's link colour was not.
    EXPECT_LT(Extent(shot, CVKTContentWnd2::FallbackLinkColor).left, 400);
    EXPECT_EQ(Extent(shot, Link).right, -1);
}

TEST_F(LockWindowTest, ALineWiderThanTheWindowStartsLeftOfIt)
{
    const HWND lock = ShowLockWindow2(100, 60);
    const SIZE text = captiontest::TextExtent(zrctrls::NotLoggedInText, -12);
    const SIZE linkText = captiontest::TextExtent(zrctrls::LoginLinkText, -12);
    // Guards the premise: with a narrower line left would not be negative and the test would miss
    // its case.
    ASSERT_GT(text.cx + linkText.cx, 100);
    const int left = (100 - linkText.cx - text.cx) / 2;  // negative, truncated toward zero
    EXPECT_EQ(captiontest::WindowRectIn(lock, ::GetDlgItem(lock, CVKTContentWnd2::LoginLinkId)).left, left + text.cx);

    // Row two: 100 - 41 = 59, halved to 29, plus the client's left 10 gives 39. Row three takes
    // the trailing 20 off first: (100 - 40 - 20) / 2 = 20. Row four: 50 - 61 - 30 = -41 gives -20,
    // and 9 - 12 = -3 gives -1, both cut toward zero.
    const struct {
        RECT client;
        SIZE text;
        int trailing;
        RECT expected;
    } cases[] = {
        { { 0, 0, 100, 50 }, { 40, 10 }, 0, { 30, 20, 70, 30 } },
        { { 10, 20, 110, 70 }, { 41, 11 }, 0, { 39, 39, 80, 50 } },
        { { 0, 0, 100, 50 }, { 40, 10 }, 20, { 20, 20, 60, 30 } },
        { { 0, 0, 50, 9 }, { 61, 12 }, 30, { -20, -1, 41, 11 } },
    };
    for (const auto& c : cases) EXPECT_EQ(zrctrls::CentredTextRect(c.client, c.text, c.trailing), c.expected);
}

// Uses no TradeStage: services, engine and login provider come from the staged container, and the
// frame alone is a fake.
TEST(LockWindowStaged, TheLinkRunsTheStagedTradeLoginThroughThePlatformsInstructions)
{
    stagedtest::StagedTrade staged("lockwnd");
    ASSERT_TRUE(staged.loaded);
    const auto instructions = Handle<Veko::Interface::InstructSvcI>::DynamicCast(
        staged.container->GetService(L"Veko.Platform.Service.InstructSvc"));
    ASSERT_TRUE(instructions);
    // Called before the provider is asked for by name below.
    instructions->ReloadInstructs({});
    const auto login = Handle<Veko::TradeStandIn::ShowLoginProvider>::DynamicCast(
        instructions->GetInstructProvider(L"VKTIShowLogin"));
    // The cast has to recognise a type whose object was made in another library, so a null here
    // may mean a type mismatch as well as a missing provider.
    ASSERT_TRUE(login) << "the staged provider, seen across the libraries";

    const auto registry = Handle<Veko::Interface::APIMgrI>::DynamicCast(
        staged.container->GetService(L"Veko.Platform.Service.APIMgr"));
    ASSERT_TRUE(registry);
    Handle<FakeFrame> frame(new FakeFrame);
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, AfxDefaultWndClass(), L"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 240, HWND(), HMENU()));
    frame->main = main;
    registry->RegisterAPI(frame);
    {
        // The inner block ends the window's life before the frame is unregistered and the main
        // window destroyed.
        Handle<VKTContentWindow2> window(new VKTContentWindow2);
        window->Subclass();
        window->Move(0, 0, 400, 240);
        window->Show(true);
        hl::PumpUntilIdle();
        ASSERT_TRUE(Shown(window->GetHandle())) << "the staged engine has no active account";
        captiontest::ClickMiddle(::GetDlgItem(window->GetHandle(), CVKTContentWnd2::LoginLinkId));
        // Counted by the staged provider itself, so the click has gone all the way through the
        // platform's instruction service.
        EXPECT_EQ(login->Runs(), 1);
        window->PreDestroy({});
    }
    // Taken out of the registry first, so that it no longer offers a frame whose main window is
    // gone.
    registry->UnregisterAPI(frame);
    main.DestroyWindow();
}

}  // namespace lock_window_test
