// The title bar's menu descriptions: numbering, captions, checks, hot-key texts, item states
// and the rule that picks what a chosen item runs; and the formula engine's record adaptor.
#include <gtest/gtest.h>

#include <vector>

#include "RecordingServices.h"
#include "ShellStage.h"
#include "charts/menu/MenuWnd.h"
#include "frame/common/CalcIndexAdaptor.h"
#include "frame/common/TitleBarMenus.h"
#include "frame/options/FrameOptions.h"
#include "sdk/util/CodePage.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/window/ContentWindow.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace title_menus_test {

namespace {

using Json::Value;

Value J(const wchar_t* text) { return ParseJsonText(text); }

class ParamWindow : public Veko::Kernel::ContentWindow {
public:
    Value params;
    bool GetParam(Json::Value& param) override
    {
        param = params;
        return true;
    }
};

class TitleMenus : public testing::Test {
protected:
    frametest::ShellStage stage;
    CTitleBarMenus menus;
    CMenuWnd menu;
    std::vector<std::uint32_t> registered;
    std::vector<std::pair<std::uint32_t, bool>> queries;

    void SetUp() override
    {
        FrameOptions::ResetForTesting();
        menus.registerMsg = [this](std::uint32_t n) { registered.push_back(n); };
        menus.postQuery = [this](std::uint32_t n, const Value&, bool sender) { queries.push_back({ n, sender }); };
    }
    const CMenuWnd::Item* Find(const CMenuWnd& in, const std::wstring& text)
    {
        for (const CMenuWnd::Item& item : in.GetItems()) {
            if (text == item.text) return &item;
            if (item.subMenu)
                if (const CMenuWnd::Item* found = Find(*item.subMenu, text)) return found;
        }
        return nullptr;
    }
};

TEST_F(TitleMenus, NumbersDepthFirstEachItemBeforeItsSubItemsAndTheCall47MenuLast)
{
    Value list = J(LR"([{"Name":"a","Menu":[{"Name":"a1","Menu":[{"Name":"a11"}]},{"Name":"a2"}]},{"Name":"b"}])");
    Value call47 = J(LR"([{"Name":"c"}])");
    menus.NumberAllMenus(list, call47);
    EXPECT_EQ(list[0][L"id"].asString(), L"10012");
    EXPECT_EQ(list[0][L"Menu"][0][L"id"].asString(), L"10013");
    EXPECT_EQ(list[0][L"Menu"][0][L"Menu"][0][L"id"].asString(), L"10014");
    EXPECT_EQ(list[0][L"Menu"][1][L"id"].asString(), L"10015");
    EXPECT_EQ(list[1][L"id"].asString(), L"10016");
    EXPECT_EQ(call47[0][L"id"].asString(), L"10017");
    menus.NumberAllMenus(list, call47);  // a rebuild continues from the counter
    EXPECT_EQ(list[0][L"id"].asString(), L"10018");
}

TEST_F(TitleMenus, IdsReadAsDecimalTextOnly)
{
    const struct {
        const wchar_t* json;
        int id;
    } cases[] = { { LR"({"id":"10020"})", 10020 }, { LR"({"id":"12a"})", 0 }, { LR"({"id":""})", 0 },
                  { LR"({"id":"99999999999"})", 0 }, { LR"({"id":true})", 0 }, { LR"({})", 0 }, { LR"([1])", 0 } };
    for (const auto& c : cases) EXPECT_EQ(MenuItemId(J(c.json)), c.id) << c.json;
}

TEST_F(TitleMenus, CaptionFollowsTheTextStateAndChecksFollowTheCheckState)
{
    const Value item = J(LR"({"Name":"N","id":"5","Menu":[
        {"Name":"second","id":"6","TextInfo":{"TextState":"b","DefinedTextDesc":[{"DefinedState":"a","DefinedDesc":"A"},{"DefinedState":"b","DefinedDesc":"B"}]}},
        {"Name":"nomatch","id":"7","TextInfo":{"TextState":"z","DefinedTextDesc":[{"DefinedState":"a","DefinedDesc":"A"}]}},
        {"Name":"plain","id":"8","TextInfo":{"TextState":""}},
        {"Name":"checked","id":"9","CheckInfo":{"CheckState":"1","DefinedCheckState":"1"}},
        {"Name":"unchecked","id":"10","CheckInfo":{"CheckState":"0","DefinedCheckState":"1"}}]})");
    menus.AppendMenuItems(menu, 0, item, HWND(), 0);
    ASSERT_EQ(menu.GetItems().size(), 1u);
    const CMenuWnd* sub = menu.GetItems()[0].subMenu;
    ASSERT_NE(sub, nullptr);
    ASSERT_EQ(sub->GetItems().size(), 5u);
    EXPECT_STREQ(sub->GetItems()[0].text, L"B");
    EXPECT_STREQ(sub->GetItems()[1].text, L"");
    EXPECT_STREQ(sub->GetItems()[2].text, L"plain");
    EXPECT_NE(sub->GetItems()[3].checkState, 0);
    EXPECT_EQ(sub->GetItems()[4].checkState, 0);
    EXPECT_EQ(sub->GetItems()[0].height, FrameOptions::Values().menuItemHeight);
}

