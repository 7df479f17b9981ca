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

// Full-width digits and capitals as ASCII, full-width small letters as ASCII capitals; 0 for
// any other character.
wchar_t FullWidthToAscii(wchar_t c)
{
    if (InRange(c, 0xFF10, 0xFF19) || InRange(c, 0xFF21, 0xFF3A)) return static_cast<wchar_t>(c - 0xFEE0);
    if (InRange(c, 0xFF41, 0xFF5A)) return static_cast<wchar_t>(c - 0xFF00);
    return 0;
}

// Names read these characters in the reading their text rows do not put first.
constexpr struct {
    wchar_t chinese;
    wchar_t initial;
} NameReadings[] = {
    { L'行', L'H' }, { L'长', L'Z' }, { L'重', L'Z' }, { L'厦', L'S' }, { L'藏', L'C' },
    { L'调', L'T' }, { L'单', L'D' }, { L'乐', L'L' }, { L'会', L'H' }, { L'还', L'H' },
    { L'系', L'X' }, { L'曾', L'C' }, { L'沈', L'S' }, { L'都', L'D' },
};

// Characters the table gives no reading.
constexpr wchar_t UnreadInitial = L'U';

wchar_t NameInitial(wchar_t chinese)
{
    for (const auto& reading : NameReadings) {
        if (reading.chinese == chinese) return reading.initial;
    }
    const wchar_t initial = g_initials.Of(chinese);
    return initial ? initial : UnreadInitial;
}

}  // namespace

std::wstring GetSearchLetters(const std::wstring& text)
{
    std::wstring letters;
    letters.reserve(text.size());
    for (const wchar_t c : text) {
        if (const wchar_t ascii = FullWidthToAscii(c)) {
            letters += ascii;
        } else if (InRange(c, FirstChinese, LastChinese)) {
            if (const wchar_t initial = g_initials.Of(c)) letters += initial;
        } else {
            letters += c;
        }
    }
    return letters;
}

std::wstring GetPinyinInitials(const std::wstring& text)
{
    std::wstring initials;
    initials.reserve(text.size());
    for (const wchar_t c : text) {
        if (c == L'\0') break;
        if (const wchar_t ascii = FullWidthToAscii(c)) {
            initials += ascii;
        } else if (InRange(c, FirstChinese, LastChinese)) {
            initials += NameInitial(c);
        } else {
            initials += c;
        }
    }
    return initials;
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
