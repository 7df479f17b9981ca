// The tools component's start and stop: what it registers and in which order, the browser's
// data folders, the collector, the keyboard wizard's popup, and its handling of the alarm-switch
// query and of option changes.
#include "ToolsStage.h"

#include "platform/web.h"
#include "sdk/component/AlarmSvcI.h"
#include "sdk/component/SearchUII.h"
#include "sdk/component/VekoToolsI.h"
#include "sdk/component/ZRToolsI.h"
#include "tools/search/DlgSmartKeyBoard.h"
#include "tools/search/SearchUIInterface.h"
#include "tools/shell/ThisComponent.h"
#include "tools/shell/UserGuideWindow.h"
#include "tools/shell/ZRToolsCW.h"
#include "tools/shell/ZRToolsInstruct.h"
#include "tools/shell/ZRToolsInterface.h"

namespace {

using toolstest::Handle;
using toolstest::ToolsStage;
using Collector = toolstest::FakeToolWindow<zrtools::CollectorWindow>;

// The collectors the slot made, with what reached them.
struct CollectorRecord {
    int made { 0 };
    int starts { 0 };
    int stops { 0 };
};
// Global because the maker is a plain function and has no other place to record to.
CollectorRecord g_collectors;

class CountingCollector : public Collector {
public:
    void StartCollecting() override { ++g_collectors.starts; }
    void StopCollecting() override { ++g_collectors.stops; }
};

zrtools::CollectorWindow* MakeCollector()
{
    ++g_collectors.made;
    return new CountingCollector();
}

// Present in the registry under this name just so that a test can see Stop withdraw it; it handles
// no keys.
class VekoTools : public Veko::Kernel::ServiceInterface, public Veko::Interface::VekoToolsI {
public:
    VekoTools() : ServiceInterface(L"Veko.Platform.Service.VekoTools", 1) {}
    int HandleKeyMessage(MSG*) override { return 0; }
};

class ComponentStage : public ToolsStage {
protected:
    ComponentStage()
    {
        g_collectors = {};
        zrtools::ToolsMakers makers = zrtools::GetToolsMakers();
        // Replaced before any test calls Start, since Start is what makes the collector.
        makers.collector = &MakeCollector;
        zrtools::SetToolsMakers(makers);
    }
    ~ComponentStage() override
    {
        // Covers a test that leaves early through a failed assertion. It runs before the base
        // stage is torn down, so the component can still reach the services it has to withdraw
        // from.
        if (started) component->Stop();
    }

    void Start()
    {
        // A failed assertion returns from this helper alone, not from the test. The flag then
        // stays false and the destructor does not stop a component that never started.
        ASSERT_TRUE(component->Start());
        started = true;
    }
    void Stop()
    {
        ASSERT_TRUE(component->Stop());
        started = false;
    }
    // What the component posted on the normal centre.
    std::vector<componenttest::CentreCall> Posts() const
    {
        std::vector<componenttest::CentreCall> posts;
        // rfind with position 0 matches only at the start of the text, so this keeps the
        // operations whose name begins with "Post".
        for (const auto& call : centre->calls)
            if (call.operation.rfind("Post", 0) == 0) posts.push_back(call);
        return posts;
    }
    // The conversion gives the address of the handler base, the form in which the centre records a
    // sender, so the two can be compared directly.
    Veko::Interface::MsgHandlerI* Handler() { return component.get(); }

