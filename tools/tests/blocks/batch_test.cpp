// The batch operation dialog over the real store: rows of the known contracts, the check area
// of the click rule, the check buttons, what "加入到板块" hands on, and the batch delete.
#include "BlockStage.h"
#include "controls/VKTCtrlConfig.h"
#include "tools/blocks/DlgBatchOperation.h"

namespace blockstest {
namespace {

using Batch = zrtools::CDlgBatchOperation;

class BatchTest : public BlockStage {
protected:
    std::unique_ptr<Batch> OpenWith(const Stocks& stocks, const std::wstring& block)
    {
        return Open<Batch>([&](Batch& dialog) {
            Json::Value array(Json::arrayValue);
            for (const Veko::STKPTR& stock : stocks) array.append(stock.ToJson());
            array.append(Json::Value(L"no contract"));
            dialog.SetStocks(array);
            dialog.SetCaption(L"批量操作本屏品种【4】只");
            dialog.SetBlockID(block);
        });
    }
    // A left click at (dx, dy) inside the cell.
    static void ClickCell(Batch& dialog, int column, int row, int dx, int dy)
    {
        const RECT cell = dialog.RowList().GetCellRect(POINT { column, row });
        POINT at { cell.left + dx, cell.top + dy };
        ::ClientToScreen(dialog.RowList().GetSafeHwnd(), &at);
        hl::Click(at.x, at.y);
        hl::PumpUntilIdle();
    }
    static std::vector<int> Checks(const Batch& dialog)
    {
        std::vector<int> checks;
        for (const zrtools::BatchRow& row : dialog.Rows()) checks.push_back(row.checked);
        return checks;
    }
    static std::vector<std::wstring> CheckedCodes(const Batch& dialog) { return Codes(dialog.GetCheckedStocks()); }
};

TEST_F(BatchTest, RowsAreTheKnownContractsAndOnlyTheCheckAreaOfTheNameColumnToggles)
{
    const auto dialog = OpenWith({ Rebar, Unknown, Copper, Index }, L"CUSTOM_BLOCK_ID_10001");
    wchar_t caption[64] {};
    ::GetWindowTextW(dialog->GetSafeHwnd(), caption, 64);
    EXPECT_STREQ(caption, L"批量操作本屏品种【4】只");
    ASSERT_EQ(dialog->Rows().size(), 3u);
    EXPECT_EQ(dialog->Rows()[1].Name, L"沪铜2702");
    EXPECT_EQ(dialog->Rows()[1].BRCode, L"CU2702");
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dialog->GetSafeHwnd(), Batch::DeleteId))) << "not a block it deletes from";

    const int h = zrtools::GetBatchCheckMetrics().height;
    ASSERT_EQ(h, ScaleY(13)) << "no skin: 13 pixels";
    const struct {
        int column, row, dx, dy;
        std::vector<int> checks;
    } clicks[] = {
        { 0, 1, 2 + h / 2, 3 + h / 2, { 0, 1, 0 } },  // inside the check area
        { 1, 0, 2 + h / 2, 3 + h / 2, { 0, 1, 0 } },  // the code column
        { 0, 0, h + 8, 3 + h / 2, { 0, 1, 0 } },      // beside the check area
        { 0, 0, 2 + h / 2, h + 6, { 0, 1, 0 } },      // below it
        { 0, 2, 2, 3, { 0, 1, 1 } },                  // its corners count
        { 0, 1, h + 2, h + 3, { 0, 0, 1 } },
    };
    for (const auto& c : clicks) {
        ClickCell(*dialog, c.column, c.row, c.dx, c.dy);
        EXPECT_EQ(Checks(*dialog), c.checks) << c.column << "," << c.row << " at " << c.dx << "," << c.dy;
    }
    EXPECT_EQ(CheckedCodes(*dialog), (std::vector<std::wstring> { L"IF2706" }));

    // The batch delete is refused for this block, even through its command.
    Click(*dialog, Batch::DeleteId);
    EXPECT_TRUE(Shown().empty());
    dialog->DestroyWindow();
}

