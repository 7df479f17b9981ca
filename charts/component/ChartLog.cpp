/*
 * Passes chart log lines to one replaceable sink, dropping them when none is set.
 */
#include "charts/component/ChartLog.h"

#include <mutex>

namespace {

struct LogSinkSlot {
    std::mutex mutex;
    ChartLogSink sink;
};

LogSinkSlot& Slot()
{
    static LogSinkSlot slot;
    return slot;
}

}  // namespace

void SetChartLogSink(ChartLogSink sink)
{
    std::lock_guard lock(Slot().mutex);
    Slot().sink = std::move(sink);
}

void WriteChartLog(const std::wstring& line)
{
    // The copy runs unlocked, so a sink may itself log or be replaced meanwhile.
    ChartLogSink sink;
    {
        std::lock_guard lock(Slot().mutex);
        sink = Slot().sink;
    }
    if (sink) sink(line);
}