    Handle<zrtools::ThisComponent> component { new zrtools::ThisComponent(container) };
    bool started { false };
};

TEST_F(ComponentStage, BrowserFoldersLieInTheUserFolderElseBesideTheProgram)
{
    const std::wstring program = platform::GetProgramFolder();
    // With a user manager that names a folder, the root is that folder plus a slash. An empty
    // folder name counts the same as no manager: both fall back to the program folder.
    const struct {
        bool userManager;
        std::wstring dataFolder;
        std::wstring root;
    } cases[] = {
        { true, L"/data/用户", L"/data/用户/" },
        { true, L"", program + L"/" },
        { false, L"", program + L"/" },
    };
    for (const auto& c : cases) {
        Handle<frametest::FakeUserMgrSvc> users;
        if (c.userManager) {
            users = Add<frametest::FakeUserMgrSvc>();
            users->dataFolder = c.dataFolder;
        }
        // A component of its own for each row, because the folders are set by Start; the fixture's
        // component stays unstarted here.
        Handle<zrtools::ThisComponent> made(new zrtools::ThisComponent(container));
        ASSERT_TRUE(made->Start());
        const auto folders = platform::web::GetBrowserDataFolders();
        EXPECT_EQ(folders.cache, c.root + L"cefcache") << c.dataFolder;
        EXPECT_EQ(folders.storage, c.root + L"userstorage") << c.dataFolder;
        ASSERT_TRUE(made->Stop());
        // The folders are emptied by Stop, so the next row cannot pass on values left over from
        // this one.
        EXPECT_EQ(platform::web::GetBrowserDataFolders().cache, L"") << "the browsers ended";
        // Taken out again so that the last row really runs without a user manager.
        if (users) Remove(users);
    }
}

TEST_F(ComponentStage, StartRegistersInOrderAndTheServicesAnswerAsTheirInterfaces)
{
    Start();
    // A plus marks a registration. The comparison is exact, so a changed order, an extra entry or
    // a missing one fails.
    const std::vector<std::wstring> expected { L"+instructions AutoUpdate=true",
                                               L"+Veko.Platform.Service.ZRTools",
                                               L"+Veko.Platform.Service.AlarmMgr",
                                               L"+Veko.Platform.Service.AlarmSvc",
                                               L"+Veko.Platform.Service.SearchUIInterface", L"+windows",
                                               L"+Veko.Platform.Service.LogUISvc" };
    EXPECT_EQ(log, expected);
    // The cast shows that the object behind the name really implements the interface, which the
    // log of names cannot tell.
    EXPECT_TRUE(Handle<Veko::Interface::AlarmMgrI>::DynamicCast(registry->GetAPI(L"Veko.Platform.Service.AlarmMgr", 1)));
    EXPECT_TRUE(Handle<Veko::Interface::AlarmSvcI>::DynamicCast(registry->GetAPI(L"Veko.Platform.Service.AlarmSvc", 1)));

    const auto tools = Handle<zrtools::ZRToolsInterface>::DynamicCast(registry->GetAPI(zrtools::ZRToolsServiceName, 1));
    ASSERT_TRUE(tools);
    EXPECT_EQ(tools->GetProperties(), (std::map<std::wstring, std::wstring> { { L"Text", L"报价牌" } }));
    EXPECT_EQ(tools->GetFullName(), L"Veko.Platform.Service.ZRTools.1");
    EXPECT_TRUE(Handle<Veko::Interface::ZRToolsI>::DynamicCast(registry->GetAPI(zrtools::ZRToolsServiceName, 1)));
    EXPECT_TRUE(Handle<Veko::Interface::SearchUII>::DynamicCast(registry->GetAPI(zrtools::SearchUIServiceName, 1)));

    ASSERT_EQ(instructions->providers.size(), 1u);
    // Compares addresses: what was registered must be the very provider the component holds, since
    // Stop has to withdraw the same one.
    EXPECT_EQ(instructions->providers[0].get(), component->InstructProvider());
    ASSERT_EQ(windows->providers.size(), 1u);
    EXPECT_EQ(windows->providers[0].get(), component->ContentWindowProvider());

    // Collected in call order, so a message registered twice or out of turn would show.
    std::vector<std::uint32_t> registered;
    for (const auto& call : centre->calls)
        if (call.operation == "Register") registered.push_back(call.msgId);
    EXPECT_EQ(registered, (std::vector<std::uint32_t> { 58007042, 58007041, 58007103, 58007118, 10000702, 10000704 }));

    EXPECT_EQ(g_collectors.made, 1);
    EXPECT_EQ(g_collectors.starts, 1);
    ASSERT_TRUE(app.Collector());
    EXPECT_EQ(zrtools::CZRToolsApp::Instance(), &app);
}

TEST_F(ComponentStage, WithoutTheContentWindowServiceOnlyTheInstructionsAndTheCollectorStart)
{
    // Has to happen before Start, which decides then what to register.
    Remove(windows);
    Start();
    EXPECT_EQ(log, (std::vector<std::wstring> { L"+instructions AutoUpdate=true" })) << "no trade log either";
    EXPECT_FALSE(registry->GetAPI(zrtools::ZRToolsServiceName, 1));
    EXPECT_FALSE(registry->GetAPI(zrtools::SearchUIServiceName, 1));
    EXPECT_FALSE(component->ContentWindowProvider());
    // The collector leaves no entry in the log, so its start is checked through the counters.
    EXPECT_EQ(g_collectors.made, 1);
    EXPECT_EQ(g_collectors.starts, 1);
}

TEST_F(ComponentStage, StopWithdrawsWhatStartRegisteredAndLeavesTheToolsServiceAlone)
{
    // The second pass adds the VekoTools service; Stop withdraws it as well when it is there, and
    // its entry then stands between the alarm services and the log service.
    for (const bool vekoToolsThere : { false, true }) {
        SCOPED_TRACE(vekoToolsThere);
        Handle<VekoTools> vekoTools;
        if (vekoToolsThere) vekoTools = Add<VekoTools>();
        Handle<zrtools::ThisComponent> made(new zrtools::ThisComponent(container));
        ASSERT_TRUE(made->Start());
        // Read before Stop, because the provider that leads to the window is gone afterwards.
        const HWND guide = made->InstructProvider()->GuideWindow().GetSafeHwnd();
        ASSERT_TRUE(::IsWindow(guide));
        // Drops the entries made by Start, leaving those of Stop to compare.
        log.clear();

        ASSERT_TRUE(made->Stop());
        std::vector<std::wstring> expected { L"-Veko.Platform.Service.AlarmMgr", L"-Veko.Platform.Service.AlarmSvc" };
        if (vekoToolsThere) expected.push_back(L"-Veko.Platform.Service.VekoTools");
        expected.insert(expected.end(), { L"-Veko.Platform.Service.LogUISvc", L"-Veko.Platform.Service.SearchUIInterface",
                                          L"-windows", L"-instructions" });
        EXPECT_EQ(log, expected);
        EXPECT_TRUE(registry->GetAPI(zrtools::ZRToolsServiceName, 1));
        EXPECT_FALSE(made->InstructProvider());
        EXPECT_FALSE(::IsWindow(guide)) << "the user-guide window goes with its provider";
        // The counters are not reset between the passes, so the second one expects the sum of
        // both.
        EXPECT_EQ(g_collectors.stops, vekoToolsThere ? 2 : 1);
        EXPECT_FALSE(app.Collector());
        // Goes through each message identifier that was ever registered and requires that no
        // handler is left for it. The calls add up over the passes, so the second pass checks the
        // first one's identifiers again.
        bool unregisteredAll = true;
        for (const auto& call : centre->calls)
            if (call.operation == "Register" && !centre->registered[call.msgId].empty()) unregisteredAll = false;
        EXPECT_TRUE(unregisteredAll);
        // Stop leaves this service in place, so it is removed by hand before the next pass
        // registers its own. The qualified name calls this class's version directly, past any
        // override.
        registry->CountingAPIMgr::UnregisterAPI(registry->GetAPI(zrtools::ZRToolsServiceName, 1));
        if (vekoTools) Remove(vekoTools);
    }
}

TEST_F(ComponentStage, StopClosesTheKeyboardWizardsPopupWithoutAnAnswer)
{
    Start();
    const auto found = Handle<zrtools::SearchUIInterface>::DynamicCast(registry->GetAPI(zrtools::SearchUIServiceName, 1));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetProperties().at(L"Text"), L"搜所界面");

