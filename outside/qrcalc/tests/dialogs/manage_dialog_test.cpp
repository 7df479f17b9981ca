// The indicator manager and the usage help: the rows, their buttons, user copies made and
// removed through the nested editor, and the files that did not compile.
#include "QRCalcDialogStage.h"

#include <filesystem>

#include "HelpDialog.h"
#include "ManageDialog.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace manage_dialog_test {

using namespace qrcalctest;
using namespace qrcalc::dialogs;

namespace fs = std::filesystem;

// Plays the manager's list, buttons and nested editor through window messages, then compares the
// rows it showed with the files and the catalogue. The helpers read the dialog whose script step
// is running, so they are called from inside steps. Rows are looked up by the start of their text,
// and a selection is followed by the notification a real click would cause. Steps store what they
// see in locals of the test, which are checked after the popup has returned. Two scripts may be
// alive at once, one for the manager and one for the editor it opens; the captions keep them
// apart.
std::vector<std::wstring> ListTexts(int id)
{
    std::vector<std::wstring> texts;
    const auto count = ::SendMessageW(Item(id), LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // LB_GETTEXTLEN leaves out the terminating null that LB_GETTEXT writes, hence the extra
        // character; the resize to the returned length then cuts it off.
        std::wstring text(static_cast<std::size_t>(::SendMessageW(Item(id), LB_GETTEXTLEN, i, 0)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(::SendMessageW(Item(id), LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()))));
        texts.push_back(text);
    }
    return texts;
}

// The row of the list that starts with `prefix`, -1 when none does.
int RowStarting(const std::wstring& prefix)
{
    // Callers end the prefix with the two spaces that separate the columns: "MA  " finds the row
    // of MA, while "MA" alone would also match "MACD  ".
    const auto texts = ListTexts(IDC_MANAGE_LIST);
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (texts[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
    return -1;
}

// LB_SETCURSEL does not notify the parent, so LBN_SELCHANGE is sent by hand; without it the dialog
// would not refresh the list or the buttons for the new row.
void Select(int id, int row)
{
    ::SendMessageW(Item(id), LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    ::SendMessageW(Dialog(), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), LBN_SELCHANGE), 0);
}

ModalStep SelectGroup(int group) { return Do([group] { Select(IDC_MANAGE_GROUPS, group); }); }
// The row is searched when the step runs, not when the script is built, because earlier steps
// change the group and the list's contents.
ModalStep SelectRow(std::wstring prefix) { return Do([prefix] { Select(IDC_MANAGE_LIST, RowStarting(prefix)); }); }
bool Enabled(int id) { return ::IsWindowEnabled(Item(id)) != FALSE; }

struct RowState {
    std::wstring text;
    bool edit, remove, restore;
};
// The text belongs to the row with the prefix, but the button states belong to the current
// selection. They describe the same indicator only while that row is selected. A row that is not
// found gives an empty text.
RowState StateOf(const std::wstring& prefix)
{
    const int row = RowStarting(prefix);
    return { row < 0 ? L"" : ListTexts(IDC_MANAGE_LIST)[row], Enabled(IDC_MANAGE_EDIT), Enabled(IDC_MANAGE_DELETE),
             Enabled(IDC_MANAGE_RESTORE) };
}

class ManageDialog : public DialogStage {};

TEST_F(ManageDialog, ASavedSystemMaShowsAsTheUsersAndRestoringRemovesTheCopy)
{
    const int ma = Id("MA");
    const int macd = Id("MACD");
    // Only restoring asks a question here; saving the first copy of a system indicator does not,
    // which the count of one box confirms at the end.
    platform::ScriptDialogAnswers({ { IDYES } });
    std::vector<std::wstring> groups;
    RowState system {}, user {}, restored {};
    int result = 0;
    {
        // Chinese comes from an input method, not the keys: the title is set, the button clicked.
        ScriptFor editor(EditCaption, { SetText(IDC_EDIT_TITLE, L"我的均线"), ClickItem(IDOK) });
        // The click on edit opens the editor, whose own script saves and closes it. The manager's
        // next step then sees the refreshed row, without selecting it again, so the selection has
        // to survive the edit for the button states to mean MA.
        ScriptFor manager(ManageCaption, {
            Do([&] { groups = ListTexts(IDC_MANAGE_GROUPS); }),
            SelectGroup(0), SelectRow(L"MA  "),
            Do([&] { system = StateOf(L"MA  "); }),
            ClickItem(IDC_MANAGE_EDIT),
            Do([&] { user = StateOf(L"MA  "); }),
            ClickItem(IDC_MANAGE_RESTORE),
            Do([&] { restored = StateOf(L"MA  "); }),
            Command(IDCANCEL),
        });
        result = CalcInterface::PopupManageDlg();
    }
    EXPECT_EQ(result, 1);
    // The last entry is not a group of indicators but the list of files that failed to compile; it
    // stands at index 4 here.
    EXPECT_EQ(groups, (std::vector<std::wstring> { L"主图指标", L"趋势指标", L"超买超卖", L"量能指标", L"出错的公式" }));
    EXPECT_EQ(system.text, L"MA  移动平均线  主图  系统");
    EXPECT_TRUE(system.edit);
    EXPECT_FALSE(system.remove) << "a system file cannot be deleted";
    EXPECT_FALSE(system.restore);
    EXPECT_EQ(user.text, L"MA  我的均线  主图  用户");
    EXPECT_TRUE(user.remove);
    EXPECT_TRUE(user.restore);
    EXPECT_EQ(restored.text, L"MA  移动平均线  主图  系统");
    EXPECT_FALSE(fs::exists(folder.User() + "/MA.vkf"));
    // The numbers must outlast both changes, the copy taking over from the system file and the
    // system file coming back.
    EXPECT_EQ(Id("MA"), ma);
    EXPECT_EQ(Id("MACD"), macd);
    ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::ShownMessageBoxes()[0].caption, L"提示");
}

