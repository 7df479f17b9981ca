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

// A rewrite that never leaves a half-written file: the new content goes to a temporary file in
// the same folder, is flushed to disk and renamed over the target. While it is open the
// target holds an exclusive lock, taken without waiting, so a second writer fails.
// Destroying it before Commit leaves the target as it was.
class FileReplacement {
public:
    FileReplacement() = default;
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Locks the target (created empty when missing) and makes the temporary file.
    bool Open(const std::wstring& path);
    bool IsOpen() const { return m_temp >= 0; }
    bool Write(std::string_view bytes);
    // Flushes and renames; the object is closed afterwards whatever the result.
    bool Commit();

private:
    void Close(bool keepTarget);

    std::string m_target;
    std::string m_tempPath;
    int m_lock { -1 };
    int m_temp { -1 };
    bool m_created { false };
    bool m_failed { false };
};

// Open, Write and Commit in one step.
bool ReplaceFile(const std::wstring& path, std::string_view bytes);

// UTF-8 text without a leading byte-order mark, as wide text.
std::wstring DecodeUtf8Text(std::string_view bytes);

}  // namespace Veko::Utility
