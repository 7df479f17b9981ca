/*
 * Reads INI sections and single values into strings, splitting section lines into key and value
 * pairs and cutting single values to the caller's buffer size.
 */
#include "time/ProfileReads.h"

#include <vector>

#include "platform/ini.h"
#include "sdk/util/ProfileLists.h"

namespace Veko::Platform {

std::vector<std::pair<std::wstring, std::wstring>> ReadSectionEntries(const std::wstring& path,
                                                                      const std::wstring& section)
{
    std::vector<std::pair<std::wstring, std::wstring>> entries;
    const auto lines = Utility::ReadProfileSectionLines(path, section);
    for (const std::wstring& line : lines) {
        const std::size_t equals = line.find(L'=');
        if (equals == std::wstring::npos) {
            entries.emplace_back(line, std::wstring());
            continue;
        }
        // Splits at the first equals sign, so "a=b=c" gives the key a and the value b=c.
        entries.emplace_back(line.substr(0, equals), Utility::UnquoteProfileValue(line.substr(equals + 1)));
    }
    return entries;
}

std::wstring ReadValue(const std::wstring& path, const std::wstring& section, const std::wstring& key,
                       std::size_t bufferSize)
{
    std::vector<wchar_t> buffer(bufferSize + 1, 0);
    // With a bufferSize of 16 at most 15 characters are copied; a missing key reads as empty, like
    // a key without a value.
    const DWORD length = GetPrivateProfileStringW(section.c_str(), key.c_str(), L"", buffer.data(),
                                                  static_cast<DWORD>(bufferSize), path.c_str());
    return std::wstring(buffer.data(), length);
}

}  // namespace Veko::Platform
