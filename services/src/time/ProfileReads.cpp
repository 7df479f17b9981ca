#include "time/ProfileReads.h"

#include <vector>

#include "platform/ini.h"

namespace Veko::Platform {
namespace {

constexpr DWORD ListStep = 1024;

// A full buffer comes back as its size less two; the list is then read again, larger.
template <class Read>
std::vector<std::wstring> ReadList(Read read)
{
    std::vector<wchar_t> buffer(ListStep);
    DWORD length = read(buffer.data(), static_cast<DWORD>(buffer.size()));
    while (length + 2 == buffer.size()) {
        buffer.assign(buffer.size() + ListStep, 0);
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

std::vector<std::wstring> ReadSectionNames(const std::wstring& path)
{
    return ReadList([&](wchar_t* buffer, DWORD size) {
        return GetPrivateProfileSectionNamesW(buffer, size, path.c_str());
    });
}

std::vector<std::pair<std::wstring, std::wstring>> ReadSectionEntries(const std::wstring& path,
                                                                      const std::wstring& section)
{
    std::vector<std::pair<std::wstring, std::wstring>> entries;
    const auto lines = ReadList([&](wchar_t* buffer, DWORD size) {
        return GetPrivateProfileSectionW(section.c_str(), buffer, size, path.c_str());
    });
    for (const std::wstring& line : lines) {
        const std::size_t equals = line.find(L'=');
        if (equals == std::wstring::npos) {
            entries.emplace_back(line, std::wstring());
            continue;
        }
        std::wstring value = line.substr(equals + 1);
        if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        entries.emplace_back(line.substr(0, equals), std::move(value));
    }
    return entries;
}

std::wstring ReadValue(const std::wstring& path, const std::wstring& section, const std::wstring& key,
                       std::size_t bufferSize)
{
    std::vector<wchar_t> buffer(bufferSize + 1, 0);
    const DWORD length = GetPrivateProfileStringW(section.c_str(), key.c_str(), L"", buffer.data(),
                                                  static_cast<DWORD>(bufferSize), path.c_str());
    return std::wstring(buffer.data(), length);
}

}  // namespace Veko::Platform
