#include "FileIo.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/codec.h"

namespace Veko::Utility {

namespace {

bool WriteAll(int fd, std::string_view bytes)
{
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The rename is durable only once the folder's entry is on disk too.
void SyncFolder(const std::string& path)
{
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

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
    const int fd = ::open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ReadWholeFd(fd, bytes, maxBytes);
    ::close(fd);
    if (!ok)
        std::string().swap(bytes);
    return ok;
}

FileReplacement::~FileReplacement()
{
    Close(false);
}

bool FileReplacement::Open(const std::wstring& path)
{
    Close(false);
    if (path.empty())
        return false;
    m_target = NativePath(path);
    // Follow a symbolic link, so that the rename replaces the file and keeps the link.
    if (char* resolved = ::realpath(m_target.c_str(), nullptr)) {
        m_target = resolved;
        std::free(resolved);
    }
    m_lock = ::open(m_target.c_str(), O_RDWR | O_CLOEXEC);
    if (m_lock < 0 && errno == ENOENT) {
        m_lock = ::open(m_target.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        m_created = m_lock >= 0;
    }
    if (m_lock < 0)
        return false;
    if (::flock(m_lock, LOCK_EX | LOCK_NB) != 0) {
        m_created = false;  // another writer has it now; it is theirs to keep
        Close(false);
        return false;
    }
    struct stat st {};
    if (::fstat(m_lock, &st) != 0 || !S_ISREG(st.st_mode)) {
        Close(false);
        return false;
    }
    m_tempPath = m_target + ".XXXXXX";
    m_temp = ::mkostemp(m_tempPath.data(), O_CLOEXEC);
    if (m_temp < 0) {
        m_tempPath.clear();
        Close(false);
        return false;
    }
    // The new file keeps the old one's permissions (a new target got the usual ones at creation).
    ::fchmod(m_temp, st.st_mode & 07777);
    m_failed = false;
    return true;
}

bool FileReplacement::Write(std::string_view bytes)
{
    if (m_temp < 0)
        return false;
    if (!WriteAll(m_temp, bytes))
        m_failed = true;
    return !m_failed;
}

bool FileReplacement::Commit()
{
    if (m_temp < 0)
        return false;
    bool ok = !m_failed && ::fsync(m_temp) == 0;
    ok = ::close(m_temp) == 0 && ok;
    m_temp = -1;
    ok = ok && ::rename(m_tempPath.c_str(), m_target.c_str()) == 0;
    if (ok) {
        m_tempPath.clear();
        SyncFolder(m_target);
    }
    Close(ok);
    return ok;
}

void FileReplacement::Close(bool keepTarget)
{
    if (m_temp >= 0)
        ::close(m_temp);
    m_temp = -1;
    if (!m_tempPath.empty())
        ::unlink(m_tempPath.c_str());
    m_tempPath.clear();
    if (m_created && !keepTarget && m_lock >= 0)
        ::unlink(m_target.c_str());
    m_created = false;
    if (m_lock >= 0)
        ::close(m_lock);
    m_lock = -1;
}

bool ReplaceFile(const std::wstring& path, std::string_view bytes)
{
    FileReplacement file;
    return file.Open(path) && file.Write(bytes) && file.Commit();
}

std::wstring DecodeUtf8Text(std::string_view bytes)
{
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    return platform::Utf8ToWide(bytes);
}

}  // namespace Veko::Utility
