// Until the window core is linked in, no window has a surface. Its own definition replaces
// this weak one.
#include "platform/window_surface.h"

namespace platform {

__attribute__((weak)) bool GetWindowDrawTarget(HWND, bool, WindowDrawTarget&)
{
    return false;
}

}  // namespace platform
