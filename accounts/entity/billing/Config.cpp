/*
 * Load rebuilds the table from the numbered INI keys, and Find looks types up in whatever the last
 * Load left. Each value is turned into ANSI bytes, ended at its first line break and split at
 * commas; Field then cuts, trims and widens each part. The length limits therefore apply first in
 * bytes and then in wide characters.
 */
#include "entity/billing/Config.h"

#include <string>
#include <string_view>
#include <vector>

#include "common/BareFileName.h"
#include "entity/billing/CIniFile.h"
#include "gateway/TrimSpaces.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/util/CodePage.h"

namespace Veko::Account {

namespace {

// Limits of the values as the table's readers have always cut them.
constexpr std::size_t MaxValueLength = 260;
constexpr std::size_t MaxAnsiBytes = 511;
constexpr std::size_t MaxFieldBytes = 259;

// At most `limit` bytes of GBK text, never half of a double-byte character.
std::string CutAnsi(std::string_view text, std::size_t limit)
{
    std::size_t end = 0;
    while (end < text.size()) {
        // A lead byte with no byte after it counts as one. With a limit of 259, a double-byte
        // character starting at offset 258 would end at 260, so the cut falls at 258.
        const std::size_t width = static_cast<unsigned char>(text[end]) >= 0x81 && end + 1 < text.size() ? 2 : 1;
        if (end + width > limit) break;
        end += width;
    }
    return std::string(text.substr(0, end));
}

// A field cut to its bytes, trimmed, and back in wide characters cut to `maxLength`.
std::wstring Field(std::string_view text, std::size_t maxLength)
{
    // The byte cut comes before the trim, so leading spaces use up part of the room.
    std::string bytes = CutAnsi(text, MaxFieldBytes);
    std::wstring wide = AnsiToWide(TrimSpaces(bytes.data()));
    if (wide.size() > maxLength) wide.resize(maxLength);
    return wide;
}

}  // namespace

bool Config::Load(const std::wstring& folder)
{
    const std::wstring base = folder.empty() ? GetRootFolder() + L"/Cfg" : folder;
    const CIniFile ini(base + L"/TradeMidware/EntityAccount.ini");
    m_libraries.clear();
    for (int n = 1; n <= MaxKeys; ++n) {
        const std::wstring value = ini.ReadString(Section, L"PlatForm" + std::to_wstring(n), MaxValueLength);
        const std::string ansi = CutAnsi(WideToAnsi(value.c_str()), MaxAnsiBytes);
        // A view into `ansi`, which has to outlive `line` and `rest`.
        const std::string_view line(ansi.c_str(), ansi.find_first_of("\r\n") == std::string::npos
                                                        ? ansi.size()
                                                        : ansi.find_first_of("\r\n"));
        const std::size_t comma = line.find(',');
        // "7,a.so,x" gives type "7" and library "a.so". Without a comma the whole line is the type
        // and the library is empty.
        const std::string_view rest = comma == std::string_view::npos ? std::string_view() : line.substr(comma + 1);
        const std::wstring type = Field(line.substr(0, comma), MaxTypeLength);
        const std::wstring library = Field(rest.substr(0, rest.find(',')), MaxLibraryLength);
        // A missing key reads as empty too, so a gap in the numbering hides every key after it.
        if (library.empty()) break;
        if (!IsBareFileName(library)) continue;
        m_libraries.emplace(type, library);
    }
    return true;
}

bool Config::Find(const std::wstring& type, std::wstring& library) const
{
    const auto found = m_libraries.find(type);
    if (found == m_libraries.end()) return false;
    library = found->second;
    return true;
}

}  // namespace Veko::Account
