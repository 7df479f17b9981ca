#include "panels/LayoutText.h"

#include <charconv>
#include <climits>
#include <string>

namespace zrctrls::layout {
namespace {

bool IsSpace(wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r'); }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// A signed decimal integer from `at` (leading white space skipped); false when there is none
// or it does not fit an int. `at` moves past it.
bool ReadInt(std::wstring_view text, std::size_t& at, int& value)
{
    std::size_t i = at;
    while (i < text.size() && IsSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
    if (i >= text.size() || !IsDigit(text[i])) return false;
    long long magnitude = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        magnitude = magnitude * 10 + (text[i] - L'0');
        if (magnitude > static_cast<long long>(INT_MAX) + 1) return false;
    }
    const long long signedValue = negative ? -magnitude : magnitude;
    if (signedValue > INT_MAX || signedValue < INT_MIN) return false;
    value = static_cast<int>(signedValue);
    at = i;
    return true;
}

// A real number as "%lf" reads it, from the C locale's digits.
bool ReadReal(std::wstring_view text, std::size_t at, double& value)
{
    while (at < text.size() && IsSpace(text[at])) ++at;
    // Enough for any real number a layout carries; longer digit runs are cut, never overrun.
    char narrow[128];
    std::size_t n = 0;
    if (at < text.size() && text[at] == L'+') ++at;
    for (; at < text.size() && n < sizeof narrow && text[at] < 0x80 && !IsSpace(text[at]); ++at)
        narrow[n++] = static_cast<char>(text[at]);
    const auto result = std::from_chars(narrow, narrow + n, value);
    return result.ec == std::errc() && result.ptr != narrow;
}

}  // namespace

int LeafNumber(std::wstring_view text)
{
    if (text.empty() || !IsLeafMark(text[0])) return 0;
    std::size_t at = 1;
    int number = 0;
    return ReadInt(text, at, number) ? number : 0;
}

bool ReadSplitHead(std::wstring_view text, int& type, double& position)
{
    std::size_t at = 0;
    int readType = 0;
    if (!ReadInt(text, at, readType) || at >= text.size() || text[at] != L':') return false;
    double readPosition = 0;
    if (!ReadReal(text, at + 1, readPosition)) return false;
    type = readType;
    position = readPosition;
    return true;
}

std::size_t MatchingParen(std::wstring_view text, std::size_t open)
{
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == L'(') ++depth;
        else if (text[i] == L')' && --depth == 0) return i;
    }
    return std::wstring_view::npos;
}

std::size_t SkipSpaces(std::wstring_view text, std::size_t at)
{
    while (at < text.size() && text[at] == L' ') ++at;
    return at;
}

namespace {

// Calls `visit` with the number of each entry until it answers true.
template <class Visit>
void ForEachEntry(std::wstring_view modules, Visit visit)
{
    std::size_t at = 0;
    while (at < modules.size()) {
        const int number = LeafNumber(modules.substr(at));
        if (number != 0 && visit(number)) return;
        const std::size_t next = modules.find(L'~', at);
        if (next == std::wstring_view::npos) return;
        at = next + 1;
    }
}

}  // namespace

bool HasModuleEntry(std::wstring_view modules, int number)
{
    bool found = false;
    ForEachEntry(modules, [&](int entry) { return found = entry == number; });
    return found;
}

std::unordered_set<int> ModuleEntryNumbers(std::wstring_view modules)
{
    std::unordered_set<int> numbers;
    ForEachEntry(modules, [&](int entry) {
        numbers.insert(entry);
        return false;
    });
    return numbers;
}

}  // namespace zrctrls::layout
