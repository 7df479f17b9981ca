// The chart library's log lines. The component entry points the sink at the process's logger;
// until then lines go nowhere. Any thread.
#pragma once

#include <functional>
#include <string>

using ChartLogSink = std::function<void(const std::wstring& line)>;

// Replaces the sink; an empty one drops the lines.
void SetChartLogSink(ChartLogSink sink);
void WriteChartLog(const std::wstring& line);
