// Paste, clear, refused clipboard commands, the on-screen keyboard's key and the menu.
#include <gtest/gtest.h>

#include <string>

#include "controls/VkPassEdit.h"
#include "controls/VkPassEdit2.h"
#include "inputs/PassEditOps.h"
#include "pass_edit_fixture.h"
#include "platform/winmenu.h"

namespace {

using passtest::Host;

class Paste : public ::testing::Test {
protected:
    void SetUp() override
    {
        passtest::Attach(m_edit, m_host);
        m_edit.SetStyle(0, 30, 0);
    }
    void Select(int start, int end) { m_edit.SendMessage(EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end)); }
    int Caret()
    {
        DWORD start = 0, end = 0;
        m_edit.SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return static_cast<int>(end);
    }
    Host m_host;
    CVkPassEdit2 m_edit;
};

}  // namespace

TEST_F(Paste, PrintableCharactersReplaceTheSelection)
{
    m_edit.SetSafeText(L"12345");
    Select(1, 3);
    ASSERT_TRUE(SetClipboardText(m_host.m_hWnd, L"ab\tc"));
    m_edit.SendMessage(WM_PASTE);
    EXPECT_EQ(passtest::TextOf(m_edit), L"1abc45");
    EXPECT_EQ(Caret(), 4);
}

TEST_F(Paste, ClipboardsOfEveryKindKeepTheLimitAndTheClass)
{
    const struct {
        const wchar_t* name;
        std::wstring clip;
        int limit;
        int charClass;
        std::wstring text;
    } cases[] = {
        { L"10,000 characters stop at the limit", std::wstring(10000, L'x'), 30, 0, std::wstring(30, L'x') },
        { L"past the record's room", std::wstring(10000, L'y'), 0x7FFFFFFE, 0, std::wstring(259, L'y') },
        { L"non-ASCII skipped", L"密a码b€", 30, 0, L"ab" },
        { L"empty", L"", 30, 0, L"" },
        { L"digits only", L"a1b2", 30, 1, L"12" },
    };
    for (const auto& c : cases) {
        m_edit.SetStyle(0, c.limit, c.charClass);
        m_edit.ResetContent();
        ASSERT_TRUE(SetClipboardText(m_host.m_hWnd, c.clip));
        m_edit.SendMessage(WM_PASTE);
        EXPECT_EQ(passtest::TextOf(m_edit), c.text) << c.name;
    }
}

TEST_F(Paste, CtrlVPastesOncePerPress)
{
    ASSERT_TRUE(SetClipboardText(m_host.m_hWnd, L"ok"));
    m_edit.SetFocus();
    passtest::Chord(VK_CONTROL, 'V');
    EXPECT_EQ(passtest::TextOf(m_edit), L"ok");
}

TEST_F(Paste, CopyCutAndUndoAreRefusedClearDeletesTheSelection)
{
    m_edit.SetSafeText(L"secret");
    Select(0, 3);
    ASSERT_TRUE(SetClipboardText(m_host.m_hWnd, L"before"));
    m_edit.SendMessage(WM_COPY);
    m_edit.SendMessage(WM_CUT);
    EXPECT_EQ(platform::ClipboardText(), L"before");
    EXPECT_EQ(m_edit.SendMessage(EM_CANUNDO), 0);
    EXPECT_EQ(m_edit.SendMessage(EM_UNDO), 0);
    EXPECT_EQ(passtest::TextOf(m_edit), L"secret");
    m_edit.SendMessage(WM_CLEAR);
    EXPECT_EQ(passtest::TextOf(m_edit), L"ret");
    EXPECT_EQ(Caret(), 0);
}

TEST_F(Paste, OnScreenKeysTypeAndBackspace)
{
    m_edit.SetStyle(0, 4, 1);
    for (wchar_t ch : std::wstring(L"12a3")) m_edit.PostCharKey(ch);
    EXPECT_EQ(passtest::TextOf(m_edit), L"123");
    m_edit.PostCharKey(L'4');
    m_edit.PostCharKey(L'5');
    EXPECT_EQ(passtest::TextOf(m_edit), L"1234") << "the limit holds";
    m_edit.PostCharKey(8);
    EXPECT_EQ(passtest::TextOf(m_edit), L"123");
    EXPECT_EQ(::GetFocus(), m_edit.m_hWnd);
    Select(0, 0);
    m_edit.PostCharKey(8);
    EXPECT_EQ(passtest::TextOf(m_edit), L"123");
}

TEST_F(Paste, MenuItemsGreyWithoutTextSelectionOrClipboard)
{
    auto greyed = [](HMENU menu, UINT id) { return (::GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) != 0; };
    ::OpenClipboard(m_host.m_hWnd);
    ::EmptyClipboard();
    ::CloseClipboard();
    HMENU menu = zrctrls::PassEditOps<CVkPassEdit2>::BuildContextMenu(m_edit);
    EXPECT_TRUE(greyed(menu, 57637));
    EXPECT_TRUE(greyed(menu, 57632));
    EXPECT_TRUE(greyed(menu, 57633));
    EXPECT_TRUE(greyed(menu, 57642));
    ::DestroyMenu(menu);

    m_edit.SetSafeText(L"abc");
    Select(0, 1);
    SetClipboardText(m_host.m_hWnd, L"x");
    menu = zrctrls::PassEditOps<CVkPassEdit2>::BuildContextMenu(m_edit);
    EXPECT_FALSE(greyed(menu, 57637));
    EXPECT_FALSE(greyed(menu, 57632));
    EXPECT_FALSE(greyed(menu, 57633));
    EXPECT_FALSE(greyed(menu, 57642));
    wchar_t label[64] {};
    ::GetMenuStringW(menu, 57637, label, 64, MF_BYCOMMAND);
    EXPECT_STREQ(label, L"粘贴(&V)\tCtrl+V");
    ::DestroyMenu(menu);

    // The commands come back to the control.
    m_edit.SendMessage(WM_COMMAND, 57633);
    EXPECT_EQ(passtest::TextOf(m_edit), L"");
}