TEST_F(TitleMenus, FetchOnTheParentChecksAChildByTheActiveWindowsParameters)
{
    auto windows = stage.Add<frametest::RecordingContentWindowSvc>();
    Veko::Utility::Handle<ParamWindow> active(new ParamWindow);
    active->params = J(LR"({"Cycle":"Day"})");
    windows->active = active;
    const Value item = J(LR"({"Name":"周期","id":"5","FetchAndUpdateState":true,"Menu":[
        {"Name":"日线","id":"6","CheckInfo":{"StateKey":"Cycle","DefinedCheckState":"Day"}},
        {"Name":"周线","id":"7","CheckInfo":{"StateKey":"Cycle","DefinedCheckState":"Week"}}]})");
    menus.AppendMenuItems(menu, 0, item, HWND(), 0);
    EXPECT_NE(Find(menu, L"日线")->checkState, 0);
    EXPECT_EQ(Find(menu, L"周线")->checkState, 0);

    Value withoutFetch = item;
    withoutFetch.removeMember(L"FetchAndUpdateState");
    CMenuWnd other;
    menus.AppendMenuItems(other, 0, withoutFetch, HWND(), 0);
    EXPECT_EQ(Find(other, L"日线")->checkState, 0);
}

TEST_F(TitleMenus, ShortcutTextReplacesTheWrittenHotKey)
{
    class Shortcuts : public frametest::RecordingShortcutSvc {
    public:
        std::wstring GetShortcutText(std::wstring name) override { return name == L"K线" ? L"F8" : L""; }
    };
    const Value item = J(LR"({"Name":"top","id":"1","Menu":[{"Name":"K线","id":"2","HotKeyDesc":"F5"},{"Name":"分时","id":"3","HotKeyDesc":"F5"}]})");
    menus.AppendMenuItems(menu, 0, item, HWND(), 0);
    EXPECT_STREQ(Find(menu, L"分时")->shortcut, L"F5");
    stage.Add<Shortcuts>();
    CMenuWnd other;
    menus.AppendMenuItems(other, 0, item, HWND(), 0);
    EXPECT_STREQ(Find(other, L"K线")->shortcut, L"F8");
    EXPECT_STREQ(Find(other, L"分时")->shortcut, L"F5");
}

