// What the library's panel windows share when they are made: the data-unit names of their
// creation parameters, linkage group 2, and the frame's main window, which their dialogs are
// children of. User-interface thread.
#pragma once

#include <string>

#include "sdk/window/ContentWindow.h"

namespace vktframe {

// The parameter's text; empty when absent.
std::wstring ParamText(const Veko::Interface::ContentWindowI::TextMap& params, const wchar_t* key);
// Takes over "PersistentDataID" and "TransientDataID" when present.
void TakeDataIds(Veko::Kernel::ContentWindow& window, const Veko::Interface::ContentWindowI::TextMap& params);
// The frame's main window; null without the frame service or its window.
HWND MainFrameWindow();
// Takes over "PersistentDataID" and "TransientDataID" when present and sets linkage group 2;
// answers the main window, null without the frame service or its window.
HWND TakePanelParams(Veko::Kernel::ContentWindow& window, const Veko::Interface::ContentWindowI::TextMap& params);

}  // namespace vktframe
