#include <gtest/gtest.h>

#include "frame/keys/HotkeyText.h"
#include "frame/options/FrameOptions.h"

namespace {

struct Parsed {
    int answer;
    DWORD code;
};

Parsed Parse(const std::wstring& text)
{
    DWORD code = 0xDEAD;
    const int answer = ParseHotkeyText(text, code);
    return { answer, code };
}

TEST(ParseHotkeyText, ReadsModifiersAndTheKey)
{
    const struct {
        std::wstring text;
        int answer;
        DWORD code;
    } cases[] = {
        { L"Ctrl+X", 1, 0x20058 },
        { L"ctrl+shift+F5", 1, 0x60074 },
        { L"ALT+Ctrl+A", 1, 0x30041 },
        { L"Ctrl+5", 2, 0x20035 },
        { L"F1", 1, 0x70 },
        { L"Shift+F24", 1, 0x40087 },
        { L"ENTER", 1, 0x0D },
        { L"Alt+PAGEDOWN", 1, 0x10022 },
        { L"SPACE", 1, 0x20 },
        { L"ADD", 1, 0x6B },
        { L"ESC", 1, 0x1B },
        { L"Ctrl+小键盘 7", 1, 0x20067 },
        { L"小键盘 /", 1, 0x6F },
        { L"Shift+小键盘 .", 1, 0x4006E },
        { L"小键盘 +", 1, 0x6B },      // kept whole, not split
        { L"+", 1, 0x6B },
        { L"Ctrl+.", 1, 0x200BE },     // the US layout's keys for the characters
        { L"Ctrl+[", 1, 0x200DB },
        { L"*", 1, 0x138 },            // shifted 8: shift state 0x100 with the key
        { L"Ctrl+Ctrl+X", 1, 0x20058 },
    };
    for (const auto& c : cases) {
        const Parsed parsed = Parse(c.text);
        EXPECT_EQ(parsed.answer, c.answer) << c.text;
        EXPECT_EQ(parsed.code, c.code) << c.text;
    }
}

TEST(ParseHotkeyText, TextsThatNameNoKeyAnswerZero)
{
    for (const std::wstring text : { L"Win+X", L"Ctrl+x", L"F25", L"F0", L"", L"Ctrl+", L"Ctrl", L"enter",
                                     L"Ctrl+小键盘 +", L"小键盘 A", L"Ctrl+AB", L"Fx", L"++" }) {
        const Parsed parsed = Parse(text);
        EXPECT_EQ(parsed.answer, 0) << text;
        EXPECT_EQ(parsed.code, 0u) << text;
    }
}

TEST(ParseHotkeyVariants, GivesBothKeysOfADigitOrSign)
{
    const struct {
        std::wstring text;
        int answer;
        DWORD first;
        DWORD second;
    } cases[] = {
        { L"Ctrl+5", 2, 0x20035, 0x20065 },
        { L"0", 2, 0x30, 0x60 },
        { L"Alt+-", 2, 0x1006D, 0x100BD },
        { L"Shift+/", 2, 0x4006F, 0x400BF },
        { L"Ctrl+.", 2, 0x2006E, 0x200BE },
        { L"+", 1, 0x6B, 0 },
        { L"Ctrl+X", 0, 0, 0 },
        { L"Win+5", 0, 0, 0 },
        { L"", 0, 0, 0 },
    };
    for (const auto& c : cases) {
        DWORD first = 0xDEAD, second = 0xDEAD;
        EXPECT_EQ(ParseHotkeyVariants(c.text, first, second), c.answer) << c.text;
        EXPECT_EQ(first, c.first) << c.text;
        EXPECT_EQ(second, c.second) << c.text;
    }
}

TEST(ParseHotkeyText, ReadsTheTradeShortcutSwitchOption)
{
    DWORD code = 0, first = 0, second = 0;
    EXPECT_EQ(FrameOptions::TradeHotkeySwitch(), L"Ctrl+X") << "the default until the options are loaded";
    EXPECT_EQ(ParseHotkeyText(code), 1);
    EXPECT_EQ(code, 0x20058u);

    FrameOptions::SetTradeHotkeySwitch(L"Alt+3");
    EXPECT_EQ(ParseHotkeyText(code), 2);
    EXPECT_EQ(ParseHotkeyVariants(first, second), 2);
    EXPECT_EQ(first, 0x10033u);
    EXPECT_EQ(second, 0x10063u);
    FrameOptions::SetTradeHotkeySwitch(L"Ctrl+X");
}

}  // namespace
