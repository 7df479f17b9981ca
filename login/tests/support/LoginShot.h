// The login dialog as it shows once started, and its comparison with a golden PNG of
// login/tests/dialog/golden (VEKO_UPDATE_GOLDEN=1 writes the golden first).
#pragma once

#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "ModalScript.h"
#include "dialog/DlgLogin.h"
#include "golden_sample.h"
#include "platform/image.h"
#include "templates/LoginTemplates.h"

namespace logintest {

// Runs the dialog until it is idle, captures it, and closes it.
inline platform::PixelBuffer ShotOfStartedDialog(Veko::Login::CDlgLogin& dialog)
{
    platform::PixelBuffer shot;
    RunModalScript(dialog, {
        Do([] { platform::headless::PumpUntilIdle(); }),
        Do([&] { shot = platform::headless::CaptureWindow(dialog.GetSafeHwnd()); }),
        Do([&] { dialog.PostMessage(WM_COMMAND, Veko::Login::IDC_LOGIN_CLOSE, 0); }),
    });
    return shot;
}

// Compared opaque, as the screen shows the window.
inline void ExpectShotLikeGolden(const platform::PixelBuffer& shot, const std::string& name)
{
    const std::string golden = std::string(LOGIN_GOLDEN_DIR) + "/" + name;
    if (std::getenv("VEKO_UPDATE_GOLDEN")) {
        ASSERT_TRUE(platform::SaveImageFile(shot, platform::ImageFormat::Png, golden));
    }
    std::vector<std::uint32_t> pixels = shot.pixels;
    for (auto& p : pixels) p |= 0xFF000000u;
    gditest::ExpectLikeGolden(pixels, shot.width, shot.height, golden);
}

}  // namespace logintest