    CWnd page;
    page.CreateEx(0, AfxDefaultWndClass(), L"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, HWND(), HMENU());
    ::SetFocus(page.GetSafeHwnd());
    // A typed letter as the page would receive it; the result 1 below means the wizard took the
    // key and its popup is open.
    MSG msg {};
    msg.hwnd = page.GetSafeHwnd();
    msg.message = WM_CHAR;
    msg.wParam = L'a';
    // Static so that the lambda can count without a capture and still convert to a plain function
    // pointer. A static is initialised once, hence the separate reset for repeated runs.
    static int answers = 0;
    answers = 0;
    const auto countAnswer = [](void*, const Veko::Interface::SearchResult&) { ++answers; };
    ASSERT_EQ(found->OnKeyMessage(page.GetSafeHwnd(), &msg, nullptr, nullptr, countAnswer), 1);
    ASSERT_TRUE(found->Popup());
    // Kept as a plain handle, because the popup object can no longer be asked after Stop.
    const HWND popup = found->Popup()->GetSafeHwnd();

    Stop();
    EXPECT_FALSE(::IsWindow(popup));
    // The handle in found keeps the service alive after it is withdrawn, so it can still be asked
    // for its popup.
    EXPECT_EQ(found->Popup(), nullptr);
    EXPECT_EQ(answers, 0);
    EXPECT_FALSE(registry->GetAPI(zrtools::SearchUIServiceName, 1));
    page.DestroyWindow();
}

TEST_F(ComponentStage, TheAlarmSwitchQueryIsNotAnsweredWithoutAnAlarmManager)
{
    zrtools::ToolsMakers makers = zrtools::GetToolsMakers();
    // Emptied before Start, so that no alarm manager is made and registered.
    makers.alarmMgr = nullptr;
    zrtools::SetToolsMakers(makers);
    Start();
    // Start makes calls of its own on the centre; clearing them leaves just the reaction to the
    // query.
    centre->calls.clear();
    component->OnVekoNotify(Veko::Interface::MsgQueryAlarmSwitch, Json::Value(), Json::Value());
    EXPECT_TRUE(Posts().empty());
}

TEST_F(ComponentStage, TheAlarmSwitchQueryIsAnsweredByTheManagersSwitchAndNotToTheComponentItself)
{
    Start();
    const auto alarms = Handle<Veko::Interface::AlarmMgrI>::DynamicCast(registry->GetAPI(L"Veko.Platform.Service.AlarmMgr", 1));
    ASSERT_TRUE(alarms);
    for (const bool on : { true, false }) {
        alarms->SetAlarmSwitch(on);
        // Cleared after the switch is set, so that anything recorded by the switching is not taken
        // for the answer.
        centre->calls.clear();
        component->OnVekoNotify(Veko::Interface::MsgQueryAlarmSwitch, Json::Value(), Json::Value());
        const auto posts = Posts();
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts[0].msgId, Veko::Interface::MsgAlarmSwitch);
        // The answer has a single member, State, with the text Open for on and Close for off.
        EXPECT_EQ(posts[0].payload.getMemberNames(), std::vector<std::wstring> { L"State" });
        EXPECT_EQ(posts[0].payload[L"State"].asString(), on ? L"Open" : L"Close");
        EXPECT_EQ(posts[0].handler, Handler()) << "the component is the sender, so its own handler skips it";
    }

