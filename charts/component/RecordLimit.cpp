/*
 * Holds the process-wide record limit in a relaxed atomic, so threads may read and change it
 * without a lock.
 */
#include "charts/component/RecordLimit.h"

#include <atomic>

namespace zrgraph {

namespace {

std::atomic<int> g_maxDataRecords { DefaultMaxDataRecords };

}  // namespace

int MaxDataRecords() { return g_maxDataRecords.load(std::memory_order_relaxed); }

void SetMaxDataRecords(int records) { g_maxDataRecords.store(records, std::memory_order_relaxed); }

}  // namespace zrgraph
