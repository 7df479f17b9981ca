// The multi-stock window's context menu and its rows, the custom-block instructions, and its
// own keys and wheel.
#include <gtest/gtest.h>

#include <algorithm>

#include "combo_blocks.h"
#include "platform/codec.h"
#include "platform/winmenu.h"
#include "sdk/json/reader.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace menu_keys_test {

using combo_blocks::BlocksTest;
using combo_world::Member;
using combo_world::Stage;
using frametest::WindowScript;
namespace hl = platform::headless;

// The number handed to BuildMenu as the first menu id. Ids count up from it in step with the rows
// returned, so the row of an item is its id less 500.
constexpr std::int32_t FirstId = 500;

// One menu entry as read back from the system menu. The sub handle is null when the entry opens no
// submenu; it belongs to the menu and is gone once that is destroyed.
struct MenuItem {
    std::wstring text;  // empty for a separator
    bool checked;
    HMENU sub;
};

// Reads by position, because a separator or an entry with a submenu has no id of its own to ask
// by.
std::vector<MenuItem> Items(HMENU menu)
{
    std::vector<MenuItem> items;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        // Cleared anew for each entry: a separator writes no text, and would otherwise show that
        // of the entry before it.
        wchar_t text[200] = {};
        ::GetMenuStringW(menu, static_cast<UINT>(i), text, 200, MF_BYPOSITION);
        // For an entry with a submenu the high byte of the state holds the number of its items.
        // The check mark is in the low byte, so testing the flag works for both kinds.
        const UINT state = ::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        items.push_back({ text, (state & MF_CHECKED) != 0, ::GetSubMenu(menu, i) });
    }
    return items;
}

// Only the entries of this level; the texts of a submenu have to be read from its own handle.
std::vector<std::wstring> Texts(HMENU menu)
{
    std::vector<std::wstring> texts;
    for (const MenuItem& item : Items(menu)) texts.push_back(item.text);
    return texts;
}

// Lets a test compare the JSON as a value, so that neither spacing nor the order of keys matters.
Json::Value Parsed(const std::wstring& text)
{
    Json::Value value;
    Json::Reader().parse(text, value);
    return value;
}

class MenuKeysTest : public BlocksTest {
protected:
    // Four cells of the test kit with windows of their own in the host, laid out in
    // (0, 0, 800, 618): cell 2's panel is about (220, 318)-(399, 617).
    combo_world::TestedCombo& Grid(const std::vector<Veko::STKPTR>& shown = {})
    {
        // The layout option must be in place before the window is made, because construction reads
        // it and builds four cells right away.
        Options(Member(L"MultiVekoTrend", 4));
        auto& made = Make({ { L"Type", L"MultiVekoTrend" } });
        // The cells made at construction have no windows; these have, in the host.
        for (const auto& cell : made.m_cells) {
            // The old cells are replaced as a whole. Their windows are told to go down before the
            // handles are dropped, and a cell may lack either window.
            if (cell.chart) cell.chart->PreDestroy({});
            if (cell.info) cell.info->PreDestroy({});
        }
        made.m_cells.clear();
        for (CDlgTemplate* frame : made.m_cellFrames) {
            // The frame is cut off from its list before it is deleted: the loop is still walking
            // m_cellFrames, which is emptied only afterwards.
            frame->m_ownerList = nullptr;
            delete frame;
        }
        made.m_cellFrames.clear();
        EXPECT_TRUE(made.CreateCells({ { L"Left", L"TrendChart" }, { L"Right", L"ItemInfo" }, { L"PageHwnd", HostText() } }));
        made.SetParent(host.GetSafeHwnd());
        made.Move(0, 0, 800, 618);
        made.m_shownStocks = shown;
        made.activeCellThrough = true;
        made.commandsThrough = true;
        // Creating and placing the cells has left calls behind; a test should count only its own.
        Kit().ClearCalls();
        return made;
    }
    // Takes a point in the host's client area, while BuildMenu wants screen coordinates, hence the
    // added host position. Waiting messages are run before returning, so that an activation still
    // in the queue has happened when the test looks.
    std::shared_ptr<Veko::Interface::ContentWindowI::MenuRows> RightClick(combo_world::TestedCombo& made, HMENU menu, int x, int y)
    {
        const auto rows = made.BuildMenu(menu, FirstId, combo_world::HostX + x, combo_world::HostY + y, {});
        hl::PumpUntilIdle();
        return rows;
    }
    std::wstring Identity(const Veko::Interface::ContentWindowI::MenuRows& rows, UINT id)
    {
        // Id 502 gives row 2. The subtraction is unsigned, so an id below 500 becomes a huge index
        // and, like one past the end, yields an empty text.
        const size_t index = id - FirstId;
        return index < rows.size() ? rows[index].at(L"Identity") : std::wstring();
    }
};