TEST_F(BatchTest, AClickedCheckBoxShowsTheCheckedPictureAndUncheckedTheOtherAgain)
{
    // The theme's pictures stand in as two plain squares: white unchecked, red checked.
    HBITMAP& unchecked = CVKTCtrlConfig::m_shCheck[0][0];
    HBITMAP& checked = CVKTCtrlConfig::m_shCheck[1][0];
    const HBITMAP saved[2] = { unchecked, checked };
    const std::vector<std::uint32_t> white(13 * 13, 0x00FFFFFF), red(13 * 13, 0x00FF0000);
    unchecked = ::CreateBitmap(13, 13, 1, 32, white.data());
    checked = ::CreateBitmap(13, 13, 1, 32, red.data());
    {
        const auto dialog = OpenWith({ Rebar, Copper }, L"");
        const RECT cell = dialog->RowList().GetCellRect(POINT { 0, 0 });
        const auto checkArea = [&] {
            hl::PumpUntilIdle();
            const platform::PixelBuffer shot = hl::CaptureWindow(dialog->RowList().GetSafeHwnd());
            std::vector<std::uint32_t> area;
            for (int y = cell.top + 4; y < cell.top + 4 + 13 && y < shot.height; ++y)
                for (int x = cell.left + 2; x < cell.left + 2 + 13 && x < shot.width; ++x) area.push_back(shot.at(x, y) & 0xFFFFFF);
            return area;
        };
        const std::vector<std::uint32_t> before = checkArea();
        ASSERT_EQ(before.size(), 169u);
        EXPECT_EQ(std::count(before.begin(), before.end(), 0xFFFFFFu), 169) << "the unchecked picture";
        ClickCell(*dialog, 0, 0, 6, 7);
        const std::vector<std::uint32_t> ticked = checkArea();
        EXPECT_NE(ticked, before) << "the click changed no pixel of the box";
        EXPECT_GE(std::count(ticked.begin(), ticked.end(), 0xFF0000u), 130) << "the checked picture";
        // Elsewhere first: two clicks on one spot would make a double click.
        ClickCell(*dialog, 1, 1, 20, 7);
        ClickCell(*dialog, 0, 0, 6, 7);
        const std::vector<std::uint32_t> again = checkArea();
        EXPECT_EQ(std::count(again.begin(), again.end(), 0xFF0000u), 0) << "the unchecked picture again";
        EXPECT_GE(std::count(again.begin(), again.end(), 0xFFFFFFu), 130);
        dialog->DestroyWindow();
    }
    ::DeleteObject(unchecked);
    ::DeleteObject(checked);
    unchecked = saved[0];
    checked = saved[1];
}

TEST_F(BatchTest, TheCheckButtonsAndInvertingTwiceRestores)
{
    const auto dialog = OpenWith({ Rebar, Copper, Index }, L"");
    ClickCell(*dialog, 0, 0, 4, 5);
    const struct {
        int button;
        std::vector<int> checks;
    } steps[] = {
        { Batch::InvertId, { 0, 1, 1 } },    { Batch::InvertId, { 1, 0, 0 } },  { Batch::CheckAllId, { 1, 1, 1 } },
        { Batch::UncheckAllId, { 0, 0, 0 } }, { Batch::InvertId, { 1, 1, 1 } },
    };
    for (const auto& step : steps) {
        Click(*dialog, step.button);
        EXPECT_EQ(Checks(*dialog), step.checks) << step.button;
    }
    EXPECT_EQ(CheckedCodes(*dialog), (std::vector<std::wstring> { L"rb2705", L"cu2702", L"IF2706" }));
    dialog->DestroyWindow();
}

TEST_F(BatchTest, AddingToABlockEndsWithOkAndHandsOnTheChecked)
{
    for (const bool checkOne : { false, true }) {
        Batch dialog;
        Json::Value stocks(Json::arrayValue);
        stocks.append(Rebar.ToJson());
        stocks.append(Copper.ToJson());
        dialog.SetStocks(stocks);
        std::deque<logintest::ModalStep> steps;
        if (checkOne) steps.push_back([&] {
            ::SendMessageW(dialog.GetSafeHwnd(), WM_COMMAND, Batch::InvertId, 0);
            return true;
        });
        steps.push_back([&] {
            ::PostMessageW(dialog.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(Batch::AddToBlockId, BN_CLICKED), 0);
            return true;
        });
        EXPECT_EQ(logintest::RunModalScript(dialog, std::move(steps), std::chrono::seconds(30)), IDOK);
        EXPECT_TRUE(dialog.GetCheckedStocks().isArray());
        EXPECT_EQ(dialog.GetCheckedStocks().size(), checkOne ? 2u : 0u);
    }
    Batch closed;
    std::deque<logintest::ModalStep> close;
    close.push_back([&] {
        ::PostMessageW(closed.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(Batch::CloseId, BN_CLICKED), 0);
        return true;
    });
    EXPECT_EQ(logintest::RunModalScript(closed, std::move(close), std::chrono::seconds(30)), IDCANCEL);
}

