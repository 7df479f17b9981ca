// What a trading click says when the installation has no trade engine (its component list
// names no VKTrade, or the engine did not start): one box over the window clicked, instead of
// nothing at all. Callers decide with their own service getters whether the engine is there.
// UI thread.
#pragma once

#include "controls/ControlsExport.h"
#include "platform/wintypes.h"

inline constexpr const wchar_t* NoTradeEngineText = L"未安装交易组件，无法交易。请检查组件列表 ComponentList.xml 是否包含 VKTrade。";

// The box over `owner` (none: over no window).
ZRCTRLS_API void ShowNoTradeEngine(HWND owner);
