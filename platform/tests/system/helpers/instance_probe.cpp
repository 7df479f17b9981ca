// Helper for the single-instance tests, run as a real process:
//   instance_probe hold <name> <folder>   take the name, write "new" or "taken" to
//                                          <folder>/<pid>.out, run until <folder>/<pid>.stop exists
//   instance_probe idle <folder>           run without the name until <folder>/<pid>.stop exists
//   instance_probe spawn <name> <folder>   as hold, and start an idle copy of itself first;
//                                          the child's pid goes to <folder>/<pid>.child
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "platform/codec.h"
#include "platform/process.h"
#include "platform/sync.h"

namespace {

std::string Own(const std::string& folder, const char* suffix)
{
    return folder + "/" + std::to_string(::getpid()) + suffix;
}

// Also ends when the test's folder is gone or after a minute, so no copy outlives its test.
void WaitForStop(const std::string& folder)
{
    const std::string stop = Own(folder, ".stop");
    for (int i = 0; i < 12000; ++i) {
        if (::access(stop.c_str(), F_OK) == 0 || ::access(folder.c_str(), F_OK) != 0) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void WriteFile(const std::string& path, const std::string& text)
{
    const std::string temp = path + ".tmp";
    std::ofstream(temp) << text;
    ::rename(temp.c_str(), path.c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) return 2;
    const std::string mode = argv[1];
    if (mode == "idle") {
        WaitForStop(argv[2]);
        return 0;
    }
    if (argc < 4) return 2;
    const std::string folder = argv[3];
    const std::wstring name = platform::Utf8ToWide(argv[2]);
    HANDLE mutex = CreateMutexW(nullptr, TRUE, name.c_str());
    if (!mutex) return 3;
    const bool taken = GetLastError() == ERROR_ALREADY_EXISTS;
    if (mode == "spawn") {
        char self[4096];
        const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
        if (n <= 0) return 4;
        self[n] = 0;
        const int child = platform::SpawnProcess(self, { self, "idle", folder });
        if (child <= 0) return 5;
        WriteFile(Own(folder, ".child"), std::to_string(child));
    }
    WriteFile(Own(folder, ".out"), taken ? "taken" : "new");
    WaitForStop(folder);
    return 0;
}
