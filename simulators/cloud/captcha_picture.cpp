#include "cloud/captcha_picture.h"

#include <random>

#include "platform/image.h"

namespace sim::cloud {
namespace {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;
constexpr int kScale = 3;
constexpr int kGap = 4;
constexpr int kMargin = 6;
constexpr std::uint32_t kGround = 0xFFF2F4F8;
constexpr std::uint32_t kInk = 0xFF1F3A70;
constexpr std::uint32_t kNoise = 0xFF9AA8C0;

// Rows of each digit, the high bit of five the leftmost pixel.
constexpr std::uint8_t kDigits[10][kGlyphHeight] = {
    { 0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E }, { 0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E },
    { 0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F }, { 0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E },
    { 0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02 }, { 0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E },
    { 0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E }, { 0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08 },
    { 0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E }, { 0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C },
};

void DrawDigit(platform::PixelBuffer& picture, int digit, int left, int top)
{
    for (int row = 0; row < kGlyphHeight; ++row)
        for (int column = 0; column < kGlyphWidth; ++column) {
            if (!(kDigits[digit][row] & (0x10 >> column)))
                continue;
            for (int dy = 0; dy < kScale; ++dy)
                for (int dx = 0; dx < kScale; ++dx)
                    picture.set(left + column * kScale + dx, top + row * kScale + dy, kInk);
        }
}

}  // namespace

std::string CaptchaPicture(const std::string& digits, std::uint32_t noiseSeed)
{
    const int count = int(digits.size());
    const int width = 2 * kMargin + count * kGlyphWidth * kScale + std::max(0, count - 1) * kGap;
    const int height = 2 * kMargin + kGlyphHeight * kScale;
    platform::PixelBuffer picture = platform::PixelBuffer::Transparent(width, height);
    picture.pixels.assign(picture.pixels.size(), kGround);
    std::mt19937 noise(noiseSeed);
    for (int line = 0; line < 3; ++line) {
        const int y0 = int(noise() % unsigned(height)), y1 = int(noise() % unsigned(height));
        for (int x = 0; x < width; ++x)
            picture.set(x, y0 + (y1 - y0) * x / std::max(1, width - 1), kNoise);
    }
    for (int i = 0; i < count; ++i) {
        const char c = digits[std::size_t(i)];
        if (c >= '0' && c <= '9')
            DrawDigit(picture, c - '0', kMargin + i * (kGlyphWidth * kScale + kGap), kMargin);
    }
    std::string png;
    if (!platform::EncodeImage(picture, platform::ImageFormat::Png, png))
        return {};
    return png;
}

}  // namespace sim::cloud
