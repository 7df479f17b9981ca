// The frame's calls of the trade engine, in the forms the main frame, its layout, its operations
// and its key handling make them, against the trade add-ins' stand-in.
#include <gtest/gtest.h>

#include <cstdint>

#include "FrameFakes.h"
#include "TradeStandIn.h"
#include "frame/pages/PageFiles.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VKTEngineI.h"

namespace {

using Veko::Interface::VKTEngineI;

Veko::Utility::Handle<VKTEngineI> Engine() { return Veko::Kernel::GetNamedService<VKTEngineI, L"VKTEngine">(); }

TEST(TradeEngineCalls, CompileInTheFramesFormsAndReachTheStandIn)
{
    frametest::ServiceStage stage;
    EXPECT_FALSE(Engine()) << "the frame skips every step without it";
    const auto standIn = stage.Add<Veko::TradeStandIn::TradeEngine>();
    const auto engine = Engine();
    ASSERT_TRUE(engine);

    // Start: the trade window floats, and the saved placements are handed over.
    engine->SetProperty(L"TradeMainState", 2);
    engine->SetWindowPos(L"TradeMainPos", L"10,600,410,1200");
    engine->SetWindowPos(L"QuickMousePos", L"1,2,3,4");
    engine->SetWindowPos(L"KeyOrderPos", L"5,6,7,8");

    // Exit: the placements are read back, with the frame's defaults.
    EXPECT_EQ(engine->GetProperty(L"TradeMainState"), 2);
    const RECT trade = ParseRectText(engine->GetWindowPos(L"TradeMainPos", L"0, 600, 400, 1200"));
    EXPECT_EQ(trade, (RECT { 10, 600, 410, 1200 }));
    EXPECT_EQ(engine->GetWindowPos(L"KeyOrderPos", L""), L"5,6,7,8");
    EXPECT_EQ(engine->GetWindowPos(L"QuickMousePos", L""), L"1,2,3,4");
    const frametest::Handle<Veko::TradeStandIn::TradeEngine> fresh(new Veko::TradeStandIn::TradeEngine);
    EXPECT_EQ(ParseRectText(fresh->GetWindowPos(L"TradeMainPos", L"0, 600, 400, 1200")), (RECT { 0, 600, 400, 1200 }));

    // The split-line test asks for the main trade window.
    standIn->SetProperty(L"HwndMainTrade", 77);
    const HWND mainTrade(static_cast<std::uint32_t>(engine->GetProperty(L"HwndMainTrade")));
    EXPECT_EQ(mainTrade, HWND(77u));

    // Key handling: the cursor moved on an input message.
    engine->NotifyUserActivity();
    engine->NotifyUserActivity();
    EXPECT_EQ(standIn->UserActivityCount(), 2);

    // A cloud message for a bound trading account.
    EXPECT_TRUE(engine->GetActiveAccount().isNull());
    Json::Value active(Json::objectValue);
    active[L"EAccountID"][L"AccountID"] = L"8001";
    standIn->SetActiveAccount(active);
    Json::Value account = engine->GetActiveAccount();
    ASSERT_FALSE(account.isNull());
    account[L"EAccountID"][L"BindID"] = L"B1";
    engine->AddMessage(16, account, L"内容", L"", L"云消息");
    const std::vector<Json::Value> messages = standIn->Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0][L"Kind"].asInt(), 16);
    EXPECT_EQ(messages[0][L"Account"][L"EAccountID"][L"BindID"].asString(), L"B1");
    EXPECT_EQ(messages[0][L"Text"].asString(), L"内容");
    EXPECT_EQ(messages[0][L"Title"].asString(), L"");
    EXPECT_EQ(messages[0][L"Source"].asString(), L"云消息");
}

}  // namespace
