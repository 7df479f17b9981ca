#include "series/HisDataCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <mutex>
#include <new>
#include <set>

#include "platform/codec.h"
#include "platform/paths.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/json/reader.h"
#include "sdk/json/writer.h"
#include "tables/MarketTable.h"
#include "series/SeriesMerge.h"

namespace Veko {

namespace {

using Guard = std::lock_guard<Utility::RecMutex>;
using ReadStatus = HisReadStatus;
using Utility::VirDate;

constexpr char Magic[8] = { 'V', 'e', 'k', 'o', 'H', 'i', 's', '\0' };
constexpr std::size_t HeaderSize = HisFileHeader::Size;
// No history file grows this large; a larger one is not read into memory.
constexpr std::uint64_t MaxFileSize = std::uint64_t { 1 } << 30;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

std::string Narrow(const std::wstring& path) { return platform::WideToUtf8(path); }

bool ReadAt(int fd, std::uint8_t* out, std::size_t size, off_t offset)
{
    while (size > 0) {
        const ssize_t n = ::pread(fd, out, size, offset);
        if (n <= 0) return false;
        out += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
    return true;
}

// The file's first `head.size()` bytes, fewer when it is shorter (`head` shrinks to what was
// read), and, when `rest` is given, every byte after them. A file that is not there is Missing; one
// that is there but cannot be opened or read, or is larger than MaxFileSize, is Failed, and the
// caller must not write over it. Memory that cannot be had is a failed read too, never an exception.
ReadStatus ReadFile(const std::wstring& path, Bytes& head, Bytes* rest)
try {
    if (path.empty()) return ReadStatus::Missing;
    FileDescriptor fd(::open(Narrow(path).c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return ReadStatus::Failed;
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size > MaxFileSize) return ReadStatus::Failed;
    head.resize(static_cast<std::size_t>(std::min<std::uint64_t>(size, head.size())));
    if (!ReadAt(fd.get(), head.data(), head.size(), 0)) return ReadStatus::Failed;
    if (!rest) return ReadStatus::Read;
    rest->resize(static_cast<std::size_t>(size - head.size()));
    return ReadAt(fd.get(), rest->data(), rest->size(), static_cast<off_t>(head.size())) ? ReadStatus::Read : ReadStatus::Failed;
} catch (const std::bad_alloc&) {
    return ReadStatus::Failed;
}

// Data subfolders already looked up (and so made), by installation and relative name: without
// it every read and save walks the folder's path once more. A remembered folder that has been
// removed since holds no file for a read, and a write makes it again (FolderMemo::Restore).
class FolderMemo {
public:
    static FolderMemo& Instance()
    {
        static FolderMemo* memo = new FolderMemo;
        return *memo;
    }

    std::wstring Resolve(const std::wstring& relative)
    {
        std::wstring key = platform::GetProgramFolder();
        key += L'\0';
        key += relative;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (const auto found = m_folders.find(key); found != m_folders.end()) return found->second;
        }
        std::wstring folder = MarketTable::GetDataSubfolder(relative);
        if (folder.empty()) return folder;
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_folders.size() >= Capacity) m_folders.clear();
        m_folders.emplace(std::move(key), folder);
        return folder;
    }

    // Makes a remembered folder again; false for a folder it never gave out.
    bool Restore(const std::wstring& folder)
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (std::erase_if(m_folders, [&folder](const auto& entry) { return entry.second == folder; }) == 0) return false;
        }
        return CreateDirectories(folder);
    }

private:
    static constexpr std::size_t Capacity = 4096;
    std::mutex m_lock;
    std::map<std::wstring, std::wstring> m_folders;
};

std::string TemporaryPath(const std::string& target) { return target + ".tmp"; }

int CreateTemporary(const std::wstring& path, const std::string& temporary)
{
    const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
    int fd = ::open(temporary.c_str(), flags, 0644);
    if (fd < 0 && errno == ENOENT && FolderMemo::Instance().Restore(path.substr(0, path.rfind(L'/'))))
        fd = ::open(temporary.c_str(), flags, 0644);
    return fd;
}

