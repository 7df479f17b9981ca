#include "sdk/util/ProfileLists.h"

#include "platform/ini.h"

namespace Veko::Utility {
namespace {

// A full buffer comes back as its size less two; the list is then read again, larger.
template <class Read>
std::vector<std::wstring> ReadList(std::size_t step, Read read)
{
    std::vector<wchar_t> buffer(step, 0);
    DWORD length = read(buffer.data(), static_cast<DWORD>(buffer.size()));
    while (length + 2 == buffer.size()) {
        buffer.assign(buffer.size() + step, 0);
        length = read(buffer.data(), static_cast<DWORD>(buffer.size()));
    }
    std::vector<std::wstring> items;
    for (DWORD at = 0; at < length;) {
        std::wstring item(buffer.data() + at);
        at += static_cast<DWORD>(item.size()) + 1;
        if (!item.empty()) items.push_back(std::move(item));
    }
    return items;
}

}  // namespace

std::vector<std::wstring> ReadProfileSectionNames(const std::wstring& path, std::size_t step)
{
    return ReadList(step, [&](wchar_t* buffer, DWORD size) {
        return GetPrivateProfileSectionNamesW(buffer, size, path.c_str());
    });
}

std::vector<std::wstring> ReadProfileKeyNames(const std::wstring& path, const std::wstring& section,
                                              std::size_t step)
{
    return ReadList(step, [&](wchar_t* buffer, DWORD size) {
        return GetPrivateProfileStringW(section.c_str(), nullptr, L"", buffer, size, path.c_str());
    });
}

std::vector<std::wstring> ReadProfileSectionLines(const std::wstring& path, const std::wstring& section,
                                                  std::size_t step)
{
    return ReadList(step, [&](wchar_t* buffer, DWORD size) {
        return GetPrivateProfileSectionW(section.c_str(), buffer, size, path.c_str());
    });
}

std::wstring UnquoteProfileValue(std::wstring value)
{
    if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

}  // namespace Veko::Utility
