// A whole INI section read once, its values by key. Values lose one pair of matching quotes,
// as a single-value read would give them.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace Veko::ProfileSections {

// A section's values by key, keys folded to ASCII lower case; the first of duplicate keys wins.
class SectionValues {
public:
    SectionValues(const std::wstring& path, const std::wstring& section, std::size_t step);
    // In file order, with values unquoted.
    const std::vector<std::pair<std::wstring, std::wstring>>& Entries() const { return m_entries; }
    // Null when the key is absent.
    const std::wstring* Find(const std::wstring& key) const;

private:
    std::vector<std::pair<std::wstring, std::wstring>> m_entries;
    std::unordered_map<std::wstring, std::size_t> m_index;
};

// ASCII letters folded to lower case, as INI names compare.
std::wstring FoldKey(const std::wstring& key);

}  // namespace Veko::ProfileSections