// Header and body into a temporary file of exactly that length, in one call where the system
// allows; nothing is left behind when it fails.
bool WriteTemporary(const std::wstring& path, const std::string& temporary, const Bytes& header, const std::uint8_t* body,
                    std::size_t bodySize)
{
    FileDescriptor fd(CreateTemporary(path, temporary));
    if (fd.get() < 0) return false;
    iovec parts[2] { { const_cast<std::uint8_t*>(header.data()), header.size() },
                     { const_cast<std::uint8_t*>(body), bodySize } };
    bool ok = true;
    for (iovec* part = parts; ok && part != std::end(parts);) {
        const ssize_t n = ::writev(fd.get(), part, static_cast<int>(std::end(parts) - part));
        if (n <= 0) {
            ok = false;
            break;
        }
        // A part may go out in pieces.
        auto left = static_cast<std::size_t>(n);
        for (; part != std::end(parts) && left >= part->iov_len; ++part) left -= part->iov_len;
        if (part != std::end(parts)) {
            part->iov_base = static_cast<std::uint8_t*>(part->iov_base) + left;
            part->iov_len -= left;
        }
    }
    ok = ::close(fd.release()) == 0 && ok;
    if (!ok) std::remove(temporary.c_str());
    return ok;
}

bool PutInPlace(const std::string& temporary, const std::string& target)
{
    if (std::rename(temporary.c_str(), target.c_str()) == 0) return true;
    std::remove(temporary.c_str());
    return false;
}

enum class Placed { Done, TargetExists, Failed };

// Like PutInPlace, but an existing target stays untouched. A file system that cannot refuse to
// replace answers TargetExists too, so the caller takes the usual way. The temporary file goes
// unless it was put in place.
Placed PutInPlaceIfAbsent(const std::string& temporary, const std::string& target)
{
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return Placed::Done;
    const bool exists = errno == EEXIST || errno == EINVAL || errno == ENOSYS;
    std::remove(temporary.c_str());
    return exists ? Placed::TargetExists : Placed::Failed;
}

// Writes header and body through a temporary file and puts it in place, so a failure or a crash
// of the program mid-write never costs the stored file. Nothing is synced to disk: a power loss
// may still cost it.
bool ReplaceFile(const std::wstring& path, const Bytes& header, const std::uint8_t* body, std::size_t bodySize)
{
    const std::string target = Narrow(path);
    const std::string temporary = TemporaryPath(target);
    return WriteTemporary(path, temporary, header, body, bodySize) && PutInPlace(temporary, target);
}

bool HasMagic(const Bytes& bytes) { return bytes.size() >= sizeof Magic && std::memcmp(bytes.data(), Magic, sizeof Magic) == 0; }

