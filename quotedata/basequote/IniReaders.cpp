#include "basequote/IniReaders.h"

#include "platform/ini.h"
#include "sdk/util/ProfileLists.h"

namespace Veko::BaseQuote {

std::wstring ReadIniString(const std::wstring& file, const std::wstring& section, const std::wstring& key,
                           const std::wstring& fallback)
{
    // The engine tells a cut value apart from one that fills the buffer exactly, so the buffer
    // grows only when something was really left out.
    std::vector<wchar_t> buffer(1024, 0);
    for (;;) {
        SetLastError(ERROR_SUCCESS);
        const DWORD length = GetPrivateProfileStringW(section.c_str(), key.c_str(), fallback.c_str(), buffer.data(),
                                                      static_cast<DWORD>(buffer.size()), file.c_str());
        if (GetLastError() != ERROR_MORE_DATA) return std::wstring(buffer.data(), length);
        buffer.assign(buffer.size() * 2, 0);
    }
}

std::vector<std::wstring> ReadIniKeys(const std::wstring& file, const std::wstring& section)
{
    return Utility::ReadProfileKeyNames(file, section, 1024);
}

std::set<std::wstring> ReadIniSectionNames(const std::wstring& file)
{
    const std::vector<std::wstring> names = Utility::ReadProfileSectionNames(file, 1024);
    return std::set<std::wstring>(names.begin(), names.end());
}

Json::Value ReadIniSection(const std::wstring& file, const std::wstring& section)
{
    Json::Value object(Json::objectValue);
    for (const std::wstring& key : ReadIniKeys(file, section)) {
        std::wstring value = ReadIniString(file, section, key, L"");
        if (!value.empty()) object[key] = value;
    }
    return object;
}

}  // namespace Veko::BaseQuote
