// The chart component's start and stop against fake services, its relay of the trade notices
// (called from a worker thread, as the message centre calls it) and the answer box of an order
// cancellation, shown on the user-interface thread.
#include <gtest/gtest.h>

#include <thread>

#include "charts/component/ThisComponent.h"
#include "charts/component/WndBackGround.h"
#include "charts/component/ZRGraphCW.h"
#include "charts/component/ZRGraphInstruct.h"
#include "platform/headless.h"
#include "platform/sync.h"
#include "testing/GraphComponentKit.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace graph_component_test {

using Veko::Utility::Handle;
namespace hl = platform::headless;

// The instruction service, recording its providers.
class ProviderInstructSvc : public frametest::RecordingInstructSvc {
public:
    // Holds a handle to each provider, so one that the component has replaced stays alive until it
    // is withdrawn.
    std::vector<Handle<Veko::Interface::InstructProviderI>> providers;
    // Filled along with providers at registration, but not shortened when a provider is withdrawn.
    std::vector<Veko::Interface::InstructParams> options;
    void RegisterProvider(Handle<Veko::Interface::InstructProviderI> provider, const Veko::Interface::InstructParams& given) override
    {
        providers.push_back(provider);
        options.push_back(given);
    }
    void UnregisterProvider(Handle<Veko::Interface::InstructProviderI> provider, const Veko::Interface::InstructParams&) override
    {
        std::erase_if(providers, [&](const auto& known) { return known == provider; });
    }
};

// Has nothing but its name and version, which is enough for a registry to find it.
class DrawOrderStandIn : public Veko::Kernel::ServiceInterface {
public:
    DrawOrderStandIn() : ServiceInterface(zrgraph::DrawOrderServiceName, 1) {}
};

// A plain function, because the makers of the fixture are given as function addresses.
Handle<Veko::Interface::ServiceInterfaceI> MakeDrawOrderStandIn()
{
    return Handle<Veko::Interface::ServiceInterfaceI>(new DrawOrderStandIn);
}

// Wraps a record as the body of a trade answer, with RawContent either an array of one record or
// the record itself; the relay has to read both shapes.
Json::Value Answer(const Json::Value& record, bool asArray = true)
{
    Json::Value body(Json::objectValue);
    // RawContent does not exist yet; append turns the null value into an array.
    if (asArray) body[L"RawContent"].append(record);
    else body[L"RawContent"] = record;
    return body;
}

// The members are numbers written as text: "3" holds the function, "5" the key of the request and
// "2" the text to show. All three values are texts, and the relay depends on that for "3".
Json::Value Record(const wchar_t* function, const wchar_t* key = L"", const wchar_t* text = L"")
{
    Json::Value record(Json::objectValue);
    record[L"3"] = function;
    record[L"5"] = key;
    record[L"2"] = text;
    return record;
}

class GraphComponent : public testing::Test {
protected:
    GraphComponent()
    {
        // Records each text with the thread it came on instead of opening a box, so a test can
        // check where it would have been shown.
        zrgraph::SetCancelAnswerBoxForTesting([this](const std::wstring& text) {
            boxes.push_back({ text, GetCurrentThreadId() });
        });
    }
    ~GraphComponent() override
    {
        // Removed first, because the hook captures this fixture and must not be called once its
        // members are gone.
        zrgraph::SetCancelAnswerBoxForTesting(nullptr);
        if (component) component->Stop();
        // A loaded library keeps its background window for the process; each test's goes here.
        if (component) delete component->BackGroundWindow();
        // The handle is let go only after Stop and the deletion of the window, as both go through
        // the component.
        component = {};
        hl::PumpUntilIdle();
    }
    // The two services are added before Start, which looks for them and registers a provider with
    // each.
    void StartWithServices()
    {
        windows = stage.Add<frametest::RecordingContentWindowSvc>();
        instructs = stage.Add<ProviderInstructSvc>();
        component = Handle<zrgraph::ThisComponent>(new zrgraph::ThisComponent(stage.container));
        ASSERT_TRUE(component->Start());
    }
    // Delivered on a worker thread, as the centre delivers it.
    void Notify(std::uint32_t id, const Json::Value& body)
    {
        // The thread is joined at once, so the body stays valid while it is used and the notice
        // has been fully handled when Notify returns. Whatever was queued for the interface thread
        // still waits for a pump.
        std::thread worker([&] { component->OnVekoNotify(id, body, Json::Value()); });
        worker.join();
    }
    // Counts from the start of the test and is not reset, so a test with several notices compares
    // the count before and after.
    std::size_t Relayed() const { return stage.Posted(zrgraph::MsgTradeStateChanged).size(); }