TEST_F(TitleMenus, SplittersInSubMenusNeedTheirTypeAndItemsWithoutIdLandAtTheTop)
{
    const Value item = J(LR"({"Name":"top","id":"1","Menu":[{"Type":"Splitter","id":"2"},{"Name":"Splitter","id":"3"}]})");
    menus.AppendMenuItems(menu, 0, item, HWND(), 0);
    const CMenuWnd* sub = menu.GetItems()[0].subMenu;
    ASSERT_EQ(sub->GetItems().size(), 2u);
    EXPECT_EQ(sub->GetItems()[0].flags & MenuItemSeparator, MenuItemSeparator);
    EXPECT_EQ(sub->GetItems()[1].flags & MenuItemSeparator, 0);
    EXPECT_STREQ(sub->GetItems()[1].text, L"Splitter");

    CMenuWnd direct;
    menus.AppendMenuItems(direct, 0, J(LR"({"Name":"Splitter","id":"4"})"), HWND(), 0);
    EXPECT_EQ(direct.GetItems()[0].flags & MenuItemSeparator, MenuItemSeparator);

    CMenuWnd noId;
    menus.AppendMenuItems(noId, 0, J(LR"({"Name":"p","Menu":[{"Name":"c"}]})"), HWND(), 0);
    ASSERT_EQ(noId.GetItems().size(), 2u);  // both at the top level
    EXPECT_STREQ(noId.GetItems()[1].text, L"c");
}

TEST_F(TitleMenus, StatesRegisterOnceQueryAndFollowTheirMessages)
{
    Value list = J(LR"([{"Name":"a","Menu":[
        {"Name":"x","CheckInfo":{"StateMsg":700,"QueryMsg":701},"TextInfo":{"StateMsg":700,"QueryMsg":702}},
        {"Name":"y","CheckInfo":{"StateMsg":700},"EnableInfo":{"StateMsg":703,"QueryMsg":704}}]}])");
    for (const Value& element : list) menus.RegisterItemStates(element, Value());
    EXPECT_EQ(registered, (std::vector<std::uint32_t> { 700, 703 }));
    // The text query names the title bar as sender; the others go without one.
    EXPECT_EQ(queries, (std::vector<std::pair<std::uint32_t, bool>> { { 702, true }, { 701, false }, { 704, false } }));

    menus.OnStateMessage(700, J(LR"({"State":"1"})"), list);
    EXPECT_EQ(list[0][L"Menu"][0][L"CheckInfo"][L"CheckState"].asString(), L"1");
    EXPECT_EQ(list[0][L"Menu"][0][L"TextInfo"][L"TextState"].asString(), L"1");
    EXPECT_EQ(list[0][L"Menu"][1][L"CheckInfo"][L"CheckState"].asString(), L"1");
    EXPECT_FALSE(list[0][L"Menu"][1].isMember(L"TextInfo"));
    menus.OnStateMessage(700, J(LR"({"Other":"1"})"), list);
    EXPECT_EQ(list[0][L"Menu"][0][L"CheckInfo"][L"CheckState"].asString(), L"");
    // Bodies that are no object set the empty state and break nothing.
    for (const wchar_t* body : { L"[1,2]", L"\"State\"", L"7", L"null" }) {
        menus.OnStateMessage(703, J(body), list);
        EXPECT_EQ(list[0][L"Menu"][1][L"EnableInfo"][L"EnableState"].asString(), L"") << body;
    }
}

TEST_F(TitleMenus, SelectionPrefersTheCheckEntryThenTheTextEntryThenTheCall)
{
    const struct {
        const wchar_t* item;
        MenuChoice choice;
        const wchar_t* call;
    } cases[] = {
        { LR"({"Call":"Own","CheckInfo":{"CheckState":"1"},"TextInfo":{"TextState":"t"},
              "Operation":[{"TextState":"t","Call":"ByText"},{"CheckState":"1","Call":"ByCheck"}]})",
          MenuChoice::Entry, L"ByCheck" },
        { LR"({"Call":"Own","CheckInfo":{"CheckState":"2"},"TextInfo":{"TextState":"t"},
              "Operation":[{"TextState":"t","Call":"ByText"}]})",
          MenuChoice::Entry, L"ByText" },
        { LR"({"Call":"Own","CheckInfo":{"CheckState":"2"},"Operation":[{"CheckState":"1","Call":"X"}]})",
          MenuChoice::Item, L"Own" },
        { LR"({"CheckInfo":{"CheckState":"2"},"Operation":"bad"})", MenuChoice::Nothing, L"" },
    };
    for (const auto& c : cases) {
        Value entry;
        EXPECT_EQ(SelectMenuEntry(J(c.item), entry), c.choice) << c.item;
        EXPECT_EQ(MenuText(entry, L"Call"), c.call) << c.item;
    }
}

