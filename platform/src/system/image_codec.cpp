// Placeholder until the codecs over gdk-pixbuf are written.
#include "platform/image.h"

namespace platform {

PixelBuffer DecodeImage(std::string_view) { return {}; }
PixelBuffer LoadImageFile(const std::string&) { return {}; }
bool EncodeImage(const PixelBuffer&, ImageFormat, std::string&, int) { return false; }
bool SaveImageFile(const PixelBuffer&, ImageFormat, const std::string&) { return false; }

}  // namespace platform
