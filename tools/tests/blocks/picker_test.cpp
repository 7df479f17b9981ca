// The block picker over a quote data service that walks a market tree of the test's own: which
// items give rows and in what order, duplicates kept, and what OK hands back.
#include "BlockStage.h"
#include "support/BlockDataFake.h"
#include "tools/blocks/DlgAddBlock.h"

namespace blockstest {
namespace {

using Picker = zrtools::CDlgAddBlock;

class PickerTest : public BlockStage {
protected:
    PickerTest()
    {
        Remove(data);
        registry->CountingAPIMgr::RegisterAPI(tree);
        for (const auto& [id, name] : std::vector<std::pair<const wchar_t*, const wchar_t*>> {
                 { L"SHFE", L"上期所" }, { L"C1", L"自选一" }, { L"C2", L"自选二" }, { L"NONAME", L"" },
                 { L"G1", L"华东" }, { L"G2", L"黑色" }, { L"G3", L"基建" } })
            tree->AddBlock(id, name, 1);
        tree->customIds = { L"C1", L"GONE", L"C2" };
        tree->columns = { { L"地域", { L"G1" } }, { L"行业", { L"G2", L"C1" } }, { L"主题", { L"G3" } } };
        // A branch (with a block of its own) over a leaf, a separator, a nameless leaf, a leaf
        // whose block has no name and one whose block is gone; a separator carrying a block.
        tree->marketTree = { { L"期货",
                               L"SHFE",
                               { { L"上期所", L"SHFE" }, { L"Splitter", L"" }, { L"", L"C2" }, { L"无名", L"NONAME" },
                                 { L"丢失", L"LOST" } } },
                             { L"Splitter", L"C2" },
                             { L"自选一", L"C1" } };
    }
    ~PickerTest() override { Remove(tree); }

    Handle<frametest::BlockDataFake> tree { new frametest::BlockDataFake };
};

TEST_F(PickerTest, TreeLeavesThenCustomBlocksThenTheThreeColumnsDuplicatesKept)
{
    const auto dialog = Open<Picker>();
    EXPECT_EQ(Rows(*dialog, Picker::BlockListId),
              (std::vector<std::wstring> { L"上期所", L"自选一", L"自选一", L"自选二", L"华东", L"黑色", L"自选一", L"基建" }));
    EXPECT_EQ(List(*dialog, Picker::BlockListId).GetCurSel(), 0);
    List(*dialog, Picker::BlockListId).SetCurSel(3);
    Click(*dialog, IDOK);
    EXPECT_FALSE(::IsWindowVisible(dialog->GetSafeHwnd()));
    EXPECT_EQ(dialog->GetBlockID(), L"C2");
    EXPECT_EQ(dialog->GetBlockName(), L"自选二");
    dialog->DestroyWindow();
}

TEST_F(PickerTest, OkOnAnEmptyListClosesWithEmptyTexts)
{
    Remove(tree);
    const auto dialog = Open<Picker>();
    EXPECT_TRUE(Rows(*dialog, Picker::BlockListId).empty());
    Click(*dialog, IDOK);
    EXPECT_FALSE(::IsWindowVisible(dialog->GetSafeHwnd()));
    EXPECT_EQ(dialog->GetBlockID(), L"");
    EXPECT_EQ(dialog->GetBlockName(), L"");
    dialog->DestroyWindow();
    registry->CountingAPIMgr::RegisterAPI(tree);
}

TEST_F(PickerTest, TheListFillsTheWindowAboveTheButton)
{
    const auto dialog = Open<Picker>();
    dialog->MoveWindow(0, 0, 500, 400);
    hl::PumpUntilIdle();
    RECT client {}, list {}, button {};
    dialog->GetClientRect(&client);
    ::GetWindowRect(List(*dialog, Picker::BlockListId).GetSafeHwnd(), &list);
    ::GetWindowRect(::GetDlgItem(dialog->GetSafeHwnd(), IDOK), &button);
    dialog->ScreenToClient(&list);
    dialog->ScreenToClient(&button);
    EXPECT_EQ(list.left, 0);
    EXPECT_EQ(list.top, 0);
    EXPECT_EQ(list.right, client.right);
    EXPECT_EQ(list.bottom, client.bottom - ScaleY(25));
    EXPECT_EQ(button.right, client.right);
    EXPECT_EQ(button.top, list.bottom + ScaleY(2));
    EXPECT_EQ(button.bottom, client.bottom);
    dialog->DestroyWindow();
}

}  // namespace
}  // namespace blockstest
