// The trade windows' look-ups, made at every use (the trade add-ins come and go), and the frame
// instructions they run. Any thread may look up; the instructions run on the caller's thread.
#pragma once

#include <string>

#include "platform/wintypes.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/VKTConfigI.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/core/Handle.h"

namespace vktframe::trade {

// Window messages of the trade windows.
inline constexpr UINT TradeLockStateMsg = 40158;   // to the container: apply the engine's lock
inline constexpr UINT TradePanelNoticeMsg = 40159; // to the container: handed to its owner's OnMsg
inline constexpr UINT MoneyShowMsg = 40036;        // to the money bar: wParam 0 shows the figures
inline constexpr UINT MoneyBarCheckMsg = 40313;    // to the money bar: it was shown or hidden

Veko::Utility::Handle<Veko::Interface::VKTEngineI> Engine();
Veko::Utility::Handle<Veko::Interface::VKTConfigI> Config();
Veko::Utility::Handle<Veko::Interface::InstructSvcI> Instructions();
Veko::Utility::Handle<Veko::Interface::EntityAccountMgrI> AccountManager();
Veko::Utility::Handle<Veko::Interface::LogServiceI> LogService();

// Pixels at the display's scale, to the nearest whole pixel.
int Scaled(double pixels);
// The theme's colour of that name, else `fallback`.
COLORREF ThemeColour(const wchar_t* name, COLORREF fallback);

// Paints the window's client area with the brush (nothing without one), as its paint handler.
void PaintBackground(HWND window, HBRUSH brush);

// The engine's property, 0 when it was never set or there is no engine.
int EngineProperty(const wchar_t* name);
// An account is logged in: the engine answers an active account that is not null.
bool HasActiveAccount();
// "ShowFrameCW" or "HideFrameCW" of that content window through the instruction service, when
// there is one.
void RunFrameInstruction(const wchar_t* instruction, const wchar_t* frame);

}  // namespace vktframe::trade