    // Unlike the answer above, this post names no handler and carries a null payload.
    centre->calls.clear();
    component->PostConditionOrdersChanged();
    ASSERT_EQ(Posts().size(), 1u);
    EXPECT_EQ(Posts()[0].msgId, Veko::Interface::MsgConditionOrdersChanged);
    EXPECT_TRUE(Posts()[0].payload.isNull());
    EXPECT_EQ(Posts()[0].handler, nullptr);
}

TEST_F(ComponentStage, AnOptionChangeMakesTheUserGuideSwitchFollowTheOption)
{
    const auto options = Add<frametest::RecordingOptionSvc>();
    Start();
    EXPECT_TRUE(zrtools::IsUserGuideOn()) << "absent means on";
    // Begins with off because the switch is on by default, and each value differs from the one
    // before. The check that the switch has not moved yet needs this: a repeated value would
    // already match.
    for (const bool on : { false, true, false }) {
        options->tree[L"用户引导启用"] = on;
        component->OnVekoNotify(Veko::Interface::MsgGlobalOptionChanged, Json::Value(), Json::Value());
        EXPECT_NE(zrtools::IsUserGuideOn(), on) << "the switch follows on the user-interface thread";
        // Runs the queued work; until then the notification has changed nothing.
        platform::headless::PumpUntilIdle();
        EXPECT_EQ(zrtools::IsUserGuideOn(), on);
    }
    // The last round left the switch off, so an option that is now absent must turn it on again.
    options->tree = Json::Value(Json::objectValue);
    component->OnVekoNotify(Veko::Interface::MsgGlobalOptionChanged, Json::Value(), Json::Value());
    platform::headless::PumpUntilIdle();
    EXPECT_TRUE(zrtools::IsUserGuideOn());

    Stop();
    // The switch is on at this point, so an off option that still took effect after Stop would be
    // noticed.
    options->tree[L"用户引导启用"] = false;
    component->OnVekoNotify(Veko::Interface::MsgGlobalOptionChanged, Json::Value(), Json::Value());
    platform::headless::PumpUntilIdle();
    EXPECT_TRUE(zrtools::IsUserGuideOn()) << "no user-guide window after the stop";
}

}  // namespace
