// The chart library's process-wide record limit: the most bars the formula engine is handed at
// a time. The instruction provider sets it from the shared data when it starts the engine.
// Any thread.
#pragma once

namespace zrgraph {

inline constexpr int DefaultMaxDataRecords = 30000;

int MaxDataRecords();
void SetMaxDataRecords(int records);

}  // namespace zrgraph
