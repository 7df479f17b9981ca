#include "blocks/ProfileSections.h"

#include "platform/ini.h"

namespace Veko::ProfileSections {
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

std::wstring Unquote(std::wstring value)
{
    if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

}  // namespace

std::vector<std::wstring> ReadSectionNames(const std::wstring& path, std::size_t step)
{
    return ReadList(step, [&](wchar_t* buffer, DWORD size) {
        return GetPrivateProfileSectionNamesW(buffer, size, path.c_str());
    });
}

std::vector<std::wstring> ReadSectionLines(const std::wstring& path, const std::wstring& section, std::size_t step)
{
    return ReadList(step, [&](wchar_t* buffer, DWORD size) {
        return GetPrivateProfileSectionW(section.c_str(), buffer, size, path.c_str());
    });
}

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
    for (const std::wstring& line : ReadSectionLines(path, section, step)) {
        const std::size_t equals = line.find(L'=');
        std::wstring key = line.substr(0, equals);
        std::wstring value = equals == std::wstring::npos ? std::wstring() : Unquote(line.substr(equals + 1));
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
