#include "sdk/ui/SearchLetters.h"

#include <cstdint>
#include <vector>

#include "SearchLetterTable.h"

namespace {

constexpr wchar_t FirstChinese = 0x4E00;
constexpr wchar_t LastChinese = 0x9FA5;

bool InRange(wchar_t c, wchar_t first, wchar_t last)
{
    return c >= first && c <= last;
}

// The initial of every Chinese character, built from the texts once when the library loads.
class InitialIndex {
public:
    InitialIndex() : m_initials(LastChinese - FirstChinese + 1, 0)
    {
        for (const wchar_t* text : Veko::Utility::SearchLetterTexts) {
            for (const wchar_t* c = text + 1; *c; ++c) {
                if (!InRange(*c, FirstChinese, LastChinese)) continue;
                wchar_t& initial = m_initials[*c - FirstChinese];
                if (!initial) initial = text[0];
            }
        }
    }

    // 0 when no text holds the character.
    wchar_t Of(wchar_t chinese) const { return m_initials[chinese - FirstChinese]; }

private:
    std::vector<wchar_t> m_initials;
};

const InitialIndex g_initials;

}  // namespace

std::wstring GetSearchLetters(const std::wstring& text)
{
    std::wstring letters;
    letters.reserve(text.size());
    for (const wchar_t c : text) {
        if (InRange(c, 0xFF10, 0xFF19) || InRange(c, 0xFF21, 0xFF3A)) {
            letters += static_cast<wchar_t>(c - 0xFEE0);
        } else if (InRange(c, 0xFF41, 0xFF5A)) {
            letters += static_cast<wchar_t>(c - 0xFF00);
        } else if (InRange(c, FirstChinese, LastChinese)) {
            if (const wchar_t initial = g_initials.Of(c)) letters += initial;
        } else {
            letters += c;
        }
    }
    return letters;
}

int GetCharClassMask(const std::wstring& text)
{
    int mask = 0;
    for (const wchar_t c : text) {
        if (InRange(c, L'0', L'9') || InRange(c, 0xFF10, 0xFF19)) {
            mask |= CharClassDigit;
        } else if (InRange(c, L'A', L'Z') || InRange(c, L'a', L'z') || InRange(c, 0xFF21, 0xFF3A) ||
                   InRange(c, 0xFF41, 0xFF5A)) {
            mask |= CharClassLetter;
        } else if (InRange(c, FirstChinese, LastChinese)) {
            mask |= CharClassChinese;
        } else {
            mask |= CharClassOther;
        }
    }
    return mask;
}
