// The order board's and the profit-loss quantity settings, run modally as VKUI_DlgSetNum and
// VKUI_DlgSetProfitLossNum open them.
#include "controls/QuantityDialogs.h"
#include "controls/VKUIFunctions.h"
#include "quantity_fixture.h"

namespace quantitytest {
namespace {

using Texts = std::vector<std::wstring>;

// Opens an edit over the first button, types 77 and cancels with that edit still open; the typed
// text must be dropped with the rest. The cancel is posted, so the step returns before the dialog
// handles it.
TEST_F(QuantityTest, CancellingTheSetNumDialogAnswersFalseAndChangesNothing)
{
    Texts keyboard { L"4", L"5" }, quick { L"9" };
    bool show = true;
    ModalScript script(L"数量设置", [](HWND dialog) {
        Press(dialog, 3000);
        ::SetDlgItemTextW(dialog, CDlgSetNum::KeyboardEditId, L"77");
        ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    EXPECT_FALSE(VKUI_DlgSetNum(keyboard, quick, show));
    ASSERT_TRUE(script.Ran());
    EXPECT_EQ(keyboard, (Texts { L"4", L"5" }));
    EXPECT_EQ(quick, Texts { L"9" });
    EXPECT_TRUE(show);
}

TEST_F(QuantityTest, AShortQuickListShowsTheDefaultsAndAnUneditedOkReturnsItAsItWas)
{
    // Both lists are shorter than the dialog's rows of nine and five, so the defaults are shown
    // for both, yet OK hands the caller's own texts back.
    Texts keyboard, quick { L"2", L"4", L"6" };
    bool show = false;
    Texts shownQuick, shownKeyboard;
    ModalScript script(L"数量设置", [&](HWND dialog) {
        shownQuick = ItemTexts(dialog, CDlgSetNum::FirstQuickId, 5);
        shownKeyboard = ItemTexts(dialog, CDlgSetNum::FirstKeyboardId, 9);
        SavePicture(dialog, "set_num");
        ::CheckDlgButton(dialog, CDlgSetNum::ShowQuickId, BST_CHECKED);
        Press(dialog, IDOK);
    });
    EXPECT_TRUE(VKUI_DlgSetNum(keyboard, quick, show));
    ASSERT_TRUE(script.Ran());
    EXPECT_EQ(shownQuick, (Texts { L"1", L"3", L"5", L"10", L"50" }));
    EXPECT_EQ(shownKeyboard, (Texts { L"1", L"2", L"3", L"5", L"10", L"20", L"50", L"100", L"200" }));
    EXPECT_EQ(quick, (Texts { L"2", L"4", L"6" })) << "the list is rebuilt only from an open edit";
    EXPECT_TRUE(keyboard.empty());
    // The check box is returned on OK even when neither list was edited.
    EXPECT_TRUE(show);
}

TEST_F(QuantityTest, AnEditedKeyboardButtonIsTakenAsTypedAndTheListIsRebuilt)
{
    Texts keyboard { L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9" }, quick { L"10", L"20", L"30", L"40", L"50" };
    bool show = true;
    bool editShown = false;
    bool checkedFromFlag = false;
    ModalScript script(L"数量设置", [&](HWND dialog) {
        // Read before the step clears the box, so it still shows the state that came from the
        // caller's true.
        checkedFromFlag = ::IsDlgButtonChecked(dialog, CDlgSetNum::ShowQuickId) == BST_CHECKED;
        ::CheckDlgButton(dialog, CDlgSetNum::ShowQuickId, BST_UNCHECKED);
        // Id 3004 is the fifth keyboard button, index 4, whose 5 becomes x5 below.
        Press(dialog, 3004);
        // Reads the control's own style bit; IsWindowVisible would also depend on the parents
        // being shown.
        const auto styleOf = [](HWND w) { return static_cast<DWORD>(::GetWindowLongW(w, GWL_STYLE)); };
        editShown = (styleOf(::GetDlgItem(dialog, CDlgSetNum::KeyboardEditId)) & WS_VISIBLE) &&
                    !(styleOf(::GetDlgItem(dialog, 3004)) & WS_VISIBLE);
        ::SetDlgItemTextW(dialog, CDlgSetNum::KeyboardEditId, L"x5");
        // The keyboard buttons take 3000 to 3008 and the quick ones start at 3009, so 3010 is
        // quick index 1, whose 20 becomes 0.
        Press(dialog, 3010);  // opening a quick edit closes the keyboard one
        ::SetDlgItemTextW(dialog, CDlgSetNum::QuickEditId, L"0");
        // The quick edit is still open here, so OK itself has to take its text.
        Press(dialog, IDOK);
    });
    EXPECT_TRUE(VKUI_DlgSetNum(keyboard, quick, show));
    ASSERT_TRUE(script.Ran());
    EXPECT_TRUE(editShown);
    // The text was stored when the quick edit opened, and x5 shows that it isn't checked for being
    // a number.
    EXPECT_EQ(keyboard, (Texts { L"1", L"2", L"3", L"4", L"x5", L"6", L"7", L"8", L"9" }));
    EXPECT_EQ(quick, (Texts { L"10", L"0", L"30", L"40", L"50" }));
    EXPECT_TRUE(checkedFromFlag);
    EXPECT_FALSE(show) << "the user cleared the check box";
}

TEST_F(QuantityTest, TheProfitLossSettingsShowEightTextsAndReturnTheEditedOnes)
{
    // Letters can't be mistaken for the template's numbers, so seeing them proves that the
    // caller's texts were shown.
    Texts steps { L"a", L"b", L"c", L"d", L"e", L"f", L"g", L"h" };
    Texts shown;
    ModalScript script(L"数量设置", [&](HWND dialog) {
        shown = ItemTexts(dialog, CDlgProfitLossSetNum::FirstId, 8);
        SavePicture(dialog, "profit_loss_set_num");
        // The last of the eight buttons, index 7, so the h turns into 300.
        Press(dialog, 3007);
        ::SetDlgItemTextW(dialog, CDlgProfitLossSetNum::EditId, L"300");
        Press(dialog, IDOK);
    });
    EXPECT_TRUE(VKUI_DlgSetProfitLossNum(steps));
    ASSERT_TRUE(script.Ran());
    EXPECT_EQ(shown, (Texts { L"a", L"b", L"c", L"d", L"e", L"f", L"g", L"h" }));
    EXPECT_EQ(steps, (Texts { L"a", L"b", L"c", L"d", L"e", L"f", L"g", L"300" }));
    // One text more than the dialog has buttons.
    Texts nine(9, L"9");
    // The first script is still installed, but it has run and returns at once, so only this one
    // acts on the second dialog.
    ModalScript defaults(L"数量设置", [&](HWND dialog) {
        shown = ItemTexts(dialog, CDlgProfitLossSetNum::FirstId, 8);
        ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    EXPECT_FALSE(VKUI_DlgSetProfitLossNum(nine));
    EXPECT_EQ(shown, (Texts { L"3", L"5", L"10", L"20", L"30", L"50", L"100", L"200" })) << "a longer list leaves the template";
}

}  // namespace
}  // namespace quantitytest
