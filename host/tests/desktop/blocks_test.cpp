// Custom blocks on a desktop, by X input only: the report's "加入板块" on rb2705 opens
// "加入到自选股或板块股"; its "新建板块" asks for a name, and "确定" puts rb2705 into the new
// block, which the custom-block file keeps; the row menu's "板块管理" lists the block with its
// contract, and "添加板块" picks a block for the report.
#include <X11/keysym.h>

#include "sdk/util/JsonConvert.h"
#include "trading_desktop.h"

namespace desktopblocks {

using namespace desktoptrading;

// The report row menu's items, in pixels under the menu's top (items of 20 pixels, rules of 8).
constexpr int AddToBlockItem = 227;
constexpr int PickBlockItem = 255;
constexpr int BlockManagerItem = 295;

class BlocksOnTheDesktop : public TradingDesktop {
protected:
    // A right click on rb2705's report row and the item `itemTop` pixels under its menu's top:
    // the dialog titled so once it keeps the keyboard.
    std::optional<XTopLevel> FromRowMenu(int itemTop, const std::string& title)
    {
        const auto before = Windows();
        m_x->Click(ReportRow(Rb2705Row), 3);
        const auto shown = WaitNew(before);
        const auto menu = shown ? Settled(shown->xid) : shown;
        if (!menu) return std::nullopt;
        m_x->Click(POINT { menu->rect.left + 40, menu->rect.top + itemTop });
        const auto dialog = WaitFor(Titled(title), ShowLimit);
        const auto settled = dialog ? Settled(dialog->xid) : dialog;
        if (!settled || !KeepsKeyboard(*settled)) return std::nullopt;
        return settled;
    }

    // The custom blocks the installation keeps, wherever the user's folder put the file.
    Json::Value StoredBlocks() const
    {
        Json::Value blocks(Json::arrayValue);
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(m_base, error)) {
            if (entry.path().filename() != "CustomBlock.json") continue;
            std::string text = ReadText(entry.path());
            if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
            for (const Json::Value& block : ParseJsonText(Utf8ToWide(text))) blocks.append(block);
        }
        return blocks;
    }
    // The stored block named so; null when none is.
    Json::Value StoredBlock(const std::wstring& name) const
    {
        for (const Json::Value& block : StoredBlocks())
            if (block[L"Name"].asString() == name) return block;
        return {};
    }
    // The manager's rows are the stored blocks but the recent and position ones, by number.
    int ManagerRowOf(const std::wstring& name) const
    {
        std::vector<std::pair<int, std::wstring>> rows;
        for (const Json::Value& block : StoredBlocks()) {
            const std::wstring id = block[L"ID"].asString();
            if (id == L"CUSTOM_BLOCK_RECENT_VIEW" || id == L"CUSTOM_BLOCK_DEF_POSITION") continue;
            rows.emplace_back(std::atoi(WideToUtf8(block[L"BlockNo"].asString()).c_str()), block[L"Name"].asString());
        }
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].second == name) return static_cast<int>(i);
        return -1;
    }

    // The demo's road: 加入板块 on rb2705, 新建板块 "demo", 确定; the block kept with rb2705.
    void AddRb2705ToANewBlock()
    {
        const auto add = FromRowMenu(AddToBlockItem, "加入到自选股或板块股");
        ASSERT_TRUE(add) << DescribeWindows() << ProgramOutput();
        m_x->Click(InDialog(*add, 322, 214, 275 + 22, 3 + 7));
        const auto named = WaitFor(Titled("新建板块"), ShowLimit);
        ASSERT_TRUE(named && Settled(named->xid) && KeepsKeyboard(*named)) << DescribeWindows();
        m_x->Type("demo");
        KeepScreen("blocks-name.png");
        m_x->Tap(XK_Return);
        ASSERT_TRUE(WaitGone(Titled("新建板块"))) << DescribeWindows();
        ASSERT_TRUE(desktoptest::WaitUntil([&] { return StoredBlock(L"demo").isObject(); }, ShowLimit))
            << "the new block is not in the file";
        // The new row is selected: 确定 puts rb2705 into it.
        WaitStill(add->rect, ShowLimit);
        m_x->Click(InDialog(*add, 322, 214, 275 + 22, 181 + 7));
        ASSERT_TRUE(WaitGone(Titled("加入到自选股或板块股"))) << DescribeWindows();
        ASSERT_TRUE(desktoptest::WaitUntil([&] {
            const Json::Value stocks = StoredBlock(L"demo")[L"Stocks"];
            return stocks.size() == 1 && stocks[0u][L"VKCode"].asString() == L"rb2705";
        }, ShowLimit)) << "rb2705 is not in the stored block";
    }

    // 板块管理 from the row menu with demo's row clicked: its contract list shows a row.
    void ShowTheBlockInTheManager(std::optional<XTopLevel>& manager)
    {
        manager = FromRowMenu(BlockManagerItem, "自定义板块管理");
        ASSERT_TRUE(manager) << DescribeWindows() << ProgramOutput();
        const int row = ManagerRowOf(L"demo");
        ASSERT_GE(row, 0);
        const POINT list = InDialog(*manager, 349, 295, 3, 4);
        m_x->Click(POINT { list.x + 40, list.y + 2 + 20 * row + 10 });
        const RECT contracts = InDialogRect(*manager, 349, 295, 4, 134, 200, 10);
        ASSERT_TRUE(desktoptest::WaitUntil([&] { return Marks(contracts) > 20; }, ShowLimit)) << "no contract listed";
        WaitStill(manager->rect, ShowLimit);
    }
};

