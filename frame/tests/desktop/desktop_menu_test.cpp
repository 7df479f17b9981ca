// The context menu: its items by the cell's size, the data unit and the options, the view
// change from the relative-window configuration, the linkage rows, the cell's own items, the
// command for each chosen identifier, and items picked by keys in the real menu loop.
#include <functional>

#include "DesktopFixture.h"
#include "frame/app/CZRFrameApp.h"
#include "frame/app/FrameRoutines.h"
#include "platform/paths.h"
#include "frame/content/WindowLock.h"
#include "frame/options/FrameOptions.h"
#include "platform/winmenu.h"

namespace desktoptest {
namespace {

using holdertest::WindowScript;

// One menu row as read at that moment. The text is a copy, but `sub` is the menu's own handle and
// is good only until the menu is destroyed, so submenus have to be read inside the `check`
// callback of `Build`.
struct Item {
    UINT id { 0 };
    std::wstring text;
    HMENU sub;
    bool checked { false };
    bool separator { false };
};

// Rows are read by position, not by identifier, because separators and popups have to be listed
// too. The result keeps the menu's order, so an index into it is the row's place on screen.
std::vector<Item> Items(HMENU menu)
{
    std::vector<Item> items;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        wchar_t text[256] {};
        MENUITEMINFOW info;
        info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_STRING | MIIM_STATE | MIIM_FTYPE;
        info.dwTypeData = text;
        // One less than the zeroed array, so a text cut at 255 characters still ends in a null.
        info.cch = 255;
        ::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        items.push_back({ info.wID, text, info.hSubMenu, (info.fState & MFS_CHECKED) != 0, (info.fType & MFT_SEPARATOR) != 0 });
    }
    return items;
}

// The first row with exactly that text, or null. The pointer points into `items`, so the vector
// must outlive it; a temporary passed straight in lasts just to the end of the full expression.
const Item* Named(const std::vector<Item>& items, const std::wstring& text)
{
    for (const Item& item : items)
        if (item.text == text) return &item;
    return nullptr;
}

// Separators become "-", so one comparison checks the texts, their order and the dividing lines
// together.
std::vector<std::wstring> Texts(HMENU menu)
{
    std::vector<std::wstring> texts;
    for (const Item& item : Items(menu)) texts.push_back(item.separator ? L"-" : item.text);
    return texts;
}

// Runs the keys from inside the next menu loop through a due thread timer.
void KeysInNextLoop(std::vector<int> keys)
{
    // The timer callback has to be a plain function pointer, so the lambda can't capture; the keys
    // wait here instead. A second call replaces the list.
    static std::vector<int> pending;
    pending = std::move(keys);
    ::SetTimer(HWND(), 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
        ::KillTimer(HWND(), id);
        // The timer was stopped first, because it would repeat every 10 ms and send the keys again
        // into a later loop.
        for (const int key : pending) hl::PressKey(key);
    });
    // 20 ms is past the timer's 10 ms, so it is already due when the menu loop starts to take
    // messages. Call this before the message that opens the menu, since that call returns only
    // after the menu has closed.
    hl::AdvanceClock(20);
}