    chartstest::GraphStage stage;
    // Only the first maker, the one for the order service, is given. The scope is declared after
    // the stage and before the component, so it is still in force when the component goes.
    chartstest::MakersScope makers { chartstest::RecordingMakers(), { &MakeDrawOrderStandIn, nullptr, nullptr } };
    Handle<frametest::RecordingContentWindowSvc> windows;
    Handle<ProviderInstructSvc> instructs;
    Handle<zrgraph::ThisComponent> component;
    std::vector<std::pair<std::wstring, DWORD>> boxes;
};

TEST_F(GraphComponent, StartRegistersBothProvidersTheServiceTheWindowAndTheNotices)
{
    StartWithServices();
    ASSERT_EQ(windows->providers.size(), 1u);
    EXPECT_EQ(windows->providers[0].get(), component->ContentWindowProvider());
    ASSERT_EQ(instructs->providers.size(), 1u);
    EXPECT_EQ(instructs->providers[0].get(), component->InstructProvider());
    EXPECT_EQ(instructs->options[0], (Veko::Interface::InstructParams { { L"AutoUpdate", L"true" } }));
    EXPECT_TRUE(stage.registry->GetAPI(zrgraph::DrawOrderServiceName, 1));
    // The order of the numbers is compared too, and Stop is expected to withdraw them in this same
    // order.
    EXPECT_EQ(stage.Registered(component.get(), "Register"),
              (std::vector<std::uint32_t> { 58007055, 58007056, 58007001, 58007057, 58007020, 58007154 }));

    zrgraph::CWndBackGround* background = component->BackGroundWindow();
    ASSERT_TRUE(background);
    const HWND hwnd = background->GetSafeHwnd();
    ASSERT_TRUE(IsWindow(hwnd));
    wchar_t text[32] {};
    GetWindowTextW(hwnd, text, 32);
    EXPECT_EQ(std::wstring(text), L"ZRKT-BGD");
    EXPECT_EQ(GetDlgCtrlID(hwnd), 500);
    // The mask keeps two style bits and expects one: the window is a child and is not visible.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & (WS_CHILD | WS_VISIBLE), WS_CHILD);

    // A second start replaces the providers and keeps the one window.
    const auto* first = component->ContentWindowProvider();
    ASSERT_TRUE(component->Start());
    // The recorder still holds the first provider, so its address cannot have been used again and
    // the comparison means a new object.
    EXPECT_NE(component->ContentWindowProvider(), first);
    EXPECT_EQ(component->BackGroundWindow(), background);
    // Start adds the new provider without withdrawing the old one, so the recorder now has both.
    EXPECT_EQ(windows->providers.size(), 2u);
}

// Each part of the start stands alone: a missing order maker or registry costs only what depends
// on it, and Start still returns true.
TEST_F(GraphComponent, WithoutTheOrderMakerOrAnyServiceStartStillSucceeds)
{
    // Takes the place of the fixture's makers until the test ends, this time with no maker for the
    // order service.
    chartstest::MakersScope noParts(chartstest::RecordingMakers());
    StartWithServices();
    EXPECT_FALSE(stage.registry->GetAPI(zrgraph::DrawOrderServiceName, 1));
    EXPECT_EQ(windows->providers.size(), 1u);
    EXPECT_EQ(instructs->providers.size(), 1u);
    EXPECT_TRUE(component->BackGroundWindow());
    EXPECT_EQ(stage.Registered(component.get(), "Register").size(), 6u);

    // No registry at all: no service is found, the rest runs.
    stage.container->UnregisterService(L"Veko.Platform.Service.APIMgr");
    const Handle<zrgraph::ThisComponent> bare(new zrgraph::ThisComponent(stage.container));
    EXPECT_TRUE(bare->Start());
    // Without a registry neither service can be found, so no provider is made; the background
    // window needs none of them.
    EXPECT_FALSE(bare->ContentWindowProvider());
    EXPECT_FALSE(bare->InstructProvider());
    EXPECT_TRUE(bare->BackGroundWindow());
    // Stop must also succeed when there is nothing to withdraw.
    EXPECT_TRUE(bare->Stop());
}

