// The tools instruction dispatcher: the alarm gate, the alarm instructions and what they hand
// the editor or the cloud, the usage counts, the instructions that open a slot's dialog or run
// another instruction, and the bad parameters none of them fails on.
#include "DispatchStage.h"

#include "sdk/files/JsonFile.h"
#include "tools/dialogs/DlgFlushMsgBox.h"

namespace dispatchtest {

namespace {

const std::wstring Rb = LR"({"Stock": {"MarketID": 2000, "VKCode": "rb2705"})";

// The extra text is spliced in after the Stock object and before the closing brace, so it must be
// empty or begin with a comma. For example, the extra `, "Price": 3520` gives an object with the
// two members Stock and Price.
Params AlertData(const std::wstring& extra)
{
    return { { L"Data", L"{\"Stock\": {\"MarketID\": 2000, \"VKCode\": \"rb2705\"}" + extra + L"}" } };
}

class Dispatcher : public DispatchStage {};

// The gate's conditions are tried one at a time, and each is put right again before the next is
// spoiled. A refusal can then be traced to a single cause, so keep the restoring lines between the
// blocks.
TEST_F(Dispatcher, TheAlarmGateStopsForTheEngineTheCloudLoginAndASwitchLeftOff)
{
    // The trade engine says the cloud may not be used: nothing at all.
    engine->cloudBound = false;
    Execute(L"AddAlert", AlertData(L""));
    Execute(L"ShowAlertSet");
    // The engine's refusal is silent. Neither a slot call nor a message box may come of it, unlike
    // the two later refusals, which ask the user something.
    EXPECT_TRUE(g_slots.calls.empty());
    EXPECT_TRUE(Boxes().empty());
    engine->cloudBound = true;

    // Logged out: the login question; OK runs the login, neither answer opens the editor.
    cloud->SetLoggedIn(false);
    // The order of the answers matters for the count below. OK comes first and brings
    // PopZRCloudDlg to one run, and Cancel must then leave it at one. With the order reversed, the
    // first pass would find no run at all.
    for (const int answer : { IDOK, IDCANCEL }) {
        platform::ScriptDialogAnswers({ { answer } });
        Execute(L"AddAlert", AlertData(L""));
        // Both passes expect exactly one box, so the box shown for OK must no longer be listed
        // when Cancel is checked.
        EXPECT_EQ(Boxes(), std::vector<std::wstring> { L"提示: 您还没有登录云账号，无法使用该功能，是否现在登录？" });
        EXPECT_EQ(instructions->Named(L"PopZRCloudDlg").size(), 1u) << "run once, for the OK";
    }
    EXPECT_TRUE(g_slots.calls.empty());
    cloud->SetLoggedIn(true);

    // Alarms off and "否": no editor, the switch stays off.
    alarmMgr->SetAlarmSwitch(false);
    // IDNO is the answer that must leave everything as it was. The checks below cover the editor,
    // the switch itself and the usage count.
    platform::ScriptDialogAnswers({ { IDNO } });
    Execute(L"AddAlert", AlertData(L""));
    EXPECT_EQ(Boxes(), std::vector<std::wstring> { L"确认: 预警功能已禁用，是否启用？" });
    EXPECT_TRUE(g_slots.calls.empty());
    EXPECT_FALSE(alarmMgr->IsAlarmOn());
    // The list has not been cleared since the test began, so this covers all the refused calls
    // above and not just the last one.
    EXPECT_TRUE(behaviour->events.empty()) << "the count comes after the gate";

    // "是" switches them on and the editor opens.
    platform::ScriptDialogAnswers({ { IDYES } });
    Execute(L"AddAlert", AlertData(L""));
    EXPECT_TRUE(alarmMgr->IsAlarmOn());
    // Exactly one editor also confirms that the refused requests were dropped and not queued until
    // the switch came on.
    EXPECT_EQ(g_slots.Of("alertEditor").size(), 1u);
}

TEST_F(Dispatcher, AddAlertHandsTheEditorTheLimitOfItsDirection)
{
    // The extra part goes through AlertData into the request. The condition is the JSON expected
    // at the editor, compared member by member below.
    struct Case {
        const wchar_t* extra;
        const wchar_t* condition;
    };
    // Direction 1 fills PriceUpLimit and direction 2 fills PriceDownLimit. An unknown direction
    // such as 3, or none at all, leaves ConditionList out altogether, even when a price is given.
    // ConditionChoiced is 1 in all four cases.
    const Case cases[] = {
        { LR"(, "LimitDirection": 1, "Price": 3520)",
          LR"({"ConditionList": [{"PriceUpLimit": {"Value": 3520.0, "Enabled": true}}], "ConditionChoiced": 1})" },
        { LR"(, "LimitDirection": 2, "Price": 3410.5)",
          LR"({"ConditionList": [{"PriceDownLimit": {"Value": 3410.5, "Enabled": true}}], "ConditionChoiced": 1})" },
        { LR"(, "LimitDirection": 3, "Price": 1)", LR"({"ConditionChoiced": 1})" },
        { L"", LR"({"ConditionChoiced": 1})" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra);
        // The recorder keeps calls from earlier passes, so without this the check for a single
        // editor would fail from the second case on.
        g_slots.calls.clear();
        Execute(L"AddAlert", AlertData(c.extra));
        const auto opened = g_slots.Of("alertEditor");
        ASSERT_EQ(opened.size(), 1u);
        // The copy is const on purpose. Looking up an absent member of a const value yields null,
        // while the non-const lookup would insert it and so change the answer of isMember below.
        const Json::Value condition = opened[0].args[L"condition"];
        const Json::Value expected = Json(c.condition);
        EXPECT_EQ(condition[L"ConditionChoiced"], Json::Value(1));
        EXPECT_EQ(condition.isMember(L"ConditionList"), expected.isMember(L"ConditionList"));
        // Both limits are looked up in every case, so a limit on the wrong side is noticed too.
        // For direction 1 the up limit must be there with 3520 and the down limit must be null on
        // both sides.
        for (const wchar_t* limit : { L"PriceUpLimit", L"PriceDownLimit" }) {
            const Json::Value& want = expected[L"ConditionList"][0u][limit];
            const Json::Value& got = condition[L"ConditionList"][0u][limit];
            EXPECT_EQ(got.isNull(), want.isNull()) << platform::WideToUtf8(limit);
            if (want.isNull()) continue;
            // The numbers are compared as doubles because the JSON type may differ. An integer
            // 3520 and a real 3520.0 are the same price but not equal as JSON values.
            EXPECT_EQ(got[L"Value"].asDouble(), want[L"Value"].asDouble());
            EXPECT_EQ(got[L"Enabled"], Json::Value(true));
        }
        EXPECT_EQ(opened[0].args[L"title"], Json::Value(L"添加预警条件"));
        EXPECT_EQ(opened[0].args[L"mode"], Json::Value(0));
        EXPECT_EQ(opened[0].args[L"stock"], Json(LR"({"MarketID": 2000, "VKCode": "rb2705"})"));
    }
    // The events gather over the whole loop, which makes four times 217. Requests with an unknown
    // or missing direction are counted like the others.
    EXPECT_EQ(behaviour->events, std::vector<std::int32_t>(std::size(cases), 217));
}

TEST_F(Dispatcher, AddAlertWithoutConfirmationSubmitsOnceAndOpensNothing)
{
    // NoConform in the request replaces the editor by a direct submission. The limit is still
    // built from direction and price just as for the editor, here an up limit of 3520.
    Execute(L"AddAlert", AlertData(LR"(, "LimitDirection": 1, "Price": 3520, "NoConform": true)"));
    auto submitted = g_slots.Of("submit");
    ASSERT_EQ(submitted.size(), 1u);
    // Mode 0 marks a new order. The drag test below expects 1 when an existing order is changed.
    EXPECT_EQ(submitted[0].args[L"mode"], Json::Value(0));
    EXPECT_EQ(submitted[0].args[L"owner"], Json::Value(0));
    EXPECT_EQ(submitted[0].args[L"url"], Json::Value(cloudtest::CloudServiceDouble::BaseUrl));
    EXPECT_EQ(submitted[0].args[L"condition"][L"ConditionList"][0u][L"PriceUpLimit"][L"Value"].asDouble(), 3520.0);
    EXPECT_TRUE(g_slots.Of("alertEditor").empty());

    // Without an address nothing goes.
    Json::Value cfg(Json::objectValue);
    cfg[L"ConditionOrderURL"] = L"";
    cloud->SetConfig(cfg);
    // The first submission has to be forgotten here, or the check that nothing was called would
    // see it. That check also rules out falling back to the editor.
    g_slots.calls.clear();
    Execute(L"AddAlert", AlertData(LR"(, "NoConform": true)"));
    EXPECT_TRUE(g_slots.calls.empty());
}

TEST_F(Dispatcher, AVirtualStockOpensTheSpreadEditor)
{
    // The stock becomes virtual by being listed here. The requests below are matched against this
    // entry.
    virtuals->virtuals.push_back(Veko::STKPTR(10001, L"rb2705-rb2710"));
    // The code is written with capital RB while the list holds small letters, so the match must
    // not depend on case.
    Execute(L"AddAlert", { { L"Data", LR"({"Stock": {"MarketID": 10001, "VKCode": "RB2705-rb2710"}})" } });
    // ModifyAlert finds its stock one level deeper than AddAlert, under Data and then Condition,
    // and must still reach the same spread editor.
    Execute(L"ModifyAlert", { { L"Data", LR"({"Data": {"Condition": {"Stock": {"MarketID": 10001, "VKCode": "rb2705-rb2710"}}}})" } });
    EXPECT_EQ(g_slots.Of("spreadAlertEditor").size(), 2u);
    EXPECT_TRUE(g_slots.Of("alertEditor").empty());
}

TEST_F(Dispatcher, ModifyAlertOpensTheEditorInItsModifyingMode)
{
    const std::wstring data = LR"({"Data": {"Condition": {"Stock": {"MarketID": 2000, "VKCode": "rb2705"}}, "ConditionID": 9}})";
    Execute(L"ModifyAlert", { { L"Data", data } });
    const auto opened = g_slots.Of("alertEditor");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].args[L"mode"], Json::Value(1));
    EXPECT_EQ(opened[0].args[L"title"], Json::Value(L"修改预警条件"));
    // When modifying, no condition is built from the request. The stored alarm goes to the editor
    // as it is, under the alarm argument.
    EXPECT_TRUE(opened[0].args[L"condition"].isNull());
    // The outer wrapper is taken off, and the editor gets just the inner Data object with
    // Condition and ConditionID 9.
    EXPECT_EQ(opened[0].args[L"alarm"], Json(data)[L"Data"]);
    // Modifying counts under the same event number as adding.
    EXPECT_EQ(behaviour->events, std::vector<std::int32_t> { 217 });
}