TEST_F(MenuKeysTest, ARightClickOverAPanelActivatesItsCellAndAddsTheWindowsItems)
{
    auto& made = Grid(Stocks(4));
    made.m_pUI->GetViewLayouts() = { { L" 4图", 0x0202 }, { L" 9图", 0x0303 } };
    // Only the code is changed; the window still has four cells. That shows the check mark follows
    // the layout code and not the number of cells.
    made.m_layoutCode = 0x0303;
    HMENU menu = ::CreatePopupMenu();
    // The point lies in cell 2's panel, in the left column of the lower row, which is why 2 is the
    // cell expected to become active.
    const auto rows = RightClick(made, menu, 300, 400);
    EXPECT_EQ(made.m_activeCell, 2);
    ASSERT_FALSE(made.activated.empty());
    EXPECT_EQ(made.activated.back(), 2);
    ASSERT_TRUE(rows);

    // An empty menu gets no leading separator.
    EXPECT_EQ(Texts(menu), (std::vector<std::wstring> { L"放大图形", L"缩小图形", L"上翻页面", L"下翻页面", L"切换视图",
                                                         L"信息窗口 \t\tCtrl+L", L"", L"加入自选\t\tAlt+Z",
                                                         L"加入板块\t\tCtrl+Z", L"板块管理" }));
    const std::vector<MenuItem> items = Items(menu);
    ASSERT_TRUE(items[4].sub);
    const std::vector<MenuItem> views = Items(items[4].sub);
    ASSERT_EQ(views.size(), 2u);
    EXPECT_FALSE(views[0].checked);
    EXPECT_TRUE(views[1].checked);
    // Every item's id names its row.
    EXPECT_EQ(Identity(*rows, ::GetMenuItemID(menu, 0)), L"ZoomIn");
    EXPECT_EQ(Identity(*rows, ::GetMenuItemID(menu, 3)), L"ToNextPage");
    EXPECT_EQ(Identity(*rows, ::GetMenuItemID(items[4].sub, 1)), L" 9图");
    EXPECT_EQ(Identity(*rows, ::GetMenuItemID(menu, 9)), L"板块管理");
    ::DestroyMenu(menu);

    // A menu ending with a separator gets no second one.
    menu = ::CreatePopupMenu();
    ::AppendMenuW(menu, MF_STRING, 1, L"前");
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    // Two entries were there already, at 0 and 1. The window's first own entry must follow at 2; a
    // second separator would show up there as an empty text.
    RightClick(made, menu, 300, 400);
    EXPECT_EQ(Texts(menu)[2], L"放大图形");
    ::DestroyMenu(menu);

    // The grid row changes the grid.
    EXPECT_EQ(made.OnMenuCommand({ { L"Identity", L" 9图" } }, 0), 1);
    // The code was 0x0303 before the command too, so it proves little here. The step from four
    // cells to nine is what shows that the grid was rebuilt.
    EXPECT_EQ(made.m_layoutCode, 0x0303);
    EXPECT_EQ(made.m_cells.size(), 9u);
}

TEST_F(MenuKeysTest, AChartThatBuildsTheMenuTakesItWholeAndGetsItsOwnRowsBack)
{
    WindowScript chart;
    // The script is in place before Grid makes the charts, so that a right click over one of them
    // finds a chart with a menu of its own.
    chart.menuItems = { L"删除画线" };
    Script(L"TrendChart", chart);
    auto& made = Grid(Stocks(4));
    HMENU menu = ::CreatePopupMenu();
    // The point is over cell 0's chart. Its entry is the only one in the menu, and the rows
    // returned are the chart's: none of the window's own items is added.
    const auto rows = RightClick(made, menu, 100, 100);
    EXPECT_EQ(made.m_activeCell, 0);
    ASSERT_TRUE(rows);
    EXPECT_EQ(*rows, (Veko::Interface::ContentWindowI::MenuRows { { { L"Identity", L"删除画线" } } }));
    EXPECT_EQ(Texts(menu), (std::vector<std::wstring> { L"删除画线" }));
    ::DestroyMenu(menu);

    Kit().ClearCalls();
    EXPECT_EQ(made.OnMenuCommand({ { L"Identity", L"DeleteDrawLine" } }, 7), 1);
    // The row goes to the active cell's chart with its number, 7, unchanged, and to no recorder
    // twice; the chart is also redrawn once.
    const auto passed = CallsOf(made.m_cells[0].chart, L"OnMenuCommand");
    ASSERT_EQ(passed.size(), 1u);
    EXPECT_EQ(passed[0].numbers, std::vector<long> { 7 });
    EXPECT_EQ(CallsOf(made.m_cells[0].chart, L"Redraw").size(), 1u);
    // Unknown rows and rows without an identity are not the window's.
    EXPECT_EQ(made.OnMenuCommand({ { L"Identity", L"别的" } }, 0), 0);
    EXPECT_EQ(made.OnMenuCommand({}, 0), 0);
}

