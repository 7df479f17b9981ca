// The numeric keypad: digits dealt from the injected seed (each once, the process-wide rand()
// untouched), typing into a plain edit or a version-1 password edit with the 31-digit limit on
// the whole text, double clicks, disabled targets and hiding when the focus leaves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "controls/VkPassEdit.h"
#include "controls/VkSoftKeyboard.h"
#include "inputs/KeyDeal.h"
#include "pass_edit_fixture.h"
#include "platform/headless.h"

namespace {

namespace hl = platform::headless;

// Gives the focus back to the edit when it becomes active, as a dialog does with the control
// that had it.
class DialogLikeHost : public passtest::Host {
public:
    using passtest::Host::Host;
    HWND focusOnActivate;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The low word of wParam holds the activation state. The message stops here because the
        // default handling would move the focus to the host window itself and undo the SetFocus.
        // With a null handle the base class handles activation as usual.
        if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE && focusOnActivate) {
            ::SetFocus(focusOnActivate);
            return 0;
        }
        return passtest::Host::WindowProc(message, wParam, lParam);
    }
};

class SoftKeyboard : public testing::Test {
protected:
    SoftKeyboard()
    {
        // The lambda reads the member at each call, so a test can change `seed` between two deals.
        // It also holds `this`, so it must not outlive the fixture.
        zrctrls::SetKeySeedSourceForTesting([this] { return seed; });
        edit = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 10, 200, 24,
                                 host.m_hWnd, HMENU(1001), HINSTANCE(), nullptr);
        keypad.Create(host.m_hWnd);
    }
    // The seed source is process-wide and points into this object, so it is removed here. The
    // keypad's window goes first, while the source and the host are still there.
    ~SoftKeyboard() override
    {
        keypad.DestroyWindow();
        zrctrls::SetKeySeedSourceForTesting(nullptr);
    }

    std::wstring Layout()
    {
        std::wstring digits;
        // Keys 0 to 9 carry the digits in their dealt order; key 10 is the backspace and is left
        // out.
        for (int i = 0; i < 10; ++i) digits += TextOf(keypad.Key(i).m_hWnd);
        return digits;
    }
    static std::wstring TextOf(HWND hwnd)
    {
        // Room for 63 characters and the terminator, enough for the longest text in these tests,
        // which has 40.
        wchar_t text[64] {};
        ::GetWindowTextW(hwnd, text, 64);
        return text;
    }
    // The key showing `digit`.
    HWND KeyOf(wchar_t digit)
    {
        // A digit's place depends on the deal, so the key is found by its caption each time. The
        // result is null if no key shows the digit.
        for (int i = 0; i < 10; ++i)
            if (TextOf(keypad.Key(i).m_hWnd) == std::wstring(1, digit)) return keypad.Key(i).m_hWnd;
        return HWND();
    }
    void Press(HWND key)
    {
        // Sends the keypad what a button sends its parent when clicked, with the id and code in
        // wParam and the handle in lParam. No mouse or focus change takes part, so typing is
        // tested apart from the hiding rules.
        keypad.SendMessage(WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(key), BN_CLICKED), static_cast<LPARAM>(key.value));
    }
    void Backspace() { Press(keypad.Key(10).m_hWnd); }

    std::uint64_t seed { 7 };
    DialogLikeHost host { 320, 200 };
    HWND edit;
    CVkSoftKeyboard keypad;
};

}  // namespace

TEST_F(SoftKeyboard, EachDealShowsEveryDigitOnceAndTheSameSeedTheSameLayout)
{
    // The first number after srand(77) is noted and the generator is then seeded again. If the
    // deal called rand() or srand(), the next number would no longer be the expected one.
    std::srand(77);
    const int expectedRand = std::rand();
    std::srand(77);

    keypad.SetPosition(edit);
    const std::wstring first = Layout();
    EXPECT_EQ(std::rand(), expectedRand) << "the deal leaves the process-wide generator alone";
    // Ten different characters in a text of length ten mean that none is repeated.
    EXPECT_EQ(std::set<wchar_t>(first.begin(), first.end()).size(), 10u) << first;
    EXPECT_EQ(first.size(), 10u);
    EXPECT_EQ(TextOf(keypad.Key(10).m_hWnd), L"←退格");

    keypad.Randomize();
    EXPECT_EQ(Layout(), first) << "same seed, same layout";
    // The seeds are fixed, so whether the two layouts differ does not vary from run to run.
    seed = 8;
    keypad.Randomize();
    EXPECT_NE(Layout(), first);
    const std::wstring second = Layout();
    EXPECT_EQ(std::set<wchar_t>(second.begin(), second.end()).size(), 10u);
}

TEST_F(SoftKeyboard, SetPositionPutsTheKeypadBelowTheEditAndKeepsTheFocusThere)
{
    ::SetFocus(edit);
    keypad.SetPosition(edit);
    hl::PumpUntilIdle();
    RECT e {}, k {};
    ::GetWindowRect(edit, &e);
    keypad.GetWindowRect(&k);
    EXPECT_EQ(k.left, e.left);
    // The keypad's top touches the edit's bottom edge, with neither gap nor overlap.
    EXPECT_EQ(k.top, e.bottom);
    EXPECT_EQ(k.right - k.left, CVkSoftKeyboard::Width);
    EXPECT_EQ(k.bottom - k.top, CVkSoftKeyboard::Height);
    EXPECT_TRUE(keypad.IsWindowVisible());
    EXPECT_EQ(::GetFocus(), edit);
    EXPECT_TRUE(keypad.GetExStyle() & WS_EX_TOPMOST);
}