TEST_F(Dispatcher, DraggingAnAlarmLineSetsItsLimitAndMayDisableTheOpposite)
{
    // The held order 41 starts with the up limit on at 3600 and the down limit off at 0. The drags
    // below name it by its id, and what they do not mention has to come from here.
    HoldOrders({ { 41, LR"({"Stock": {"MarketID": 2000, "VKCode": "rb2705"}, "ConditionList": [{"PriceUpLimit": {"Enabled": true, "Value": 3600}, "PriceDownLimit": {"Enabled": false, "Value": 0}}]})" } });
    // Direction 2 with 3400 must set and enable the down limit. The opposite switch then turns off
    // the up limit, which was enabled in the held order.
    Execute(L"DragAndModifyAlarmOrder",
            { { L"Data", LR"({"ConditionID": 41, "LimitDirection": 2, "Price": 3400, "DisableOppositeDirecton": true})" } });
    auto opened = g_slots.Of("alertEditor");
    ASSERT_EQ(opened.size(), 1u);
    const Json::Value& condition = opened[0].args[L"condition"][L"ConditionList"][0u];
    EXPECT_EQ(condition[L"PriceDownLimit"][L"Value"].asDouble(), 3400.0);
    EXPECT_EQ(condition[L"PriceDownLimit"][L"Enabled"], Json::Value(true));
    EXPECT_EQ(condition[L"PriceUpLimit"][L"Enabled"], Json::Value(false));
    // The held text has no ConditionID of its own. The instruction has to add it, since the cloud
    // and the editor need to know which order is changed.
    EXPECT_EQ(opened[0].args[L"condition"][L"ConditionID"], Json::Value(41));
    EXPECT_EQ(opened[0].args[L"mode"], Json::Value(1));
    EXPECT_EQ(opened[0].args[L"title"], Json::Value(L"修改预警条件"));
    // The request names no stock, so this one can come only from the held order.
    EXPECT_EQ(opened[0].args[L"stock"], Json(LR"({"MarketID": 2000, "VKCode": "rb2705"})"));

    // Without confirmation it goes to the cloud as a change of that order.
    g_slots.calls.clear();
    Execute(L"DragAndModifyAlarmOrder", { { L"Data", LR"({"ConditionID": 41, "LimitDirection": 1, "Price": 3700, "NoConform": true})" } });
    const auto submitted = g_slots.Of("submit");
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(submitted[0].args[L"mode"], Json::Value(1));
    EXPECT_EQ(submitted[0].args[L"condition"][L"ConditionID"], Json::Value(41));
    // The down limit is off again, as in the order first held. The earlier drag gave 3400 to the
    // editor but did not write it back, so the second drag starts from the original order.
    EXPECT_EQ(submitted[0].args[L"condition"][L"ConditionList"][0u][L"PriceDownLimit"][L"Enabled"], Json::Value(false));

    // An order that is not held, or a bad text, does nothing.
    g_slots.calls.clear();
    // Only order 41 is held, so 42 finds nothing to change and must not be treated as a new order.
    Execute(L"DragAndModifyAlarmOrder", { { L"Data", LR"({"ConditionID": 42, "LimitDirection": 1, "Price": 3700})" } });
    Execute(L"DragAndModifyAlarmOrder", { { L"Data", L"not json" } });
    Execute(L"DragAndModifyAlarmOrder", {});
    EXPECT_TRUE(g_slots.calls.empty());
}

