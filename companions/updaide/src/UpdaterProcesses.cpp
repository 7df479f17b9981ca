#include "updaide/UpdaterProcesses.h"

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <thread>

#include "platform/codec.h"
#include "sdk/util/TextFormat.h"

namespace updaide {

namespace {

constexpr const char* DeletedMark = " (deleted)";

std::string ExecutableOf(int pid)
{
    char path[PATH_MAX] {};
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    const ssize_t length = ::readlink(link.c_str(), path, sizeof(path) - 1);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

std::vector<int> ListedProcesses()
{
    std::vector<int> pids;
    DIR* proc = ::opendir("/proc");
    if (!proc) return pids;
    while (const dirent* entry = ::readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (end != entry->d_name && *end == '\0' && pid > 0 && pid <= INT_MAX) pids.push_back(static_cast<int>(pid));
    }
    ::closedir(proc);
    return pids;
}

int OpenPidFd(int pid)
{
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    errno = ENOSYS;
    return -1;
#endif
}

bool SignalThroughPidFd(int pidfd)
{
#ifdef SYS_pidfd_send_signal
    return ::syscall(SYS_pidfd_send_signal, pidfd, SIGKILL, nullptr, 0) == 0;
#else
    (void)pidfd;
    return false;
#endif
}

// Kills the process when it is still the updater; the pidfd holds the process while its
// executable is read again.
bool EndIfStillUpdater(int pid, const std::filesystem::path& folder, const std::wstring& name)
{
    const int pidfd = OpenPidFd(pid);
    if (pidfd < 0 && errno == ESRCH) return false;
    bool ended = false;
    if (IsUpdaterPath(ExecutableOf(pid), folder, name))
        ended = pidfd >= 0 ? SignalThroughPidFd(pidfd) : ::kill(pid, SIGKILL) == 0;
    if (pidfd >= 0) ::close(pidfd);
    return ended;
}

bool IsGone(int pid) { return ExecutableOf(pid).empty(); }

}  // namespace

std::vector<std::wstring> UpdaterFileNames(const std::wstring& name)
{
    if (name.empty() || name.find(L'/') != std::wstring::npos) return {};
    std::vector<std::wstring> names { name };
    if (name.size() > 4 && ToUpperAscii(name.substr(name.size() - 4)) == L".EXE") names.push_back(name.substr(0, name.size() - 4));
    return names;
}

bool IsUpdaterPath(const std::string& executable, const std::filesystem::path& folder, const std::wstring& name)
{
    std::string path = executable;
    if (path.size() > std::char_traits<char>::length(DeletedMark) &&
        path.compare(path.size() - std::char_traits<char>::length(DeletedMark), std::string::npos, DeletedMark) == 0)
        path.resize(path.size() - std::char_traits<char>::length(DeletedMark));
    const std::wstring actual = ToUpperAscii(platform::Utf8ToWide(path));
    const std::wstring prefix = platform::Utf8ToWide(folder.string()) + L"/";
    for (const std::wstring& file : UpdaterFileNames(name))
        if (actual == ToUpperAscii(prefix + file)) return true;
    return false;
}

std::vector<int> EndUpdaterProcesses(const std::wstring& name, const std::filesystem::path& ownFolder, int ownPid)
{
    std::vector<int> ended;
    if (UpdaterFileNames(name).empty()) return ended;
    for (const int pid : ListedProcesses()) {
        if (pid == ownPid) continue;
        if (!IsUpdaterPath(ExecutableOf(pid), ownFolder, name)) continue;
        if (EndIfStillUpdater(pid, ownFolder, name)) ended.push_back(pid);
    }
    return ended;
}

void WaitUntilGone(const std::vector<int>& pids, std::chrono::milliseconds limit)
{
    for (const int pid : pids) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        const int pidfd = OpenPidFd(pid);
        if (pidfd >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd wait { pidfd, POLLIN, 0 };
            ::poll(&wait, 1, static_cast<int>(std::max<std::int64_t>(0, left.count())));
            ::close(pidfd);
            continue;
        }
        // Without pidfds: the executable link goes when the process has ended.
        while (!IsGone(pid) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace updaide
