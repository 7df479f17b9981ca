// The strategy windows' dialog templates, described in code and registered with this
// library's resources on first use: 2000 the manager window, 2100 the load-strategy dialog,
// 2200 the parameter dialog, 2300 the detail window, 2007 the explanation, 2002 the variety;
// the strategy icon is registered with them.
#pragma once

#include "platform/windlg.h"

namespace Veko::Strategy {

inline constexpr UINT StrategyMgrTemplate = 2000;
inline constexpr UINT LoadStrategyTemplate = 2100;
inline constexpr UINT StrategyParamTemplate = 2200;
inline constexpr UINT StrategyDetailTemplate = 2300;
inline constexpr UINT StrategyExplainTemplate = 2007;
inline constexpr UINT VarietyListTemplate = 2002;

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

// Control ids of the load-strategy, explanation and variety dialogs.
namespace LoadIds {
inline constexpr int Tree = 5001;
inline constexpr int Period = 2128;
inline constexpr int Varieties = 2110;
inline constexpr int Add = 2022;
inline constexpr int Delete = 2024;
inline constexpr int Up = 2125;
inline constexpr int Down = 2126;
inline constexpr int Description = 2127;
inline constexpr int ExplainText = 2014;
inline constexpr int VarietyPrompt = 2013;
inline constexpr int VarietyEdit = 2012;
}  // namespace LoadIds

// The template of that id; null for one this library does not describe.
const platform::DialogTemplate* StrategyDialogTemplate(UINT id);

}  // namespace Veko::Strategy