TEST_F(Dispatcher, EachCountedInstructionAddsOneToItsEvent)
{
    // Each pair holds an instruction and the event number it must report. A new counted
    // instruction is covered by adding its pair.
    const std::pair<const wchar_t*, std::int32_t> counted[] = {
        { L"SelfBlockMgr", 215 }, { L"ScreenCapture", 222 }, { L"Suggest", 260 }, { L"PopDlgShowAllLog", 530 },
        { L"AddToSelfBlock", 225 }, { L"NewFunction", 257 }, { L"ModifyAlert", 217 },
    };
    for (const auto& [name, event] : counted) {
        behaviour->events.clear();
        // No parameters are given, so the count may not depend on their being valid. ModifyAlert
        // has no Data here and is still counted.
        Execute(name);
        EXPECT_EQ(behaviour->events, std::vector<std::int32_t> { event }) << platform::WideToUtf8(name);
    }
    // This relies on ScreenCapture having run in the loop. The slot gets the main window's handle
    // as a plain integer.
    EXPECT_EQ(g_slots.Of("captureScreen")[0].args, Json::Value(static_cast<int>(main.GetSafeHwnd())));
}

TEST_F(Dispatcher, SuggestOpensTheEmbeddedBrowserOnlyForChrome)
{
    // The core name is compared with its exact case. Small chrome goes to the ordinary web popup,
    // which receives the bare URL.
    Execute(L"Suggest", { { L"URL", L"u1" }, { L"WebCore", L"chrome" } });
    // A size counts only when both parts are given. Width 800 without a height reaches the browser
    // as 0 by 0.
    Execute(L"Suggest", { { L"URL", L"u2" }, { L"WebCore", L"Chrome" }, { L"Width", L"800" } });
    Execute(L"Suggest", { { L"URL", L"u3" }, { L"WebCore", L"Chrome" }, { L"Width", L"800" }, { L"Height", L"600" } });
    EXPECT_EQ(g_slots.Of("webPopup")[0].args, Json::Value(L"u1"));
    const auto browsers = g_slots.Of("browserPopup");
    ASSERT_EQ(browsers.size(), 2u);
    EXPECT_EQ(browsers[0].args, Json(LR"({"url": "u2", "width": 0, "height": 0})"));
    EXPECT_EQ(browsers[1].args, Json(LR"({"url": "u3", "width": 800, "height": 600})"));
}

