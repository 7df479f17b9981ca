// The K-line chart's context menu and its coordinate settings, reached as the frame reaches
// them: through the content window's BuildMenu and OnMenuCommand, over a real container, the
// chart's own graph layers and the headless platform's menus and message boxes.
#include <gtest/gtest.h>

#include "kline_menu_world.h"
#include "InfoPanelKit.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/kline/KLineContentWindow.h"
#include "charts/kline/KLineGraphLayer.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "charts/tradelines/TradeLineMgrI.h"
#include "platform/windlg.h"
#include "platform/winmenu.h"
#include "sdk/component/GuiStrategyProxyI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/StrategyMgrSvcI.h"
#include "testing/RecordingContentWindow.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace kline_context_menu_test {

using namespace kline_menu_world;

// Drives a real K-line window and reads back what its menu and commands did. A test sets chart
// fields and the cursor, calls Build to fill `menu` and get the attribute maps, then hands one map
// to Command. Effects show up in the chart's own fields, in the instructions fake, in the replaced
// trade lines and in the messages the recorder caught. The cursor must be placed before Build,
// because the pointer's position helps to decide which menu comes out. Messages stop at the
// recorder, so a test that needs one handled passes it to OnMsg itself.
class KLineContextMenu : public testing::Test {
protected:
    KLineContextMenu()
    {
        stage.quotes->Add(Rb, 1, 0);
        stage.registry->RegisterAPI(instructions);
        properties = GetUIPropertyMgr();
        // The settings object is reached through a global accessor and outlives the test, so a
        // copy is kept here and the destructor puts it back. Tests may therefore change
        // properties->settings freely.
        saved = properties->settings;
        window = Handle<CWKLineSingle>(new CWKLineSingle(
            { { L"PersistentDataID", stage.AddUnit() }, { L"TransientDataID", stage.AddUnit() } }, L"KLineChart"));
        chart = window->m_chart;
        // From here on the chart posts to the recorder and not to the window. A posted 10046, for
        // example, is only noted and clears no overlays until a test calls OnMsg with it.
        chart->m_contentWindow = Handle<Veko::Interface::ContentWindowI>(recorder.get());
        chart->Initialize();
        chart->m_dataKey.Stock = Rb;
        chart->SetPos(0, 0, 400, 300);
        // The chart holds its trade lines by raw pointer, so the old object is freed before the
        // replacement goes in. The fixture never deletes HitLines; `lines` is a borrowed pointer,
        // to be used only while the chart lives.
        delete chart->m_tradeLines;
        chart->m_tradeLines = lines = new HitLines;
        menu = CreatePopupMenu();
        // One item is there before any Build, which lets tests tell menus that replace the
        // contents (the item disappears) from the main menu, which is appended after it.
        AppendMenuW(menu, MF_STRING, 1, L"frame item");
    }
    ~KLineContextMenu() override
    {
        // Queued messages are delivered while the menu, the settings and the chart are all still
        // in place.
        platform::headless::PumpUntilIdle();
        properties->settings = saved;
        DestroyMenu(menu);
        // The chart is attached to its window again before PreDestroy, so the teardown does not
        // run against the recorder. The check covers a window whose chart is already gone.
        if (window->m_chart) window->m_chart->m_contentWindow = Handle<Veko::Interface::ContentWindowI>(window.get());
        window->PreDestroy({});
        platform::headless::PumpUntilIdle();
    }
    // The pointer over the chart's point (chart coordinates).
    void PointAt(POINT local)
    {
        POINT screen = local;
        // Without a host window there is nothing to convert from, and the chart's coordinates are
        // used as screen coordinates unchanged.
        if (chart->GetHost() && chart->GetHost()->hwnd) ClientToScreen(chart->GetHost()->hwnd, &screen);
        SetCursorPos(screen.x, screen.y);
    }
    void PointAtMainGraph()
    {
        // The point is the middle of the first pane moved 20 pixels to the right: a pane from x 0
        // to 400 gives x 220. It reads the pane's current rectangle, so the chart must have been
        // laid out.
        const RECT main = chart->m_panes[0].rect;
        PointAt({ (main.left + main.right) / 2 + 20, (main.top + main.bottom) / 2 });
    }
    // What BuildMenu hands the frame; null when the chart builds no menu of its own.
    std::shared_ptr<Attrs> Build() { return window->BuildMenu(menu, FirstId, 0, 0, Attrs {}); }
    // The attributes of the item that carries `text` (searched through the submenus too).
    std::map<std::wstring, std::wstring> Attr(const Attrs& attrs, HMENU in, const std::wstring& text)
    {
        // An item's command id is its index into the attributes plus FirstId, so the lookup finds
        // the row by text and subtracts. The first match in depth order wins, and an empty map
        // means not found, on which a caller's at(L"Identity") throws.
        for (const ShownItem& item : Items(in)) {
            if (item.text == text) {
                for (int i = 0; i < GetMenuItemCount(in); ++i) {
                    wchar_t buffer[256] = {};
                    GetMenuStringW(in, static_cast<UINT>(i), buffer, 256, MF_BYPOSITION);
                    if (text == buffer) {
                        const UINT id = GetMenuItemID(in, i);
                        // The lower bound is tested first because the ids are unsigned: an id
                        // below FirstId would wrap round to a huge index.
                        if (id >= FirstId && id - FirstId < attrs.size()) return attrs[id - FirstId];
                        // GetMenuItemID gives -1 for an item that opens a submenu, which fails the
                        // range check above. The item's own id has to be read through
                        // MENUITEMINFO, and that is how the attributes of a popup such as 坐标反转 are
                        // reached.
                        if (item.sub) {
                            MENUITEMINFOW info;
                            info.cbSize = sizeof(info);
                            info.fMask = MIIM_ID;
                            GetMenuItemInfoW(in, static_cast<UINT>(i), TRUE, &info);
                            if (info.wID >= FirstId && info.wID - FirstId < attrs.size()) return attrs[info.wID - FirstId];
                        }
                    }
                }
            }
            if (item.sub) {
                auto found = Attr(attrs, item.sub, text);
                if (!found.empty()) return found;
            }
        }
        return {};
    }
    // The result is 1 when the window handled the item and 0 when it did not, or when the user
    // declined the question.
    int Command(std::map<std::wstring, std::wstring> item) { return window->OnMenuCommand(item, 0); }
    // Returns only the messages recorded since the previous call, by moving `seen` forward.
    // Calling it and ignoring the result discards what earlier steps posted.
    std::vector<UINT> Posts()
    {
        platform::headless::PumpUntilIdle();
        std::vector<UINT> out;
        const auto calls = recorder->Calls();
        for (std::size_t i = seen; i < calls.size(); ++i) out.push_back(calls[i].message);
        seen = calls.size();
        return out;
    }
    // Unlike Posts this returns the whole history on each call, so a test compares it with a list
    // that keeps growing.
    std::vector<std::wstring> ReversalNotices()
    {
        platform::headless::PumpUntilIdle();
        std::vector<std::wstring> out;
        for (const auto& call : stage.normal->calls)
            if (call.msgId == 10000868) out.push_back(call.payload[L"State"].asString());
        return out;
    }

