// The hand-off of trade lock notices from a message centre's worker to a trade lock window:
// the worker stores what the notice asks for in the window's mailbox and posts Message (wParam
// the mailbox, lParam the item's number); the window's thread takes it back and switches the
// windows. Posted, never sent: the worker runs under its receiver's lock, for which a window
// being destroyed waits.
//
// A lock window is destroyed on its own thread: from another thread it is asked to destroy and
// delete itself (DestroyMessage).
//
// Threads: Post* on any thread, Take and the rest on the lock window's thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/winuser.h"
#include "sdk/window/PostPool.h"

class CDialog;

namespace zrctrls {

class LockWindowMail {
public:
    static constexpr UINT Message = WM_APP + 0x130;
    static constexpr UINT DestroyMessage = WM_APP + 0x131;

    // The windows are to get `showCommand`, the lock window the opposite (a normal show for 0,
    // else hidden). False when the lock window is gone.
    bool PostSwitch(HWND lockWindow, std::uint32_t msgId, int showCommand, const std::vector<HWND>& windows);
    // A notice the lock window handles itself.
    bool PostNotice(HWND lockWindow, std::uint32_t msgId);
    // The item of a Message, when it came through this mailbox.
    bool Take(WPARAM wParam, LPARAM lParam, msg_item_s& item);

    // Who deletes a lock window whose owner let it go from another thread: its PostNcDestroy
    // when the window is destroyed after that (DestroyMessage, or its parent's end, which
    // drops the message), else the owner's thread, when the window was gone already. Each
    // side calls its half once; true means "delete it now".
    bool OwnerLetGo() { return m_life.exchange(OwnerGone) == WindowGone; }
    bool WindowDestroyed() { return m_life.exchange(WindowGone) == OwnerGone; }

private:
    static constexpr int OwnerGone = 1;
    static constexpr int WindowGone = 2;

    CPostPool<msg_item_s> m_pool;
    std::atomic<int> m_life { 0 };
};

// Gives each window `showCommand` and the lock window the opposite.
void SwitchLockWindows(HWND lockWindow, int showCommand, const std::vector<HWND>& windows);
// The switch that an item of PostSwitch asks for.
void ApplyLockSwitch(HWND lockWindow, const msg_item_s& item);

// Destroys and deletes `window` now on its own thread (or when it has no window); from any
// other thread posts it DestroyMessage, whose handler destroys the window and lets its
// PostNcDestroy delete the object. Null does nothing.
void DestroyLockWindow(CDialog* window, LockWindowMail& mail);

}  // namespace zrctrls
