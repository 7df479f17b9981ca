// Two second-generation pop-ups with their shadows, the left one active, captured from the
// screen and compared with a kept PNG. Run with VEKO_UPDATE_GOLDEN=1 to write the PNG again
// after a deliberate change.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "controls/VkDlg.h"
#include "dialog_fixture.h"
#include "golden_sample.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace shadow_golden_test {

using namespace dlgtest;

namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 140;

void Place(CVkDlg2& dlg, int x)
{
    ASSERT_TRUE(dlg.CreateIndirect(&Template(WS_POPUP), nullptr));
    dlg.SetDrawFrame(TRUE, RGB(0x33, 0x66, 0x99), 1);
    dlg.SetWindowPos(nullptr, x, 30, 120, 80, SWP_NOZORDER | SWP_SHOWWINDOW);
}

}  // namespace

TEST(ShadowGolden, ActiveAndInactiveShadowsOfTwoPopups)
{
    // A light backdrop, so that the shadows show.
    CDialogEx backdrop;
    ASSERT_TRUE(backdrop.CreateIndirect(&Template(WS_POPUP), nullptr));
    backdrop.GetDlgItem(100)->ShowWindow(SW_HIDE);
    backdrop.SetBackgroundColor(RGB(214, 222, 232));
    backdrop.SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOZORDER | SWP_SHOWWINDOW);
    hl::PumpUntilIdle();
    CVkDlg2 inactive(0, nullptr), active(0, nullptr);
    Place(inactive, 210);
    Place(active, 30);
    active.SetActiveWindow();
    hl::PumpUntilIdle();

    const platform::PixelBuffer screen = hl::CaptureScreen();
    std::vector<std::uint32_t> shot(static_cast<size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) shot[static_cast<size_t>(y) * kWidth + x] = screen.at(x, y) | 0xFF000000u;
    platform::PixelBuffer out { kWidth, kHeight, shot };
    platform::SaveImageFile(out, platform::ImageFormat::Png,
                            (std::filesystem::temp_directory_path() / "shadow_dialogs.png").string());
    const std::string golden = std::string(DIALOGS_GOLDEN_DIR) + "/shadow_dialogs.png";
    if (std::getenv("VEKO_UPDATE_GOLDEN")) {
        ASSERT_TRUE(platform::SaveImageFile(out, platform::ImageFormat::Png, golden));
    }
    gditest::ExpectLikeGolden(shot, kWidth, kHeight, golden);
    active.DestroyWindow();
    inactive.DestroyWindow();
    backdrop.DestroyWindow();
}

}  // namespace shadow_golden_test