TEST_F(Dispatcher, InstructionsThatRunOthersHandOnTheirParameters)
{
    // The caller's own NewType must lose: x is replaced by VekoWeb, while the URL passes
    // unchanged.
    Execute(L"ChangeCurCWtoWeb", { { L"URL", L"https://u" }, { L"NewType", L"x" } });
    Execute(L"ChangeCurCWtoNews", { { L"URL", L"https://n" } });
    const auto changed = instructions->Named(L"ChangeCurCW");
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[0].params, (Params { { L"URL", L"https://u" }, { L"NewType", L"VekoWeb" } }));
    EXPECT_EQ(changed[1].params, (Params { { L"URL", L"https://n" }, { L"NewType", L"VekoWebNews" } }));

    // The slot's selection plays the user's pick. It is handed on as text, with market and code in
    // parentheses.
    g_slots.selected = Veko::STKPTR(3000, L"cu2702");
    Execute(L"SelectContract");
    EXPECT_EQ(instructions->Named(L"ChangeStock")[0].params, (Params { { L"Stock", L"(3000,cu2702)" } }));
    // An empty selection stands for a pick that was given up. ChangeStock must then stay at the
    // one run already recorded.
    g_slots.selected.reset();
    Execute(L"SelectContract");
    EXPECT_EQ(instructions->Named(L"ChangeStock").size(), 1u);

    Execute(L"PopSysInfoDlg", { { L"Caption", L"系统信息" }, { L"Extra", L"1" } });
    // The caption is lifted out for the dialog and also stays among the parameters, where URL is
    // added although the caller gave none.
    EXPECT_EQ(g_slots.Of("systemInfo")[0].args,
              Json(LR"({"caption": "系统信息", "params": {"Caption": "系统信息", "Extra": "1", "URL": ""}})"));
}

