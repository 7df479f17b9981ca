// Pictures as the skins, themes and icons on disk hold them: the input decoded as the image
// readers decode a file (our own BMP and ICO readers; PNG and JPEG through gdk-pixbuf). A
// decoded picture holds exactly its pixels and comes back from the BMP writer unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const platform::PixelBuffer image = platform::DecodeImage(std::string_view(reinterpret_cast<const char*>(data), size));
    if (image.empty()) return 0;
    if (image.width > 32768 || image.height > 32768 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
        std::abort();
    // Large pictures are not written again: the writer is not what is read from outside.
    if (image.pixels.size() > (1u << 16)) return 0;
    std::string bmp;
    if (!platform::EncodeImage(image, platform::ImageFormat::Bmp, bmp)) std::abort();
    const platform::PixelBuffer again = platform::DecodeImage(bmp);
    if (again.width != image.width || again.height != image.height || again.pixels != image.pixels) std::abort();
    return 0;
}