    PanelStage stage;
    Handle<Instructions> instructions { new Instructions };
    CUIPropertyMgr* properties { nullptr };
    QuoteSettings saved;
    Handle<chartstest::RecordingContentWindow> recorder { new chartstest::RecordingContentWindow };
    Handle<CWKLineSingle> window;
    CKLineWindowSingleGraph* chart { nullptr };
    HitLines* lines { nullptr };
    HMENU menu {};
    // Index of the first recorded call that Posts has not returned yet.
    std::size_t seen { 0 };
};

TEST_F(KLineContextMenu, ValueAxisColumnGivesTheCoordinateItemsAlone)
{
    // The column as the layout places it beside the main graph; its bottom is the menu's to set.
    chart->m_valueAxisColumn = { 0, chart->m_panes[0].rect.top, 40, 1 };
    // System 2 and type 4 are the second and fourth entries of their groups in the menu, which is
    // why 对数坐标系 and 等比坐标 are the ones checked below.
    chart->m_coordSystem = 2;
    chart->m_coordType = 4;
    // Copied before Build, which rewrites the column. The pointer's y comes from the pane's
    // bottom, as the column's own bottom is not usable yet.
    const RECT column = chart->m_valueAxisColumn;
    PointAt({ (column.left + column.right) / 2, (column.top + chart->m_panes[0].rect.bottom) / 2 });
    const auto attrs = Build();
    ASSERT_TRUE(attrs);
    EXPECT_EQ(Texts(menu), (std::vector<std::wstring> { L"普通坐标系", L"对数坐标系", L"-", L"数值坐标", L"百分比坐标",
                                                        L"等分坐标", L"等比坐标", L"黄金分割坐标" }));
    EXPECT_EQ(Checked(menu), (std::vector<std::wstring> { L"对数坐标系", L"等比坐标" }));
    // Eight rows but seven attribute maps: the separator has none.
    EXPECT_EQ(attrs->size(), 7u);
    EXPECT_FALSE(HasMarker(*attrs));
    EXPECT_EQ(chart->m_valueAxisColumn.bottom, chart->m_graphs[0]->GetRect().bottom);
}

TEST_F(KLineContextMenu, TradeLineMenuWithoutTheCloudHoldsDeleteAlone)
{
    PointAtMainGraph();
    // Both types lead to the same menu and the same deletion. The record is built anew each round
    // so that nothing carries over.
    for (const wchar_t* type : { L"4", L"2" }) {
        lines->hit = Json::Value(Json::objectValue);
        lines->hit[L"Type"] = type;
        lines->hit[L"ID"] = L"line-7";
        const auto attrs = Build();
        ASSERT_TRUE(attrs) << type;
        EXPECT_EQ(Texts(menu), (std::vector<std::wstring> { L"删除" })) << type;
        // Two maps come back although the menu shows a single row; the item's own map is the first
        // one.
        ASSERT_EQ(attrs->size(), 2u);
        EXPECT_EQ(attrs->at(0).at(L"Identity"), L"DeleteFuncLine");
        EXPECT_TRUE(HasMarker(*attrs));
        // Without the cloud the line that the record names goes.
        EXPECT_EQ(Command(attrs->at(0)), 1);
        EXPECT_EQ(lines->deleted.back(), L"line-7");
    }
    // A record that is no JSON deletes nothing of the cloud and does not crash.
    EXPECT_EQ(Command({ { L"Identity", L"DeleteFuncLine" }, { L"Data", L"{oops" } }), 1);
    // An empty record is accepted like a malformed one: the command still counts as handled.
    EXPECT_EQ(Command({ { L"Identity", L"ModifyFuncLine" }, { L"Data", L"" } }), 1);
}

