#include <gtest/gtest.h>

#include <string>

#include "platform/winuser.h"
#include "sdk/component/ShortcutSvcI.h"
#include "sdk/ui/ShortcutText.h"

TEST(ParseShortcutText, NamesKeysWithModifiers)
{
    const struct {
        std::wstring text;
        int code;
    } cases[] = {
        { L"ctrl+SHIFT+F5", 0x60074 },
        { L"ALT+小键盘 3", 0x10063 },
        { L"+", 0x6B },
        { L"小键盘 +", 0x6B },
        { L"SHIFT+9", 0x40039 },
        { L"F", 0x46 },
        { L"F1", 0x70 },
        { L"F24", 0x87 },
        { L"Ctrl+Alt+Shift+DELETE", 0x7002E },
        { L"ENTER", 0x0D },
        { L"TAB", 0x09 },
        { L"BACKSPACE", 0x08 },
        { L"INSERT", 0x2D },
        { L"HOME", 0x24 },
        { L"END", 0x23 },
        { L"PAGEUP", 0x21 },
        { L"PAGEDOWN", 0x22 },
        { L"UP", 0x26 },
        { L"DOWN", 0x28 },
        { L"LEFT", 0x25 },
        { L"RIGHT", 0x27 },
        { L"SPACE", 0x20 },
        { L"ADD", 0x6B },
        { L"ESC", 0x1B },
        { L"0", 0x30 },
        { L"小键盘 0", 0x60 },
        { L"小键盘 9", 0x69 },
        { L"小键盘 /", 0x6F },
        { L"小键盘 *", 0x6A },
        { L"ctrl+小键盘 -", 0x2006D },
        { L"小键盘 .", 0x6E },
    };
    for (const auto& c : cases) {
        int code = -1;
        EXPECT_NE(ParseShortcutText(c.text, code), 0) << c.text;
        EXPECT_EQ(code, c.code) << c.text;
    }
}

TEST(ParseShortcutText, PunctuationTakesTheKeyboardLayoutsAnswer)
{
    for (const wchar_t c : std::wstring(L".`=\\/[];,*")) {
        int code = -1;
        EXPECT_NE(ParseShortcutText(std::wstring(1, c), code), 0) << std::wstring(1, c);
        EXPECT_EQ(code, static_cast<std::uint16_t>(VkKeyScanW(c))) << std::wstring(1, c);
    }
    int code = -1;
    EXPECT_NE(ParseShortcutText(L"ctrl+*", code), 0);
    EXPECT_EQ(code, 0x20000 | 0x138);  // Shift+8 on the US layout
    EXPECT_EQ(VkKeyScanW(L'*'), 0x138);
}

TEST(ParseShortcutText, FailuresKeepTheModifiersReadBeforeThem)
{
    const struct {
        std::wstring text;
        int code;
    } cases[] = {
        { L"Ctrl+a", 0x20000 },       // small letters are no key names
        { L"F0", 0 },
        { L"F25", 0 },
        { L"FA", 0 },
        { L"F1x", 0 },
        { L"Tab", 0 },                // key names keep their case
        { L"ALT+小键盘 +", 0x10000 }, // the split leaves "小键盘 "
        { L"SHIFT+Meta+A", 0x40000 },
        { L"Meta+SHIFT+A", 0 },
        { L"", 0 },
        { L"++", 0 },
        { L"ctrl+", 0 },              // the last part is the key: "ctrl" is none
        { L"ctrl++", 0 },
        { L"小键盘 10", 0 },
        { L"AB", 0 },
    };
    for (const auto& c : cases) {
        int code = -1;
        EXPECT_EQ(ParseShortcutText(c.text, code), 0) << c.text;
        EXPECT_EQ(code, c.code) << c.text;
    }
}

TEST(ParseShortcutText, AThousandPlusSignsFail)
{
    int code = -1;
    EXPECT_EQ(ParseShortcutText(std::wstring(1000, L'+'), code), 0);
    EXPECT_EQ(code, 0);
}

TEST(ParseShortcutKeyText, ReadsKeyNamesInAnyCaseAndDigitsAsTheirOwnAnswer)
{
    const struct {
        std::wstring text;
        int answer;
        std::int32_t code;
    } cases[] = {
        { L"ctrl+shift+f5", ShortcutKeyRead, 0x60074 },
        { L"F5", ShortcutKeyRead, 0x74 },
        { L"f5", ShortcutKeyRead, 0x74 },
        { L"Esc", ShortcutKeyRead, 0x1B },
        { L"Alt+Tab", ShortcutKeyRead, 0x10009 },
        { L"pageDown", ShortcutKeyRead, 0x22 },
        { L"z", ShortcutKeyRead, 0x5A },
        { L"f24", ShortcutKeyRead, 0x87 },
        { L"小键盘 5", ShortcutKeyRead, 0x65 },
        { L"小键盘 +", ShortcutKeyRead, 0x6B },
        { L"+", ShortcutKeyRead, 0x6B },
        { L"'", ShortcutKeyRead, static_cast<std::uint16_t>(VkKeyScanW(L'\'')) },
        { L"5", ShortcutKeyDigit, 0x35 },
        { L"Ctrl+0", ShortcutKeyDigit, 0x20030 },
        // Failures keep the modifiers read before the failing part.
        { L"F25", ShortcutKeyUnread, 0 },
        { L"F0", ShortcutKeyUnread, 0 },
        { L"F1x", ShortcutKeyUnread, 0 },
        { L"Win+F5", ShortcutKeyUnread, 0 },
        { L"Ctrl+Win+F5", ShortcutKeyUnread, 0x20000 },
        { L"", ShortcutKeyUnread, 0 },
        { L"ctrl+", ShortcutKeyUnread, 0 },
        { L"Ctrl++", ShortcutKeyUnread, 0 },
        { L"AB", ShortcutKeyUnread, 0 },
        { std::wstring(10000, L'F'), ShortcutKeyUnread, 0 },
        { std::wstring(10000, L'+'), ShortcutKeyUnread, 0 },
    };
    for (const auto& c : cases) {
        Veko::Interface::ShortcutItem item;
        item.KeyCode = -1;
        EXPECT_EQ(ParseShortcutKeyText(c.text, item), c.answer) << c.text.substr(0, 20);
        EXPECT_EQ(item.KeyCode, c.code) << c.text.substr(0, 20);
    }
}

TEST(ParseShortcutKeyTextAlt, GivesTheMainKeyboardsAndTheKeypadsKey)
{
    const struct {
        std::wstring text;
        int answer;
        std::int32_t code, alternative;
    } cases[] = {
        { L"5", ShortcutKeyDigit, 0x35, 0x65 },
        { L"Shift+0", ShortcutKeyDigit, 0x40030, 0x40060 },
        { L"-", ShortcutKeyDigit, 0x6D, 0xBD },
        { L"/", ShortcutKeyDigit, 0x6F, 0xBF },
        { L".", ShortcutKeyDigit, 0x6E, 0xBE },
        { L"+", ShortcutKeyRead, 0x6B, 0 },
        { L"F5", ShortcutKeyUnread, 0, 0 },
        { L"Meta+5", ShortcutKeyUnread, 0, 0 },
    };
    for (const auto& c : cases) {
        Veko::Interface::ShortcutItem item;
        std::int32_t alternative = -1;
        EXPECT_EQ(ParseShortcutKeyTextAlt(c.text, item, alternative), c.answer) << c.text;
        EXPECT_EQ(item.KeyCode, c.code) << c.text;
        if (c.answer == ShortcutKeyDigit) {
            EXPECT_EQ(alternative, c.alternative) << c.text;
        }
    }
}
