#include "sdk/util/MicroTime.h"

#include <time.h>

#include <cerrno>
#include <mutex>
#include <set>

#include "platform/format.h"
#include "sdk/core/Exception.h"
#include "sdk/util/TextFormat.h"

namespace {

// The exception keeps its file text by pointer, so each distinct text is kept for good.
const wchar_t* KeptText(std::wstring text)
{
    static std::mutex lock;
    static std::set<std::wstring> texts;
    std::lock_guard<std::mutex> guard(lock);
    return texts.insert(std::move(text)).first->c_str();
}

}  // namespace

std::int64_t GetTimeMicroseconds(bool precise)
{
    timespec now {};
    if (precise) {
        if (clock_gettime(CLOCK_MONOTONIC, &now) != 0) {
            const int error = errno;
            throw Veko::Utility::Exception(KeptText(platform::FormatW(L"%s, %d, %d\r\n", L"Time2", 65, error)), 1);
        }
        return static_cast<std::int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
    }
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000000 * 1000;
}

std::wstring FormatDateTime(std::int64_t microseconds)
{
    return FormatTime(microseconds, L"%x %H:%M:%S")
           + platform::FormatW(L".%03d", static_cast<int>(microseconds % 1000000 / 1000));
}

std::wstring FormatDuration(std::int64_t microseconds)
{
    std::wstring text;
    if (const std::int64_t days = microseconds / 86400000000LL; days != 0)
        text = platform::FormatW(L"%I64dd ", static_cast<long long>(days));
    text += platform::FormatW(L"%02d:%02d:%02d", static_cast<int>(microseconds / 3600000000LL % 24),
                              static_cast<int>(microseconds / 60000000 % 60),
                              static_cast<int>(microseconds / 1000000 % 60));
    if (microseconds % 1000000 != 0)
        text += platform::FormatW(L".%03d", static_cast<int>(microseconds % 1000000 / 1000));
    return text;
}
