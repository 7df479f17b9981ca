/*
 * Replaces a file's content by writing a temporary beside it and renaming that over the target, so
 * readers see the old bytes or the new ones, not a mixture. The calls run Open, any number of
 * Write, then Commit. Open takes a lock file and creates the temporary, and Close, which the
 * destructor also runs, discards whatever was not committed and lets the lock go. The lock is
 * advisory and holds off only writers that use the same lock file.
 */
#include "platform/file_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <random>

namespace platform {

namespace {

constexpr std::string_view kTempMark = ".~";
// Must differ from the four characters of "lock": RemoveStaleTemporaries tells temporaries from
// the lock file by this length.
constexpr std::size_t kTempSuffixLength = 6;
constexpr std::string_view kLockSuffix = ".~lock";
// A lock file removed by its holder between our open and our lock is opened afresh; this
// bounds the rounds against a writer that keeps winning.
constexpr int kLockRounds = 16;

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing counts as a failure, or the loop might never end.
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The rename is durable only once the folder's entry is on disk too.
void SyncFolder(const std::string& path)
{
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The rename has already happened by now, so a failure to sync is not reported.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool IsTempSuffix(std::string_view suffix)
{
    if (suffix.size() != kTempSuffixLength) return false;
    for (const char c : suffix)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

std::string RandomSuffix()
{
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 generator { std::random_device {}() ^ static_cast<unsigned>(::getpid()) };
    // The array size includes the closing NUL, hence minus 2 for the last valid index, 61.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(kChars) - 2);
    std::string suffix(kTempSuffixLength, '0');
    for (char& c : suffix) c = kChars[pick(generator)];
    return suffix;
}

// Compares device and inode, since the path may be gone or may name a newer file than the one held
// open.
bool SameFile(int fd, const std::string& path)
{
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

}  // namespace

FileReplacement::~FileReplacement()
{
    Close();
}

bool FileReplacement::Open(const std::string& path, Wait wait)
{
    Close();
    if (path.empty()) return false;
    m_target = path;
    // Following links first makes the rename replace the file a link points to, not the link. A
    // target that does not exist yet keeps its path as given.
    if (char* resolved = ::realpath(m_target.c_str(), nullptr)) {
        m_target = resolved;
        std::free(resolved);
    }
    struct stat st {};
    if (::stat(m_target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
    if (!Lock(wait)) return false;
    // Only under the lock: another writer's temporary would otherwise be deleted while in use.
    RemoveStaleTemporaries();
    if (!MakeTemporary()) {
        Close();
        return false;
    }
    m_failed = false;
    return true;
}

bool FileReplacement::Lock(Wait wait)
{
    const std::string lockPath = m_target + std::string(kLockSuffix);
    for (int round = 0; round < kLockRounds; ++round) {
        // O_NOFOLLOW makes the open fail if the lock's name is a symbolic link.
        const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) return false;
        int locked;
        do
            locked = ::flock(fd, wait == Wait::Yes ? LOCK_EX : LOCK_EX | LOCK_NB);
        while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            ::close(fd);
            return false;
        }
        // The holder before us removes the lock file as it lets go; a lock on that removed file
        // excludes nobody.
        if (SameFile(fd, lockPath)) {
            m_lock = fd;
            return true;
        }
        ::close(fd);
    }
    return false;
}

void FileReplacement::RemoveStaleTemporaries() const
{
    DIR* folder = ::opendir(FolderOf(m_target).c_str());
    if (!folder) return;
    const std::string prefix = NameOf(m_target) + std::string(kTempMark);
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name = entry->d_name;
        // For target a.ini this matches a.ini.~x7Kq2Z but not a.ini.~lock.
        if (name.size() == prefix.size() + kTempSuffixLength && name.starts_with(prefix) &&
            IsTempSuffix(name.substr(prefix.size())))
            ::unlinkat(::dirfd(folder), entry->d_name, 0);
    }
    ::closedir(folder);
}

bool FileReplacement::MakeTemporary()
{
    struct stat st {};
    const bool exists = ::stat(m_target.c_str(), &st) == 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = m_target + std::string(kTempMark) + RandomSuffix();
        // A first write gets the usual permissions (the umask applies), a rewrite the old file's.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // The name is taken, so another is drawn; any other error ends the attempt.
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return false;
        // fchmod ignores the umask, so the old mode is carried over exactly.
        if (exists) ::fchmod(fd, st.st_mode & 07777);
        m_temp = fd;
        m_tempPath = std::move(candidate);
        return true;
    }
    return false;
}

bool FileReplacement::Write(std::string_view bytes)
{
    if (m_temp < 0) return false;
    // A failure sticks: later writes report false and Commit will not rename.
    if (!WriteAll(m_temp, bytes)) m_failed = true;
    return !m_failed;
}

bool FileReplacement::Commit()
{
    if (m_temp < 0) return false;
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    bool ok = !m_failed && ::fsync(m_temp) == 0;
    // The close comes first in the expression so that it runs even when the sync failed.
    ok = ::close(m_temp) == 0 && ok;
    m_temp = -1;
    ok = ok && ::rename(m_tempPath.c_str(), m_target.c_str()) == 0;
    if (ok) {
        // The temporary's name no longer exists. After a failed rename the path stays set, and
        // Close removes the file.
        m_tempPath.clear();
        SyncFolder(m_target);
    }
    Close();
    return ok;
}

void FileReplacement::Close()
{
    if (m_temp >= 0) ::close(m_temp);
    m_temp = -1;
    // Done before the lock goes, while no other writer can be at work on this target.
    if (!m_tempPath.empty()) ::unlink(m_tempPath.c_str());
    m_tempPath.clear();
    if (m_lock >= 0) {
        // Removed while still held, so a writer that opened it meanwhile sees it is stale.
        ::unlink((m_target + std::string(kLockSuffix)).c_str());
        ::close(m_lock);
    }
    m_lock = -1;
}

bool ReplaceFileBytes(const std::string& path, std::string_view bytes, FileReplacement::Wait wait)
{
    FileReplacement file;
    // On any failed step the destructor removes the temporary and frees the lock.
    return file.Open(path, wait) && file.Write(bytes) && file.Commit();
}

}  // namespace platform
