#include "sdk/files/JsonFile.h"

#include "Envelope.h"
#include "FileIo.h"
#include "JsonFileLimits.h"
#include "platform/codec.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "sdk/files/FileCache.h"
#include "sdk/json/exceptions.h"
#include "sdk/json/reader.h"
#include "sdk/json/writer.h"

namespace Veko::Utility {

namespace {

constexpr std::size_t kPrefixLength = 8;
constexpr std::size_t kSuffixLength = 27;
// The built-in default of the "Secret" key parts: every library that shares the files must
// use the same, so they never change.
constexpr wchar_t kBuiltInKeyParts[] = L"VkZrLpCf" L"q7#Tm2!xR9$wN4&bK8*hJ3@dF6%";
static_assert(sizeof(kBuiltInKeyParts) / sizeof(wchar_t) - 1 == kPrefixLength + kSuffixLength);

bool IsPrintableAscii(const std::wstring& text)
{
    for (wchar_t c : text)
        if (c < 0x21 || c > 0x7E)
            return false;
    return true;
}

std::wstring KeyParts()
{
    const std::wstring file = platform::JoinPath(platform::GetCfgFolder(), L"JsonFile.ini");
    wchar_t buffer[128] = {};
    GetPrivateProfileStringW(L"Secret", L"KeyParts", L"", buffer, 128, file.c_str());
    std::wstring parts(buffer);
    if (parts.size() != kPrefixLength + kSuffixLength || !IsPrintableAscii(parts))
        return kBuiltInKeyParts;
    return parts;
}

const std::wstring* FindOption(const JsonFileOptions& options, const wchar_t* name)
{
    const auto it = options.find(name);
    return it == options.end() ? nullptr : &it->second;
}

// The key text of the options, or false for a plain file.
bool ChooseKeyText(const JsonFileOptions& options, std::wstring& keyText)
{
    if (const std::wstring* secret = FindOption(options, L"Secret")) {
        keyText = SecretKeyText(*secret);
        return true;
    }
    if (const std::wstring* local = FindOption(options, L"LocalSecret")) {
        keyText = *local;
        return true;
    }
    return false;
}

bool UsesFileCache(const JsonFileOptions& options)
{
    return FindOption(options, L"NoFileCache") == nullptr;
}

// Peak memory: the file, then the decrypted bytes, then one wide copy, each freed when the
// next is made (apart from the moment of the hand-over).
bool DecryptJsonValue(const std::wstring& path, const std::wstring& keyText, Json::Value& value)
{
    std::wstring text;
    if (!OpenEnvelopeFile(path, keyText, text))
        return false;
    Json::Reader reader;
    try {
        return reader.parse(text.data(), text.data() + text.size(), value);
    } catch (const Json::Exception&) {
        return false;  // nested beyond the reader's limit
    }
}

// Plain file read directly, parsed into `value` in place. False when the file cannot be read
// (the value is then untouched) or does not parse.
bool ParsePlainFileDirectly(const std::wstring& path, Json::Value& value)
{
    std::string bytes;
    if (!ReadWholeFile(path, bytes, kMaxJsonFileBytes))
        return false;
    // Read as UTF-8 as it is: the same values as from the decoded text, without a wide copy.
    const std::string_view text = WithoutByteOrderMark(bytes);
    Json::Reader reader;
    return reader.parseUtf8(text.data(), text.data() + text.size(), value);
}

bool ParsePlainFile(const std::wstring& path, const JsonFileOptions& options, Json::Value& value)
{
    try {
        if (UsesFileCache(options) || FileCacheHasEntry(path))
            return ReadFileCache(path, value);
        return ParsePlainFileDirectly(path, value);
    } catch (const Json::Exception&) {
        return false;  // nested beyond the reader's limit
    }
}

}  // namespace

std::wstring SecretKeyText(const std::wstring& secret)
{
    const std::wstring parts = KeyParts();
    return parts.substr(0, kPrefixLength) + secret + parts.substr(kPrefixLength);
}

Json::Value DecryptJsonFile(const std::wstring& path, const std::wstring& keyText)
{
    Json::Value value;
    if (!DecryptJsonValue(path, keyText, value))
        return Json::Value();
    return value;
}

bool EncryptJsonFile(const Json::Value& value, const std::wstring& path, const std::wstring& keyText)
{
    if (path.empty())
        return false;
    Json::StyledWriter writer;
    std::string cipher;
    return SealEnvelope(platform::WideToUtf16LE(writer.write(value)), keyText, cipher) && ReplaceFile(path, cipher);
}

Json::Value ReadJsonFile(const std::wstring& path, const JsonFileOptions& options)
{
    std::wstring keyText;
    if (ChooseKeyText(options, keyText))
        return DecryptJsonFile(path, keyText);
    Json::Value value;
    if (!ParsePlainFile(path, options, value))
        return Json::Value();
    return value;
}

bool LoadJsonFile(Json::Value& value, const std::wstring& path, const JsonFileOptions& options)
{
    std::wstring keyText;
    if (ChooseKeyText(options, keyText)) {
        Json::Value read;
        const bool ok = DecryptJsonValue(path, keyText, read);
        value = ok ? std::move(read) : Json::Value();
        return ok;
    }
    return ParsePlainFile(path, options, value);
}

bool WriteJsonFile(const std::wstring& path, const Json::Value& value, const JsonFileOptions& options)
{
    std::wstring keyText;
    if (ChooseKeyText(options, keyText))
        return EncryptJsonFile(value, path, keyText);
    if (UsesFileCache(options))
        return WriteFileCache(value, path);
    Json::StyledWriter writer;
    return ReplaceFile(path, writer.writeUtf8(value));
}

}  // namespace Veko::Utility
