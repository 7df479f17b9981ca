/*
 * Posts a message to a window together with a counted reference to a content window, so that the
 * object stays alive while the message waits in the queue. The reference travels as a heap object
 * in wParam. A successful post passes ownership to the receiver, and after any failure everything
 * is freed here and the caller gets false.
 */
#include "shell/WindowPosts.h"

#include <cstdlib>
#include <memory>
#include <new>

#include "platform/winuser.h"
#include "sdk/window/ContentWindowHandOff.h"
#include "sdk/window/ContentWindowI.h"

namespace zrfunc {
namespace {

using Veko::Interface::ContentWindowI;
using Veko::Utility::Handle;

// The hand-off for the window, or null when the post must not go.
std::unique_ptr<ContentWindowHandOff> MakeHandOff(HWND hwnd, const Handle<ContentWindowI>& window)
{
    if (!window || !hwnd || !IsWindow(hwnd)) return nullptr;
    // The hand-off carries the attached handle, not the one passed in; a window without one gets
    // no post.
    Handle<ContentWindowI> attached = Handle<ContentWindowI>::DynamicCast(window->GetAttachedHandle());
    if (!attached) return nullptr;
    auto handOff = std::unique_ptr<ContentWindowHandOff>(new (std::nothrow) ContentWindowHandOff);
    if (handOff) handOff->window = std::move(attached);
    return handOff;
}

}  // namespace

// The unnamed int is ignored, since wParam is taken by the hand-off.
bool PostContentWindowMsg(HWND hwnd, UINT message, int, LPARAM lParam, const Handle<ContentWindowI>& window)
{
    std::unique_ptr<ContentWindowHandOff> handOff = MakeHandOff(hwnd, window);
    if (!handOff) return false;
    // The window may die between the check and the post: then the hand-off stays ours.
    if (!PostMessageW(hwnd, message, reinterpret_cast<WPARAM>(handOff.get()), lParam)) return false;
    // Given up only after the post succeeded; from here the receiver has to delete it.
    handOff.release();
    return true;
}

bool PostContentWindowMsgEx(HWND hwnd, UINT message, std::int32_t a, std::int32_t b, std::int32_t c,
                            const Handle<ContentWindowI>& window)
{
    std::unique_ptr<ContentWindowHandOff> handOff = MakeHandOff(hwnd, window);
    if (!handOff) return false;
    // Three values do not fit in lParam, so it points to this block; the receiver must release it
    // with free, to match malloc.
    auto* words = static_cast<std::int32_t*>(std::malloc(3 * sizeof(std::int32_t)));
    if (!words) return false;
    words[0] = a;
    words[1] = b;
    words[2] = c;
    if (!PostMessageW(hwnd, message, reinterpret_cast<WPARAM>(handOff.get()), reinterpret_cast<LPARAM>(words))) {
        std::free(words);
        return false;
    }
    handOff.release();
    return true;
}

}  // namespace zrfunc