class DesktopMenuTest : public DesktopTest {
protected:
    DesktopMenuTest()
    {
        // Each entry stands for one case: a type with "Param", one without, a separator (the key
        // is spelled "Seperator"), a submenu with one type that isn't public, and a type the kit
        // has no script for. Only "VekoTrend" has a section of its own with "MenuOpt", so it alone
        // can run an instruction.
        app.m_relativeWinCfg = Parse(LR"({"ContentWindowMenu": [
            {"MenuName": "分时", "CWName": "VekoTrend", "Param": {"Code": "600000", "Count": 3, "ReInitBlocks": [1]}},
            {"MenuName": "报价", "CWName": "VekoReport"},
            {"MenuName": "Seperator"},
            {"MenuName": "图表", "SubMenus": [{"MenuName": "K线", "CWName": "VekoKLine"}, {"MenuName": "私有", "CWName": "Private"}]},
            {"MenuName": "无此类", "CWName": "Unknown"}],
            "VekoTrend": {"MenuOpt": "Instruct", "Instruct": "ChangeCurCW"}})");
        WindowScript hidden;
        hidden.publicFlag = L"false";
        kit.SetScript(L"Private", hidden);
        // Three numbered groups and the independent one give four linkage rows, 261 to 264. The
        // identifiers and row counts expected below rest on this value.
        FrameOptions::Values().maxLinkageGroups = 3;
    }

    // One focused cell of that window on a desktop whose cell is width × height.
    CDlgDesktop& OneCell(int width, int height, const std::wstring& data = L"{\"X\": 1}")
    {
        WriteUserPage(1001, PageFile(Leaf(Window(L"VekoReport", data), 1)));
        // The root comes out two units smaller than the desktop each way, so 300 × 300 needs a
        // desktop of 302 × 302. The two checks below stop a change of that margin from silently
        // moving the size cases.
        CDlgDesktop& desktop = MakeDesktop(width + 2, height + 2);
        Load(desktop, 1001);
        EXPECT_EQ(desktop.GetRoot()->width, width);
        EXPECT_EQ(desktop.GetRoot()->height, height);
        return desktop;
    }
    // Works only while the root is a leaf. After a split the root is an inner node, so tests that
    // split fetch the holder beforehand.
    ContentWindowHolder* Cell(CDlgDesktop& desktop) { return desktop.FindHolder(desktop.GetRoot()); }

    // Builds the menu; `check` sees it before it goes.
    bool Build(CDlgDesktop& desktop, CDlgDesktop::MenuRows& rows, const std::function<void(HMENU)>& check)
    {
        // The menu lives only for this call. Destroying it destroys its submenus as well, so
        // `check` has to finish with every handle it reads. `rows` and the desktop's command map
        // outlive it and serve the later command calls.
        const HMENU menu = ::CreatePopupMenu();
        const bool shown = desktop.BuildContentWindowMenu(menu, desktop.GetSafeHwnd(), { 100, 100 }, rows);
        check(menu);
        ::DestroyMenu(menu);
        return shown;
    }

    CZRFrameApp app;
};

