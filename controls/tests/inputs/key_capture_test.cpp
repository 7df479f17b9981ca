// Keys injected at the backend reach the edit only through its hooks: the table of what
// each key types, the beeps, limits and locks, and what the window itself never sees.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/VkPassEdit.h"
#include "controls/VkPassEdit2.h"
#include "pass_edit_fixture.h"

namespace {

using passtest::Chord;
using passtest::Host;
using passtest::Press;

struct KeyCase {
    const char* name;
    int charClass;
    int limit;
    bool space;
    std::function<void()> keys;
    std::wstring text;
    size_t beeps;
};

void TypeLetters(const char* letters)
{
    for (const char* p = letters; *p; ++p) Press(*p >= 'a' && *p <= 'z' ? *p - 'a' + 'A' : *p);
}

// Lock keys reach the thread's key state only through a focused window: they are set while
// an edit has the focus.
void LocksOff()
{
    passtest::SetLock(VK_CAPITAL, false);
    passtest::SetLock(VK_NUMLOCK, false);
    passtest::Beeps();
}

template <class Edit>
void Focus(Edit& edit)
{
    edit.SetFocus();
    platform::headless::PumpUntilIdle();
    LocksOff();
}

class KeyCapture : public ::testing::Test {
protected:
    passtest::Sounds m_sounds;
};

}  // namespace

TEST_F(KeyCapture, EachKeyTypesWhatTheTableSays)
{
    const std::vector<KeyCase> cases {
        { "small letter", 0, 30, true, [] { Press('A'); }, L"a", 0 },
        { "caps lock", 0, 30, true, [] { passtest::SetLock(VK_CAPITAL, true); Press('A'); }, L"A", 0 },
        { "caps lock and shift", 0, 30, true, [] { passtest::SetLock(VK_CAPITAL, true); Chord(VK_SHIFT, 'A'); }, L"a", 0 },
        { "shift 3", 0, 30, true, [] { Chord(VK_SHIFT, '3'); }, L"#", 0 },
        { "shift 0", 0, 30, true, [] { Chord(VK_SHIFT, '0'); }, L")", 0 },
        { "shift quote", 0, 30, true, [] { Chord(VK_SHIFT, VK_OEM_7); }, L"\"", 0 },
        { "punctuation", 0, 30, true, [] { Press(VK_OEM_1); Press(VK_OEM_2); Press(VK_OEM_3); }, L";/`", 0 },
        { "ctrl c types c", 0, 30, true, [] { Chord(VK_CONTROL, 'C'); }, L"c", 0 },
        { "keypad operators", 0, 30, true, [] { passtest::SetLock(VK_NUMLOCK, true); Press(VK_ADD); Press(VK_MULTIPLY); Press(VK_DECIMAL); }, L"+*.", 0 },
        { "keypad decimal, num lock off, deletes", 0, 30, true, [] { Press('A'); Press(VK_LEFT); Press(VK_DECIMAL); }, L"", 0 },
        { "keypad 5, num lock off", 0, 30, true, [] { Press(VK_NUMPAD0 + 5); }, L"", 0 },
        { "keypad 5, num lock on", 0, 30, true, [] { passtest::SetLock(VK_NUMLOCK, true); Press(VK_NUMPAD0 + 5); }, L"5", 0 },
        { "digits only: letter dropped, ; beeps twice", 1, 30, true, [] { Press('A'); Press(VK_OEM_1); Press('5'); }, L"5", 2 },
        { "letters only: digits and shifted digits dropped", 2, 30, true, [] { Press('5'); Chord(VK_SHIFT, '3'); Press('B'); }, L"b", 0 },
        { "limit 6 drops the seventh", 0, 6, true, [] { TypeLetters("abcdefg"); }, L"abcdef", 0 },
        { "space disabled: silent", 0, 30, false, [] { Press(VK_SPACE); }, L"", 0 },
        { "space in class 1 beeps", 1, 30, true, [] { Press(VK_SPACE); }, L"", 2 },
        { "space", 0, 30, true, [] { Press('A'); Press(VK_SPACE); }, L"a ", 0 },
        { "application key beeps twice", 0, 30, true, [] { Press(VK_APPS); }, L"", 2 },
        { "unknown key beeps twice", 0, 30, true, [] { Press(0xE8); }, L"", 2 },
        { "backspace at 0", 0, 30, true, [] { Press(VK_BACK); }, L"", 0 },
        { "backspace", 0, 30, true, [] { TypeLetters("abc"); Press(VK_BACK); }, L"ab", 0 },
        { "delete after the caret", 0, 30, true, [] { TypeLetters("abc"); Press(VK_HOME); Press(VK_DELETE); }, L"bc", 0 },
        { "ctrl a then a letter replaces all", 0, 30, true, [] { TypeLetters("abc"); Chord(VK_CONTROL, 'A'); Press('X'); }, L"x", 0 },
        { "selection replaced", 0, 6, true, [] { TypeLetters("abcdef"); Chord(VK_SHIFT, VK_LEFT); Press('Z'); }, L"abcdez", 0 },
    };
    for (const auto& c : cases) {
        Host host;
        CVkPassEdit2 edit;
        passtest::Attach(edit, host, { 10, 10, 210, 34 }, WS_BORDER | ES_PASSWORD | ES_AUTOHSCROLL);
        edit.SetStyle(0, c.limit, c.charClass);
        edit.EnableSpace(c.space);
        Focus(edit);
        c.keys();
        EXPECT_EQ(passtest::TextOf(edit), c.text) << c.name;
        EXPECT_EQ(passtest::Beeps().size(), c.beeps) << c.name;
        LocksOff();
    }
}