TEST_F(BatchTest, TheBatchDeleteTakesTheCheckedOutOfTheBlockAndTheFileAndKeepsTheRest)
{
    for (const wchar_t* block : { L"CUSTOM_BLOCK_ID_3", L"CUSTOM_BLOCK_RECENT_VIEW" }) {
        SCOPED_TRACE(platform::WideToUtf8(block));
        Store({ { block, L"自选", 3, { Rebar, Copper, Index } } });
        centre->calls.clear();
        const auto dialog = OpenWith({ Rebar, Copper, Index }, block);
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(dialog->GetSafeHwnd(), Batch::DeleteId)));

        platform::ClearDialogAnswers();
        platform::ScriptDialogAnswers({ { IDOK } });
        Click(*dialog, Batch::DeleteId);
        EXPECT_EQ(Shown(), (std::vector<std::wstring> { L"请选中要删除的合约！" }));

        ClickCell(*dialog, 0, 0, 4, 5);
        ClickCell(*dialog, 0, 2, 4, 5);
        platform::ClearDialogAnswers();
        hl::SetUnattended(true);
        Click(*dialog, Batch::DeleteId);
        hl::SetUnattended(false);
        ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
        EXPECT_EQ(platform::ShownMessageBoxes()[0].text, L"确认删除选中的合约吗？");
        EXPECT_EQ(platform::ShownMessageBoxes()[0].type & MB_DEFMASK, MB_DEFBUTTON2) << "No is the default";
        EXPECT_EQ(BlockCodes(block).size(), 3u) << "nobody answered: nothing deleted";

        platform::ScriptDialogAnswers({ { IDYES } });
        Click(*dialog, Batch::DeleteId);
        EXPECT_EQ(Checks(*dialog), (std::vector<int> { 0 }));
        EXPECT_EQ(dialog->Rows()[0].key, Copper);
        EXPECT_TRUE(dialog->GetCheckedStocks().empty());
        EXPECT_EQ(BlockCodes(block), (std::vector<std::wstring> { L"cu2702" }));
        ASSERT_EQ(BlockNotices().size(), 1u);
        EXPECT_EQ(BlockNotices()[0][L"BlockID"].asString(), block);
        EXPECT_TRUE(::IsWindow(dialog->GetSafeHwnd()) && ::IsWindowVisible(dialog->GetSafeHwnd())) << "stays open";
        if (std::wstring(block) == L"CUSTOM_BLOCK_ID_3") {
            EXPECT_EQ(Codes(FileBlock(block)[L"Stocks"]), (std::vector<std::wstring> { L"cu2702" }));
        }
        dialog->DestroyWindow();
    }
}

TEST_F(BatchTest, WithoutTheServiceNoRowsAndTheDeleteChangesNothing)
{
    Store({ { L"CUSTOM_BLOCK_ID_3", L"自选", 3, { Rebar } } });
    Remove(data);
    const auto dialog = OpenWith({ Rebar }, L"CUSTOM_BLOCK_ID_3");
    EXPECT_TRUE(dialog->Rows().empty());
    Click(*dialog, Batch::CheckAllId);
    platform::ScriptDialogAnswers({ { IDOK } });
    Click(*dialog, Batch::DeleteId);
    EXPECT_EQ(Shown(), (std::vector<std::wstring> { L"请选中要删除的合约！" })) << "no rows, nothing checked";
    EXPECT_TRUE(BlockNotices().empty());
    dialog->DestroyWindow();
    registry->CountingAPIMgr::RegisterAPI(data);
    EXPECT_EQ(BlockCodes(L"CUSTOM_BLOCK_ID_3"), (std::vector<std::wstring> { L"rb2705" }));
}

}  // namespace
}  // namespace blockstest
