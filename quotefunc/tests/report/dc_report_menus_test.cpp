// The report's context menus and their commands over the real quote data, grid and tab
// strip: which items each place gets, the command ids, custom-block membership, hiding, and
// the actions that hand the instruments to other windows.
#include <filesystem>

#include "platform/headless.h"
#include "platform/windlg.h"
#include "sdk/json/reader.h"
#include "futures/FuturesInfo.h"
#include "sdk/quote/DataKey.h"
#include "shell/HiddenContractStore.h"
#include "support/DCReportBlockStage.h"
#include "support/MenuItems.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace dcreportmenustest {

using zrfunc::CDCReport;
using zrfunctest::Handle;
namespace hl = platform::headless;

using zrfunctest::MenuItemRead;

// Fixture for the menu tests. A test makes a block, brings it up with Show, then either builds a
// menu and reads it back or runs a command by its identity. The results are read from the recorded
// instructions, the message log, the block contents and the files in the user folder. These
// records pile up during a test, so a step that expects an exact count clears them first or allows
// for the earlier entries.
class DCReportMenusTest : public zrfunctest::DCReportBlockStage {
protected:
    DCReportMenusTest()
    {
        // The hidden-contract store, the alert flag and the scripted dialog answers outlive a
        // single test. They are reset here and again in the destructor, so neither an earlier test
        // nor this one can colour the next.
        zrfunc::DestroyHiddenContractStore();
        zrfunc::ShowAddAlarmMenu = true;
        uiFrame->mainWnd = frame.m_hWnd;
        columns.stage.registry->RegisterAPI(instructions);
        platform::ClearDialogAnswers();
    }
    ~DCReportMenusTest() override
    {
        columns.stage.registry->UnregisterAPI(instructions);
        // SetProduct noted these keys. Without the removal a later test would find product codes
        // on instruments it never set up.
        for (const auto& key : productKeys) columns.quotes.service->RemoveExtData(key);
        Veko::FuturesInfo::DestroyInstance();
        for (const auto& id : columns.quotes.service->FindBlocks({})) columns.quotes.service->RemoveBlock(id);
        zrfunc::ShowAddAlarmMenu = true;
        zrfunc::DestroyHiddenContractStore();
        platform::ClearDialogAnswers();
    }

