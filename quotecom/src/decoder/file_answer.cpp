#include "quotecom/decoder/file_answer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/codec.h"
#include "platform/ini.h"
#include "platform/paths.h"

namespace Veko::QuoteCom {

namespace {

constexpr std::size_t kNameAt = 12;
constexpr std::size_t kNameBytes = 32;
constexpr std::size_t kTotalAt = 44;
constexpr std::size_t kTimeLowAt = 48;
constexpr std::size_t kTimeHighAt = 52;
constexpr std::size_t kMoreFilesAt = 68;
constexpr std::size_t kCharsetAt = 69;
constexpr std::uint64_t kUnixEpochIn100ns = 116444736000000000ULL;
constexpr std::uint32_t kDefaultDownloadLimit = 256u << 20;

std::uint32_t Le32(const std::uint8_t* p)
{
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Up to the terminator, never past the name's 32 bytes.
std::wstring ServerName(const std::uint8_t* answer)
{
    const char* name = reinterpret_cast<const char*>(answer + kNameAt);
    std::size_t size = 0;
    while (size < kNameBytes && name[size] != 0) ++size;
    return platform::AnsiToWide(std::string_view(name, size));
}

void SetFileTime(const std::wstring& path, std::uint32_t low, std::uint32_t high)
{
    const std::uint64_t stamp = static_cast<std::uint64_t>(high) << 32 | low;
    if (stamp < kUnixEpochIn100ns) return;
    const std::uint64_t since = stamp - kUnixEpochIn100ns;
    timespec times[2] {};
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(since / 10000000ULL);
    times[1].tv_nsec = static_cast<long>(since % 10000000ULL) * 100;
    ::utimensat(AT_FDCWD, platform::WideToUtf8(path).c_str(), times, 0);
}

void Fail(FileDownloadTask& task)
{
    task.failed = true;
    task.done = false;
}

// The whole file arrived: convert, write and date it under its local name.
void Finish(FileDownloadTask& task, const std::wstring& name, int charset, std::uint32_t timeLow, std::uint32_t timeHigh)
{
    const std::optional<std::wstring> path = LocalFilePath(task.folder, name);
    if (!path) return Fail(task);
    task.charset = charset;
    ConvertText(task);
    if (!WriteFile(task, *path)) return Fail(task);
    SetFileTime(*path, timeLow, timeHigh);
}

}  // namespace

std::uint32_t DownloadSizeLimit()
{
    static const std::uint32_t limit = [] {
        const std::wstring file = platform::JoinPath(platform::GetCfgFolder(), L"Server.ini");
        const UINT value = GetPrivateProfileIntW(L"Option", L"QuoteDownloadLimit", 0, file.c_str());
        return value == 0 ? kDefaultDownloadLimit : static_cast<std::uint32_t>(value);
    }();
    return limit;
}

std::optional<std::wstring> LocalFileName(const std::wstring& serverName)
{
    const std::size_t cut = serverName.find_last_of(L"/\\");
    std::wstring name = cut == std::wstring::npos ? serverName : serverName.substr(cut + 1);
    if (name.empty() || name == L"." || name == L"..") return std::nullopt;
    return name;
}

std::optional<std::wstring> LocalFilePath(const std::wstring& folder, const std::wstring& serverName)
{
    const std::optional<std::wstring> name = LocalFileName(serverName);
    if (!name) return std::nullopt;
    if (folder.empty()) return name;
    return folder.back() == L'/' ? folder + *name : folder + L"/" + *name;
}

void HandleFileAnswer(const std::uint8_t* answer, std::size_t length, FileDownloadTask& task, FileDownloadQueue* next)
{
    if (!answer || length < kFileAnswerHead) return;
    const std::uint32_t total = Le32(answer + kTotalAt);
    const bool moreFiles = answer[kMoreFilesAt] != 0;
    if (length == kFileAnswerHead) {
        if (task.list && moreFiles) return;
        if (!task.failed) task.done = true;
        return;
    }

    const std::size_t n = length - kFileAnswerHead;
    if (total > DownloadSizeLimit() || task.received < 0) return Fail(task);
    const auto received = static_cast<std::size_t>(task.received);
    if (received == 0)
        task.data.assign(total, 0);
    else if (task.data.size() != total)
        return Fail(task);  // the file changed between its chunks
    if (received > total || n > total - received) return Fail(task);
    std::memcpy(task.data.data() + received, answer + kFileAnswerHead, n);
    task.received = static_cast<std::int32_t>(received + n);

    const std::wstring name = ServerName(answer);
    const int charset = answer[kCharsetAt];
    const bool whole = static_cast<std::uint32_t>(task.received) == total;
    if (task.list) {
        if (!whole && next) {
            // The rest of this listed file is fetched by a copy of its own, outside the finished map.
            auto copy = std::make_shared<FileDownloadTask>(task);
            copy->key.clear();
            copy->fileName = name;
            next->Push(std::move(copy));
        }
        if (whole) Finish(task, name, charset, Le32(answer + kTimeLowAt), Le32(answer + kTimeHighAt));
        task.received = 0;
        if (!moreFiles && !task.failed) task.done = true;
        return;
    }
    if (!whole) return;
    Finish(task, task.fileName, charset, Le32(answer + kTimeLowAt), Le32(answer + kTimeHighAt));
    if (!task.failed) task.done = true;
}

void ConvertText(FileDownloadTask& task)
{
    const std::size_t size = std::min(task.data.size(), static_cast<std::size_t>(std::max(task.received, 0)));
    std::size_t from = 0;
    if (task.charset == 2) {
        if (size <= 2 || task.data[0] != 0xEF || task.data[1] != 0xBB || task.data[2] != 0xBF) return;
        from = 3;
    } else if (task.charset != 3) {
        return;
    }
    const std::wstring text =
        platform::Utf8ToWide(std::string_view(reinterpret_cast<const char*>(task.data.data()) + from, size - from));
    std::string units = platform::WideToUtf16LE(text);
    units.append(2, '\0');
    task.data.assign(units.begin(), units.end());
    task.received = static_cast<std::int32_t>(task.data.size());
}

bool WriteFile(const FileDownloadTask& task, const std::wstring& path)
{
    if (path.empty()) return false;
    const std::string target = platform::WideToUtf8(path);
    std::string temporary = target + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return false;
    // mkstemp makes the file private; a downloaded file is as readable as any the user writes.
    ::fchmod(fd, 0644);
    const std::size_t size = std::min(task.data.size(), static_cast<std::size_t>(std::max(task.received, 0)));
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, task.data.data() + written, size - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    const bool closed = ::close(fd) == 0;
    if (written != size || !closed || std::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace Veko::QuoteCom
