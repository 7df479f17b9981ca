/*
 * Decides whether a candidate text matches a query and how closely, and prepares and orders the
 * items of a search. MatchText tries its tests from the strictest to the loosest: equality, code
 * root, then a position found by Find; it writes the score only when it returns 1. Fold lowers A
 * to Z alone, so other letters must be equal as they stand. The one piece of shared state is
 * g_fixedYear, an atomic that can replace the clock's year in ExpandYearDigit.
 */
#include "manage/search/SearchMatching.h"

#include <algorithm>
#include <atomic>
#include <ctime>

#include "platform/crt.h"

namespace zrmanage {

namespace {

// Zero means that no year is fixed and LocalYear reads the clock.
std::atomic<int> g_fixedYear { 0 };

wchar_t Fold(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

bool IsAsciiLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

// A length of zero counts as equal, which Find relies on when the query is a single character.
bool EqualFolded(const wchar_t* a, const wchar_t* b, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i) {
        if (Fold(a[i]) != Fold(b[i])) return false;
    }
    return true;
}

bool EqualFolded(std::wstring_view a, std::wstring_view b)
{
    return a.size() == b.size() && EqualFolded(a.data(), b.data(), a.size());
}

// The first position of `query` in `text`, or npos. Runs once per text of every item a query
// scans: it looks for the query's first character before it compares the rest.
std::size_t Find(std::wstring_view text, std::wstring_view query, bool caseSensitive)
{
    if (query.empty()) return 0;
    if (query.size() > text.size()) return std::wstring_view::npos;
    if (caseSensitive) return text.find(query);
    const wchar_t first = Fold(query[0]);
    const wchar_t* const data = text.data();
    // Cannot wrap below zero, since a query longer than the text has already returned. A text of 6
    // and a query of 3 give 3 as the last start.
    const std::size_t last = text.size() - query.size();
    for (std::size_t at = 0; at <= last; ++at) {
        if (Fold(data[at]) == first && EqualFolded(data + at + 1, query.data() + 1, query.size() - 1)) return at;
    }
    return std::wstring_view::npos;
}

int LocalYear()
{
    if (const int fixed = g_fixedYear.load()) return fixed;
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

// How many characters the code root keeps. Digits that follow digits are no break: "12" and
// "600000" are roots of their own.
std::size_t CodeRootLength(std::wstring_view text)
{
    for (std::size_t i = 1; i < text.size(); ++i) {
        // Starting at 1 keeps text[i - 1] in range, so a leading digit does not end the root:
        // "rb2410" and "1a2" both give 2.
        if (IsDigit(text[i]) && !IsDigit(text[i - 1])) return i;
    }
    return text.size();
}

// CodeRootLength(text) == length, looking first where the root would end.
bool IsCodeRootOfLength(std::wstring_view text, std::size_t length)
{
    if (length == text.size()) return CodeRootLength(text) == length;
    // The test for zero must stay ahead of text[length - 1], and the size test ahead of
    // text[length].
    if (length == 0 || length > text.size() || !IsDigit(text[length]) || IsDigit(text[length - 1])) return false;
    // One character past the length is enough to show the break there and to reveal an earlier
    // one: for "a1b2" and length 3 the result is 1, so it fails.
    return CodeRootLength(text.substr(0, length + 1)) == length;
}

}  // namespace

int MatchText(std::wstring_view candidate, int flags, int& score, const std::wstring& query)
{
    if (candidate.empty()) return -1;
    if ((flags & (MatchFlags::WholeWord | MatchFlags::RegularExpression)) && query.empty()) return -1;
    if ((flags & MatchFlags::Exact) && query.size() != candidate.size()) return -1;
    const bool caseSensitive = flags & MatchFlags::CaseSensitive;
    // A longer query can be neither equal to the candidate, nor its code root, nor inside it.
    if (query.size() > candidate.size()) return -1;
    // Equality is tested before the flags for position, so it matches with no flag set.
    if (candidate == query || (!caseSensitive && EqualFolded(candidate, query))) {
        score = 0;
        return 1;
    }
    // "rb" matches "rb2410" here with 5, ahead of the position score of 10 it would get below.
    if ((flags & MatchFlags::CodeRoot) && IsCodeRootOfLength(candidate, query.size()) &&
        EqualFolded(candidate.data(), query.data(), query.size())) {
        score = 5;
        return 1;
    }
    if (!(flags & (MatchFlags::Middle | MatchFlags::Prefix))) return -1;
    const std::size_t at = Find(candidate, query, caseSensitive);
    if (at == std::wstring_view::npos) return -1;
    if ((flags & MatchFlags::Prefix) && at > 0) return -1;
    const int positionScore = static_cast<int>(at) * 100 + 10;
    if (flags & MatchFlags::PositionOnly) {
        score = positionScore;
        return 1;
    }
    // A query of three or more characters that also ends the candidate gets a flat 20: "410" in
    // "rb2410" is found at 3 and would otherwise score 310.
    const bool suffix = at >= 1 && query.size() >= 3 &&
                        EqualFolded(candidate.data() + candidate.size() - query.size(), query.data(), query.size());
    score = suffix ? 20 : positionScore;
    return 1;
}

std::wstring CodeRoot(std::wstring_view text) { return std::wstring(text.substr(0, CodeRootLength(text))); }

// Fills in the decade that a short contract code leaves out: in 2024 "rb410" becomes "rb2410".
// Anything but two ASCII letters followed by one to three digits gives an empty string.
std::wstring ExpandYearDigit(const std::wstring& query)
{
    if (query.size() < 3 || query.size() > 5) return {};
    if (!IsAsciiLetter(query[0]) || !IsAsciiLetter(query[1]) || !IsDigit(query[2])) return {};
    for (std::size_t i = 3; i < query.size(); ++i) {
        if (!IsDigit(query[i])) return {};
    }
    const wchar_t decade = static_cast<wchar_t>(L'0' + LocalYear() / 10 % 10);
    return query.substr(0, 2) + decade + query.substr(2);
}

void SetSearchYearForTesting(int year) { g_fixedYear = year; }

// Names must agree exactly, case included. Unknown names are ignored and repeated ones change
// nothing.
int ParseMatchOptions(const std::vector<std::wstring>& options)
{
    static const struct {
        const wchar_t* name;
        int flag;
    } names[] = {
        { L"Case Sensitive", MatchFlags::CaseSensitive },
        { L"Whole Word", MatchFlags::WholeWord },
        { L"Regular Expression", MatchFlags::RegularExpression },
        { L"Exact", MatchFlags::Exact },
        { L"Pin Yin First Letter", MatchFlags::PinYinFirstLetter },
        { L"Middle", MatchFlags::Middle },
    };
    int flags = 0;
    for (const std::wstring& option : options) {
        for (const auto& entry : names) {
            if (option == entry.name) flags |= entry.flag;
        }
    }
    return flags;
}

void ToResultItem(const SearchItem& item, Veko::Interface::SearchResultItem& out, std::int32_t score)
{
    // The items' texts are cut when they are made; what is cut here is only what came longer.
    const auto copy = [](const std::wstring& text, std::wstring& to) {
        // A std::wstring can hold a NUL in its middle, which the length alone would not show.
        if (text.size() <= Veko::Interface::SearchTextLimit && text.find(L'\0') == std::wstring::npos)
            to = text;
        else
            to = SearchText(text);
    };
    out.Kind = item.Kind;
    out.Params = item.Params;
    copy(item.Code, out.Code);
    copy(item.Name, out.Name);
    copy(item.Target, out.Target);
    copy(item.Category, out.Category);
    copy(item.Key, out.Key);
    out.MarketID = item.MarketID;
    out.ItemMark = item.ItemMark;
    out.Score = score;
}

int OrderCodeLengthThenText(const SearchItem& a, const SearchItem& b)
{
    if (const int byLength = OrderCodeLength(a, b)) return byLength;
    return _wcsicmp(a.Code.c_str(), b.Code.c_str());
}

// Compares instead of subtracting, because the sizes are unsigned and a difference would wrap.
int OrderCodeLength(const SearchItem& a, const SearchItem& b)
{
    if (a.Code.size() == b.Code.size()) return 0;
    return a.Code.size() < b.Code.size() ? -1 : 1;
}

void SortByCodeLengthThenText(SearchItems& items)
{
    // The comparison must be strictly "less", as std::sort requires. The sort is not stable, so
    // codes that differ only in case may come out in either order.
    std::sort(items.begin(), items.end(),
              [](const SearchItem& a, const SearchItem& b) { return OrderCodeLengthThenText(a, b) < 0; });
}

}  // namespace zrmanage
