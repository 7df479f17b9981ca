// Placeholder until the window core keeps the virtual screen.
#include "platform/window_surface.h"

namespace platform {
int GetScreenDpi() { return 96; }
}