// Login, account and lock notices are relayed whatever their body. For 58007020 the body decides:
// without RawContent it is relayed, and with it only for the functions 56005 and 56006.
TEST_F(GraphComponent, TradeNoticesAreRelayedAsOneStateChange)
{
    StartWithServices();
    struct Case {
        std::uint32_t id;
        Json::Value body;
        std::size_t posts;
        const char* what;
    };
    Json::Value noRaw(Json::objectValue);
    noRaw[L"Other"] = 1;
    Json::Value numberFunction = Answer(Record(L"0"));
    // The right function in the wrong type: as a number it must not match, although the text
    // "56005" does.
    numberFunction[L"RawContent"][0u][L"3"] = 56005;
    Json::Value textRaw(Json::objectValue);
    textRaw[L"RawContent"] = L"56005";
    Json::Value emptyArray(Json::objectValue);
    emptyArray[L"RawContent"] = Json::Value(Json::arrayValue);
    const Case cases[] = {
        { 58007001, Json::Value(), 1, "a login" },
        { 58007055, Json::Value(), 1, "an account" },
        { 58007056, Json::Value(), 1, "a login state" },
        { 58007057, Json::Value(), 1, "a lock" },
        { 58007020, noRaw, 1, "no RawContent" },
        { 58007020, Json::Value(), 1, "a null body" },
        { 58007020, Answer(Record(L"56005")), 1, "56005" },
        { 58007020, Answer(Record(L"56006"), false), 1, "56006 as a record" },
        { 58007020, Answer(Record(L"6022", L"unknown")), 0, "6022" },
        { 58007020, Answer(Record(L"1234")), 0, "another function" },
        { 58007020, numberFunction, 0, "a number in 3" },
        { 58007020, textRaw, 0, "RawContent a text" },
        { 58007020, emptyArray, 0, "RawContent empty" },
        { 10000603, Json::Value(), 0, "not a trade notice" },
    };
    for (const Case& c : cases) {
        // Only the growth of the count is checked, since posts from earlier cases remain in it.
        const std::size_t before = Relayed();
        Notify(c.id, c.body);
        EXPECT_EQ(Relayed() - before, c.posts) << c.what;
    }
    // What is relayed carries no data, so a receiver learns that something changed but not what.
    EXPECT_TRUE(stage.Posted(zrgraph::MsgTradeStateChanged).back().isNull());
}

TEST_F(GraphComponent, APendingCancellationsAnswerIsShownOnTheInterfaceThreadOnce)
{
    StartWithServices();
    // Only a key that is pending makes an answer count; the relay test sends 6022 with an unknown
    // key and expects no post.
    stage.app.AddPendingCancel(L"K1");
    Notify(58007020, Answer(Record(L"6022", L"K1", L"")));
    hl::PumpUntilIdle();
    EXPECT_TRUE(boxes.empty()) << "an empty answer shows nothing";
    EXPECT_FALSE(stage.app.IsPendingCancel(L"K1")) << "but the key goes";

    stage.app.AddPendingCancel(L"K2");
    Notify(58007020, Answer(Record(L"6022", L"K2", L"撤单成功")));
    EXPECT_TRUE(boxes.empty()) << "not on the worker";
    hl::PumpUntilIdle();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, L"撤单成功");
    // The test's own thread does the pumping and so plays the interface thread; a box shown on the
    // worker would have another number.
    EXPECT_EQ(boxes[0].second, GetCurrentThreadId());
    EXPECT_FALSE(stage.app.IsPendingCancel(L"K2"));
    // The key was removed by the first answer, so the same notice now finds nothing pending.
    Notify(58007020, Answer(Record(L"6022", L"K2", L"撤单成功")));
    hl::PumpUntilIdle();
    EXPECT_EQ(boxes.size(), 1u) << "a second answer is ignored";
    // An answer to a cancellation goes to the box only and is never relayed as a state change.
    EXPECT_EQ(Relayed(), 0u);
}

