// The title bar's generated menus (blocks, indicators, user pages) and its menu files.
#include <gtest/gtest.h>

#include <fstream>
#include <utility>
#include <iterator>
#include <set>

#include "ShellStage.h"
#include "frame/app/CZRFrameApp.h"
#include "frame/bars/TitleBarMenuFiles.h"
#include "frame/common/CalcIndexAdaptor.h"
#include "frame/common/TitleBarMenus.h"
#include "frame/pages/PageFiles.h"
#include "platform/codec.h"
#include "sdk/util/JsonConvert.h"
#include "support/BlockDataFake.h"

namespace {

using Json::Value;
using frametest::BlockDataFake;

Value J(const wchar_t* text) { return ParseJsonText(text); }

// Collects the names in menu order, so comparing the result with a list checks the order and the
// number of items as well as the texts.
std::vector<std::wstring> Names(const Value& menu)
{
    std::vector<std::wstring> names;
    ForEachMenuElement(menu, [&](const Value& item) { names.push_back(MenuText(item, L"Name")); });
    return names;
}

TEST(BlockMenuGenerator, MarketTreeSeparatorsCategoriesAndCustomBlocks)
{
    frametest::ShellStage stage;
    auto data = stage.Add<BlockDataFake>();
    // One market has a child and one is a plain entry with its own id, so both shapes of the tree
    // go through the generator.
    data->marketTree = { { L"沪深", L"", { { L"上证A股", L"SH_A" } } }, { L"期货", L"FUT" } };
    Value node = J(LR"({"Name":"板块","Menu":[{"Name":"x","Call":"CreateBlockMenu","Menu":[{"Name":"old"}]}]})");
    // Expansion rewrites the menu in place. The copy takes the first round and leaves node as
    // written for the second, with block data.
    Value plain = node;
    ExpandBlockMenu(plain);
    // The written item "old" is replaced: the two markets come first, then a splitter and the
    // custom block entry.
    EXPECT_EQ(Names(plain[L"Menu"][0][L"Menu"]),
              (std::vector<std::wstring> { L"沪深", L"期货", L"Splitter", L"自定义板块" }));
    EXPECT_EQ(plain[L"Menu"][0][L"Menu"][0][L"Menu"][0][L"Param"][L"BlockID"].asString(), L"SH_A");
    EXPECT_FALSE(plain[L"Menu"][0][L"Menu"][3].isMember(L"Menu"));  // a name only

    data->AddBlock(L"BK_North", L"华北", 3);
    data->AddBlock(L"BK_Special1", L"空特殊", 0);  // left out
    data->AddBlock(L"Special_Full", L"满特殊", 2);  // listed: it holds instruments
    data->AddBlock(L"BK_Empty", L"空板块", 0);      // listed: no "Special" in its id
    // "Missing" was never added as a block, and BK_Special1 has "Special" in its id and holds no
    // instruments. Only 华北 is left of the three.
    data->columns[L"地域"] = { L"BK_North", L"BK_Special1", L"Missing" };
    data->columns[L"主题"] = { L"Special_Full", L"BK_Empty" };
    data->columns[L"行业"] = { L"BK_Special1" };  // nothing left: the category is dropped
    ExpandBlockMenu(node);
    const Value& menu = node[L"Menu"][0][L"Menu"];
    // Categories take their column's name with 板块 added and stand between two splitters. 行业 lost
    // its only block, so it leaves no empty entry behind.
    EXPECT_EQ(Names(menu), (std::vector<std::wstring> { L"沪深", L"期货", L"Splitter", L"地域板块", L"主题板块",
                                                         L"Splitter", L"自定义板块" }));
    EXPECT_EQ(Names(menu[3][L"Menu"]), (std::vector<std::wstring> { L"华北" }));
    EXPECT_EQ(Names(menu[4][L"Menu"]), (std::vector<std::wstring> { L"满特殊", L"空板块" }));
}

TEST(BlockMenuGenerator, WithoutTheServiceTheWrittenMenuKeepsAndGetsTheTail)
{
    frametest::ShellStage stage;
    // No block data service is on the stage here. The item "old" therefore stays, and only the
    // splitter and the custom block entry are added after it.
    Value node = J(LR"({"Call":"CreateBlockMenu","Menu":[{"Name":"old"}]})");
    ExpandBlockMenu(node);
    EXPECT_EQ(Names(node[L"Menu"]), (std::vector<std::wstring> { L"old", L"Splitter", L"自定义板块" }));
}

// Installs a small indicator table as the calculation engine for each test. The engine is reached
// through a process-wide setting, so TearDown clears it again and no later test sees this table.
class IndicatorMenus : public testing::Test {
protected:
    std::shared_ptr<CalcRecordTable> table { std::make_shared<CalcRecordTable>() };
    // The table holds its texts in GBK while the menus compare wide strings, so the expected names
    // also check the conversion.
    static std::string Gbk(const wchar_t* text) { return platform::WideToGbk(text); }
    void SetUp() override
    {
        // Three groups of kind 1: 0 holds the main chart's indicators, 1 has several records and 2
        // has none. The sub and overlay menus treat the empty group differently.
        table->AddGroup(1, 0, Gbk(L"主图"));
        table->AddGroup(1, 1, Gbk(L"趋势"));
        table->AddGroup(1, 2, Gbk(L"空组"));
        table->AddRecord({ 1, 0, "MA", Gbk(L"均线"), 2, 0 });
        table->AddRecord({ 1, 0, "套利分析", Gbk(L"套利"), 0, 0 });
        // An entry without a usable record between the others; the lists must come out the same as
        // without it.
        table->AddNullRecord();
        // The last value differs from 0 here and in the next record. HIDE4 must be missing from
        // the main menu and HIDE10 from the 趋势 group of the other two.
        table->AddRecord({ 1, 0, "HIDE4", Gbk(L"隐四"), 2, 0x04 });
        table->AddRecord({ 1, 1, "HIDE10", Gbk(L"隐十"), 4, 0x10 });
        table->AddRecord({ 1, 1, "MACD", Gbk(L"平滑"), 0, 0 });
        table->AddRecord({ 1, 1, "套利分析", Gbk(L"套利"), 4, 0 });
        // The only record of kind 2; the expected lists hold records of kind 1 only.
        table->AddRecord({ 2, 1, "OTHER", Gbk(L"他类"), 2, 0 });
        SetCalcEngine(table);
    }
    void TearDown() override { SetCalcEngine(nullptr); }
};

TEST_F(IndicatorMenus, MainSubAndOverlayMenusListTheirIndicators)
{
    Value main = J(LR"({"Call":"SelectKMainIndex","Menu":[{"Name":"stale"}]})");
    ExpandMainIndexMenu(main);
    // Of group 0 only MA is left: HIDE4 is hidden, and the other record there has 0 as its fifth
    // value. The stale item is gone.
    EXPECT_EQ(Names(main[L"Menu"]), (std::vector<std::wstring> { L"均线" }));
    EXPECT_EQ(main[L"Menu"][0],
              J(LR"({"Name":"均线","Call":"ChangeTechIndex","HotKeyDesc":"MA","Param":{"Identity":"MA","InstructFrom":"SearchResult"}})"));

    // The marked item lies one level down here, while in the other two cases it is the top
    // element, so both places have to be found.
    Value sub = J(LR"({"Name":"p","Menu":[{"Call":"SelectIndex"}]})");
    ExpandSubIndexMenu(sub);
    const Value& groups = sub[L"Menu"][0][L"Menu"];
    // The main chart group 0 is left out of the sub menu.
    EXPECT_EQ(Names(groups), (std::vector<std::wstring> { L"趋势", L"空组" }));  // an empty group stays
    EXPECT_EQ(Names(groups[0][L"Menu"]), (std::vector<std::wstring> { L"平滑", L"套利" }));

    Value overlay = J(LR"({"Call":"OlvpIndex"})");
    ExpandOverlayIndexMenu(overlay);
    // Unlike the sub menu, this one takes in group 0 and drops the empty group. In 趋势, MACD with 0
    // as its fifth value is left out and the record with 4 stays.
    EXPECT_EQ(Names(overlay[L"Menu"]), (std::vector<std::wstring> { L"主图", L"趋势" }));
    EXPECT_EQ(Names(overlay[L"Menu"][1][L"Menu"]), (std::vector<std::wstring> { L"套利" }));
    // The parameter is the text "true", since instruction parameters are passed as text.
    EXPECT_EQ(overlay[L"Menu"][0][L"Menu"][0][L"Param"][L"Overlap"].asString(), L"true");
}

TEST_F(IndicatorMenus, NoEngineGivesEmptyMenus)
{
    // SetUp has installed the table by now, so it is taken out again before the menus are
    // expanded. Even the stale item must disappear.
    SetCalcEngine(nullptr);
    Value main = J(LR"({"Call":"SelectKMainIndex","Menu":[{"Name":"stale"}]})");
    Value sub = J(LR"({"Call":"SelectIndex"})");
    Value overlay = J(LR"({"Call":"OlvpIndex"})");
    ExpandMainIndexMenu(main);
    ExpandSubIndexMenu(sub);
    ExpandOverlayIndexMenu(overlay);
    EXPECT_EQ(main[L"Menu"].size(), 0u);
    EXPECT_EQ(sub[L"Menu"].size(), 0u);
    EXPECT_EQ(overlay[L"Menu"].size(), 0u);
}

TEST(UserPageMenu, ListsOnlyPagesShownByABooleanTrue)
{
    // A reference to the list the whole program shares. The copy below is put back before the
    // first check, so the outcome of the checks cannot leave test pages behind.
    Json::Value& pages = GetSharedPageList();
    const Json::Value saved = pages;
    // Five entries, two of them listed: 乙 has the text "true", 丙 has no Show at all and "junk" is
    // no object.
    pages = J(LR"({"PageCfg":[{"Name":"甲","ID":1001,"Show":true},{"Name":"乙","ID":1002,"Show":"true"},
                             {"Name":"丙","ID":1003},"junk",{"Name":"丁","ID":1004,"Show":true}]})");
    Value node = J(LR"({"Call":"CreateUserPageMenu","Menu":[{"Name":"stale"}]})");
    ExpandUserPageMenu(node);
    pages = saved;
    EXPECT_EQ(Names(node[L"Menu"]), (std::vector<std::wstring> { L"甲", L"丁" }));
    // The numeric ID 1004 turns into the text "1004" under NaviPageID.
    EXPECT_EQ(node[L"Menu"][1][L"Param"], J(LR"({"Name":"丁","NaviPageID":"1004"})"));
    EXPECT_EQ(node[L"Menu"][1][L"Call"].asString(), L"ShowNaviPage");
}

