// The K-line window's data loading helpers outside the window class.
#pragma once

#include <string>

class CKLineWindowSingleGraph;
namespace Veko {
class DataKey;
}

// The cycles that also subscribe "PartTick" and offer the countdown.
bool IsIntradayCycle(const std::wstring& cycle);
// The any-second, any-minute and any-day cycles, whose key carries the interval.
bool IsAnyKLineCycle(const std::wstring& cycle);
// Loads an arrived series into the window's library; the window's own key also refills the
// bar list, moves the bar range and renders.
void LoadKLineWindowSeries(CKLineWindowSingleGraph& window, Veko::DataKey key);
// Finds the variety's main contract among the block's instruments whose code begins with the
// prefix: today's remembered choice at once, else by the largest volume plus amount once the
// quote fields are in (asked again every 2000 ms until they are).
void RequestKLineMainContract(CKLineWindowSingleGraph& window, const std::wstring& block, const std::wstring& prefix);
// "MAX(block,prefix)" split; false without the comma or the parentheses.
bool SplitKLineMainContractText(const std::wstring& text, std::wstring& block, std::wstring& prefix);
