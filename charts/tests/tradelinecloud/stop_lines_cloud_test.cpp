// The stop lines with a cloud service loaded: the library keeps the first cloud service it
// finds, so these run in a program of their own whose one cloud service is this fake.
#include <gtest/gtest.h>

#include "charts/component/UIPropertyMgr.h"
#include "charts/tradelines/PositionStopLine.h"
#include "platform/headless.h"
#include "platform/windlg.h"
#include "testing/ChartTheme.h"
#include "testing/TrendServiceFakes.h"
#include "../kline/kline_world.h"
#include "../tradelines/trade_line_doubles.h"
#include "../../../cloud/tests/support/CloudServiceDouble.h"

namespace {

using namespace tradelinetest;
using Veko::Utility::Handle;

// Keeps each JSON instruction as a name and parameter pair in the order sent. The reply argument
// is left as the caller passed it, so the tests judge what was sent and not what came back.
class CloudStopInstructions : public frametest::RecordingInstructSvc {
public:
    void ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value&) override
    {
        json.push_back({ name, params });
    }
    std::vector<std::pair<std::wstring, Json::Value>> json;
};

class CloudStopLinesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The slot's world has to be entered first, because the registry used below is reached
        // through its stage.
        kline_world::Enter(CloudWorld());
        auto& registry = *CloudWorld().stage->stage.registry;
        platform::ClearDialogAnswers();
        engine->account = ParseRecord(LR"({"EAccountID": "E1", "VAccountID": "V1"})");
        auto item = std::make_shared<Veko::BaseItemData>();
        item->PriceRate = 1;
        relate.item = item;
        quotes->Item(relate.stock, 0, {}, {}, 1, 0, 1);
        // The last price of 3500 lies between the stop loss of 3450 and the take profit of 3550 in
        // Stop(), so each side can be tried against it.
        quotes->quotes[relate.stock].Now = 3500;
        registry.RegisterAPI(engine);
        registry.RegisterAPI(quotes);
        registry.RegisterAPI(advance);
        registry.RegisterAPI(instructions);
        registry.RegisterAPI(Cloud());
    }
    void TearDown() override
    {
        // The world slot is static and outlives the test, so the doubles owned by this fixture are
        // taken out again. The cloud service stays registered and the next SetUp hands in the same
        // object.
        auto& registry = *CloudWorld().stage->stage.registry;
        registry.UnregisterAPI(instructions);
        registry.UnregisterAPI(advance);
        registry.UnregisterAPI(quotes);
        registry.UnregisterAPI(engine);
        platform::ClearDialogAnswers();
    }
    // One for the program: the library keeps it once found. It stays in a world of the folder's
    // own, which no other folder's tests in the program find it in.
    static kline_world::WorldSlot& CloudWorld()
    {
        static kline_world::WorldSlot slot;
        return slot;
    }
    static Handle<cloudtest::CloudServiceDouble> Cloud()
    {
        static Handle<cloudtest::CloudServiceDouble> cloud { new cloudtest::CloudServiceDouble };
        return cloud;
    }
    static Json::Value Stop()
    {
        // Both sides carry absolute prices, and ConditionID 41 is the number the sent instructions
        // are expected to repeat.
        return ParseRecord(LR"({"ConditionID": 41, "AttachObject": [{"Direction": "0"}],
            "OrderAction": {"SmartOrder": {"Order": {"Volume": 2}}},
            "ConditionList": [{"PositionStop": {"AbsoluteStopLoss": true, "StopLossPrice": 3450,
                                                "AbsoluteStopProfit": true, "StopProfitPrice": 3550}}]})");
    }

    Handle<EngineDouble> engine { new EngineDouble };
    Handle<chartstest::TrendQuotes> quotes { new chartstest::TrendQuotes };
    Handle<chartstest::TrendAdvance> advance { new chartstest::TrendAdvance };
    Handle<CloudStopInstructions> instructions { new CloudStopInstructions };
    // Declared before the manager, which takes its address: members are built in this order and
    // destroyed in reverse.
    RelateDouble relate;
    TradeLineMgr lines { &relate, true };
};

TEST_F(CloudStopLinesTest, AMovedSideModifiesTheConditionOrderAndARefusedOneSendsNothing)
{
    CPositionStopLine stop(&lines);
    stop.SetData(Stop());
    // With the last price at 3500, a stop loss dropped at 3510 is refused and false comes back.
    EXPECT_FALSE(stop.StopLossSide().OnDropAtPrice(3510)) << "above the last price";
    EXPECT_TRUE(instructions->json.empty());
    EXPECT_TRUE(stop.TakeProfitSide().OnDropAtPrice(3560));
    ASSERT_EQ(instructions->json.size(), 1u);
    // These names refer into the recorder's vector, so nothing more may be sent while they are in
    // use.
    const auto& [name, params] = instructions->json[0];
    EXPECT_EQ(name, L"ModifyProfitLossConditionOrder");
    EXPECT_EQ(params[L"ConditionID"].asString(), L"41");
    EXPECT_TRUE(params[L"AssignNewPrice"].asBool());
    EXPECT_EQ(params[L"Price"].asDouble(), 3560);
    // Type 1 goes with a move of the take-profit side.
    EXPECT_EQ(params[L"Type"].asInt(), 1);
}

TEST_F(CloudStopLinesTest, ACloudDeleteRemovesTheWholeConditionOrder)
{
    CPositionStopLine stop(&lines);
    stop.SetData(Stop());
    // The answer is scripted before OnDelete() because the question is asked inside that call.
    // Cancel must leave the recorder empty.
    platform::ScriptDialogAnswers({ platform::DialogAnswer { IDCANCEL } });
    stop.StopLossSide().OnDelete();
    EXPECT_TRUE(instructions->json.empty());
    platform::ScriptDialogAnswers({ platform::DialogAnswer { IDOK } });
    stop.StopLossSide().OnDelete();
    ASSERT_EQ(instructions->json.size(), 1u);
    // The delete starts from the stop-loss side, yet it names the condition order by its ID.
    // BindID is checked for presence, not for a value.
    EXPECT_EQ(instructions->json[0].first, L"DeleteConditionOrder");
    EXPECT_EQ(instructions->json[0].second[L"ConditionID"].asString(), L"41");
    EXPECT_TRUE(instructions->json[0].second.isMember(L"BindID"));
}

}  // namespace