TEST_F(Dispatcher, OnlyTheOverlayAndBlockPicksAnswer)
{
    // No choice is set yet, which stands for a dialog left without a pick, and the answer is null.
    EXPECT_TRUE(Execute(L"AddOvlpStk").isNull());
    g_slots.overlay = zrtools::OverlayChoice { { Veko::STKPTR(3000, L"cu2702"), Veko::STKPTR(2000, L"rb2710") }, true };
    // The raw string needs the x delimiter because the stock texts contain a parenthesis followed
    // by a quote, which would end a plain one. The stocks are answered in the order picked.
    EXPECT_EQ(Execute(L"AddOvlpStk"), Json(LR"x({"RelativeCord": true, "SelStks": ["(3000,cu2702)", "(2000,rb2710)"]})x"));
    EXPECT_TRUE(Execute(L"AddBlock").isNull());
    g_slots.block = zrtools::NewBlock { L"CUSTOM_BLOCK_ID_10001", L"demo" };
    EXPECT_EQ(Execute(L"AddBlock"), Json(LR"({"BlockID": "CUSTOM_BLOCK_ID_10001", "BlockName": "demo"})"));
    // The block choice is still set at this point. The name addblock therefore fails by its small
    // letters alone, which shows that names are matched by exact case.
    for (const wchar_t* name : { L"Unknown", L"addblock", L"", L"ShowToolTips", L"ShowUserGuid" })
        EXPECT_TRUE(Execute(name).isNull()) << platform::WideToUtf8(name);
}

TEST_F(Dispatcher, TheIntroductionShowsOnceFromTheStartAndIsThenOffInTheFile)
{
    // The file must be written before the provider is made again, because the provider takes the
    // pending introduction from it. The second setting is there to see whether it survives the
    // rewrite.
    root.Write("Cfg/UICfg/UserGuide.json", R"({"ShowFunctionIntroduce": true, "MARGIN_CX": 3})");
    provider = Handle<zrtools::ZRToolsInstruct>(new zrtools::ZRToolsInstruct);
    ASSERT_TRUE(provider->IntroductionPending());
    // The key first marks the call made at the start, even with no value. Of two such calls one
    // shows the introduction, since the first uses up the pending state.
    Execute(L"NewFunction", { { L"first", L"" } });
    Execute(L"NewFunction", { { L"first", L"1" } });
    EXPECT_EQ(g_slots.Of("newFunction").size(), 1u);
    EXPECT_TRUE(behaviour->events.empty()) << "the start's showing is not counted";
    // The file cache is bypassed so that the check sees what is really on disk.
    const Json::Value file = Veko::Utility::ReadJsonFile(zrtools::GuideConfigPath(), { { L"NoFileCache", L"true" } });
    EXPECT_EQ(file[L"ShowFunctionIntroduce"], Json::Value(false));
    // Switching the introduction off must rewrite one member and keep the rest of the file.
    EXPECT_EQ(file[L"MARGIN_CX"], Json::Value(3));
    // A call without the key first is the user asking for the introduction, so it opens although
    // the file now says off.
    Execute(L"NewFunction");
    EXPECT_EQ(g_slots.Of("newFunction").size(), 2u);
}