TEST_F(GraphComponent, StopWithdrawsWhatStartRegistered)
{
    StartWithServices();
    auto* component_ = component.get();
    ASSERT_TRUE(component->Stop());
    EXPECT_TRUE(windows->providers.empty());
    EXPECT_TRUE(instructs->providers.empty());
    EXPECT_FALSE(component->ContentWindowProvider());
    EXPECT_FALSE(component->InstructProvider());
    EXPECT_FALSE(stage.registry->GetAPI(zrgraph::DrawOrderServiceName, 1));
    // The same six numbers as at the start; one left out would leave the component registered for
    // that notice.
    EXPECT_EQ(stage.Registered(component_, "Unregister"),
              (std::vector<std::uint32_t> { 58007055, 58007056, 58007001, 58007057, 58007020, 58007154 }));
}

// A registry that tells which services it was asked to withdraw.
class WithdrawalAPIMgr : public componenttest::CountingAPIMgr {
public:
    using CountingAPIMgr::CountingAPIMgr;
    // Plain pointers, used only for comparison. The list also shows how often a service was
    // withdrawn, which a lookup by name could not.
    std::vector<Veko::Interface::ServiceInterfaceI*> withdrawn;
    void UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI> service) override
    {
        withdrawn.push_back(service.get());
        // The base still does the removal, so the registry behaves as usual while it records.
        CountingAPIMgr::UnregisterAPI(service);
    }
};

TEST_F(GraphComponent, StopWithdrawsTheOrderServiceItRegisteredAndOnlyOnce)
{
    const Handle<WithdrawalAPIMgr> registry(new WithdrawalAPIMgr(*stage.container));
    // Done before the start, so that the component finds this registry and its withdrawals are
    // recorded.
    stage.container->RegisterService(L"Veko.Platform.Service.APIMgr", registry);
    StartWithServices();
    const auto ours = registry->GetAPI(zrgraph::DrawOrderServiceName, 1);
    ASSERT_TRUE(ours);
    // Another service under the same name meanwhile is not the one withdrawn.
    const Handle<Veko::Interface::ServiceInterfaceI> another = MakeDrawOrderStandIn();
    registry->RegisterAPI(another);
    ASSERT_TRUE(component->Stop());
    // The second Stop has nothing left to withdraw; the list below must hold our service exactly
    // once, and not the other one of the same name.
    ASSERT_TRUE(component->Stop());
    EXPECT_EQ(registry->withdrawn, (std::vector<Veko::Interface::ServiceInterfaceI*> { ours.get() }));
}

// The notice arrives on a worker thread, but the window may handle it only on its own thread, so
// it has to be queued in between.
TEST_F(GraphComponent, TheBackgroundWindowTakesTheCloudStateToItsThread)
{
    StartWithServices();
    zrgraph::CWndBackGround* background = component->BackGroundWindow();
    ASSERT_TRUE(background);
    Json::Value state(Json::objectValue);
    state[L"State"] = L"Open";
    std::thread worker([&] { background->OnVekoNotify(zrgraph::MsgCloudLoginState, state, Json::Value()); });
    worker.join();
    // The worker has finished, yet nothing is taken; that happens only when this thread pumps its
    // messages.
    EXPECT_EQ(background->NotifiesTaken(), 0);
    hl::PumpUntilIdle();
    EXPECT_EQ(background->NotifiesTaken(), 1);
    // Sent from the window's own thread this time, so the number alone is the reason that it is
    // not taken.
    background->OnVekoNotify(10000604, state, Json::Value());
    hl::PumpUntilIdle();
    EXPECT_EQ(background->NotifiesTaken(), 1) << "other numbers are not taken";
}

}  // namespace graph_component_test
