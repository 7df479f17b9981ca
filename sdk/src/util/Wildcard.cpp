#include "sdk/util/Wildcard.h"

#include <cwctype>
#include <utility>

namespace {

class Matcher {
public:
    Matcher(const wchar_t* pattern, std::size_t length, bool ignoreCase)
        : m_pattern(pattern), m_length(length), m_ignoreCase(ignoreCase)
    {
    }

    // Matches the one-character item at `at` against `c`; `next` receives where the item ends.
    bool MatchOne(std::size_t at, wchar_t c, std::size_t& next) const
    {
        const wchar_t p = m_pattern[at];
        if (p == L'?') {
            next = at + 1;
            return true;
        }
        if (p == L'[') return MatchSet(at + 1, c, next);
        if (p == L'\\' && at + 1 < m_length) {
            next = at + 2;
            return Same(m_pattern[at + 1], c);
        }
        next = at + 1;
        return Same(p, c);
    }

    bool IsStar(std::size_t at) const { return m_pattern[at] == L'*'; }
    std::size_t Length() const { return m_length; }

private:
    wchar_t Fold(wchar_t c) const { return m_ignoreCase ? static_cast<wchar_t>(std::towlower(c)) : c; }
    bool Same(wchar_t a, wchar_t b) const { return Fold(a) == Fold(b); }

    // Reads one set character at `at`, honouring the backslash; false at the set's end.
    bool ReadSetChar(std::size_t& at, wchar_t& c) const
    {
        if (at >= m_length || m_pattern[at] == L']') return false;
        if (m_pattern[at] == L'\\' && at + 1 < m_length) ++at;
        c = m_pattern[at++];
        return true;
    }

    bool MatchSet(std::size_t at, wchar_t c, std::size_t& next) const
    {
        bool negate = false;
        if (at < m_length && m_pattern[at] == L'^') {
            negate = true;
            ++at;
        }
        const wchar_t folded = Fold(c);
        bool found = false;
        wchar_t low = 0;
        while (ReadSetChar(at, low)) {
            wchar_t high = low;
            if (at + 1 < m_length && m_pattern[at] == L'-' && m_pattern[at + 1] != L']') {
                ++at;
                ReadSetChar(at, high);
            }
            wchar_t a = Fold(low), b = Fold(high);
            if (a > b) std::swap(a, b);
            if (folded >= a && folded <= b) found = true;
        }
        // A pattern that ends inside the set ends the set there.
        next = at < m_length ? at + 1 : at;
        return found != negate;
    }

    const wchar_t* m_pattern;
    std::size_t m_length;
    bool m_ignoreCase;
};

}  // namespace

bool MatchWildcard(const wchar_t* pattern, std::size_t patternLength, const wchar_t* text, std::size_t textLength,
                   bool ignoreCase)
{
    if (!pattern) patternLength = 0;
    if (!text) textLength = 0;
    const Matcher matcher(pattern, patternLength, ignoreCase);

    std::size_t p = 0, t = 0;
    // Where the pattern resumes after the last "*" seen, and the text position it was tried at.
    bool haveStar = false;
    std::size_t starPattern = 0, starText = 0;

    while (t < textLength) {
        if (p < patternLength && matcher.IsStar(p)) {
            while (p < patternLength && matcher.IsStar(p)) ++p;
            if (p == patternLength) return true;
            haveStar = true;
            starPattern = p;
            starText = t;
            continue;
        }
        std::size_t next = 0;
        if (p < patternLength && matcher.MatchOne(p, text[t], next)) {
            p = next;
            ++t;
            continue;
        }
        if (!haveStar) return false;
        p = starPattern;
        t = ++starText;
    }
    while (p < patternLength && matcher.IsStar(p)) ++p;
    return p == patternLength;
}