    // The block must exist before the call, since the switch to it is asserted.
    void Show(const std::wstring& id)
    {
        report->OpenMarketTab(id, L"");
        ASSERT_TRUE(report->SwitchToBlock(id, zrfunctest::ReportNoStock));
        // The stage configures no columns; the clicks need cells.
        if (report->grid->GetCols() == 0) {
            // Three columns, numbered 0 to 2: ClickRow aims at column 1 and one test puts the
            // active cell in column 2.
            report->grid->SetCols(3, 1);
            report->grid->SetColWidth(60);
        }
        report->grid->Redraw(1);
        hl::PumpUntilIdle();
    }
    // A left click on grid row `row`, with Ctrl held when `add`.
    void ClickRow(int row, bool add)
    {
        // The click goes to the middle of the cell in column 1. The rectangle is in client
        // coordinates and the mouse input takes screen ones, hence the conversion. Row 0 is the
        // title row, so row 1 is the first instrument.
        const RECT r = report->grid->GetCellRect(row, 1);
        POINT p { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
        ::ClientToScreen(report->grid->GetSafeHwnd(), &p);
        if (add) hl::KeyDown(VK_CONTROL);
        hl::MouseMove(p.x, p.y);
        hl::MouseDown(p.x, p.y);
        hl::MouseUp(p.x, p.y);
        // Ctrl is let go within the same call. If it stayed down, the next plain click would add
        // to the selection where it should replace it.
        if (add) hl::KeyUp(VK_CONTROL);
        hl::PumpUntilIdle();
    }
    std::set<int> Selection()
    {
        std::set<int> rows;
        report->grid->GetSelectRow(rows);
        return rows;
    }
    // The menu of a right-click on (row, col) of the grid, read back; `rows` gets the rows.
    std::vector<MenuItemRead> GridMenu(int row, int col, std::shared_ptr<CDCReport::MenuRows>* rows = nullptr)
    {
        report->clickedRow = row;
        report->clickedCol = col;
        HMENU menu = ::CreatePopupMenu();
        auto result = report->BuildMenu(menu, 100, 0, 0, {});
        // Read before the menu is destroyed, because the handle is of no use afterwards.
        const std::vector<MenuItemRead> items = zrfunctest::ReadMenuItems(menu);
        ::DestroyMenu(menu);
        if (rows) *rows = result;
        return items;
    }
    static std::vector<std::wstring> Texts(const std::vector<MenuItemRead>& items) { return zrfunctest::MenuTexts(items); }
    // The first item with this text, or nullptr. The pointer leads into `items`, so pass a vector
    // that outlives its use, not the direct result of GridMenu.
    static const MenuItemRead* Item(const std::vector<MenuItemRead>& items, const std::wstring& text)
    {
        for (const auto& item : items)
            if (item.text == text) return &item;
        return nullptr;
    }
    // Runs a command as if its menu item had been chosen. A result of 0 does not mean that nothing
    // was done: the hide commands and "AddToSelfStock" return 0 after doing their work.
    int Command(const std::wstring& identity) { return report->OnMenuCommand({ { L"Identity", identity } }, 0); }
    // The result is empty for a missing block as well as for one without instruments. Where the
    // difference matters, the tests ask FindBlock.
    std::vector<std::wstring> Codes(const std::wstring& blockId)
    {
        std::vector<std::wstring> codes;
        if (const auto block = columns.quotes.service->FindBlock(blockId))
            for (const auto& stock : block->GetStocks()) codes.push_back(stock.VKCode);
        return codes;
    }
    // The codes in display order: rowOrder holds indices into rows, so reading rows directly could
    // give another order.
    std::vector<std::wstring> RowCodes()
    {
        std::vector<std::wstring> codes;
        for (const int index : report->rowOrder) codes.push_back(report->rows[index].key.VKCode);
        return codes;
    }
    // Collects the text of each tip so far and checks the fixed parameters on the way, so a test
    // that calls it also checks colour, title and owner window.
    std::vector<std::wstring> Tips()
    {
        std::vector<std::wstring> tips;
        for (const auto& call : instructions->Named(L"FlushMSGBox")) {
            EXPECT_EQ(call.params.at(L"颜色"), L"16777215");
            EXPECT_EQ(call.params.at(L"标题"), L"提示");
            // The handle travels as decimal text of its unsigned 32-bit value, so the expected
            // text is built through the same cast.
            EXPECT_EQ(call.params.at(L"窗口句柄"), std::to_wstring(static_cast<std::uint32_t>(frame.m_hWnd)));
            tips.push_back(call.params.at(L"内容"));
        }
        return tips;
    }
    // The payloads logged under this id by one operation, oldest first. "Send" and "Post" are told
    // apart, so a message that went out the other way is not found.
    std::vector<Json::Value> Messages(std::uint32_t id, const char* operation)
    {
        std::vector<Json::Value> found;
        for (const auto& message : columns.stage.kit.normal->log)
            if (message.msgId == id && message.operation == operation) found.push_back(message.payload);
        return found;
    }
    // Counts files, not saves: two saves to the same path still give 1. Call ForgetSaves before a
    // step whose own save is to be seen.
    int SavedFiles()
    {
        int count = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(columns.userFolder.Path()))
            if (entry.path().filename() == "CustomBlock.json") ++count;
        return count;
    }
    void ForgetSaves()
    {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(columns.userFolder.Path()))
            if (entry.path().filename() == "CustomBlock.json") std::filesystem::remove(entry.path());
    }
    // The instrument's product code, as the variety descriptions give it.
    void SetProduct(int i, const std::wstring& product)
    {
        // The product is entered in two places under the same field: in the instrument's own
        // record, and in the variety description from which the groups are built.
        Veko::DataKey key;
        key.Stock = Stock(i);
        key.DataType = L"FuturesBaseData";
        Json::Value base(Json::objectValue);
        base[L"2004"] = product;
        columns.quotes.service->SetExtDataRecord(key, base, false);
        productKeys.push_back(key);
        Json::Value description(Json::objectValue);
        description[L"12"] = L"m1";  // the market code
        description[L"2004"] = product;
        // The list grows with each call and is handed over whole, so the groups are built from the
        // earlier products too. Products given as rb, ag, rb, cu leave four entries, rb twice.
        descriptions.append(description);
        Veko::FuturesInfo::Instance().BuildGroupInfo(descriptions);
    }
    // Text that does not parse fails the test but does not stop it; the caller then goes on with
    // whatever the reader left in the value.
    static Json::Value Parse(const std::wstring& text)
    {
        Json::Value value;
        Json::Reader reader;
        EXPECT_TRUE(reader.parse(text, value)) << text;
        return value;
    }

    Handle<frametest::RecordingInstructSvc> instructions { new frametest::RecordingInstructSvc };
    std::vector<Veko::DataKey> productKeys;
    Json::Value descriptions { Json::arrayValue };
};

// The four items and the separator that open the grid's menu wherever it is asked for. The tests
// append the part that depends on the place and the block.
const std::vector<std::wstring> DCReportMenusHead { L"基本资料", L"品种同列", L"周期同列", L"热点排名", L"-" };

