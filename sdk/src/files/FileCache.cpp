#include "sdk/files/FileCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>

#include "FileIo.h"
#include "JsonFileLimits.h"
#include "platform/codec.h"
#include "platform/file_replace.h"
#include "platform/sync.h"
#include "sdk/core/Lock.h"
#include "sdk/json/reader.h"
#include "sdk/json/writer.h"

namespace Veko::Utility {

// An open descriptor of the file as it was when opened.
class FileCacheInput {
public:
    ~FileCacheInput()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    static std::unique_ptr<FileCacheInput> Open(const std::string& path)
    {
        // Without O_NONBLOCK a FIFO's open waits for a writer; only a regular file is kept.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            return nullptr;
        auto input = std::make_unique<FileCacheInput>();
        input->m_fd = fd;
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
            return nullptr;
        input->m_device = st.st_dev;
        input->m_inode = st.st_ino;
        return input;
    }

    // False once the path names another file (a rewrite renamed a new one over it). A path
    // that is gone keeps its open file, as a file held open on Windows could not be deleted.
    bool StillNames(const std::string& path) const
    {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0)
            return true;
        return st.st_dev == m_device && st.st_ino == m_inode;
    }

    bool Read(std::string& bytes) const { return ReadWholeFd(m_fd, bytes, kMaxJsonFileBytes); }

private:
    int m_fd { -1 };
    dev_t m_device {};
    ino_t m_inode {};
};

CFileCacheInfo::CFileCacheInfo() = default;
CFileCacheInfo::~CFileCacheInfo() = default;

bool CFileCacheInfo::ReadText(std::wstring& text) const
{
    std::string bytes;
    if (!ReadBytes(bytes))
        return false;
    text = DecodeUtf8Text(bytes);
    return true;
}

bool CFileCacheInfo::ReadBytes(std::string& bytes) const
{
    return m_input && m_input->Read(bytes);
}

bool CFileCacheInfo::WriteText(const std::wstring& text)
{
    return WriteBytes(platform::WideToUtf8(text));
}

bool CFileCacheInfo::WriteBytes(const std::string& bytes)
{
    if (!m_output)
        return false;
    const std::unique_ptr<platform::FileReplacement> output = std::move(m_output);
    return output->Write(bytes) && output->Commit();
}

CFileCache::CFileCache() = default;
CFileCache::~CFileCache() = default;

CFileCacheInfo* CFileCache::CreateInfo()
{
    return new CFileCacheInfo;
}

std::wstring CFileCache::FullPath(const std::wstring& path)
{
    if (path.empty())
        return {};
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(NativePath(path), error);
    if (error)
        return {};
    return platform::Utf8ToWide(absolute.lexically_normal().native());
}

CFileCacheInfo* CFileCache::Find(const std::wstring& key)
{
    LockT<Mutex> lock(m_mapLock);
    const auto it = m_entries.find(key);
    return it == m_entries.end() ? nullptr : it->second.get();
}

CFileCacheInfo* CFileCache::Insert(const std::wstring& key, std::unique_ptr<CFileCacheInfo> info)
{
    LockT<Mutex> lock(m_mapLock);
    auto& slot = m_entries[key];
    if (!slot)
        slot = std::move(info);
    return slot.get();
}

CFileCacheInfo* CFileCache::OpenForRead(const std::wstring& path)
{
    LockT<RecMutex> lock(m_readLock);
    const std::wstring key = FullPath(path);
    if (key.empty())
        return nullptr;
    const std::string native = NativePath(key);
    CFileCacheInfo* entry = Find(key);
    if (entry && entry->m_input && entry->m_input->StillNames(native))
        return entry;
    std::unique_ptr<FileCacheInput> input = FileCacheInput::Open(native);
    if (!input) {
        if (entry)
            entry->m_input.reset();
        return nullptr;
    }
    if (!entry)
        entry = Insert(key, std::unique_ptr<CFileCacheInfo>(CreateInfo()));
    entry->m_input = std::move(input);
    return entry;
}

CFileCacheInfo* CFileCache::OpenForWrite(const std::wstring& path)
{
    LockT<RecMutex> lock(m_writeLock);
    const std::wstring key = FullPath(path);
    if (key.empty())
        return nullptr;
    CFileCacheInfo* entry = Find(key);
    if (entry && entry->m_output)
        return entry;
    auto output = std::make_unique<platform::FileReplacement>();
    const bool opened = output->Open(NativePath(key));
    if (!entry)
        entry = Insert(key, std::unique_ptr<CFileCacheInfo>(CreateInfo()));
    if (opened)
        entry->m_output = std::move(output);
    return entry;
}

bool CFileCache::HasInput(const std::wstring& path)
{
    LockT<RecMutex> lock(m_readLock);
    const std::wstring key = FullPath(path);
    if (key.empty())
        return false;
    const CFileCacheInfo* entry = Find(key);
    return entry && entry->HasInput();
}

namespace {

// A 64-bit address in a block the size of a pointer; the first library to publish wins.
CFileCache* FindOrCreateProcessCache()
{
    const std::wstring name = L"FileCache" + std::to_wstring(::getpid());
    if (HANDLE block = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, name.c_str())) {
        CFileCache* found = nullptr;
        if (void* view = MapViewOfFile(block, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(std::uintptr_t))) {
            found = reinterpret_cast<CFileCache*>(
                std::atomic_ref<std::uintptr_t>(*static_cast<std::uintptr_t*>(view)).load());
            UnmapViewOfFile(view);
        }
        CloseHandle(block);
        if (found)
            return found;
    }

    // The block's handle stays open until the process ends, so later libraries find it.
    HANDLE block = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                      static_cast<DWORD>(sizeof(std::uintptr_t)), name.c_str());
    void* view = block ? MapViewOfFile(block, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(std::uintptr_t)) : nullptr;
    auto* mine = new CFileCache;
    if (!view)
        return mine;  // no block: this library keeps a cache of its own
    std::uintptr_t expected = 0;
    std::atomic_ref<std::uintptr_t> slot(*static_cast<std::uintptr_t*>(view));
    CFileCache* cache = mine;
    if (!slot.compare_exchange_strong(expected, reinterpret_cast<std::uintptr_t>(mine))) {
        delete mine;
        cache = reinterpret_cast<CFileCache*>(expected);
    }
    UnmapViewOfFile(view);
    return cache;
}

}  // namespace

CFileCache* GetFileCache()
{
    static CFileCache* const cache = FindOrCreateProcessCache();
    return cache;
}

bool FileCacheHasEntry(const std::wstring& path)
{
    CFileCache* cache = GetFileCache();
    return cache && cache->HasInput(path);
}

bool ReadFileCache(const std::wstring& path, Json::Value& value)
{
    CFileCache* cache = GetFileCache();
    if (!cache)
        return false;
    LockT<RecMutex> lock(cache->ReadLock());
    CFileCacheInfo* entry = cache->OpenForRead(path);
    std::string bytes;
    if (!entry || !entry->ReadBytes(bytes))
        return false;
    const std::string_view text = WithoutByteOrderMark(bytes);
    Json::Reader reader;
    return reader.parseUtf8(text.data(), text.data() + text.size(), value);
}

bool WriteFileCache(const Json::Value& value, const std::wstring& path)
{
    CFileCache* cache = GetFileCache();
    if (!cache)
        return false;
    LockT<RecMutex> lock(cache->WriteLock());
    CFileCacheInfo* entry = cache->OpenForWrite(path);
    if (!entry || !entry->HasOutput())
        return false;
    Json::StyledWriter writer;
    return entry->WriteBytes(writer.writeUtf8(value));
}

}  // namespace Veko::Utility