TEST_F(MenuKeysTest, TheStockRowsRunTheirInstructionsOnTheSelectedCellsStock)
{
    auto& made = Grid({ Veko::STKPTR(1, L"rb2705"), Veko::STKPTR(1, L"cu2705") });
    auto custom = quotes->GetOrCreateBlock(L"CUSTOM_BLOCK_ID_5");
    // The custom-block ids are collected while the menu is built. The block therefore needs its
    // class and name before the right click, or its row would not be recognised later.
    custom->SetProperty(L"板块分类", L"自定义板块");
    custom->SetProperty(L"Name", L"我的板块2");
    HMENU menu = ::CreatePopupMenu();
    RightClick(made, menu, 100, 100);
    ::DestroyMenu(menu);
    ASSERT_EQ(made.m_activeCell, 0);
    ASSERT_FALSE(made.m_customBlockIds.empty());

    EXPECT_EQ(made.OnMenuCommand({ { L"Identity", L"CUSTOM_BLOCK_ID_5" } }, 0), 1);
    auto inserted = instructs->Named(L"InsertCustomStock");
    ASSERT_EQ(inserted.size(), 1u);
    EXPECT_EQ(Parsed(inserted[0].params.at(L"Stock")), Veko::STKPTR(1, L"rb2705").ToJson());
    // The stock travels as JSON on a single line; a writer that breaks lines would fail here
    // although the value is the same.
    EXPECT_EQ(inserted[0].params.at(L"Stock").find(L'\n'), std::wstring::npos);
    EXPECT_EQ(inserted[0].params.at(L"BlockID"), L"CUSTOM_BLOCK_ID_5");

    // A block gone since the menu was built.
    made.m_customBlockIds.push_back(L"CUSTOM_BLOCK_ID_9");
    EXPECT_EQ(made.OnMenuCommand({ { L"Identity", L"CUSTOM_BLOCK_ID_9" } }, 0), 0);
    EXPECT_EQ(instructs->Named(L"InsertCustomStock").size(), 1u);

    // The favourites block is made with its texts.
    EXPECT_EQ(made.OnMenuCommand({ { L"Identity", L"AddToSelfStock" } }, 0), 1);
    // FindBlock is used because GetOrCreateBlock would make the block itself and hide that the
    // command had not.
    const auto favourites = quotes->FindBlock(L"CUSTOM_BLOCK_ID_3");
    ASSERT_TRUE(favourites);
    EXPECT_EQ(favourites->GetProperty(L"Name"), L"我的自选");
    EXPECT_EQ(favourites->GetProperty(L"板块分类"), L"自定义板块");
    ASSERT_EQ(instructs->Named(L"InsertCustomStock").size(), 2u);
    EXPECT_EQ(instructs->Named(L"InsertCustomStock")[1].params.at(L"BlockID"), L"CUSTOM_BLOCK_ID_3");

    // 加入预警 and 从板块中删除 act and still answer 0.
    EXPECT_EQ(made.OnMenuCommand({ { L"Identity", L"加入预警" } }, 0), 0);
    ASSERT_EQ(instructs->Named(L"AddAlert").size(), 1u);
    // This instruction carries the stock one level deeper than the others: inside the JSON of
    // Data, under Stock.
    EXPECT_EQ(Parsed(instructs->Named(L"AddAlert")[0].params.at(L"Data"))[L"Stock"], Veko::STKPTR(1, L"rb2705").ToJson());
    EXPECT_EQ(made.OnMenuCommand({ { L"Identity", L"从板块中删除" } }, 0), 0);
    ASSERT_EQ(instructs->Named(L"RemoveCustomStock").size(), 1u);

    // The Delete key removes it from the favourites.
    MSG del = HostMsg(WM_KEYDOWN, 0, 0, VK_DELETE);
    EXPECT_TRUE(made.PreTranslateMessage(&del));
    const auto removed = instructs->Named(L"RemoveCustomStock");
    // The first entry comes from the menu row above, the second from the key; both run the same
    // instruction.
    ASSERT_EQ(removed.size(), 2u);
    EXPECT_EQ(removed[1].params.at(L"BlockID"), L"CUSTOM_BLOCK_ID_3");
    EXPECT_EQ(Parsed(removed[1].params.at(L"Stock")), Veko::STKPTR(1, L"rb2705").ToJson());

    // A cell without a stock runs nothing.
    made.SelectCell(3);
    const size_t before = instructs->executed.size();
    EXPECT_EQ(made.OnMenuCommand({ { L"Identity", L"CUSTOM_BLOCK_ID_5" } }, 0), 1);
    EXPECT_TRUE(made.OnKeyDown(VK_DELETE));
    EXPECT_EQ(instructs->executed.size(), before);
}

