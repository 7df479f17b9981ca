/*
 * File-system helpers for user folders: reading ini values of any length, making, checking,
 * comparing and copying folders, and keeping a link to the user folder. Failures come back as
 * results, through error codes and errno, instead of exceptions from the file-system calls that
 * take an error code.
 */
#include "user/UserFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/ini.h"
#include "platform/paths.h"

namespace Veko::Platform::UserFolders {

namespace fs = std::filesystem;

namespace {

constexpr wchar_t LinkName[] = L"UserDir.lnk";

fs::path FsPath(const std::wstring& path) { return platform::ToFileSystemPath(path); }

// Merges source into an existing destination, depth first. The first failure ends the copy, and
// what was copied before it stays. Entries that are no link, folder or regular file are passed
// over.
bool CopyEntries(const fs::path& source, const fs::path& destination)
{
    std::error_code ec;
    fs::directory_iterator it(source, ec);
    if (ec) return false;
    // "." and ".." never come from the iterator; every directory is a folder here.
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) return false;
        const fs::path from = it->path();
        const fs::path to = destination / from.filename();
        // The link itself is examined, not its target, so a link to a folder is copied as a link
        // and never descended into.
        const fs::file_status status = it->symlink_status(ec);
        if (ec) return false;
        if (fs::is_symlink(status)) {
            // copy_symlink does not replace an existing entry, so the old one has to go first.
            fs::remove(to, ec);
            fs::copy_symlink(from, to, ec);
            if (ec) return false;
        } else if (fs::is_directory(status)) {
            fs::create_directory(to, ec);
            if (ec || !CopyEntries(from, to)) return false;
        } else if (fs::is_regular_file(status)) {
            fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
            if (ec) return false;
        }
    }
    // A failed increment can end the loop before the check inside it runs, so ec is looked at once
    // more.
    return !ec;
}

}  // namespace

std::wstring ReadIniValue(const std::wstring& file, const wchar_t* section, const wchar_t* key,
                          const wchar_t* defaultValue)
{
    // A value that fills the buffer may have been cut: read it again with twice the room.
    std::vector<wchar_t> buffer(1024);
    for (;;) {
        const DWORD size = static_cast<DWORD>(buffer.size());
        const DWORD length = GetPrivateProfileStringW(section, key, defaultValue, buffer.data(), size, file.c_str());
        // A value of 1022 characters returns from the first read; one of 1023 is read again with
        // room for 2048.
        if (length < size - 1) return std::wstring(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

bool MakeOneFolder(const std::wstring& path)
{
    if (path.empty()) return false;
    // Makes the last component only, so the parent must exist.
    return ::mkdir(FsPath(path).c_str(), 0777) == 0 || errno == EEXIST;
}

bool IsWritableFolder(const std::wstring& path)
{
    std::error_code ec;
    const fs::path folder = FsPath(path);
    // Creating entries in a folder needs search permission as well as write permission.
    return fs::is_directory(folder, ec) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

bool IsSameOrInside(const std::wstring& inner, const std::wstring& outer)
{
    std::error_code ec;
    const fs::path a = fs::weakly_canonical(fs::absolute(FsPath(inner), ec), ec);
    if (ec) return false;
    const fs::path b = fs::weakly_canonical(fs::absolute(FsPath(outer), ec), ec);
    if (ec) return false;
    auto ai = a.begin();
    for (auto bi = b.begin(); bi != b.end(); ++bi, ++ai) {
        if (bi->empty() && std::next(bi) == b.end()) break;  // a trailing separator
        // Compares whole components, so "/a/bc" is not inside "/a/b".
        if (ai == a.end() || *ai != *bi) return false;
    }
    return true;
}

bool CopyFolder(const std::wstring& source, const std::wstring& destination)
{
    std::error_code ec;
    const fs::path from = FsPath(source);
    // Having nothing to copy counts as success.
    if (source.empty() || !fs::is_directory(from, ec)) return true;
    return CopyEntries(from, FsPath(destination));
}

bool CreateUserDirLink(const std::wstring& folder, const std::wstring& target)
{
    const fs::path link = FsPath(folder) / LinkName;
    struct stat info {};
    // lstat does not follow the link, so one whose target is gone still counts as present.
    if (::lstat(link.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) return false;
    std::error_code ec;
    fs::create_symlink(FsPath(target), link, ec);
    return true;
}

void DeleteUserDirLink(const std::wstring& folder)
{
    const fs::path link = FsPath(folder) / LinkName;
    struct stat info {};
    // Removes the link and leaves its target; a real folder of that name stays.
    if (::lstat(link.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) ::unlink(link.c_str());
}

}  // namespace Veko::Platform::UserFolders