TEST_F(KeyCapture, VersionOneTypesSpacesWhateverTheSetting)
{
    Host host;
    CVkPassEdit edit;
    passtest::Attach(edit, host);
    Focus(edit);
    Press('A');
    Press(VK_SPACE);
    EXPECT_EQ(passtest::TextOf(edit), L"a ");
    EXPECT_EQ(passtest::WindowTextOf(edit), std::wstring(2, L'\x2020'));
    edit.SetStyle(0, 30, 5);
    Press('1');
    EXPECT_EQ(passtest::TextOf(edit), L"a 1") << "class 5 acts as class 0";
    edit.SetStyle(0, 30, 2);
    Press(VK_SPACE);
    EXPECT_EQ(passtest::Beeps().size(), 2u);
    LocksOff();
}

TEST_F(KeyCapture, LetterKeysNeverReachTheWindow)
{
    Host host;
    CVkPassEdit2 edit;
    passtest::Attach(edit, host);
    Focus(edit);
    platform::headless::MessageRecorder recorder;
    TypeLetters("pw9");
    Press(VK_TAB);
    EXPECT_EQ(passtest::TextOf(edit), L"pw9");
    bool tabSeen = false;
    for (const auto& r : recorder.Records()) {
        if (r.hwnd != edit.m_hWnd) continue;
        const bool key = r.message == WM_KEYDOWN || r.message == WM_KEYUP || r.message == WM_CHAR;
        const auto ch = static_cast<int>(r.wParam);
        EXPECT_FALSE(key && ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9')))
            << platform::headless::MessageName(r.message) << " " << ch;
        tabSeen |= r.message == WM_KEYDOWN && ch == VK_TAB;
    }
    EXPECT_TRUE(tabSeen) << "Tab comes back to the window as a key of its own";
}

TEST_F(KeyCapture, InputMethodsCommitNothingIntoTheEdit)
{
    Host host;
    CVkPassEdit2 edit;
    passtest::Attach(edit, host);
    edit.SetFocus();
    EXPECT_FALSE(platform::CommitImeText(L"密码"));
    platform::headless::PumpUntilIdle();
    EXPECT_EQ(passtest::TextOf(edit), L"");
    EXPECT_EQ(passtest::WindowTextOf(edit), L"");
}

TEST_F(KeyCapture, EventsWithTheSleepKeyBitAreIgnored)
{
    Host host;
    CVkPassEdit2 edit;
    passtest::Attach(edit, host);
    // As a hook saw it: the modifier bits stay as they were taken.
    tagKBDEVENT event;
    event.vkCode = 'Q';
    event.flags = KBDEVENT_SLEEP;
    event.state = KBDSTATE_FROMHOOK;
    edit.PostKbdEvent(&event);
    event.flags = 0;
    event.vkCode = 'R';
    edit.PostKbdEvent(&event);
    platform::headless::PumpUntilIdle();
    EXPECT_EQ(passtest::TextOf(edit), L"r");
}

TEST_F(KeyCapture, QueuedKeysForAGoneWindowAreDropped)
{
    Host host;
    CVkPassEdit2 edit;
    passtest::Attach(edit, host);
    tagKBDEVENT event;
    event.vkCode = 'Q';
    edit.PostKbdEvent(&event);
    edit.DestroyWindow();
    platform::headless::PumpUntilIdle();
    EXPECT_EQ(passtest::TextOf(edit), L"");
}

TEST_F(KeyCapture, KeyEventsConvertToKeyParametersAndBack)
{
    tagKBDEVENT event;
    const LPARAM keystroke = static_cast<LPARAM>(0xE1u << 24 | 0x1E0001u);  // released, was down, Alt, extended
    CVkPassEdit2::KbdProcParamToKbdEvent('A', keystroke, &event);
    EXPECT_EQ(event.vkCode, static_cast<std::uint32_t>('A'));
    EXPECT_EQ(event.repeatCount, 1);
    EXPECT_EQ(event.scanCode, 0x1E);
    EXPECT_TRUE(event.flags & KBDEVENT_EXTENDED);
    EXPECT_TRUE(event.flags & KBDEVENT_ALT);
    EXPECT_EQ(event.state, KBDSTATE_PREVIOUS | KBDSTATE_RELEASED);
    struct Probe : CVkPassEdit2 {
        using CVkPassEdit2::KbdEventToKeyParam;
    };
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    Probe::KbdEventToKeyParam(&event, &wParam, &lParam);
    EXPECT_EQ(wParam, static_cast<WPARAM>('A'));
    EXPECT_EQ(static_cast<std::uint32_t>(lParam), static_cast<std::uint32_t>(keystroke));
}
