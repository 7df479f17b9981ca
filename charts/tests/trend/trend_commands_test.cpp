// The time-sharing chart's context commands over the recording option and instruction
// services: the coordinate modes and their stored options, the drawing-line commands, and the
// trade-function lines with their confirmations (answered by script), with and without the
// cloud and alarm services.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../../../cloud/tests/support/CloudServiceDouble.h"
#include "charts/component/WndMsgAgent.h"
#include "sdk/component/AlarmSvcI.h"
#include "charts/trend/TrendGraph.h"
#include "charts/trendindex/CoordinateGraph.h"
#include "platform/headless.h"
#include "platform/windlg.h"
#include "sdk/json/reader.h"
#include "testing/HostWindow.h"
#include "trend_world.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace trend_commands_test {

using Veko::Utility::Handle;
using Command = std::map<std::wstring, std::wstring>;

// Commands leave the chart in two ways: plain instructions are noted by the base class in
// executed, and those with JSON parameters are noted here. The tests check both lists to see which
// way was taken.
class CommandInstructions : public frametest::RecordingInstructSvc {
public:
    void ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value&) override
    {
        // The parameters are copied into the list, so they can be checked after the caller's value
        // is gone. The result argument is left untouched.
        jsonCalls.emplace_back(name, params);
    }
    std::vector<std::pair<std::wstring, Json::Value>> jsonCalls;
};

// Only notes the deletions asked for, so a refused confirmation shows as a list that did not grow.
class RecordingAlarms : public Veko::Kernel::ServiceInterface, public Veko::Interface::AlarmSvcI {
public:
    RecordingAlarms() : ServiceInterface(L"Veko.Platform.Service.AlarmSvc", 1) {}
    void DeleteConditionOrdersOfStock(const Json::Value& params) override { stockDeletes.push_back(params); }
    void DeleteConditionOrder(const std::wstring& id, int flag) override { deletes.emplace_back(id, flag); }
    std::vector<Json::Value> stockDeletes;
    std::vector<std::pair<std::wstring, int>> deletes;
};

// The alarm and cloud getters keep the first service they find for the process: one fake each,
// registered once and kept. The cases without the cloud service run before it comes.
const Handle<RecordingAlarms>& Alarms()
{
    // The static handle keeps the fake alive after a test has unregistered it. Its lists therefore
    // carry over from one test to the next, and a test has to clear the ones it counts.
    static const Handle<RecordingAlarms> alarms(new RecordingAlarms);
    return alarms;
}
const Handle<cloudtest::CloudServiceDouble>& Cloud()
{
    static const Handle<cloudtest::CloudServiceDouble> cloud(new cloudtest::CloudServiceDouble);
    return cloud;
}

// Every test starts with a laid-out chart showing rb and an empty option tree, and talks to it
// through Run. What came of a command is read from the recorded instructions, the stored options
// and the log of message boxes.
class TrendCommandsTest : public testing::Test, public trendtest::TrendWorld {
protected:
    void SetUp() override
    {
        GetWndMsgAgent();
        GetUIPropertyMgr();
        world.stage.registry->RegisterAPI(instructions);
        // With an empty tree the chart starts from its defaults, and an option found later must
        // have been stored by the command under test. This is done before the chart is built.
        world.options->tree = Json::Value(Json::objectValue);
        chart = std::make_unique<CTrendGraph>(&element);
        chart->Initialize();
        chart->SetPos(0, 0, 600, 400);
        // This makes rb the contract that the delete-all commands send along as ActiveStock.
        chart->ChangeStock(rb, Veko::Utility::VirDate());
    }
    void TearDown() override
    {
        chart->OnDestroyElement();
        chart.reset();
        // The scripted answers belong to the process, so one that was not used up would otherwise
        // be given to a box of a later test.
        platform::ClearDialogAnswers();
        world.stage.registry->UnregisterAPI(instructions);
    }
    // An empty argument leaves its key out of the command altogether, so passing empty data tests
    // a missing Data entry and not an empty one.
    bool Run(const std::wstring& identity, const std::wstring& data = L"", const std::wstring& type = L"")
    {
        Command command { { L"Identity", identity } };
        if (!data.empty()) command[L"Data"] = data;
        if (!type.empty()) command[L"Type"] = type;
        return chart->OnMenuCommand(command);
    }
    // The dotted name is one member name inside the section, not a path to walk. An option that
    // was never stored comes back as null.
    Json::Value Stored(const wchar_t* key) { return world.options->tree[L"行情配置"].get(key, Json::Value()); }
    // The log of boxes grows over the whole process, so a test notes its size first and asks for
    // what came later: with 3 noted and 5 logged, the last two are returned. The clamp keeps the
    // start within the log if it is shorter than the noted size.
    std::vector<platform::ShownMessageBox> BoxesSince(std::size_t from) const
    {
        const auto all = platform::ShownMessageBoxes();
        return std::vector<platform::ShownMessageBox>(all.begin() + static_cast<long>(std::min(from, all.size())), all.end());
    }

