/*
 * Loads a picture file into a 32-bit CImage with its alpha left straight, and offers the
 * premultiplying as a separate step on the same image.
 */
#include "theme/StraightImage.h"

#include <cstdint>
#include <cstring>

#include "platform/atlimage.h"
#include "platform/codec.h"
#include "platform/image.h"

namespace zrctrls {

std::unique_ptr<CImage> LoadStraight(const std::wstring& path)
{
    const platform::PixelBuffer pixels = platform::LoadImageFile(platform::WideToUtf8(path));
    if (pixels.empty()) return nullptr;
    auto image = std::make_unique<CImage>();
    if (!image->Create(pixels.width, pixels.height, 32, CImage::createAlphaChannel) || !image->GetBits()) return nullptr;
    // Copied row by row through GetPixelAddress, because the image's rows need not lie in memory
    // in the buffer's order.
    for (int y = 0; y < pixels.height; ++y)
        std::memcpy(image->GetPixelAddress(0, y), &pixels.pixels[static_cast<size_t>(y) * pixels.width],
                    static_cast<size_t>(pixels.width) * 4);
    return image;
}

void Premultiply(CImage& image)
{
    if (image.IsNull() || image.GetHeight() <= 0) return;
    for (int y = 0; y < image.GetHeight(); ++y) {
        auto* pixel = static_cast<std::uint8_t*>(image.GetPixelAddress(0, y));
        for (int x = 0; x < image.GetWidth(); ++x, pixel += 4) {
            const unsigned alpha = pixel[3];
            // A colour byte of 200 with alpha 128 becomes 25600 / 255 = 100, rounded down. Alpha
            // itself stays, so a second call would darken the pixel again.
            for (int i = 0; i < 3; ++i) pixel[i] = static_cast<std::uint8_t>(pixel[i] * alpha / 255);
        }
    }
}

}  // namespace zrctrls
