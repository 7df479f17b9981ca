#include "frame/options/FrameOptions.h"

namespace {

bool g_contentWindowsLocked { false };
std::wstring g_tradeHotkeySwitch { L"Ctrl+X" };

}  // namespace

bool FrameOptions::ContentWindowsLocked() { return g_contentWindowsLocked; }

void FrameOptions::SetContentWindowsLocked(bool locked) { g_contentWindowsLocked = locked; }

const std::wstring& FrameOptions::TradeHotkeySwitch() { return g_tradeHotkeySwitch; }

void FrameOptions::SetTradeHotkeySwitch(const std::wstring& text) { g_tradeHotkeySwitch = text; }
