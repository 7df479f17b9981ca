// The custom-block manager over the real base quote data service and its custom-block file:
// numbering, moves that renumber and save, the system blocks' refusals, deletions, the
// contract edits applied only on OK, and the change notice.
#include "BlockStage.h"
#include "tools/blocks/DlgSelfStockMng.h"

namespace blockstest {
namespace {

using Manager = zrtools::CDlgSelfStockMng;
using ManagerTest = BlockStage;

constexpr int ManagerBlocks = Manager::BlockListId, ContractList = Manager::ContractListId;

TEST_F(ManagerTest, TheFirstBlockOfAnEmptyStoreIsNumber10001AndItsIdentityFollows)
{
    const auto dialog = Open<Manager>();
    EXPECT_TRUE(Rows(*dialog, ManagerBlocks).empty());
    EXPECT_EQ(Text(*dialog, Manager::CountLabelId), L"") << "not the template's sample count";
    const int spy = AnswerNameDialog(L"我的期货");
    Click(*dialog, Manager::NewBlockId);
    hl::RemoveMessageSpy(spy);
    EXPECT_EQ(Rows(*dialog, ManagerBlocks), (std::vector<std::wstring> { L"我的期货" }));
    EXPECT_EQ(Numbers(*dialog, ManagerBlocks), (std::vector<int> { 10001 }));
    EXPECT_EQ(List(*dialog, ManagerBlocks).GetCurSel(), 0);
    const Json::Value stored = FileBlock(L"CUSTOM_BLOCK_ID_10001");
    ASSERT_TRUE(stored.isObject()) << "saved at once";
    EXPECT_EQ(stored[L"Name"].asString(), L"我的期货");
    EXPECT_EQ(stored[L"BlockNo"].asString(), L"10001");
    EXPECT_EQ(Text(*dialog, Manager::CountLabelId), L"我的期货 (共 0 只)");

    // A cancelled name makes nothing.
    const int cancel = AnswerNameDialog(nullptr);
    Click(*dialog, Manager::NewBlockId);
    hl::RemoveMessageSpy(cancel);
    EXPECT_EQ(Rows(*dialog, ManagerBlocks).size(), 1u);
    dialog->DestroyWindow();
}

TEST_F(ManagerTest, MovingTheThirdUserRowToTheTopRenumbersInTheNewOrderAndSaves)
{
    Store({ { L"SYS", L"自选股", 3 },
            { L"CUSTOM_BLOCK_ID_10001", L"甲", 10001 },
            { L"CUSTOM_BLOCK_ID_10002", L"乙", 10002 },
            { L"CUSTOM_BLOCK_ID_10003", L"丙", 10003 } });
    const auto dialog = Open<Manager>();
    ASSERT_EQ(Rows(*dialog, ManagerBlocks), (std::vector<std::wstring> { L"自选股", L"甲", L"乙", L"丙" }));
    Select(*dialog, ManagerBlocks, 3);
    Click(*dialog, Manager::BlockTopId);
    EXPECT_EQ(Rows(*dialog, ManagerBlocks), (std::vector<std::wstring> { L"自选股", L"丙", L"甲", L"乙" }));
    EXPECT_EQ(Numbers(*dialog, ManagerBlocks), (std::vector<int> { 3, 10001, 10002, 10003 }));
    EXPECT_EQ(List(*dialog, ManagerBlocks).GetCurSel(), 1);
    for (const auto& [id, number] : std::vector<std::pair<std::wstring, int>> {
             { L"CUSTOM_BLOCK_ID_10003", 10001 }, { L"CUSTOM_BLOCK_ID_10001", 10002 }, { L"CUSTOM_BLOCK_ID_10002", 10003 } }) {
        EXPECT_EQ(zrtools::GetBlockNo(data->FindBlock(id)), number) << platform::WideToUtf8(id);
        EXPECT_EQ(FileBlock(id)[L"BlockNo"].asString(), std::to_wstring(number)) << "saved at once";
    }

    // The other moves, each from the row it leaves selected.
    const struct {
        int button;
        int from;
        std::vector<std::wstring> rows;
    } moves[] = {
        { Manager::BlockBottomId, 1, { L"自选股", L"甲", L"乙", L"丙" } },
        { Manager::BlockUpId, 3, { L"自选股", L"甲", L"丙", L"乙" } },
        { Manager::BlockDownId, 1, { L"自选股", L"丙", L"甲", L"乙" } },
        { Manager::BlockUpId, 1, { L"自选股", L"丙", L"甲", L"乙" } },    // the first user row stays
        { Manager::BlockDownId, 3, { L"自选股", L"丙", L"甲", L"乙" } },  // the last row stays
    };
    for (const auto& move : moves) {
        Select(*dialog, ManagerBlocks, move.from);
        Click(*dialog, move.button);
        EXPECT_EQ(Rows(*dialog, ManagerBlocks), move.rows) << move.button << " from " << move.from;
    }
    EXPECT_EQ(FileBlock(L"CUSTOM_BLOCK_ID_10002")[L"BlockNo"].asString(), L"10003");
    EXPECT_TRUE(Shown().empty());
    dialog->DestroyWindow();
}

TEST_F(ManagerTest, SystemBlocksRefuseEveryBlockOperationButTheMovesOffTheEnd)
{
    Store({ { L"SYS1", L"自选股", 3 }, { L"SYS2", L"持仓", 4 } });
    const auto dialog = Open<Manager>();
    const struct {
        int button;
        int row;
        bool refused;
    } cases[] = {
        { Manager::DeleteBlockId, 0, true },  { Manager::RenameBlockId, 1, true }, { Manager::BlockTopId, 1, true },
        { Manager::BlockUpId, 1, true },      { Manager::BlockDownId, 0, true },   { Manager::BlockBottomId, 0, true },
        { Manager::BlockDownId, 1, false },   { Manager::BlockBottomId, 1, false },
    };
    for (const auto& c : cases) {
        platform::ClearDialogAnswers();
        platform::ScriptDialogAnswers({ { IDOK } });
        Select(*dialog, ManagerBlocks, c.row);
        Click(*dialog, c.button);
        const std::vector<std::wstring> expected =
            c.refused ? std::vector<std::wstring> { zrtools::SystemBlockRefusal } : std::vector<std::wstring> {};
        EXPECT_EQ(Shown(), expected) << c.button << " on row " << c.row;
        EXPECT_EQ(Rows(*dialog, ManagerBlocks), (std::vector<std::wstring> { L"自选股", L"持仓" }));
    }
    EXPECT_EQ(BlockCodes(L"SYS1"), std::vector<std::wstring> {});
    EXPECT_TRUE(data->FindBlock(L"SYS1"));
    dialog->DestroyWindow();
}

TEST_F(ManagerTest, DeletingAsksWithCancelAsDefaultAndSelectsTheNewLastRow)
{
    Store({ { L"CUSTOM_BLOCK_ID_10001", L"甲", 10001, { Rebar } }, { L"CUSTOM_BLOCK_ID_10002", L"乙", 10002, { Copper } } });
    const auto dialog = Open<Manager>();
    Select(*dialog, ManagerBlocks, 1);
    // Unattended boxes take their default.
    hl::SetUnattended(true);
    Click(*dialog, Manager::DeleteBlockId);
    hl::SetUnattended(false);
    ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::ShownMessageBoxes()[0].text, L"您确定要删除用户板块 \"乙\" 吗?");
    EXPECT_EQ(platform::ShownMessageBoxes()[0].type & MB_DEFMASK, MB_DEFBUTTON2);
    EXPECT_EQ(Rows(*dialog, ManagerBlocks).size(), 2u);

