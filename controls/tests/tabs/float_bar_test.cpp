// The floating toggle: its picture from the program folder, flipping on clicks without taking
// activation, the posted state, and magenta shown through.
#include <filesystem>
#include <vector>

#include "controls/VkFloatBar.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "tabs_fixture.h"
#include "veko_scratch_folder.h"

namespace {

using tabstest::hl::PumpUntilIdle;

// Plays the owner of the bar: it keeps the wParam of every status message in order of arrival and
// leaves other messages to CWnd.
class StatusSink : public CWnd {
public:
    std::vector<WPARAM> states;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CVkFloatBar::StatusMessage) {
            states.push_back(wParam);
            EXPECT_EQ(lParam, 0);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Measures the shipped picture independently of the bar, so the expected size follows the artwork.
// If loading fails, the zeroed record gives 0 x 0, which the caller's assertion on the width
// catches.
SIZE PictureSize()
{
    const std::wstring path = platform::JoinPath(platform::GetProgramFolder(), L"Skins/Grey_black/Trade/Floatbar.bmp");
    const HBITMAP picture = ::LoadImageW(HINSTANCE(), path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    BITMAP info {};
    ::GetObjectW(picture, sizeof(info), &info);
    ::DeleteObject(picture);
    return SIZE { info.bmWidth, info.bmHeight };
}

class FloatBar : public testing::Test {
protected:
    FloatBar()
    {
        // The staged installation's program folder, where the picture ships.
        platform::SetProgramFolderForTesting(platform::Utf8ToWide(STAGE_BIN_DIR));
        sink.CreateEx(0, AfxDefaultWndClass(), L"panel", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, HWND(), HMENU());
        // The sink has to be the active window from the start, since the click test checks that
        // activation stays with it.
        sink.SetActiveWindow();
        PumpUntilIdle();
    }
    ~FloatBar() override
    {
        // The bar goes before its owner, and may never have been created. The program folder is
        // shared by the whole process, so it is reset for later tests.
        if (::IsWindow(bar.GetSafeHwnd())) bar.DestroyWindow();
        sink.DestroyWindow();
        PumpUntilIdle();
        platform::SetProgramFolderForTesting(L"");
    }
    void Show()
    {
        // SWP_NOSIZE keeps the size the bar took from its picture, and SWP_NOACTIVATE leaves the
        // sink active.
        bar.SetWindowPos(nullptr, 150, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        bar.ShowWindow(SW_SHOWNOACTIVATE);
        PumpUntilIdle();
    }
    void ClickBar()
    {
        tabstest::hl::AdvanceClock(1000);  // apart, not a double click
        // Screen point 160, 166 is 10, 16 inside the bar, which Show puts at 150, 150.
        tabstest::hl::MouseMove(160, 166);
        tabstest::hl::Click(160, 166);
        PumpUntilIdle();
    }

    // Declared before the bar, so the bar object is destroyed first.
    StatusSink sink;
    CVkFloatBar bar;
};

TEST_F(FloatBar, IsHalfThePictureWideAndStartsInAValidState)
{
    const SIZE picture = PictureSize();
    ASSERT_GT(picture.cx, 0);
    // The initial state 5 is not valid, and the bar starts at 0 instead.
    ASSERT_TRUE(bar.Create(L"浮动", 5, &sink));
    EXPECT_EQ(bar.GetStatus(), 0);
    RECT r {};
    bar.GetWindowRect(&r);
    // The picture holds the two states side by side, so the window is half its width and its full
    // height.
    EXPECT_EQ(r.right - r.left, picture.cx / 2);
    EXPECT_EQ(r.bottom - r.top, picture.cy);
    EXPECT_TRUE(bar.GetExStyle() & WS_EX_NOACTIVATE);
    EXPECT_TRUE(bar.GetExStyle() & WS_EX_LAYERED);
    EXPECT_TRUE(bar.GetStyle() & WS_POPUP);
    // The bar is a popup owned by the sink, not a child inside it.
    EXPECT_EQ(::GetWindow(bar.GetSafeHwnd(), GW_OWNER), sink.GetSafeHwnd());
    EXPECT_TRUE(bar.IsKindOf(RUNTIME_CLASS(CVkFloatBar)));
}

TEST_F(FloatBar, TwoClicksPostOneThenZeroAndNeverActivate)
{
    ASSERT_TRUE(bar.Create(L"浮动", 0, &sink));
    Show();
    ASSERT_EQ(::GetActiveWindow(), sink.GetSafeHwnd());
    // The state is posted, not sent. ClickBar pumps the queue, so the message has reached the sink
    // when it returns.
    ClickBar();
    EXPECT_EQ(bar.GetStatus(), 1);
    EXPECT_EQ(::GetActiveWindow(), sink.GetSafeHwnd());
    ClickBar();
    EXPECT_EQ(sink.states, (std::vector<WPARAM> { 1, 0 }));
    EXPECT_EQ(::GetActiveWindow(), sink.GetSafeHwnd());
}

TEST_F(FloatBar, SetStatusTakesOnlyANewValidState)
{
    ASSERT_TRUE(bar.Create(L"浮动", 1, &sink));
    Show();
    // Started after Show, so the paints of the first appearance are not recorded.
    tabstest::hl::MessageRecorder recorder;
    // The current state, one above the range and one below it: none may cause even a single
    // message to the bar.
    bar.SetStatus(1);
    bar.SetStatus(2);
    bar.SetStatus(-1);
    PumpUntilIdle();
    EXPECT_EQ(bar.GetStatus(), 1);
    EXPECT_TRUE(recorder.MessagesFor({ bar.GetSafeHwnd() }).empty());
    // A real change repaints the bar. No pump stands in between, so the paint is expected at once.
    bar.SetStatus(0);
    EXPECT_EQ(bar.GetStatus(), 0);
    const std::vector<UINT> seen = recorder.MessagesFor({ bar.GetSafeHwnd() });
    EXPECT_NE(std::find(seen.begin(), seen.end(), UINT(WM_PAINT)), seen.end());
    EXPECT_TRUE(sink.states.empty()) << "nobody is told";
}

TEST_F(FloatBar, MagentaShowsWhatLiesBelow)
{
    ASSERT_TRUE(bar.Create(L"浮动", 0, &sink));
    // Taken while the bar exists but is still hidden, as the reference for what lies beneath it.
    const platform::PixelBuffer before = tabstest::hl::CaptureScreen();
    Show();
    const platform::PixelBuffer after = tabstest::hl::CaptureScreen();
    EXPECT_EQ(after.at(150, 150), before.at(150, 150)) << "the picture's magenta corner";
    EXPECT_NE(after.at(150 + 16, 150 + 24), before.at(150 + 16, 150 + 24)) << "the button itself";
    // The key colour is dropped when the screen is composed, not in the window's own pixels. The
    // mask removes the alpha byte before comparing.
    const platform::PixelBuffer own = tabstest::hl::CaptureWindow(bar.GetSafeHwnd());
    EXPECT_EQ(own.at(0, 0) & 0xFFFFFF, 0xFF00FFu) << "the window's own picture keeps the key colour";
}

// Both halves of the picture are compared in one window, which also shows that SetStatus switches
// the half being drawn.
TEST_F(FloatBar, BothStates)
{
    ASSERT_TRUE(bar.Create(L"浮动", 0, &sink));
    Show();
    tabstest::ExpectGolden(bar.GetSafeHwnd(), "float_bar_state0");
    bar.SetStatus(1);
    tabstest::ExpectGolden(bar.GetSafeHwnd(), "float_bar_state1");
}

TEST_F(FloatBar, AMissingPictureRaisesBeforeAnyWindowIsMade)
{
    const vekotest::ScratchFolder folder(std::filesystem::temp_directory_path(), "floatbar_no_skins");
    const std::filesystem::path& empty = folder.Path();
    ASSERT_FALSE(empty.empty());
    platform::SetProgramFolderForTesting(empty.wstring());
    // MFC throws exceptions by pointer and the catcher must call Delete. The pointer is kept
    // outside the handler so that the assertion also covers the case where nothing was thrown.
    CResourceException* raised = nullptr;
    try {
        bar.Create(L"浮动", 0, &sink);
    } catch (CResourceException* e) {
        raised = e;
    }
    ASSERT_NE(raised, nullptr);
    raised->Delete();
    // The failed Create must leave neither a handle in the object nor a window on the screen.
    EXPECT_EQ(bar.GetSafeHwnd(), HWND());
    EXPECT_EQ(tabstest::hl::FindWindowByText(nullptr, L"VkFloatBar"), HWND());
}

}  // namespace
