#include "inputs/PassEditKeySetting.h"

#include <mutex>
#include <optional>

#include "platform/ini.h"
#include "platform/paths.h"

namespace zrctrls {
namespace {

constexpr wchar_t kDefaultKey[] = L"zr7k2q9m";
constexpr std::size_t kKeyLength = 8;

struct KeyCache {
    std::mutex lock;
    std::optional<std::wstring> key;
};

KeyCache& Cache()
{
    static KeyCache cache;
    return cache;
}

std::wstring ReadSetting()
{
    const std::wstring file = platform::JoinPath(platform::GetCfgFolder(), L"ZRCtrls.ini");
    wchar_t value[64] {};
    GetPrivateProfileStringW(L"PassEdit", L"Key", L"", value, 64, file.c_str());
    const std::wstring key(value);
    return IsValidVersionOneKey(key) ? key : std::wstring(kDefaultKey);
}

}  // namespace

bool IsValidVersionOneKey(const std::wstring& value)
{
    if (value.size() != kKeyLength) return false;
    for (wchar_t ch : value)
        if (!((ch >= L'a' && ch <= L'z') || (ch >= L'0' && ch <= L'9'))) return false;
    return true;
}

const std::wstring& VersionOneKey()
{
    auto& cache = Cache();
    std::lock_guard<std::mutex> guard(cache.lock);
    if (!cache.key) cache.key = ReadSetting();
    return *cache.key;
}

void ForgetVersionOneKeyForTesting()
{
    auto& cache = Cache();
    std::lock_guard<std::mutex> guard(cache.lock);
    cache.key.reset();
}

}  // namespace zrctrls
