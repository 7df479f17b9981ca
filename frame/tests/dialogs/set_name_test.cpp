// The naming dialog: the trimmed name and its pinyin abbreviation, the refusal of an empty
// name, and the eight characters the edit takes.
#include "DialogFixture.h"
#include "frame/dialogs/DlgSetName.h"
#include "platform/codec.h"
#include "platform/winuser_controls.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace set_name_test {

namespace {

using namespace frametest;
using Naming = Stepped<CDlgSetName>;

class NamingDialog : public DialogTest {
protected:
    // Runs the dialog with the name typed over the initial one and OK pressed.
    INT_PTR Name(Naming& dialog, const std::wstring& typed)
    {
        dialog.steps.push_back([typed](Naming& d) {
            // Replaces the whole text, initial name included. An edit's text limit does not apply
            // to text set this way, so the limit is tested by typing and pasting instead.
            d.SetDlgItemText(CDlgSetName::IdName, typed.c_str());
            PressButton(d, IDOK);
        });
        return dialog.DoModal();
    }
};

TEST_F(NamingDialog, AnswersTheTrimmedNameWithItsAbbreviation)
{
    struct Case {
        std::wstring typed, name, spell;
    };
    // Each Chinese character gives its pinyin initial and digits stay, so 沪深300 becomes HS300.
    // Full-width letters are kept in the name but turn into plain capitals in the abbreviation:
    // ｍｙ页面 gives MYYM. A plain ASCII name is its own abbreviation, with case and inner space
    // unchanged.
    const Case cases[] = {
        { L"沪深300", L"沪深300", L"HS300" },
        { L"  期货 ", L"期货", L"QH" },
        { L"ｍｙ页面", L"ｍｙ页面", L"MYYM" },
        { L"My Page", L"My Page", L"My Page" },
    };
    for (const Case& c : cases) {
        Naming dialog;
        EXPECT_EQ(Name(dialog, c.typed), IDOK) << platform::WideToUtf8(c.typed);
        EXPECT_EQ(dialog.GetName(), c.name);
        EXPECT_EQ(dialog.GetResult()[L"NewName"], Json::Value(c.name));
        EXPECT_EQ(dialog.GetResult()[L"NewSpell"], Json::Value(c.spell));
    }
    EXPECT_TRUE(platform::ShownMessageBoxes().empty());
}

TEST_F(NamingDialog, ABlankNameIsRefusedAndTheDialogStaysOpenOnTheEdit)
{
    // Three spaces trim to nothing, so OK raises a prompt; this scripts the answer to it.
    platform::ScriptDialogAnswers({ { IDOK } });
    Naming dialog;
    bool stayed = false;
    dialog.steps.push_back([](Naming& d) {
        d.SetDlgItemText(CDlgSetName::IdName, L"   ");
        PressButton(d, IDOK);
    });
    dialog.steps.push_back([&](Naming& d) {
        stayed = ::IsWindow(d.GetSafeHwnd()) != 0;
        // The refusal puts the focus back on the edit, ready for another name.
        EXPECT_EQ(::GetFocus(), d.GetDlgItem(CDlgSetName::IdName)->GetSafeHwnd());
        PressButton(d, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(ExpectOnePrompt(L"请输入名称！") & MB_ICONMASK, MB_ICONINFORMATION);
    // Cancelling after a refusal leaves no result, not even an empty name.
    EXPECT_TRUE(dialog.GetResult().isNull());
}

TEST_F(NamingDialog, TheEditTakesEightCharactersTypedOrPasted)
{
    Naming dialog;
    // Both are set before DoModal, and the step finds them in the edit and the title bar.
    dialog.SetName(L"旧名");
    dialog.SetCaption(L"重命名页面");
    dialog.steps.push_back([](Naming& d) {
        CString caption;
        d.GetWindowText(caption);
        EXPECT_STREQ(caption.GetString(), L"重命名页面");
        const HWND edit = d.GetDlgItem(CDlgSetName::IdName)->GetSafeHwnd();
        EXPECT_EQ(TextOf(edit), L"旧名");

        ::SetFocus(edit);
        ::SendMessageW(edit, EM_SETSEL, 0, -1);
        // With 旧名 selected, the first letter replaces it, so all eight places are free and only
        // the "i" is dropped.
        hl::TypeText(L"abcdefghi");
        hl::PumpUntilIdle();
        EXPECT_EQ(TextOf(edit), L"abcdefgh") << "a ninth character is not taken";

        // Ten characters against a limit of eight: the paste is cut after 八, not refused. The old
        // text is selected again first, as a full edit would have no room.
        ASSERT_TRUE(platform::SetClipboardText(HWND(), L"一二三四五六七八九十"));
        ::SendMessageW(edit, EM_SETSEL, 0, -1);
        ::SendMessageW(edit, WM_PASTE, 0, 0);
        EXPECT_EQ(TextOf(edit), L"一二三四五六七八");
        PressButton(d, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetResult()[L"NewName"], Json::Value(L"一二三四五六七八"));
    // One initial per character: yi, er, san, si, wu, liu, qi, ba.
    EXPECT_EQ(dialog.GetResult()[L"NewSpell"], Json::Value(L"YESSWLQB"));
}

}  // namespace

}  // namespace set_name_test
