// A folder path under the temporary folder that no earlier test of the process used: the
// process's file cache keeps what it read by path, and a later test's file of the same name
// must not be served from it.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace frametest {

inline std::filesystem::path FreshTempPath(const std::string& name)
{
    static int made = 0;
    return std::filesystem::temp_directory_path() /
           (name + "_" + std::to_string(::getpid()) + "_" + std::to_string(++made));
}

}  // namespace frametest
