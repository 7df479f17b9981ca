#include "frame/util/FrameUtility.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "platform/paths.h"
#include "sdk/codec/base64.h"
#include "sdk/codec/md5.h"
#include "sdk/util/CodePage.h"
#include "sdk/util/JsonConvert.h"

int Base64Encode(char* out, const unsigned char* data, int length)
{
    if (!data || length <= 0) {
        if (out) *out = '\0';
        return 0;
    }
    return Veko::Utility::Base64Encode(out, data, length);
}

std::string Md5HexString(const unsigned char* data, int length)
{
    const std::size_t size = data && length > 0 ? static_cast<std::size_t>(length) : 0;
    return Veko::Utility::Md5Hex(reinterpret_cast<const std::uint8_t*>(data), size);
}

std::wstring Md5HexWString(const unsigned char* data, int length) { return AnsiToWide(Md5HexString(data, length)); }

bool DirectoryExists(const std::wstring& path)
{
    if (path.empty()) return false;
    std::error_code error;
    return std::filesystem::is_directory(platform::ToFileSystemPath(path), error);
}

std::map<std::wstring, std::wstring> JsonObjectToStringMap(const Json::Value& value)
{
    return JsonToWStringMap(value);
}
