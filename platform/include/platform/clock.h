// The layer's clock: a steady millisecond clock that tests can replace with a virtual one.
//
// Every time-based facility of the layer (GetTickCount, timer queues, window timers, waits
// with time-outs that tests drive) reads NowMs(), so advancing the virtual clock moves them all.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/wintypes.h"

namespace platform {

// Milliseconds of the steady clock (or of the virtual clock while it is on).
std::uint64_t NowMs();

// Switches the virtual clock on (starting at `startMs`) or off. While on, time moves only
// through AdvanceVirtualClock.
void UseVirtualClock(bool on, std::uint64_t startMs = 0);
bool IsVirtualClock();

// Moves the virtual clock forward and wakes every listener so that due timers fire.
void AdvanceVirtualClock(std::uint64_t ms);

// Listeners are told when the virtual clock moves; returns an id for RemoveClockListener.
int AddClockListener(std::function<void()> onAdvance);
void RemoveClockListener(int id);

}  // namespace platform

// 32-bit millisecond count that wraps after about 49.7 days, as on Windows.
DWORD GetTickCount();
ULONGLONG GetTickCount64();
// The local date and time of the wall clock, to the millisecond, as on Windows; the virtual
// clock does not move it.
void GetLocalTime(SYSTEMTIME* time);
