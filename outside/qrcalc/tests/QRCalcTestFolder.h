// A scratch folder for indicator files, removed with the object.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace qrcalctest {

// Each object makes its own folder under /tmp and deletes it with everything inside when it goes,
// so paths from it must not outlive it.
class ScratchFolder {
public:
    ScratchFolder()
    {
        // mkdtemp writes the final name into this array, so it must be writable.
        char pattern[] = "/tmp/qrcalc-test-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        m_root = made ? made : "/tmp/qrcalc-test-fallback";
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        // The error_code overload reports a failed removal without throwing from the destructor.
        std::filesystem::remove_all(m_root, ignored);
    }
    // A copy would remove the same folder a second time, while the other object still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // A sub-folder, made when missing.
    std::string Folder(const std::string& name) const
    {
        const std::string path = m_root + "/" + name;
        std::filesystem::create_directories(path);
        return path;
    }
    static void Write(const std::string& folder, const std::string& name, const std::string& bytes)
    {
        // The temporary stream closes at the end of the statement, so the bytes can be read back
        // at once.
        std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
    }
    static std::string Read(const std::string& path)
    {
        // A missing file reads as an empty string.
        std::ifstream file(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }
    const std::string& Root() const { return m_root; }

private:
    std::string m_root;
};

// A file of one indicator with the given directives and body.
inline std::string IndicatorFile(const std::string& name, const std::string& group, const std::string& place,
                                 const std::string& more = "", const std::string& body = "X: CLOSE;\n")
{
    // `more` goes in as it is, so each directive in it needs its own line end.
    return "#name " + name + "\n#group " + group + "\n#place " + place + "\n" + more + body;
}

}  // namespace qrcalctest
