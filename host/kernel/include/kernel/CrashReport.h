// Crash reports and the process-wide crash handlers.
//
// A report is a text file "<program>_%Y%m%d%H%M%S.dmp" (local time) in the dump folder, mode
// 0600: the signal, the fault address, the registers, a backtrace and /proc/self/maps, never
// memory contents. The signal handlers write it with async-signal-safe calls only, so the dump
// folder, the program name and the UTC offset are prepared by InstallCrashHandlers.
//
// Ending the process: a fault ends by its own signal (default action, re-raised after the
// report), so the exit status names it. A failing message handler or recycler ends with
// CrashExitCode: 0 would read as success and 1 is every normal end of the host.
//
// The first thread that crashes writes the report; any other thread that crashes meanwhile
// waits until the process ends. A fault inside the writer ends the process by the first signal.
//
// Threads: InstallCrashHandlers on the main thread at start-up, before other threads start;
// everything else from any thread.
#pragma once

#include <signal.h>
#include <ucontext.h>

#include <string>

#include "platform/wintypes.h"

namespace Veko::Kernel {

// EX_SOFTWARE of sysexits.h: an internal software error.
inline constexpr int CrashExitCode = 70;

// What a report can say about its crash; every field may be empty.
struct CrashContext {
    int signal { 0 };
    const siginfo_t* info { nullptr };
    const ucontext_t* context { nullptr };
    // One line, such as the text of the exception that escaped.
    const char* reason { nullptr };
};

// Writes one report into `dumpFolder` (created with every missing level) and returns the
// report's full path, or the empty text when nothing could be written. A second report in the
// same second replaces the first.
std::wstring WriteMiniDump(const std::wstring& dumpFolder, const CrashContext* context);

// Prepares the report for the installation's dump folder and installs the handlers for
// SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT (on an alternate stack) and a terminate
// handler that aborts, so an escaped exception is reported as SIGABRT.
void InstallCrashHandlers();

// Installs the handlers again wherever a library replaced them; the number re-installed.
// Does nothing before InstallCrashHandlers.
int ReassertCrashHandlers();

// Gives the calling thread its own alternate signal stack, once, so that a stack overflow on
// it is still reported. The crash guards call it; a thread keeps the stack until it ends.
void EnsureCrashStack();

// For a message handler that raised: writes the report, ends the process with CrashExitCode.
// Call only inside a catch block.
[[noreturn]] void MsgCenterCrashFilter() noexcept;
// For a recycler that raised: writes the report, shows the crash box, then ends the process
// with CrashExitCode. Call only inside a catch block.
[[noreturn]] void RecyclerCrashFilter() noexcept;

// The box shown after a recycler failed: the host points it at the platform's message box,
// marshalled to the UI thread. The default hook writes the title and the text to stderr.
// A null hook restores the default.
using CrashBoxHook = void (*)(const std::wstring& title, const std::wstring& text, UINT type);
void SetCrashBoxHook(CrashBoxHook hook);
// MB_OK | MB_ICONINFORMATION.
inline constexpr UINT CrashBoxType = 0x00000040;

}  // namespace Veko::Kernel

namespace Veko::Kernel::Testing {

// Called while a report is being written, after its first lines, from inside the handler.
void SetCrashReportProbe(void (*probe)());

}  // namespace Veko::Kernel::Testing
