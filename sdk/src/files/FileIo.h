// Whole-file reads and crash-safe rewrites shared by the JSON files, the file cache and the
// XML readers. Paths are wide texts, used as UTF-8 on disk.
#pragma once

#include <string>
#include <string_view>

namespace Veko::Utility {

std::string NativePath(const std::wstring& path);

// The whole content of a regular file of at most `maxBytes` bytes. False when the file cannot
// be opened or read, or is larger.
bool ReadWholeFile(const std::wstring& path, std::string& bytes, std::size_t maxBytes);
bool ReadWholeFd(int fd, std::string& bytes, std::size_t maxBytes);

// A crash-safe write (platform::FileReplacement): the target is absent, old or new, never
// partly written; false while another writer holds the target.
bool ReplaceFile(const std::wstring& path, std::string_view bytes);

// UTF-8 text without a leading byte-order mark, as wide text.
std::wstring DecodeUtf8Text(std::string_view bytes);
// The same bytes without a leading byte-order mark, for a reader that takes UTF-8 itself.
std::string_view WithoutByteOrderMark(std::string_view bytes);

}  // namespace Veko::Utility
