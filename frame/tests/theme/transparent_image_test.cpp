// The floating navigation button: its four theme pictures, hover resizing in both modes, the
// instruction on button up, and the colour key shown through.
#include <gtest/gtest.h>

#include <filesystem>

#include "FrameFakes.h"
#include "HeadlessEnvironment.h"
#include "frame/theme/TransparentImage.h"
#include "platform/codec.h"
#include "platform/headless.h"
#include "platform/image.h"
#include "ui/FakeTheme.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace transparent_image_test {

namespace {

namespace hl = platform::headless;
using frametest::Handle;

constexpr std::uint32_t Face = 0xFF2080C0;  // the button's own colour, 0xAARRGGBB
// Fills the left quarter of the pictures. The see-through test expects pixels of this colour to
// show what lies below, so it has to stay equal to the colour the button keys out.
constexpr std::uint32_t Hole = 0xFF363636;

// Ties a picture's name in the fake theme to its file in the test folder and its size. The sizes
// feed straight into the window rectangles the tests expect, so a changed number here changes
// those too.
struct PictureFile {
    const wchar_t* name;
    const char* file;
    int width;
    int height;
};

// Each hover picture is 4 pixels wider and taller than its plain one.
constexpr PictureFile Pictures[] = {
    { L"FloatShowBtn", "show.bmp", 20, 30 },
    { L"FloatShowBtnHover", "show_hover.bmp", 24, 34 },
    { L"FloatHideBtn", "hide.bmp", 16, 30 },
    { L"FloatHideBtnHover", "hide_hover.bmp", 20, 34 },
};

// The left quarter is a hole.
void WritePicture(const std::filesystem::path& path, int width, int height)
{
    platform::PixelBuffer picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(static_cast<std::size_t>(width * height));
    // The division is whole, so a picture 20 wide gets its hole in columns 0 to 4 and one 16 wide
    // in columns 0 to 3.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.pixels[static_cast<std::size_t>(y * width + x)] = x < width / 4 ? Hole : Face;
    // ASSERT_TRUE needs a function that returns void, so it stands here and not in the fixture's
    // constructor. A failed save ends only this call; the constructor goes on with the next
    // picture.
    ASSERT_TRUE(platform::SaveImageFile(picture, platform::ImageFormat::Bmp, path.string()));
}

// Gives each test a fresh folder of pictures, a theme that points at them and a visible, active
// owner window. The tests then create the button themselves, so they can first remove a picture or
// the theme.
class TransparentImage : public testing::Test {
protected:
    TransparentImage()
    {
        std::filesystem::create_directories(m_folder);
        // The skin entries below are bare file names, so the path carries the closing slash.
        theme->skinPath = m_folder.wstring() + L"/";
        for (const PictureFile& picture : Pictures) {
            WritePicture(m_folder / picture.file, picture.width, picture.height);
            theme->skins[L"导航栏"][picture.name] = platform::Utf8ToWide(picture.file);
        }
        // The owner covers 0,0 to 400,300 on the screen. The points the tests hover and capture
        // lie inside it, so a point off the button is over the owner.
        owner.CreateEx(0, AfxDefaultWndClass(), L"frame", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, HWND(), HMENU());
        // The button-up test compares the active window with this one at its end, so the owner
        // must be active before a button appears.
        owner.SetActiveWindow();
        hl::PumpUntilIdle();
    }
    ~TransparentImage() override
    {
        // The body of the destructor runs before the members are destroyed, so the window closes
        // and its last messages are handled while the services still exist.
        owner.DestroyWindow();
        hl::PumpUntilIdle();
        // With an error code remove_all reports a failure instead of throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    // Screen coordinates with right and bottom exclusive: a 16 by 30 picture at 100,100 gives 100,
    // 100, 116, 130.
    RECT Rect(const CWnd& window) const
    {
        RECT r {};
        window.GetWindowRect(&r);
        return r;
    }
    // The move only queues input. Pumping until idle lets the button change its picture and size
    // before the test looks.
    void Hover(int x, int y)
    {
        hl::MouseMove(x, y);
        hl::PumpUntilIdle();
    }

    // The process id keeps test programs running side by side apart. Tests within one process
    // share the path in turn, which is why the destructor empties it.
    std::filesystem::path m_folder { std::filesystem::temp_directory_path() /
                                     ("frame_float_" + std::to_string(::getpid())) };
    // Must be declared before the two handles below, whose initialisers call Add on it.
    frametest::ServiceStage stage;
    Handle<uitest::FakeThemeSvc> theme { stage.Add<uitest::FakeThemeSvc>() };
    Handle<frametest::RecordingInstructSvc> instructions { stage.Add<frametest::RecordingInstructSvc>() };
    CWnd owner;
};

TEST_F(TransparentImage, IsALayeredNonActivatingPopupOfTheFrame)
{
    CTransparentImage button;
    ASSERT_TRUE(button.Create(&owner));
    wchar_t className[32] {};
    ::GetClassNameW(button.GetSafeHwnd(), className, 32);
    EXPECT_STREQ(className, L"VkTransparent");
    WNDCLASSEXW info;
    ASSERT_TRUE(::GetClassInfoExW(AfxGetInstanceHandle(), L"VkTransparent", &info));
    EXPECT_EQ(info.style, UINT(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW));
    EXPECT_FALSE(info.hbrBackground);
    EXPECT_TRUE(button.GetStyle() & WS_POPUP);
    EXPECT_TRUE(button.GetExStyle() & WS_EX_LAYERED);
    EXPECT_TRUE(button.GetExStyle() & WS_EX_NOACTIVATE);
    EXPECT_EQ(::GetWindow(button.GetSafeHwnd(), GW_OWNER), owner.GetSafeHwnd());
    EXPECT_EQ(button.GetPicture(), CTransparentImage::FloatShowBtn);
    CTransparentImage second;
    EXPECT_TRUE(second.Create(&owner)) << "the class is registered once and used again";
}

TEST_F(TransparentImage, InModeTwoTheHoverPictureGrowsToTheLeftCentredVertically)
{
    CTransparentImage button;
    ASSERT_TRUE(button.Create(&owner));
    button.SetMode(CTransparentImage::ModeBarShown);
    EXPECT_EQ(button.GetPicture(), CTransparentImage::FloatHideBtn);
    button.MoveTo(100, 100);
    button.ShowWindow(SW_SHOWNOACTIVATE);
    EXPECT_EQ(Rect(button), (RECT { 100, 100, 116, 130 }));

    // The picture goes from 16 by 30 to 20 by 34. The right edge stays at 116, so left becomes 116
    // - 20 = 96; the 4 extra rows are split, so top becomes 98 and bottom 132.
    Hover(108, 115);
    EXPECT_EQ(button.GetPicture(), CTransparentImage::FloatHideBtnHover);
    EXPECT_EQ(Rect(button), (RECT { 96, 98, 116, 132 })) << "the right edge stays";

    // This point is off the button but over the owner, so the plain picture and the first
    // rectangle must come back exactly, without drift from the growing.
    Hover(300, 250);
    EXPECT_EQ(button.GetPicture(), CTransparentImage::FloatHideBtn);
    EXPECT_EQ(Rect(button), (RECT { 100, 100, 116, 130 }));
    Hover(108, 115);
    EXPECT_EQ(button.GetPicture(), CTransparentImage::FloatHideBtnHover) << "the leave notice is armed again";
}

TEST_F(TransparentImage, InModeThreeTheLeftEdgeStays)
{
    CTransparentImage button;
    ASSERT_TRUE(button.Create(&owner));
    button.SetMode(CTransparentImage::ModeBarHidden);
    button.MoveTo(50, 60);
    button.ShowWindow(SW_SHOWNOACTIVATE);
    EXPECT_EQ(Rect(button), (RECT { 50, 60, 70, 90 }));
    // The left edge stays at 50 and the right one moves to 50 + 24 = 74; top and bottom each move
    // out by 2.
    Hover(60, 70);
    EXPECT_EQ(button.GetPicture(), CTransparentImage::FloatShowBtnHover);
    EXPECT_EQ(Rect(button), (RECT { 50, 58, 74, 92 }));
}

TEST_F(TransparentImage, ButtonUpShowsOrHidesTheNavigationBar)
{
    CTransparentImage button;
    ASSERT_TRUE(button.Create(&owner));
    for (const int mode : { CTransparentImage::ModeBarShown, CTransparentImage::ModeBarHidden }) {
        button.SetMode(mode);
        button.MoveTo(100, 100);
        button.ShowWindow(SW_SHOWNOACTIVATE);
        // The class has CS_DBLCLKS, so a second press at the same point soon after the first would
        // arrive as a double click. Moving the clock on keeps the two rounds apart.
        hl::AdvanceClock(1000);
        hl::MouseMove(110, 110);
        hl::Click(110, 110);
        hl::PumpUntilIdle();
    }
    // One instruction for each mode. It is an ASSERT so that the loop below cannot pass over an
    // empty or short list.
    ASSERT_EQ(instructions->executed.size(), 2u);
    for (const auto& executed : instructions->executed) {
        EXPECT_EQ(executed.name, L"ShowNavigationBar");
        EXPECT_TRUE(executed.params.empty());
        EXPECT_TRUE(executed.extra.empty());
    }
    EXPECT_EQ(::GetActiveWindow(), owner.GetSafeHwnd()) << "the button never takes activation";
}

TEST_F(TransparentImage, TheKeyColourShowsWhatLiesBelow)
{
    CTransparentImage button;
    ASSERT_TRUE(button.Create(&owner));
    button.SetMode(CTransparentImage::ModeBarHidden);
    button.MoveTo(200, 100);
    // Taken before the button is shown, so it holds what lies under it.
    const platform::PixelBuffer before = hl::CaptureScreen();
    button.ShowWindow(SW_SHOWNOACTIVATE);
    hl::PumpUntilIdle();
    const platform::PixelBuffer after = hl::CaptureScreen();
    // The picture is 20 wide and starts at 200, so 201 is column 1, inside the hole, and 215 is
    // column 15, in the button's own colour.
    EXPECT_EQ(after.at(201, 110), before.at(201, 110)) << "a hole";
    EXPECT_EQ(after.at(215, 110) & 0xFFFFFF, Face & 0xFFFFFF) << "the button itself";
}

TEST_F(TransparentImage, PicturesStopAtTheFirstThatFailsToLoad)
{
    // Removed before the button exists, so its loading meets the gap. The plain show picture comes
    // before the gap and keeps its size; the hide picture comes after it and leaves a window of no
    // size.
    std::filesystem::remove(m_folder / "show_hover.bmp");
    CTransparentImage button;
    ASSERT_TRUE(button.Create(&owner));
    button.SetMode(CTransparentImage::ModeBarShown);
    button.MoveTo(100, 100);
    EXPECT_EQ(Rect(button), (RECT { 100, 100, 100, 100 })) << "the hide picture after it was never loaded";
    button.SetMode(CTransparentImage::ModeBarHidden);
    button.MoveTo(100, 100);
    EXPECT_EQ(Rect(button), (RECT { 100, 100, 120, 130 }));
}

TEST_F(TransparentImage, WithoutAThemeItHasNoPicturesAndPaintsNothing)
{
    // Taken away before Create, so no picture gives the window a size: MoveTo sets the corner, and
    // width and height stay 0.
    stage.Remove(theme);
    CTransparentImage button;
    ASSERT_TRUE(button.Create(&owner));
    button.SetMode(CTransparentImage::ModeBarHidden);
    button.MoveTo(100, 100);
    EXPECT_EQ(Rect(button), (RECT { 100, 100, 100, 100 }));
}

}  // namespace

}  // namespace transparent_image_test
