/*
 * Checks MatchWildcard against two sets of answers: a table written by hand and a slow recursive
 * matcher that serves as a second opinion. Two small wrappers give both matchers the same
 * signature, so one row or one random pair can be put to each in turn. The slow matcher has to
 * pass the table as well, which is what lends weight to its answers on random input. The last test
 * calls the function directly with pointers and lengths, because the wrappers pass whole strings.
 */
#include <gtest/gtest.h>

#include <cwctype>
#include <random>
#include <string>

#include "sdk/util/Wildcard.h"

namespace {

// The match as first described: after a "*" the rest of the pattern is tried against every
// remaining tail of the text, longest first. Exponential, so only for small cases.
class TailTryingMatch {
public:
    TailTryingMatch(const std::wstring& pattern, bool ignoreCase) : m_p(pattern), m_ignoreCase(ignoreCase) {}

    // Answers whether the pattern from p on matches the text from i on. Elements that take one
    // character are handled in the loop; only an asterisk recurses, once for each tail that still
    // holds a character.
    bool Match(size_t p, const std::wstring& t, size_t i) const
    {
        while (p < m_p.size()) {
            if (m_p[p] == L'*') {
                while (p < m_p.size() && m_p[p] == L'*') ++p;
                // A closing asterisk takes whatever is left, even nothing, so "*" matches an empty
                // text without a tail being tried.
                if (p == m_p.size()) return true;
                // Text used up: leftover asterisks are skipped.
                if (i == t.size()) return Rest(p);
                // The empty tail is left out on purpose: p now stands on an element that needs a
                // character, so it could not match there.
                for (size_t tail = i; tail < t.size(); ++tail) {
                    if (Match(p, t, tail)) return true;
                }
                return false;
            }
            // The element at p needs a character and none is left. It is no asterisk, so Rest
            // answers false.
            if (i == t.size()) return Rest(p);
            size_t next = 0;
            if (!One(p, t[i], next)) return false;
            p = next;
            ++i;
        }
        // The match is anchored at both ends: with the pattern used up, leftover text means no
        // match.
        return i == t.size();
    }

private:
    bool Rest(size_t p) const
    {
        while (p < m_p.size() && m_p[p] == L'*') ++p;
        return p == m_p.size();
    }
    wchar_t Low(wchar_t c) const { return m_ignoreCase ? static_cast<wchar_t>(std::towlower(c)) : c; }

    // Tests one pattern element against one character. It sets next to the index behind the
    // element on a miss too, but Match uses it only after a hit.
    bool One(size_t p, wchar_t c, size_t& next) const
    {
        const size_t n = m_p.size();
        if (m_p[p] == L'?') {
            next = p + 1;
            return true;
        }
        // A backslash makes the character behind it literal. As the last character of the pattern
        // it stands for itself, so a pattern of "a" and one backslash matches that same text.
        if (m_p[p] == L'\\') {
            if (p + 1 < n) {
                next = p + 2;
                return Low(m_p[p + 1]) == Low(c);
            }
            next = p + 1;
            return Low(L'\\') == Low(c);
        }
        if (m_p[p] != L'[') {
            next = p + 1;
            return Low(m_p[p]) == Low(c);
        }
        size_t q = p + 1;
        const bool negate = q < n && m_p[q] == L'^';
        if (negate) ++q;
        bool hit = false;
        // The first unescaped "]" ends the class, even right behind the opening. So "[]" lists
        // nothing and matches nothing, while "[^]" matches one character of whatever kind.
        while (q < n && m_p[q] != L']') {
            wchar_t lo = m_p[q];
            if (lo == L'\\' && q + 1 < n) lo = m_p[++q];
            ++q;
            wchar_t hi = lo;
            // A hyphen makes a range only if a bound other than "]" follows it; in "[a-]" it is an
            // ordinary member.
            if (q + 1 < n && m_p[q] == L'-' && m_p[q + 1] != L']') {
                q += 1;
                hi = m_p[q];
                if (hi == L'\\' && q + 1 < n) hi = m_p[++q];
                ++q;
            }
            wchar_t a = Low(lo), b = Low(hi);
            // Swapping after the case folding covers bounds that were written backwards and bounds
            // that folding turns round: "[Z-a]" with case ignored becomes z to a, then a to z.
            if (a > b) std::swap(a, b);
            if (Low(c) >= a && Low(c) <= b) hit = true;
        }
        // A class without its "]" ends with the pattern, so "a[bc" matches "ab". Taking q as it is
        // there keeps next from passing the pattern's length.
        next = q < n ? q + 1 : q;
        return hit != negate;
    }