// The expected lists aren't mirror images: the narrow cell loses only the left insert, while the
// low one keeps nothing but the left insert. With both sides at 80 no split is offered, and the
// item stays with identifier 1 but without a submenu.
TEST_F(DesktopMenuTest, SplitItemsFollowTheCellsSize)
{
    struct Case {
        int width, height;
        std::vector<std::wstring> split;  // empty: a plain item
    };
    const Case cases[] = {
        { 80, 300, { L"右插入", L"上插入", L"下插入" } },
        { 300, 80, { L"左插入" } },
        { 300, 300, { L"左插入", L"右插入", L"上插入", L"下插入" } },
        { 80, 80, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        CDlgDesktop& desktop = OneCell(c.width, c.height);
        CDlgDesktop::MenuRows rows;
        EXPECT_TRUE(Build(desktop, rows, [&](HMENU menu) {
            const auto items = Items(menu);
            const Item* split = Named(items, L"切分页面");
            ASSERT_TRUE(split);
            EXPECT_EQ(split->id, 1u);
            if (c.split.empty())
                EXPECT_FALSE(split->sub);
            else
                EXPECT_EQ(Texts(split->sub), c.split);
        }));
        // The next round writes page 1001 again and needs a new desktop of another size. `desktop`
        // refers to a destroyed object from here on.
        desktops.clear();
    }
}

// Identifiers follow from row positions. Rows 0 to 3 are the groups (261 to 264), row 4 is the
// linkage popup itself (265), and the window's own items are rows 5 and 6. Own items count from
// 1262, so row 5 is 1267 and row 6 is 1268.
TEST_F(DesktopMenuTest, PageItemsLinkageRowsAndTheWindowsOwnItems)
{
    WindowScript own;
    own.menuItems = { L"锁定窗口", L"设置" };
    // The script has to be set before the page loads, because the window is made during the load.
    kit.SetScript(L"VekoReport", own);
    CDlgDesktop& desktop = OneCell(300, 300);
    CDlgDesktop::MenuRows rows;
    Build(desktop, rows, [&](HMENU menu) {
        const auto items = Items(menu);
        ASSERT_GE(items.size(), 6u);
        EXPECT_EQ(items[0].text, L"变换画面");
        EXPECT_EQ(items[1].text, L"页面设置");
        std::vector<UINT> pageIds;
        for (const Item& item : Items(items[1].sub)) pageIds.push_back(item.id);
        // The order matters as well as the values: the keyboard test below reaches identifier 20
        // by counting two steps down from 18.
        EXPECT_EQ(pageIds, (std::vector<UINT> { 18, 50, 20, 21, 22 }));
        EXPECT_EQ(Named(Items(items[1].sub), L"全屏 (&F7)")->id, 50u);

        const Item* linkage = Named(items, L"联动设置");
        ASSERT_TRUE(linkage);
        EXPECT_EQ(linkage->id, 265u);
        const auto groups = Items(linkage->sub);
        ASSERT_EQ(groups.size(), 4u);
        EXPECT_EQ(groups[0].id, 261u);
        EXPECT_EQ(groups[0].text, L"独立分组") << "no shortcut service";
        EXPECT_TRUE(groups[0].checked) << "the cell is independent";
        EXPECT_EQ(groups[3].id, 264u);
        EXPECT_EQ(groups[3].text, L"联动分组3");
        EXPECT_EQ(Named(items, L"锁定窗口")->id, 1267u);
        EXPECT_EQ(Named(items, L"设置")->id, 1268u);
        EXPECT_FALSE(Named(items, L"关闭窗口")) << "a cell with a window closes from the page items only";
    });
    ASSERT_EQ(rows.size(), 7u) << "the window's answer replaces the rows";
    EXPECT_EQ(rows[4].at(L"Identity"), L"联动设置");
    EXPECT_EQ(rows[5].at(L"Identity"), L"锁定窗口");
    const auto built = CallsOf(frametest::TestWindowsLibrary::Recorded(Cell(desktop)->GetWindow())->GetCalls(), L"BuildMenu");
    ASSERT_EQ(built.size(), 1u);
    // The window is told the base identifier 1262, the menu's point and the five rows already
    // present. Its first own item therefore gets 1262 + 5 = 1267.
    EXPECT_EQ(built[0].numbers, (std::vector<long> { 1262, 100, 100, 5 }));
}

// Group numbers in the data unit start at 0 and the independent row comes first, so unit group g
// is checked at row g + 1: group 1 is row 2, identifier 263.
TEST_F(DesktopMenuTest, TheDataUnitAndTheOptionsDropItems)
{
    CDlgDesktop& desktop = OneCell(300, 300, L"{\"EnableCutWnd\": false, \"LinkageGroup\": 1}");
    // The service has to be there before the menu is built, since the shortcut becomes part of the
    // row's text. The test above has no service and gets the bare text.
    auto shortcuts = stage.Add<frametest::RecordingShortcutSvc>();
    CDlgDesktop::MenuRows rows;
    Build(desktop, rows, [&](HMENU menu) {
        const auto items = Items(menu);
        EXPECT_FALSE(Named(items, L"切分页面"));
        const auto groups = Items(Named(items, L"联动设置")->sub);
        EXPECT_EQ(groups[0].text, L"独立分组\t\tAlt+D");
        EXPECT_FALSE(groups[0].checked);
        EXPECT_TRUE(groups[2].checked) << "the unit's group 1 is the second numbered group";
    });
    EXPECT_EQ(Cell(desktop)->GetLinkageGroup(), 1);

    FrameOptions::Values().linkageMenuOnRightClick = false;
    // Cleared so that the emptiness check below speaks for the second build alone. This window
    // adds no items of its own, so without the linkage rows nothing is left to list.
    rows.clear();
    Build(desktop, rows, [&](HMENU menu) { EXPECT_FALSE(Named(Items(menu), L"联动设置")); });
    EXPECT_TRUE(rows.empty());
}

// With no window in the cell, the close command (18) moves to the end of the main menu behind a
// separator. A cell with a window has it among the page items.
TEST_F(DesktopMenuTest, AnEmptyCellClosesFromTheMainMenuAndNoCellShowsNoMenu)
{
    WriteUserPage(1001, PageFile(Leaf(L"[{\"moduleName\": \"\", \"data\": null}]", 1)));
    CDlgDesktop& desktop = MakeDesktop();
    Load(desktop, 1001);
    CDlgDesktop::MenuRows rows;
    EXPECT_TRUE(Build(desktop, rows, [&](HMENU menu) {
        const auto items = Items(menu);
        EXPECT_TRUE(items[items.size() - 2].separator);
        EXPECT_EQ(items.back().id, 18u);
        EXPECT_EQ(items.back().text, L"关闭窗口");
    }));

    // No page is loaded here, so the desktop has no root and no cell to build for. `check` still
    // runs on the menu, hence the callback that looks at nothing.
    CDlgDesktop& empty = MakeDesktop();
    EXPECT_FALSE(Build(empty, rows, [](HMENU) {})) << "no cell, no menu";
}

TEST_F(DesktopMenuTest, ViewChangesLeaveOutTheActiveTypeAndTypesNotPublic)
{
    CDlgDesktop& desktop = OneCell(300, 300);
    // Set before the build, because the active window's type decides what is left out: with a
    // report active, the "报价" entry goes.
    windows->active = Cell(desktop)->GetWindow();
    CDlgDesktop::MenuRows rows;
    Build(desktop, rows, [&](HMENU menu) {
        const HMENU views = Items(menu)[0].sub;
        // Of the five entries the active type and the unknown one are gone, and the submenu has
        // lost its private type. Separators and popups use up no view identifier, so the K-line
        // inside the submenu follows directly with 111.
        EXPECT_EQ(Texts(views), (std::vector<std::wstring> { L"分时", L"-", L"图表" }));
        EXPECT_EQ(Items(views)[0].id, 110u);
        EXPECT_EQ(Texts(Items(views)[2].sub), (std::vector<std::wstring> { L"K线" }));
        EXPECT_EQ(Items(Items(views)[2].sub)[0].id, 111u);
    });
    ASSERT_EQ(desktop.GetMenuCommands().size(), 2u);
    const Json::Value& trend = desktop.GetMenuCommands().at(110);
    // The two block lists are carried as JSON text, with the writer's line end. A list missing
    // from "Param" becomes the text "null", not an absent key.
    EXPECT_EQ(trend[L"MenuParam"][L"ReInitBlocks"], Json::Value(L"[1]\n"));
    EXPECT_EQ(trend[L"MenuParam"][L"ReInitMultiBlocks"], Json::Value(L"null\n"));
    EXPECT_EQ(trend[L"MenuParam"][L"NewType"], Json::Value(L"VekoTrend"));
    // The entry still takes its identifier and a place in the map; its value is null, and choosing
    // it runs nothing.
    EXPECT_TRUE(desktop.GetMenuCommands().at(111).isNull()) << "no configuration entry, no Param";

    desktop.OnContentWindowMenuCommand(HMENU(), 110, rows);
    const auto changes = instructions->Named(L"ChangeCurCW");
    ASSERT_EQ(changes.size(), 1u);
    // Only text values pass from "Param" to the instruction, so the number 3 under "Count" is
    // dropped, while the block lists get through because they were turned into text. The desktop's
    // handle and the source are added when the command runs.
    const Veko::Interface::InstructParams expected { { L"Code", L"600000" },  { L"ReInitBlocks", L"[1]\n" },
                                         { L"ReInitMultiBlocks", L"null\n" }, { L"NewType", L"VekoTrend" },
                                         { L"HwndDesktop", std::to_wstring(desktop.GetSafeHwnd().value) },
                                         { L"Source", L"Menu" } };
    EXPECT_EQ(changes[0].params, expected) << "\"Count\" is no text";
    desktop.OnContentWindowMenuCommand(HMENU(), 111, rows);
    EXPECT_EQ(instructions->executed.size(), 1u) << "an entry without \"MenuOpt\" runs nothing";

    // With no configuration the view item keeps its place with an empty submenu, so the page items
    // stay at index 1.
    app.m_relativeWinCfg = Json::Value(Json::objectValue);
    Build(desktop, rows, [&](HMENU menu) {
        EXPECT_EQ(Items(menu)[0].text, L"变换画面");
        EXPECT_EQ(::GetMenuItemCount(Items(menu)[0].sub), 0) << "inserted empty";
    });
}

// View identifiers start at 110, jump over 251 to 258, which are desktop commands, and end at 260,
// because the linkage rows begin at 261. That gives 141 up to 250 plus 259 and 260, so 143 of the
// 145 entries fit and the last two are dropped.
TEST_F(DesktopMenuTest, ViewIdentifiersSkipTheDesktopsOwnCommandsAndStopBeforeTheRows)
{
    Json::Value entries(Json::arrayValue);
    for (int i = 0; i < 145; ++i) {
        const std::wstring type = L"T" + std::to_wstring(i);
        // A type without a script would be left out like "Unknown" in the fixture's configuration,
        // and the count would then prove nothing about identifiers.
        kit.SetScript(type, {});
        Json::Value entry(Json::objectValue);
        entry[L"MenuName"] = type;
        entry[L"CWName"] = type;
        entries.append(entry);
    }
    app.m_relativeWinCfg[L"ContentWindowMenu"] = entries;
    CDlgDesktop& desktop = OneCell(300, 300);
    CDlgDesktop::MenuRows rows;
    Build(desktop, rows, [&](HMENU menu) { EXPECT_EQ(::GetMenuItemCount(Items(menu)[0].sub), 143); });
    const auto& commands = desktop.GetMenuCommands();
    EXPECT_EQ(commands.size(), 143u);
    EXPECT_EQ(commands.begin()->first, 110u);
    EXPECT_EQ(commands.rbegin()->first, 260u);
    EXPECT_TRUE(commands.count(250) && commands.count(259));
    for (UINT id = 251; id <= 258; ++id) EXPECT_FALSE(commands.count(id)) << id;
}

// The definition is built from the inside out: the leaf comes first, then forty levels are wrapped
// around it. The forty must stay above ChangeViewMenuDepth, or the leaf would be reached and would
// yield a command.
TEST_F(DesktopMenuTest, ADefinitionNestedTooDeepIsCut)
{
    Json::Value level(Json::arrayValue);
    Json::Value leaf(Json::objectValue);
    leaf[L"MenuName"] = L"K线";
    leaf[L"CWName"] = L"VekoKLine";
    level.append(leaf);
    for (int depth = 0; depth < 40; ++depth) {
        Json::Value entry(Json::objectValue);
        entry[L"MenuName"] = L"层" + std::to_wstring(depth);
        entry[L"SubMenus"] = level;
        level = Json::Value(Json::arrayValue);
        level.append(entry);
    }
    app.m_relativeWinCfg[L"ContentWindowMenu"] = level;
    CDlgDesktop& desktop = OneCell(300, 300);
    CDlgDesktop::MenuRows rows;
    Build(desktop, rows, [&](HMENU menu) {
        int depth = 0;
        // Follows the first row downwards and counts the menus that have rows. The cut level is
        // either empty or missing, and both end the walk.
        for (HMENU at = Items(menu)[0].sub; at && ::GetMenuItemCount(at) > 0; at = Items(at)[0].sub) ++depth;
        EXPECT_EQ(depth, ChangeViewMenuDepth - 1);
    });
    EXPECT_TRUE(desktop.GetMenuCommands().empty());
}

// The desktop stays the same throughout, so the steps build on each other. The split comes last
// because it turns the root into an inner node.
TEST_F(DesktopMenuTest, EachCommandReachesItsTarget)
{
    WindowScript own;
    own.menuItems = { L"打开设置" };
    kit.SetScript(L"VekoReport", own);
    CDlgDesktop& desktop = OneCell(300, 300, L"{\"UserData\": {}}");
    ContentWindowHolder* cell = Cell(desktop);
    CDlgDesktop::MenuRows rows;
    // Fills `rows` and the command map, which the commands below look things up in. The menu
    // itself is gone by then, hence the null menu handle in the calls.
    Build(desktop, rows, [](HMENU) {});

    for (const UINT id : { 20u, 21u, 22u }) desktop.OnContentWindowMenuCommand(HMENU(), id, rows);
    ASSERT_EQ(instructions->executed.size(), 3u);
    EXPECT_EQ(instructions->executed[0].name, L"SavePageCfg");
    EXPECT_EQ(instructions->executed[1].name, L"SavePageAsMySubPage");
    EXPECT_EQ(instructions->executed[2].name, L"RestorePage");

    desktop.OnContentWindowMenuCommand(HMENU(), 252, rows);
    desktop.OnContentWindowMenuCommand(HMENU(), 256, rows);
    // Both commands flip one bit of the page's linkage state, which starts at 3: 252 flips bit 2
    // and gives 1, then 256 flips bit 32 and gives 33.
    EXPECT_EQ(desktop.linkageStates[1001], 3 ^ 2 ^ 32);
    desktop.OnContentWindowMenuCommand(HMENU(), 257, rows);
    EXPECT_FALSE(desktop.sequenceLinkageFlags[1001]);
    desktop.OnContentWindowMenuCommand(HMENU(), 258, rows);
    // Takes the last word of the recorded order. With a single word `rfind` returns npos, and npos
    // + 1 wraps to 0, so the whole text is compared.
    EXPECT_EQ(activities->Order().substr(activities->Order().rfind(' ') + 1), "SetActivityFlag");
    EXPECT_TRUE(FrameOptions::Values().multiScreenLinkage);
    desktop.OnContentWindowMenuCommand(HMENU(), 255, rows);
    EXPECT_TRUE(FrameOptions::Values().crossCursorLinkage);
    EXPECT_EQ(instructions->executed.back().name, L"EnableCursorLink");
    // Locking is switched on for the whole frame first; command 251 then locks this one cell.
    FrameOptions::SetContentWindowsLocked(true);
    desktop.OnContentWindowMenuCommand(HMENU(), 251, rows);
    EXPECT_TRUE(IsContentWindowLocked(cell->GetWindow()));

    // The linkage row for group 2, then the window's own item, which it leaves to the instruction.
    desktop.OnContentWindowMenuCommand(HMENU(), 263, rows);
    // Identifier 263 is row 2, which stands for unit group 1, the same mapping as in the data
    // unit.
    EXPECT_EQ(cell->GetLinkageGroup(), 1);
    // Four groups and the popup take rows 0 to 4, so the window's only item is row 5. The window
    // is offered the command first, and the instruction named by the row's "Identity" runs after
    // that.
    desktop.OnContentWindowMenuCommand(HMENU(), 1262 + 5, rows);
    const auto offered = CallsOf(frametest::TestWindowsLibrary::Recorded(cell->GetWindow())->GetCalls(), L"OnMenuCommand");
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].params.at(L"Identity"), L"打开设置");
    EXPECT_EQ(instructions->executed.back().name, L"打开设置");

    // Gone rows and entries, and nothing chosen, do nothing.
    const std::size_t before = instructions->executed.size();
    // Row 1262 + 6 lies one past the end, as `rows` has the indexes 0 to 5. Zero is what a menu
    // returns when it is closed without a choice.
    for (const UINT id : { 0u, 300u, 1262u + 6u, 112u, 9999u }) desktop.OnContentWindowMenuCommand(HMENU(), id, rows);
    EXPECT_EQ(instructions->executed.size(), before);

    // A split is posted to the desktop, which puts the new cell first.
    desktop.OnContentWindowMenuCommand(HMENU(), 13, rows);
    // The split isn't done inside the command call, so the tree changes only once the queue has
    // been emptied.
    hl::PumpUntilIdle();
    ASSERT_FALSE(desktop.GetRoot()->IsLeaf());
    // The old node object is kept and moved under the new root, so `cell` and its node pointer
    // still hold after the split.
    EXPECT_EQ(desktop.GetRoot()->second.get(), cell->GetNode());
}

