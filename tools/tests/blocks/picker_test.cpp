// The block picker over a quote data service that walks a market tree of the test's own: which
// items give rows and in what order, duplicates kept, and what OK hands back.
#include "BlockStage.h"
#include "sdk/component/DoI.h"
#include "support/base_data_service.h"
#include "tools/blocks/DlgAddBlock.h"

namespace blockstest {
namespace {

using Picker = zrtools::CDlgAddBlock;

struct Walk {
    const wchar_t* event;  // "branch", "leaf", "splitter", "down", "up"
    const wchar_t* name;
    const wchar_t* block;
};

class TreeData : public quotetest::NullBaseQuoteDataSvc {
public:
    std::map<std::wstring, Handle<Veko::Block>> blocks;
    std::vector<std::wstring> custom;
    std::map<std::wstring, std::vector<std::wstring>> columns;
    std::vector<Walk> walk;

    void Put(const std::wstring& id, const std::wstring& name)
    {
        Handle<Veko::Block> block(new Veko::Block);
        block->SetIdentity(id);
        block->SetName(name);
        blocks[id] = block;
    }
    BlockHandle FindBlock(std::wstring id) override
    {
        const auto found = blocks.find(id);
        return found == blocks.end() ? BlockHandle() : found->second;
    }
    std::vector<std::wstring> GetCustomBlockIds() override { return custom; }
    std::vector<std::wstring> FindBlocks(const TextMap& filter) override
    {
        const auto heading = filter.find(L"栏目抬头");
        return heading == filter.end() ? std::vector<std::wstring>() : columns[heading->second];
    }
    void SetUserMarketListener(Veko::Utility::Handle<Veko::Utility::Shared> listener) override
    {
        auto* visitor = dynamic_cast<Veko::Interface::DoI*>(listener.get());
        if (!visitor) return;
        static const std::map<std::wstring, std::wstring> functions = {
            { L"branch", L"OnBranchNode" }, { L"leaf", L"OnLeafNode" }, { L"splitter", L"OnSplitterNode" },
            { L"down", L"OnDownLevel" },    { L"up", L"OnUpLevel" },
        };
        for (const Walk& step : walk) {
            Json::Value result;
            Json::Value node(Json::objectValue);
            node[L"Name"] = step.name;
            node[L"BlockID"] = step.block;
            visitor->Do(result, { { L"Function", functions.at(step.event) }, { L"JsonData", node.toFastString() } });
        }
    }
};

class PickerTest : public BlockStage {
protected:
    PickerTest()
    {
        Remove(data);
        registry->CountingAPIMgr::RegisterAPI(tree);
        tree->Put(L"SHFE", L"上期所");
        tree->Put(L"C1", L"自选一");
        tree->Put(L"C2", L"自选二");
        tree->Put(L"NONAME", L"");
        tree->Put(L"G1", L"华东");
        tree->Put(L"G2", L"黑色");
        tree->Put(L"G3", L"基建");
        tree->custom = { L"C1", L"GONE", L"C2" };
        tree->columns = { { L"地域", { L"G1" } }, { L"行业", { L"G2", L"C1" } }, { L"主题", { L"G3" } } };
        tree->walk = { { L"branch", L"期货", L"SHFE" }, { L"down", L"", L"" },         { L"leaf", L"上期所", L"SHFE" },
                       { L"splitter", L"Splitter", L"" }, { L"leaf", L"", L"C2" },     { L"leaf", L"无名", L"NONAME" },
                       { L"leaf", L"丢失", L"LOST" },      { L"up", L"", L"" },         { L"leaf", L"Splitter", L"C2" },
                       { L"leaf", L"自选一", L"C1" } };
    }
    ~PickerTest() override { Remove(tree); }

    Handle<TreeData> tree { new TreeData };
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
