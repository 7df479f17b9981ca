#include "tools/browser/BrowserTexts.h"

#include <algorithm>
#include <cwctype>

#include "platform/format.h"
#include "sdk/json/writer.h"
#include "sdk/kernel/JPath.h"

namespace zrtools {

namespace {

// A JSON string literal: the page parses the stored text back.
void AppendLiteral(std::wstring& out, const std::wstring& text)
{
    out += L'"';
    for (const wchar_t c : text) {
        switch (c) {
        case L'"': out += L"\\\""; break;
        case L'\\': out += L"\\\\"; break;
        case L'\n': out += L"\\n"; break;
        case L'\r': out += L"\\r"; break;
        case L'\t': out += L"\\t"; break;
        case L'\b': out += L"\\b"; break;
        case L'\f': out += L"\\f"; break;
        // Line and paragraph separators end a script line outside a JSON parser.
        case 0x2028: out += L"\\u2028"; break;
        case 0x2029: out += L"\\u2029"; break;
        default:
            if (c < 0x20) {
                out += platform::FormatW(L"\\u%04x", static_cast<unsigned>(c));
            } else {
                out += c;
            }
        }
    }
    out += L'"';
}

std::wstring MemberText(const Json::Value& value)
{
    if (value.isObject() || value.isArray()) {
        std::wstring text = Json::FastWriter().write(value);
        if (!text.empty() && text.back() == L'\n') text.pop_back();
        return text;
    }
    return value.asString();
}

}  // namespace

std::wstring BuildBizInfoScript(const Json::Value& info, const std::wstring& orgCode)
{
    if (info.isNull() || orgCode != BizInfoOrgCode) return {};
    std::wstring literal = L"{";
    if (info.isObject()) {
        bool first = true;
        for (const std::wstring& name : info.getMemberNames()) {
            if (!first) literal += L',';
            first = false;
            AppendLiteral(literal, name);
            literal += L':';
            AppendLiteral(literal, MemberText(info[name]));
        }
    }
    literal += L'}';
    return L"let tmp = " + literal + L"; localStorage.setItem(\"bizInfo\", JSON.stringify(tmp));";
}

std::wstring CurrentOrgCode()
{
    const int code = GetJPathInt(L"jpath://KRLT/Veko/Global/VKOrgCode", 0);
    return code > 0 ? std::to_wstring(code) : std::wstring();
}

std::wstring DownloadProgressText(long long speedBytes, long long receivedBytes, long long totalBytes)
{
    const int speed = static_cast<int>(std::max(0LL, speedBytes) / 1000);
    const int received = static_cast<int>(std::max(0LL, receivedBytes) / 1000000);
    const int total = static_cast<int>(std::max(0LL, totalBytes) / 1000000);
    if (speed <= 1000) return platform::FormatW(L"Speed:%d Kb   %d MB/ %d MB", speed, received, total);
    return platform::FormatW(L"Speed:%d.%d%d Mb   %d MB/ %d MB", speed / 1000, (speed % 1000) / 100, (speed % 100) / 10,
                             received, total);
}

ImageSaveNames ImageSaveNamesOf(const std::wstring& source)
{
    ImageSaveNames names;
    const auto slash = source.rfind(L'/');
    names.fileName = slash == std::wstring::npos ? source : source.substr(slash + 1);
    const auto dot = names.fileName.rfind(L'.');
    const std::wstring extension = dot == std::wstring::npos ? names.fileName : names.fileName.substr(dot + 1);
    if (extension.empty()) return names;
    std::wstring upper = extension;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](wchar_t c) { return static_cast<wchar_t>(std::towupper(c)); });
    names.defaultExtension = platform::FormatW(L"*.%s", extension.c_str());
    names.filter = platform::FormatW(L"%s文件 (*.%s)|*.%s|All Files (*.*)|*.*||", upper.c_str(), extension.c_str(),
                                     extension.c_str());
    return names;
}

std::wstring OriginOf(const std::wstring& url)
{
    const auto scheme = url.find(L"://");
    if (scheme == std::wstring::npos || scheme == 0) return {};
    const auto end = url.find_first_of(L"/?#", scheme + 3);
    std::wstring origin = url.substr(0, end);
    std::transform(origin.begin(), origin.end(), origin.begin(), [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return origin.size() > scheme + 3 ? origin : std::wstring();
}

}  // namespace zrtools