class MenuFiles : public testing::Test {
protected:
    frametest::ScratchFolder folder { "titlebar_files" };
    std::wstring Path(const char* name) { return platform::Utf8ToWide((folder.Path() / name).string()); }
    // Reads in binary mode so that a comparison sees the exact bytes, without any change to line
    // ends.
    std::string Read(const char* name)
    {
        std::ifstream in(folder.Path() / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(MenuFiles, PageCfgObjectComesBackAsAnArrayInNameOrder)
{
    // The object is written with "b" before "a", yet the list must start with "a", whose ID is 1.
    // X and Other stand for content the code has no use for but must carry through.
    folder.Write("PageCfg.json", R"({"Other":5,"PageCfg":{"b":{"ID":2,"Name":"乙"},"a":{"ID":1,"Name":"甲","X":[1]}}})");
    Value file, list;
    // Starts at the opposite of the expected answer, so only the load itself can make the check
    // pass.
    bool untouchable = true;
    LoadPageCfgFile(Path("PageCfg.json"), file, list, untouchable);
    EXPECT_FALSE(untouchable);
    ASSERT_TRUE(list.isArray());
    EXPECT_EQ(list[0][L"ID"].asInt(), 1);
    ASSERT_TRUE(SavePageCfgFile(Path("PageCfg.json"), file, list, untouchable));
    Value again, againList;
    LoadPageCfgFile(Path("PageCfg.json"), again, againList, untouchable);
    // Read back from disk, the list has the array form for good, with X still inside its page.
    EXPECT_EQ(again[L"PageCfg"], J(LR"([{"ID":1,"Name":"甲","X":[1]},{"ID":2,"Name":"乙"}])"));
    EXPECT_EQ(again[L"Other"].asInt(), 5);
}

TEST_F(MenuFiles, UnparsableOrWrongTypedPageCfgStaysUntouchedAndAMissingOneIsCreated)
{
    // A cut-off text, an array and a string as the root: one fails to parse, the other two parse
    // but are not an object.
    for (const char* text : { "{\"PageCfg\": [", "[1,2]", "\"text\"" }) {
        folder.Write("PageCfg.json", text);
        Value file, list;
        bool untouchable = false;
        LoadPageCfgFile(Path("PageCfg.json"), file, list, untouchable);
        EXPECT_TRUE(untouchable) << text;
        EXPECT_TRUE(list.isNull()) << text;
        // The mark from the load makes the save refuse. The byte comparison after it shows that
        // the user's broken file was not replaced by an empty list.
        EXPECT_FALSE(SavePageCfgFile(Path("PageCfg.json"), file, list, untouchable));
        EXPECT_EQ(Read("PageCfg.json"), text);
    }
    Value file, list;
    bool untouchable = true;
    // A file that does not exist holds nothing to lose, so it may be written, in contrast to one
    // that cannot be understood.
    LoadPageCfgFile(Path("Missing.json"), file, list, untouchable);
    EXPECT_FALSE(untouchable);
    ASSERT_TRUE(SavePageCfgFile(Path("Missing.json"), file, list, untouchable));
    Value written, writtenList;
    LoadPageCfgFile(Path("Missing.json"), written, writtenList, untouchable);
    EXPECT_TRUE(written.isMember(L"PageCfg"));
    // The list was never filled, so the new file has a PageCfg member with null in it.
    EXPECT_TRUE(written[L"PageCfg"].isNull());
}

TEST_F(MenuFiles, ToolMenuLoadsOverridesKeepsOnAMissingFileAndTakesTheLast47Menu)
{
    CZRFrameApp app;
    // The override is matched by CtrlID: 131 in the file is named 原 and comes out as 替换, while 130
    // keeps its own name.
    app.m_toolMenuItems = J(LR"([{"CtrlID":131,"Name":"替换"}])");
    folder.Write("ToolMenu.json", R"({"Menus":[{"CtrlID":130,"Name":"系统"},{"CtrlID":131,"Name":"原"}],
        "SpecialFunc":[{"CtrlID":47,"Menu":[{"Name":"first"}]},{"CtrlID":"47","Menu":[{"Name":"text id"}]},
                       {"CtrlID":47,"Menu":[{"Name":"last"}]},{"CtrlID":52,"Name":"官网"}]})");
    Value special, call47;
    // Only a numeric 47 counts, so the entry with the text "47" is passed over. Of the two numeric
    // ones the later wins, which gives "last".
    LoadToolMenuFile(Path("ToolMenu.json"), special, call47);
    EXPECT_EQ(Names(g_jsonTitleMenus), (std::vector<std::wstring> { L"系统", L"替换" }));
    EXPECT_EQ(Names(call47), (std::vector<std::wstring> { L"last" }));
    // The special list itself is not filtered; the entries with 47 stay in it.
    EXPECT_EQ(special.size(), 4u);

    // A missing file leaves the title menus and the 47 menu as the load before made them, but
    // clears the special list.
    LoadToolMenuFile(Path("Gone.json"), special, call47);
    EXPECT_EQ(Names(g_jsonTitleMenus), (std::vector<std::wstring> { L"系统", L"替换" }));
    EXPECT_EQ(Names(call47), (std::vector<std::wstring> { L"last" }));
    EXPECT_TRUE(special.isNull());

    folder.Write("Bad.json", R"({"Menus":"no list","SpecialFunc":7})");
    LoadToolMenuFile(Path("Bad.json"), special, call47);
    ExpandAllMenus(g_jsonTitleMenus);  // wrong types expand to nothing, without a crash
    EXPECT_EQ(g_jsonTitleMenus.asString(), L"no list");
    // Both are globals, so they are emptied for the tests that run after this one.
    g_jsonTitleMenus = Value();
    g_jsonToolMenuFile = Value();
}

TEST_F(MenuFiles, ThousandsOfItemsNumberAndExpand)
{
    Value list(Json::arrayValue);
    Value element = J(LR"({"CtrlID":130,"Name":"大","Menu":[]})");
    // Enough items to make a slow or deeply recursive walk noticeable, all on one level.
    for (int i = 0; i < 5000; ++i) element[L"Menu"].append(J(LR"({"Name":"项","Call":"X"})"));
    list.append(element);
    ExpandAllMenus(list);
    CTitleBarMenus menus;
    Value none;
    menus.NumberAllMenus(list, none);
    // The numbers fit one running count: the outer element takes 10012, its first child 10013, and
    // the child at index 4999 gets 10013 + 4999 = 15012. Ids are stored as text.
    EXPECT_EQ(list[0][L"Menu"][4999][L"id"].asString(), L"15012");
}

}  // namespace

namespace {

// The shipped menus: every generator and marker is there, and after expansion and numbering
// every item can be chosen by an id of its own (the custom cycles' fixed items bring theirs).
TEST(ShippedToolMenu, HoldsEveryGeneratorAndMarkerAndNumbersEveryItem)
{
    Json::Value special, call47;
    LoadToolMenuFile(platform::Utf8ToWide(std::string(FRAME_CFG_DIR) + "/UICfg/ToolMenu.json"), special, call47);
    ASSERT_TRUE(g_jsonTitleMenus.isArray());
    std::set<std::wstring> calls, names;
    // A std::function, since the lambda has to name itself to walk down. It follows FixedMenu as
    // well as Menu, because items can stand under either.
    std::function<void(const Json::Value&)> collect = [&](const Json::Value& item) {
        calls.insert(MenuText(item, L"Call"));
        names.insert(MenuText(item, L"Name"));
        ForEachMenuElement(MenuMember(item, L"Menu"), collect);
        ForEachMenuElement(MenuMember(item, L"FixedMenu"), collect);
    };
    // The const view keeps the walk from changing the menus it inspects.
    ForEachMenuElement(std::as_const(g_jsonTitleMenus), collect);
    for (const wchar_t* call : { L"CreateBlockMenu", L"SelectKMainIndex", L"SelectIndex", L"OlvpIndex",
                                 L"CreateUserPageMenu", L"ExecuteShellWWW" })
        EXPECT_TRUE(calls.count(call)) << platform::WideToUtf8(call);
    for (const wchar_t* marker : { L"屏幕列表", L"自定义周期", L"指标叠加", L"主图形态", L"选择指标" })
        EXPECT_TRUE(names.count(marker)) << platform::WideToUtf8(marker);
    std::set<int> ids;
    // The ids are compared as a whole set, so an added or a lost special entry both fail, while a
    // repeated id does not.
    ForEachMenuElement(special, [&](const Json::Value& e) { ids.insert(MenuNumber(e, L"CtrlID")); });
    EXPECT_EQ(ids, (std::set<int> { 47, 50, 51, 52, 53 }));
    EXPECT_TRUE(call47.isArray());

    frametest::ShellStage stage;
    ExpandAllMenus(g_jsonTitleMenus);
    CTitleBarMenus menus;
    // Expansion has to come first: items made by the generators would otherwise get no id.
    menus.NumberAllMenus(g_jsonTitleMenus, call47);
    int withoutId = 0;
    std::function<void(const Json::Value&)> check = [&](const Json::Value& item) {
        // 0 is what MenuItemId gives for an item without an id, and also what a menu closed
        // without a choice reports, so such an item could not be chosen.
        if (MenuItemId(item) == 0) ++withoutId;
        ForEachMenuElement(MenuMember(item, L"Menu"), check);
        ForEachMenuElement(MenuMember(item, L"FixedMenu"), check);
    };
    ForEachMenuElement(std::as_const(g_jsonTitleMenus), check);
    EXPECT_EQ(withoutId, 0);
    g_jsonTitleMenus = Json::Value();
    g_jsonToolMenuFile = Json::Value();
}

}  // namespace
