// The option windows' flash ticks: a counter that a 100 ms timer moves on, wrapping to 0 at
// 65000, and the age of a change mark in ticks across the wrap.
#pragma once

namespace zrfunc {

inline constexpr int FlashTickWrap = 65000;

inline int NextFlashTick(int tick) { return tick + 1 >= FlashTickWrap ? 0 : tick + 1; }
// Ticks from `start` to `tick`.
inline int FlashTicksSince(int tick, int start) { return tick < start ? tick - start + FlashTickWrap : tick - start; }

}  // namespace zrfunc
