// A folder of this run for the targets whose readers take files: under TMPDIR (scripts/fuzz
// gives every run a scratch folder of its own there), named after the target and the process,
// removed when the process ends. As an installation, its "bin" is the program folder, so the
// installation's "Cfg" and "Data" are the folder's own.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/codec.h"
#include "platform/paths.h"

namespace fuzzsupport {

class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name)
    {
        const char* tmp = std::getenv("TMPDIR");
        m_root = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / (name + "-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_root);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Root() const { return m_root; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return m_root / relative; }

private:
    std::filesystem::path m_root;
};

// The folder as the installation the program runs from, with the program "bin/Veko".
class ScratchInstallation : public ScratchFolder {
public:
    explicit ScratchInstallation(const std::string& name) : ScratchFolder(name)
    {
        std::filesystem::create_directories(*this / "bin");
        std::filesystem::create_directories(*this / "Cfg");
        platform::SetProgramPathForTesting(platform::Utf8ToWide((*this / "bin" / "Veko").string()));
    }
};

// The bytes as the whole file, its folders made.
inline void WriteFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::wstring WidePath(const std::filesystem::path& path) { return platform::Utf8ToWide(path.string()); }

}  // namespace fuzzsupport
