#include "service/UrlText.h"

#include <curl/curl.h>

#include "platform/codec.h"

namespace zrcloud {

std::string EscapeBytes(const std::string& bytes)
{
    if (bytes.empty()) return {};
    char* escaped = curl_easy_escape(nullptr, bytes.data(), int(bytes.size()));
    if (!escaped) return {};
    std::string out(escaped);
    curl_free(escaped);
    return out;
}

std::wstring EscapeText(const std::wstring& text)
{
    const std::string escaped = EscapeBytes(platform::WideToAnsi(text));
    return std::wstring(escaped.begin(), escaped.end());
}

}  // namespace zrcloud
