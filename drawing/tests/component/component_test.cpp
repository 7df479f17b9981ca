// The component's start publishes the LineKit service after its hook started the manager, its
// stop withdraws it and ends the manager; without the API registry nothing starts. The service's
// chart keys, its properties, and its refusal to reach a manager after the stop.
#include <gtest/gtest.h>

#include <string>

#include "drawing/component/LineKind.h"
#include "drawing/component/LineKitSvc.h"
#include "drawing/component/ThisComponent.h"
#include "drawing/engine/DrawOperators.h"
#include "platform/codec.h"
#include "sdk/quote/DataKey.h"
#include "support/DrawingFakes.h"

namespace {

using namespace drawingtest;
using Veko::LineKit::LineKitMgr;
using Veko::LineKit::LineKitServiceName;

TEST(LineKitComponent, StartPublishesTheStartedServiceAndStopWithdrawsItAndEndsTheManager)
{
    // Declared before the component so that it is destroyed after it.
    ManagerStage stage;
    const Handle<Veko::LineKit::ThisComponent> component(new Veko::LineKit::ThisComponent(stage.container));
    EXPECT_TRUE(component->Initialize());
    // Initialize alone makes no manager; that is left to Start.
    EXPECT_EQ(LineKitMgr::PeekInstance(), nullptr);
    ASSERT_TRUE(component->Start());

    // Found by name and version as separate arguments here, and below by the single name with ".1"
    // appended.
    const auto service = Handle<Veko::Interface::LineKitSvcI>::DynamicCast(stage.registry->GetAPI(LineKitServiceName, 1));
    ASSERT_TRUE(service);
    EXPECT_TRUE(stage.registry->GetAPI(std::wstring(LineKitServiceName) + L".1"));
    EXPECT_EQ(service->GetFullName(), std::wstring(LineKitServiceName) + L".1");
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(service->GetProperties(), (std::map<std::wstring, std::wstring> { { L"Text", L"画图工具" } }));
    // Started before it was found: the pick operator is current.
    ASSERT_TRUE(LineKitMgr::PeekInstance());
    ASSERT_TRUE(LineKitMgr::PeekInstance()->GetOperator());
    EXPECT_EQ(LineKitMgr::PeekInstance()->GetOperator()->GetName(), L"PickEntity");
    // The service takes the tool's Chinese caption, while the operator that becomes current
    // reports its own name, DeleteEntity.
    EXPECT_TRUE(service->SetOperator(L"删除"));
    EXPECT_EQ(LineKitMgr::PeekInstance()->GetOperator()->GetName(), L"DeleteEntity");

    ASSERT_TRUE(component->Stop());
    EXPECT_FALSE(stage.registry->GetAPI(LineKitServiceName, 1));
    EXPECT_FALSE(stage.registry->GetAPI(std::wstring(LineKitServiceName) + L".1"));
    EXPECT_EQ(LineKitMgr::PeekInstance(), nullptr);

    // A caller that kept the service reaches no manager, and none is made.
    Handle<Veko::Interface::ChartViewI> view(new RecordingChartView);
    // The handle keeps the service object alive after the stop, so these calls are valid and must
    // answer with false, empty or 0.
    EXPECT_FALSE(service->SetOperator(L"PickEntity"));
    EXPECT_FALSE(service->ReleaseChartView(view));
    service->SetCurrentChartView(view);
    // The argument is also the output: with no current view the handle is cleared, so
    // CreateChartView below starts from a null one.
    EXPECT_FALSE(service->GetCurrentChartView(view));
    EXPECT_FALSE(view);
    int context = 0;
    EXPECT_FALSE(service->CreateChartView(view, &context, L"key"));
    std::wstring identity = L"x";
    // identity starts as "x" so that the clearing of it can be seen.
    EXPECT_EQ(service->RunEntityScript(identity, L"角度线", 0, nullptr, 0, nullptr, false), L"");
    EXPECT_EQ(identity, L"");
    EXPECT_EQ(service->RemoveEntity(L"角度线_1"), 0);
    // Checked with PeekInstance, which has already shown that it returns null rather than making a
    // manager.
    EXPECT_EQ(LineKitMgr::PeekInstance(), nullptr);
    EXPECT_TRUE(component->Uninitialize());

    // A second stop finds no service.
    EXPECT_TRUE(component->Stop());
}

TEST(LineKitComponent, WithoutTheApiRegistryNoServiceIsMadeAndTheManagerNeverStarts)
{
    frametest::FakeContainerHolder holder;
    componenttest::ContainerGlobalScope scope(holder.container.get());
    const Handle<Veko::LineKit::ThisComponent> component(new Veko::LineKit::ThisComponent(holder.container));
    // Start still reports success; a missing registry means there is nothing to publish, not a
    // failed start.
    ASSERT_TRUE(component->Start());
    EXPECT_EQ(LineKitMgr::PeekInstance(), nullptr);
    EXPECT_FALSE(holder.container->GetService(LineKitServiceName));
    ASSERT_TRUE(component->Stop());
}

TEST(LineKitService, TheCurrentViewIsWhatWasSetEvenWhenTheServiceMadeNone)
{
    ManagerStage stage;
    Veko::LineKit::LineKitSvc service;
    // The service is driven directly, with no component, so the test itself must pair OnStart with
    // OnStop.
    service.OnStart();
    const Handle<Veko::Interface::ChartViewI> view(new RecordingChartView);
    service.SetCurrentChartView(view);
    Handle<Veko::Interface::ChartViewI> out;
    EXPECT_EQ(service.GetCurrentChartView(out), view);
    EXPECT_EQ(out, view);
    // Releasing the current view also ends its being current, although CreateChartView never made
    // it.
    EXPECT_TRUE(service.ReleaseChartView(view));
    EXPECT_FALSE(service.GetCurrentChartView(out));
    service.OnStop();
}

// The parameter joins the period, after a space, only for the AnyMin, AnyDay and AnySecond types:
// KLine_AnyMin with "7" gives "KLine_AnyMin 7", while KLine_Min with "7" stays "KLine_Min".
TEST(LineKitService, ChartKeysJoinMarketCodePeriodAndKind)
{
    const struct {
        const wchar_t* dataType;
        const wchar_t* param;
        const wchar_t* kind;
        const wchar_t* key;
    } cases[] = {
        { L"KLine_Day", L"", L"Trend", L"3,000000,KLine_Day,Trend" },
        { L"KLine_AnyMin", L"7", L"KLine", L"3,000000,KLine_AnyMin 7,KLine" },
        { L"KLine_AnyDay", L"2", L"KLine", L"3,000000,KLine_AnyDay 2,KLine" },
        { L"KLine_AnySecond", L"15", L"KLine", L"3,000000,KLine_AnySecond 15,KLine" },
        { L"KLine_Min", L"7", L"KLine", L"3,000000,KLine_Min,KLine" },
        { L"Trend", L"", L"Trend", L"3,000000,Trend,Trend" },
    };
    // Never started: building a key needs no manager.
    Veko::LineKit::LineKitSvc service;
    for (const auto& c : cases) {
        Veko::DataKey data;
        data.Stock = Veko::STKPTR(3, L"000000");
        data.DataType = c.dataType;
        data.Param = c.param;
        std::wstring key;
        // The key is both returned and written to the first argument, so both are compared.
        EXPECT_EQ(service.GetChartKey(key, data, c.kind), c.key);
        EXPECT_EQ(key, c.key);
    }
    // A negative market number keeps its sign in the key. This goes through the free function,
    // without a service.
    Veko::DataKey negative;
    negative.Stock = Veko::STKPTR(-1, L"rb2705");
    negative.DataType = L"KLine_Day";
    EXPECT_EQ(Veko::LineKit::MakeChartKey(negative, L"KLine"), L"-1,rb2705,KLine_Day,KLine");
}

// The match is on the whole string: a trailing or leading space is enough to make a line type
// fail, as is an empty name.
TEST(LineKind, OnlyTheFourStraightLineTypesExactly)
{
    const struct {
        const wchar_t* type;
        bool line;
    } cases[] = { { L"线段", true }, { L"射线", true },   { L"箭头线段", true }, { L"直线", true },
                  { L"角度线", false }, { L"", false },   { L"线段 ", false },   { L" 直线", false } };
    for (const auto& c : cases) EXPECT_EQ(Veko::LineKit::IsLineKind(c.type), c.line) << platform::WideToUtf8(c.type);
}

}  // namespace
