// The screen's top-left corner compared with a kept golden, for the windows that show only as
// the screen composes them (layered, colour-keyed). VEKO_UPDATE_GOLDEN=1 writes it anew.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "golden_sample.h"
#include "platform/headless.h"
#include "platform/image.h"

namespace dlgtest {

inline void ExpectScreenLikeGolden(const std::string& folder, const std::string& name, int w, int h)
{
    const platform::PixelBuffer screen = platform::headless::CaptureScreen();
    std::vector<std::uint32_t> pixels(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels[static_cast<size_t>(y) * w + x] = screen.at(x, y) | 0xFF000000u;
    platform::PixelBuffer out { w, h, pixels };
    const std::string file = name + ".png";
    platform::SaveImageFile(out, platform::ImageFormat::Png, (std::filesystem::temp_directory_path() / file).string());
    const std::string golden = folder + "/" + file;
    if (std::getenv("VEKO_UPDATE_GOLDEN")) {
        ASSERT_TRUE(platform::SaveImageFile(out, platform::ImageFormat::Png, golden));
    }
    gditest::ExpectLikeGolden(pixels, w, h, golden);
}

}  // namespace dlgtest
