// Handing work to a content window's user-interface thread. A post carries in wParam a heap
// ContentWindowHandOff holding the window's attached handle, which keeps the content window
// alive while the message waits; the receiving page window calls the content window's OnMsg,
// then deletes the hand-off and std::frees lParam.
//
// Threads: any thread (message-centre handlers, web workers) may post.
#pragma once

#include <cstdint>

#include "platform/wintypes.h"
#include "sdk/core/Handle.h"

namespace Veko::Interface {
class ContentWindowI;
}

namespace zrfunc {

// Posts `message` with the given lParam. False, posting and keeping nothing, when the window
// has no attached handle or `hwnd` is null or no live window. `unused` is not read.
bool PostContentWindowMsg(HWND hwnd, UINT message, int unused, LPARAM lParam,
                          const Veko::Utility::Handle<Veko::Interface::ContentWindowI>& window);

// The same with lParam a std::malloc'ed block {a, b, c} of three int32_t.
bool PostContentWindowMsgEx(HWND hwnd, UINT message, std::int32_t a, std::int32_t b, std::int32_t c,
                            const Veko::Utility::Handle<Veko::Interface::ContentWindowI>& window);

}  // namespace zrfunc
