// Our own BMP and ICO readers and the BMP writer, so that a lying header can never drive
// an allocation or a read past the data.
#pragma once

#include <string>
#include <string_view>

#include "platform/image.h"

namespace platform::detail {

// Largest image any decoder accepts: 32768 pixels a side and 64 M pixels in all.
bool AcceptableSize(long long width, long long height);

PixelBuffer DecodeBmp(std::string_view bytes);
// A device-independent bitmap as it sits in an icon: header, palette, colour rows, then the
// 1-bit transparency mask (the header counts both halves in its height).
PixelBuffer DecodeIconDib(std::string_view bytes);
// `decodePng` reads the PNG entries that newer icons hold.
PixelBuffer DecodeIco(std::string_view bytes, PixelBuffer (*decodePng)(std::string_view));

std::string EncodeBmp(const PixelBuffer& image);

}  // namespace platform::detail
