// The strategy platform's icon 10000, drawn at build time in three sizes (16, 21 and 32
// pixels) and registered with this library's resources with the dialog templates: the 32-pixel
// picture as the icon itself and each size under the name IconSizeName(10000, size).
#pragma once

#include "platform/image.h"
#include "platform/wintypes.h"

namespace Veko::Strategy {

inline constexpr UINT StrategyIconId = 10000;

// The picture of that size (16, 21 or 32); null for another size.
const platform::PixelBuffer* StrategyIconPicture(int size);
// Adds the pictures to this library's resources (the templates' registration calls it once).
void RegisterStrategyIcon();

}  // namespace Veko::Strategy
