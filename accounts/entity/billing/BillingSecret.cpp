/*
 * Reads the secret from the registry under a process-wide mutex, and when nothing usable is stored
 * draws a new one and writes it before handing it out. A new secret that could not be written is
 * dropped, so a caller never encrypts under one that a later run could not read back. Both helpers
 * report failure as an empty string, which the caller tests.
 */
#include "entity/billing/BillingSecret.h"

#include <sys/stat.h>

#include <mutex>
#include <string>

#include <openssl/rand.h>

#include "platform/registry.h"

namespace Veko::Account {

namespace {

constexpr const wchar_t* SecretKey = L"Software\\Veko\\ZRAccount\\Billing";
constexpr const wchar_t* SecretValue = L"LocalSecret";
constexpr std::size_t SecretLength = 16;
constexpr wchar_t Alphabet[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr unsigned AlphabetSize = sizeof Alphabet / sizeof Alphabet[0] - 1;

std::wstring ReadSecret(HKEY key)
{
    wchar_t text[64] = {};
    DWORD type = 0;
    // One character is held back from the size, so the zero-filled array stays terminated even
    // when the stored text has no terminator.
    DWORD size = sizeof text - sizeof text[0];
    if (RegQueryValueExW(key, SecretValue, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return {};
    return text;
}

// Bytes at or above the largest multiple of the alphabet's size are drawn again, so every
// character is equally likely.
std::wstring NewSecret()
{
    std::wstring secret;
    while (secret.size() < SecretLength) {
        unsigned char bytes[32];
        if (RAND_bytes(bytes, sizeof bytes) != 1) return {};
        for (const unsigned char byte : bytes) {
            // With 62 characters, 256 % 62 is 8, so bytes from 248 up are dropped; 247 still maps
            // to index 61, the last character. Once 16 are gathered, the rest of the block is
            // skipped.
            if (byte >= 256 - 256 % AlphabetSize || secret.size() == SecretLength) continue;
            secret += Alphabet[byte % AlphabetSize];
        }
    }
    return secret;
}

}  // namespace

std::wstring BillingLocalSecret()
{
    static std::mutex lock;
    std::lock_guard guard(lock);
    HKEY key {};
    if (RegCreateKeyExW(HKEY_CURRENT_USER, SecretKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return {};
    std::wstring secret = ReadSecret(key);
    if (secret.empty()) {
        secret = NewSecret();
        // Counted in bytes with the terminator, as REG_SZ data needs.
        const DWORD size = DWORD((secret.size() + 1) * sizeof(wchar_t));
        if (secret.empty() ||
            RegSetValueExW(key, SecretValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(secret.c_str()), size) !=
                ERROR_SUCCESS)
            secret.clear();
    }
    RegCloseKey(key);
    // Later rewrites of the store keep the file's mode.
    if (!secret.empty()) ::chmod(platform::RegistryStorePath().c_str(), S_IRUSR | S_IWUSR);
    return secret;
}

}  // namespace Veko::Account
