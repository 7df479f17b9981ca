// The T-quote's context menus and their commands over the real quote data: the heading's and
// the cell's rows under the common contract items, the shortcut texts, the alert, the own stocks
// and blocks, the column tools, and the clicks on the dialog's own surface.
#include <gtest/gtest.h>

#include "sdk/quote/Block.h"
#include "sdk/util/JsonConvert.h"
#include "shell/QuoteMenuHead.h"
#include "shell/QuoteOptions.h"
#include "support/MenuItems.h"
#include "support/TQuoteStage.h"

namespace tquotemenustest {

using tquotestage::TQuoteStage;
using Veko::STKPTR;
using zrfunctest::Handle;
namespace hl = platform::headless;

// Adds to the stage a strike with only a call, a service that records user events, and helpers
// that build a menu for a chosen cell and run its commands.
class TQuoteMenus : public TQuoteStage {
protected:
    // The option and its entry in the series have to be there before Open(), which builds the
    // ladder from them; the recording service is registered before it too.
    TQuoteMenus()
    {
        zrfunc::ShowAddAlarmMenu = true;
        // A strike with only a call: 640.
        AddOption(L"au2704", L"C", 640);
        options->series[0].options.push_back(STKPTR(2000, L"au2704C640"));
        stage.registry->RegisterAPI(Handle<Veko::Kernel::ServiceInterface>(behaviour.get()));
        zrfunc::CWTReport* made = Open();
        EXPECT_TRUE(made && made->Dialog());
    }
    // Undoes what outlives the dialog: the registered service, the blocks that commands created,
    // and the alert flag, which one test switches off.
    ~TQuoteMenus() override
    {
        stage.registry->UnregisterAPI(Handle<Veko::Kernel::ServiceInterface>(behaviour.get()));
        for (const auto& id : quotes.service->FindBlocks({})) quotes.service->RemoveBlock(id);
        zrfunc::ShowAddAlarmMenu = true;
    }

    // The menu of a right-click on (grid, row, column), read back.
    std::vector<std::wstring> Menu(int grid, int row, int column)
    {
        // The clicked fields are set by hand in place of a real right-click. They stay set
        // afterwards, so a Command() that follows acts on the cell of the last Menu() call.
        zrfunc::CDlgTReport& d = Dialog();
        d.clickedGrid = grid;
        d.clickedRow = row;
        d.clickedColumn = column;
        const HMENU menu = ::CreatePopupMenu();
        lastRows = d.BuildMenu(menu, 100, {});
        // The texts are read before the menu is destroyed, and the rows are kept in lastRows for
        // the tests that look at identities.
        const std::vector<std::wstring> texts = zrfunctest::MenuTexts(zrfunctest::ReadMenuItems(menu));
        ::DestroyMenu(menu);
        return texts;
    }
    // The common items for the active contract, then the separator after them.
    std::vector<std::wstring> Head()
    {
        // Built with the same function the dialog's menu has at its top, so the tests spell out
        // only the T-quote's own rows. The result depends on the active contract at the time of
        // the call.
        const HMENU menu = ::CreatePopupMenu();
        zrfunc::MenuRow row;
        MENUITEMINFOW item {};
        zrfunc::BuildQuoteMenuHead(Dialog().activeContract, menu, 100, row, item, std::make_shared<zrfunc::MenuRows>());
        std::vector<std::wstring> texts = zrfunctest::MenuTexts(zrfunctest::ReadMenuItems(menu));
        ::DestroyMenu(menu);
        return texts;
    }
    static std::vector<std::wstring> Join(std::vector<std::wstring> head, const std::vector<std::wstring>& tail)
    {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    }
    // Passes nothing but the identity; grid, row and column come from the dialog's clicked fields,
    // so Menu() has to run first.
    bool Command(const std::wstring& identity) { return Dialog().OnMenuCommand({ { L"Identity", identity } }); }
    // The compact text of an option's key object.
    static std::wstring KeyText(const wchar_t* code)
    {
        // The writer may end its text with a line break, which has to go before the key is
        // compared or set into a longer text.
        std::wstring text = JsonToFastText(STKPTR(2000, code).ToJson());
        while (!text.empty() && text.back() == L'\n') text.pop_back();
        return text;
    }
    // The display row of a strike.
    int RowOf(int strike)
    {
        // The ladder's keys are strikes times 100, so 600 is looked up as 60000. The 1 added to
        // the place skips the heading, which is row 0 of the grids; a strike not in the ladder
        // gives -1.
        const auto& order = Dialog().rowOrder;
        for (std::size_t i = 0; i < order.size(); ++i)
            if (order[i] == strike * 100) return static_cast<int>(i) + 1;
        return -1;
    }