    // The host is declared before the element because the element's initialiser reads the window
    // and device context from it.
    chartstest::HostWindow host;
    ElementHost element { host.hwnd, host.record.dc };
    Handle<CommandInstructions> instructions { new CommandInstructions };
    std::unique_ptr<CTrendGraph> chart;
};

// The answer is true only when the mode really changes. Each change has to reach three places
// together: the chart's flag, the model's scale and the stored option.
TEST_F(TrendCommandsTest, CoordinateModesAnswerOnlyForAChange)
{
    // The steps below count on the centred start that the empty option tree gives; from the other
    // mode their answers would be swapped.
    ASSERT_TRUE(chart->m_centreOnRef);
    // Already centred: nothing, and nothing stored.
    EXPECT_FALSE(Run(L"NormalCoordinate"));
    EXPECT_TRUE(Stored(L"内容窗口.走势.以昨收/昨结作为中线").isNull());
    EXPECT_TRUE(Run(L"FullCoordinate"));
    EXPECT_FALSE(chart->m_centreOnRef);
    EXPECT_EQ(chart->m_coordinate->m_model.centredScale, 0);
    EXPECT_EQ(Stored(L"内容窗口.走势.以昨收/昨结作为中线"), Json::Value(false));
    // Asking again for the mode in force answers false, this time from the full mode.
    EXPECT_FALSE(Run(L"FullCoordinate"));
    EXPECT_TRUE(Run(L"NormalCoordinate"));
    EXPECT_EQ(chart->m_coordinate->m_model.centredScale, 1);
    EXPECT_EQ(Stored(L"内容窗口.走势.以昨收/昨结作为中线"), Json::Value(true));
}

// Everything is compared with the state found at the start, so the test holds whichever way the
// axis stands by default.
TEST_F(TrendCommandsTest, ReversingTwiceRestoresChartAndOption)
{
    const bool first = chart->IsCoordinateReversed();
    EXPECT_TRUE(Run(L"ReverseCoordinate"));
    EXPECT_NE(chart->IsCoordinateReversed(), first);
    EXPECT_EQ(Stored(L"内容窗口.走势.坐标反转"), Json::Value(!first));
    EXPECT_EQ(chart->GetRedrawFlags(), 2);
    // "指标" with a command's identity runs the change and the command.
    EXPECT_TRUE(Run(L"ReverseCoordinate", L"", L"指标"));
    EXPECT_EQ(chart->IsCoordinateReversed(), first);
    EXPECT_EQ(Stored(L"内容窗口.走势.坐标反转"), Json::Value(first));
}

TEST_F(TrendCommandsTest, DrawingLineCommandsRunTheirInstructions)
{
    struct Case {
        const wchar_t* identity;
        const wchar_t* instruction;
    };
    // The instruction's name is not the command's identity, so each pair is spelled out:
    // DeleteDrawLine, for example, must run DeleteLine2.
    for (const Case c : { Case { L"DeleteDrawLine", L"DeleteLine2" }, Case { L"DeleteAllDrawLines", L"DeleteAllLine" },
                          Case { L"DrawLineProperty", L"DrawLineProperty2" } }) {
        // Cleared in each round, so that a size of one proves that this command ran one
        // instruction and not that an earlier one did.
        instructions->executed.clear();
        EXPECT_TRUE(Run(c.identity)) << c.identity;
        ASSERT_EQ(instructions->executed.size(), 1u) << c.identity;
        EXPECT_EQ(instructions->executed[0].name, c.instruction);
    }
    // An unknown or empty identity answers false, unlike a known command that finds nothing to do,
    // such as ModifyFuncLine with unusable data below.
    EXPECT_FALSE(Run(L"NoSuchCommand"));
    EXPECT_FALSE(Run(L""));
}

