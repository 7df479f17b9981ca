// The add-to-block dialog over the real store: what OK appends, saves and sends, the name it
// remembers and the row that name selects next time, and the shared block rules.
#include "BlockStage.h"
#include "tools/blocks/DlgSelfStockAdd.h"

namespace blockstest {
namespace {

using AddDialog = zrtools::CDlgSelfStockAdd;
constexpr int AddBlocks = AddDialog::BlockListId;

class AddToBlock : public BlockStage {
protected:
    // The remembered name outlives the dialog and the test. It is cleared before and after each
    // one, or a name left by one test would decide which row the next finds selected.
    AddToBlock() { AddDialog::LastChosenBlockName().clear(); }
    ~AddToBlock() override { AddDialog::LastChosenBlockName().clear(); }

    std::unique_ptr<AddDialog> OpenWith(const Json::Value& stocks)
    {
        // Open runs this callback before it creates the window, so the dialog already has its
        // contracts when it is set up.
        return Open<AddDialog>([&](AddDialog& dialog) { dialog.SetStocks(stocks); });
    }
    static Json::Value Array(const Stocks& stocks)
    {
        Json::Value array(Json::arrayValue);
        for (const Veko::STKPTR& stock : stocks) array.append(stock.ToJson());
        return array;
    }
};

TEST_F(AddToBlock, ContractsFollowTheBlocksOwnInOrderAndNoneTwice)
{
    Store({ { L"CUSTOM_BLOCK_ID_10001", L"甲", 10001, { Copper } } });
    // The block holds cu2702 already. IF2706 is appended, CU2702 is the same contract in capitals
    // and is skipped, rb2705 is appended, and the second IF2706 is skipped.
    Json::Value stocks = Array({ Index, Veko::STKPTR(2000, L"CU2702"), Rebar, Index });
    // What names no contract never reaches the block.
    stocks.append(Json::Value(7));
    stocks.append(Json::Value(L"rb2705"));
    stocks.append(Json::Value(Json::objectValue));
    stocks.append(ParseJsonText(LR"({"MarketID": 2000})"));
    const auto dialog = OpenWith(stocks);
    // With no name remembered, the first row is selected.
    EXPECT_EQ(List(*dialog, AddBlocks).GetCurSel(), 0);
    Click(*dialog, IDOK);
    EXPECT_FALSE(::IsWindowVisible(dialog->GetSafeHwnd())) << "closed";
    // The store and the file are checked apart, as OK has to change the block in memory and save
    // it too.
    EXPECT_EQ(BlockCodes(L"CUSTOM_BLOCK_ID_10001"), (std::vector<std::wstring> { L"cu2702", L"IF2706", L"rb2705" }));
    EXPECT_EQ(Codes(FileBlock(L"CUSTOM_BLOCK_ID_10001")[L"Stocks"]), (std::vector<std::wstring> { L"cu2702", L"IF2706", L"rb2705" }));
    ASSERT_EQ(BlockNotices().size(), 1u);
    // The notice's BlockID holds the block's name and not its identity. Whoever receives it has to
    // look the block up by name.
    EXPECT_EQ(BlockNotices()[0], ParseJsonText(LR"({"BlockID": "甲"})"));
    EXPECT_EQ(AddDialog::LastChosenBlockName(), L"甲");
    dialog->DestroyWindow();
}

TEST_F(AddToBlock, TheRememberedNameSelectsTheFirstMatchFromTheSecondRowOnIgnoringCase)
{
    Store({ { L"CUSTOM_BLOCK_ID_10001", L"AB", 10001 },
            { L"CUSTOM_BLOCK_ID_10002", L"xy", 10002 },
            { L"CUSTOM_BLOCK_ID_10003", L"abc", 10003 } });
    const struct {
        const wchar_t* remembered;
        int selected;
    } cases[] = {
        { L"AB", 2 },   // row 0 matches too, but the search starts past it
        { L"XY", 1 },
        { L"ab", 2 },
        { L"abc", 2 },
        { L"a", 2 },
        { L"zz", -1 },  // no match: no row, and OK does nothing
    };
    for (const auto& c : cases) {
        AddDialog::LastChosenBlockName() = c.remembered;
        const auto dialog = OpenWith(Array({ Rebar }));
        EXPECT_EQ(List(*dialog, AddBlocks).GetCurSel(), c.selected) << platform::WideToUtf8(c.remembered);
        dialog->DestroyWindow();
    }
    // The name remembered is still "zz" from the last case, so no row is selected here.
    const auto dialog = OpenWith(Array({ Rebar }));
    Click(*dialog, IDOK);
    EXPECT_TRUE(::IsWindowVisible(dialog->GetSafeHwnd())) << "nothing selected: the dialog stays";
    EXPECT_TRUE(BlockNotices().empty());
    // Wrapping round: only the first row matches.
    AddDialog::LastChosenBlockName() = L"AB";
    // Renamed in the store, the third block no longer begins with "AB". The dialog opened next
    // reads the new names, finds nothing in rows 1 and 2 and comes back to row 0.
    data->FindBlock(L"CUSTOM_BLOCK_ID_10003")->SetName(L"zz");
    const auto wrapped = OpenWith(Array({ Rebar }));
    EXPECT_EQ(List(*wrapped, AddBlocks).GetCurSel(), 0);
    Click(*wrapped, IDOK);
    EXPECT_EQ(BlockCodes(L"CUSTOM_BLOCK_ID_10001"), (std::vector<std::wstring> { L"rb2705" }));
    dialog->DestroyWindow();
    wrapped->DestroyWindow();
}

TEST_F(AddToBlock, NoContractsStillSaveSendAndRemember)
{
    Store({ { L"SYS", L"自选股", 3, { Rebar } } });
    // The file is removed after the store has loaded it, so finding it again later proves that OK
    // wrote it.
    std::filesystem::remove(root.Root() / "Cfg" / "CustomBlock.json");
    const auto dialog = OpenWith(Json::Value(Json::arrayValue));
    Click(*dialog, IDOK);
    EXPECT_EQ(File().size(), 1u) << "saved";
    EXPECT_EQ(BlockNotices().size(), 1u);
    EXPECT_EQ(AddDialog::LastChosenBlockName(), L"自选股");
    dialog->DestroyWindow();

    // A value that is no array is ignored: nothing to add, the same road.
    const auto odd = OpenWith(ParseJsonText(LR"({"MarketID": 2000, "VKCode": "cu2702"})"));
    // The name remembered from the first dialog selects the only row by wrapping round, so OK has
    // a block to work on.
    Click(*odd, IDOK);
    EXPECT_EQ(BlockCodes(L"SYS"), (std::vector<std::wstring> { L"rb2705" }));
    // The notices are counted from the start of the test: one from each dialog.
    EXPECT_EQ(BlockNotices().size(), 2u);
    odd->DestroyWindow();
}

TEST_F(AddToBlock, ASystemBlockTakesContractsButRefusesTheBlockOperations)
{
    Store({ { L"SYS", L"自选股", 3 }, { L"CUSTOM_BLOCK_ID_10001", L"甲", 10001 } });
    // The system block comes first and no name is remembered, so it is the selected one that the
    // buttons act on.
    const auto dialog = OpenWith(Array({ Option }));
    for (const int button : { AddDialog::DeleteBlockId, AddDialog::RenameBlockId, AddDialog::BlockDownId }) {
        // What the boxes showed adds up until it is cleared. Clearing before each click ties the
        // one refusal to its button.
        platform::ClearDialogAnswers();
        platform::ScriptDialogAnswers({ { IDOK } });
        Click(*dialog, button);
        EXPECT_EQ(Shown(), (std::vector<std::wstring> { zrtools::SystemBlockRefusal })) << button;
    }
    Click(*dialog, IDOK);
    EXPECT_EQ(BlockCodes(L"SYS"), (std::vector<std::wstring> { L"m2709-C-3000" }));
    dialog->DestroyWindow();
}

TEST_F(AddToBlock, ANewBlockIsAppendedSelectedAndTakesTheContracts)
{
    Store({ { L"CUSTOM_BLOCK_ID_10001", L"甲", 10001 }, { L"CUSTOM_BLOCK_ID_10002", L"乙", 10002 } });
    const auto dialog = OpenWith(Array({ Rebar, Copper }));
    // The answer has to be in place before the click, which does not return until the name dialog
    // it opens has closed.
    const int spy = AnswerNameDialog(L"demo");
    Click(*dialog, AddDialog::NewBlockId);
    hl::RemoveMessageSpy(spy);
    EXPECT_EQ(Rows(*dialog, AddBlocks), (std::vector<std::wstring> { L"甲", L"乙", L"demo" }));
    // The new block gets the number after the highest one in use, 10003, and its identity ends in
    // the same number.
    EXPECT_EQ(Numbers(*dialog, AddBlocks), (std::vector<int> { 10001, 10002, 10003 }));
    EXPECT_EQ(List(*dialog, AddBlocks).GetCurSel(), 2);
    // Moves renumber and save here as in the manager.
    Click(*dialog, AddDialog::BlockTopId);
    EXPECT_EQ(Rows(*dialog, AddBlocks), (std::vector<std::wstring> { L"demo", L"甲", L"乙" }));
    // The move gives demo the number 10001, but its identity keeps the 10003. From here on the two
    // differ, so a block must not be looked up by building its identity from its number.
    EXPECT_EQ(FileBlock(L"CUSTOM_BLOCK_ID_10003")[L"BlockNo"].asString(), L"10001");
    // Deleting asks first, and this is the answer to that question.
    platform::ScriptDialogAnswers({ { IDOK } });
    List(*dialog, AddBlocks).SetCurSel(2);
    Click(*dialog, AddDialog::DeleteBlockId);
    EXPECT_EQ(Rows(*dialog, AddBlocks), (std::vector<std::wstring> { L"demo", L"甲" }));
    // The deleted block was in the last row, so the selection falls back to the row that is last
    // now.
    EXPECT_EQ(List(*dialog, AddBlocks).GetCurSel(), 1);
    List(*dialog, AddBlocks).SetCurSel(0);
    Click(*dialog, IDOK);
    EXPECT_EQ(BlockCodes(L"CUSTOM_BLOCK_ID_10003"), (std::vector<std::wstring> { L"rb2705", L"cu2702" }));
    EXPECT_EQ(Codes(FileBlock(L"CUSTOM_BLOCK_ID_10003")[L"Stocks"]), (std::vector<std::wstring> { L"rb2705", L"cu2702" }));
    EXPECT_TRUE(FileBlock(L"CUSTOM_BLOCK_ID_10002").isNull());
    dialog->DestroyWindow();
}

TEST_F(AddToBlock, WithoutTheServiceNothingIsListedAndOkDoesNothing)
{
    // Taken out before the dialog opens, so the dialog has to cope without the service both when
    // it fills its list and when OK is pressed.
    Remove(data);
    // A remembered name must not lead to a selection when the list is empty.
    AddDialog::LastChosenBlockName() = L"甲";
    const auto dialog = OpenWith(Array({ Rebar }));
    EXPECT_TRUE(Rows(*dialog, AddBlocks).empty());
    EXPECT_EQ(List(*dialog, AddBlocks).GetCurSel(), -1);
    Click(*dialog, IDOK);
    EXPECT_TRUE(::IsWindowVisible(dialog->GetSafeHwnd()));
    EXPECT_TRUE(BlockNotices().empty());
    dialog->DestroyWindow();
}

TEST_F(AddToBlock, TheRecentAndPositionBlocksAreNeverListed)
{
    Store({ { L"CUSTOM_BLOCK_RECENT_VIEW", L"最近浏览", 1 }, { L"CUSTOM_BLOCK_DEF_POSITION", L"持仓", 2 }, { L"SYS", L"自选股", 3 } });
    const auto dialog = OpenWith(Array({}));
    // The store's third block is in row 0, so a row is not the block's position in the store.
    EXPECT_EQ(Rows(*dialog, AddBlocks), (std::vector<std::wstring> { L"自选股" }));
    dialog->DestroyWindow();
}

}  // namespace
}  // namespace blockstest