    Handle<frametest::RecordingUserBehavior> behaviour { new frametest::RecordingUserBehavior };
    std::shared_ptr<zrfunc::CDlgTReport::MenuRows> lastRows;
};

TEST_F(TQuoteMenus, TheHeadingsMenusGiveTheColumnToolsAndTheOuterGridsCloseAndFilter)
{
    // The strike grid has a single fixed column, so its heading offers neither closing nor
    // filtering.
    EXPECT_EQ(Menu(zrfunc::TQuoteStrikeGrid, 0, 0), Join(Head(), { L"自动调整栏宽", L"编辑表头栏目" }));
    const std::vector<std::wstring> call = Menu(zrfunc::TQuoteCallGrid, 0, 1);
    EXPECT_EQ(call, Join(Head(), { L"自动调整栏宽", L"关闭此栏目", L"过滤条件", L"编辑表头栏目" }));
    EXPECT_EQ(Menu(zrfunc::TQuotePutGrid, 0, 1), call);
    // Each row's "Identity" is its text, its place the item's id less the first id.
    ASSERT_TRUE(lastRows);
    // These are the rows of the put heading, the last menu built.
    EXPECT_EQ(lastRows->back().at(L"Identity"), L"编辑表头栏目");
    EXPECT_FALSE(Command(L"过滤条件"));
    EXPECT_TRUE(Command(L"自动调整栏宽"));
    EXPECT_EQ(Dialog().callGrid.GetCols(), static_cast<int>(Dialog().columnLayout.entries.size()));
}

TEST_F(TQuoteMenus, ACellsMenuOffersOwnStocksBlocksAndTheAlertOnlyInsideTheGrid)
{
    const int row = RowOf(600);
    EXPECT_EQ(Menu(zrfunc::TQuoteCallGrid, row, 1),
              Join(Head(), { L"加入自选\t\tAlt+Z", L"加入板块\t\tCtrl+Z", L"加入预警", L"编辑表头栏目" }))
        << "without the shortcut service the literal texts";
    // The flag is read whenever a menu is built, so the open dialog follows it without being told.
    zrfunc::ShowAddAlarmMenu = false;
    EXPECT_EQ(Menu(zrfunc::TQuoteCallGrid, row, 1), Join(Head(), { L"加入自选\t\tAlt+Z", L"加入板块\t\tCtrl+Z", L"编辑表头栏目" }));
    // Rows count from 0, so the number of rows is the first place below the grid; the number of
    // columns used further down is likewise the first place to its right.
    const int beyond = Dialog().callGrid.GetRows();
    EXPECT_EQ(Menu(zrfunc::TQuoteCallGrid, beyond, 1), Join(Head(), { L"编辑表头栏目" }));
    EXPECT_EQ(Menu(zrfunc::TQuoteCallGrid, row, Dialog().callGrid.GetCols()), Join(Head(), { L"编辑表头栏目" }));
    // No menu, no rows.
    EXPECT_FALSE(Dialog().BuildMenu(HMENU(), 100, {}));
}

TEST_F(TQuoteMenus, TheAlertCountsItsEventOnceAndNamesTheActiveContract)
{
    Menu(zrfunc::TQuoteCallGrid, RowOf(600), 1);
    // Set by hand because Menu() fills only the clicked cell, while the alert takes its contract
    // from here.
    Dialog().activeContract = STKPTR(2000, L"au2704C600");
    EXPECT_TRUE(Command(L"加入预警"));
    EXPECT_EQ(behaviour->events, (std::vector<std::int32_t> { 217 }));
    const auto alerts = instructions->Named(L"AddAlert");
    ASSERT_EQ(alerts.size(), 1u);
    // The whole parameter map is compared, so an extra entry would fail too. The key stands in the
    // text as an object, not as a quoted string.
    EXPECT_EQ(alerts[0].params, (Veko::Interface::InstructParams {
                                    { L"Data", L"{\"Stock\":" + KeyText(L"au2704C600") + L"}" } }));
}

TEST_F(TQuoteMenus, OwnStocksAndBlocksTakeTheClickedSideOfTheRow)
{
    // A put cell adds that row's put to the own stocks.
    Menu(zrfunc::TQuotePutGrid, RowOf(580), 1);
    EXPECT_TRUE(Command(L"AddToSelfStock"));
    // The recorder keeps every instruction of the test, so the expected counts further down
    // include the earlier ones.
    auto inserted = instructions->Named(L"InsertCustomStock");
    ASSERT_EQ(inserted.size(), 1u);
    EXPECT_EQ(inserted[0].params.at(L"Stock"), KeyText(L"au2704P580"));
    EXPECT_EQ(inserted[0].params.at(L"BlockID"), L"CUSTOM_BLOCK_ID_3");
    // The test did not create this block itself; after the command it exists with its name and its
    // category.
    const auto own = quotes.service->FindBlock(L"CUSTOM_BLOCK_ID_3");
    ASSERT_TRUE(own);
    EXPECT_EQ(own->GetName(), L"我的自选");
    EXPECT_EQ(own->GetProperty(L"板块分类"), L"自定义板块");

    // The strike grid adds nothing and still handles it.
    Menu(zrfunc::TQuoteStrikeGrid, RowOf(580), 0);
    // Handled without effect: the answer is true, and the count below stays at 1 because a strike
    // cell stands for no single contract.
    EXPECT_TRUE(Command(L"AddToSelfStock"));
    EXPECT_EQ(instructions->Named(L"InsertCustomStock").size(), 1u);

    // "AddToSelfBlock": the put of a row that has one; none on the row with only a call.
    Menu(zrfunc::TQuotePutGrid, RowOf(620), 1);
    EXPECT_TRUE(Command(L"AddToSelfBlock"));
    auto chosen = instructions->Named(L"AddToSelfBlock");
    ASSERT_EQ(chosen.size(), 1u);
    // This instruction takes a list, so even one contract is wrapped in brackets, unlike the
    // single key under Stock above.
    EXPECT_EQ(chosen[0].params.at(L"Stocks"), L"[" + KeyText(L"au2704P620") + L"]");
    Menu(zrfunc::TQuotePutGrid, RowOf(640), 1);
    // Here a missing side is answered with not handled, and the unchanged count of earlier
    // instructions shows up in the 2 checked after the call.
    EXPECT_FALSE(Command(L"AddToSelfBlock"));
    Menu(zrfunc::TQuoteCallGrid, RowOf(640), 1);
    EXPECT_TRUE(Command(L"AddToSelfBlock"));
    chosen = instructions->Named(L"AddToSelfBlock");
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[1].params.at(L"Stocks"), L"[" + KeyText(L"au2704C640") + L"]");

