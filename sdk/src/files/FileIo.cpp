#include "FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/codec.h"
#include "platform/file_replace.h"

namespace Veko::Utility {

std::string NativePath(const std::wstring& path)
{
    return platform::WideToUtf8(path);
}

bool ReadWholeFd(int fd, std::string& bytes, std::size_t maxBytes)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) > maxBytes)
        return false;
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;  // the file shrank since fstat
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return true;
}

bool ReadWholeFile(const std::wstring& path, std::string& bytes, std::size_t maxBytes)
{
    bytes.clear();
    if (path.empty())
        return false;
    // Without O_NONBLOCK a FIFO's open waits for a writer; the read refuses it anyway.
    const int fd = ::open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    const bool ok = ReadWholeFd(fd, bytes, maxBytes);
    ::close(fd);
    if (!ok)
        std::string().swap(bytes);
    return ok;
}

bool ReplaceFile(const std::wstring& path, std::string_view bytes)
{
    return !path.empty() && platform::ReplaceFileBytes(NativePath(path), bytes);
}

std::string_view WithoutByteOrderMark(std::string_view bytes)
{
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    return bytes;
}

std::wstring DecodeUtf8Text(std::string_view bytes)
{
    return platform::Utf8ToWide(WithoutByteOrderMark(bytes));
}

}  // namespace Veko::Utility