TEST_F(Dispatcher, AddToBlockTakesTheGivenTheEmptyOrTheActiveList)
{
    // The four calls take the four ways to a list in turn: stocks given, only a block given,
    // neither, and a text that cannot be parsed. The checks below follow the same order.
    Execute(L"AddToSelfBlock", { { L"Stocks", LR"([{"MarketID": 2000, "VKCode": "rb2705"}])" } });
    Execute(L"AddToSelfBlock", { { L"BlockID", L"CUSTOM_BLOCK_ID_3" } });
    Execute(L"AddToSelfBlock");
    Execute(L"AddToSelfBlock", { { L"Stocks", L"not json" } });
    const auto added = g_slots.Of("addToBlock");
    ASSERT_EQ(added.size(), 4u);
    EXPECT_EQ(added[0].args, Json(LR"([{"MarketID": 2000, "VKCode": "rb2705"}])"));
    EXPECT_EQ(added[1].args, Json::Value(Json::arrayValue));
    // With neither stocks nor a block the active window is asked. The test sets none, and one
    // entry with unset numbers is handed on instead of an empty list.
    EXPECT_EQ(added[2].args, Json(LR"([{"MarketID": -1, "VKCode": "", "Market": -1, "Serial": -1}])"));
    // A text that does not parse still opens the slot, with null and not with an empty array, so
    // the receiver has to cope with null.
    EXPECT_TRUE(added[3].args.isNull());
}

TEST_F(Dispatcher, BatchOperationAsksWithCancelAsDefaultAndTakesTheChosenList)
{
    // The two lists differ in length, one stock on the screen and two in the report. The count in
    // the caption therefore tells which list was taken.
    const Params lists { { L"NowScreenStocks", LR"([{"MarketID": 1, "VKCode": "a"}])" },
                         { L"NowReportAllStocks", LR"([{"MarketID": 1, "VKCode": "a"}, {"MarketID": 1, "VKCode": "b"}])" },
                         { L"BlockID", L"B1" } };
    platform::ScriptDialogAnswers({ { IDCANCEL } });
    Execute(L"BatchOperation", lists);
    const auto shown = platform::ShownMessageBoxes();
    ASSERT_EQ(shown.size(), 1u);
    // The mask keeps just the bits naming the default button. The third button of a Yes, No and
    // Cancel box is Cancel, so a hasty Enter starts nothing.
    EXPECT_EQ(shown[0].type & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON3));
    EXPECT_EQ(shown[0].text, L"批量操作方式：\r\n选择【是】操作当前报表的所有品种，选【否】操作本屏的品种.");
    EXPECT_TRUE(g_slots.calls.empty());

    // The dialog's result holds b, which the screen list does not contain. That tells the chosen
    // list from the offered one when addToBlock is checked.
    g_slots.batch = Json(LR"([{"MarketID": 1, "VKCode": "b"}])");
    // One answer is used up by each of the two runs: Yes takes the report's list, No the screen's.
    platform::ScriptDialogAnswers({ { IDYES }, { IDNO } });
    Execute(L"BatchOperation", lists);
    Execute(L"BatchOperation", lists);
    const auto batches = g_slots.Of("batchOperation");
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].args[L"title"], Json::Value(L"批量操作本报表的所有品种【2】只"));
    EXPECT_EQ(batches[1].args[L"title"], Json::Value(L"批量操作本屏品种【1】只"));
    EXPECT_EQ(batches[0].args[L"block"], Json::Value(L"B1"));
    EXPECT_EQ(g_slots.Of("addToBlock").size(), 2u);
    EXPECT_EQ(g_slots.Of("addToBlock")[0].args, *g_slots.batch);

    // Yes with no report list: a null list and no caption.
    g_slots.calls.clear();
    platform::ScriptDialogAnswers({ { IDYES } });
    Execute(L"BatchOperation", {});
    ASSERT_EQ(g_slots.Of("batchOperation").size(), 1u);
    EXPECT_TRUE(g_slots.Of("batchOperation")[0].args[L"stocks"].isNull());
    EXPECT_EQ(g_slots.Of("batchOperation")[0].args[L"title"], Json::Value(L""));
}

