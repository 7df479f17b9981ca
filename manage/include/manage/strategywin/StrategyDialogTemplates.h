// The strategy windows' dialog templates, described in code and registered with this
// library's resources on first use: 2000 the manager window.
#pragma once

#include "platform/windlg.h"

namespace Veko::Strategy {

inline constexpr UINT StrategyMgrTemplate = 2000;

// Control ids of the manager window.
namespace MgrIds {
inline constexpr int All = 2051;
inline constexpr int Chart = 2009;
inline constexpr int Background = 2003;
inline constexpr int Alarm = 2005;
inline constexpr int Condition = 2006;
inline constexpr int Grid = 2041;
inline constexpr int Start = 2029;
inline constexpr int Stop = 2028;
inline constexpr int EditParams = 2027;
inline constexpr int Explain = 2026;
inline constexpr int Delete = 2025;
inline constexpr int LoadMore = 2023;
}  // namespace MgrIds

// The template of that id; null for one this library does not describe.
const platform::DialogTemplate* StrategyDialogTemplate(UINT id);

}  // namespace Veko::Strategy