TEST_F(KLineContextMenu, NarrowMarkingWithLeftDragGivesAnEmptyMenuAndDropsIt)
{
    // Changes the shared settings object; the fixture's destructor restores it.
    properties->settings.leftDrag = true;
    chart->m_markingInterval = true;
    chart->m_rightDown = true;
    PointAtMainGraph();
    const auto attrs = Build();
    // A non-null result with an empty menu differs from a null result, which stands for no menu of
    // the chart's own. The frame's item has been removed as well.
    ASSERT_TRUE(attrs);
    EXPECT_TRUE(Texts(menu).empty());
    EXPECT_TRUE(HasMarker(*attrs));
    // Build itself ends the marking and forgets the pressed right button, so merely asking for the
    // menu changes the chart's state.
    EXPECT_FALSE(chart->m_markingInterval);
    EXPECT_FALSE(chart->m_rightDown);
}

TEST_F(KLineContextMenu, StrategyLineGetsTheStrategyMenuBeforeTheIndicatorMenu)
{
    PointAtMainGraph();
    chart->m_selection.key = Rb;
    chart->m_selection.name = L"MyStrategy";
    // The indicator number picks the menu: 65536 gives the strategy items, 3 gives the indicator
    // items.
    chart->m_selection.indicator = 65536;
    auto attrs = Build();
    ASSERT_TRUE(attrs);
    EXPECT_EQ(Texts(menu), (std::vector<std::wstring> { L"启动", L"停止", L"删除", L"运行详情", L"修改参数", L"策略管理平台" }));
    EXPECT_FALSE(HasMarker(*attrs));

    // The menu is not emptied between the two builds, so the exact list below also proves that the
    // strategy rows were replaced and not added to.
    chart->m_selection.indicator = 3;
    attrs = Build();
    EXPECT_EQ(Texts(menu), (std::vector<std::wstring> { L"用法介绍", L"删除指标", L"指标参数", L"修改公式" }));
    EXPECT_TRUE(HasMarker(*attrs));

    // 65535 on an unnamed selection is no selection: the main menu, after the frame's item.
    chart->m_selection.indicator = 65535;
    chart->m_selection.name.clear();
    while (GetMenuItemCount(menu) > 0) DeleteMenu(menu, 0, MF_BYPOSITION);
    // The frame's item is put back because the earlier builds removed it, and the main menu has to
    // be seen following it.
    AppendMenuW(menu, MF_STRING, 1, L"frame item");
    attrs = Build();
    ASSERT_TRUE(attrs);
    const auto texts = Texts(menu);
    // Stops the test before the three indexed reads below could run past the end.
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[0], L"frame item");
    EXPECT_EQ(texts[1], L"-");
    EXPECT_EQ(texts[2], L"选择品种\t\tAlt+C");
    EXPECT_FALSE(HasMarker(*attrs));
}

TEST_F(KLineContextMenu, CombinedWindowMemberOffDrawingsBuildsNothing)
{
    chart->m_wndType = 1;
    // With window type 1 the cursor kind decides: 15 yields no menu at all, 0 yields the drawing
    // items.
    chart->m_cursorKind = 15;
    PointAtMainGraph();
    EXPECT_FALSE(Build());
    chart->m_cursorKind = 0;
    Build();
    EXPECT_EQ(Texts(menu), (std::vector<std::wstring> { L"删除画线", L"删除全部画线", L"画线属性" }));
}

TEST_F(KLineContextMenu, MainMenuChecksTheCycleTheReversalAndTheView)
{
    PointAtMainGraph();
    // A case pairs a cycle and its parameter with the rows expected to be checked. One hour is
    // shown as 60分, while 45 minutes matches none of the listed cycles and leaves everything
    // unchecked.
    struct Case {
        const wchar_t* cycle;
        const wchar_t* param;
        std::vector<std::wstring> checked;
    };
    const Case cases[] = {
        { L"KLine_AnyMin", L"15", { L"15分" } },
        { L"KLine_AnyMin", L"45", {} },
        { L"KLine_Hour", L"1", { L"60分" } },
        { L"KLine_AnySecond", L"30", { L"30秒" } },
        { L"KLine_Day", L"1", { L"日线" } },
    };
    for (const Case& c : cases) {
        chart->m_cycle = c.cycle;
        chart->m_cycleParam = c.param;
        // The main menu is appended to whatever the menu already holds, so each round ends by
        // emptying it; otherwise the rows of several cycles would pile up.
        const auto attrs = Build();
        ASSERT_TRUE(attrs);
        const HMENU cycles = Submenu(menu, L"变换周期");
        ASSERT_TRUE(cycles) << c.cycle;
        std::vector<std::wstring> checked;
        for (const ShownItem& item : Items(cycles))
            if (item.checked && !item.sub) checked.push_back(item.text);
        EXPECT_EQ(checked, c.checked) << c.cycle << " " << c.param;
        EXPECT_EQ(Items(cycles).size(), 16u) << "15 cycles and the user's cycles";
        while (GetMenuItemCount(menu) > 0) DeleteMenu(menu, 0, MF_BYPOSITION);
    }

    chart->m_reverseCoord = true;
    chart->m_viewCount = 2;
    const auto attrs = Build();
    EXPECT_EQ(Checked(Submenu(menu, L"坐标反转")), (std::vector<std::wstring> { L"启 用 \t\tCtrl+R" }));
    EXPECT_EQ(Checked(Submenu(menu, L"视图组合")), (std::vector<std::wstring> { L"二图组合" }));
    EXPECT_EQ(Checked(Submenu(menu, L"除权状态")), (std::vector<std::wstring> { L"不除权" }));
    EXPECT_FALSE(Submenu(menu, L"叠加坐标")) << "no overlaid instruments";
    // The items' identities: the reversal item runs the main graph's reversal.
    EXPECT_EQ(Attr(*attrs, menu, L"启 用 \t\tCtrl+R").at(L"Identity"), L"启用坐标反转");
    // This row opens a submenu and still has attributes of its own, separate from those of the
    // item inside it.
    EXPECT_EQ(Attr(*attrs, menu, L"坐标反转").at(L"Identity"), L"坐标反转");
}

