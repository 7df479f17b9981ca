// Bitmaps to and from plain pixel buffers: a bitmap's pixels as 32-bit top-down rows
// (0xAARRGGBB as stored), and a 32-bit top-down DIB section holding given pixels. Empty or
// null on failure.
#pragma once

#include "platform/image.h"
#include "platform/wintypes.h"

namespace platform {

PixelBuffer BitmapPixels(HBITMAP bitmap);
HBITMAP BitmapFromPixels(const PixelBuffer& image);

}  // namespace platform