    // A custom block the menu offered: its members get the call.
    const auto mine = quotes.service->GetOrCreateBlock(L"CUSTOM_BLOCK_ID_9");
    // The category is what makes the block a custom one that the menu offers. It has to be set
    // before Menu(), which collects the ids.
    mine->SetProperty(L"板块分类", L"自定义板块");
    Menu(zrfunc::TQuoteCallGrid, RowOf(600), 1);
    const auto& offered = Dialog().customBlockIds;
    ASSERT_NE(std::find(offered.begin(), offered.end(), L"CUSTOM_BLOCK_ID_9"), offered.end());
    // For a custom block the identity is the block's own id, so the command is matched against the
    // ids collected with the menu.
    EXPECT_TRUE(Command(L"CUSTOM_BLOCK_ID_9"));
    inserted = instructions->Named(L"InsertCustomStock");
    ASSERT_EQ(inserted.size(), 2u);
    EXPECT_EQ(inserted[1].params.at(L"BlockID"), L"CUSTOM_BLOCK_ID_9");
    EXPECT_EQ(inserted[1].params.at(L"Stock"), KeyText(L"au2704C600"));
    // A removed block answers not handled.
    quotes.service->RemoveBlock(L"CUSTOM_BLOCK_ID_9");
    // No menu is built in between, so it is the block's absence itself that makes the command
    // fail.
    EXPECT_FALSE(Command(L"CUSTOM_BLOCK_ID_9"));
}

TEST_F(TQuoteMenus, ClosingAColumnTakesItFromTheLayoutAndBothOuterGrids)
{
    zrfunc::CDlgTReport& d = Dialog();
    const std::size_t before = d.columnLayout.entries.size();
    ASSERT_GE(before, 3u);
    // Remembers the column after the clicked one: closing column 1 has to move it from place 2 to
    // place 1, which a mere count of columns would not show.
    const int second = d.columnLayout.GetColumnID(2);
    Menu(zrfunc::TQuoteCallGrid, 0, 1);
    EXPECT_TRUE(Command(L"关闭此栏目"));
    EXPECT_EQ(d.columnLayout.entries.size(), before - 1);
    EXPECT_EQ(d.columnLayout.GetColumnID(1), second);
    EXPECT_EQ(d.callGrid.GetCols(), static_cast<int>(before - 1));
    // The click was on the call grid, yet the put grid loses the column too, since both are built
    // from one layout.
    EXPECT_EQ(d.putGrid.GetCols(), static_cast<int>(before - 1));
    EXPECT_EQ(d.strikeGrid.GetCols(), 1);
}

