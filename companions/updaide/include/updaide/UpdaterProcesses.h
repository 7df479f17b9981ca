// Ending the updater before its files are replaced. A process is the updater when its
// executable (/proc/PID/exe) lies directly in the assistant's own folder and bears the
// updater's file name: the folder and the name compare letter by letter, ASCII letters in either
// case, and a configured name ending in ".exe" also names the file without it. An empty name
// names nothing, and the assistant never ends itself.
//
// The executable is read again, through a pidfd where the kernel has them, right before the
// signal, so that a process id taken over by another program since the listing is left alone.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace updaide {

// Whether the executable path names the updater of the folder; a path the kernel marks
// " (deleted)" (its file replaced while it runs) still does.
bool IsUpdaterPath(const std::string& executable, const std::filesystem::path& folder, const std::wstring& name);

// The names a configured updater name gives its file: itself, and without ".exe" when it ends so.
std::vector<std::wstring> UpdaterFileNames(const std::wstring& name);

// SIGKILL to every updater of the folder but `ownPid`; answers the ids signalled.
std::vector<int> EndUpdaterProcesses(const std::wstring& name, const std::filesystem::path& ownFolder, int ownPid);

// Waits until each process is gone (ended, a zombie included), at most `limit` for each.
void WaitUntilGone(const std::vector<int>& pids, std::chrono::milliseconds limit);

}  // namespace updaide