// The first list is taken by value, so the shared head stays as it is when a tail is added.
std::vector<std::wstring> DCReportMenusJoin(std::vector<std::wstring> a, const std::vector<std::wstring>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(DCReportMenusTest, TheTitleRowAndTheSpaceBelowTheRowsGetNoBlockItems)
{
    MakeBlock(L"SYSBLK_A", L"甲", { 0, 1, 2 });
    Show(L"SYSBLK_A");
    std::shared_ptr<CDCReport::MenuRows> rows;
    auto items = GridMenu(0, 1, &rows);
    EXPECT_EQ(Texts(items), DCReportMenusJoin(DCReportMenusHead, { L"关闭此栏目", L"编辑表头栏目" }));
    // The menu shows seven entries but there are six rows: a separator has neither a row nor an
    // id. That is why the item after the head's four items and separator has id 104 and not 105.
    ASSERT_EQ(rows->size(), 6u);
    EXPECT_EQ(rows->back().at(L"Identity"), L"编辑表头栏目");
    // Each item's id is the first id plus its row's position.
    EXPECT_EQ(Item(items, L"关闭此栏目")->id, 104u);
    EXPECT_EQ(Item(items, L"编辑表头栏目")->id, 105u);

    // Below the last row: block C only, and block B on an arbitrage tab.
    items = GridMenu(report->grid->GetRows(), 1);
    // GetRows counts the title row. With three instruments it is 4, the first number past the rows
    // 0 to 3.
    EXPECT_EQ(Texts(items), DCReportMenusJoin(DCReportMenusHead, { L"编辑表头栏目", L"-" }));
    MakeBlock(L"SYSBLK_跨品种套利", L"套利", { 3 });
    Show(L"SYSBLK_跨品种套利");
    items = GridMenu(report->grid->GetRows() + 5, 1);
    EXPECT_EQ(Texts(items), DCReportMenusJoin(DCReportMenusHead, { L"品种管理", L"-", L"编辑表头栏目", L"-" }));

    // No menu handle: no rows.
    report->clickedRow = 1;
    // The clicked row was set to a real instrument row just before, so the missing menu handle is
    // what gives the empty result.
    EXPECT_FALSE(report->BuildMenu(nullptr, 100, 0, 0, {}));
}

TEST_F(DCReportMenusTest, TheRowMenuFollowsTheCurrentBlock)
{
    // The items for an instrument row, whatever the block. The shortcut is part of the item's
    // text, after two tabs, so Item() needs the whole string to find it.
    const std::vector<std::wstring> blockA { L"加入预警", L"加入自选\t\tAlt+Z", L"加入板块\t\tCtrl+Z", L"-",
                                             L"添加板块", L"关闭此板块", L"板块管理", L"-" };
    // `tail` holds the items that only this kind of block adds, placed between the shared part and
    // the column editing. Its first entry is also used to check the identity.
    struct Case {
        const wchar_t* block;
        const wchar_t* category;
        std::vector<std::wstring> tail;
    };
    const std::vector<Case> cases {
        { L"CUSTOM_BLOCK_DEF_POSITION", L"自定义板块", { L"刷新" } },
        { L"CUSTOM_BLOCK_1", L"自定义板块", { L"删除" } },
        { L"Special_1000", L"系统板块", { L"隐藏品种", L"取消隐藏", L"隐藏品种管理" } },
        { L"SYSBLK_A", L"系统板块", { L"隐藏合约", L"取消隐藏", L"隐藏品种管理" } },
    };
    // The position block's row comes from the trade account.
    Handle<Veko::TradeStandIn::TradeEngine> engine { new Veko::TradeStandIn::TradeEngine };
    Handle<Veko::TradeStandIn::TradeContracts> contracts { new Veko::TradeStandIn::TradeContracts };
    Json::Value account(Json::objectValue);
    account[L"EAccountID"] = L"E1";
    engine->SetActiveAccount(account);
    Json::Value positions(Json::arrayValue);
    Json::Value& position = positions.append(Json::Value(Json::objectValue));
    position[L"54"] = L"X";
    position[L"63"] = Code(0);
    position[L"112"] = L"0";
    engine->SetContractPositions(positions);
    // The position names its market as "X". This entry turns that into market 1, the market of the
    // stage's instruments, so the text has to be the same in both places.
    contracts->SetMarket(L"X", 1);
    // Both services are registered before the loop, because showing the position block in the
    // first round already needs them.
    columns.stage.registry->RegisterAPI(engine);
    columns.stage.registry->RegisterAPI(contracts);
    for (const auto& c : cases) {
        MakeBlock(c.block, c.block, { 0, 1 }, c.category);
        Show(c.block);
        std::shared_ptr<CDCReport::MenuRows> rows;
        const auto items = GridMenu(1, 1, &rows);
        auto expected = DCReportMenusJoin(DCReportMenusHead, blockA);
        expected = DCReportMenusJoin(expected, c.tail);
        expected = DCReportMenusJoin(expected, { L"-", L"编辑表头栏目", L"-" });
        EXPECT_EQ(Texts(items), expected) << c.block;
        const MenuItemRead* first = Item(items, c.tail[0]);
        ASSERT_TRUE(first) << c.block;
        const std::wstring identity = rows->at(first->id - 100).at(L"Identity");
        // The identity is usually the item's text. The refresh item differs: it shows "刷新" but is
        // handled as "持仓_刷新", so a change to its label does not change the command.
        EXPECT_EQ(identity, c.tail[0] == L"刷新" ? L"持仓_刷新" : c.tail[0]) << c.block;
        EXPECT_EQ(rows->at(Item(items, L"加入自选\t\tAlt+Z")->id - 100).at(L"Identity"), L"AddToSelfStock");
    }

    // Without the alert item every later id moves down by one.
    const auto with = GridMenu(1, 1);
    // The loop's last case left SYSBLK_A as the current block, which is why "隐藏合约" can be looked
    // up in both menus.
    zrfunc::ShowAddAlarmMenu = false;
    const auto without = GridMenu(1, 1);
    EXPECT_FALSE(Item(without, L"加入预警"));
    // The alert is the fifth item and has id 104 when shown, so "加入自选" has 105 with it and 104
    // without it. The items before the alert keep their ids and are not compared.
    for (const wchar_t* text : { L"加入自选\t\tAlt+Z", L"添加板块", L"隐藏合约", L"编辑表头栏目" })
        EXPECT_EQ(Item(without, text)->id + 1, Item(with, text)->id) << text;

    // Without the quote data: the common items and block C.
    columns.stage.registry->UnregisterAPI(columns.quotes.service);
    // The clicked row is still an instrument row. Without the service the menu falls back to the
    // one for the space below the rows.
    EXPECT_EQ(Texts(GridMenu(1, 1)), DCReportMenusJoin(DCReportMenusHead, { L"编辑表头栏目", L"-" }));
    columns.stage.registry->RegisterAPI(columns.quotes.service);
    columns.stage.registry->UnregisterAPI(contracts);
    columns.stage.registry->UnregisterAPI(engine);
}

TEST_F(DCReportMenusTest, FromTheTabAreaOnlyTheTabCommandsWork)
{
    MakeBlock(L"SYSBLK_A", L"甲", { 0, 1 });
    Show(L"SYSBLK_A");
    report->OnTabRightClick(0);
    HMENU menu = ::CreatePopupMenu();
    const auto rows = report->BuildMenu(menu, 100, 0, 0, {});
    ::DestroyMenu(menu);
    ASSERT_TRUE(rows);
    // The tab area gives a list of rows too, but it ends in this marker instead of the column
    // editing item.
    EXPECT_EQ(rows->back().at(L"Identity"), L"NoDefaultMenu");
    EXPECT_EQ(report->menuArea, 1);

    EXPECT_EQ(Command(L"板块管理"), 1);
    EXPECT_EQ(instructions->Named(L"SelfBlockMgr").size(), 1u);
    // These identities belong to the grid. They must be turned away here even though the report
    // has rows they could act on, hence also the check that no instruction went out.
    for (const wchar_t* identity : { L"编辑表头栏目", L"BatchOperation", L"AddToSelfBlock", L"删除", L"自动调整栏宽" })
        EXPECT_EQ(Command(identity), 0) << identity;
    EXPECT_TRUE(instructions->Named(L"BatchOperation").empty());
    EXPECT_TRUE(instructions->Named(L"AddToSelfBlock").empty());
    // Run last among the tab commands, because it closes the only tab.
    EXPECT_EQ(Command(L"关闭此板块"), 1);
    EXPECT_EQ(report->TabCount(), 0);

    // The next right-click on the grid is the grid's menu again.
    EXPECT_FALSE(Texts(GridMenu(0, 0)).empty());
    // menuArea is still 1 after the tab's menu is built, since the commands that follow are judged
    // by it. Building the next menu for a grid cell puts it back to 0.
    EXPECT_EQ(report->menuArea, 0);
    // No parameters at all, then a known command under the wrong key: only the value under
    // "Identity" is taken as the command.
    EXPECT_EQ(report->OnMenuCommand({}, 0), 0);
    EXPECT_EQ(report->OnMenuCommand({ { L"Other", L"删除" } }, 0), 0);
    EXPECT_EQ(Command(L"过滤条件"), 0);
    // The same identity returned 0 from the tab area above; now that the grid's menu was the last
    // one built, it is carried out.
    EXPECT_EQ(Command(L"AddToSelfBlock"), 1);
    // The positions refresh is posted for the positions service.
    columns.stage.kit.normal->log.clear();
    EXPECT_EQ(Command(L"持仓_刷新"), 1);
    EXPECT_EQ(Messages(10000567, "Post").size(), 1u);
}

TEST_F(DCReportMenusTest, RemovingTheActiveRowOfACustomBlock)
{
    MakeBlock(L"CUSTOM_BLOCK_1", L"自选", { 0, 1, 2, 3 }, L"自定义板块");
    Show(L"CUSTOM_BLOCK_1");
    // The last row: the active cell moves up one row.
    report->grid->SetActiveCell(4, 2);
    // Row 4 is C103, the last of four. After it is gone there is no row 4 to stay on, so the
    // active cell goes to row 3 and keeps its column.
    report->DeleteActiveRow();
    int row = -1;
    int col = -1;
    report->grid->GetActiveCell(row, col);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(col, 2);
    EXPECT_EQ(Codes(L"CUSTOM_BLOCK_1"), (std::vector<std::wstring> { L"C100", L"C101", L"C102" }));
    EXPECT_EQ(RowCodes(), Codes(L"CUSTOM_BLOCK_1"));
    // Three instruments and the title row.
    EXPECT_EQ(report->grid->GetRows(), 4);
    EXPECT_EQ(Tips(), std::vector<std::wstring> { L"从板块中删除成功" });
    EXPECT_EQ(SavedFiles(), 1);

    // Any other row keeps the active row number.
    report->grid->SetActiveCell(1, 0);
    // C100 leaves row 1 and C101 moves up into it, so the active row number stays while the
    // instrument under it changes.
    report->DeleteActiveRow();
    report->grid->GetActiveCell(row, col);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(RowCodes(), (std::vector<std::wstring> { L"C101", L"C102" }));

    // Without the frame no tip; the row still goes.
    columns.stage.registry->UnregisterAPI(uiFrame);
    report->DeleteActiveRow();
    columns.stage.registry->RegisterAPI(uiFrame);
    EXPECT_EQ(RowCodes(), std::vector<std::wstring> { L"C102" });
    // The two tips come from the first two removals; the third, made without the frame, added
    // none.
    EXPECT_EQ(Tips().size(), 2u);

    // Outside a custom block "DeleteItem" does nothing.
    MakeBlock(L"SYSBLK_A", L"甲", { 0, 1 });
    Show(L"SYSBLK_A");
    report->grid->SetActiveCell(1, 0);
    // Both ways of deleting are tried, since each has to check the kind of block for itself. The
    // rows and the block's own list must both be untouched.
    report->DeleteActiveRow();
    report->DeleteSelectedRows();
    EXPECT_EQ(RowCodes(), (std::vector<std::wstring> { L"C100", L"C101" }));
    EXPECT_EQ(Codes(L"SYSBLK_A").size(), 2u);
}

TEST_F(DCReportMenusTest, DeletingTheSelectedRowsOfACustomBlock)
{
    MakeBlock(L"CUSTOM_BLOCK_1", L"自选", { 0, 1, 2, 3 }, L"自定义板块");
    Show(L"CUSTOM_BLOCK_1");
    ClickRow(1, false);
    ClickRow(3, true);
    ASSERT_EQ(report->SelectedRowCount(), 2);
    EXPECT_EQ(Command(L"删除"), 1);
    // Rows 1 and 3 are C100 and C102. If row 3 were looked up only after row 1 had gone, it would
    // mean C103, so the instruments have to be settled before the first removal.
    EXPECT_EQ(Codes(L"CUSTOM_BLOCK_1"), (std::vector<std::wstring> { L"C101", L"C103" }));
    const auto sent = Messages(10000804, "Send");
    // One message and one tip for the whole selection, not one for each row.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][L"BlockID"].asString(), L"CUSTOM_BLOCK_1");
    EXPECT_EQ(Tips(), std::vector<std::wstring> { L"从板块中删除成功" });
}

TEST_F(DCReportMenusTest, HidingVarietiesAndContractsAndShowingThemAgain)
{
    // Special_1000: C100 and C102 are the same variety of market 1, C101 another.
    MakeBlock(L"Special_1000", L"主力", { 0, 1, 2, 3 });
    SetProduct(0, L"rb");
    SetProduct(1, L"ag");
    SetProduct(2, L"rb");
    SetProduct(3, L"cu");
    Show(L"Special_1000");
    ClickRow(1, false);
    EXPECT_EQ(Command(L"隐藏品种"), 0);
    // Only C100 was selected, but hiding works on its variety rb, so C102 goes as well. C101 (ag)
    // and C103 (cu) stay.
    EXPECT_EQ(RowCodes(), (std::vector<std::wstring> { L"C101", L"C103" }));
    EXPECT_EQ(report->grid->GetRows(), 3);
    // The store keeps the chosen contract's variety, once; the other contract of it is not stored.
    const auto hidden = zrfunc::GetHiddenContractStore()->GetAll();
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_EQ(hidden.begin()->second, L"rb");

    // Three rows of a system block: exactly those, the selection cancelled, row 1 active.
    MakeBlock(L"SYSBLK_A", L"甲", { 10, 11, 12, 13, 14 });
    Show(L"SYSBLK_A");
    ClickRow(2, false);
    ClickRow(3, true);
    ClickRow(5, true);
    // Rows 2, 3 and 5 stand for C111, C112 and C114. The gap at row 4 shows that single rows are
    // hidden and not the range between the first and the last.
    ASSERT_EQ(Selection(), (std::set<int> { 2, 3, 5 }));
    columns.stage.kit.normal->log.clear();
    EXPECT_EQ(Command(L"隐藏合约"), 0);
    EXPECT_EQ(RowCodes(), (std::vector<std::wstring> { L"C110", L"C113" }));
    // The multi-row selection went; only the new active row is selected.
    EXPECT_EQ(Selection(), std::set<int> { 1 });
    int row = -1;
    int col = -1;
    report->grid->GetActiveCell(row, col);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(zrfunc::GetHiddenContractStore()->GetHiddenContracts(L"SYSBLK_A").size(), 3u);
    const auto announced = Messages(10000887, "Post");
    // One announcement for three hidden contracts. It carries the grid's window handle, by which a
    // receiver can tell which report changed.
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0][L"ReportGridHwnd"].asInt(), static_cast<int>(report->grid->GetSafeHwnd()));

    // Showing them again reloads the block and announces the grid.
    columns.stage.kit.normal->log.clear();
    EXPECT_EQ(Command(L"取消隐藏"), 0);
    EXPECT_EQ(RowCodes(), (std::vector<std::wstring> { L"C110", L"C111", L"C112", L"C113", L"C114" }));
    EXPECT_TRUE(zrfunc::GetHiddenContractStore()->GetHiddenContracts(L"SYSBLK_A").empty());
    EXPECT_EQ(Messages(10000887, "Post").size(), 1u);

    // Nothing selected: nothing hidden.
    report->grid->CancelMultiRowSelect();
    // The report still has rows, but the command goes by the selection. With none it must not fall
    // back to some other row.
    EXPECT_EQ(Command(L"隐藏合约"), 0);
    EXPECT_EQ(RowCodes().size(), 5u);
}