void PutInt32(Bytes& header, std::size_t offset, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) header[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// UTF-16LE, cut to leave room for the NUL that the zero fill provides.
void PutText(Bytes& header, std::size_t offset, const std::wstring& text, std::size_t units)
{
    std::string bytes = platform::WideToUtf16LE(text);
    bytes.resize(std::min(bytes.size(), (units - 1) * 2));
    std::memcpy(header.data() + offset, bytes.data(), bytes.size());
}

bool IsSafePart(const std::wstring& text)
{
    return text.find_first_of(std::wstring(L"/\\\0", 3)) == std::wstring::npos && text.find(L"..") == std::wstring::npos;
}

Json::Value ParseInfo(const std::wstring& text)
{
    Json::Value value;
    if (text.empty()) return value;
    Json::Reader reader;
    if (!reader.parse(text, value)) return Json::Value();
    return value;
}

// Nothing known is written as no information at all.
std::wstring InfoText(const Json::Value& info)
{
    if (info.isNull()) return {};
    Json::FastWriter writer;
    std::wstring text = writer.write(info);
    while (!text.empty() && text.back() == L'\n') text.pop_back();
    return text;
}

Bytes MergedPoints(const Bytes& stored, const Bytes& arriving, bool preferNewer)
{
    auto points = DecodeRecords<TrendPoint>(stored);
    MergeTrendPoints(points, DecodeRecords<TrendPoint>(arriving), preferNewer);
    return EncodeRecords(points);
}

bool FileExists(const std::wstring& path)
{
    struct stat info {};
    return !path.empty() && ::stat(Narrow(path).c_str(), &info) == 0;
}

std::uint64_t FileSize(const std::wstring& path)
{
    struct stat info {};
    return ::stat(Narrow(path).c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

}  // namespace

// ---- save queue and thread ------------------------------------------------------------------

void HisSaveQueue::Push(const DataKey& key)
{
    std::lock_guard<Utility::Monitor<Utility::RecMutex>> guard(m_monitor);
    if (m_closed) return;
    m_keys.push_back(key);
    m_monitor.notify();
}

DataKey HisSaveQueue::Pop()
{
    std::lock_guard<Utility::Monitor<Utility::RecMutex>> guard(m_monitor);
    while (!m_closed && (m_keys.empty() || m_held)) m_monitor.wait();
    if (m_closed) return DataKey();
    DataKey key = std::move(m_keys.front());
    m_keys.pop_front();
    return key;
}

void HisSaveQueue::Close()
{
    std::lock_guard<Utility::Monitor<Utility::RecMutex>> guard(m_monitor);
    m_closed = true;
    m_monitor.notifyAll();
}

void HisSaveQueue::HoldForTesting()
{
    std::lock_guard<Utility::Monitor<Utility::RecMutex>> guard(m_monitor);
    m_held = true;
}

void HisSaveQueue::Reopen()
{
    std::lock_guard<Utility::Monitor<Utility::RecMutex>> guard(m_monitor);
    m_closed = false;
}

std::vector<DataKey> HisSaveQueue::TakeAll()
{
    std::lock_guard<Utility::Monitor<Utility::RecMutex>> guard(m_monitor);
    std::vector<DataKey> keys;
    std::set<DataKey> seen;
    for (DataKey& key : m_keys) {
        if (seen.insert(key).second) keys.push_back(std::move(key));
    }
    m_keys.clear();
    return keys;
}

void HisDataSaveThread::run()
{
    while (m_running) {
        const DataKey key = m_cache.SaveQueue().Pop();
        if (key.Stock.MarketID >= 0) m_cache.SaveSeries(key);
    }
}

bool HisDataCache::StartSaveThread()
{
    Guard guard(m_saveThreadLock);
    if (m_saveThread) StopSaveThread();
    m_saveQueue.Reopen();
    m_saveThread = new HisDataSaveThread(*this);
    m_saveThreadControl = m_saveThread->Start();
    return static_cast<bool>(m_saveThread);
}

void HisDataCache::StopSaveThread()
{
    Guard guard(m_saveThreadLock);
    if (!m_saveThread) return;
    m_saveThread->Stop();
    m_saveQueue.Close();
    m_saveThreadControl.Join();
    m_saveThread = nullptr;
    // Merged history must reach the disk even when the stop comes before its turn.
    for (const DataKey& key : m_saveQueue.TakeAll()) {
        if (key.Stock.MarketID >= 0) SaveSeries(key);
    }
}

// ---- file primitives ------------------------------------------------------------------------

bool HisDataCache::IsHisFileKind(const DataKey& key) { return key.IsKLine() || key.IsHisTrend(); }

std::wstring HisDataCache::HisFilePath(const DataKey& key)
{
    const std::wstring& code = key.Stock.VKCode;
    if (code.empty() || !IsSafePart(code) || !IsSafePart(key.DataType) || !IsSafePart(key.Date)) return {};
    std::wstring folder = std::to_wstring(key.Stock.MarketID);
    std::wstring file = code + L".his";
    if (key.IsHisTrend()) {
        folder += L"/HisTrend/" + code;
        file = key.Date + L".his";
    } else if (key.IsKLine()) {
        static const std::map<std::wstring, std::wstring> folders {
            { L"KLine_Day", L"Day" }, { L"KLine_Hour", L"Hour" }, { L"KLine_5Min", L"5Min" }, { L"KLine_Min", L"Min" }
        };
        const auto found = folders.find(key.GetBaseKey().DataType);
        if (found == folders.end()) return {};
        folder += L"/" + found->second;
    } else {
        return {};
    }
    folder = FolderMemo::Instance().Resolve(folder);
    if (folder.empty()) return {};
    return folder + L"/" + file;
}

std::wstring HisDataCache::ReadHisInfo(const std::wstring& path) { return ReadInfo(path, nullptr); }

namespace {

// A history file's header and, when `rest` is given, its body; false unless the file was read
// and starts with a whole header of ours (a short or foreign file reads as empty).
bool ReadHisFile(const std::wstring& path, Bytes& header, Bytes* rest, ReadStatus* status)
{
    header.resize(HeaderSize);
    const ReadStatus read = ReadFile(path, header, rest);
    if (status) *status = read;
    return read == ReadStatus::Read && header.size() == HeaderSize && HasMagic(header);
}

// A whole header made from the key and the information text.
Bytes KeyHeader(const DataKey& key, const std::wstring& info)
{
    Bytes header(HeaderSize, 0);
    std::memcpy(header.data(), Magic, sizeof Magic);
    PutInt32(header, HisFileHeader::VersionOffset, 1);
    PutInt32(header, HisFileHeader::MarketIdOffset, key.Stock.MarketID);
    PutText(header, HisFileHeader::CodeOffset, key.Stock.VKCode, HisFileHeader::FieldUnits);
    PutText(header, HisFileHeader::DataTypeOffset, key.DataType, HisFileHeader::FieldUnits);
    PutText(header, HisFileHeader::DateOffset, key.Date, HisFileHeader::FieldUnits);
    PutText(header, HisFileHeader::InfoOffset, info, HisFileHeader::InfoUnits);
    return header;
}

// Room is left for the terminating NUL.
bool FitsInfo(const std::wstring& info) { return platform::WideToUtf16LE(info).size() / 2 < HisFileHeader::InfoUnits; }

}  // namespace

std::wstring HisDataCache::ReadInfo(const std::wstring& path, ReadStatus* status)
{
    Bytes header;
    if (!ReadHisFile(path, header, nullptr, status)) return {};
    std::u16string units;
    for (std::size_t i = 0; i < HisFileHeader::InfoUnits; ++i) {
        const std::size_t at = HisFileHeader::InfoOffset + 2 * i;
        const auto unit = static_cast<char16_t>(header[at] | (header[at + 1] << 8));
        if (unit == 0) break;
        units += unit;
    }
    return platform::Utf16ToWide(units);
}

Bytes HisDataCache::ReadHisBody(const std::wstring& path) { return ReadBody(path, nullptr); }

Bytes HisDataCache::ReadBody(const std::wstring& path, ReadStatus* status)
{
    Bytes header;
    Bytes body;
    if (!ReadHisFile(path, header, &body, status)) return {};
    return body;
}

bool HisDataCache::WriteHisHeader(const DataKey& key, const std::wstring& info)
try {
    const std::wstring path = HisFilePath(key);
    if (path.empty() || !FitsInfo(info)) return false;
    // The stored body stays; a file that cannot be read is left as it is.
    Bytes stored(HeaderSize);
    Bytes body;
    if (ReadFile(path, stored, &body) == ReadStatus::Failed) return false;
    return ReplaceFile(path, KeyHeader(key, info), body.data(), body.size());
} catch (const std::bad_alloc&) {
    return false;
}

bool HisDataCache::WriteHisBody(const std::wstring& path, const Bytes& body) { return WriteBody(path, body, false); }

namespace {

// The header a body is written under: the stored file's, or zeros, marked as ours. False when
// the stored file is there but cannot be read: writing would lose its header.
bool BodyHeader(const std::wstring& path, bool readStored, Bytes& header)
{
    header.assign(HeaderSize, 0);
    if (readStored) {
        Bytes stored(HeaderSize);
        if (ReadFile(path, stored, nullptr) == ReadStatus::Failed) return false;
        std::copy(stored.begin(), stored.end(), header.begin());
    }
    std::memcpy(header.data(), Magic, sizeof Magic);
    PutInt32(header, HisFileHeader::VersionOffset, 1);
    return true;
}

}  // namespace

bool HisDataCache::WriteBody(const std::wstring& path, const Bytes& body, bool expectNoFile)
try {
    if (path.empty()) return false;
    Bytes header;
    // The file ends with the new body, so no older records linger behind a shorter one.
    if (!expectNoFile) return BodyHeader(path, true, header) && ReplaceFile(path, header, body.data(), body.size());

    // No stored header to keep, unless a file turns up in the meantime: then it is kept as above.
    const std::string target = Narrow(path);
    const std::string temporary = TemporaryPath(target);
    BodyHeader(path, false, header);
    if (!WriteTemporary(path, temporary, header, body.data(), body.size())) return false;
    const Placed placed = PutInPlaceIfAbsent(temporary, target);
    if (placed != Placed::TargetExists) return placed == Placed::Done;
    return BodyHeader(path, true, header) && ReplaceFile(path, header, body.data(), body.size());
} catch (const std::bad_alloc&) {
    return false;
}

// ---- the cache ------------------------------------------------------------------------------

HisDataCache& HisDataCache::Instance()
{
    // Never destroyed: the save thread and late callers may still use it while the process ends.
    static HisDataCache* cache = new HisDataCache;
    return *cache;
}

Bytes HisDataCache::LoadBody(const DataKey& key)
{
    ReadStatus status = ReadStatus::Read;
    Bytes body = ReadBody(HisFilePath(key), &status);
    // Only cached series are saved; a history-trend day is read anew each time.
    const bool saved = !key.IsHisTrend();
    if (saved && status == ReadStatus::Missing)
        m_noFileKeys.insert(key);
    else
        m_noFileKeys.erase(key);
    if (saved && status == ReadStatus::Failed)
        m_unreadKeys.insert(key);
    else
        m_unreadKeys.erase(key);
    return body;
}

const DataKey& HisDataCache::FileKeyOf(const DataKey& key) const
{
    if (const auto data = m_seriesData.find(key); data != m_seriesData.end()) return data->first;
    if (const auto info = m_seriesInfo.find(key); info != m_seriesInfo.end()) return info->first;
    return key;
}

Json::Value HisDataCache::GetSeriesInfo(const DataKey& key)
{
    Guard guard(m_cacheLock);
    // A history-trend day is read from its file each time; one without a file lives in memory.
    if (key.IsHisTrend()) {
        const std::wstring path = HisFilePath(key);
        if (!path.empty()) return ParseInfo(ReadHisInfo(path));
    }
    const auto found = m_seriesInfo.find(key);
    if (found != m_seriesInfo.end()) return found->second;
    if (!IsHisFileKind(key)) return Json::Value();
    const DataKey fileKey = FileKeyOf(key);
    ReadStatus status = ReadStatus::Read;
    Json::Value info = ParseInfo(ReadInfo(HisFilePath(fileKey), &status));
    // Not kept when the file could not be read: a save would write the empty information over it.
    if (status != ReadStatus::Failed) m_seriesInfo[fileKey] = info;
    return info;
}

bool HisDataCache::SetSeriesInfo(const DataKey& key, const Json::Value& info)
{
    Guard guard(m_cacheLock);
    if (key.IsHisTrend() && !HisFilePath(key).empty()) return WriteHisHeader(key, InfoText(info));
    m_seriesInfo[FileKeyOf(key)] = info;
    return true;
}

void HisDataCache::GetSeries(const DataKey& key, Bytes& out)
{
    Guard guard(m_cacheLock);
    if (key.IsHisTrend() && !HisFilePath(key).empty()) {
        out = LoadBody(key);
        return;
    }
    const auto found = m_seriesData.find(key);
    if (found != m_seriesData.end()) {
        out = found->second;
        return;
    }
    if (!IsHisFileKind(key)) return;
    const DataKey fileKey = FileKeyOf(key);
    out = LoadBody(fileKey);
    m_seriesData[fileKey] = out;
}

std::size_t HisDataCache::CopySeries(const DataKey& key, void* buf, std::size_t len)
{
    Guard guard(m_cacheLock);
    const auto found = key.IsHisTrend() ? m_seriesData.end() : m_seriesData.find(key);
    if (found == m_seriesData.end()) {
        Bytes loaded;
        GetSeries(key, loaded);
        if (buf) std::memcpy(buf, loaded.data(), std::min(len, loaded.size()));
        return loaded.size();
    }
    const Bytes& series = found->second;
    if (buf) std::memcpy(buf, series.data(), std::min(len, series.size()));
    return series.size();
}

template <class Record>
void HisDataCache::MergeRoom<Record>::Trim()
{
    for (std::vector<Record>* room : { &held, &arriving, &merged }) {
        if (room->capacity() * sizeof(Record) > KeptBytes) std::vector<Record>().swap(*room);
    }
}

namespace {

// The series in its own buffer, merged with the arriving records through the kept room.
template <class Record, class Merge>
void MergeInPlace(Bytes& series, const Bytes& data, bool preferNewer, Merge merge, std::vector<Record>& held,
                  std::vector<Record>& arriving, std::vector<Record>& merged)
{
    DecodeRecordsInto(series, held);
    DecodeRecordsInto(data, arriving);
    merge(held, arriving, preferNewer, merged);
    EncodeRecordsInto(held, series);
}

}  // namespace

void HisDataCache::MergeSeries(const DataKey& key, const Bytes& data, int mode) { Merge(key, data, nullptr, mode); }

void HisDataCache::MergeSeries(const DataKey& key, Bytes&& data, int mode) { Merge(key, data, &data, mode); }

void HisDataCache::Merge(const DataKey& key, const Bytes& data, Bytes* handedOver, int mode)
{
    if (data.empty()) return;
    // Taken over whole where the series becomes the data; only read otherwise.
    const auto take = [&data, handedOver]() -> Bytes {
        if (handedOver) return std::move(*handedOver);
        return data;
    };
    Guard guard(m_cacheLock);
    const bool preferNewer = mode != 0;
    // A history-trend day without a file is merged in memory below, like any other series.
    if (const std::wstring path = key.IsHisTrend() ? HisFilePath(key) : std::wstring(); !path.empty()) {
        ReadStatus status = ReadStatus::Read;
        const Bytes body = ReadBody(path, &status);
        // A day that cannot be read is left as it is rather than replaced by the arriving points.
        if (status == ReadStatus::Failed) return;
        if (status == ReadStatus::Missing) {
            // A new day: its header and the points in one write.
            ReplaceFile(path, KeyHeader(key, L""), data.data(), data.size());
            return;
        }
        if (body.empty()) {
            WriteHisBody(path, data);
            return;
        }
        WriteHisBody(path, MergedPoints(body, data, preferNewer));
        return;
    }

    auto entry = m_seriesData.find(key);
    if (entry == m_seriesData.end()) {
        // Without the stored history the next save would replace the file with this data alone.
        const DataKey fileKey = FileKeyOf(key);
        entry = m_seriesData.emplace(fileKey, IsHisFileKind(key) ? LoadBody(fileKey) : Bytes()).first;
    }
    Bytes& series = entry->second;
    if (series.empty()) {
        series = take();
        if (key.IsKLine()) m_saveQueue.Push(key);
    } else if (key.IsTrend() || key.IsHisTrend()) {
        MergeInPlace<TrendPoint>(series, data, preferNewer,
                                 [](auto&... args) { MergeTrendPoints(args...); }, m_pointRoom.held,
                                 m_pointRoom.arriving, m_pointRoom.merged);
        m_pointRoom.Trim();
    } else if (key.IsKLine()) {
        MergeInPlace<KLineBar>(series, data, preferNewer, [](auto&... args) { MergeBarSeries(args...); },
                               m_barRoom.held, m_barRoom.arriving, m_barRoom.merged);
        m_barRoom.Trim();
        m_saveQueue.Push(key);
    } else if (key.IsTick()) {
        MergeInPlace<TickRecord>(series, data, preferNewer, [](auto&... args) { MergeTicks(args...); },
                                 m_tickRoom.held, m_tickRoom.arriving, m_tickRoom.merged);
        m_tickRoom.Trim();
    } else {
        series = take();
    }
}

void HisDataCache::ReplaceSeries(const DataKey& key, Bytes data)
{
    Guard guard(m_cacheLock);
    m_seriesData[key] = std::move(data);
    if (IsHisFileKind(key)) m_saveQueue.Push(key);
}

void HisDataCache::DropSeries(const DataKey& key, bool keepFile)
{
    Guard guard(m_cacheLock);
    const std::wstring path = keepFile || !IsHisFileKind(key) ? std::wstring() : HisFilePath(FileKeyOf(key));
    m_seriesInfo.erase(key);
    m_seriesData.erase(key);
    m_noFileKeys.erase(key);
    m_unreadKeys.erase(key);
    if (keepFile || !IsHisFileKind(key)) return;
    if (!path.empty()) std::remove(Narrow(path).c_str());
    if (key.IsHisTrend()) {
        Guard dateGuard(m_trendDateLock);
        m_trendDates.erase(key);
    }
}

void HisDataCache::ClearMarket(int marketId)
{
    Guard guard(m_cacheLock);
    std::erase_if(m_seriesInfo, [marketId](const auto& entry) { return entry.first.Stock.MarketID == marketId; });
    std::erase_if(m_seriesData, [marketId](const auto& entry) { return entry.first.Stock.MarketID == marketId; });
    std::erase_if(m_noFileKeys, [marketId](const DataKey& key) { return key.Stock.MarketID == marketId; });
    std::erase_if(m_unreadKeys, [marketId](const DataKey& key) { return key.Stock.MarketID == marketId; });
}

void HisDataCache::ForgetAll()
{
    {
        Guard guard(m_cacheLock);
        m_seriesInfo.clear();
        m_seriesData.clear();
        m_noFileKeys.clear();
        m_unreadKeys.clear();
    }
    Guard guard(m_trendDateLock);
    m_trendDates.clear();
}

void HisDataCache::ClearTrendDates(int marketId)
{
    Guard guard(m_trendDateLock);
    std::erase_if(m_trendDates, [marketId](const auto& entry) { return entry.first.Stock.MarketID == marketId; });
}

std::vector<DataKey> HisDataCache::ListKeys(const std::wstring& dataType)
{
    Guard guard(m_cacheLock);
    std::vector<DataKey> keys;
    for (const auto& entry : m_seriesData) {
        if (dataType.empty() || entry.first.DataType == dataType) keys.push_back(entry.first);
    }
    return keys;
}

void HisDataCache::SaveSeries(const DataKey& key)
{
    if (!IsHisFileKind(key)) return;
    Guard guard(m_cacheLock);
    // The file of the spelling the series was loaded under, whatever the case of the queued code.
    const DataKey fileKey = FileKeyOf(key);
    const std::wstring path = HisFilePath(fileKey);
    // A stored file that could not be read holds history this series lacks.
    if (path.empty() || m_unreadKeys.contains(key)) return;
    // Found missing when the series was loaded: most likely still so, which spares a look for it.
    bool expectNoFile = m_noFileKeys.contains(key);
    const auto data = m_seriesData.find(key);
    if (const auto info = m_seriesInfo.find(key); info != m_seriesInfo.end()) {
        const std::wstring text = InfoText(info->second);
        // The header is made whole from the key and the information, so with the series at hand
        // both go out in one write and the stored file need not be read.
        if (data != m_seriesData.end() && FitsInfo(text)) {
            if (ReplaceFile(path, KeyHeader(fileKey, text), data->second.data(), data->second.size()))
                m_noFileKeys.erase(key);
            return;
        }
        WriteHisHeader(fileKey, text);
        expectNoFile = false;
    }
    if (data != m_seriesData.end() && WriteBody(path, data->second, expectNoFile)) m_noFileKeys.erase(key);
}

// ---- trend requests -------------------------------------------------------------------------

void HisDataCache::SetTimeService(Utility::Handle<Interface::TimeServiceI> service)
{
    Guard guard(m_timeServiceLock);
    m_timeService = std::move(service);
}

VirDate HisDataCache::TradingDayOf(const DataKey& key)
{
    Utility::Handle<Interface::TimeServiceI> service;
    {
        Guard guard(m_timeServiceLock);
        service = m_timeService;
    }
    if (!service) service = Kernel::GetNamedService<Interface::TimeServiceI, L"TimeSvc">();
    if (!service) return VirDate();
    {
        MarketTable& table = MarketTable::Instance();
        Guard tableGuard(table.TableLock);
        if (!table.FindMarket(key.Stock.MarketID)) return VirDate();
    }
    const STKPTR& stock = key.Stock;
    VirDate day = service->GetMarketTime(stock).ToTradingDayTime(
        service->GetFridayExtension(stock), service->CrossesMidnight(stock), service->GetMarketEndMinutes(stock));
    day.Hour = day.Minute = day.Second = day.Millisecond = 0;
    return day;
}

void HisDataCache::RecordTrendRequest(const DataKey& key)
{
    const VirDate day = TradingDayOf(key);
    if (!day.IsValid()) return;
    Guard guard(m_trendDateLock);
    m_trendDates[key] = day;
}

bool HisDataCache::IsTrendRequestNeeded(const DataKey& key)
{
    if (!key.IsHisTrend()) return true;
    if (key.Param.empty()) {
        Guard guard(m_cacheLock);
        const std::wstring path = HisFilePath(key);
        if (FileExists(path) && FileSize(path) > HeaderSize + TrendPoint::Size) return false;
    }
    const VirDate today = TradingDayOf(key);
    Guard guard(m_trendDateLock);
    const auto found = m_trendDates.find(key);
    return found == m_trendDates.end() || CompareDateTime(found->second, today) < 0;
}

}  // namespace Veko
