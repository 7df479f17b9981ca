// A folder path under the temporary folder that no earlier test of the process used: the
// process's file cache keeps what it read by path, and a later test's file of the same name
// must not be served from it. A folder of that name left by a dead process that had the same
// process id (a run killed at its time-out) is removed first: its files would make this test's
// set-up fail, or feed it another run's state.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace frametest {

inline std::filesystem::path FreshTempPath(const std::string& name)
{
    static int made = 0;
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       (name + "_" + std::to_string(::getpid()) + "_" + std::to_string(++made));
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
    return path;
}

}  // namespace frametest
