/*
 * Reads an INI section into a list in file order and keeps a map from folded key to list position
 * for lookups.
 */
#include "blocks/ProfileSections.h"

#include "sdk/util/ProfileLists.h"

namespace Veko::ProfileSections {

std::wstring FoldKey(const std::wstring& key)
{
    std::wstring folded = key;
    for (wchar_t& c : folded) {
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    }
    return folded;
}

SectionValues::SectionValues(const std::wstring& path, const std::wstring& section, std::size_t step)
{
    for (const std::wstring& line : Utility::ReadProfileSectionLines(path, section, step)) {
        const std::size_t equals = line.find(L'=');
        // A line without an equals sign becomes a key with an empty value.
        std::wstring key = line.substr(0, equals);
        std::wstring value = equals == std::wstring::npos ? std::wstring() : Utility::UnquoteProfileValue(line.substr(equals + 1));
        // The map takes the position the entry is about to get; a repeated key fails here and
        // enters neither container, which keeps the positions right.
        if (!m_index.emplace(FoldKey(key), m_entries.size()).second) continue;
        m_entries.emplace_back(std::move(key), std::move(value));
    }
}

const std::wstring* SectionValues::Find(const std::wstring& key) const
{
    const auto found = m_index.find(FoldKey(key));
    return found == m_index.end() ? nullptr : &m_entries[found->second].second;
}

}  // namespace Veko::ProfileSections