TEST_F(DCReportMenusTest, AddingTheSelectionToTheOwnStocksAndToAChosenBlock)
{
    MakeBlock(L"SYSBLK_A", L"甲", { 0, 1, 2 });
    Show(L"SYSBLK_A");
    ClickRow(1, false);
    ClickRow(3, true);
    // No own-stocks block yet: it is made as "我的自选".
    EXPECT_EQ(Command(L"AddToSelfStock"), 0);
    auto own = columns.quotes.service->FindBlock(L"CUSTOM_BLOCK_ID_3");
    ASSERT_TRUE(own);
    EXPECT_EQ(own->GetName(), L"我的自选");
    EXPECT_EQ(own->GetProperty(L"板块分类"), L"自定义板块");
    // Rows 1 and 3 were selected, so the unselected C101 is left out and the order is that of the
    // rows.
    EXPECT_EQ(Codes(L"CUSTOM_BLOCK_ID_3"), (std::vector<std::wstring> { L"C100", L"C102" }));
    // Under another name it is named again.
    own->SetName(L"别名");
    EXPECT_EQ(Command(L"AddToSelfStock"), 0);
    // Both instruments were already in the block, so the name is put right even when there is
    // nothing to add.
    EXPECT_EQ(own->GetName(), L"我的自选");

    // A custom block id from the menu; one that vanished adds nothing.
    MakeBlock(L"CUSTOM_BLOCK_7", L"七", {}, L"自定义板块");
    // The custom block ids are read again here, after the block was made, so that the report can
    // know the new id as a menu command.
    report->RefreshCustomBlockIds();
    EXPECT_EQ(Command(L"CUSTOM_BLOCK_7"), 0);
    EXPECT_EQ(Codes(L"CUSTOM_BLOCK_7"), (std::vector<std::wstring> { L"C100", L"C102" }));
    columns.quotes.service->RemoveBlock(L"CUSTOM_BLOCK_7");
    EXPECT_EQ(Command(L"CUSTOM_BLOCK_7"), 0);
    // A command for a removed block must not bring it back. AddStocksToCustomBlock called directly
    // is different: it makes a missing block, as the next test shows.
    EXPECT_FALSE(columns.quotes.service->FindBlock(L"CUSTOM_BLOCK_7"));

    EXPECT_EQ(Command(L"AddToSelfBlock"), 1);
    auto chosen = instructions->Named(L"AddToSelfBlock");
    ASSERT_EQ(chosen.size(), 1u);
    Json::Value list = Parse(chosen[0].params.at(L"Stocks"));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0u], Stock(0).ToJson());
    EXPECT_EQ(list[1u], Stock(2).ToJson());
    report->grid->CancelMultiRowSelect();
    EXPECT_EQ(Command(L"AddToSelfBlock"), 1);
    // With no selection the instruction is still carried out, with an empty array as its list
    // rather than without the parameter.
    EXPECT_EQ(instructions->Named(L"AddToSelfBlock").back().params.at(L"Stocks"), L"[]");
}

