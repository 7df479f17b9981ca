#include "log/XLogger.h"

#include <algorithm>
#include <climits>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/sync.h"
#include "sdk/codec/md5.h"
#include "sdk/util/Folders.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/MicroTime.h"
#include "sdk/util/TextFormat.h"

namespace fs = std::filesystem;

namespace Veko::Log {
namespace {

constexpr std::int32_t DefaultTotalSize = 0x200000;  // MiB: in effect no limit
constexpr std::uint32_t MiBShift = 20;

const Json::Value* Member(const Json::Value& configuration, std::wstring_view name)
{
    return configuration.isObject() ? configuration.find(name.data(), name.data() + name.size()) : nullptr;
}

// Levels are one byte; larger configured levels mean "everything".
unsigned char ReadLevel(const Json::Value& configuration)
{
    const Json::Value* member = Member(configuration, L"Level");
    if (!member || !member->isUInt64()) return 0;
    return static_cast<unsigned char>(std::min<std::uint64_t>(member->asUInt64(), 255));
}

std::int32_t ReadTotalSize(const Json::Value& configuration, std::int32_t maxaSize)
{
    if (Member(configuration, L"TotalSize")) return JsonGetInt(configuration, L"TotalSize", DefaultTotalSize);
    if (Member(configuration, L"LastN"))
        return static_cast<std::int32_t>(static_cast<std::int64_t>(JsonGetInt(configuration, L"LastN", 100)) * maxaSize);
    return DefaultTotalSize;
}

std::uint8_t ReadFlags(const Json::Value& configuration)
{
    std::uint8_t flags = 0;
    if (JsonGetBool(configuration, L"Verify", false)) flags |= LogVerify;
    if (JsonGetBool(configuration, L"Encrypt", false)) flags |= LogEncrypt;
    if (JsonGetBool(configuration, L"Sync", true)) flags |= LogSync;
    if (JsonGetBool(configuration, L"Binary", false)) flags |= LogBinary;
    if (JsonGetBool(configuration, L"Local", true)) flags |= LogLocal;
    if (JsonGetBool(configuration, L"Merge", false)) flags |= LogMerge;
    return flags;
}

// The local time of one second, kept per thread: most records share their second with the one
// before, and localtime_r is the dearest step of a line.
struct LocalSecond {
    std::int64_t second { LLONG_MIN };
    std::uint32_t date {};
    wchar_t stamp[18] {};  // "MM/DD/YY HH:MM:SS"
};

void PutTwoDigits(wchar_t* out, int value)
{
    out[0] = static_cast<wchar_t>(L'0' + value / 10 % 10);
    out[1] = static_cast<wchar_t>(L'0' + value % 10);
}

const LocalSecond& LocalSecondOf(std::int64_t milliseconds)
{
    thread_local LocalSecond cached;
    const std::int64_t second = milliseconds >= 0 ? milliseconds / 1000 : (milliseconds - 999) / 1000;
    if (second == cached.second) return cached;
    const std::time_t seconds = static_cast<std::time_t>(second);
    std::tm local {};
    localtime_r(&seconds, &local);
    cached.second = second;
    cached.date = static_cast<std::uint32_t>((local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday);
    wchar_t* out = cached.stamp;
    PutTwoDigits(out, local.tm_mon + 1);
    out[2] = L'/';
    PutTwoDigits(out + 3, local.tm_mday);
    out[5] = L'/';
    PutTwoDigits(out + 6, (local.tm_year + 1900) % 100);
    out[8] = L' ';
    PutTwoDigits(out + 9, local.tm_hour);
    out[11] = L':';
    PutTwoDigits(out + 12, local.tm_min);
    out[14] = L':';
    PutTwoDigits(out + 15, local.tm_sec);
    out[17] = L'\0';
    return cached;
}

std::uint32_t LocalDateOf(std::int64_t milliseconds) { return LocalSecondOf(milliseconds).date; }

void AppendHex(std::wstring& out, std::uint32_t value)
{
    wchar_t digits[8];
    int count = 0;
    do {
        digits[count++] = L"0123456789abcdef"[value & 0xF];
        value >>= 4;
    } while (value != 0);
    while (count > 0) out.push_back(digits[--count]);
}

void AppendDecimal(std::wstring& out, std::uint32_t value)
{
    wchar_t digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<wchar_t>(L'0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0) out.push_back(digits[--count]);
}

// The byte counter counts UTF-16 units, as the files were sized where they were first written.
std::size_t Utf16Length(const std::wstring& text)
{
    std::size_t units = text.size();
    for (wchar_t c : text)
        if (static_cast<std::uint32_t>(c) > 0xFFFF) ++units;
    return units;
}

}  // namespace

std::uint32_t ReadLoggerId(const Json::Value& configuration)
{
    const Json::Value* member = Member(configuration, L"Id");
    return member && member->isUInt() ? member->asUInt() : 0;
}

XLogger::XLogger(const Json::Value& configuration)
    : m_id(ReadLoggerId(configuration)),
      m_path(JsonGetWString(configuration, L"Path", platform::GetLogFolder())),
      m_name(JsonGetWString(configuration, L"Name", L"")),
      m_processId(GetCurrentProcessId()),
      m_level(ReadLevel(configuration)),
      m_flags(ReadFlags(configuration)),
      m_maxaSize(JsonGetInt(configuration, L"MaxaSize", 10)),
      m_totalSize(ReadTotalSize(configuration, JsonGetInt(configuration, L"MaxaSize", 10))),
      m_cipherKey(LogCipherKey::FromSettings())
{
}

XLogger::~XLogger() { XLogger::Close(); }

int XLogger::Open()
{
    CreateDirectoryPath(m_path);
    {
        std::lock_guard lock(m_fileLock);
        RotateFiles(LocalDateOf(Now()), LogRecordHeadSize);
    }
    if (!(m_flags & LogSync)) m_writer = std::thread([this] { WriterLoop(); });
    return 0;
}

void XLogger::Stop() { Close(); }

void XLogger::Write(unsigned char level, int tag, const std::wstring& module, const std::wstring& text,
                    const std::wstring& extra)
{
    if (level > m_level) return;
    if (m_closed.load(std::memory_order_relaxed)) return;
    LogRecord record = MakeRecord(level, tag, module, text, extra, false);
    WriteOrQueue(std::move(record));
}

void XLogger::WriteMade(unsigned char level, int tag, const std::wstring& module,
                        std::function<void(std::wstring& text, std::wstring& extra)> make)
{
    if (level > m_level) return;
    if (m_closed.load(std::memory_order_relaxed)) return;
    LogRecord record = MakeRecord(level, tag, module, std::wstring(), std::wstring(), false);
    record.make = std::move(make);
    WriteOrQueue(std::move(record));
}

void XLogger::WriteParts(unsigned char level, int tag, const std::wstring& module, Interface::LogLineParts&& parts)
{
    if (level > m_level) return;
    if (m_closed.load(std::memory_order_relaxed)) return;
    WriteMade(level, tag, module, JoinerOf(std::move(parts)));
}

std::function<void(std::wstring& text, std::wstring& extra)> XLogger::JoinerOf(Interface::LogLineParts&& parts)
{
    return [kept = std::move(parts).Kept()](std::wstring& text, std::wstring& extra) { kept.Join(text, extra); };
}

// A record is numbered where its place in the file is decided, so that the file's numbers rise
// line by line and a later run that appends goes on from the highest.
void XLogger::WriteOrQueue(LogRecord&& record)
{
    if (m_flags & LogSync) {
        record.Resolve();
        std::lock_guard order(m_syncOrder);
        record.sequence = ++m_sequence;
        WriteRecord(record, false);
    } else {
        m_queue.Push(std::move(record));
    }
}

LogRecord XLogger::MakeRecord(unsigned char level, int tag, const std::wstring& module, const std::wstring& text,
                              const std::wstring& extra, bool numbered)
{
    return LogRecord { Now(), numbered ? ++m_sequence : 0u, m_processId, GetCurrentThreadId(), level,
                       static_cast<std::uint32_t>(tag), module, text, extra, {} };
}

void XLogger::Close()
{
    if (m_closed.exchange(true)) return;
    if (m_writer.joinable()) {
        // Drain first: every record accepted before Close reaches the file.
        m_queue.Close();
        m_queue.WaitEmpty();
        m_queue.Stop();
        m_writer.join();
    } else {
        m_queue.Stop();
    }
    std::lock_guard lock(m_fileLock);
    CloseFile();
    m_finished = true;
}

void XLogger::WriterLoop()
{
    std::deque<LogRecord> batch;
    while (m_queue.TakeAll(batch)) {
        for (LogRecord& record : batch) {
            record.Resolve();
            record.sequence = ++m_sequence;
            WriteRecord(record, true);
        }
        batch.clear();
        // Lets the next records gather into one batch; Stop cuts the pause short.
        m_queue.WaitStopped(std::chrono::milliseconds(5));
    }
}

std::int64_t XLogger::Now() const { return GetTimeMicroseconds(false) / 1000; }

std::wstring XLogger::FormatLine(const LogRecord& record) const
{
    const LocalSecond& second = LocalSecondOf(record.time);
    std::wstring line;
    line.reserve(64 + record.module.size() + record.text.size());
    line.append(second.stamp, 17);
    const int milliseconds = static_cast<int>(((record.time % 1000) + 1000) % 1000);
    line.push_back(L'.');
    line.push_back(static_cast<wchar_t>(L'0' + milliseconds / 100));
    line.push_back(static_cast<wchar_t>(L'0' + milliseconds / 10 % 10));
    line.push_back(static_cast<wchar_t>(L'0' + milliseconds % 10));
    line.push_back(L' ');
    AppendHex(line, record.processId);
    line.push_back(L'.');
    AppendHex(line, record.threadId);
    line.push_back(L' ');
    line += record.module;
    line += L" L";
    AppendDecimal(line, record.level);
    line += L" T";
    AppendDecimal(line, record.tag);
    line += L" [ ";
    line += record.text;
    if (!(m_flags & LogVerify)) return line;

    const std::string bytes = platform::WideToUtf16LE(line);
    const std::string digest = Utility::Md5Hex(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return std::wstring(digest.begin(), digest.end()) + L" " + line;
}

std::wstring XLogger::MakeFileName(std::uint32_t date, std::int32_t index) const
{
    const int year = static_cast<int>(date / 10000);
    const int month = static_cast<int>(date / 100 % 100);
    const int day = static_cast<int>(date % 100);
    std::wstring name = m_path + L"/" + m_name + L"_";
    name += index != 0 ? FormatText(L"%04d%02d%02d_%d", year, month, day, index) : FormatText(L"%04d%02d%02d", year, month, day);
    name += (m_flags & LogEncrypt) ? L".vkl" : L".log";
    return name;
}

std::vector<LogFileEntry> XLogger::ListLogFiles() const
{
    const std::wstring prefix = m_name + L"_";
    const std::wstring extension = (m_flags & LogEncrypt) ? L".vkl" : L".log";
    std::vector<LogFileEntry> entries;
    std::error_code error;
    for (fs::directory_iterator it(platform::ToFileSystemPath(m_path), error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        const std::wstring name = platform::Utf8ToWide(it->path().filename().string());
        if (name.size() < prefix.size() + extension.size()) continue;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        if (name.compare(name.size() - extension.size(), extension.size(), extension) != 0) continue;

        const std::wstring rest = name.substr(prefix.size(), name.size() - prefix.size() - extension.size());
        const std::size_t split = rest.find(L'_');
        LogFileEntry entry;
        entry.date = static_cast<std::uint32_t>(WStringToInt(rest.substr(0, split)));
        entry.index = split == std::wstring::npos ? 0 : WStringToInt(rest.substr(split + 1));
        const std::uintmax_t size = it->file_size(error);
        entry.size = error ? 0 : size;
        error.clear();
        entries.push_back(entry);
    }
    std::stable_sort(entries.begin(), entries.end(), [](const LogFileEntry& a, const LogFileEntry& b) {
        return a.date != b.date ? a.date < b.date : a.index < b.index;
    });
    return entries;
}

void XLogger::WriteRecord(const LogRecord& record, bool flush)
{
    std::string bytes;
    std::uint64_t counted = 0;
    if (m_flags & LogBinary) {
        std::string body = record.Serialize();
        if (m_flags & LogEncrypt) body = EncryptLogBody(body, m_cipherKey);
        bytes = MakeRecordHead(record.sequence, m_flags, static_cast<std::uint32_t>(body.size())) + body;
        counted = bytes.size();
    } else {
        const std::wstring line = FormatLine(record);
        bytes = platform::WideToGbk(line);
        bytes += "\r\n";
        counted = Utf16Length(line) + 2;
        flush = true;
    }

    std::lock_guard lock(m_fileLock);
    if (m_finished) return;
    RotateFiles(LocalDateOf(record.time), counted);
    if (!m_fileOpen) return;
    std::fwrite(bytes.data(), 1, bytes.size(), m_file);
    m_bytesWritten += static_cast<std::uint32_t>(counted);
    if (flush) std::fflush(m_file);
}

void XLogger::RotateFiles(std::uint32_t date, std::uint64_t bytes)
{
    const auto limit = static_cast<std::uint32_t>(m_maxaSize);
    if (m_fileOpen && date == m_fileDate && (m_bytesWritten + bytes) >> MiBShift <= limit) return;
    CloseFile();

    std::vector<LogFileEntry> candidates = ListLogFiles();
    std::int32_t index = 0;
    bool append = false;
    if (!candidates.empty() && candidates.back().date == date) {
        const LogFileEntry& newest = candidates.back();
        if ((m_flags & LogMerge) && (newest.size + bytes) >> MiBShift <= limit) {
            index = newest.index;
            append = true;
            candidates.pop_back();
        } else {
            index = newest.index + 1;
        }
    }
    DeleteOldFiles(candidates);

    m_fileDate = date;
    const std::wstring fileName = MakeFileName(date, index);
    if (append) m_sequence = LastSequenceInFile(fileName);
    OpenFile(fileName);
}

void XLogger::DeleteOldFiles(const std::vector<LogFileEntry>& candidates)
{
    // Below the size of one file no budget is left: every candidate goes.
    auto first = candidates.rend();
    if (m_totalSize < m_maxaSize) {
        first = candidates.rbegin();
    } else {
        const auto budget = static_cast<std::uint32_t>(m_totalSize - m_maxaSize);
        std::uint64_t sum = 0;
        for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
            sum += it->size;
            if (sum >> MiBShift > budget) {
                first = it;
                break;
            }
        }
    }
    for (auto it = first; it != candidates.rend(); ++it) {
        std::error_code ignored;
        fs::remove(platform::ToFileSystemPath(MakeFileName(it->date, it->index)), ignored);
    }
}

void XLogger::OpenFile(const std::wstring& fileName)
{
    m_file = std::fopen(platform::ToFileSystemPath(fileName).c_str(), "ab");
    m_fileOpen = m_file != nullptr;
    m_bytesWritten = 0;
}

void XLogger::CloseFile()
{
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
    m_fileOpen = false;
}

std::uint32_t LastSequenceInFile(const std::wstring& fileName)
{
    std::ifstream file(platform::ToFileSystemPath(fileName), std::ios::binary);
    if (!file) return 0;
    const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto readU32 = [&content](std::size_t at) {
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(content[at + i]);
        return value;
    };
    std::uint32_t last = 0;
    std::uint64_t at = 0;
    while (at < content.size() && static_cast<std::uint8_t>(content[at]) == LogRecordMarker) {
        if (content.size() - at < LogRecordHeadSize) break;
        last = readU32(at + 1);
        at += LogRecordHeadSize + readU32(at + 6);
    }
    return last;
}

}  // namespace Veko::Log
