// The speed test: every server of the plain server lists is connected to once, and its score
// follows from how long the connection took: 100 for an instant one, one less per 10 ms, at
// least 1; 0 when it cannot be made within the time-out.
#pragma once

#include <string>

namespace linkprobe {

inline constexpr int ConnectTimeoutMs = 3000;

// The score of one connect time.
int ScoreOfConnectTime(int milliseconds);
// Milliseconds to connect to the host's port, or -1 when no connection was made in time.
int MeasureConnect(const std::wstring& host, int port, int timeoutMs = ConnectTimeoutMs);
// Reads "PublicCRTDS.xml" and "PrivateCRTDS.xml" of the folder and writes "SvrDynInfo.xml"
// there; the number of servers written, or -1 when the scores file cannot be written.
int ProbeServerLists(const std::wstring& cfgFolder);

}  // namespace linkprobe
