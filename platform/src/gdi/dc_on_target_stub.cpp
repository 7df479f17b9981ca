// Placeholder until the drawing layer makes device contexts over window surfaces.
#include "platform/window_surface.h"

namespace platform {

HDC CreateDCOnTarget(HWND, WindowDrawTarget& target)
{
    if (target.clip) cairo_region_destroy(target.clip);
    target.clip = nullptr;
    return HDC();
}

}  // namespace platform

int ReleaseDC(HWND, HDC) { return 0; }
int FillRect(HDC, const RECT*, HBRUSH) { return 0; }
