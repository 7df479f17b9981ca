// A process-wide cache of solid one-pixel pens, solid brushes and fonts, one object per
// colour or font description, made on first request and released only when the library is
// unloaded. User-interface thread.
#pragma once

#include "platform/wingdi.h"

namespace GdiObjectCache {

HPEN GetPen(COLORREF color);
HBRUSH GetBrush(COLORREF color);
HFONT GetFont(const LOGFONTW& font);
// How many objects the cache holds, pens, brushes and fonts together.
std::size_t Count();

}  // namespace GdiObjectCache
