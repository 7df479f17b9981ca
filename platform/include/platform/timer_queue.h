// Timer queues with Windows' semantics, served by one timer thread of the layer.
//
// Callbacks run on that thread, one at a time, in due order. A periodic timer keeps its
// phase: after a late wake-up it fires once for each period missed. Any function may be
// called from any thread, including from inside a callback (deleting the running timer
// from its own callback is allowed and does not wait). Time is the layer's clock, so under
// the virtual clock timers fire as tests advance it.
#pragma once

#include "platform/wintypes.h"

using WAITORTIMERCALLBACK = void (*)(void* parameter, BOOLEAN timerOrWaitFired);

constexpr ULONG WT_EXECUTEDEFAULT = 0x00000000;
constexpr ULONG WT_EXECUTEINTIMERTHREAD = 0x00000020;
constexpr ULONG WT_EXECUTEONLYONCE = 0x00000008;
constexpr ULONG WT_EXECUTELONGFUNCTION = 0x00000010;
constexpr DWORD ERROR_IO_PENDING = 997;

HANDLE CreateTimerQueue();
// `completionEvent`: null returns at once; INVALID_HANDLE_VALUE waits for running callbacks
// (never for the calling callback itself); an event handle is set once they are done.
BOOL DeleteTimerQueueEx(HANDLE queue, HANDLE completionEvent);
BOOL DeleteTimerQueue(HANDLE queue);

// `queue` null means the process's default queue. `dueTime` and `period` are milliseconds;
// a period of 0 makes a one-shot timer.
BOOL CreateTimerQueueTimer(HANDLE* newTimer, HANDLE queue, WAITORTIMERCALLBACK callback, void* parameter,
                           DWORD dueTime, DWORD period, ULONG flags);
BOOL ChangeTimerQueueTimer(HANDLE queue, HANDLE timer, ULONG dueTime, ULONG period);
// The timer never fires after this returns, except for a callback already running. With a
// null event the call does not wait and answers FALSE with ERROR_IO_PENDING when a callback
// of the timer is still running.
BOOL DeleteTimerQueueTimer(HANDLE queue, HANDLE timer, HANDLE completionEvent);

namespace platform {

// Blocks until the timer thread has run every callback due at the current clock reading.
// Tests call it after AdvanceVirtualClock. Returns at once on the timer thread itself.
void SettleTimers();

}  // namespace platform
