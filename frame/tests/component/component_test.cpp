// The frame component's start and stop and its status queries, on a fake container with a small
// shared tree and recording centres.
#include <gtest/gtest.h>

#include <algorithm>

#include "ComponentStage.h"
#include "HeadlessEnvironment.h"
#include "frame/common/CalcIndexAdaptor.h"
#include "frame/component/ThisComponent.h"
#include "frame/component/ZRFrameInterface.h"
#include "frame/instruct/ZRFrameInstruct.h"
#include "frame/main/FrameRegistry.h"
#include "frame/pages/LayoutCfgStore.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/InstructSvcI.h"
#include "platform/codec.h"
#include "qrcalc/CalcInterface.h"
#include "sdk/kernel/ContainerAccess.h"

namespace {

using frametest::Handle;
using frametest::StateBody;
using zrframe::ThisComponent;

// Records the providers registered with it.
class ProviderRecordingInstructSvc : public frametest::RecordingInstructSvc {
public:
    // The handle in each pair keeps the provider alive for as long as the record is held, and the
    // options show how it was registered.
    std::vector<std::pair<Handle<Veko::Interface::InstructProviderI>, Veko::Interface::InstructParams>> registered;
    int unregistered { 0 };
    void RegisterProvider(Handle<Veko::Interface::InstructProviderI> provider, const Veko::Interface::InstructParams& options) override
    {
        registered.emplace_back(provider, options);
    }
    void UnregisterProvider(Handle<Veko::Interface::InstructProviderI>, const Veko::Interface::InstructParams&) override
    {
        ++unregistered;
    }
};

// Writes through the library's global container, which is the stage's tree container while the
// stage lives, so the component reads the same tree.
void SetJPathValue(const std::wstring& address, const Json::Value& value)
{
    GetContainer()->SetJPathValue(address, value);
}

// The stage is a member and the component is made by each test, so a test can first add services
// or change the tree and then start.
class FrameComponent : public testing::Test {
protected:
    Handle<ThisComponent> Make()
    {
        return Handle<ThisComponent>(new ThisComponent(Handle<Veko::Interface::ContainerI>(stage.container.get())));
    }
    // The answer the component posts to one query, or "none" when it posts nothing.
    std::vector<Json::Value> Ask(ThisComponent& component, std::uint32_t query)
    {
        // The call log is emptied first, so the result holds just the posts this one query caused.
        stage.normal->calls.clear();
        component.OnVekoNotify(query, Json::Value(), Json::Value());
        // An answer's id is the query's id plus one: 10000506 is answered by 10000507. An empty
        // result means nothing was posted, which differs from one post with a null body.
        return stage.Posted(query + 1);
    }

    frametest::ComponentStage stage;
};

TEST_F(FrameComponent, StartPublishesTheServicesAndStopTakesThemAway)
{
    // Added before Start, which hands the frame's instruction provider to this service.
    const auto instructions = stage.Add<ProviderRecordingInstructSvc>();
    auto component = Make();
    ASSERT_TRUE(component->Start());

    // The first name carries no version; the others end in ".1", and the frame service must be
    // found both ways.
    for (const wchar_t* name : { L"Veko.Platform.Service.UIFrame", L"Veko.Platform.Service.UIFrame.1",
                                 L"Veko.Platform.Service.ActivityMgrSvc.1", L"Veko.Platform.Service.DesktopActiveWndSvc.1" })
        EXPECT_TRUE(stage.registry->GetAPI(name)) << platform::WideToUtf8(name);
    const auto frame = Handle<Veko::Interface::UIFrameI>::DynamicCast(stage.registry->GetAPI(L"Veko.Platform.Service.UIFrame", 1));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetProperties(), (std::map<std::wstring, std::wstring> { { L"Text", L"行情框架" } }));
    ASSERT_EQ(instructions->registered.size(), 1u);
    EXPECT_EQ(instructions->registered[0].second, (Veko::Interface::InstructParams { { L"AutoUpdate", L"true" } }));

    // The status ids, in their order.
    std::vector<std::uint32_t> registered;
    // The log also holds other operations, so only the registrations are picked out, in call
    // order.
    for (const auto& call : stage.normal->calls)
        if (call.operation == "Register") registered.push_back(call.msgId);
    EXPECT_EQ(registered, (std::vector<std::uint32_t> { 10000516, 10000510, 10000512, 10000506, 10000508, 10000514,
                                                        10000602, 10000520, 10000522 }));

    // After Stop the versioned names must be gone from the registry, and the provider must have
    // been taken back exactly once.
    ASSERT_TRUE(component->Stop());
    for (const wchar_t* name : { L"Veko.Platform.Service.UIFrame.1", L"Veko.Platform.Service.ActivityMgrSvc.1",
                                 L"Veko.Platform.Service.DesktopActiveWndSvc.1" })
        EXPECT_FALSE(stage.registry->GetAPI(name)) << platform::WideToUtf8(name);
    EXPECT_EQ(instructions->unregistered, 1);
    // The ids stay registered: a late query is still answered.
    EXPECT_EQ(Ask(*component, 10000506), std::vector<Json::Value> { StateBody(L"Open") });
}

