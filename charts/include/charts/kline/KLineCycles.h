// The K-line cycles' lengths and the countdown box's text, shared by the window and its tests.
#pragma once

#include <string>

// The length of a bar in seconds for the countdown; 0 for day and longer cycles and for cycles
// without a length. `interval` is the any-cycles' count.
int KLineCycleSeconds(const std::wstring& cycle, const std::wstring& interval);
// "%02d秒" up to 60 seconds (60 for a full minute), "%02d分%02d秒" up to an hour, then
// "%02d时%02d分%02d秒"; a time left below 1 counts as the whole length.
std::wstring KLineCountdownText(int secondsLeft, int length);
// The seconds left in the current bar of `length` seconds at second `second` of the market
// time's minute: second cycles end at the next multiple of their length, minute cycles at the
// next multiple of their minutes among the day's `elapsedMinutes` of `tradingMinutes`, less the
// seconds of the minute begun.
int KLineCountdownSecondsLeft(int length, bool secondCycle, int second, int elapsedMinutes, int tradingMinutes);