// Maximising has to show in three places: the layout counts as modified, the node carries the
// flag, and the holder reports it.
TEST_F(DesktopMenuTest, WindowCommandMaximisesTheTargetCell)
{
    CDlgDesktop& desktop = OneCell(300, 300);
    desktop.SendMessage(WM_COMMAND, DesktopMaximiseCommand, 0);
    hl::PumpUntilIdle();
    EXPECT_TRUE(desktop.IsLayoutModified());
    EXPECT_TRUE(desktop.GetRoot()->state & NodeMaximised);
    EXPECT_TRUE(Cell(desktop)->IsMaximized());
}

TEST_F(DesktopMenuTest, ItemsChosenByKeysInTheMenuLoop)
{
    CDlgDesktop& desktop = OneCell(300, 300);
    frame.SetActiveWindow();
    hl::PumpUntilIdle();
    RECT r {};
    desktop.GetWindowRect(&r);
    // WM_CONTEXTMENU carries screen coordinates, so the point is counted from the window's
    // rectangle; 50 units in lies well inside the only cell.
    const LPARAM at = MAKELPARAM(r.left + 50, r.top + 50);

    // Down selects the view item, Right opens its submenu on the first row, and Return runs it.
    // The message returns after the menu has closed, so the instruction can be checked at once.
    KeysInNextLoop({ VK_DOWN, VK_RIGHT, VK_RETURN });
    desktop.SendMessage(WM_CONTEXTMENU, desktop.GetSafeHwnd().value, at);
    ASSERT_EQ(instructions->Named(L"ChangeCurCW").size(), 1u) << "the first view item";
    EXPECT_EQ(instructions->Named(L"ChangeCurCW")[0].params.at(L"Source"), L"Menu");

    // Two steps down reach the page settings and Right opens them on 18. Two more steps pass 50
    // and stop at 20, which runs "SavePageCfg".
    KeysInNextLoop({ VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_DOWN, VK_RETURN });
    desktop.SendMessage(WM_CONTEXTMENU, desktop.GetSafeHwnd().value, at);
    EXPECT_EQ(instructions->executed.back().name, L"SavePageCfg");

    const std::size_t before = instructions->executed.size();
    KeysInNextLoop({ VK_ESCAPE });
    desktop.SendMessage(WM_CONTEXTMENU, desktop.GetSafeHwnd().value, at);
    hl::PumpUntilIdle();
    EXPECT_EQ(instructions->executed.size(), before) << "choosing nothing does nothing";
    // The root is still a leaf after the queue was emptied, so no split had been posted either.
    EXPECT_TRUE(desktop.GetRoot()->IsLeaf());
}

}  // namespace
}  // namespace desktoptest