TEST_F(ManageDialog, ABrokenUserFileShowsItsErrorAndCanBeDeleted)
{
    ScratchFolder::Write(folder.User(), "MACD.vkf", "#name MACD\n#group 1\nDIF: EMA(CLOSE, 12) -;\n");
    // No system file has this name, so the formula has nothing to fall back on and can show up
    // only among the errors. MACD, by contrast, stays usable through its system file.
    ScratchFolder::Write(folder.User(), "ONLYMINE.vkf", "#name ONLYMINE\n#group 1\nX: NOSUCH;\n");
    CalcInterface::Init(30000, ShippedIndexFolder().c_str(), folder.User().c_str(), 0, 4);
    // The first delete is declined and the second confirmed, so the list is captured once after
    // each.
    platform::ScriptDialogAnswers({ { IDNO }, { IDYES } });
    RowState macdRow {};
    std::vector<std::wstring> errors, afterNo, afterYes;
    bool removable = false;
    {
        ScriptFor manager(ManageCaption, {
            SelectGroup(1), SelectRow(L"MACD  "),
            Do([&] { macdRow = StateOf(L"MACD  "); }),
            SelectGroup(4),
            Do([&] { errors = ListTexts(IDC_MANAGE_LIST); }),
            SelectRow(L"ONLYMINE.vkf"),
            Do([&] { removable = Enabled(IDC_MANAGE_DELETE) && !Enabled(IDC_MANAGE_EDIT) && !Enabled(IDC_MANAGE_RESTORE); }),
            Command(IDC_MANAGE_DELETE),
            Do([&] { afterNo = ListTexts(IDC_MANAGE_LIST); }),
            Command(IDC_MANAGE_DELETE),
            Do([&] { afterYes = ListTexts(IDC_MANAGE_LIST); }),
            Command(IDCANCEL),
        });
        EXPECT_EQ(CalcInterface::PopupManageDlg(), 1);
    }
    // The row still shows the system's title and origin, with the user file's error appended, so
    // the user can see why the copy is not in effect.
    EXPECT_EQ(macdRow.text.rfind(L"MACD  平滑异同移动平均线  副图  系统  MACD.vkf 第3行第", 0), 0u) << platform::WideToUtf8(macdRow.text);
    EXPECT_TRUE(macdRow.restore) << "the broken copy goes and the system file stays";
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind(L"MACD.vkf  第3行第", 0), 0u) << platform::WideToUtf8(errors[0]);
    EXPECT_EQ(errors[1].rfind(L"ONLYMINE.vkf  第3行第4列：", 0), 0u) << platform::WideToUtf8(errors[1]);
    EXPECT_TRUE(removable);
    EXPECT_EQ(afterNo, errors);
    ASSERT_EQ(afterYes.size(), 1u);
    // Deleting one broken file must leave the other's entry and file alone.
    EXPECT_EQ(afterYes[0], errors[0]);
    EXPECT_FALSE(fs::exists(folder.User() + "/ONLYMINE.vkf"));
    EXPECT_TRUE(fs::exists(folder.User() + "/MACD.vkf"));
}

