// The library's exports, CreateComponent and DestroyComponent. Its application object lives
// with the pages that share it (src/shell/ZRConfigApp.cpp).
#include "settings/shell/ThisComponent.h"

VEKO_EXPORT_COMPONENT(zrconfig::ThisComponent)
