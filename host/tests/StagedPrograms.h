// The staged bin of a test's own installation: the programs that find their installation by
// their own place are copied (the terminal, and the speed tester it starts, which writes the
// server scores into the installation's Cfg); everything else but the components is linked.
#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace hosttest {

inline void LinkStagedPrograms(const std::filesystem::path& stagedBin, const std::filesystem::path& bin)
{
    static const std::set<std::string> copied { "Veko", "LinkProbe" };
    for (const auto& entry : std::filesystem::directory_iterator(stagedBin)) {
        const std::string name = entry.path().filename();
        if (name == "Components") continue;
        if (copied.count(name)) std::filesystem::copy_file(entry.path(), bin / name);
        else std::filesystem::create_symlink(entry.path(), bin / name);
    }
}

}  // namespace hosttest
