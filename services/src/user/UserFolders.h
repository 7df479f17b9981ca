// The file work of the user manager: INI values read whole, the folder copy, and the
// "UserDir.lnk" link. Paths are the service's texts (either separator). No state.
#pragma once

#include <string>

namespace Veko::Platform::UserFolders {

// The value of `key` in `section`, however long; `defaultValue` when the file or key is missing.
std::wstring ReadIniValue(const std::wstring& file, const wchar_t* section, const wchar_t* key,
                          const wchar_t* defaultValue);

// Creates one folder level; true when it was made or already exists.
bool MakeOneFolder(const std::wstring& path);

bool IsWritableFolder(const std::wstring& path);

// True when `inner`, once made canonical, is `outer` or lies inside it. Neither needs to exist.
bool IsSameOrInside(const std::wstring& inner, const std::wstring& outer);

// Copies every file and sub-folder of `source` into the existing folder `destination`,
// replacing files of the same name; links are copied as links, devices, pipes and sockets
// are left out. A source that is missing or not a folder has nothing to copy. False when
// anything that should be copied could not be.
bool CopyFolder(const std::wstring& source, const std::wstring& destination);

// "UserDir.lnk" in `folder`. Creating does nothing and answers false when something that is
// not a folder already has that name (a dangling link counts); otherwise it makes the link
// and answers true, whether or not the link could be made.
bool CreateUserDirLink(const std::wstring& folder, const std::wstring& target);
void DeleteUserDirLink(const std::wstring& folder);

}  // namespace Veko::Platform::UserFolders