TEST_F(MenuKeysTest, TheInfoWindowSwitchIsStoredAndBeyondFourCellsNeedsTheWideScreen)
{
    auto& made = Grid(Stocks(4));
    const bool shown = made.m_showInfo;
    EXPECT_EQ(made.OnMenuCommand({ { L"Identity", L"显隐信息窗口" } }, 0), 1);
    EXPECT_EQ(made.m_showInfo, !shown);
    // The switch is written to the options as well as applied, so the stored value must equal the
    // new state and not the one before the click.
    EXPECT_EQ(Stage().options->tree[L"行情配置"][L"内容窗口.多股同列显示信息窗口"], Json::Value(!shown));
    EXPECT_EQ(CallsOf(made.m_cells[1].info, L"Show").back().numbers, std::vector<long> { shown ? 0L : 1L });

    // 0x0302 is 3 x 2, six cells. From here on the command is still taken as the window's own, but
    // without the 4K setting it leaves the panels as they are.
    made.ChangeViewLayout(0x0302);
    ASSERT_EQ(made.m_cellCount, 6);
    const bool six = made.m_showInfo;
    EXPECT_EQ(made.OnMenuCommand({ { L"Identity", L"显隐信息窗口" } }, 0), 1);
    EXPECT_EQ(made.m_showInfo, six);
}

TEST_F(MenuKeysTest, AnInstrumentTenDeepGetsTheQuoteLevelsButAMultiCycleWindowNoSubmenu)
{
    // The order matters: the market must exist before its group is set, and the group before an
    // item refers to it by GroupID 1.
    ASSERT_GE(quotes->AddMarket(2000), 0);
    Veko::MarketGroup group;
    group.Flag = 100;
    // The group gives its instruments the depth of their order book.
    group.AskBidCount = 10;
    quotes->SetGroup(2000, 1, group);
    Veko::BaseItemData item;
    item.MarketID = 2000;
    item.VKCode = L"rb2705";
    item.GroupID = 1;
    item.AskBidCount = 10;
    const Veko::STKPTR rb = quotes->AddItem(item);
    ASSERT_TRUE(quotes->GetItemData(rb));
    // Levels count from 1: the stored 2 marks the second entry, 五档行情, and choosing the third,
    // 十档行情, sets 3. The value is stored before the window is made.
    Quote(L"行情档位", 2);
    auto& made = Grid({ rb });
    HMENU menu = ::CreatePopupMenu();
    const auto rows = RightClick(made, menu, 100, 100);
    ASSERT_TRUE(made.IsQuoteLevelApplicable());
    const std::vector<MenuItem> items = Items(menu);
    // Looked up by its text, as its position depends on which other items the menu has.
    const auto level = std::find_if(items.begin(), items.end(), [](const MenuItem& one) { return one.text == L"行情档位"; });
    ASSERT_NE(level, items.end());
    const std::vector<MenuItem> levels = Items(level->sub);
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[1].text, L"五档行情");
    EXPECT_TRUE(levels[1].checked);
    EXPECT_FALSE(levels[0].checked || levels[2].checked);
    EXPECT_EQ(Identity(*rows, ::GetMenuItemID(level->sub, 2)), L"十档行情");
    ::DestroyMenu(menu);
    EXPECT_EQ(made.OnMenuCommand({ { L"Identity", L"十档行情" } }, 0), 1);
    EXPECT_EQ(made.m_quoteLevel, 3);

    // The window was made as a multi-stock one, so both the view type and the flag of its m_pUI
    // are switched by hand. The stock is still ten deep; only the kind of view can be the reason
    // that the submenu is missing.
    made.m_viewType = L"MultiCycle";
    made.m_pUI->m_multiCycle = true;
    menu = ::CreatePopupMenu();
    RightClick(made, menu, 100, 100);
    const std::vector<std::wstring> texts = Texts(menu);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), L"行情档位"), 0);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), L"信息窗口 \t\tCtrl+L"), 0);
    ::DestroyMenu(menu);
}

