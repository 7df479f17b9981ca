// The toolbar's close button: its size by the screen's DPI, the picture of each state, and the
// one click message a release over it after a press posts.
#include <filesystem>
#include <fstream>

#include "ControlsFixture.h"
#include "FreshTempPath.h"
#include "drawing/toolbar/BmpButton.h"
#include "sdk/util/DpiScale.h"

namespace {

using namespace drawingtest;
using Veko::LineKit::BmpButtonClickMsg;
using Veko::LineKit::BmpButtonId;
using Veko::LineKit::CBmpButton;
namespace fs = std::filesystem;

// Writes a strip of three 20 x 20 pictures into a fresh folder, then has the tests load a
// CBmpButton from disk under the host window, drive it with pointer messages and read back its
// pixels, its state and what the host received. The constructor saves the strip before a test body
// runs. The destructor takes back the DPI reader and deletes the folder, so neither reaches the
// next test.
class BmpButtonTest : public ControlsTest {
protected:
    BmpButtonTest()
    {
        fs::create_directories(folder);
        PictureStrip(3, 20, 20)->Save((folder / "close.bmp").wstring().c_str(), &Gdiplus::ImageFormatBMP);
    }
    ~BmpButtonTest() override
    {
        Veko::Utility::SetScreenDpiReaderForTesting(nullptr);
        // The overload with an error code reports a failed removal instead of throwing; a throw
        // out of this destructor would end the test program.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    std::wstring Strip() const { return (folder / "close.bmp").wstring(); }
    std::vector<HostMessage> Clicks() const
    {
        std::vector<HostMessage> clicks;
        for (const HostMessage& m : host.received)
            if (m.message == BmpButtonClickMsg) clicks.push_back(m);
        return clicks;
    }

    fs::path folder { frametest::FreshTempPath("linekit_bmp_button") };
};

// 144 is one and a half times the usual 96, so a 20 pixel picture becomes 30 pixels wide and high.
bool Dpi144(int& x, int& y)
{
    x = y = 144;
    return true;
}

TEST_F(BmpButtonTest, ThePictureIsOneThirdOfTheStripTimesTheDpiFactor)
{
    CBmpButton plain;
    ASSERT_TRUE(plain.CreateFromFile(Strip(), 10, &host));
    CRect rect;
    plain.GetWindowRect(&rect);
    host.ScreenToClient(&rect);
    EXPECT_EQ(rect, CRect(10, 0, 30, 20));
    EXPECT_EQ(plain.GetDlgCtrlID(), static_cast<int>(BmpButtonId));
    EXPECT_EQ(PixelAt(plain, 10, 10), StripColor(0));

    Veko::Utility::SetScreenDpiReaderForTesting(&Dpi144);
    CBmpButton scaled;
    ASSERT_TRUE(scaled.CreateFromFile(Strip(), 100, &host));
    scaled.GetWindowRect(&rect);
    EXPECT_EQ(rect.Width(), 30);
    EXPECT_EQ(rect.Height(), 30);
    EXPECT_EQ(PixelAt(scaled, 15, 15), StripColor(0));
    // Past the unscaled 20 pixels: a picture drawn at its own size in the larger window would miss
    // this point.
    EXPECT_EQ(PixelAt(scaled, 28, 28), StripColor(0));
}

TEST_F(BmpButtonTest, HoverAndPressShowTheirPictures)
{
    CBmpButton button;
    ASSERT_TRUE(button.CreateFromFile(Strip(), 10, &host));
    Move(button, 5, 5);
    EXPECT_EQ(button.GetState(), 1);
    EXPECT_EQ(PixelAt(button, 10, 10), StripColor(1));
    Down(button, 5, 5);
    EXPECT_EQ(PixelAt(button, 10, 10), StripColor(2));
    Up(button, 5, 5);
    // The pointer is still over the button, yet the release brings back picture 0, not the hover
    // picture.
    EXPECT_EQ(PixelAt(button, 10, 10), StripColor(0));
}

TEST_F(BmpButtonTest, OnlyAReleaseOverThePressedButtonClicks)
{
    CBmpButton button;
    ASSERT_TRUE(button.CreateFromFile(Strip(), 10, &host));
    Down(button, 5, 5);
    Up(button, 6, 6);
    // The click is posted, so it reaches the host only once the queue is pumped.
    hl::PumpUntilIdle();
    ASSERT_EQ(Clicks().size(), 1u);
    EXPECT_EQ(Clicks()[0].wParam, BmpButtonId);
    EXPECT_EQ(Clicks()[0].lParam, 0);

    // Out while held, released outside: nothing.
    Down(button, 5, 5);
    Move(button, 60, 5);
    EXPECT_EQ(button.GetState(), 0);
    Up(button, 60, 5);
    hl::PumpUntilIdle();
    EXPECT_EQ(Clicks().size(), 1u);

    // Out and back in while held: pressed again, and the release clicks.
    Down(button, 5, 5);
    Move(button, 60, 5);
    Move(button, 8, 8);
    EXPECT_EQ(button.GetState(), 2);
    Up(button, 8, 8);
    hl::PumpUntilIdle();
    EXPECT_EQ(Clicks().size(), 2u);
}

TEST_F(BmpButtonTest, MissingOrUnreadableStripsMakeNoButton)
{
    CBmpButton missing;
    EXPECT_FALSE(missing.CreateFromFile((folder / "none.bmp").wstring(), 10, &host));
    EXPECT_FALSE(missing.GetSafeHwnd());
    // Starts with a bitmap's two signature letters, so a look at those alone would not turn it
    // down. The temporary stream closes at the end of the statement, before the button reads the
    // file.
    std::ofstream(folder / "bad.bmp", std::ios::binary) << "BM not a bitmap at all";
    CBmpButton unreadable;
    EXPECT_FALSE(unreadable.CreateFromFile((folder / "bad.bmp").wstring(), 10, &host));
    CBmpButton narrow;
    // A third of 2 pixels is 0 in whole numbers, which leaves no picture to show.
    PictureStrip(1, 2, 20)->Save((folder / "narrow.bmp").wstring().c_str(), &Gdiplus::ImageFormatBMP);
    EXPECT_FALSE(narrow.CreateFromFile((folder / "narrow.bmp").wstring(), 10, &host));
}

}  // namespace