TEST_F(KLineContextMenu, CommandsRunTheirOperations)
{
    // Starts from system 1 so that the change to 2 is visible.
    chart->m_coordSystem = 1;
    EXPECT_EQ(Command({ { L"Identity", L"对数坐标系" } }), 1);
    EXPECT_EQ(chart->m_coordSystem, 2);
    EXPECT_EQ(Command({ { L"Identity", L"黄金分割坐标" } }), 1);
    EXPECT_EQ(chart->m_coordType, 5);
    // "对数坐标" names neither a system nor a type: only the range is recomputed.
    EXPECT_EQ(Command({ { L"Identity", L"对数坐标" } }), 1);
    EXPECT_EQ(chart->m_coordSystem, 2);
    EXPECT_EQ(chart->m_coordType, 5);

    // Drops whatever was posted so far, so the list below holds just the three commands' messages.
    Posts();
    EXPECT_EQ(Command({ { L"Identity", L"变更商品" } }), 1);
    EXPECT_EQ(Command({ { L"Identity", L"选择叠加品种" } }), 1);
    EXPECT_EQ(Command({ { L"Identity", L"清空叠加品种" } }), 1);
    // Changing the instrument and choosing an overlay post the same message, 10021; clearing the
    // overlays posts 10046.
    EXPECT_EQ(Posts(), (std::vector<UINT> { 10021, 10021, 10046 }));

    EXPECT_EQ(Command({ { L"Identity", L"60分" } }), 1);
    EXPECT_EQ(Command({ { L"Type", L"SelfCycleList" }, { L"Data", L"{\"Cycle\":\"KLine_AnyMin\",\"Interval\":\"7\"}" } }), 1);
    // Data that cannot be parsed still runs the instruction, with Cycle and Interval both empty,
    // and the command is reported as handled.
    EXPECT_EQ(Command({ { L"Type", L"SelfCycleList" }, { L"Data", L"not json" } }), 1);
    ASSERT_EQ(instructions->run.size(), 3u);
    // A fixed cycle sends only the Cycle parameter; Interval is added for the user's own cycles.
    EXPECT_EQ(instructions->run[0].second, (Veko::Interface::InstructParams { { L"Cycle", L"KLine_Hour" } }));
    EXPECT_EQ(instructions->run[1].second,
              (Veko::Interface::InstructParams { { L"Cycle", L"KLine_AnyMin" }, { L"Interval", L"7" } }));
    EXPECT_EQ(instructions->run[2].second, (Veko::Interface::InstructParams { { L"Cycle", L""}, { L"Interval", L"" } }));

    EXPECT_EQ(Command({ { L"Identity", L"三图组合" } }), 1);
    EXPECT_EQ(chart->m_viewCount, 3);

    // A custom block of the user's takes the instrument; without a block the item is not handled.
    instructions->run.clear();
    stage.quotes->AddBlock(L"B1", {});
    // Both ids are listed on the chart, but only B1 exists as a block, so B2 falls through and
    // returns 0.
    chart->m_customBlockIds = { L"B1", L"B2" };
    EXPECT_EQ(Command({ { L"Identity", L"B1" } }), 1);
    EXPECT_EQ(Command({ { L"Identity", L"B2" } }), 0);
    EXPECT_EQ(Command({ { L"Identity", L"AddToSelfStock" } }), 0) << "the service made no block";
    ASSERT_EQ(instructions->run.size(), 1u);
    EXPECT_EQ(instructions->run[0].first, L"InsertCustomStock");
    EXPECT_EQ(instructions->run[0].second.at(L"BlockID"), L"B1");
    // The instrument travels as the text of a JSON object, hence the opening brace.
    EXPECT_EQ(instructions->run[0].second.at(L"Stock").front(), L'{');

    // Items that no rule takes go to the strategies and are reported unhandled.
    EXPECT_EQ(Command({ { L"Identity", L"SelectContract" } }), 0);
    // A map without Identity or Type must be tolerated as well.
    EXPECT_EQ(Command({}), 0);
}

TEST_F(KLineContextMenu, DeletingAllAlarmOrdersWithoutTheAlarmServiceGoesToTheInstruction)
{
    Json::Value hit(Json::objectValue);
    hit[L"Type"] = L"3";
    const std::wstring data = L"{\"Type\":\"3\",\"ID\":\"a1\"}";
    // The confirmation is answered in advance. Cancel gives 0 and no instruction, while OK gives 1
    // and one instruction.
    platform::ScriptDialogAnswers({ { IDCANCEL } });
    EXPECT_EQ(Command({ { L"Identity", L"DeleteAllFuncLines" }, { L"Data", data } }), 0);
    EXPECT_TRUE(instructions->jsonRun.empty());
    platform::ScriptDialogAnswers({ { IDOK } });
    EXPECT_EQ(Command({ { L"Identity", L"DeleteAllFuncLines" }, { L"Data", data } }), 1);
    ASSERT_EQ(instructions->jsonRun.size(), 1u);
    EXPECT_EQ(instructions->jsonRun[0].first, L"DeleteAllConditionOrder");
    // The type comes from the item's Data, while ActiveStock is the chart's own instrument.
    EXPECT_EQ(instructions->jsonRun[0].second[L"Type"].asString(), L"3");
    EXPECT_EQ(instructions->jsonRun[0].second[L"ActiveStock"], Rb.ToJson());
    EXPECT_GE(lines->resets, 2);
}

