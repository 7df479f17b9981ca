// Other programs: started by absolute path and argument vector (never through a shell),
// waited for, and documents or addresses opened with the desktop's opener.
//
// All functions may be called from any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/sync.h"
#include "platform/wintypes.h"

namespace platform {

// Starts the program at the absolute `path` with `argv` (argv[0] included), in `workingDir`
// when not empty. No handle of this process is inherited beyond the standard three
// (every descriptor the layer opens is close-on-exec). Returns the process id, or -1.
int SpawnProcess(const std::string& path, const std::vector<std::string>& argv, const std::string& workingDir = {});

// Starts as SpawnProcess does and never waits: a thread of the layer collects the child when
// it ends, so none is left behind as a zombie. False when it did not start.
bool StartDetachedProcess(const std::string& path, const std::vector<std::string>& argv,
                          const std::string& workingDir = {});

// Waits up to `milliseconds` (INFINITE: no limit) on the layer's clock for a child started
// by SpawnProcess and collects it. The exit code of a child ended by a signal is 128 + signal.
bool WaitProcess(int pid, DWORD milliseconds, int& exitCode);

// The absolute path of a program given by name as Windows would find it: the program
// folder first, then PATH; a name with ".exe" is also found without it. Empty when absent.
std::string FindProgram(const std::wstring& name);

// Windows' command-line splitting (CommandLineToArgvW): quotes, and backslashes before quotes.
std::vector<std::wstring> SplitCommandLine(std::wstring_view commandLine);

// Opens a document, folder or address with the desktop's opener (xdg-open). A local path
// that does not exist gives false, and so does a target beginning with "-", which the opener
// would take for an option. While recording is on, nothing is started and each
// target is kept for TakeRecordedOpens instead.
bool OpenDocument(const std::wstring& target);
// A plain http or https address (either case), with no blank, control character or quote, so
// that the opener gets it whole as one argument and starts no other program. What an editable
// file hands to OpenDocument is checked with this first.
bool IsWebAddress(const std::wstring& target);
void RecordDocumentOpens(bool on);
std::vector<std::wstring> TakeRecordedOpens();

}  // namespace platform

constexpr DWORD STILL_ACTIVE = 259;
constexpr DWORD CREATE_NO_WINDOW = 0x08000000;
constexpr DWORD CREATE_NEW_CONSOLE = 0x00000010;

struct STARTUPINFOW {
    DWORD cb { sizeof(STARTUPINFOW) };
    LPWSTR lpDesktop { nullptr };
    LPWSTR lpTitle { nullptr };
    DWORD dwFlags { 0 };
    WORD wShowWindow { 0 };
};

struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;  // no thread handle is offered; always null
    DWORD dwProcessId { 0 };
    DWORD dwThreadId { 0 };
};

// The program is `applicationName` when given, else the first word of `commandLine`, found
// by FindProgram. Environment blocks are not offered: the child gets this process's environment.
BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                    LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                    LPVOID environment, LPCWSTR currentDirectory, STARTUPINFOW* startupInfo,
                    PROCESS_INFORMATION* processInformation);
BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode);
BOOL TerminateProcess(HANDLE process, UINT exitCode);
// Ends this process: the library application objects still started get their ExitInstance
// (newest first), the C and C++ streams are flushed, and the process ends without running
// static destructors.
[[noreturn]] void ExitProcess(UINT exitCode);

// The verb "open" (or none) opens `file` through platform::OpenDocument. Above 32 means success;
// a missing file gives ERROR_FILE_NOT_FOUND, another verb SE_ERR_NOASSOC.
constexpr INT_PTR SE_ERR_NOASSOC = 31;
HINSTANCE ShellExecuteW(HWND hwnd, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, INT showCommand);
