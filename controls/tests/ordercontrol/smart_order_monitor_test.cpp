// The smart-order monitor: the send answers it registers, the re-orders it keeps, and a failed
// re-order reported to the engine, whose refusal shows the notice's error text.
#include "order_control_fixture.h"
#include "sdk/core/Exception.h"

namespace smartordermonitortest {
namespace {

using namespace ordercontroltest;

const auto* const g_screen = testing::AddGlobalTestEnvironment(new HeadlessScreen);

Json::Value Notice(const wchar_t* smartOrder, const wchar_t* reorder, int state, int subState)
{
    Json::Value notice(Json::objectValue);
    notice[L"SmartOrderId"] = smartOrder;
    notice[L"ReorderId"] = reorder;
    notice[L"State"] = state;
    notice[L"SubState"] = subState;
    notice[L"Order"] = Parse((std::wstring(LR"({"65": ")") + reorder + L"\"}").c_str());
    notice[L"ErrorMsg"] = L"追单失败：资金不足";
    return notice;
}

class SmartOrderMonitorTest : public OrderControlTest {
protected:
    SmartOrderMonitorTest()
    {
        stage.registry->RegisterAPI(engine);
        control.AddSmartOrderToMonitor(
            Parse(LR"({"AccountIdList": [{"SmartOrderId": "S1", "AccountId": "E1"}, {"SmartOrderId": "", "AccountId": "E2"}]})"));
    }
    Json::Value Items() { return control.m_mapSmartOrders.at(L"S1")[L"ReorderItems"]; }