    platform::ScriptDialogAnswers({ { IDOK } });
    Click(*dialog, Manager::DeleteBlockId);
    EXPECT_EQ(Rows(*dialog, ManagerBlocks), (std::vector<std::wstring> { L"甲" }));
    EXPECT_EQ(List(*dialog, ManagerBlocks).GetCurSel(), 0) << "the new last row";
    EXPECT_EQ(Rows(*dialog, ContractList), (std::vector<std::wstring> { L"螺纹2705" }));
    EXPECT_FALSE(data->FindBlock(L"CUSTOM_BLOCK_ID_10002"));
    EXPECT_TRUE(FileBlock(L"CUSTOM_BLOCK_ID_10002").isNull());

    platform::ScriptDialogAnswers({ { IDOK } });
    Click(*dialog, Manager::DeleteBlockId);
    EXPECT_TRUE(Rows(*dialog, ManagerBlocks).empty());
    EXPECT_TRUE(Rows(*dialog, ContractList).empty()) << "both lists empty";
    EXPECT_EQ(File().size(), 0u);
    dialog->DestroyWindow();
}

TEST_F(ManagerTest, DeletingTheFirstOfThreeRenumbersTheRest)
{
    Store({ { L"CUSTOM_BLOCK_ID_10001", L"甲", 10001 },
            { L"CUSTOM_BLOCK_ID_10002", L"乙", 10002 },
            { L"CUSTOM_BLOCK_ID_10003", L"丙", 10003 } });
    const auto dialog = Open<Manager>();
    platform::ScriptDialogAnswers({ { IDOK } });
    Click(*dialog, Manager::DeleteBlockId);
    EXPECT_EQ(Rows(*dialog, ManagerBlocks), (std::vector<std::wstring> { L"乙", L"丙" }));
    EXPECT_EQ(Numbers(*dialog, ManagerBlocks), (std::vector<int> { 10001, 10002 }));
    EXPECT_EQ(List(*dialog, ManagerBlocks).GetCurSel(), 0) << "the same index";
    EXPECT_EQ(FileBlock(L"CUSTOM_BLOCK_ID_10003")[L"BlockNo"].asString(), L"10002");
    dialog->DestroyWindow();
}

TEST_F(ManagerTest, AfterRenumberingANewBlockNeverTakesOverAnExistingOne)
{
    // Renumbered earlier: the block made as 10002 now carries 10001.
    Store({ { L"CUSTOM_BLOCK_ID_10002", L"乙", 10001, { Rebar } }, { L"CUSTOM_BLOCK_ID_10004", L"丁", 10002, { Copper } } });
    const auto dialog = Open<Manager>();
    const int spy = AnswerNameDialog(L"新");
    Click(*dialog, Manager::NewBlockId);
    hl::RemoveMessageSpy(spy);
    EXPECT_EQ(Numbers(*dialog, ManagerBlocks), (std::vector<int> { 10001, 10002, 10003 }));
    EXPECT_EQ(data->FindBlock(L"CUSTOM_BLOCK_ID_10002")->GetName(), L"乙");
    EXPECT_EQ(BlockCodes(L"CUSTOM_BLOCK_ID_10002"), (std::vector<std::wstring> { L"rb2705" }));
    ASSERT_TRUE(data->FindBlock(L"CUSTOM_BLOCK_ID_10003"));
    EXPECT_EQ(data->FindBlock(L"CUSTOM_BLOCK_ID_10003")->GetName(), L"新");

    // 10004 is the next free number, but its identity is 丁's.
    const int again = AnswerNameDialog(L"又");
    Click(*dialog, Manager::NewBlockId);
    hl::RemoveMessageSpy(again);
    EXPECT_EQ(data->FindBlock(L"CUSTOM_BLOCK_ID_10004")->GetName(), L"丁");
    EXPECT_EQ(BlockCodes(L"CUSTOM_BLOCK_ID_10004"), (std::vector<std::wstring> { L"cu2702" }));
    ASSERT_TRUE(data->FindBlock(L"CUSTOM_BLOCK_ID_10005"));
    EXPECT_EQ(data->FindBlock(L"CUSTOM_BLOCK_ID_10005")->GetName(), L"又");
    EXPECT_EQ(File().size(), 4u);
    dialog->DestroyWindow();
}

TEST_F(ManagerTest, AContractTwiceOrInAnotherCaseShowsOnceAndUnknownOnesNotAtAll)
{
    Store({ { L"CUSTOM_BLOCK_ID_10001", L"甲", 10001 } });
    data->FindBlock(L"CUSTOM_BLOCK_ID_10001")->SetStocks({ Rebar, Veko::STKPTR(2000, L"RB2705"), Unknown, Copper, Rebar });
    const auto dialog = Open<Manager>();
    EXPECT_EQ(Rows(*dialog, ContractList), (std::vector<std::wstring> { L"螺纹2705", L"沪铜2702" }));
    EXPECT_EQ(Codes(dialog->WorkingContracts()), (std::vector<std::wstring> { L"rb2705", L"cu2702" }));
    EXPECT_EQ(Text(*dialog, Manager::CountLabelId), L"甲 (共 5 只)") << "the stored list's length";
    dialog->DestroyWindow();
}

TEST_F(ManagerTest, ContractEditsReachTheBlockOnlyOnOk)
{
    Store({ { L"CUSTOM_BLOCK_ID_10001", L"甲", 10001, { Rebar, Copper, Index } }, { L"CUSTOM_BLOCK_ID_10002", L"乙", 10002, { Option } } });
    {
        const auto dialog = Open<Manager>();
        Click(*dialog, Manager::ClearContractsId);
        EXPECT_TRUE(Rows(*dialog, ContractList).empty());
        EXPECT_EQ(Text(*dialog, Manager::CountLabelId), L"甲 (共 0 只)");
        Click(*dialog, IDCANCEL);
        dialog->DestroyWindow();
    }
    EXPECT_EQ(BlockCodes(L"CUSTOM_BLOCK_ID_10001"), (std::vector<std::wstring> { L"rb2705", L"cu2702", L"IF2706" }));
    EXPECT_TRUE(BlockNotices().empty());

    const auto dialog = Open<Manager>();
    // The moves, each from the row it leaves selected.
    const struct {
        int button;
        int from;
        std::vector<std::wstring> codes;
        int selected;
    } moves[] = {
        { Manager::ContractBottomId, 0, { L"cu2702", L"IF2706", L"rb2705" }, 2 },
        { Manager::ContractTopId, 1, { L"IF2706", L"cu2702", L"rb2705" }, 0 },
        { Manager::ContractDownId, 0, { L"cu2702", L"IF2706", L"rb2705" }, 1 },
        { Manager::ContractUpId, 2, { L"cu2702", L"rb2705", L"IF2706" }, 1 },
        { Manager::ContractUpId, 0, { L"cu2702", L"rb2705", L"IF2706" }, 0 },
        { Manager::ContractDownId, 2, { L"cu2702", L"rb2705", L"IF2706" }, 2 },
    };
    for (const auto& move : moves) {
        List(*dialog, ContractList).SetCurSel(move.from);
        Click(*dialog, move.button);
        EXPECT_EQ(Codes(dialog->WorkingContracts()), move.codes) << move.button << " from " << move.from;
        EXPECT_EQ(List(*dialog, ContractList).GetCurSel(), move.selected) << move.button << " from " << move.from;
    }
    List(*dialog, ContractList).SetCurSel(2);
    Click(*dialog, Manager::DeleteContractId);
    EXPECT_EQ(Rows(*dialog, ContractList), (std::vector<std::wstring> { L"沪铜2702", L"螺纹2705" }));
    EXPECT_EQ(List(*dialog, ContractList).GetCurSel(), 1) << "the new last row";
    EXPECT_EQ(Text(*dialog, Manager::CountLabelId), L"甲 (共 2 只)");
    EXPECT_EQ(BlockCodes(L"CUSTOM_BLOCK_ID_10001").size(), 3u) << "nothing applied before OK";

    // The other block's list comes back as it was, edits kept per block.
    Select(*dialog, ManagerBlocks, 1);
    EXPECT_EQ(Rows(*dialog, ContractList), (std::vector<std::wstring> { L"豆粕2709购3000" }));
    Click(*dialog, Manager::ClearContractsId);
    Select(*dialog, ManagerBlocks, 0);
    EXPECT_EQ(Codes(dialog->WorkingContracts()), (std::vector<std::wstring> { L"cu2702", L"rb2705" }));
    Click(*dialog, IDOK);
    EXPECT_EQ(BlockCodes(L"CUSTOM_BLOCK_ID_10001"), (std::vector<std::wstring> { L"cu2702", L"rb2705" }));
    EXPECT_EQ(BlockCodes(L"CUSTOM_BLOCK_ID_10002"), std::vector<std::wstring> {});
    EXPECT_EQ(Codes(FileBlock(L"CUSTOM_BLOCK_ID_10001")[L"Stocks"]), (std::vector<std::wstring> { L"cu2702", L"rb2705" }));
    EXPECT_EQ(FileBlock(L"CUSTOM_BLOCK_ID_10002")[L"Stocks"].size(), 0u);
    ASSERT_EQ(BlockNotices().size(), 1u);
    EXPECT_EQ(BlockNotices()[0][L"BlockID"].asString(), L"甲") << "the selected row's name";
    dialog->DestroyWindow();
}

TEST_F(ManagerTest, OkWithoutASelectedRowSavesAndSendsNothing)
{
    Store({ { L"CUSTOM_BLOCK_ID_10001", L"甲", 10001, { Rebar } } });
    const auto dialog = Open<Manager>();
    Click(*dialog, Manager::ClearContractsId);
    List(*dialog, ManagerBlocks).SetCurSel(-1);
    Click(*dialog, IDOK);
    EXPECT_EQ(FileBlock(L"CUSTOM_BLOCK_ID_10001")[L"Stocks"].size(), 0u);
    EXPECT_TRUE(BlockNotices().empty());
    dialog->DestroyWindow();
}

TEST_F(ManagerTest, RenamingReachesTheBlockAtOnceAndTheFileWithTheNextSave)
{
    Store({ { L"CUSTOM_BLOCK_ID_10001", L"甲", 10001 }, { L"CUSTOM_BLOCK_ID_10002", L"乙", 10002 } });
    const auto dialog = Open<Manager>();
    Select(*dialog, ManagerBlocks, 1);
    const int spy = AnswerNameDialog(L"丙");
    Click(*dialog, Manager::RenameBlockId);
    hl::RemoveMessageSpy(spy);
    EXPECT_EQ(Rows(*dialog, ManagerBlocks), (std::vector<std::wstring> { L"甲", L"丙" }));
    EXPECT_EQ(Numbers(*dialog, ManagerBlocks), (std::vector<int> { 10001, 10002 }));
    EXPECT_EQ(List(*dialog, ManagerBlocks).GetCurSel(), 1);
    EXPECT_EQ(data->FindBlock(L"CUSTOM_BLOCK_ID_10002")->GetName(), L"丙");
    EXPECT_EQ(FileBlock(L"CUSTOM_BLOCK_ID_10002")[L"Name"].asString(), L"乙");
    Click(*dialog, IDOK);
    EXPECT_EQ(FileBlock(L"CUSTOM_BLOCK_ID_10002")[L"Name"].asString(), L"丙");
    dialog->DestroyWindow();
}

TEST_F(ManagerTest, WithoutTheServiceNothingIsListedSavedOrSent)
{
    Remove(data);
    const auto dialog = Open<Manager>();
    EXPECT_TRUE(Rows(*dialog, ManagerBlocks).empty());
    Click(*dialog, Manager::DeleteBlockId);
    Click(*dialog, Manager::ClearContractsId);
    Click(*dialog, IDOK);
    EXPECT_TRUE(BlockNotices().empty());
    EXPECT_TRUE(Shown().empty());
    dialog->DestroyWindow();
}

TEST_F(ManagerTest, OddNumbersAndManyBlocksListWithoutLosingAnyBlock)
{
    // Numbers that are no numbers read as 0 (system); the top of the range leaves no room above.
    Store({ { L"big", L"大", 0 }, { L"bad", L"坏", 0 } });
    data->FindBlock(L"big")->SetProperty(L"BlockNo", L"2147483647");
    data->FindBlock(L"bad")->SetProperty(L"BlockNo", L"abc");
    {
        const auto dialog = Open<Manager>();
        EXPECT_EQ(Rows(*dialog, ManagerBlocks), (std::vector<std::wstring> { L"坏", L"大" }));
        const int spy = AnswerNameDialog(std::wstring(5000, L'名').c_str());
        Click(*dialog, Manager::NewBlockId);
        hl::RemoveMessageSpy(spy);
        EXPECT_EQ(Numbers(*dialog, ManagerBlocks), (std::vector<int> { 0, 2147483647, 10001 })) << "appended";
        EXPECT_EQ(data->FindBlock(L"CUSTOM_BLOCK_ID_10001")->GetName().size(), 5000u);
        EXPECT_TRUE(data->FindBlock(L"big"));
        EXPECT_TRUE(data->FindBlock(L"bad"));
        dialog->DestroyWindow();
    }

    std::vector<StoredBlock> many;
    Stocks contracts;
    for (int i = 0; i < 500; ++i) contracts.push_back(i % 2 ? Rebar : Veko::STKPTR(2000, L"x" + std::to_wstring(i)));
    for (int i = 0; i < 50; ++i)
        many.push_back({ L"CUSTOM_BLOCK_ID_" + std::to_wstring(10001 + i), L"块" + std::to_wstring(i), 10001 + i, contracts });
    Store(many);
    for (int i = 0; i < 50; ++i) data->FindBlock(many[i].id)->SetStocks(contracts);
    const auto dialog = Open<Manager>();
    EXPECT_EQ(Rows(*dialog, ManagerBlocks).size(), 50u);
    Click(*dialog, Manager::BlockBottomId);
    Click(*dialog, IDOK);
    const Json::Value file = File();
    ASSERT_EQ(file.size(), 50u);
    for (const Json::Value& block : file) EXPECT_EQ(block[L"Stocks"].size(), 500u) << "what the code table lacks stays unedited";
    EXPECT_EQ(FileBlock(L"CUSTOM_BLOCK_ID_10001")[L"BlockNo"].asString(), L"10050");
    dialog->DestroyWindow();
}

TEST_F(ManagerTest, ADamagedFileListsNothingAndIsNotOverwrittenByOpening)
{
    root.Write("Cfg/CustomBlock.json", "[{\"ID\": \"CUSTOM_BLOCK_ID_10001\", \"Name\": ");
    data->LoadCustomBlocks();
    const auto dialog = Open<Manager>();
    Click(*dialog, IDCANCEL);
    dialog->DestroyWindow();
    std::ifstream in(root.Root() / "Cfg" / "CustomBlock.json");
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("CUSTOM_BLOCK_ID_10001"), std::string::npos);
}

}  // namespace
}  // namespace blockstest
