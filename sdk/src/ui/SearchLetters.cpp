#include "sdk/ui/SearchLetters.h"

#include <cstdint>
#include <string>
#include <vector>

#include "SearchLetterTable.h"
#include "sdk/util/CodePage.h"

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

// Full-width digits and letters as ASCII, each Chinese character as its initial (none for 0),
// anything else kept.
template <class InitialOf>
std::wstring InitialsOf(const std::wstring& text, InitialOf&& initialOf)
{
    std::wstring initials;
    initials.reserve(text.size());
    for (const wchar_t c : text) {
        if (const wchar_t ascii = FullWidthToAscii(c)) {
            initials += ascii;
        } else if (InRange(c, FirstChinese, LastChinese)) {
            if (const wchar_t initial = initialOf(c)) initials += initial;
        } else {
            initials += c;
        }
    }
    return initials;
}

// GB 2312 level 1 (0xB0A1 to 0xD7F9) stands in pinyin order; each letter's section begins at
// its code here.
constexpr struct {
    std::uint16_t first;
    wchar_t letter;
} Gb2312Sections[] = {
    { 0xB0A1, L'A' }, { 0xB0C5, L'B' }, { 0xB2C1, L'C' }, { 0xB4EE, L'D' }, { 0xB6EA, L'E' }, { 0xB7A2, L'F' },
    { 0xB8C1, L'G' }, { 0xB9FE, L'H' }, { 0xBBF7, L'J' }, { 0xBFA6, L'K' }, { 0xC0AC, L'L' }, { 0xC2E8, L'M' },
    { 0xC4C3, L'N' }, { 0xC5B6, L'O' }, { 0xC5BE, L'P' }, { 0xC6DA, L'Q' }, { 0xC8BB, L'R' }, { 0xC8F6, L'S' },
    { 0xCBFA, L'T' }, { 0xCDDA, L'W' }, { 0xCEF4, L'X' }, { 0xD1B9, L'Y' }, { 0xD4D1, L'Z' },
};
constexpr std::uint16_t LastGb2312Level1 = 0xD7F9;

// Level-1 characters that the search box files under another of their readings.
constexpr struct {
    wchar_t chinese;
    wchar_t initial;
} ItemReadings[] = {
    { L'耙', L'P' }, { L'辟', L'P' }, { L'长', L'Z' }, { L'匙', L'S' }, { L'幢', L'Z' }, { L'翟', L'Z' },
    { L'调', L'T' }, { L'囤', L'T' }, { L'佛', L'B' }, { L'脯', L'P' }, { L'蛤', L'H' }, { L'夯', L'B' },
    { L'貉', L'M' }, { L'槛', L'K' }, { L'侥', L'Y' }, { L'咯', L'G' }, { L'瀑', L'B' }, { L'刹', L'C' },
    { L'宿', L'X' }, { L'厦', L'S' }, { L'挟', L'J' }, { L'行', L'H' }, { L'畜', L'C' }, { L'吁', L'X' },
    { L'曾', L'C' }, { L'栅', L'S' },
};

// No Mandarin syllable begins with U: these characters, which have none of their own, take it.
constexpr const wchar_t* NoSyllableCharacters = L"辪癷袰蝊曢聣烪燞躼蒊蓞耂稥洜毜毝茒桛毮朑焽虲鶑鎼鐢艈霻闧焑屗歚徚鍂藔贘皼斏聁祍";

constexpr wchar_t UninitialledCharacters[] = { 0x5416, 0x5C44, 0x808F, 0x80D4 };

wchar_t Gb2312SectionLetter(std::uint16_t code)
{
    wchar_t letter = 0;
    for (const auto& section : Gb2312Sections) {
        if (code >= section.first) letter = section.letter;
    }
    return letter;
}

// The search box's initial of every Chinese character: the readings' first initials, then the
// GB 2312 sections and the overrides above. Built on first use.
class ItemInitialIndex {
public:
    ItemInitialIndex() : m_initials(LastChinese - FirstChinese + 1, 0)
    {
        for (wchar_t c = FirstChinese; c <= LastChinese; ++c) m_initials[c - FirstChinese] = g_initials.Of(c);
        TakeGb2312Sections();
        for (const auto& reading : ItemReadings) m_initials[reading.chinese - FirstChinese] = reading.initial;
        for (const wchar_t* c = NoSyllableCharacters; *c; ++c) m_initials[*c - FirstChinese] = L'U';
        for (const wchar_t c : UninitialledCharacters) m_initials[c - FirstChinese] = 0;
    }

    wchar_t Of(wchar_t chinese) const { return m_initials[chinese - FirstChinese]; }

private:
    // All of level 1 goes through the codec in one text; a codec that does not give one
    // character per code leaves the readings' initials.
    void TakeGb2312Sections()
    {
        std::string bytes;
        std::vector<std::uint16_t> codes;
        for (unsigned row = 0xB0; row <= 0xD7; ++row) {
            for (unsigned cell = 0xA1; cell <= 0xFE; ++cell) {
                const auto code = static_cast<std::uint16_t>(row << 8 | cell);
                if (code > LastGb2312Level1) break;
                bytes += static_cast<char>(row);
                bytes += static_cast<char>(cell);
                codes.push_back(code);
            }
        }
        const std::wstring characters = GbkToWide(bytes.c_str());
        if (characters.size() != codes.size()) return;
        for (std::size_t i = 0; i < codes.size(); ++i) {
            if (InRange(characters[i], FirstChinese, LastChinese))
                m_initials[characters[i] - FirstChinese] = Gb2312SectionLetter(codes[i]);
        }
    }

    std::vector<wchar_t> m_initials;
};

const ItemInitialIndex& ItemInitials()
{
    static const ItemInitialIndex index;
    return index;
}

}  // namespace

std::wstring GetSearchItemInitials(const std::wstring& text)
{
    const ItemInitialIndex& index = ItemInitials();
    return InitialsOf(text, [&](wchar_t c) { return index.Of(c); });
}

std::wstring GetSearchLetters(const std::wstring& text)
{
    return InitialsOf(text, [](wchar_t c) { return g_initials.Of(c); });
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