TEST_F(TQuoteMenus, TheCommonItemsOpenTheirWindowsAndUnknownRowsAreNotHandled)
{
    Menu(zrfunc::TQuoteCallGrid, RowOf(600), 1);
    for (const auto& [identity, type] : { std::pair { L"基本资料", L"VekoBasicInfo" }, std::pair { L"品种同列", L"MultiVekoTrend" },
                                          std::pair { L"周期同列", L"MultiCycle" }, std::pair { L"热点排名", L"HotSortWindow" } }) {
        // Cleared on every round so that the count of 1 belongs to this command alone.
        instructions->executed.clear();
        EXPECT_TRUE(Command(identity)) << platform::WideToUtf8(identity);
        const auto changes = instructions->Named(L"ChangeCurCW");
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].params, (Veko::Interface::InstructParams { { L"NewType", type } }));
    }
    instructions->executed.clear();
    EXPECT_FALSE(Dialog().OnMenuCommand({}));
    // A row's text does not stand in for its identity: without that entry the command is not
    // handled.
    EXPECT_FALSE(Dialog().OnMenuCommand({ { L"Text", L"加入预警" } }));
    // The same command was handled on row 0 in the heading test; here the last menu was built for
    // a cell.
    EXPECT_FALSE(Command(L"自动调整栏宽")) << "a heading's command on a cell";
    Menu(zrfunc::TQuoteCallGrid, Dialog().callGrid.GetRows() + 5, 1);
    EXPECT_FALSE(Command(L"AddToSelfBlock")) << "a row beyond the grid";
    // Covers all the refused commands since the last clearing: none of them sent an instruction
    // before answering.
    EXPECT_TRUE(instructions->executed.empty());

    // Without the instruction service the commands do nothing and are handled.
    stage.registry->UnregisterAPI(Handle<Veko::Kernel::ServiceInterface>(instructions.get()));
    // The menu is built again because the last one was for a row beyond the grid, where the
    // commands would be refused for that reason instead.
    Menu(zrfunc::TQuoteCallGrid, RowOf(600), 1);
    EXPECT_TRUE(Command(L"基本资料"));
    EXPECT_TRUE(Command(L"AddToSelfBlock"));
    EXPECT_TRUE(Command(L"AddToSelfStock"));
    // Registered again so that the stage finds its service in place when it is taken down.
    stage.registry->RegisterAPI(Handle<Veko::Kernel::ServiceInterface>(instructions.get()));
    EXPECT_TRUE(instructions->executed.empty());
}

TEST_F(TQuoteMenus, AClickOnTheSurfaceFocusesTheCellAndADoubleClickOnTheHeaderOpensTheUnderlying)
{
    zrfunc::CDlgTReport& d = Dialog();
    const HWND dialog = d.GetSafeHwnd();
    const HWND parent = ::GetParent(dialog);
    int focused = 0;
    // Counts the message by which the dialog tells its parent that it was clicked. The handle is
    // compared as an unsigned 32-bit value widened to LPARAM, so that no sign is carried into the
    // upper half.
    const int spy = hl::AddMessageSpy([&](const hl::SpyRecord& r) {
        if (r.hwnd == parent && r.message == 10000 && r.wParam == 0 &&
            r.lParam == static_cast<LPARAM>(static_cast<std::uint32_t>(dialog)))
            ++focused;
    });
    const POINT inHeader { d.headerRect.left + 200, (d.headerRect.top + d.headerRect.bottom) / 2 };
    ::SendMessageW(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inHeader.x, inHeader.y));
    // The notice may be waiting in the queue, so the count is read only once the queue is empty.
    hl::PumpUntilIdle();
    EXPECT_EQ(focused, 1);

    ::SendMessageW(dialog, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(inHeader.x, inHeader.y));
    auto cycles = instructions->Named(L"CycleCW");
    ASSERT_EQ(cycles.size(), 1u);
    // CallLater travels in the instruction's extra parameters, apart from its ordinary ones.
    EXPECT_EQ(cycles[0].extra, (Veko::Interface::InstructParams { { L"CallLater", L"true" } }));
    // The double click also makes the underlying the active contract, so the window that opens and
    // the dialog agree on it.
    EXPECT_EQ(d.activeContract, STKPTR(2000, L"au2704"));
    // Below the header nothing opens.
    ::SendMessageW(dialog, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(inHeader.x, d.headerRect.bottom + 40));
    EXPECT_EQ(instructions->Named(L"CycleCW").size(), 1u);
    // Nor without an underlying.
    d.underlyingItem.key = STKPTR();
    ::SendMessageW(dialog, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(inHeader.x, inHeader.y));
    // The point is the one that worked above, so only the emptied key can have stopped the
    // command.
    EXPECT_EQ(instructions->Named(L"CycleCW").size(), 1u);
    hl::RemoveMessageSpy(spy);
}

}  // namespace tquotemenustest