TEST_F(MenuKeysTest, TabLeftRightAndTheWheelMoveTheSelectionAndThePages)
{
    auto& made = Window(L"MultiVekoTrend", Json::Value(Json::objectValue));
    made.activeCellThrough = true;
    made.commandsThrough = true;
    // Twelve stocks in four cells make three pages, starting at 0, 4 and 8.
    made.m_stocks = Stocks(12);
    made.m_firstIndex = 0;
    made.ShowPage(0, true);
    ASSERT_EQ(made.m_cellCount, 4);

    // Tab on the last cell wraps to the first; Shift+Tab is the frame's.
    made.m_activeCell = 3;
    EXPECT_TRUE(made.OnKeyDown(VK_TAB));
    EXPECT_EQ(made.m_activeCell, 0);
    hl::KeyDown(VK_SHIFT);
    // The key press is delivered through the message queue, so it has to be run before the window
    // can see Shift as held; the same goes for the release.
    hl::PumpUntilIdle();
    EXPECT_FALSE(made.OnKeyDown(VK_TAB));
    hl::KeyUp(VK_SHIFT);
    hl::PumpUntilIdle();
    EXPECT_EQ(made.m_activeCell, 0);

    // Left on the first cell keeps it (and still selects it); Right stops at the last.
    made.activated.clear();
    // Exactly one activation of cell 0 is recorded. The selection is carried out again even though
    // the cell does not change.
    EXPECT_TRUE(made.OnKeyDown(VK_LEFT));
    EXPECT_EQ(made.activated, std::vector<int> { 0 });
    made.m_activeCell = 3;
    EXPECT_TRUE(made.OnKeyDown(VK_RIGHT));
    EXPECT_EQ(made.activated.back(), 3);

    // Page keys page without subscribing until the key is let go.
    EXPECT_TRUE(made.OnKeyDown(VK_NEXT));
    EXPECT_EQ(made.m_firstIndex, 4);
    EXPECT_TRUE(made.OnKeyDown(VK_END));
    EXPECT_EQ(made.m_firstIndex, 8);
    EXPECT_TRUE(made.OnKeyDown(VK_HOME));
    EXPECT_EQ(made.m_firstIndex, 0);
    EXPECT_TRUE(made.OnPageKeyUp(VK_NEXT));
    EXPECT_FALSE(made.OnPageKeyUp(VK_UP));
    EXPECT_FALSE(made.OnKeyDown('A'));

    // The wheel pages with mode 1; with Ctrl it zooms every chart.
    made.m_wheelMode = 1;
    // Turning the wheel towards the user, a negative delta, goes one page forward, and a positive
    // one goes back.
    EXPECT_EQ(made.OnWheel(-WHEEL_DELTA, POINT {}), 1);
    EXPECT_EQ(made.m_firstIndex, 4);
    EXPECT_EQ(made.OnWheel(WHEEL_DELTA, POINT {}), 1);
    EXPECT_EQ(made.m_firstIndex, 0);
    Kit().ClearCalls();
    hl::KeyDown(VK_CONTROL);
    hl::PumpUntilIdle();
    // With Ctrl the same turn is answered with 1 as well, but must leave the page where it is.
    EXPECT_EQ(made.OnWheel(-WHEEL_DELTA, POINT {}), 1);
    hl::KeyUp(VK_CONTROL);
    hl::PumpUntilIdle();
    EXPECT_EQ(made.m_firstIndex, 0);
    for (const auto& cell : made.m_cells) {
        const auto zooms = CallsOf(cell.chart, L"OnMsg");
        ASSERT_EQ(zooms.size(), 1u);
        // The second number is the direction: 0 for a negative delta here, 1 for the positive one
        // below.
        EXPECT_EQ(zooms[0].numbers, (std::vector<long> { 10035, 0, 0 }));
    }
    // Mode 0 zooms without Ctrl.
    made.m_wheelMode = 0;
    Kit().ClearCalls();
    EXPECT_EQ(made.OnWheel(WHEEL_DELTA, POINT {}), 1);
    EXPECT_EQ(CallsOf(made.m_cells[0].chart, L"OnMsg").at(0).numbers, (std::vector<long> { 10035, 1, 0 }));
    EXPECT_EQ(made.m_firstIndex, 0);
}

}  // namespace menu_keys_test
