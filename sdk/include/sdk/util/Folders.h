// Folders and files. Paths may use either separator.
#pragma once

#include <cstdint>
#include <string>

// True when the folder exists or every missing folder along it was made; false for a path
// longer than 255 characters that does not exist, or when a folder could not be made.
bool CreateDirectoryPath(const std::wstring& path);
// The size of a regular file in bytes; 0 when it cannot be opened or measured.
std::uint64_t GetFileSizeByName(const std::wstring& path);
// The part before the last separator; the whole path when it has none.
std::wstring GetParentFolder(const std::wstring& path);
// The folder of the running program (the host's, not a library's), without a final separator.
std::wstring GetModuleDirectory();