TEST_P(BlocksOnTheDesktop, ANewBlockTakesTheContractTheManagerListsItAndThePickerOpensIt)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(OpenTheFuturesReport()) << DescribeWindows();
    ASSERT_NO_FATAL_FAILURE(AddRb2705ToANewBlock());
    std::optional<XTopLevel> manager;
    ASSERT_NO_FATAL_FAILURE(ShowTheBlockInTheManager(manager));
    KeepScreen("blocks-manager.png");
    // 取消 leaves everything as it was.
    m_x->Click(InDialog(*manager, 349, 295, 304 + 21, 278 + 7));
    ASSERT_TRUE(WaitGone(Titled("自定义板块管理"))) << DescribeWindows();
    EXPECT_EQ(StoredBlock(L"demo")[L"Stocks"].size(), 1u);

    // 添加板块: the picker lists the blocks, demo among them; demo and 确定 open it as the
    // report's new tab, right of the exchanges' tabs.
    const RECT tabs = Frame(560, m_frame.rect.bottom - m_frame.rect.top - 48, 800, m_frame.rect.bottom - m_frame.rect.top - 28);
    const auto tabsBefore = m_x->Pixels(tabs);
    const auto picker = FromRowMenu(PickBlockItem, "添加板块");
    ASSERT_TRUE(picker) << DescribeWindows() << ProgramOutput();
    const RECT rows = InDialogRect(*picker, 319, 217, 6, 6, 100, 10);
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return Marks(rows) > 20; }, ShowLimit)) << "the picker lists nothing";
    KeepScreen("blocks-picker.png");
    const POINT list = InDialog(*picker, 319, 217, 5, 5);
    // The exchanges' five blocks and 我的板块 come first.
    m_x->Click(POINT { list.x + 30, list.y + 2 + 20 * 6 + 10 });
    m_x->Click(InDialog(*picker, 319, 217, 266 + 25, 198 + 7));
    EXPECT_TRUE(WaitGone(Titled("添加板块"))) << DescribeWindows();
    EXPECT_TRUE(desktoptest::WaitUntil([&] { return m_x->Pixels(tabs) != tabsBefore; }, ShowLimit)) << "no new tab";
    KeepScreen("blocks-tab.png");
    EXPECT_TRUE(ErrorBoxes().empty()) << DescribeWindows();
    EXPECT_TRUE(ProgramRuns());
}

// The demo's case: "demo" with rb2705 in 板块管理 (blocks.png), else what showed
// (blocks-unready.png).
TEST_P(BlocksOnTheDesktop, Demo)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(OpenTheFuturesReport()) << DescribeWindows();
    AddRb2705ToANewBlock();
    std::optional<XTopLevel> manager;
    if (!HasFailure()) ShowTheBlockInTheManager(manager);
    KeepScreen(HasFailure() ? "blocks-unready.png" : "blocks.png");
}

INSTANTIATE_TEST_SUITE_P(Desktop, BlocksOnTheDesktop, testing::Values(true), ManagerName);

}  // namespace desktopblocks