// The Type in the data picks the instruction. Types "1" and "2" go out as JSON calls, while type
// "3" goes through the plain instructions with its data packed as text.
TEST_F(TrendCommandsTest, ModifyingAFunctionLineByItsType)
{
    // Identifiers may arrive as numbers or as text and leave as text: BindID 7 becomes "7", and a
    // ConditionID of "5" stays "5".
    EXPECT_TRUE(Run(L"ModifyFuncLine", LR"({"Type": "2", "BindID": 7, "ConditionID": 5})"));
    EXPECT_TRUE(Run(L"ModifyFuncLine", LR"({"Type": "1", "SubType": "a", "ConditionID": "5"})"));
    EXPECT_TRUE(Run(L"ModifyFuncLine", LR"({"Type": "1", "BindID": "x"})"));
    ASSERT_EQ(instructions->jsonCalls.size(), 3u);
    EXPECT_EQ(instructions->jsonCalls[0].first, L"ModifyProfitLossConditionOrder");
    EXPECT_EQ(instructions->jsonCalls[0].second[L"BindID"], Json::Value(L"7"));
    EXPECT_EQ(instructions->jsonCalls[0].second[L"ConditionID"], Json::Value(L"5"));
    EXPECT_FALSE(instructions->jsonCalls[0].second.isMember(L"WorkMode"));
    EXPECT_EQ(instructions->jsonCalls[1].first, L"ModifyDrawLineConditionOrder");
    EXPECT_EQ(instructions->jsonCalls[1].second[L"WorkMode"], Json::Value(1));
    // This line came without a BindID, and "-1" stands for the absent one.
    EXPECT_EQ(instructions->jsonCalls[1].second[L"BindID"], Json::Value(L"-1"));
    // A number that is no number is absent.
    EXPECT_EQ(instructions->jsonCalls[2].first, L"PopConditionOrderParamPanel");
    EXPECT_EQ(instructions->jsonCalls[2].second[L"BindID"], Json::Value(L"-1"));

    EXPECT_TRUE(Run(L"ModifyFuncLine", LR"({"Type": "3", "ConditionID": 12})"));
    ASSERT_EQ(instructions->executed.size(), 1u);
    EXPECT_EQ(instructions->executed[0].name, L"DragAndModifyAlarmOrder");
    Json::Value inner;
    // The alarm's data travels as JSON text within the parameters, so it is parsed again here. Its
    // ConditionID is still the number 12 and was not turned into text.
    ASSERT_TRUE(Json::Reader().parse(instructions->executed[0].params.at(L"Data"), inner));
    EXPECT_EQ(inner[L"ConditionID"].asInt(), 12);
    // Empty, garbage and non-object data end the command, done.
    for (const wchar_t* data : { L"", L"{not json", L"[1, 2]" }) EXPECT_TRUE(Run(L"ModifyFuncLine", data)) << data;
    // The counts are the same as before the three bad inputs, so the commands answered true
    // without sending anything.
    EXPECT_EQ(instructions->jsonCalls.size(), 3u);
    EXPECT_EQ(instructions->executed.size(), 1u);
}

