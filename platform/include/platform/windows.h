// Umbrella header: every Win32-shaped facility of the platform layer that exists so far.
#pragma once

#include "platform/wintypes.h"
#include "platform/codec.h"
#include "platform/clock.h"
#if __has_include("platform/format.h")
#include "platform/format.h"
#endif
#if __has_include("platform/crt.h")
#include "platform/crt.h"
#endif
#if __has_include("platform/paths.h")
#include "platform/paths.h"
#endif
#if __has_include("platform/ini.h")
#include "platform/ini.h"
#endif
#if __has_include("platform/registry.h")
#include "platform/registry.h"
#endif
#if __has_include("platform/module.h")
#include "platform/module.h"
#endif
#if __has_include("platform/process.h")
#include "platform/process.h"
#endif
#if __has_include("platform/sync.h")
#include "platform/sync.h"
#endif
#if __has_include("platform/timer_queue.h")
#include "platform/timer_queue.h"
#endif
#if __has_include("platform/sysinfo.h")
#include "platform/sysinfo.h"
#endif
#if __has_include("platform/protect.h")
#include "platform/protect.h"
#endif
#if __has_include("platform/sound.h")
#include "platform/sound.h"
#endif
#if __has_include("platform/winuser.h")
#include "platform/winuser.h"
#endif
#if __has_include("platform/wingdi.h")
#include "platform/wingdi.h"
#endif
#if __has_include("platform/windlg.h")
#include "platform/windlg.h"
#endif
#if __has_include("platform/winmenu.h")
#include "platform/winmenu.h"
#endif
#if __has_include("platform/commdlg.h")
#include "platform/commdlg.h"
#endif