TEST_F(KLineContextMenu, ReversalModesAskPostAndToggle)
{
    // The rows form one sequence: each starts from the state the row before it left, so reordering
    // them or inserting one changes what the later rows must expect. Mode 0 toggles the main graph
    // and mode 2 turns both on, or both off if the main graph is reversed. Mode 1 asks first when
    // the main graph is not reversed, and otherwise toggles the sub-graphs alone.
    struct Step {
        WPARAM mode;
        int answer;  // 0: no question expected
        bool main;
        bool sub;
        const wchar_t* notice;  // null: nothing posted
    };
    const Step steps[] = {
        { 1, IDCANCEL, false, false, nullptr },  // cancelled: nothing changes, nothing posted
        { 1, IDOK, true, true, L"Open" },        // OK reverses both
        { 1, 0, true, false, L"Open" },          // again: the sub-graphs alone
        { 1, 0, true, true, L"Open" },
        { 0, 0, false, false, L"Close" },        // the main graph off clears the sub-graphs
        { 2, 0, true, true, L"Open" },
        { 2, 0, false, false, L"Close" },        // twice returns to clear flags
        { 0, 0, true, false, L"Open" },
        { 2, 0, false, false, L"Close" },        // from main-only reversed, mode 2 clears both
        { 9, 0, false, false, L"Close" },        // an unknown mode changes nothing
    };
    std::vector<std::wstring> expected;
    for (const Step& s : steps) {
        // An answer is scripted only for rows that expect the question, so no unused answer is
        // left for a later row.
        if (s.answer) platform::ScriptDialogAnswers({ { s.answer } });
        // The result is 1 for each row, even when cancelled or given an unknown mode, so only the
        // flags and the notices tell the outcomes apart.
        EXPECT_EQ(chart->ReverseCoord(s.mode, 0), 1);
        // The list keeps growing because ReversalNotices returns all notices so far. A cancelled
        // question adds none, while the unknown mode 9 still adds Close.
        if (s.notice) expected.push_back(s.notice);
        EXPECT_EQ(chart->IsReverseCoord(), s.main) << s.mode;
        EXPECT_EQ(chart->IsReverseSub(), s.sub) << s.mode;
        EXPECT_EQ(ReversalNotices(), expected) << s.mode;
    }
}

TEST_F(KLineContextMenu, CoordinateStateRecordIsWrittenAsTexts)
{
    Json::Value state(Json::objectValue);
    state[L"Other"] = 1;
    // A number left from before has to be overwritten by the text "2", while the unrelated Other
    // entry must survive.
    state[L"CoordSystem"] = 7;
    chart->ChangeCoordSystem(2, 3);
    chart->m_reverseCoord = true;
    chart->m_dblClickOp = 4;
    ASSERT_TRUE(window->GetParam(state));
    // Comparing whole JSON values checks the type too: the number 2 would not equal the text "2".
    // DBOP is the exception in this record and stays a number.
    EXPECT_EQ(state[L"CoordSystem"], Json::Value(L"2"));
    EXPECT_EQ(state[L"CoorType"], Json::Value(L"3"));
    EXPECT_EQ(state[L"CoordReversed"], Json::Value(L"true"));
    EXPECT_EQ(state[L"SubCoordReversed"], Json::Value(L"false"));
    EXPECT_EQ(state[L"CurrentCycle"], Json::Value(L"KLine_Day"));
    EXPECT_EQ(state[L"WindowType"], Json::Value(L"Graph"));
    EXPECT_EQ(state[L"DBOP"], Json::Value(4));
    EXPECT_EQ(state[L"Other"], Json::Value(1));

    // (0, 0) changes neither; a type of 99 is stored as given.
    chart->ChangeCoordSystem(0, 0);
    EXPECT_EQ(chart->GetCoordSystem(), 2);
    EXPECT_EQ(chart->GetCoordType(), 3);
    // Zero means leave as it is, separately for each argument, so here the system stays 2 and only
    // the type changes.
    chart->ChangeCoordSystem(0, 99);
    EXPECT_EQ(chart->GetCoordType(), 99);
}

const STKPTR Hc(2000, L"hc2705");
const STKPTR I(2001, L"i2709");

// Builds the answer of the overlay dialog. Without `relative` the RelativeCord key is left out
// altogether, which the chart treats differently from false: it then sets the relative mode to 1.
Json::Value Selection(std::initializer_list<const wchar_t*> stocks, const Json::Value* relative = nullptr)
{
    Json::Value answer(Json::objectValue);
    Json::Value list(Json::arrayValue);
    for (const wchar_t* stock : stocks) list.append(stock);
    answer[L"SelStks"] = list;
    if (relative) answer[L"RelativeCord"] = *relative;
    return answer;
}

