// A locale whose numbers use a decimal comma, for tests that numbers are written and read in the
// C locale whatever the host set. Where the machine has none compiled, one is compiled from the
// locale sources (Debian's "locales") into a folder of this process and used through LOCPATH.
#pragma once

#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <string>

extern char** environ;

namespace vekotest {

// Sets LC_NUMERIC to a decimal-comma locale; false when there is none and none could be made.
inline bool UseDecimalCommaLocale()
{
    for (const char* name : { "de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8" })
        if (std::setlocale(LC_NUMERIC, name)) return true;
    // The compiled locale is removed when the process ends.
    struct Folder {
        std::string path;
        Folder()
        {
            char name[] = "/tmp/vekolocaleXXXXXX";
            if (::mkdtemp(name)) path = name;
        }
        ~Folder()
        {
            if (!path.empty()) std::filesystem::remove_all(path);
        }
    };
    static const Folder folder;
    if (folder.path.empty()) return false;
    const std::string target = folder.path + "/de_DE.UTF-8";
    if (!std::filesystem::exists(target)) {
        const char* argv[] = { "localedef", "-i", "de_DE", "-f", "UTF-8", target.c_str(), nullptr };
        pid_t child = -1;
        if (::posix_spawnp(&child, "localedef", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return false;
        int status = 0;
        ::waitpid(child, &status, 0);
    }
    ::setenv("LOCPATH", folder.path.c_str(), 1);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) return false;
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 3.5);
    return std::string(text) == "3,5";
}

}  // namespace vekotest
