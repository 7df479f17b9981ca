// The block-name dialog's rules against the real store's custom blocks.
#include "BlockStage.h"
#include "tools/blocks/DlgSelfBlockAdd.h"

namespace blockstest {
namespace {

using NameDialog = zrtools::CDlgSelfBlockAdd;

// The dialog with `typed` in its edit after 确定, and the boxes it showed.
struct Outcome {
    // True only for an IDOK result; a dialog that the second step had to cancel gives false.
    bool closed;
    std::wstring name;
    std::vector<platform::ShownMessageBox> boxes;
};

class Names : public BlockStage {
protected:
    // Runs one modal session from start to end. An empty caption leaves the dialog with its own,
    // and empty answers stand for a single scripted OK.
    Outcome Confirm(const std::wstring& initial, const std::wstring& caption, const std::wstring& typed,
                    std::vector<platform::DialogAnswer> answers = {})
    {
        // Tests call this several times and expect exact box counts, so nothing scripted or shown
        // in an earlier run may carry over.
        platform::ClearDialogAnswers();
        NameDialog dialog;
        if (!caption.empty()) dialog.SetCaption(caption);
        dialog.SetBlockName(initial);
        std::deque<logintest::ModalStep> steps;
        // The steps refer to the dialog and the parameters by reference, so they may run only
        // while this call is on the stack.
        steps.push_back([&] {
            ::SetDlgItemTextW(dialog.GetSafeHwnd(), NameDialog::NameEditId, typed.c_str());
            // A box nobody answers would wait: OK unless the case says otherwise.
            platform::ScriptDialogAnswers(answers.empty() ? std::vector<platform::DialogAnswer> { { IDOK } } : answers);
            ::SendMessageW(dialog.GetSafeHwnd(), WM_COMMAND, IDOK, 0);
            return true;
        });
        // Still open after 确定: the test ends it.
        steps.push_back([&] {
            ::PostMessageW(dialog.GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);
            return true;
        });
        const INT_PTR result = logintest::RunModalScript(dialog, std::move(steps), std::chrono::seconds(30));
        // The name is read from the dialog object after its window has ended, so it is what OK
        // accepted and not simply what was typed.
        return { result == IDOK, dialog.GetBlockName(), platform::ShownMessageBoxes() };
    }
};

TEST_F(Names, ANewNameTakenByTwoBlocksIsOfferedTheNextFreeNumber)
{
    // Both A and A(2) are taken, so the first free number for a typed A is 3.
    Store({ { L"CUSTOM_BLOCK_ID_10001", L"A", 10001 }, { L"CUSTOM_BLOCK_ID_10002", L"A(2)", 10002 } });
    const Outcome accepted = Confirm(L"", L"", L"A", { { IDOK } });
    EXPECT_TRUE(accepted.closed);
    EXPECT_EQ(accepted.name, L"A(3)");
    ASSERT_EQ(accepted.boxes.size(), 1u);
    EXPECT_EQ(accepted.boxes[0].text, L"系统检测到已包含一个同名板块，新板块将被命名为\"A(3)\",是否继续?");
    EXPECT_EQ(accepted.boxes[0].caption, L"新建板块");

    // This IDCANCEL answers the message box, not the dialog; the dialog itself is ended by the
    // second step.
    const Outcome declined = Confirm(L"", L"", L"A", { { IDCANCEL } });
    EXPECT_FALSE(declined.closed) << "Cancel leaves the dialog open";
    // Still the initial empty name: the typed A is not taken over when the offer is declined.
    EXPECT_EQ(declined.name, L"");

    // Names are compared exactly: another case is no duplicate.
    const Outcome other = Confirm(L"", L"", L"a");
    EXPECT_TRUE(other.closed);
    EXPECT_EQ(other.name, L"a");
    EXPECT_TRUE(other.boxes.empty());
}

TEST_F(Names, TheRefusalsKeepTheDialogOpen)
{
    Store({ { L"CUSTOM_BLOCK_ID_10001", L"甲", 10001 } });
    // An empty caption means a new block; RenameCaption makes the initial name the one being
    // changed.
    const struct {
        const wchar_t* initial;
        const wchar_t* caption;
        const wchar_t* typed;
        const wchar_t* box;
    } cases[] = {
        { L"甲", NameDialog::RenameCaption, L"甲", L"名称相同，请重新输入！" },
        { L"", L"", L"", L"请输入名称！" },
        { L"甲", NameDialog::RenameCaption, L"", L"请输入名称！" },
    };
    for (const auto& c : cases) {
        const Outcome outcome = Confirm(c.initial, c.caption, c.typed);
        EXPECT_FALSE(outcome.closed) << platform::WideToUtf8(c.box);
        // Must stop the test on failure, since the next lines index the first box.
        ASSERT_EQ(outcome.boxes.size(), 1u);
        EXPECT_EQ(outcome.boxes[0].text, c.box);
        // The box carries the dialog's caption, which is NewCaption where the case sets none.
        EXPECT_EQ(outcome.boxes[0].caption, *c.caption ? c.caption : NameDialog::NewCaption);
    }
    // Renamed to a name another block has: the free name is offered.
    Store({ { L"CUSTOM_BLOCK_ID_10001", L"甲", 10001 }, { L"CUSTOM_BLOCK_ID_10002", L"乙", 10002 } });
    // 甲 belongs to block 10001 and 甲(2) to nobody, so the rename gets number 2.
    const Outcome renamed = Confirm(L"乙", NameDialog::RenameCaption, L"甲", { { IDOK } });
    EXPECT_TRUE(renamed.closed);
    EXPECT_EQ(renamed.name, L"甲(2)");
}

TEST_F(Names, WithoutTheServiceOkKeepsTheInitialName)
{
    // With the data service gone OK still ends the dialog, but 新 is dropped and 旧 comes back.
    Remove(data);
    const Outcome outcome = Confirm(L"旧", NameDialog::RenameCaption, L"新");
    EXPECT_TRUE(outcome.closed);
    EXPECT_EQ(outcome.name, L"旧");
}

TEST_F(Names, TheTemplateShowsItsCaptionAndKeepsTheHintHidden)
{
    NameDialog dialog;
    // Set before the window exists; creating the dialog then has to carry the name into the edit.
    dialog.SetBlockName(L"初");
    ASSERT_TRUE(dialog.CreateIndirect(&NameDialog::Template(), nullptr));
    hl::PumpUntilIdle();
    wchar_t caption[32] {};
    ::GetWindowTextW(dialog.GetSafeHwnd(), caption, 32);
    // No caption was set, so this is the dialog's default for a new block.
    EXPECT_STREQ(caption, L"新建板块");
    EXPECT_EQ(Text(dialog, NameDialog::NameEditId), L"初");
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dialog.GetSafeHwnd(), NameDialog::HintId)));
    dialog.DestroyWindow();
}

}  // namespace
}  // namespace blockstest