// Both pieces of state outlive the component, so Stop has to clear them. The test fills them by
// hand after Start to make the clearing visible.
TEST_F(FrameComponent, StopForgetsTheLayoutStoreAndTheMainDesktop)
{
    auto component = Make();
    component->Start();
    GetLayoutCfgStore().pageCache[L"sub_9.json"] = Json::Value(Json::objectValue);
    // A window handle left in the application would keep the desktop alive after the component has
    // stopped.
    stage.app.m_mainDesktop = Handle<Veko::Interface::ContentWindowI>(new frametest::HandleWindow());
    component->Stop();
    EXPECT_TRUE(GetLayoutCfgStore().pageCache.empty());
    EXPECT_FALSE(stage.app.m_mainDesktop);
}

TEST_F(FrameComponent, StopStoresThePlacesOfTheScreensItCloses)
{
    const auto options = stage.Add<frametest::RecordingOptionSvc>();
    // The list entry exists beforehand with only its PageID; Stop must find it by "2001" and add
    // the place to it.
    options->tree[L"子窗口"][L"子窗口列表"][0][L"PageID"] = L"2001";
    auto component = Make();
    component->Start();
    auto* screen = new CWnd;
    // The size becomes a corner in the stored text: left 20 plus width 300 gives 320, top 30 plus
    // height 200 gives 230, hence "20,30,320,230".
    screen->CreateEx(0, AfxDefaultWndClass(), L"screen", WS_POPUP | WS_VISIBLE, 20, 30, 300, 200, HWND(), HMENU());
    // The handle is copied now because Stop closes the window, and the test afterwards asks about
    // the handle alone.
    const HWND window = screen->GetSafeHwnd();
    GetFrameRegistry().RegisterScreenWindow(L"2001", window);
    component->Stop();
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(options->tree[L"子窗口"][L"子窗口列表"][0][L"Rect"], Json::Value(L"20,30,320,230"));
    // The window is already destroyed here, so its visibility must have been taken before the
    // closing.
    EXPECT_EQ(options->tree[L"子窗口"][L"子窗口列表"][0][L"Show"], Json::Value(true));
}

TEST_F(FrameComponent, WithoutARegistryTheComponentStillStartsAndStops)
{
    const auto instructions = stage.Add<ProviderRecordingInstructSvc>();
    // Only the container's entry goes; the stage still holds the registry object, so the test can
    // ask it directly that nothing was published.
    stage.container->UnregisterService(L"Veko.Platform.Service.APIMgr");
    auto component = Make();
    EXPECT_TRUE(component->Start());
    EXPECT_FALSE(stage.registry->GetAPI(L"Veko.Platform.Service.UIFrame", 1));
    EXPECT_TRUE(component->Stop());
}

// The adaptor is the frame's way to the formula engine. Start connects it, so its answers must
// equal the engine's own; Stop disconnects it, and it then reports no indexes.
TEST_F(FrameComponent, StartPlugsTheFormulaEngineInAndStopTakesItOut)
{
    const std::string folder = std::string(VEKO_SOURCE_DIR) + "/outside/qrcalc/index";
    CalcInterface::Init(30000, folder.c_str(), "", 0, 4);
    // With no indexes loaded the comparisons below would hold without proving anything, so the
    // test stops here in that case.
    ASSERT_GT(CalcInterface::GetIndexCount(), 0);
    // Takes out an engine another test may have left, so that a match below can come only from
    // Start.
    SetCalcEngine(nullptr);
    auto component = Make();
    component->Start();
    EXPECT_EQ(CalcIndexAdaptor::GetIndexCount(), CalcInterface::GetIndexCount());
    EXPECT_EQ(CalcIndexAdaptor::GetIndexInfo(1), CalcInterface::GetIndexInfo(1));
    EXPECT_EQ(CalcIndexAdaptor::GetGroupNum(1), CalcInterface::GetGroupNum(1));
    EXPECT_STREQ(CalcIndexAdaptor::GetGroupName(1, 0), CalcInterface::GetGroupName(1, 0));
    component->Stop();
    // The engine itself has not been initialised again yet, so the zero comes from the missing
    // connection and not from an empty engine.
    EXPECT_EQ(CalcIndexAdaptor::GetIndexCount(), 0);
    CalcInterface::Init(30000, "", "", 0, 4);
}

