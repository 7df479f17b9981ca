// Images read with their pixels as the file holds them (straight alpha), for the callers that
// premultiply themselves.
#pragma once

#include <memory>
#include <string>

class CImage;

namespace zrctrls {

// A new 32-bit image with an alpha channel; null when the file gives no picture.
std::unique_ptr<CImage> LoadStraight(const std::wstring& path);
// Each pixel's blue, green and red times its alpha / 255, in place.
void Premultiply(CImage& image);

}  // namespace zrctrls