TEST_F(ManageDialog, ANewFormulaJoinsTheChosenGroupAsTheUsersAndGoesWhenDeleted)
{
    platform::ScriptDialogAnswers({ { IDYES } });
    RowState made {};
    // Starts at 0 so that the expected -1 can only come from the step that searches the list after
    // the delete.
    int gone = 0;
    {
        // The manager's group 3 must arrive preselected in the editor, which is checked before
        // anything is filled in. The formula uses N, so the parameter's name, default and range
        // have to be set along with the body.
        ScriptFor editor(EditCaption, {
            Do([] { EXPECT_EQ(::SendMessageW(Item(IDC_EDIT_GROUP), CB_GETCURSEL, 0, 0), 3); }),
            SetText(IDC_EDIT_NAME, L"我的量"),
            SetText(IDC_EDIT_PNAME0, L"N"), SetText(IDC_EDIT_PDEFAULT0, L"5"), SetText(IDC_EDIT_PMIN0, L"1"),
            SetText(IDC_EDIT_PMAX0, L"99"),
            SetText(IDC_EDIT_BODY, L"V5: MA(VOL, N);\r\n"),
            Command(IDOK),
        });
        ScriptFor manager(ManageCaption, {
            SelectGroup(3),
            Command(IDC_MANAGE_NEW),
            SelectRow(L"我的量  "),
            Do([&] { made = StateOf(L"我的量  "); }),
            Command(IDC_MANAGE_DELETE),
            Do([&] { gone = RowStarting(L"我的量  "); }),
            Command(IDCANCEL),
        });
        EXPECT_EQ(CalcInterface::PopupManageDlg(), 1);
    }
    // No title was entered, so the name stands in for it and appears twice in the row.
    EXPECT_EQ(made.text, L"我的量  我的量  副图  用户");
    EXPECT_TRUE(made.remove);
    // Restoring needs a system file under the same name, which a formula of the user's own does
    // not have.
    EXPECT_FALSE(made.restore);
    EXPECT_EQ(gone, -1);
    EXPECT_FALSE(fs::exists(folder.User() + "/我的量.vkf"));
    EXPECT_EQ(CalcInterface::GetIndexInfo(platform::WideToGbk(L"我的量").c_str()), nullptr);
}

TEST_F(ManageDialog, ClosingWithoutChangesAnswersZero)
{
    // The return value reports whether anything changed: 0 here, where the tests that save or
    // delete get 1.
    ScriptFor manager(ManageCaption, { Command(IDCANCEL) });
    EXPECT_EQ(CalcInterface::PopupManageDlg(), 0);
    EXPECT_TRUE(fs::is_empty(folder.User()));
}

TEST(HelpText, TitleVisibleParametersAndHelpLines)
{
    FormulaFolder folder(Formulas { { "H", "X: CLOSE * A;\n" } }, 30000, "#title 帮助\n#param A 1 0 5\n#param B 2.5 0 5 hidden\n#help 第一行\n#help 第二行\n");
    const auto indicator = qrcalc::ProcessCatalogue().FindIndicator(FormulaFolder::Id("H"));
    ASSERT_TRUE(indicator);
    // The hidden parameter B is left out, and the two #help directives become two lines in file
    // order.
    EXPECT_EQ(HelpTextOf(*indicator), L"H  帮助\n\n参数：\nA  缺省 1  范围 0 - 5\n\n用法：\n第一行\n第二行\n");
}

TEST_F(ManageDialog, TheHelpDialogShowsTheTextReadOnly)
{
    std::wstring text;
    bool readOnly = false;
    {
        ScriptFor help(HelpCaption, {
            Do([&] {
                text = ItemText(IDC_HELP_TEXT);
                readOnly = (::GetWindowLongW(Item(IDC_HELP_TEXT), GWL_STYLE) & ES_READONLY) != 0;
            }),
            Command(IDOK),
        });
        EXPECT_EQ(CalcInterface::PopupHelpDlg(Id("MACD")), 1);
    }
    EXPECT_TRUE(readOnly);
    // The edit control needs CR LF, so the line feeds of the help text arrive converted.
    EXPECT_EQ(text.rfind(L"MACD  平滑异同移动平均线\r\n\r\n参数：\r\nSHORT  缺省 12  范围 2 - 200\r\n", 0), 0u) << platform::WideToUtf8(text);
    EXPECT_NE(text.find(L"用法：\r\n快慢指数平均之差DIF"), std::wstring::npos);
}

}  // namespace manage_dialog_test
