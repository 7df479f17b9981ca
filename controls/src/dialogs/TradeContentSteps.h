// Steps both generations of trade content windows share. Internal.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/winmenu.h"
#include "sdk/window/ContentWindowI.h"

namespace Veko::Kernel {
class ContentWindow;
}

namespace zrctrls {

// The data-unit IDs of the parameters, when not empty, then the maximise and restore button
// images of `group` in the transient data unit (none without a transient data ID).
void TakeTradeWindowParams(Veko::Kernel::ContentWindow& window, const std::map<std::wstring, std::wstring>& params,
                           const wchar_t* group);
// The engine's "Lock" (from 0), empty without the engine. Any thread.
std::optional<int> TradeLock();
// A copy of the rows; while the lock window shows, none and the menu emptied (the last item
// deleted first).
std::shared_ptr<Veko::Interface::ContentWindowI::MenuRows> MenuRowsUnlessLocked(
    HWND lockWindow, HMENU menu, const Veko::Interface::ContentWindowI::MenuRows& rows);

}  // namespace zrctrls
