#include "sdk/util/Folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/paths.h"

namespace fs = std::filesystem;

namespace {

bool IsSeparator(wchar_t c) { return c == L'/' || c == L'\\'; }

}  // namespace

bool CreateDirectoryPath(const std::wstring& path)
{
    std::error_code ec;
    if (path.empty()) return false;
    if (fs::exists(platform::ToFileSystemPath(path), ec)) return true;
    if (path.size() > 255) return false;

    // Every prefix that ends before a separator, and the whole path, from the left.
    for (size_t end = 1; end <= path.size(); ++end) {
        if (end < path.size() && !IsSeparator(path[end])) continue;
        if (IsSeparator(path[end - 1])) continue;
        const fs::path folder = platform::ToFileSystemPath(path.substr(0, end));
        if (fs::is_directory(folder, ec)) continue;
        fs::create_directory(folder, ec);
        if (!fs::is_directory(folder, ec)) return false;
    }
    return true;
}

std::uint64_t GetFileSizeByName(const std::wstring& path)
{
    const int fd = ::open(platform::ToFileSystemPath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    struct stat info {};
    const bool measured = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    return measured ? static_cast<std::uint64_t>(info.st_size) : 0;
}

std::wstring GetParentFolder(const std::wstring& path)
{
    const size_t last = path.find_last_of(L"/\\");
    return last == std::wstring::npos ? path : path.substr(0, last);
}

std::wstring GetModuleDirectory() { return platform::GetProgramFolder(); }
