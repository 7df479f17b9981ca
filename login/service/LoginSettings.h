// What the login service reads from the installation when it uses it: "Server.ini" of the
// configuration folder through the platform's INI layer, and "ProxyCfg.json" of the user's
// data folder (or of the configuration folder without one).
//
// An integer that is missing or does not start with a number gives its default. Any thread.
#pragma once

#include <string>

#include "sdk/json/value.h"

namespace Veko::Login {

inline constexpr int DefaultReconnectCounter = 3;
inline constexpr int DefaultChangeServerInterval = 5000;

std::wstring ServerIniPath();
int ReadServerIniInt(const wchar_t* section, const wchar_t* key, int defaultValue);
std::wstring ReadServerIniText(const wchar_t* section, const wchar_t* key);

// The number the text's leading decimal digits spell (0 without any), capped at the integer
// range; no sign or blank is skipped.
int LeadingDecimal(const std::wstring& text);

// [Option] ReconnectCounter.
int ReconnectCounter();
// [Option] ChangeServerInterval in ms; below 1 the time service would refuse the timer, so the
// next server is tried at once (1 ms), as a zero delay does on Windows.
int ChangeServerInterval();
// [Server] LockServerOnly non-zero with a non-empty LockedOnServer: the server never changes.
bool IsServerLocked();

// The proxy file's folder: the user's data folder from the user manager, else the
// configuration folder.
std::wstring ProxyCfgPath();
// The object "ProxyCfg" of the proxy file; null when the file or the object is missing.
Json::Value ReadProxyCfg();

}  // namespace Veko::Login