    COrderUniformControlProbe control { Account() };
};

TEST_F(SmartOrderMonitorTest, OnlyAnswersWithASmartOrderIdAreRegisteredAndASecondSendReplacesTheEntry)
{
    ASSERT_EQ(control.m_mapSmartOrders.size(), 1u);
    EXPECT_EQ(control.m_mapSmartOrders.at(L"S1"), Parse(LR"({"AccountId": "E1", "ReorderItems": null})"));
    control.OnStgyReorderNotify(HWND(), Json::Value(), Notice(L"S1", L"R1", 1, 2));
    control.AddSmartOrderToMonitor(Parse(LR"({"AccountIdList": {"a": {"SmartOrderId": "S1", "AccountId": "E9"}, "b": {"AccountId": "E3"}}})"));
    EXPECT_EQ(control.m_mapSmartOrders.at(L"S1"), Parse(LR"({"AccountId": "E9", "ReorderItems": null})"));
    EXPECT_EQ(control.m_mapSmartOrders.size(), 1u);
}

TEST_F(SmartOrderMonitorTest, BadAnswersRegisterNothing)
{
    const wchar_t* answers[] = {
        L"null", L"[]", LR"({"AccountIdList": "S2"})", LR"({"AccountIdList": [{"SmartOrderId": 5}, 7, null]})",
        LR"({"AccountIdList": [{"AccountId": "E1"}]})",
    };
    for (const wchar_t* answer : answers) control.AddSmartOrderToMonitor(Parse(answer));
    EXPECT_EQ(control.m_mapSmartOrders.size(), 1u);

    Json::Value many(Json::objectValue);
    many[L"AccountIdList"] = Json::Value(Json::arrayValue);
    for (int i = 0; i < 10000; ++i) {
        Json::Value element(Json::objectValue);
        element[L"SmartOrderId"] = L"M" + std::to_wstring(i % 100);
        element[L"AccountId"] = i;
        many[L"AccountIdList"].append(element);
    }
    control.AddSmartOrderToMonitor(many);
    EXPECT_EQ(control.m_mapSmartOrders.size(), 101u);
    EXPECT_EQ(control.m_mapSmartOrders.at(L"M7")[L"AccountId"], Json::Value(9907)) << "the last one wins";
}

TEST_F(SmartOrderMonitorTest, ANewReorderIsKeptOnceAndItsFailureIsReportedThenShown)
{
    EXPECT_EQ(control.OnStgyReorderNotify(HWND(), Json::Value(), Notice(L"S1", L"R1", 1, 2)), -1);
    control.OnStgyReorderNotify(HWND(), Json::Value(), Notice(L"S1", L"R1", 1, 2));
    ASSERT_EQ(Items().size(), 1u);
    EXPECT_EQ(Items()[0u], Parse(LR"({"ReorderId": "R1", "Order": {"65": "R1"}})"));

    control.OnStgyReorderNotify(HWND(), Json::Value(), Notice(L"S1", L"R1", 4, 4));
    EXPECT_FALSE(control.m_mapSmartOrders.count(L"S1")) << "its last re-order went";
    ASSERT_EQ(engine->reports.size(), 1u);
    EXPECT_EQ(engine->reports[0].account, Json::Value(L"E1"));
    EXPECT_EQ(engine->reports[0].order, Parse(LR"({"65": "R1"})"));
    EXPECT_EQ(engine->reports[0].notice[L"ReorderId"], Json::Value(L"R1"));
    const auto shown = platform::ShownMessageBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, L"提示");
    EXPECT_EQ(shown[0].text, L"追单失败：资金不足");
    EXPECT_EQ(shown[0].type, 0x40u);
}

TEST_F(SmartOrderMonitorTest, AnEndedReorderGoesSilentlyAndAnEngineThatTakesTheFailureShowsNothing)
{
    control.OnStgyReorderNotify(HWND(), Json::Value(), Notice(L"S1", L"R1", 1, 2));
    control.OnStgyReorderNotify(HWND(), Json::Value(), Notice(L"S1", L"R2", 1, 2));
    control.OnStgyReorderNotify(HWND(), Json::Value(), Notice(L"S1", L"R1", 4, 3));
    ASSERT_EQ(Items().size(), 1u) << "R2 keeps the entry";
    EXPECT_EQ(Items()[0u][L"ReorderId"], Json::Value(L"R2"));
    engine->takesReports = true;
    control.OnStgyReorderNotify(HWND(), Json::Value(), Notice(L"S1", L"R2", 1, 4));
    EXPECT_FALSE(control.m_mapSmartOrders.count(L"S1"));
    EXPECT_EQ(engine->reports.size(), 1u);
    EXPECT_TRUE(platform::ShownMessageBoxes().empty());
}

TEST_F(SmartOrderMonitorTest, NoticesThatMatchNothingChangeNothing)
{
    control.OnStgyReorderNotify(HWND(), Json::Value(), Notice(L"S1", L"", 1, 2));
    control.OnStgyReorderNotify(HWND(), Json::Value(), Notice(L"S1", L"", 1, 2));
    EXPECT_EQ(Items().size(), 2u) << "an empty re-order id is appended each time";
    const Json::Value before = control.m_mapSmartOrders.at(L"S1");

    Json::Value textState = Notice(L"S1", L"R1", 1, 2);
    textState[L"State"] = L"1";
    const Json::Value notices[] = {
        Notice(L"S1", L"", 4, 4),  Notice(L"S1", L"R9", 4, 4), Notice(L"S9", L"R1", 1, 2),
        Notice(L"S1", L"R1", 2, 2), textState,                  Parse(LR"({"ReorderId": "R1", "State": 1, "SubState": 2})"),
        Json::Value(L"text"),
    };
    for (const Json::Value& notice : notices) control.OnStgyReorderNotify(HWND(), Json::Value(), notice);
    EXPECT_EQ(control.m_mapSmartOrders.at(L"S1"), before);
    EXPECT_TRUE(engine->reports.empty());
    EXPECT_TRUE(platform::ShownMessageBoxes().empty());
}

TEST_F(SmartOrderMonitorTest, AFailureWithTheEngineGoneRaises)
{
    control.OnStgyReorderNotify(HWND(), Json::Value(), Notice(L"S1", L"R1", 1, 2));
    stage.registry->UnregisterAPI(engine);
    EXPECT_THROW(control.OnStgyReorderNotify(HWND(), Json::Value(), Notice(L"S1", L"R1", 4, 4)),
                 Veko::Utility::NullHandleException);
    EXPECT_FALSE(control.m_mapSmartOrders.count(L"S1")) << "the entry went before the report";
}

}  // namespace
}  // namespace smartordermonitortest