TEST_F(SoftKeyboard, TheWholeTextCountsTowardsTheLimitOfThirtyOneDigits)
{
    keypad.SetPosition(edit);
    // Each press looks the key up again, so the test holds whatever the layout is.
    for (int i = 0; i < 31; ++i) Press(KeyOf(L'5'));
    EXPECT_EQ(TextOf(edit), std::wstring(31, L'5'));
    Press(KeyOf(L'6'));
    EXPECT_EQ(TextOf(edit), std::wstring(31, L'5')) << "the 32nd digit is refused";
    Backspace();
    EXPECT_EQ(TextOf(edit), std::wstring(30, L'5'));

    // A longer text put in by other means is neither cut nor grown.
    const std::wstring long40(40, L'1');
    ::SetWindowTextW(edit, long40.c_str());
    // The limit refuses new digits but does not shorten what is there: at 40 characters a digit
    // changes nothing, and a backspace takes off exactly one, leaving 39 and not 31.
    Press(KeyOf(L'2'));
    EXPECT_EQ(TextOf(edit), long40);
    Backspace();
    EXPECT_EQ(TextOf(edit), std::wstring(39, L'1'));

    ::SetWindowTextW(edit, L"");
    // A backspace on an empty text must leave it empty.
    Backspace();
    EXPECT_EQ(TextOf(edit), L"");
}

TEST_F(SoftKeyboard, AnAttachedPasswordEditTakesTheDigitsIntoItsStore)
{
    CVkPassEdit password;
    passtest::Attach(password, host, { 10, 60, 210, 84 }, WS_BORDER | ES_AUTOHSCROLL, 1002);
    keypad.SetPassEdit(&password);
    keypad.SetPosition(password.m_hWnd);
    Press(KeyOf(L'4'));
    Press(KeyOf(L'2'));
    // The digits are read from the edit's store. The window text must show one placeholder for
    // each of them and never the digits.
    EXPECT_EQ(passtest::TextOf(password), L"42");
    EXPECT_EQ(passtest::WindowTextOf(password), L"\x2020\x2020") << "the window shows placeholders only";

    const std::wstring long40(40, L'9');
    password.SetSafeText(long40.c_str(), 1);
    Press(KeyOf(L'1'));
    EXPECT_EQ(passtest::TextOf(password), long40) << "past 31 digits a key is refused, nothing is cut";
    Backspace();
    EXPECT_EQ(passtest::TextOf(password), std::wstring(39, L'9'));
    // The password edit is a local and is destroyed at the end of this test, while the keypad
    // lives on in the fixture. Detaching it keeps the keypad from holding a dangling pointer.
    keypad.SetPassEdit(nullptr);
}

TEST_F(SoftKeyboard, ADoubleClickOnADigitTypesItTwice)
{
    keypad.SetPosition(edit);
    hl::PumpUntilIdle();
    RECT r {};
    ::GetWindowRect(KeyOf(L'3'), &r);
    hl::AdvanceClock(1000);
    // Windows reports the second press of a double click as WM_LBUTTONDBLCLK instead of
    // WM_LBUTTONDOWN. A key that heeds only the latter would type a single 3.
    hl::DoubleClick((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    hl::PumpUntilIdle();
    EXPECT_EQ(TextOf(edit), L"33");
}

TEST_F(SoftKeyboard, ADisabledOrMissingTargetTypesNothing)
{
    Press(KeyOf(L'3'));  // no target yet
    keypad.SetPosition(edit);
    ::EnableWindow(edit, FALSE);
    Press(KeyOf(L'3'));
    Backspace();
    // One check at the end covers both the press without a target and the press on the disabled
    // edit.
    EXPECT_EQ(TextOf(edit), L"");
}

TEST_F(SoftKeyboard, FocusGoingToTheTargetKeepsTheKeypadAndElsewhereHidesIt)
{
    const HWND other = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 10, 120, 100, 20, host.m_hWnd,
                                         HMENU(1003), HINSTANCE(), nullptr);
    // Focusing the edit activates the host, whose handler then sets the focus itself. Both must
    // name the same window, or the handler would send the focus elsewhere.
    host.focusOnActivate = edit;
    keypad.SetPosition(edit);
    ::SetFocus(keypad.Key(0).m_hWnd);
    ::SetFocus(edit);
    hl::PumpUntilIdle();
    EXPECT_TRUE(keypad.IsWindowVisible());

    ::SetFocus(keypad.Key(0).m_hWnd);
    ::SetFocus(keypad.Key(1).m_hWnd);
    // Messages left in the queue are handled before the check, so a hide that comes late would
    // still be seen.
    hl::PumpUntilIdle();
    EXPECT_TRUE(keypad.IsWindowVisible()) << "from one key to another";

    // Without this change the host would give the focus back to the edit on activation, and the
    // keypad would have no reason to hide.
    host.focusOnActivate = other;
    ::SetFocus(other);
    hl::PumpUntilIdle();
    EXPECT_FALSE(keypad.IsWindowVisible());
}