TEST_F(DCReportMenusTest, AddingInstrumentsToACustomBlock)
{
    // The block each id lands in.
    const std::vector<std::pair<std::wstring, std::wstring>> targets {
        { L"", L"CUSTOM_BLOCK_ID_3" }, { L"MY_BLOCK", L"CUSTOM_BLOCK_ID_3" }, { L"CUSTOM_BLOCK_5", L"CUSTOM_BLOCK_5" } };
    for (const auto& [given, used] : targets) {
        // The first two cases share a target. Without the removal the second would find the block
        // already made and would not test its creation.
        columns.quotes.service->RemoveBlock(used);
        CDCReport::AddStocksToCustomBlock({ Stock(4) }, given);
        const auto block = columns.quotes.service->FindBlock(used);
        ASSERT_TRUE(block) << given;
        // The same own-stocks id gets another name here than through "AddToSelfStock", which names
        // it "我的自选".
        EXPECT_EQ(block->GetName(), L"我的版块") << given;
        EXPECT_EQ(block->GetProperty(L"Title"), L"自定义板块") << given;
        EXPECT_EQ(block->GetProperty(L"板块分类"), L"自定义板块") << given;
        EXPECT_EQ(Codes(used), std::vector<std::wstring> { L"C104" }) << given;
        const auto sent = Messages(10000804, "Send");
        ASSERT_FALSE(sent.empty());
        // The log is not cleared between the rounds, so the last message is the one that belongs
        // to this round.
        EXPECT_EQ(sent.back()[L"BlockID"].asString(), used);
        // The type is checked before the value, because a missing field would also read as false.
        EXPECT_TRUE(sent.back()[L"RefreshActiveStock"].isBool());
        EXPECT_FALSE(sent.back()[L"RefreshActiveStock"].asBool());
    }

    // One present, one new and one unknown: one tip, one save, one message.
    columns.stage.kit.normal->log.clear();
    instructions->executed.clear();
    ForgetSaves();
    CDCReport::AddStocksToCustomBlock({ Stock(4), Veko::STKPTR(1, L"NOPE"), Stock(5) }, L"CUSTOM_BLOCK_5");
    // C104 is not entered twice and the unknown code is passed over, without keeping C105 behind
    // it from being added.
    EXPECT_EQ(Codes(L"CUSTOM_BLOCK_5"), (std::vector<std::wstring> { L"C104", L"C105" }));
    EXPECT_EQ(Tips(), std::vector<std::wstring> { L"加入自选成功" });
    EXPECT_EQ(SavedFiles(), 1);
    EXPECT_EQ(Messages(10000804, "Send").size(), 1u);

    // All present: nothing.
    columns.stage.kit.normal->log.clear();
    instructions->executed.clear();
    ForgetSaves();
    CDCReport::AddStocksToCustomBlock({ Stock(5), Stock(4) }, L"CUSTOM_BLOCK_5");
    EXPECT_TRUE(Tips().empty());
    EXPECT_EQ(SavedFiles(), 0);
    EXPECT_TRUE(Messages(10000804, "Send").empty());

    // Without the frame: no tip, the save and the message still happen.
    columns.stage.registry->UnregisterAPI(uiFrame);
    CDCReport::AddStocksToCustomBlock({ Stock(6) }, L"CUSTOM_BLOCK_5");
    columns.stage.registry->RegisterAPI(uiFrame);
    EXPECT_TRUE(Tips().empty());
    // The step before left no file, so this one can only come from the call made without the
    // frame.
    EXPECT_EQ(SavedFiles(), 1);
    EXPECT_EQ(Messages(10000804, "Send").size(), 1u);
}

