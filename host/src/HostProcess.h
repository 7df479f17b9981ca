// The host's dealings with the system around it: its own path, debuggers, the programs it
// starts and its end.
#pragma once

#include <string>

namespace Veko::Host {

// Read from /proc/self/exe at start-up: after an update replaced the file, the link names
// the old, deleted binary, so the path is kept rather than read again.
const std::wstring& StartupProgramPath();
void RememberStartupProgramPath();

// True when "TracerPid" in /proc/self/status is not 0.
bool IsDebuggerPresent();

// UpdRunner of the program folder with "-AutoStartup"; the host does not wait for it.
void StartUpdater();
// A new copy of the host with the single argument "ReLogin".
void StartReloginCopy();

// Flushes what the process buffered and ends it at once with the code: the message centres'
// workers still run, and static destructors must not run under them.
[[noreturn]] void EndProcess(int code);

}  // namespace Veko::Host
