// The window messages of the docking container and its panels (above WM_USER), and the
// message-centre numbers they send and receive. wParam and lParam of each are told where it is
// handled (DlgDockBar.h).
#pragma once

#include <cstdint>

#include "platform/wintypes.h"

namespace vktframe {

inline constexpr UINT ComboActiveStockMsg = 40009;
inline constexpr UINT DockTogglePopupMsg = 40050;
inline constexpr UINT DockSplitStackedMsg = 40051;
inline constexpr UINT DockSplitSideBySideMsg = 40052;
inline constexpr UINT DockToggleMaximiseMsg = 40053;
inline constexpr UINT DockToggleFoldMsg = 40054;
inline constexpr UINT DockClosePaneMsg = 40055;
inline constexpr UINT DockFrameBackMsg = 40070;
inline constexpr UINT DockFrameForwardMsg = 40071;
inline constexpr UINT DockReloadColorsMsg = 40090;
inline constexpr UINT DockActivatePaneMsg = 40092;
inline constexpr UINT DockChangeLayoutMsg = 40094;
inline constexpr UINT DockLoadLayoutMsg = 40095;
// Private: a frame background colour from the message centre, handed to the window's thread
// (wParam the mailbox, lParam its number).
inline constexpr UINT DockFrameBkColorPost = 40096;

// Message-centre numbers.
inline constexpr std::uint32_t TradeMainShowMsg = 10000418;
inline constexpr std::uint32_t FrameBkColorMsg = 58007226;
inline constexpr std::uint32_t ContentWindowStateMsg = 10000011;
inline constexpr std::uint32_t AllWindowLoadedMsg = 58007218;

}  // namespace vktframe