TEST_F(DCReportMenusTest, TheBatchOperationPassesTheScreenAndTheRestOfTheReport)
{
    // The block below lists a hundred instruments; these are the last forty of them.
    for (int i = 60; i < 100; ++i) columns.quotes.AddInstrument(1, Code(i), Veko::DynItemData {});
    std::vector<int> all;
    for (int i = 0; i < 100; ++i) all.push_back(i);
    MakeBlock(L"SYSBLK_ALL", L"全部", all);
    Show(L"SYSBLK_ALL");
    report->grid->SetBeginRow(41);
    const int fixed = report->grid->GetFixedRows();
    const int begin = report->grid->GetBeginRow();
    const int shown = report->grid->GetShowRows();
    // The expected lists rest on these numbers. With one title row, grid row 41 shows the
    // instrument with index 40, so a different start would shift each comparison below.
    ASSERT_EQ(fixed, 1);
    ASSERT_EQ(begin, 41);
    ASSERT_GT(shown, 0);
    EXPECT_EQ(Command(L"BatchOperation"), 1);
    const auto calls = instructions->Named(L"BatchOperation");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].params.at(L"BlockID"), L"SYSBLK_ALL");
    const Json::Value screen = Parse(calls[0].params.at(L"NowScreenStocks"));
    const Json::Value rest = Parse(calls[0].params.at(L"NowReportAllStocks"));
    // The screen cannot list more than what is left of the block: 100 - 40 = 60. With 20 rows
    // shown, for example, it would hold the instruments 40 to 59.
    ASSERT_EQ(static_cast<int>(screen.size()), std::min(shown, 60));
    ASSERT_EQ(rest.size(), 60u);
    EXPECT_EQ(screen[0u], Stock(40).ToJson());
    EXPECT_EQ(screen[static_cast<int>(screen.size()) - 1], Stock(40 + static_cast<int>(screen.size()) - 1).ToJson());
    // The second list starts at the first visible row too, not after the screen, so it repeats the
    // screen's instruments and runs to the end of the block.
    EXPECT_EQ(rest[0u], Stock(40).ToJson());
    EXPECT_EQ(rest[59u], Stock(99).ToJson());

    // Also the window's function command; nothing without the instruction service.
    columns.stage.registry->UnregisterAPI(instructions);
    report->BatchOperation();
    columns.stage.registry->RegisterAPI(instructions);
    EXPECT_EQ(instructions->Named(L"BatchOperation").size(), 1u);
}