namespace desktoptest {
namespace {

TEST_F(DesktopTest, TheShippedViewMenuSwitchesTheCellThroughTheInstruction)
{
    // The staged installation's own "UICfg/RelativeWinCfg.json", read as the frame's start-up does.
    platform::SetProgramFolderForTesting((std::filesystem::path(STAGED_UICFG_DIR).parent_path().parent_path() / "bin").wstring());
    // Made after the program folder was set, since `InitInstance` reads the configuration from the
    // installation that folder belongs to.
    CZRFrameApp app;
    ASSERT_TRUE(app.InitInstance());
    ASSERT_TRUE(app.m_relativeWinCfg.isObject());
    // These types appear in the installed file but get their scripts only here; a type the kit
    // doesn't know would be missing from the lists checked below.
    for (const wchar_t* type : { L"ZRBlockTree", L"MultiVekoTrend", L"MultiCycle" }) kit.SetScript(type, {});
    WriteUserPage(1001, PageFile(Leaf(Window(L"VekoReport"), 1)));
    CDlgDesktop& desktop = MakeDesktop();
    Load(desktop, 1001);
    windows->active = desktop.FindHolder(desktop.GetRoot())->GetWindow();

    CDlgDesktop::MenuRows rows;
    const HMENU menu = ::CreatePopupMenu();
    ASSERT_TRUE(desktop.BuildContentWindowMenu(menu, desktop.GetSafeHwnd(), { 10, 10 }, rows));
    const HMENU views = Items(menu)[0].sub;
    // Dropping the report's entry doesn't drop the separator after it, so the menu starts with a
    // line. The charts are therefore at index 1.
    EXPECT_EQ(Texts(views), (std::vector<std::wstring> { L"-", L"图表", L"-", L"板块树" })) << "the active report is left out";
    const auto charts = Items(Items(views)[1].sub);
    ASSERT_EQ(charts.size(), 5u);
    EXPECT_EQ(charts[1].text, L"K线图");
    EXPECT_EQ(charts[3].text, L"品种同列");
    EXPECT_EQ(charts[4].text, L"周期同列");
    // The identifier is taken from the row just read, so the test holds when entries are moved in
    // the file, as long as the K-line stays second among the charts.
    desktop.OnContentWindowMenuCommand(menu, charts[1].id, rows);
    ::DestroyMenu(menu);
    const auto changes = instructions->Named(L"ChangeCurCW");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].params.at(L"NewType"), L"VekoKLine");
    EXPECT_EQ(changes[0].params.at(L"Source"), L"Menu");
}

