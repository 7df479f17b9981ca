// The check of indicator names against the formula engine's catalogue: kind 0 asks for
// main-chart indicators, kind 1 for sub-chart indicators. The K-line page checks its lists
// with it before they are saved.
//
// The catalogue's records are taken as the engine lists them: group 1's groups, index numbers
// from 1; a record counts when it is listed, not flagged 0x04 or 0x10, and not "套利分析".
// Places 2 and 3 are main-chart indicators, 1, 5 and 6 sub-chart indicators.
#pragma once

#include <string>

namespace zrconfig {

inline constexpr int MainChartKind = 0;
inline constexpr int SubChartKind = 1;

// 1 when the name is an indicator of the kind; -1 with the message when it is not; 0 for a
// kind that is neither.
int CheckIndicatorName(int kind, const std::wstring& name, std::wstring& message);
// The list split at "," (quotes and escapes kept, empty parts dropped), each name checked in
// order: false at the first that fails, the message then being that name's. No name at all
// passes.
bool CheckIndicatorList(int kind, const std::wstring& list, std::wstring& message);

}  // namespace zrconfig
