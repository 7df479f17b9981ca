#include "sdk/codec/scramble_check.h"

#include <openssl/crypto.h>

#include <climits>
#include <string>

#include "sdk/codec/scramble.h"

namespace Veko::Utility {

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

int NextFailureCount(int stored)
{
    if (stored <= 0) return 1;
    return stored == INT_MAX ? INT_MAX : stored + 1;
}

}  // namespace Veko::Utility
