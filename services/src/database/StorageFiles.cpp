#include "database/StorageFiles.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/codec.h"
#include "platform/file_replace.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "sdk/codec/md5.h"
#include "sdk/files/JsonFile.h"
#include "sdk/json/reader.h"

namespace Veko::Platform {

namespace {

constexpr std::size_t PrefixLength = 11;
constexpr std::size_t BuiltInLength = 8;
constexpr wchar_t BuiltInKeyParts[] = L"StorageVeko" L"p8#Wd2!q";
static_assert(sizeof(BuiltInKeyParts) / sizeof(wchar_t) - 1 == PrefixLength + BuiltInLength);

// A unit file larger than this is not read into memory.
constexpr std::uintmax_t MaxCipherFileBytes = 256u << 20;

const Utility::JsonFileOptions PlainFileOptions { { L"NoFileCache", L"" } };

bool IsAsciiLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }
bool IsPrintableAscii(wchar_t c) { return c >= 0x21 && c <= 0x7E; }

bool AreKeyParts(const std::wstring& parts)
{
    if (parts.size() != PrefixLength + BuiltInLength) return false;
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (!(i < PrefixLength ? IsAsciiLetter(parts[i]) : IsPrintableAscii(parts[i]))) return false;
    return true;
}

std::wstring KeyParts()
{
    const std::wstring file = platform::JoinPath(platform::GetCfgFolder(), L"Database.ini");
    wchar_t buffer[64] {};
    GetPrivateProfileStringW(L"Storage", L"KeyParts", L"", buffer, 64, file.c_str());
    const std::wstring parts(buffer);
    return AreKeyParts(parts) ? parts : std::wstring(BuiltInKeyParts);
}

std::string NativePath(const std::wstring& path) { return platform::WideToUtf8(path); }

bool ReadBytes(const std::string& path, std::string& bytes)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > MaxCipherFileBytes) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad() && bytes.size() == size;
}

// Whole blocks that decrypt to whole UTF-16 units and parse as JSON.
bool DecryptValue(const std::string& cipherText, const Utility::AesCipher& cipher, Json::Value& value)
{
    if (cipherText.empty() || cipherText.size() % 16 != 0) return false;
    std::vector<std::uint8_t> plain(cipherText.size() + 16);
    int plainLength = 0;
    try {
        cipher.Decrypt(reinterpret_cast<const std::uint8_t*>(cipherText.data()), plain.data(),
                       static_cast<int>(cipherText.size()), &plainLength);
    } catch (...) {
        return false;
    }
    if (plainLength < 0 || plainLength % 2 != 0) return false;
    const std::wstring text =
        platform::Utf16LEToWide(std::string_view(reinterpret_cast<const char*>(plain.data()), plainLength));
    Json::Reader reader;
    try {
        return reader.parse(text, value, false);
    } catch (...) {
        return false;
    }
}

bool EncryptValue(const Json::Value& value, const Utility::AesCipher& cipher, std::string& cipherText)
{
    const std::string plain = platform::WideToUtf16LE(value.toFastString());
    try {
        int length = 0;
        cipher.Encrypt(reinterpret_cast<const std::uint8_t*>(plain.data()), static_cast<int>(plain.size()), nullptr,
                       &length);
        cipherText.resize(static_cast<std::size_t>(length));
        cipher.Encrypt(reinterpret_cast<const std::uint8_t*>(plain.data()), static_cast<int>(plain.size()),
                       reinterpret_cast<std::uint8_t*>(cipherText.data()), &length);
        cipherText.resize(static_cast<std::size_t>(length));
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

std::wstring StorageKeyText(const std::wstring& secret)
{
    const std::wstring parts = KeyParts();
    return parts.substr(0, PrefixLength) + secret + parts.substr(PrefixLength);
}

StorageCipher MakeStorageCipher(const std::wstring& secret)
{
    if (secret.empty()) return {};
    const std::string keyText = platform::WideToUtf16LE(StorageKeyText(secret));
    const auto key = Utility::Md5Digest(reinterpret_cast<const std::uint8_t*>(keyText.data()), keyText.size());
    return std::make_shared<const Utility::AesCipher>(key);
}

StorageRead ReadStorageFile(const std::wstring& path, const StorageCipher& cipher, Json::Value& value)
{
    const std::string native = NativePath(path);
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(native, error)) return StorageRead::Missing;
    Json::Value read;
    if (cipher) {
        std::string cipherText;
        if (!ReadBytes(native, cipherText) || !DecryptValue(cipherText, *cipher, read)) return StorageRead::Damaged;
    } else if (!Utility::LoadJsonFile(read, path, PlainFileOptions)) {
        return StorageRead::Damaged;
    }
    value = std::move(read);
    return StorageRead::Read;
}

bool WriteStorageFile(const std::wstring& path, const Json::Value& value, const StorageCipher& cipher)
{
    if (path.empty()) return false;
    if (!cipher) return Utility::WriteJsonFile(path, value, PlainFileOptions);
    std::string cipherText;
    return EncryptValue(value, *cipher, cipherText) && platform::ReplaceFileBytes(NativePath(path), cipherText, platform::FileReplacement::Wait::Yes);
}

bool DeleteStorageFile(const std::wstring& path)
{
    return ::unlink(NativePath(path).c_str()) == 0 || errno == ENOENT;
}

}  // namespace Veko::Platform
