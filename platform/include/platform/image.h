// Image codecs: PNG, BMP, ICO and JPEG to and from a 32-bit ARGB pixel buffer.
// The drawing layer's Bitmap and CImage wrap these; there is no second loader.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Top-down rows, `width` pixels each, 0xAARRGGBB, not premultiplied.
struct PixelBuffer {
    int width { 0 };
    int height { 0 };
    std::vector<std::uint32_t> pixels;

    bool empty() const { return width <= 0 || height <= 0 || pixels.empty(); }
    std::uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // Pictures drawn in code (cursors): a point outside the picture is left out.
    void set(int x, int y, std::uint32_t colour)
    {
        if (x >= 0 && y >= 0 && x < width && y < height) pixels[static_cast<size_t>(y) * width + x] = colour;
    }
    // Every pixel transparent.
    static PixelBuffer Transparent(int w, int h)
    {
        PixelBuffer picture;
        picture.width = w;
        picture.height = h;
        picture.pixels.assign(static_cast<size_t>(w > 0 && h > 0 ? w * h : 0), 0);
        return picture;
    }
};

enum class ImageFormat { Png, Bmp, Jpeg };

// Bad, truncated or lying input gives an empty buffer, never a crash.
PixelBuffer DecodeImage(std::string_view bytes);
PixelBuffer LoadImageFile(const std::string& utf8Path);

bool EncodeImage(const PixelBuffer& image, ImageFormat format, std::string& out, int jpegQuality = 90);
bool SaveImageFile(const PixelBuffer& image, ImageFormat format, const std::string& utf8Path);

}  // namespace platform
