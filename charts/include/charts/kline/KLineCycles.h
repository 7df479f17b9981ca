// The K-line cycles' lengths and the countdown box's text, shared by the window and its tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "sdk/quote/VirDate.h"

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

// One bar time label of the time axis: its left edge and text.
struct KLineTimeLabel {
    int left { 0 };
    std::wstring text;
};
// The labels of the visible bars `first` .. `first + count - 1` of `times`: one where the month
// (day-or-longer cycles) or the day changes, at least max(70, previous width + 10) pixels after
// the previous label, within the axis. `measure` gives a text's width.
std::vector<KLineTimeLabel> KLineTimeAxisLabels(const std::vector<Veko::Utility::VirDate>& times, int first, int count,
                                                bool dayOrLonger, double barWidth, double barGap, int axisLeft,
                                                int axisRight, const std::function<int(const std::wstring&)>& measure);