// Nothing has been written to the tree, so these are the defaults for missing values. They are not
// uniform: some queries fall back to Open and others to Close, and the vertical bar answers a
// side.
TEST_F(FrameComponent, AnEmptyTreeAnswersOpenAndTheVerticalBarRight)
{
    auto component = Make();
    for (const std::uint32_t query : { 10000506u, 10000508u, 10000510u, 10000514u })
        EXPECT_EQ(Ask(*component, query), std::vector<Json::Value> { StateBody(L"Open") }) << query;
    EXPECT_EQ(Ask(*component, 10000512), std::vector<Json::Value> { StateBody(L"右") });
    EXPECT_EQ(Ask(*component, 10000516), std::vector<Json::Value> { StateBody(L"Close") });
    EXPECT_EQ(Ask(*component, 10000520), std::vector<Json::Value> { StateBody(L"Close") });
    EXPECT_EQ(Ask(*component, 10000602), std::vector<Json::Value> { StateBody(L"Close") });
    // The shipped chart default is the trend.
    EXPECT_EQ(Ask(*component, 10000522), std::vector<Json::Value> { StateBody(L"Trend") });
    // 10000504 is not among the ids Start registers, and the component posts nothing for it.
    EXPECT_TRUE(Ask(*component, 10000504).empty());
}

TEST_F(FrameComponent, ToolbarQueriesReadBothBars)
{
    // The first two members are written to the tree; the last two are the bodies expected back,
    // under the answer ids noted beside them.
    struct Case {
        Json::Value horizontal;
        Json::Value vertical;
        Json::Value toolbars;  // 10000511
        Json::Value vertical13;  // 10000513
    };
    // The value 16 means a hidden bar. The toolbars answer is Close only when both are 16, so 16
    // and 0 give Open. The side follows the vertical value alone: 16 gives 上, 0 gives 右. A
    // vertical value of 5 still gets an answer, but with a null body.
    const Case cases[] = {
        { 16, 16, StateBody(L"Close"), StateBody(L"上") },
        { 16, 0, StateBody(L"Open"), StateBody(L"右") },
        { 0, 16, StateBody(L"Open"), StateBody(L"上") },
        { 16, 5, Json::Value(), Json::Value() },
        // Not numbers: read as shown.
        { L"16", L"x", StateBody(L"Open"), StateBody(L"右") },
    };
    auto component = Make();
    for (const Case& c : cases) {
        // The two settings lie under different branches: the horizontal one under Global, the
        // vertical one under System/Global.
        SetJPathValue(L"jpath://KRLT/Veko/Global/ShowToolBarStatus", c.horizontal);
        SetJPathValue(L"jpath://KRLT/Veko/System/Global/ShowVerticalToolbarStatus", c.vertical);
        EXPECT_EQ(Ask(*component, 10000510), std::vector<Json::Value> { c.toolbars }) << &c - cases;
        // The pointer difference is the row's index, which names the failing case.
        EXPECT_EQ(Ask(*component, 10000512), std::vector<Json::Value> { c.vertical13 }) << &c - cases;
    }
}

// Sets the opposite of the defaults: three queries that answer Open on an empty tree now answer
// Close, and three that answered Close now answer Open. The values are written after the component
// is made, so it has to read them at each query.
TEST_F(FrameComponent, BarsSettingsAndCloudAnswerTheirStates)
{
    auto component = Make();
    SetJPathValue(L"jpath://KRLT/Veko/System/Global/NavigationBarShowStatus", Json::Value(16));
    SetJPathValue(L"jpath://KRLT/Veko/System/Global/ShowNavFunctionStatus", Json::Value(3));
    SetJPathValue(L"jpath://KRLT/Veko/Global/StateBarStatus", Json::Value(16));
    SetJPathValue(L"jpath://KRLT/Veko/Global/ZRCloud", Json::Value(true));
    FrameOptions::Values().frameTopmost = true;
    FrameOptions::Values().quoteGridLines = true;
    for (const std::uint32_t query : { 10000506u, 10000508u, 10000514u })
        EXPECT_EQ(Ask(*component, query), std::vector<Json::Value> { StateBody(L"Close") }) << query;
    for (const std::uint32_t query : { 10000516u, 10000520u, 10000602u })
        EXPECT_EQ(Ask(*component, query), std::vector<Json::Value> { StateBody(L"Open") }) << query;

    // trendFirst is still at its default here, so this shows that the tick chart wins when both
    // are set.
    FrameOptions::Values().tickChartFirst = true;
    EXPECT_EQ(Ask(*component, 10000522), std::vector<Json::Value> { StateBody(L"Flash") });
    FrameOptions::Values().tickChartFirst = false;
    // With neither chart chosen there is no state to name, so no message is posted at all.
    FrameOptions::Values().trendFirst = false;
    EXPECT_TRUE(Ask(*component, 10000522).empty());
}

// Looks at the raw centre call instead of using Ask, which returns only bodies and drops the
// handler.
TEST_F(FrameComponent, TheAnswerComesFromTheComponentsHandler)
{
    auto component = Make();
    component->OnVekoNotify(10000506, Json::Value(), Json::Value());
    ASSERT_FALSE(stage.normal->calls.empty());
    // The cast picks the component's handler base, whose address can differ from the component's
    // own when a class has several bases.
    EXPECT_EQ(stage.normal->calls.back().handler, static_cast<Veko::Interface::MsgHandlerI*>(component.get()));
}

}  // namespace