TEST_F(KLineContextMenu, OverlayDialogAddsOthersOnceAndKeepsTheModeWhenCancelled)
{
    chart->m_activeBlock = L"BLOCK_1";
    chart->m_relativeCoord = 0;
    // Cancelled: null.
    EXPECT_EQ(chart->AddOverlayStocks(0, 0), 1);
    ASSERT_EQ(instructions->run.size(), 1u);
    EXPECT_EQ(instructions->run[0].first, L"AddOvlpStk");
    // The dialog is told the chart's active block, so that has to be set before the call.
    EXPECT_EQ(instructions->run[0].second, (Veko::Interface::InstructParams { { L"CurrentBlock", L"BLOCK_1" } }));
    EXPECT_EQ(chart->m_relativeCoord, 0);
    // Answers of another shape change nothing either.
    for (const Json::Value& odd : { Json::Value(5), Json::Value(L"text"), Json::Value(Json::arrayValue) }) {
        instructions->answers[L"AddOvlpStk"] = odd;
        chart->AddOverlayStocks(0, 0);
        EXPECT_EQ(chart->m_relativeCoord, 0);
        EXPECT_TRUE(chart->m_overlayStocks.empty());
    }
    // The own instrument (case ignored), a duplicate and texts that name no instrument are left out.
    instructions->answers[L"AddOvlpStk"] = Selection({ L"(2000,RB2705)", L"(2000,hc2705)", L"(2000,HC2705)", L"junk", L"(1,)",
                                                       L"(2001,i2709)" });
    chart->AddOverlayStocks(0, 0);
    // Of the six texts two remain: RB2705 is the chart's own instrument, HC2705 repeats hc2705,
    // and "junk" and "(1,)" name nothing.
    EXPECT_EQ(chart->m_overlayStocks, (std::vector<STKPTR> { Hc, I }));
    // The pending overlay is the last instrument added, here the second of the two.
    EXPECT_EQ(chart->m_pendingOverlay, I);
    EXPECT_EQ(chart->m_relativeCoord, 1) << "an answer without RelativeCord sets 1";
    // Nothing already overlaid is removed; 1000 texts are taken in order.
    Json::Value many(Json::objectValue);
    many[L"RelativeCord"] = false;
    for (int i = 0; i < 1000; ++i) many[L"SelStks"].append(L"(2002,c" + std::to_wstring(i) + L")");
    // A number among the texts is skipped, so the total is the 2 earlier overlays plus 1000 new
    // ones.
    many[L"SelStks"].append(Json::Value(7));
    instructions->answers[L"AddOvlpStk"] = many;
    chart->AddOverlayStocks(0, 0);
    EXPECT_EQ(chart->m_overlayStocks.size(), 1002u);
    EXPECT_EQ(chart->m_overlayStocks[0], Hc);
    EXPECT_EQ(chart->m_relativeCoord, 0);
}

TEST_F(KLineContextMenu, RelativeModeNeedsOverlaysAndClearingKeepsIt)
{
    chart->m_relativeCoord = 1;
    chart->SetRelativeCoord(1, 0);
    EXPECT_EQ(chart->m_relativeCoord, 1) << "no overlays: unchanged";
    chart->m_overlayStocks = { Hc };
    EXPECT_EQ(Command({ { L"Identity", L"绝对坐标" } }), 1);
    EXPECT_EQ(chart->m_relativeCoord, 0);
    // Set so that the clearing of the pending overlay can be seen below.
    chart->m_pendingOverlay = Hc;
    Posts();
    EXPECT_EQ(Command({ { L"Identity", L"清空叠加品种" } }), 1);
    // The command only posts 10046. The overlays are removed when the chart handles that message,
    // which is why it is delivered by hand next.
    EXPECT_EQ(Posts(), (std::vector<UINT> { 10046 }));
    chart->OnMsg(10046, nullptr, 0, 0);
    EXPECT_TRUE(chart->m_overlayStocks.empty());
    // A market id of -1 marks an instrument key that names nothing.
    EXPECT_EQ(chart->m_pendingOverlay.MarketID, -1);
    EXPECT_EQ(chart->m_relativeCoord, 0);
}

