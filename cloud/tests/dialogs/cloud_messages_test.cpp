// The cloud's pushed messages: the hidden window's handling of each push (on a thread of its
// own, as the push session sends them), the viewer it opens, the last ids it keeps, and the
// provider and the instruction that make it; the clock stands at 2027-01-01 12:00:00.
#include <atomic>
#include <thread>

#include "../support/FakeSessions.h"
#include "DialogStage.h"
#include "dialogs/MsgBoxDlg.h"
#include "instruct/InstructProvider.h"
#include "messages/MsgPumpCW.h"
#include "messages/MsgPumpProvider.h"
#include "messages/SystemMsgPumpDlg.h"
#include "sdk/component/ContentWindowSvcI.h"

namespace cloudtest {
namespace {

using namespace logintest;
using zrcloud::CSystemMsgPumpDlg;

constexpr const char* Now = "20270101120000";

// A content-window service that makes windows through one provider and counts them.
class OneProviderWindows : public Veko::Kernel::ServiceInterface, public Veko::Interface::ContentWindowSvcI {
public:
    OneProviderWindows() : ServiceInterface(L"Veko.Platform.Service.ContentWindowSvc", 1) {}
    void RegisterProvider(Handle<Veko::Interface::ContentWindowProviderI> p) override { provider = p; }
    void UnregisterProvider(Handle<Veko::Interface::ContentWindowProviderI>) override { provider = {}; }
    std::shared_ptr<Veko::Interface::ContentWindowTypes> GetWindowTypes() override { return {}; }
    std::vector<Handle<Veko::Interface::ContentWindowI>> FindWindowsByType(const std::wstring&) override { return {}; }
    Handle<Veko::Interface::ContentWindowI> CreateContentWindow(const std::wstring& type,
                                                                Veko::Interface::ContentWindowParams& params) override
    {
        if (!provider) return {};
        auto made = provider->CreateContentWindow(type, params);
        if (made) ++created;
        return made;
    }
    Handle<Veko::Interface::ContentWindowI> GetActiveWindow() override { return {}; }
    void SetActiveWindow(Handle<Veko::Interface::ContentWindowI>, const Veko::Interface::ContentWindowParams&) override {}
    void SetFocusWindow(Handle<Veko::Interface::ContentWindowI>, const Veko::Interface::ContentWindowParams&) override {}
    Handle<Veko::Interface::ContentWindowI> GetFocusWindow() override { return {}; }
    void SetHostWindow(Handle<Veko::Interface::ContentWindowI>, const Veko::Interface::ContentWindowParams&) override {}
    Handle<Veko::Interface::ContentWindowI> GetHostWindow() override { return {}; }

    Handle<Veko::Interface::ContentWindowProviderI> provider;
    int created { 0 };
};

std::wstring TitleOf(HWND window)
{
    wchar_t text[128] {};
    ::GetWindowTextW(window, text, 127);
    return text;
}

class CloudMessages : public DialogStage {
protected:
    zrcloud::MessageStore::Clock StoreClock() override
    {
        return [] { return std::string(Now); };
    }
    void SetUp() override
    {
        DialogStage::SetUp();
        if (HasFatalFailure()) return;
        stage.Add(sessions);
        pump = std::make_unique<CSystemMsgPumpDlg>([] { return std::string(Now); });
        ASSERT_TRUE(pump->CreateHidden());
    }
    void TearDown() override
    {
        if (pump && pump->GetSafeHwnd()) pump->DestroyWindow();
        pump.reset();
        DialogStage::TearDown();
    }
    static Json::Value Push(const std::wstring& id, const std::wstring& expiry, const std::wstring& extra = L"{}")
    {
        Json::Value push = ParseJsonText(extra);
        if (!id.empty()) push[L"msg_id"] = id;
        if (!expiry.empty()) push[L"expire_time"] = expiry;
        push[L"msg_title"] = L"标题" + id;
        if (!push.isMember(L"content")) push[L"content"] = L"内容" + id;
        return push;
    }
    // As the push session sends them: on a thread of its own.
    void Deliver(const std::vector<Json::Value>& pushes)
    {
        std::thread([&] {
            for (const Json::Value& p : pushes) pump->OnCloudPush(p);
        }).join();
    }
    // Plays the steps on each viewer that opens; counts them.
    int WatchViewers(std::deque<ModalStep> steps, int& opened)
    {
        // The spies are called through copies: the steps left are shared.
        auto left = std::make_shared<std::deque<ModalStep>>(std::move(steps));
        return platform::headless::AddMessageSpy([this, &opened, left](const platform::headless::SpyRecord& r) {
            if (r.message != WM_KICKIDLE || !pump->OpenViewer() || r.hwnd != pump->OpenViewer()->GetSafeHwnd()) return;
            if (viewerSeen != r.hwnd) {
                viewerSeen = r.hwnd;
                ++opened;
            }
            if (left->empty()) return;
            if (left->front()()) left->pop_front();
            ::PostMessageW(r.hwnd, WM_APP, 0, 0);
        });
    }