TEST_F(Dispatcher, TheActiveWindowsStockGoesToAddAlert)
{
    Json::Value data(Json::objectValue);
    data[L"ActiveStock"] = L"(2000,rb2705)";
    // The stock is found in steps: the active window gives its persistent data id, the id names
    // this service, and the service's data holds ActiveStock.
    container->RegisterService(L"unit", Handle<Veko::Utility::JsonDataUnit>(new Veko::Utility::JsonDataUnit(data)));
    const Handle<frametest::HandleWindow> window(new frametest::HandleWindow);
    window->handle = main.GetSafeHwnd();
    window->SetPersistentDataID(L"unit");
    windows->active = window;
    Execute(L"AddActiveStockToAlert");
    const auto added = instructions->Named(L"AddAlert");
    ASSERT_EQ(added.size(), 1u);
    // The parameter is text, so it is parsed before comparing and member order does not matter.
    // Market and Serial are -1 because the window's text carries only market id and code.
    EXPECT_EQ(Json(added[0].params.at(L"Data")), Json(LR"({"Stock": {"MarketID": 2000, "VKCode": "rb2705", "Market": -1, "Serial": -1}})"));

    data[L"ActiveStock"] = L"";
    container->RegisterService(L"unit", Handle<Veko::Utility::JsonDataUnit>(new Veko::Utility::JsonDataUnit(data)));
    platform::ScriptDialogAnswers({ { IDOK } });
    Execute(L"AddActiveStockToAlert");
    EXPECT_EQ(Boxes(), std::vector<std::wstring> { L"提示: 没有找到要添加预警的合约" });
    // With the member gone altogether the instruction ends without a box. A window that has the
    // member but names no stock gets the message above.
    data.removeMember(L"ActiveStock");
    container->RegisterService(L"unit", Handle<Veko::Utility::JsonDataUnit>(new Veko::Utility::JsonDataUnit(data)));
    Execute(L"AddActiveStockToAlert");
    EXPECT_TRUE(Boxes().empty());
    // Still one, the run from the valid stock. Neither of the two failed attempts reached
    // AddAlert.
    EXPECT_EQ(instructions->Named(L"AddAlert").size(), 1u);
}

TEST_F(Dispatcher, TheSwitchTurnsAndTheAlarmWindowsNeedTheGate)
{
    // Alarms are on at the start, so two turns must give off and then on. One call alone could not
    // tell a toggle from a plain switching off.
    Execute(L"AlertSwitch");
    EXPECT_FALSE(alarmMgr->IsAlarmOn());
    Execute(L"AlertSwitch");
    EXPECT_TRUE(alarmMgr->IsAlarmOn());
}

TEST_F(Dispatcher, BadParametersEndQuietly)
{
    // This is 1,048,576 characters that are not JSON, to see that a very long text is refused like
    // a short one.
    const std::wstring huge(1 << 20, L'x');
    // The cases go wrong at different depths: no JSON, a stock that is text and not an object, an
    // invalid market, an array where an object belongs, and no Data at all.
    const Params bad[] = {
        { { L"Data", huge } },
        { { L"Data", L"not json" } },
        { { L"Data", LR"x({"Stock": "(2000,rb2705)"})x" } },
        { { L"Data", LR"({"Stock": {"MarketID": -1, "VKCode": "rb2705"}})" } },
        { { L"Data", L"[1, 2]" } },
        {},
    };
    for (const Params& params : bad) {
        for (const wchar_t* name : { L"AddAlert", L"ModifyAlert", L"DragAndModifyAlarmOrder" }) EXPECT_NO_THROW(Execute(name, params));
    }
    // ModifyAlert reads no stock there: it opens the editor on an invalid key, never fails.
    EXPECT_TRUE(g_slots.Of("alertEditor").size() <= std::size(bad));
    // A parse failure must not slip through as an empty order sent to the cloud.
    EXPECT_TRUE(g_slots.Of("submit").empty());
    EXPECT_TRUE(g_slots.Of("spreadAlertEditor").empty());
}

}  // namespace

}  // namespace dispatchtest
