#include "tools/tradelog/TradeLogStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <set>

#include "platform/codec.h"
#include "platform/paths.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/Folders.h"
#include "sdk/util/JsonConvert.h"
#include "tools/tradelog/TradeLogTime.h"

namespace zrtools {

namespace {

void Scramble(std::u16string& units)
{
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(units[i] ^ static_cast<char16_t>(i + TradeLogStore::ScrambleOffset));
}

std::u16string PayloadUnits(const Json::Value& account, int type, const std::wstring& time, const std::wstring& text)
{
    Json::Value record(Json::objectValue);
    record[L"EAccount"] = account;
    record[L"Time"] = time;
    record[L"Log"] = text;
    record[L"Type"] = type;
    return platform::WideToUtf16(record.toFastString());
}

bool WriteAll(int fd, const std::string& bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

std::string PathBytes(const std::wstring& path) { return platform::ToFileSystemPath(path).string(); }

}  // namespace

TradeLogStore& TradeLogStore::Instance()
{
    static TradeLogStore store;
    return store;
}

TradeLogStore::~TradeLogStore() { Reset(); }

std::wstring TradeLogStore::Folder() { return platform::GetLogFolder() + L"/uilog/"; }

void TradeLogStore::Reset()
{
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_date.clear();
    m_openPath.clear();
}

bool TradeLogStore::OpenToday()
{
    const std::wstring date = FormatLogDate();
    if (date == m_date) return m_fd >= 0;
    Reset();
    m_date = date;
    const std::wstring folder = Folder();
    CreateDirectoryPath(folder);
    const std::wstring path = folder + date + L".dat";
    const int fd = ::open(PathBytes(path).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_openPath = path;
    return true;
}

std::string TradeLogStore::EncodeRecord(const Json::Value& account, int type, const std::wstring& time,
                                        const std::wstring& text)
{
    std::u16string units = PayloadUnits(account, type, time, text);
    if (units.size() > RecordUnitLimit) {
        // The longest beginning of the line that fits; escaped characters take more than one unit.
        std::size_t fits = 0;
        std::size_t over = text.size();
        while (over - fits > 1) {
            const std::size_t middle = fits + (over - fits) / 2;
            if (PayloadUnits(account, type, time, text.substr(0, middle)).size() <= RecordUnitLimit) fits = middle;
            else over = middle;
        }
        units = PayloadUnits(account, type, time, text.substr(0, fits));
        if (units.size() > RecordUnitLimit) return {};
    }
    Scramble(units);
    const auto count = static_cast<std::uint32_t>(units.size());
    std::string bytes;
    bytes.reserve(4 + 2 * units.size());
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((count >> shift) & 0xFF));
    for (const char16_t unit : units) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

std::wstring TradeLogStore::DecodePayload(const char* bytes, std::uint32_t units)
{
    // Unscrambled and joined into code points in one pass: reading a day spends its time here.
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    std::wstring text(units, L'\0');
    wchar_t* out = text.data();
    for (std::uint32_t i = 0; i < units; ++i, in += 2) {
        const auto unit = static_cast<char16_t>((in[0] | (in[1] << 8)) ^ static_cast<char16_t>(i + ScrambleOffset));
        if ((unit & 0xFC00) == 0xD800 && i + 1 < units) {
            const auto next =
                static_cast<char16_t>((in[2] | (in[3] << 8)) ^ static_cast<char16_t>(i + 1 + ScrambleOffset));
            if ((next & 0xFC00) == 0xDC00) {
                *out++ = static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                ++i;
                in += 2;
                continue;
            }
        }
        *out++ = static_cast<wchar_t>(unit);
    }
    text.resize(static_cast<std::size_t>(out - text.data()));
    return text;
}

void TradeLogStore::Append(const Json::Value& account, int type, const std::wstring& time, const std::wstring& text)
{
    if (!OpenToday()) return;
    const std::string bytes = EncodeRecord(account, type, time, text);
    if (!bytes.empty()) WriteAll(m_fd, bytes);
}

namespace {

// A day file read front to back in large blocks; each record is taken from the block in place.
class DayFileReader {
public:
    explicit DayFileReader(int fd) : m_fd(fd) {}
    ~DayFileReader()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    DayFileReader(const DayFileReader&) = delete;
    DayFileReader& operator=(const DayFileReader&) = delete;

    // The next `size` bytes, valid until the next call; null when the file ends before them.
    const char* Take(std::size_t size)
    {
        if (m_end - m_begin < size && !Fill(size)) return nullptr;
        const char* taken = m_buffer.data() + m_begin;
        m_begin += size;
        return taken;
    }

private:
    static constexpr std::size_t BlockSize = 1 << 16;

    bool Fill(std::size_t size)
    {
        std::memmove(m_buffer.data(), m_buffer.data() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_begin = 0;
        while (m_end < size) {
            const ssize_t n = ::read(m_fd, m_buffer.data() + m_end, m_buffer.size() - m_end);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            m_end += static_cast<std::size_t>(n);
        }
        return true;
    }

    int m_fd;
    // Room for a block beside the longest record.
    std::vector<char> m_buffer = std::vector<char>(BlockSize + 4 + 2 * TradeLogStore::RecordUnitLimit);
    std::size_t m_begin { 0 };
    std::size_t m_end { 0 };
};

}  // namespace

void TradeLogStore::ReadDay(std::vector<Json::Value>& records, const std::wstring& date)
{
    if (!IsLogDateText(date)) return;
    const auto accounts = Veko::Kernel::GetNamedService<Veko::Interface::EntityAccountMgrI, L"EntityAccountMgr">();
    if (!accounts) return;
    const int fd = ::open(PathBytes(Folder() + date + L".dat").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    DayFileReader file(fd);
    const std::set<Json::Value> existing = accounts->GetEntityAccountIDs();
    static const std::wstring accountKey = L"EAccount";
    for (;;) {
        const auto* countBytes = reinterpret_cast<const unsigned char*>(file.Take(4));
        if (!countBytes) break;
        const std::uint32_t count = countBytes[0] | (countBytes[1] << 8) | (countBytes[2] << 16) |
                                    (static_cast<std::uint32_t>(countBytes[3]) << 24);
        if (count > RecordUnitLimit) break;
        const char* payload = file.Take(2 * std::size_t(count));
        if (!payload) break;
        Json::Value record = ParseJsonText(DecodePayload(payload, count));
        if (!record.isObject()) continue;
        const Json::Value* account = record.find(accountKey.data(), accountKey.data() + accountKey.size());
        if (!account || !existing.count(*account)) continue;
        records.push_back(std::move(record));
    }
}

}  // namespace zrtools