TEST_F(KLineContextMenu, QuickMenuOffersCandidatesAndTogglesThem)
{
    stage.quotes->Add(Hc, 1, 0);
    stage.quotes->items[Hc].Name = L"热卷";
    stage.quotes->items[Hc].BRCode = L"HC";
    stage.quotes->items[Rb].Name = L"螺纹";
    Json::Value entries(Json::arrayValue);
    Json::Value entry(Json::objectValue);
    entry[L"快速叠加品种前缀"] = L"RB";
    entry[L"快速叠加标的"] = L"(2000,hc2705)";
    // The market list holds no number, yet the entry still offers its underlying.
    entry[L"叠加市场ID"] = L"x,";
    entries.append(entry);
    // The own instrument as an underlying is never a candidate; entries without keys or of
    // another type apply to nothing.
    Json::Value self(Json::objectValue);
    self[L"快速叠加标的"] = L"(2000,rb2705)";
    entries.append(self);
    entries.append(Json::Value(Json::objectValue));
    entries.append(Json::Value(3));
    properties->settings.quickOverlayItems = entries;
    window->SetParent(stage.host.hwnd);

    // Scripts one choice, opens the menu and returns the rows of the menu shown last, or none if
    // nothing was shown. Earlier choices are cleared first so that they cannot answer this menu.
    const auto show = [&](UINT choice) {
        platform::ClearMenuChoices();
        platform::ScriptMenuChoices({ choice });
        EXPECT_EQ(chart->ShowQuickOverlayMenu(MAKELONG(10, 20), 0), 1);
        const auto shown = platform::ShownMenus();
        return shown.empty() ? std::vector<platform::ShownMenuItem>() : shown.back().items;
    };
    // Turns each row into "id text", with [x] when checked and a bare dash for a separator, so a
    // whole menu can be compared at once.
    const auto describe = [](const std::vector<platform::ShownMenuItem>& items) {
        std::vector<std::wstring> out;
        for (const auto& item : items)
            out.push_back(item.type & MFT_SEPARATOR ? L"-"
                                                    : std::to_wstring(item.id) + L" " + item.text +
                                                          ((item.state & MFS_CHECKED) ? L" [x]" : L""));
        return out;
    };
    // Opening the menu must also release the pressed left button, which is checked after the first
    // choice.
    chart->m_leftDown = true;
    // Ids 100 and 101 are the fixed items; candidates are numbered from 102 and current overlays
    // continue after them. 101 is offered only while something is overlaid.
    EXPECT_EQ(describe(show(102)), (std::vector<std::wstring> { L"102 热卷", L"-", L"-", L"100 选择商品" }));
    EXPECT_EQ(chart->m_overlayStocks, (std::vector<STKPTR> { Hc }));
    EXPECT_FALSE(chart->m_leftDown);
    // Overlaid: checked among the candidates and again among the overlays; either entry removes it.
    EXPECT_EQ(describe(show(103)), (std::vector<std::wstring> { L"102 热卷 [x]", L"-", L"-", L"103 热卷 [x]", L"-",
                                                               L"100 选择商品", L"101 取消叠加" }));
    EXPECT_TRUE(chart->m_overlayStocks.empty());
    show(102);
    show(102);
    EXPECT_TRUE(chart->m_overlayStocks.empty());
    // An overlay without item data is left out; the item after it still removes its own.
    chart->m_overlayStocks = { STKPTR(2003, L"gone"), Hc };
    // The overlay without data takes neither a row nor an id, so hc2705 gets 103 although it is
    // second in the list. The id has to lead to the instrument and not to its position among the
    // overlays.
    EXPECT_EQ(describe(show(103)).at(3), L"103 热卷 [x]");
    EXPECT_EQ(chart->m_overlayStocks, (std::vector<STKPTR> { STKPTR(2003, L"gone") }));
    // 101 clears; dismissed changes nothing.
    show(101);
    EXPECT_TRUE(chart->m_overlayStocks.empty());
    show(platform::MenuDismissed);
    EXPECT_TRUE(chart->m_overlayStocks.empty());
    // A setting that is no array offers the fixed items alone.
    properties->settings.quickOverlayItems = Json::Value(L"text");
    EXPECT_EQ(describe(show(0)), (std::vector<std::wstring> { L"100 选择商品" }));
}

TEST_F(KLineContextMenu, OverlaySubmenuRemovesByItsCode)
{
    stage.quotes->Add(Hc, 1, 0);
    stage.quotes->items[Hc].BRCode = L"HC";
    // Here the overlay without item data keeps its row, with an empty text and a check mark,
    // whereas the quick menu leaves it out.
    chart->m_overlayStocks = { Hc, STKPTR(2003, L"gone") };
    PointAtMainGraph();
    chart->m_hotGraph = 0;
    const auto attrs = Build();
    ASSERT_TRUE(attrs);
    const HMENU overlays = Submenu(menu, L"商品叠加\t\tCtrl+O");
    ASSERT_TRUE(overlays);
    EXPECT_EQ(Texts(overlays), (std::vector<std::wstring> { L"HC", L"", L"选择叠加品种", L"清空叠加品种" }));
    EXPECT_EQ(Checked(overlays), (std::vector<std::wstring> { L"HC", L"" }));
    EXPECT_TRUE(Submenu(menu, L"叠加坐标"));
    const auto item = Attr(*attrs, overlays, L"HC");
    // Overlay rows are recognised by Type; choosing one removes just that instrument.
    EXPECT_EQ(item.at(L"Type"), L"已叠加的品种");
    EXPECT_EQ(Command(item), 1);
    EXPECT_EQ(chart->m_overlayStocks, (std::vector<STKPTR> { STKPTR(2003, L"gone") }));
}

// A strategy instance whose only meaningful answer is IsRunning. The remaining overrides return
// empty values just to satisfy the interface.
class RunningFlag : public Veko::Strategy::GuiStrategyProxyI {
public:
    bool running { false };
    std::wstring GetStgyId() override { return {}; }
    void SetDataKey(const Veko::DataKey&) override {}
    Veko::DataKey GetDataKey() override { return {}; }
    bool IsRunning() override { return running; }
    void SetProxyParam(const Json::Value&) override {}
    Json::Value GetProxyParam() override { return {}; }
    std::uint8_t GetOutputCount() override { return 0; }
    Veko::Strategy::StrategyIndicatorInfo GetIndicatorInfo() override { return {}; }
    bool GetOutputData(Veko::Strategy::OutputDataObj&, int) override { return false; }
    std::shared_ptr<Veko::Strategy::CanvasI> GetCanvas() override { return {}; }
    void SetIndicatorInfo(const Veko::Strategy::StrategyIndicatorInfo&) override {}
};

