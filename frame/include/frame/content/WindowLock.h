// The lock of a content window: a window whose persistent data holds "UserData" / "LockCW"
// true lets linked stock changes pass it by, while the option "内容窗口.锁定" is on. A window
// without persistent data, or whose data has no "UserData" object, is never locked. UI thread;
// the data unit's own lock guards the flag against other readers.
#pragma once

#include "sdk/core/Handle.h"

namespace Veko::Interface {
class ContentWindowI;
}

bool IsContentWindowLocked(Veko::Utility::Handle<Veko::Interface::ContentWindowI> window);
// Flips the flag whatever the option says; a "LockCW" that is no boolean counts as unlocked.
void ToggleContentWindowLock(Veko::Utility::Handle<Veko::Interface::ContentWindowI> window);
