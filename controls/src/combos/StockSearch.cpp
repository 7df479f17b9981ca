/*
 * Finds the codes that contain the typed text and, when asked, orders them by prefix and text.
 * SearchCodes walks the groups, resolves those that qualify to their codes through the tables and
 * hands the codes one by one to a Search, which collects them or reports the exact match that ends
 * the walk. An exact match returns before SortByPrefix can run.
 */
#include "combos/StockSearch.h"

#include <algorithm>

namespace zrctrls {

namespace {

bool StartsWith(const std::wstring& text, const wchar_t* prefix)
{
    return text.compare(0, std::char_traits<wchar_t>::length(prefix), prefix) == 0;
}

class Search {
public:
    Search(const std::wstring& typed) : m_upper(AsciiUpper(typed)) {}

    // False once an exact match has ended the search.
    bool Test(const std::wstring& code, TypeAhead& out)
    {
        m_buffer.assign(code);
        for (wchar_t& c : m_buffer) c = AsciiUpper(c);
        // The typed text may sit anywhere in the code: "m24" finds "XM2405". The first-letter rule
        // applies to the group alone.
        if (m_buffer.find(m_upper) == std::wstring::npos) return true;
        if (m_buffer == m_upper) {
            out.exact = code;
            return false;
        }
        out.candidates.push_back(code);
        return true;
    }

    bool Covers(const std::wstring& group) const
    {
        if (group.empty() || static_cast<unsigned>(group[0]) >= 0xFFu) return true;
        // Relies on typed text being present; SearchCodes returns early when it is empty.
        return AsciiUpper(group[0]) == m_upper[0];
    }

private:
    std::wstring m_upper;
    std::wstring m_buffer;
};

}  // namespace

int PrefixRank(const std::wstring& code)
{
    if (StartsWith(code, L"SPD ")) return 6;
    if (StartsWith(code, L"SPC ")) return 5;
    if (StartsWith(code, L"SP ")) return 4;
    if (StartsWith(code, L"IPS ")) return 3;
    return 2;
}

void SortByPrefix(std::vector<std::wstring>& codes)
{
    std::vector<std::pair<int, std::wstring>> keyed;
    keyed.reserve(codes.size());
    // std::move is just a cast here: the string moves inside emplace_back, after PrefixRank has
    // read it.
    for (std::wstring& c : codes) keyed.emplace_back(PrefixRank(c), std::move(c));
    const Utf16Less less;
    std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        return less(a.second, b.second);
    });
    for (std::size_t i = 0; i < codes.size(); ++i) codes[i] = std::move(keyed[i].second);
}

TypeAhead SearchCodes(StockTables& tables, const std::wstring& typed, bool prefixOrder)
{
    TypeAhead out;
    if (typed.empty()) return out;
    Search search(typed);
    const CodeLists* level3 = tables.Level3();
    for (auto& [group, entries] : tables.level2) {
        if (!search.Covers(group)) continue;
        const auto kind = tables.level1.find(group);
        if (kind == tables.level1.end()) continue;
        if (kind->second == L"2") {
            SortUtf16(entries);
            for (const std::wstring& code : entries)
                if (!search.Test(code, out)) return out;
            continue;
        }
        // Without a third level, "2" groups alone can yield codes.
        if (!level3) continue;
        for (const std::wstring& sub : entries) {
            const auto codes = level3->find(sub);
            if (codes == level3->end()) continue;
            for (const std::wstring& code : codes->second)
                if (!search.Test(code, out)) return out;
        }
    }
    if (prefixOrder) SortByPrefix(out.candidates);
    return out;
}

}  // namespace zrctrls