TEST_F(TrendCommandsTest, DeletingAnAlarmLineAsksFirst)
{
    // Boxes shown by earlier tests are in the log already; this mark leaves them out.
    const auto boxes = platform::ShownMessageBoxes().size();
    // Without the cloud service no box and nothing deleted.
    EXPECT_TRUE(Run(L"DeleteFuncLine", LR"({"Type": "3", "ConditionID": 5})"));
    EXPECT_TRUE(BoxesSince(boxes).empty());

    const Handle<cloudtest::CloudServiceDouble> cloud = Cloud();
    const Handle<RecordingAlarms> alarms = Alarms();
    // The fake is shared by the whole process, so deletions noted by another test are dropped
    // before counting.
    alarms->deletes.clear();
    world.stage.registry->RegisterAPI(cloud);
    world.stage.registry->RegisterAPI(alarms);
    // Answers are used up in order, one for each box: the first deletion is cancelled and the
    // second confirmed.
    platform::ScriptDialogAnswers({ { IDCANCEL }, { IDOK } });
    EXPECT_TRUE(Run(L"DeleteFuncLine", LR"({"Type": "3", "ConditionID": 5})"));
    // Cancelling still answers true, so only the empty list shows that nothing was deleted.
    EXPECT_TRUE(alarms->deletes.empty());
    EXPECT_TRUE(Run(L"DeleteFuncLine", LR"({"Type": "3", "ConditionID": 5})"));
    ASSERT_EQ(alarms->deletes.size(), 1u);
    // The numeric ConditionID reaches the service as the text "5", with a flag of 0.
    EXPECT_EQ(alarms->deletes[0], std::make_pair(std::wstring(L"5"), 0));
    const auto shown = BoxesSince(boxes);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, L"警告");
    EXPECT_EQ(shown[0].text, L"确定要删除该预警单？");
    // The low four bits of a message box type hold its set of buttons; the mask drops the icon and
    // default-button bits above them.
    EXPECT_EQ(shown[0].type & 0xF, static_cast<UINT>(MB_OKCANCEL));

    // A line of the chart itself ("4") asks nothing.
    EXPECT_TRUE(Run(L"DeleteFuncLine", LR"({"Type": "4", "ID": "x"})"));
    EXPECT_EQ(BoxesSince(boxes).size(), 2u);
    world.stage.registry->UnregisterAPI(alarms);
    world.stage.registry->UnregisterAPI(cloud);
}

// Each of the four commands shows one box, so the commands and the scripted answers must stay in
// step; another command in between would shift every later answer.
TEST_F(TrendCommandsTest, DeletingEveryLineOfTheContract)
{
    const Handle<RecordingAlarms> alarms = Alarms();
    alarms->stockDeletes.clear();
    world.stage.registry->RegisterAPI(alarms);
    const auto boxes = platform::ShownMessageBoxes().size();
    // In order: alarms refused, alarms confirmed, type "2" confirmed, type "1" refused.
    platform::ScriptDialogAnswers({ { IDCANCEL }, { IDOK }, { IDOK }, { IDCANCEL } });
    // Alarms: a refusal answers false.
    EXPECT_FALSE(Run(L"DeleteAllFuncLines", LR"({"Type": "3"})"));
    EXPECT_TRUE(Run(L"DeleteAllFuncLines", LR"({"Type": "3"})"));
    // The single entry comes from the confirmed command; the refused one before it left no trace.
    ASSERT_EQ(alarms->stockDeletes.size(), 1u);
    EXPECT_EQ(alarms->stockDeletes[0][L"ActiveStock"], rb.ToJson());
    EXPECT_TRUE(Run(L"DeleteAllFuncLines", LR"({"Type": "2"})"));
    ASSERT_EQ(instructions->jsonCalls.size(), 1u);
    EXPECT_EQ(instructions->jsonCalls[0].first, L"DeleteAllConditionOrder");
    EXPECT_EQ(instructions->jsonCalls[0].second[L"Type"], Json::Value(L"2"));
    EXPECT_EQ(instructions->jsonCalls[0].second[L"ActiveStock"], rb.ToJson());
    // A refusal here answers true, unlike the refused alarms above, so the unchanged count of one
    // call is what shows that nothing was sent.
    EXPECT_TRUE(Run(L"DeleteAllFuncLines", LR"({"Type": "1"})"));
    EXPECT_EQ(instructions->jsonCalls.size(), 1u);
    const auto shown = BoxesSince(boxes);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].text, L"确定要删除该合约全部预警单？");
    // The second box comes from the same command as the first and is not compared again, hence the
    // step from index 0 to 2.
    EXPECT_EQ(shown[2].text, L"确定要删除该合约全部止损止盈单？");
    EXPECT_EQ(shown[3].text, L"确定要删除该合约全部条件单？");
    world.stage.registry->UnregisterAPI(alarms);
}

}  // namespace trend_commands_test
