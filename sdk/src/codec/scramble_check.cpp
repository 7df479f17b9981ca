#include "sdk/codec/scramble_check.h"

#include <openssl/crypto.h>

#include <climits>
#include <string>

#include "sdk/codec/scramble.h"

namespace Veko::Utility {

namespace {

// The option's text in place, without a copy; empty when it is missing or not a text.
std::wstring_view OptionText(const Json::Value& options, const wchar_t* name)
{
    const wchar_t* begin = nullptr;
    const wchar_t* end = nullptr;
    if (!options.isObject() || !options[name].getString(&begin, &end) || !begin) return {};
    return { begin, static_cast<std::size_t>(end - begin) };
}

}  // namespace

bool ScrambledEquals(std::wstring_view typed, std::wstring_view key, std::wstring_view stored)
{
    if (typed.empty() || key.empty() || stored.empty()) return false;
    std::wstring scrambled = ScrambleText(typed.data(), static_cast<int>(typed.size()), key.data(),
                                          static_cast<int>(key.size()));
    const bool same = scrambled.size() == stored.size()
        && CRYPTO_memcmp(scrambled.data(), stored.data(), stored.size() * sizeof(wchar_t)) == 0;
    OPENSSL_cleanse(scrambled.data(), (scrambled.capacity() + 1) * sizeof(wchar_t));
    return same;
}

bool ScrambledOptionsMatch(std::wstring_view typed, const Json::Value& options)
{
    return ScrambledEquals(typed, OptionText(options, L"249"), OptionText(options, L"58"));
}

int NextFailureCount(int stored)
{
    if (stored <= 0) return 1;
    return stored == INT_MAX ? INT_MAX : stored + 1;
}

}  // namespace Veko::Utility