TEST_F(TitleMenus, DeepAndWrongTypedDescriptionsAreCutNotCrashed)
{
    Value deep = J(LR"({"Name":"0"})");
    Value* at = &deep;
    for (int i = 1; i < 100; ++i) {
        Value child(Json::objectValue);
        child[L"Name"] = std::to_wstring(i);
        (*at)[L"Menu"] = Value(Json::arrayValue);
        at = &(*at)[L"Menu"].append(child);
    }
    int counter = CTitleBarMenus::FirstIdCounter;
    menus.NumberMenuItems(deep, counter);
    EXPECT_EQ(counter, CTitleBarMenus::FirstIdCounter + CTitleBarMenus::MaxDepth);
    menus.AppendMenuItems(menu, 0, deep, HWND(), 0);
    menus.ApplyStateMessage(1, deep, Value());
    Value odd = J(LR"({"Name":5,"id":"1","Menu":[7,"x",{"Name":"ok","TextInfo":"no"}],"CheckInfo":[1]})");
    CMenuWnd other;
    menus.AppendMenuItems(other, 0, odd, HWND(), 0);
    ASSERT_EQ(other.GetItems().size(), 1u);
    EXPECT_STREQ(other.GetItems()[0].text, L"");
    ASSERT_NE(other.GetItems()[0].subMenu, nullptr);
    EXPECT_STREQ(other.GetItems()[0].subMenu->GetItems()[0].text, L"ok");
}

class CalcAdaptor : public testing::Test {
protected:
    void TearDown() override { SetCalcEngine(nullptr); }
};

TEST_F(CalcAdaptor, ReportsNothingWithoutAnEngine)
{
    SetCalcEngine(nullptr);
    EXPECT_EQ(CalcIndexAdaptor::GetIndexCount(), 0);
    EXPECT_EQ(CalcIndexAdaptor::GetIndexInfo(0), nullptr);
    EXPECT_EQ(CalcIndexAdaptor::GetGroupNum(1), 0);
    EXPECT_EQ(CalcIndexAdaptor::GetGroupName(1, 0), nullptr);
}

TEST_F(CalcAdaptor, ReadsTheFieldsAtTheirOffsetsAndCutsUnterminatedTexts)
{
    auto table = std::make_shared<CalcRecordTable>();
    table->AddRecord({ 1, 3, "MACD", "\xC6\xBD\xBB\xAC", 2, 0x10 });  // "平滑" in GBK
    table->AddNullRecord();
    std::vector<unsigned char> raw(calcindex::RecordSize, 'A');  // no zero anywhere
    table->AddRawRecord(raw);
    table->AddGroup(1, 3, "\xD6\xF7\xCD\xBC");  // "主图"
    SetCalcEngine(table);

    CalcIndexFields fields;
    ASSERT_TRUE(ReadCalcIndexInfo(CalcIndexAdaptor::GetIndexInfo(0), fields));
    EXPECT_EQ(fields.kind, 1);
    EXPECT_EQ(fields.group, 3);
    EXPECT_EQ(fields.name, "MACD");
    EXPECT_EQ(GbkToWide(fields.desc.c_str()), L"平滑");
    EXPECT_EQ(fields.overlay, 2);
    EXPECT_EQ(fields.flags, 0x10);
    EXPECT_FALSE(ReadCalcIndexInfo(CalcIndexAdaptor::GetIndexInfo(1), fields));
    ASSERT_TRUE(ReadCalcIndexInfo(CalcIndexAdaptor::GetIndexInfo(2), fields));
    EXPECT_EQ(fields.name.size(), calcindex::TextLimit);
    EXPECT_EQ(fields.desc.size(), calcindex::TextLimit);
    EXPECT_EQ(CalcIndexAdaptor::GetIndexInfo(3), nullptr);
    std::wstring group;
    ASSERT_TRUE(GetCalcGroupName(1, 3, group));
    EXPECT_EQ(group, L"主图");
    EXPECT_FALSE(GetCalcGroupName(1, 4, group));
}

}  // namespace

}  // namespace title_menus_test
