/*
 * Checks how names are turned into the letters used to search for them, along with the table and
 * the character classes behind this. Three functions produce letters and deliberately disagree on
 * some characters: 行 is X in GetSearchLetters but H in the other two. They also differ on
 * characters without a reading, which may be dropped or come out as U. The tests mix tables of
 * names with walks over whole character ranges, so a change to a single reading can fail several
 * of them.
 */
#include <gtest/gtest.h>

#include <string>

#include "../../src/ui/SearchLetterTable.h"
#include "sdk/ui/SearchLetters.h"
#include "sdk/util/CodePage.h"

// Full-width letters and digits become ASCII, with small letters turned into capitals, whereas
// ASCII letters keep their case: ｂ gives B, but the final a of 中证500ETF期权a stays a.
TEST(GetSearchLetters, TurnsNamesIntoTheirSearchLetters)
{
    const struct {
        std::wstring name;
        std::wstring letters;
    } cases[] = {
        { L"阿", L"A" },
        { L"６", L"6" },
        { L"ｂ", L"B" },
        { L"Ｂ", L"B" },
        { L"沪深300", L"HS300" },
        { L"中证500ETF期权a", L"ZZ500ETFQQa" },
        { L"一", L"Y" },
        { L"龥", L"Y" },                   // U+9FA5, the last character of the range
        { L"铜期货", L"TQH" },
        { L"商品-指数 (主力)", L"SP-ZS (ZL)" },
        { L"〇", L"〇" },                  // below the range: kept
        { L"\U00020000x", L"\U00020000x" }, // beyond U+FFFF: one character, kept
        { L"", L"" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetSearchLetters(c.name), c.letters) << c.name;
    }
}

// The bits are 1 for digits, 2 for letters, 4 for Chinese characters and 8 for everything else,
// with full-width forms counted like ASCII ones. So IF2406 gives 2 + 1 = 3, and 上证50指数-A gives 4 +
// 1 + 8 + 2 = 15.
TEST(GetCharClassMask, OrsTheClassesOfAllCharacters)
{
    const struct {
        std::wstring text;
        int mask;
    } cases[] = {
        { L"", 0 },
        { L"600000", 1 },
        { L"１２", 1 },
        { L"abcXYZ", 2 },
        { L"ａＺ", 2 },
        { L"一", 4 },
        { L"龥", 4 },
        { L"AG沪银", 6 },
        { L"IF2406", 3 },
        { L" ", 8 },
        { L"〇", 8 },
        { L"\U00020000", 8 },
        { L"上证50指数-A", 15 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetCharClassMask(c.text), c.mask) << c.text;
    }
}

// An entry is one capital followed by the characters that stand under it. Several entries may
// share a capital, so the order check allows equal neighbours.
TEST(SearchLetterTable, HoldsTextsLedByTheirInitialsFromAToZ)
{
    const auto& texts = Veko::Utility::SearchLetterTexts;
    ASSERT_EQ(texts.size(), 270u);
    EXPECT_EQ(std::wstring(texts[0]).substr(0, 4), L"A阿啊锕");
    wchar_t previous = L'A';
    for (const wchar_t* text : texts) {
        const std::wstring entry(text);
        ASSERT_GE(entry.size(), 2u);
        EXPECT_TRUE(entry[0] >= L'A' && entry[0] <= L'Z') << entry;
        EXPECT_GE(entry[0], previous) << entry;
        previous = entry[0];
        // Skips the leading capital; the rest must be Chinese characters and nothing else.
        for (const wchar_t c : entry.substr(1)) {
            EXPECT_EQ(GetCharClassMask(std::wstring(1, c)), CharClassChinese) << entry;
        }
    }
    EXPECT_EQ(texts[269][0], L'Z');
}

TEST(GetPinyinInitials, AbbreviatesPageAndScreenNames)
{
    const struct {
        std::wstring name;
        std::wstring initials;
    } cases[] = {
        { L"沪深300", L"HS300" },
        { L"ａｂ１Ｃ", L"AB1C" },            // full-width small letters come out capital
        { L"期货（主力）", L"QH（ZL）" },     // full-width punctuation stays
        { L"白糖 SR", L"BT SR" },
        { L"螺纹钢", L"LWG" },
        { L"丁二烯", L"DEX" },
        { L"ab", L"ab" },                     // ASCII letters keep their case
        { L"\U00020000x", L"\U00020000x" },
        { L"", L"" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetPinyinInitials(c.name), c.initials) << c.name;
    }
}

// One reading is fixed for a character whatever word it stands in: 长 gives Z even in 长江, and 厦
// gives S even in 厦门.
TEST(GetPinyinInitials, ReadsPolyphonesAsNamesDo)
{
    // 行 and 调 stand under X and D in the search letters, the others agree with them.
    const struct {
        std::wstring name;
        std::wstring initials;
    } cases[] = {
        { L"银行", L"YH" }, { L"长江", L"ZJ" }, { L"厦门", L"SM" }, { L"调", L"T" },  { L"重", L"Z" },
        { L"藏", L"C" },    { L"单", L"D" },    { L"乐", L"L" },    { L"会", L"H" },  { L"还", L"H" },
        { L"系", L"X" },    { L"曾", L"C" },    { L"沈", L"S" },    { L"都", L"D" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetPinyinInitials(c.name), c.initials) << c.name;
    }
    // The same characters give Y, H and T in GetPinyinInitials, so letters from the two functions
    // must not be compared with each other.
    EXPECT_EQ(GetSearchLetters(L"银行调"), L"YXD") << "the search letters keep the table's readings";
}

