// Steps both generations of trade content windows share. Internal.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/winmenu.h"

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
// Deletes every item, the last first.
void EmptyMenu(HMENU menu);

}  // namespace zrctrls
