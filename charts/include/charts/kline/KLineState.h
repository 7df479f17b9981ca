// The recently used cycle that every K-line window shares: a window that saves or takes new
// parameters leaves its cycle here, and windows set to open on the recently used cycle read it.
#pragma once
#include <string>

struct KLineRecentCycle {
    std::wstring cycle { L"KLine_Day" };
    std::wstring interval;
};

// Touched on the user-interface thread only.
KLineRecentCycle& KLineRecentlyUsedCycle();

// Retired cycle codes in their any-cycle form: "KLine_10Min"/"KLine_20Min" and "KLine_3Hour"
// become any-minute cycles, "KLine_15Second" an any-second cycle. Others stay; the interval
// changes only with a conversion.
void KLineConvertRetiredCycle(std::wstring& cycle, std::wstring& interval);

// An interval as the page stores it: a decimal count above 0 ("7", "45"); hand-edited texts
// such as "abc" or "-5" are none.
bool KLineIsIntervalText(const std::wstring& interval);