TEST(GetPinyinInitials, GivesEveryChineseCharacterOneCapital)
{
    // Characters the readings leave out count as "U"; the search letters drop them.
    EXPECT_EQ(GetPinyinInitials(L"兙嗧甅"), L"UUU");
    EXPECT_EQ(GetSearchLetters(L"兙嗧甅"), L"");
    // Covers all 20902 characters from U+4E00 to U+9FA5. ASSERT ends the test at the first bad one
    // instead of reporting thousands.
    for (wchar_t c = 0x4E00; c <= 0x9FA5; ++c) {
        const std::wstring initial = GetPinyinInitials(std::wstring(1, c));
        ASSERT_EQ(initial.size(), 1u) << static_cast<int>(c);
        ASSERT_TRUE(initial[0] >= L'A' && initial[0] <= L'Z') << static_cast<int>(c);
        ASSERT_NE(initial[0], L'I') << static_cast<int>(c);
        ASSERT_NE(initial[0], L'V') << static_cast<int>(c);
    }
}

TEST(GetPinyinInitials, StopsAtTheFirstNul)
{
    // The length 6 counts 沪, 深, the nul and 300; without it the string would end at the nul and
    // the test would show nothing. The literal is split because \0300 would be read as the octal
    // escape \030 followed by 0.
    EXPECT_EQ(GetPinyinInitials(std::wstring(L"沪深\0" L"300", 6)), L"HS");
    EXPECT_EQ(GetPinyinInitials(std::wstring(L"\0沪", 2)), L"");
}

// Unlike GetPinyinInitials, this function may return fewer characters than it was given, because
// some Chinese characters are dropped while others become U.
TEST(GetSearchItemInitials, GivesNamesTheSearchBoxsInitials)
{
    const struct {
        std::wstring name;
        std::wstring initials;
    } cases[] = {
        { L"长江", L"ZJ" },
        { L"行业", L"HY" },
        { L"ａｂ１", L"AB1" },
        { L"螺纹钢2705", L"LWG2705" },
        { L"中证500", L"ZZ500" },
        { L"ab", L"ab" },               // ASCII letters keep their case
        { L"\u5416x\u5C44\u808F\u80D4", L"x" },  // characters without an initial are dropped
        { L"辪祍", L"UU" },             // no syllable of their own
        { L"银行调", L"YHT" },
        { L"〇\U00020000", L"〇\U00020000" },
        { L"", L"" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetSearchItemInitials(c.name), c.initials) << c.name;
    }
}

// GB 2312 orders level 1 by pinyin: walked in code order, the letters never go back, apart
// from the 26 characters that stand under another reading, and each section starts where the
// code's own first characters say.
TEST(GetSearchItemInitials, FollowsTheGb2312PinyinOrderOverLevelOne)
{
    const std::wstring otherReadings = L"耙辟长匙幢翟调囤佛脯蛤夯貉槛侥咯瀑刹宿厦挟行畜吁曾栅";
    std::wstring sectionStarts;
    wchar_t previous = L'A';
    int characters = 0;
    for (unsigned row = 0xB0; row <= 0xD7; ++row) {
        // The last row stops at 0xD7F9. Rows 0xB0 to 0xD6 give 39 * 94 = 3666 characters and the
        // last one 89, which makes the 3755 checked below.
        for (unsigned cell = 0xA1; cell <= 0xFE && (row << 8 | cell) <= 0xD7F9; ++cell) {
            // The closing 0 ends the two-byte string for GbkToWide.
            const char bytes[] = { static_cast<char>(row), static_cast<char>(cell), 0 };
            const std::wstring character = GbkToWide(bytes);
            ASSERT_EQ(character.size(), 1u) << std::hex << (row << 8 | cell);
            ++characters;
            const std::wstring initial = GetSearchItemInitials(character);
            ASSERT_EQ(initial.size(), 1u) << character;
            // Must come before previous is updated: 长 stands among the C characters but gives Z,
            // and taking that Z over would fail the characters after it. The skipped ones are
            // still counted and checked for length.
            if (otherReadings.find(character) != std::wstring::npos) continue;
            EXPECT_GE(initial[0], previous) << character;
            // previous starts at A, so the A section is not recorded and the list begins with 芭
            // for B. It has 22 entries, as I, U and V have no section.
            if (initial[0] != previous) sectionStarts += character;
            previous = initial[0];
        }
    }
    EXPECT_EQ(characters, 3755);
    EXPECT_EQ(previous, L'Z');
    EXPECT_EQ(sectionStarts, L"芭擦搭蛾发噶哈击喀垃妈拿哦啪期然撒塌挖昔压匝");
    // Each text is a character followed by its expected letter, split apart in the loop. This pins
    // some of the readings that the walk above skips.
    const std::wstring readings[] = { L"耙P", L"长Z", L"行H", L"调T", L"佛B", L"宿X", L"吁X", L"曾C", L"栅S" };
    for (const std::wstring& reading : readings) {
        EXPECT_EQ(GetSearchItemInitials(reading.substr(0, 1)), reading.substr(1)) << reading;
    }
}
