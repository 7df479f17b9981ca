// The drawing toolbar's pictures: three-state button images composed of a frame strip (normal,
// hover and pressed side by side in equal thirds) and an icon drawn into each third, and the
// menus' pictures with premultiplied alpha. User-interface thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/wintypes.h"

namespace Gdiplus {
class Bitmap;
}

namespace Veko::LineKit {

// Null when the file gives no picture.
std::unique_ptr<Gdiplus::Bitmap> LoadSkinImage(const std::wstring& path);
// As large as the frame: the right two thirds white, the frame over them, the icon centred
// horizontally in each third when narrower (else at its left edge) and vertically; null without
// a frame.
std::unique_ptr<Gdiplus::Bitmap> ComposeButtonImage(Gdiplus::Bitmap* frame, Gdiplus::Bitmap* icon);
// A 32-bit bitmap whose colours are multiplied by their alpha; null when the file gives none.
HBITMAP LoadMenuPicture(const std::wstring& path);
// The picture over an opaque background colour; null when the file gives none.
HBITMAP LoadSkinHBitmap(const std::wstring& path, COLORREF background);

}  // namespace Veko::LineKit