TEST_F(DCReportMenusTest, StockActionsGoThroughTheirInstructions)
{
    // "品种同列" on an empty report: an empty list, the window still opens.
    EXPECT_EQ(Command(L"品种同列"), 1);
    ASSERT_TRUE(report->persistentUnit);
    Json::Value data = report->persistentUnit->GetData();
    // A missing field would also have size 0, so the check before this one makes sure that an
    // empty array was really stored.
    ASSERT_TRUE(data[L"MultiStocks"].isArray());
    EXPECT_EQ(data[L"MultiStocks"].size(), 0u);
    ASSERT_EQ(instructions->Named(L"ChangeCurCW").size(), 1u);
    EXPECT_EQ(instructions->Named(L"ChangeCurCW")[0].params.at(L"NewType"), L"MultiVekoTrend");

    MakeBlock(L"SYSBLK_A", L"甲", { 0, 1, 2 });
    Show(L"SYSBLK_A");
    EXPECT_EQ(Command(L"品种同列"), 1);
    data = report->persistentUnit->GetData();
    ASSERT_EQ(data[L"MultiStocks"].size(), 3u);
    // Here the instruments are stored as text, while the instructions for blocks and alerts carry
    // them as JSON objects.
    EXPECT_EQ(data[L"MultiStocks"][2u].asString(), Stock(2).ToText());

    const std::vector<std::pair<const wchar_t*, const wchar_t*>> windows {
        { L"基本资料", L"VekoBasicInfo" }, { L"周期同列", L"MultiCycle" }, { L"热点排名", L"HotSortWindow" } };
    for (const auto& [command, type] : windows) {
        EXPECT_EQ(Command(command), 1) << command;
        // Each command adds another "ChangeCurCW" to the record, so the last one is compared.
        EXPECT_EQ(instructions->Named(L"ChangeCurCW").back().params.at(L"NewType"), type) << command;
    }
    EXPECT_EQ(Command(L"品种管理"), 0);
    EXPECT_EQ(instructions->Named(L"VStockMgrUISet").size(), 1u);

    // The alert refuses two rows, and never reaches the instruction.
    ClickRow(1, false);
    ClickRow(2, true);
    // The refusal opens a message box. Its answer has to be scripted beforehand, as nobody is
    // there to press the button.
    platform::ScriptDialogAnswers({ { IDOK } });
    EXPECT_EQ(Command(L"加入预警"), 1);
    const auto boxes = platform::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"加入预警不支持多选操作！");
    EXPECT_EQ(boxes[0].caption, L"提示");
    // Masked, so that the button flags in the same value do not matter.
    EXPECT_EQ(boxes[0].type & MB_ICONINFORMATION, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_TRUE(instructions->Named(L"AddAlert").empty());
    // One row: the alert for the active stock, with event 217.
    ClickRow(1, false);
    // The earlier clicks and commands may have raised events as well; cleared, the list shows what
    // the alert alone raises.
    behaviour->events.clear();
    EXPECT_EQ(Command(L"加入预警"), 0);
    const auto alerts = instructions->Named(L"AddAlert");
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(Parse(alerts[0].params.at(L"Data"))[L"Stock"], report->activeStock.ToJson());
    // Row 1 was clicked again without Ctrl, which ended the two-row selection and made C100 the
    // active stock.
    EXPECT_EQ(report->activeStock.VKCode, L"C100");
    EXPECT_EQ(behaviour->events, std::vector<std::int32_t> { 217 });
}

}  // namespace dcreportmenustest
