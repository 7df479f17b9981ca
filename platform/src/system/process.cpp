/*
 * Starts child processes, waits for them and ends them behind the Win32 process calls, and hands
 * documents to the desktop's opener. CreateProcessW splits its command line, finds the program
 * file, spawns it and wraps the pid in a waitable object in the handle table. GetExitCodeProcess
 * and TerminateProcess reach the child through that handle and run under WaitState::lock. waitpid
 * can collect a child only once, so a started pid needs one owner: the process object, a detached
 * thread or the caller of SpawnProcess. OpenDocument either records its target or starts xdg-open.
 */
#include "platform/process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iostream>
#include <chrono>
#include <cwctype>
#include <mutex>
#include <thread>
#include <utility>

#include "../afx/afx_internal.h"
#include "kernel_object.h"
#include "platform/clock.h"
#include "platform/codec.h"
#include "program_folder.h"

extern char** environ;

namespace platform::detail {

// Returns the folder without its last slash, so callers add "/" themselves: "/opt/app/tool" gives
// "/opt/app", and "/tool" gives an empty string, which still joins to "/" plus the name. A failed
// readlink also gives an empty string.
std::string ProgramFolderOfProcess()
{
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    // readlink writes no terminating null, so the length has to come from n.
    std::string path(buffer, static_cast<size_t>(n));
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

namespace {

// Owns one child's pid from CreateProcessW until the child is collected. The fields change under
// WaitState::lock once the handle is out.
struct ProcessObject final : Waitable {
    int pid { -1 };
    bool exited { false };
    int exitCode { 0 };
    // Set by TerminateProcess: exitCode already holds the caller's value and the child's own
    // status must not replace it.
    bool terminatedWithCode { false };
    ObjectKind Kind() const override { return ObjectKind::Process; }
    bool NeedsPolling() const override { return true; }
    bool IsSignaled() override
    {
        int status = 0;
        // waitpid with WNOHANG returns 0 while the child runs and the pid once, when it has ended.
        // That call also collects the child, so the result is kept in exited and the pid, which
        // the system may then reuse, is not asked about again. A child killed by signal 9 reports
        // 128 + 9 = 137.
        if (!exited && ::waitpid(pid, &status, WNOHANG) == pid) {
            exited = true;
            if (!terminatedWithCode) exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        return exited;
    }
    ~ProcessObject() override
    {
        // A child whose handle closes before it ends is still collected.
        if (!exited && pid > 0) std::thread([pid = pid] { ::waitpid(pid, nullptr, 0); }).detach();
    }
};

bool IsExecutable(const std::string& path)
{
    // A folder can pass the X_OK test too, hence the check for a regular file.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string WithSlashes(const std::wstring& name)
{
    std::string path = WideToUtf8(name);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

bool EndsWithExe(const std::string& name)
{
    if (name.size() < 4) return false;
    std::string tail = name.substr(name.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail == ".exe";
}

// Lets Windows names find native programs: "tool.exe" is tried as it stands, then as "tool". An
// empty result means neither can be run.
std::string FirstExecutable(const std::string& path)
{
    if (IsExecutable(path)) return path;
    if (EndsWithExe(path) && IsExecutable(path.substr(0, path.size() - 4))) return path.substr(0, path.size() - 4);
    return {};
}

struct OpenRecorder {
    std::mutex lock;
    bool on { false };
    std::vector<std::wstring> targets;
};

// The recorder is allocated once and not destroyed, so it stays usable while static objects are
// being torn down at exit.
OpenRecorder& GetRecorder()
{
    static OpenRecorder* recorder = new OpenRecorder;
    return *recorder;
}

bool IsAddress(const std::wstring& target)
{
    const auto colon = target.find(L':');
    if (colon == std::wstring::npos || colon < 2) return false;  // "C:" is a drive, not a scheme
    return std::all_of(target.begin(), target.begin() + colon,
                       [](wchar_t c) { return std::iswalnum(c) || c == L'+' || c == L'-' || c == L'.'; });
}

}  // namespace
}  // namespace platform::detail

namespace platform {

using namespace detail;

// Returns the child's pid, or -1 when nothing was started. The caller must see that the pid is
// waited for, or the ended child stays a zombie. The path must be absolute, so that it means the
// same file after the child has moved to workingDir; an empty workingDir keeps the current folder.
int SpawnProcess(const std::string& path, const std::vector<std::string>& argv, const std::string& workingDir)
{
    if (path.empty() || path[0] != '/' || argv.empty()) return -1;
    std::vector<char*> args;
    // The array only borrows the strings' buffers, so argv must stay unchanged until posix_spawn
    // returns.
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!workingDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingDir.c_str());
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, path.c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// True means the child was started, not that it succeeded: the detached thread collects it and
// drops its exit code.
bool StartDetachedProcess(const std::string& path, const std::vector<std::string>& argv, const std::string& workingDir)
{
    const int pid = SpawnProcess(path, argv, workingDir);
    if (pid < 0) return false;
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
    return true;
}

// Collects the child and gives its exit code; false means the time ran out or waitpid failed, and
// exitCode is then untouched. INFINITE blocks inside waitpid, while a finite time polls about
// every 2 ms. The look comes before the time check, so 0 milliseconds still notices a child that
// has already ended.
bool WaitProcess(int pid, DWORD milliseconds, int& exitCode)
{
    const std::uint64_t start = NowMs();
    for (;;) {
        int status = 0;
        const int rc = ::waitpid(pid, &status, milliseconds == INFINITE ? 0 : WNOHANG);
        if (rc == pid) {
            exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return true;
        }
        // An interrupted waitpid says nothing about the child, so the loop goes round again.
        if (rc < 0 && errno != EINTR) return false;
        if (milliseconds != INFINITE && NowMs() - start >= milliseconds) return false;
        if (rc == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// An absolute name is tried alone, and a relative one holding a slash only under the program's
// folder. A bare name is looked for in the program's folder first, then along PATH. The current
// folder plays no part.
std::string FindProgram(const std::wstring& name)
{
    const std::string file = WithSlashes(name);
    if (file.empty()) return {};
    if (file[0] == '/') return FirstExecutable(file);
    if (file.find('/') == std::string::npos) {
        if (auto found = FirstExecutable(ProgramFolderOfProcess() + "/" + file); !found.empty()) return found;
        const char* path = ::getenv("PATH");
        std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
        size_t begin = 0;
        // With no further colon, end is the string's size and begin moves one past it, which ends
        // the loop: "/bin" gives end 4, then begin 5.
        while (begin <= dirs.size()) {
            const size_t end = std::min(dirs.find(':', begin), dirs.size());
            const std::string dir = dirs.substr(begin, end - begin);
            // Empty and relative PATH entries are skipped, as they would depend on the current
            // folder.
            if (!dir.empty() && dir[0] == '/') {
                if (auto found = FirstExecutable(dir + "/" + file); !found.empty()) return found;
            }
            begin = end + 1;
        }
        return {};
    }
    return FirstExecutable(ProgramFolderOfProcess() + "/" + file);
}

// Splits by the Windows quoting rules, with the first word read differently from the rest. A blank
// line gives no words; a quoted empty argument gives an empty word, and a quote left open runs to
// the end of the line.
std::vector<std::wstring> SplitCommandLine(std::wstring_view line)
{
    std::vector<std::wstring> words;
    size_t i = 0;
    // The program name ends at the closing quote or the first blank; backslashes are plain there.
    while (i < line.size() && (line[i] == L' ' || line[i] == L'\t')) ++i;
    if (i >= line.size()) return words;
    std::wstring first;
    if (line[i] == L'"') {
        ++i;
        while (i < line.size() && line[i] != L'"') first += line[i++];
        if (i < line.size()) ++i;
    } else {
        while (i < line.size() && line[i] != L' ' && line[i] != L'\t') first += line[i++];
    }
    words.push_back(first);
    for (;;) {
        while (i < line.size() && (line[i] == L' ' || line[i] == L'\t')) ++i;
        if (i >= line.size()) break;
        std::wstring word;
        bool quoted = false;
        while (i < line.size()) {
            if (!quoted && (line[i] == L' ' || line[i] == L'\t')) break;
            if (line[i] == L'\\') {
                size_t slashes = 0;
                while (i < line.size() && line[i] == L'\\') ++slashes, ++i;
                if (i < line.size() && line[i] == L'"') {
                    // Before a quote, backslashes count in pairs. Three and a quote give one
                    // backslash and a literal quote; two and a quote give one backslash, and the
                    // quote, left unread here, then opens or closes quoting. Backslashes before
                    // anything else stay as they are.
                    word.append(slashes / 2, L'\\');
                    if (slashes % 2) {
                        word += L'"';
                        ++i;
                    }
                } else {
                    word.append(slashes, L'\\');
                }
                continue;
            }
            if (line[i] == L'"') {
                // A doubled quote inside quotes is a literal quote.
                if (quoted && i + 1 < line.size() && line[i + 1] == L'"') {
                    word += L'"';
                    i += 2;
                    continue;
                }
                quoted = !quoted;
                ++i;
                continue;
            }
            word += line[i++];
        }
        words.push_back(word);
    }
    return words;
}

// The target is checked before the recorder is asked, so a recorded open fails for a missing file
// just as a real one does. Addresses keep their backslashes; file names have them turned into
// slashes.
bool OpenDocument(const std::wstring& target)
{
    if (target.empty()) return false;
    // xdg-open would read a leading dash as one of its options, whatever the file is called.
    if (target.front() == L'-') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    const bool address = IsAddress(target);
    std::string local = address ? WideToUtf8(target) : WithSlashes(target);
    if (!address && ::access(local.c_str(), F_OK) != 0) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    {
        auto& r = GetRecorder();
        std::lock_guard<std::mutex> guard(r.lock);
        if (r.on) {
            r.targets.push_back(target);
            return true;
        }
    }
    const std::string opener = FindProgram(L"xdg-open");
    if (opener.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    // The target travels as one argument without a shell, so blanks and quotes in it need no
    // escaping.
    return StartDetachedProcess(opener, { opener, local });
}

bool IsWebAddress(const std::wstring& target)
{
    const auto startsWith = [&](std::wstring_view scheme) {
        if (target.size() <= scheme.size()) return false;
        for (std::size_t i = 0; i < scheme.size(); ++i)
            if (std::towlower(target[i]) != static_cast<std::wint_t>(scheme[i])) return false;
        return true;
    };
    if (!startsWith(L"http://") && !startsWith(L"https://")) return false;
    return std::none_of(target.begin(), target.end(), [](wchar_t c) { return std::iswspace(c) || std::iswcntrl(c) || c == L'"'; });
}

// Switching either way drops what was recorded before.
void RecordDocumentOpens(bool on)
{
    auto& r = GetRecorder();
    std::lock_guard<std::mutex> guard(r.lock);
    r.on = on;
    r.targets.clear();
}

std::vector<std::wstring> TakeRecordedOpens()
{
    auto& r = GetRecorder();
    std::lock_guard<std::mutex> guard(r.lock);
    return std::exchange(r.targets, {});
}

}  // namespace platform

using namespace platform::detail;

// applicationName, when given, chooses the file to run, while argv still comes from commandLine,
// first word included. The unnamed parameters have no effect: the child gets this process's
// environment.
BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL,
                    DWORD, LPVOID, LPCWSTR currentDirectory, STARTUPINFOW*, PROCESS_INFORMATION* info)
{
    std::vector<std::wstring> words = platform::SplitCommandLine(commandLine ? commandLine : L"");
    const std::wstring program = applicationName ? std::wstring(applicationName) : words.empty() ? L"" : words[0];
    if (words.empty()) words.push_back(program);
    const std::string path = platform::FindProgram(program);
    if (path.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    std::vector<std::string> argv;
    for (auto& w : words) argv.push_back(platform::WideToUtf8(w));
    const std::string dir = currentDirectory ? WithSlashes(currentDirectory) : std::string();
    const int pid = platform::SpawnProcess(path, argv, dir);
    if (pid < 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    auto process = std::make_shared<ProcessObject>();
    process->pid = pid;
    HANDLE handle = AddHandle(process);
    if (info) {
        info->hProcess = handle;
        info->hThread = HANDLE();
        info->dwProcessId = static_cast<DWORD>(pid);
        info->dwThreadId = 0;
    }
    return TRUE;
}

// IsSignaled collects a child that has just ended, so the code is current even if nobody has
// waited on the handle.
BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode)
{
    auto p = FindHandleAs<ProcessObject>(process);
    if (!p || !exitCode) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    auto& ws = GetWaitState();
    std::lock_guard<std::mutex> guard(ws.lock);
    *exitCode = p->IsSignaled() ? static_cast<DWORD>(p->exitCode) : STILL_ACTIVE;
    return TRUE;
}

void ExitProcess(UINT exitCode)
{
    // _exit runs no atexit handlers or static destructors and flushes no streams, so the libraries
    // are ended first and whatever they print is flushed afterwards.
    platform::afx::EndStartedLibraries();
    std::wcout.flush();
    std::wcerr.flush();
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    ::_exit(static_cast<int>(exitCode));
}

BOOL TerminateProcess(HANDLE process, UINT exitCode)
{
    auto p = FindHandleAs<ProcessObject>(process);
    if (!p) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    auto& ws = GetWaitState();
    std::lock_guard<std::mutex> guard(ws.lock);
    // A child that has already ended keeps its own exit code. One still uncollected here cannot
    // have lost its pid to another process, and the lock keeps other handle calls from collecting
    // it before kill.
    if (p->IsSignaled()) return TRUE;
    p->terminatedWithCode = true;
    p->exitCode = static_cast<int>(exitCode);
    return ::kill(p->pid, SIGKILL) == 0 ? TRUE : FALSE;
}

// Callers of this Windows function take a result above 32 as success, so the error codes returned
// here stay below that.
HINSTANCE ShellExecuteW(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR, LPCWSTR, INT)
{
    if (verb && std::wstring_view(verb) != L"open") return HINSTANCE(SE_ERR_NOASSOC);
    if (!file || !platform::OpenDocument(file)) return HINSTANCE(ERROR_FILE_NOT_FOUND);
    return HINSTANCE(42);
}
