// The heap block that a poster hands a page desktop in wParam of window messages 11025 to
// 11028: a counted handle that keeps the content window alive until the desktop has called its
// OnMsg. The desktop deletes it (and std::frees the lParam block of three int32_t).
#pragma once

#include "sdk/core/Handle.h"

namespace Veko::Interface {
class ContentWindowI;
}

struct ContentWindowHandOff {
    Veko::Utility::Handle<Veko::Interface::ContentWindowI> window;
};