// A platform with one instance, "S1"; records nothing: the chart asks it only what runs.
class OneStrategy : public Veko::Kernel::ServiceInterface, public Veko::Interface::StrategyMgrSvcI {
public:
    OneStrategy() : ServiceInterface(L"Veko.Platform.Service.StrategyMgrSvr", 1) {}
    std::wstring CreateInstance(const std::wstring&, const Json::Value&) override { return {}; }
    void StartInstance(const std::wstring&, const Json::Value&) override {}
    void StopInstance(const std::wstring&, const Json::Value&) override {}
    void RemoveInstance(const std::wstring&) override {}
    Veko::Strategy::StrategyListI* GetStrategyList() override { return nullptr; }
    // The pointer refers to a member, so it is valid only as long as the service. Any id other
    // than S1 gives null.
    Veko::Strategy::GuiStrategyProxyI* GetInstance(const std::wstring& id) override { return id == L"S1" ? &instance : nullptr; }
    RunningFlag instance;
};

TEST_F(KLineContextMenu, StrategyCommandsCheckTheRunningStateFirst)
{
    Handle<OneStrategy> platformStrategies(new OneStrategy);
    stage.registry->RegisterAPI(platformStrategies);
    // A sub-graph whose first entry is the strategy; the mouse over it.
    ASSERT_GE(chart->m_panes.size(), 2u);
    ASSERT_FALSE(chart->m_panes[1].entries.empty());
    // The entry's result name is the strategy's instance id; the instruction for the run details
    // below carries the same S1 as StgyId.
    chart->m_panes[1].entries.front().resultName = L"S1";
    const RECT sub = chart->m_panes[1].rect;
    chart->m_mousePoint = { (sub.left + sub.right) / 2 + 20, (sub.top + sub.bottom) / 2 };
    // Reading the names also empties the list, so each check sees only what was issued since the
    // last one.
    const auto names = [&] {
        std::vector<std::wstring> out;
        for (const auto& [name, params] : instructions->run) out.push_back(name);
        instructions->run.clear();
        return out;
    };
    const auto lastBox = [] {
        const auto boxes = platform::ShownMessageBoxes();
        return boxes.empty() ? std::wstring() : boxes.back().text;
    };

    platformStrategies->instance.running = true;
    platform::ScriptDialogAnswers({ { IDOK } });
    // Starting a strategy that already runs shows a notice and issues no instruction.
    EXPECT_EQ(Command({ { L"Identity", L"启动" } }), 0);
    EXPECT_EQ(lastBox(), L"策略已运行！");
    EXPECT_TRUE(names().empty());
    EXPECT_EQ(Command({ { L"Identity", L"停止" } }), 0) << "the menu's answer: not one of its own commands";
    EXPECT_EQ(names(), (std::vector<std::wstring> { L"StopStrategy" }));

    // Stopped: deleting asks for the sub-graph; declined, the platform is not asked to remove it.
    platformStrategies->instance.running = false;
    // The selection must point at the strategy in sub-graph 1, since deleting acts on what is
    // selected there.
    chart->m_selection.key = Rb;
    chart->m_selection.name = chart->m_panes[1].entries.front().name;
    chart->m_selection.graphIndex = 1;
    chart->m_selectionGraph = 1;
    platform::ScriptDialogAnswers({ { IDCANCEL } });
    Json::Value remove(Json::objectValue);
    remove[L"Identity"] = L"删除";
    EXPECT_FALSE(chart->ExecuteStrategyCommand(remove));
    EXPECT_EQ(lastBox(), L"确定要删除该副图吗？");
    EXPECT_TRUE(names().empty());

    // Run details without a hot graph go to the screen's corner.
    chart->m_hotGraph = 42;
    Json::Value details(Json::objectValue);
    details[L"Identity"] = L"运行详情";
    EXPECT_TRUE(chart->ExecuteStrategyCommand(details));
    ASSERT_EQ(instructions->run.size(), 1u);
    EXPECT_EQ(instructions->run[0].second,
              (Veko::Interface::InstructParams { { L"StgyId", L"S1" }, { L"PointX", L"0" }, { L"PointY", L"0" } }));
    // Called only to empty the list before the next check.
    names();
    // An unknown command and an attribute map without Identity issue nothing.
    Json::Value other(Json::objectValue);
    other[L"Type"] = L"x";
    EXPECT_FALSE(chart->ExecuteStrategyCommand(other));
    EXPECT_TRUE(names().empty());
}

TEST_F(KLineContextMenu, StrategyNotificationsReleaseTheirTexts)
{
    const auto before = chart->m_panes.size();
    // The text travels as an id in the container's string table. The handler must remove the entry
    // once it has read it, and an empty GetString afterwards proves that it did.
    const std::int32_t text = stage.container->AddString(L"S9");
    EXPECT_EQ(chart->OnMsg(10038, nullptr, 0, text), 1);
    EXPECT_EQ(stage.container->GetString(text), L"");
    const std::int32_t stopped = stage.container->AddString(L"S9");
    chart->OnMsg(10039, nullptr, 0, stopped);
    EXPECT_EQ(stage.container->GetString(stopped), L"");
    const std::int32_t updated = stage.container->AddString(L"S9");
    chart->OnMsg(10037, nullptr, 0, updated);
    EXPECT_EQ(stage.container->GetString(updated), L"");
    // A text no longer in the table: the refresh still runs, nothing breaks.
    chart->OnMsg(10037, nullptr, 0, 987654);
    // Notifications about a strategy that the chart does not show neither add nor remove panes.
    EXPECT_EQ(chart->m_panes.size(), before);
}

}  // namespace kline_context_menu_test