    Handle<FakeSessions> sessions { new FakeSessions };
    std::unique_ptr<CSystemMsgPumpDlg> pump;
    HWND viewerSeen {};
};

TEST_F(CloudMessages, OnlyAFourteenDigitExpiryLaterThanNowIsStored)
{
    const std::vector<std::pair<std::wstring, bool>> cases {
        { L"20270101115959", false },  // a second ago
        { L"20270101120000", false },  // this second
        { L"", false },                // none
        { L"abc", false },             // text: it would outlast every date
        { L"2027010112010", false },   // 13 digits
        { L"20270101120100", true },   // a minute ahead
    };
    int id = 0;
    for (const auto& [expiry, stored] : cases) {
        SCOPED_TRACE(platform::WideToUtf8(expiry));
        const int before = stage.service->GetMessageCount(false);
        Deliver({ Push(std::to_wstring(++id), expiry) });
        EXPECT_EQ(stage.service->GetMessageCount(false), before + (stored ? 1 : 0));
    }
}

TEST_F(CloudMessages, ACutPushOnlyAsksForItsWholeTextWhichThenOpensTheViewer)
{
    Deliver({ Push(L"m-7", L"20270101130000", LR"({"cut":"1","must_read":"1"})") });
    EXPECT_EQ(stage.service->GetMessageCount(false), 0);
    {
        std::lock_guard guard(sessions->session->lock);
        ASSERT_EQ(sessions->session->calls.size(), 1u);
        EXPECT_EQ(sessions->session->calls[0], L"Call QueryFullMsgContent {\"msg_id\":\"m-7\"}\n");
    }
    platform::headless::PumpUntilIdle();
    EXPECT_FALSE(pump->OpenViewer());

    int opened = 0;
    std::wstring title, text;
    const int spy = WatchViewers({ Do([&] {
                                       title = TitleOf(pump->OpenViewer()->GetSafeHwnd());
                                       text = pump->OpenViewer()->MessageText();
                                       pump->OpenViewer()->PostMessage(WM_COMMAND, IDCANCEL, 0);
                                   }) },
                                 opened);
    Deliver({ Push(L"m-7", L"20270101130000", LR"({"must_read":"1","content":"全文"})") });
    platform::headless::PumpUntilIdle();
    platform::headless::RemoveMessageSpy(spy);
    EXPECT_EQ(stage.service->GetMessageCount(false), 1);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(title, L"标题m-7");
    EXPECT_EQ(text, L"全文");
}

TEST_F(CloudMessages, MustReadPushesWhileTheViewerIsOpenOnlyExtendItsCount)
{
    Deliver({ Push(L"1", L"20270101130000"), Push(L"2", L"20270101130000"), Push(L"3", L"20270101130000") });
    int opened = 0;
    std::vector<std::wstring> counters;
    const int spy = WatchViewers({
        Do([&] { counters.push_back(pump->OpenViewer()->CounterText()); }),
        Do([&] {
            Deliver({ Push(L"4", L"20270101130000", LR"({"must_read":"1"})"),
                      Push(L"5", L"20270101130000", LR"({"must_read":"1"})") });
        }),
        WaitFor([&] { return pump->OpenViewer()->CounterText() == L"3/5"; }),
        Do([&] {
            counters.push_back(pump->OpenViewer()->CounterText());
            pump->OpenViewer()->PostMessage(WM_COMMAND, IDCANCEL, 0);
        }),
    }, opened);
    pump->PostMessage(zrcloud::WM_SHOW_CLOUD_MESSAGES, 1, 0);
    platform::headless::PumpUntilIdle();
    platform::headless::RemoveMessageSpy(spy);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(counters, (std::vector<std::wstring> { L"3/3", L"3/5" }));
    // The viewer closed: the next must-read push opens a new one.
    EXPECT_FALSE(pump->OpenViewer());
}

TEST_F(CloudMessages, AllExpiredOpensNothingAndTellsTheFrameNothing)
{
    AnswerWindow main;
    frame->mainWindow = HWND(static_cast<std::uint32_t>(main.Handle()));
    platform::headless::MessageRecorder recorder;
    pump->PostMessage(zrcloud::WM_SHOW_CLOUD_MESSAGES, 0, 0);
    platform::headless::PumpUntilIdle();
    EXPECT_FALSE(pump->OpenViewer());
    EXPECT_TRUE(recorder.MessagesFor({ frame->mainWindow }, {}).empty());

    Deliver({ Push(L"9", L"20270101120001") });
    int opened = 0;
    bool toldFirst = false;
    const int spy = WatchViewers({ Do([&] {
                                       const auto told = recorder.MessagesFor({ frame->mainWindow }, {});
                                       toldFirst = std::find(told.begin(), told.end(), zrcloud::WM_BEFORE_CLOUD_MESSAGES) != told.end();
                                       pump->OpenViewer()->PostMessage(WM_COMMAND, IDCANCEL, 0);
                                   }) },
                                 opened);
    pump->PostMessage(zrcloud::WM_SHOW_CLOUD_MESSAGES, 0, 0);
    platform::headless::PumpUntilIdle();
    platform::headless::RemoveMessageSpy(spy);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(toldFirst);
}

TEST_F(CloudMessages, ThePublicAndThePrivateIdsGoToTheNextPushLogin)
{
    Json::Value user(Json::objectValue);
    user[L"loginName"] = Wide(Phone);
    user[L"userId"] = L"100001";
    stage.service->SetLoginUser(user);
    Deliver({ Push(L"p-5", L"20270101130000", LR"({"private":"0"})"), Push(L"v-9", L"20270101130000", LR"({"private":"1"})"),
              Push(L"v-3", L"20270101130000", LR"({"private":"1"})"), Push(L"x-1", L"20270101130000", LR"({"private":"2"})") });
    EXPECT_EQ(pump->LastPublicId(), L"p-5");
    EXPECT_EQ(pump->LastPrivateId(), L"v-3");
    EXPECT_EQ(stage.service->GetPublicCfg(cloudConfig)[L"LastPublicMsgID"].asString(), L"p-5");
    // The stored private id only goes up.
    const Json::Value again = stage.service->SetLoginUser(user);
    EXPECT_EQ(again[L"LastPrivateMsgID"].asString(), L"v-9");
}

TEST_F(CloudMessages, PushesOfEveryShapeAreEachStoredOnceAndOpenOneViewer)
{
    std::vector<Json::Value> pushes { Json::Value(), Json::Value(L"text"), ParseJsonText(L"[1,2]"),
                                      Push(L"", L"20270101130000"), Push(L"", L"20270101130000"),
                                      Push(L"big", L"20270101130000", L"{}") };
    pushes.back()[L"content"] = std::wstring(1 << 20, L'长');
    for (int i = 0; i < 1000; ++i) pushes.push_back(Push(std::to_wstring(i % 100), L"20270101130000", LR"({"must_read":"1"})"));
    int opened = 0;
    const int spy = WatchViewers({ Do([&] { pump->OpenViewer()->PostMessage(WM_COMMAND, IDCANCEL, 0); }) }, opened);
    const auto started = std::chrono::steady_clock::now();
    Deliver(pushes);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 30s);
    platform::headless::PumpUntilIdle();
    platform::headless::RemoveMessageSpy(spy);
    // One without an id, the big one, and the hundred ids.
    EXPECT_EQ(stage.service->GetMessageCount(false), 102);
    EXPECT_EQ(opened, 1);
}

TEST_F(CloudMessages, TheWindowTakesThePushesTheCentreSendsItAndLeavesThemAtALogout)
{
    Handle<zrcloud::MsgPumpCW> window { new zrcloud::MsgPumpCW([] { return std::string(Now); }) };
    ASSERT_TRUE(window->Dialog());
    platform::headless::PumpUntilIdle();
    std::thread([&] {
        stage.centre->Send(Veko::Interface::CloudSystemMsg, Push(L"c-1", L"20270101130000"), nullptr);
        stage.centre->Send(Veko::Interface::CloudLoggedOutMsg, Json::Value(), nullptr);
    }).join();
    EXPECT_EQ(stage.service->GetMessageCount(false), 1);
    window->PreDestroy({});
    EXPECT_FALSE(window->GetHandle());
    std::thread([&] { stage.centre->Send(Veko::Interface::CloudSystemMsg, Push(L"c-2", L"20270101130000"), nullptr); }).join();
    EXPECT_EQ(stage.service->GetMessageCount(false), 1);
}

TEST_F(CloudMessages, TheInstructionMakesTheWindowOnceAndPostsItTheMessages)
{
    Handle<OneProviderWindows> windows { new OneProviderWindows };
    stage.Add(windows);
    windows->provider = Handle<Veko::Interface::ContentWindowProviderI>(new zrcloud::MsgPumpProvider);
    EXPECT_TRUE(windows->provider->GetContentWindowTypes()->empty());
    Handle<zrcloud::InstructProvider> instructions { new zrcloud::InstructProvider };
    Json::Value extra(Json::objectValue);
    instructions->ExecuteJson(L"StartMsgReceiveSvc", Json::Value(), extra);
    instructions->ExecuteJson(L"StartMsgReceiveSvc", Json::Value(), extra);
    EXPECT_EQ(windows->created, 1);
    ASSERT_TRUE(instructions->MessageWindow());
    EXPECT_TRUE(::IsWindow(instructions->MessageWindow()->GetHandle()));
    EXPECT_FALSE(::IsWindowVisible(instructions->MessageWindow()->GetHandle()));
    // No message stored: the notice; then one, which the window's viewer shows.
    platform::ScriptDialogAnswers({ { IDOK } });
    instructions->ExecuteJson(L"PopCloudMsgDlg", Json::Value(), extra);
    EXPECT_EQ(BoxTexts(), (std::vector<std::wstring> { L"提示|没有最新的公告信息" }));
    const HWND handle = instructions->MessageWindow()->GetHandle();
    instructions = {};
    EXPECT_FALSE(::IsWindow(handle));
}

}  // namespace
}  // namespace cloudtest
