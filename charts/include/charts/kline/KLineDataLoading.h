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
