// The per-process file cache: plain JSON files that components read and write again and again
// stay open for the life of the process. One CFileCache serves the whole process, however many
// libraries carry the SDK: the first to ask creates it and publishes its address in the
// process-wide block "FileCache<pid>"; the others find it there.
//
// Entries are keyed by the absolute path (made absolute against the current folder, "." and
// ".." steps removed; compared exactly, letter case included) and never removed. Each entry
// keeps an open input, which a later read parses again from the file's start; an input whose
// file was replaced since (by a rename) is reopened. A write goes to a temporary file beside
// the target and is renamed over it, so a crash never leaves half a file.
//
// Threads: reads and existence checks take the read lock, writes the write lock, so a read and
// a write may run at once. The entry map is guarded by its own lock, held only for one look-up
// or insertion. An entry's input is touched only under the read lock, its output only under
// the write lock. Lock order: the read or write lock, then the map lock.
//
// The object's virtual functions live in the library that created it; the SDK's libraries stay
// loaded until the process ends, and so does the cache.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "sdk/core/Mutex.h"
#include "sdk/core/RecMutex.h"
#include "sdk/json/value.h"

namespace platform {
class FileReplacement;
}

namespace Veko::Utility {

class FileCacheInput;

class CFileCacheInfo {
public:
    CFileCacheInfo();
    virtual ~CFileCacheInfo();
    CFileCacheInfo(const CFileCacheInfo&) = delete;
    CFileCacheInfo& operator=(const CFileCacheInfo&) = delete;

    bool HasInput() const { return m_input != nullptr; }
    bool HasOutput() const { return m_output != nullptr; }
    // The whole file from its start, decoded from UTF-8 (a byte-order mark skipped).
    bool ReadText(std::wstring& text) const;
    // The same file as its bytes, byte-order mark and all.
    bool ReadBytes(std::string& bytes) const;
    // Writes the text in UTF-8 without byte-order mark in place of the file. The output is
    // used up: the next OpenForWrite prepares another.
    bool WriteText(const std::wstring& text);
    // The same with the text's UTF-8 bytes as they are.
    bool WriteBytes(const std::string& bytes);

private:
    friend class CFileCache;

    std::unique_ptr<FileCacheInput> m_input;
    std::unique_ptr<platform::FileReplacement> m_output;
};

class CFileCache {
public:
    CFileCache();
    virtual ~CFileCache();
    CFileCache(const CFileCache&) = delete;
    CFileCache& operator=(const CFileCache&) = delete;

    virtual CFileCacheInfo* CreateInfo();

    // The entry with its input ready at the file's start, or null when the file is missing or
    // cannot be opened (a missing file creates no entry). Callers hold ReadLock() while they
    // use the entry.
    CFileCacheInfo* OpenForRead(const std::wstring& path);
    // The entry with an output ready, or null for an empty path. The entry has no output when
    // the file cannot be written. Callers hold WriteLock() while they use the entry.
    CFileCacheInfo* OpenForWrite(const std::wstring& path);
    // True when the entry of the path exists with an input.
    bool HasInput(const std::wstring& path);

    RecMutex& ReadLock() { return m_readLock; }
    RecMutex& WriteLock() { return m_writeLock; }

    // The key of a path: absolute, "." and ".." steps removed. Empty for an empty path.
    static std::wstring FullPath(const std::wstring& path);

private:
    CFileCacheInfo* Find(const std::wstring& key);
    // The entry now under the key: `info` when there was none, else the one already there.
    CFileCacheInfo* Insert(const std::wstring& key, std::unique_ptr<CFileCacheInfo> info);

    RecMutex m_readLock;
    RecMutex m_writeLock;
    Mutex m_mapLock;
    std::map<std::wstring, std::unique_ptr<CFileCacheInfo>> m_entries;
};

// The process's cache, found or created on the first call in each library.
CFileCache* GetFileCache();
bool FileCacheHasEntry(const std::wstring& path);
// True when the file was parsed into `value` (which then holds what the reader built, also
// on a parse error). A missing file gives false and leaves `value` as it was.
bool ReadFileCache(const std::wstring& path, Json::Value& value);
// Writes the value's indented JSON text; true when the file now holds exactly that text.
bool WriteFileCache(const Json::Value& value, const std::wstring& path);

}  // namespace Veko::Utility