// The clock is moved by hand to both sides of the limit: at 2900 ms the tip must still be up, and
// at 3100 ms it must be gone.
TEST_F(DesktopTest, TheFrameTipShowsAtTheWindowsTopLeftForThreeSeconds)
{
    CDlgDesktop& desktop = MakeDesktop(300, 200, 40, 50);
    const HWND tip = ShowFrameTip(desktop.GetSafeHwnd(), FullScreenTipText);
    ASSERT_TRUE(::IsWindow(tip));
    EXPECT_TRUE(::IsWindowVisible(tip));
    RECT r {};
    ::GetWindowRect(tip, &r);
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.top, 50);
    hl::AdvanceClock(2900);
    hl::PumpUntilIdle();
    EXPECT_TRUE(::IsWindowVisible(tip));
    hl::AdvanceClock(200);
    hl::PumpUntilIdle();
    EXPECT_FALSE(::IsWindowVisible(tip));
}

TEST_F(DesktopTest, TheFrameTipShownAgainWhileUpMovesToTheNewWindowAndRunsItsFullTime)
{
    CDlgDesktop& first = MakeDesktop(300, 200, 40, 50);
    CDlgDesktop& second = MakeDesktop(300, 200, 500, 60);
    const HWND tip = ShowFrameTip(first.GetSafeHwnd(), FullScreenTipText);
    hl::AdvanceClock(2000);
    hl::PumpUntilIdle();
    ASSERT_TRUE(::IsWindowVisible(tip));
    // The same window is used again, not a second one. Its first run would have ended 1000 ms from
    // here, so a tip that is still visible 2900 ms later shows that the time was restarted.
    ASSERT_EQ(ShowFrameTip(second.GetSafeHwnd(), FullScreenTipText), tip);
    RECT r {};
    ::GetWindowRect(tip, &r);
    EXPECT_EQ(r.left, 500);
    EXPECT_EQ(r.top, 60);
    hl::AdvanceClock(2900);
    hl::PumpUntilIdle();
    EXPECT_TRUE(::IsWindowVisible(tip)) << "the second hint has its own three seconds";
    hl::AdvanceClock(200);
    hl::PumpUntilIdle();
    EXPECT_FALSE(::IsWindowVisible(tip));
}

}  // namespace
}  // namespace desktoptest
