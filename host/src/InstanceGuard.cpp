#include "InstanceGuard.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/codec.h"
#include "sdk/codec/md5.h"

namespace Veko::Host {

namespace {

constexpr std::size_t PathBufferUnits = 260;

bool LockFile(int fd, short type, bool wait)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    for (;;) {
        if (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) == 0) return true;
        if (errno != EINTR) return false;
    }
}

// A folder of ours alone: made 0700 when missing, refused when someone else owns it or others
// may write into it.
bool IsPrivateFolder(const std::string& folder)
{
    ::mkdir(folder.c_str(), 0700);
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    return info.st_uid == ::getuid() && (info.st_mode & 0077) == 0;
}

}  // namespace

InstanceGuard::~InstanceGuard()
{
    if (m_fd >= 0) ::close(m_fd);
}

std::wstring InstanceGuard::NameFor(const std::wstring& programPath)
{
    const std::string units = platform::WideToUtf16LE(programPath);
    std::vector<std::uint8_t> buffer(std::max(PathBufferUnits, units.size() / 2 + 1) * 2, 0);
    std::copy(units.begin(), units.end(), buffer.begin());
    const std::string hex = Utility::Md5Hex(buffer.data(), buffer.size());
    return std::wstring(hex.begin(), hex.end());
}

std::string InstanceGuard::LockFolder()
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/') {
        if (IsPrivateFolder(runtime)) return runtime;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = (tmp && tmp[0] == '/') ? tmp : "/tmp";
    folder += "/veko-" + std::to_string(::getuid());
    return IsPrivateFolder(folder) ? folder : std::string();
}

bool InstanceGuard::Open(const std::wstring& programPath)
{
    const std::string folder = LockFolder();
    if (folder.empty() || m_fd >= 0) return false;
    const std::string path = folder + "/" + platform::WideToUtf8(NameFor(programPath)) + ".lock";
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0) return false;
    if (LockFile(m_fd, F_WRLCK, false)) {
        LockFile(m_fd, F_RDLCK, false);
        return false;
    }
    LockFile(m_fd, F_RDLCK, true);
    return true;
}

}  // namespace Veko::Host