    std::wstring m_p;
    bool m_ignoreCase;
};

bool Match(const std::wstring& pattern, const std::wstring& text, bool ignoreCase = false)
{
    return MatchWildcard(pattern.data(), pattern.size(), text.data(), text.size(), ignoreCase);
}

bool Reference(const std::wstring& pattern, const std::wstring& text, bool ignoreCase = false)
{
    return TailTryingMatch(pattern, ignoreCase).Match(0, text, 0);
}

}  // namespace

TEST(MatchWildcard, ExamplesAndEdges)
{
    const struct {
        const wchar_t* pattern;
        const wchar_t* text;
        bool ignoreCase;
        bool expected;
    } cases[] = {
        { L"AB*", L"AB12", false, true },     { L"AB*", L"A", false, false },      { L"[a-c]x", L"Bx", false, false },
        { L"[a-c]x", L"Bx", true, true },     { L"[c-a]x", L"bx", false, true },   { L"[^0-9]*", L"x1", false, true },
        { L"[^0-9]*", L"1x", false, false },  { L"[^0-9]*", L"", false, false },   { L"\\*", L"*", false, true },
        { L"\\*", L"a", false, false },       { L"\\*", L"**", false, false },     { L"a\\", L"a\\", false, true },
        { L"a[bc", L"ab", false, true },      { L"a[bc", L"abc", false, false },   { L"[", L"x", false, false },
        { L"[\\]]", L"]", false, true },      { L"[a-]", L"-", false, true },      { L"[]", L"a", false, false },
        { L"[^]", L"a", false, true },        { L"*", L"", false, true },          { L"**", L"abc", false, true },
        { L"", L"", false, true },            { L"", L"a", false, false },         { L"?", L"", false, false },
        { L"*a*a*a*b", L"aaaab", false, true }, { L"*a*a*a*b", L"aaaa", false, false }, { L"a*?", L"a", false, false },
        { L"*.txt", L"x.TXT", true, true },   { L"*.txt", L"x.TXT", false, false },
    };
    for (const auto& c : cases) {
        // The wrappers take std::wstring, so each literal is cut at its first NUL; texts that hold
        // one need an explicit length.
        EXPECT_EQ(Match(c.pattern, c.text, c.ignoreCase), c.expected) << c.pattern << " / " << c.text;
        EXPECT_EQ(Reference(c.pattern, c.text, c.ignoreCase), c.expected) << "reference " << c.pattern << " / " << c.text;
    }
}

TEST(MatchWildcard, AgreesWithTailTryingMatchOnRandomCases)
{
    // The fixed seed repeats the same pairs on every run. The alphabets are short and rich in
    // special characters, so that lengths of 0 to 6 often form classes, escapes and hits.
    std::mt19937 random(12345);
    const wchar_t patternChars[] = L"ab*?[]^-\\A";
    const wchar_t textChars[] = L"abAB-]*";
    int matched = 0;
    for (int round = 0; round < 20000; ++round) {
        std::wstring pattern, text;
        const int patternLength = static_cast<int>(random() % 7);
        const int textLength = static_cast<int>(random() % 7);
        // std::size counts the literal's terminator; subtracting one keeps NUL out of the random
        // strings.
        for (int i = 0; i < patternLength; ++i) pattern += patternChars[random() % (std::size(patternChars) - 1)];
        for (int i = 0; i < textLength; ++i) text += textChars[random() % (std::size(textChars) - 1)];
        const bool ignoreCase = random() % 2;
        const bool expected = Reference(pattern, text, ignoreCase);
        ASSERT_EQ(Match(pattern, text, ignoreCase), expected) << pattern << " / " << text << " ignoreCase " << ignoreCase;
        matched += expected;
    }
    // The table must exercise both answers.
    EXPECT_GT(matched, 1000);
}

TEST(MatchWildcard, LengthsBoundTheTextsNotTerminators)
{
    const wchar_t pattern[] = L"a*cXYZ";
    const wchar_t text[] = L"abcdef";
    // Only "a*c" and "abc" are in range. The next line lets in the "X", which finds no character
    // left to match.
    EXPECT_TRUE(MatchWildcard(pattern, 3, text, 3, false));
    EXPECT_FALSE(MatchWildcard(pattern, 4, text, 3, false));
    EXPECT_TRUE(MatchWildcard(pattern, 0, text, 0, false));
    EXPECT_FALSE(MatchWildcard(pattern, 0, text, 1, false));
    // A null text is allowed with length 0, so the pointer must not be read before the length is
    // checked.
    EXPECT_TRUE(MatchWildcard(L"*", 1, nullptr, 0, false));
    // The length is given because the constructor that takes only a pointer would stop at the NUL
    // and keep just "a".
    const std::wstring withNul(L"a\0b", 3);
    EXPECT_TRUE(Match(L"a?b", withNul));
}
