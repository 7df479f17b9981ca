// The cloud instructions and the small cloud dialogs: the nine records, the gates before the
// login dialog, the manual relogin notice, the binding prompt, and the message viewer's
// paging, each run as the frame runs them and played through headless input.
#include "../support/FakeSessions.h"
#include "DialogStage.h"
#include "dialogs/CloudTemplates.h"
#include "dialogs/DlgBindingTradeAccount.h"
#include "dialogs/MsgBoxDlg.h"
#include "instruct/InstructProvider.h"
#include "platform/format.h"
#include "sdk/util/JsonConvert.h"

namespace cloudtest {
namespace {

using namespace logintest;

constexpr const wchar_t* Edition = L"jpath://KRLP/Veko/Product/Info/ClientEdition";

std::wstring WindowText(HWND window)
{
    wchar_t text[128] {};
    ::GetWindowTextW(window, text, 127);
    return text;
}

// Clicks a control's centre after moving the held clock on, so that no two clicks make a
// double click.
ModalStep ClickItem(std::function<HWND()> item)
{
    return [item] {
        platform::headless::AdvanceClock(1000);
        const POINT p = CentreOf(item());
        platform::headless::Click(p.x, p.y);
        return true;
    };
}

class CloudInstructions : public DialogStage {
protected:
    void Run(const wchar_t* name)
    {
        Json::Value extra(Json::objectValue);
        provider->ExecuteJson(name, Json::Value(Json::objectValue), extra);
    }
    // Plays the steps on the first dialog titled `title` that the instruction opens.
    int Play(const std::wstring& title, std::deque<ModalStep> steps)
    {
        return PlayModalScript([title](HWND window) { return WindowText(window) == title; }, std::move(steps),
                               std::chrono::seconds(30));
    }
    static Json::Value Message(int id, const wchar_t* title, const wchar_t* content)
    {
        Json::Value m(Json::objectValue);
        m[L"msg_id"] = std::to_wstring(id);
        m[L"msg_title"] = title;
        m[L"content"] = content;
        m[L"expire_time"] = L"20991231000000";
        return m;
    }

    Handle<zrcloud::InstructProvider> provider { new zrcloud::InstructProvider };
};

TEST_F(CloudInstructions, OfferNineRecordsOnlyTheLastWithANameAndADescription)
{
    const auto records = provider->GetInstructs({});
    ASSERT_TRUE(records);
    std::vector<std::wstring> names;
    for (const auto& record : *records) {
        names.push_back(record.at(L"Instruct"));
        EXPECT_EQ(record.at(L"Searchable"), L"false");
        const bool last = names.size() == 9;
        EXPECT_EQ(record.at(L"Name"), last ? L"云Token令牌过期" : L"");
        EXPECT_EQ(record.at(L"Description"), last ? L"云Token令牌过期" : L"");
    }
    EXPECT_EQ(names, (std::vector<std::wstring> { L"PopZRCloudDlg", L"PopRegisterCloudDlg", L"PopChangeCloudPwdDlg",
                                                   L"PopQueryBindingDlg", L"PopCloudAccountMgrDlg", L"PopCloudMsgDlg",
                                                   L"PopCloudSvcDlg", L"StartMsgReceiveSvc",
                                                   L"RequireManualReloginCloud" }));
    EXPECT_TRUE(provider->Execute(L"PopZRCloudDlg", {}, {}).isNull());
}

TEST_F(CloudInstructions, TheLoginOpensOnlyPastTheEditionAndTheSeatGroupsCloud)
{
    struct Case {
        const char* name;
        int edition;
        bool cloudConfigured;
        std::vector<std::wstring> boxes;
        bool opens;
    };
    const std::vector<Case> cases {
        { "the combined edition without a trade login", 1, true, { L"提示|您使用的为综合版客户端，请先登录交易！" }, false },
        { "a seat group without a cloud", 0, false, { L"提示|未开启云服务，请联系您开户的期货公司。" }, false },
        { "edition 0 and the first seat group's cloud", 0, true, {}, true },
    };
    const Json::Value groups = sim::cloud::SeatConfigFile({ server->Port(), server->MsgPort() })[L"SeatGroups"];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ClearDialogAnswers();
        platform::ScriptDialogAnswers({ { IDOK } });
        stage.container->SetStoredJPath(Edition, Json::Value(c.edition));
        std::vector<Json::Value> seats;
        for (Json::Value g : groups) {
            if (!c.cloudConfigured) g.removeMember(L"CloudCfg");
            seats.push_back(g);
        }
        stage.seats->Set(seats);
        bool opened = false;
        const int spy = Play(L"汀澜云登录", { Do([&] {
                                 opened = true;
                                 ::PostMessageW(::GetActiveWindow(), WM_COMMAND, IDCANCEL, 0);
                             }) });
        Run(L"PopZRCloudDlg");
        platform::headless::RemoveMessageSpy(spy);
        EXPECT_EQ(BoxTexts(), c.boxes);
        EXPECT_EQ(opened, c.opens);
    }
}

TEST_F(CloudInstructions, TheReloginNoticeLogsOutKeepingTheSessionAndOpensTheLogin)
{
    Handle<FakeSessions> sessions { new FakeSessions };
    stage.Add(sessions);
    bool noticeShown = false;
    const int spy = Play(L"提示", {
        Do([&] { noticeShown = ::IsWindowVisible(::GetActiveWindow()) != FALSE; }),
        ClickItem([] { return ::GetDlgItem(::GetActiveWindow(), zrcloud::IDC_RELOGIN_BUTTON); }),
    });
    Run(L"RequireManualReloginCloud");
    platform::headless::RemoveMessageSpy(spy);
    EXPECT_TRUE(noticeShown);
    {
        std::lock_guard guard(sessions->session->lock);
        ASSERT_EQ(sessions->session->calls.size(), 1u);
        const Json::Value options = ParseJsonText(sessions->session->calls[0].substr(7));
        EXPECT_EQ(options[L"DestroyMsgSession"], Json::Value(false));
        EXPECT_EQ(options[L"UnsubscribePrivateMsg"], Json::Value(true));
    }
    EXPECT_TRUE(sessions->destroyed.empty());
    EXPECT_TRUE(stage.heard->WaitFor(Veko::Interface::CloudLoggedOutMsg, 1, 10s));
    const auto runs = instructions->Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].name, L"PopZRCloudDlg");
    EXPECT_FALSE(runs[0].extra.isMember(L"CallLater"));
}

TEST_F(CloudInstructions, TheBindingPromptStaysOnItsOkAndClosesOnCancel)
{
    bool openAfterOk = false;
    std::wstring question;
    HWND prompt {};
    const int spy = Play(L" 提示", {
        Do([&] { prompt = ::GetActiveWindow(); }),
        ClickItem([&] { return ::GetDlgItem(prompt, zrcloud::IDC_BINDING_OK); }),
        Do([] {}),
        Do([&] { openAfterOk = ::IsWindowVisible(prompt) != FALSE; }),
        ClickItem([&] { return ::GetDlgItem(prompt, zrcloud::IDC_BINDING_CANCEL); }),
    });
    Run(L"PopQueryBindingDlg");
    platform::headless::RemoveMessageSpy(spy);
    EXPECT_TRUE(prompt);
    EXPECT_TRUE(openAfterOk);
    EXPECT_FALSE(::IsWindow(prompt));
}

TEST_F(CloudInstructions, TheViewerPagesNewestFirstAndCountsMessagesThatCome)
{
    for (int i = 0; i < 3; ++i)
        stage.service->AddMessages(Message(i + 1, platform::FormatW(L"标题%d", i).c_str(),
                                           platform::FormatW(L"内容%d", i).c_str()));
    zrcloud::CMsgBoxDlg viewer;
    struct Seen {
        int shown;
        std::wstring counter;
        std::wstring text;
        std::wstring title;
        bool previous;
        bool next;
    };
    std::vector<Seen> seen;
    const auto keep = [&] {
        seen.push_back({ viewer.ShownIndex(), viewer.CounterText(), viewer.MessageText(), WindowText(viewer.GetSafeHwnd()),
                         ::IsWindowEnabled(viewer.PreviousButton().GetSafeHwnd()) != FALSE,
                         ::IsWindowEnabled(viewer.NextButton().GetSafeHwnd()) != FALSE });
        return true;
    };
    const auto previous = ClickItem([&] { return viewer.PreviousButton().GetSafeHwnd(); });
    std::deque<ModalStep> steps { keep };
    for (int i = 0; i < 3; ++i) {
        steps.push_back(previous);
        steps.push_back(Do([] {}));
        steps.push_back(keep);
    }
    steps.insert(steps.end(), {
        ClickItem([&] { return viewer.NextButton().GetSafeHwnd(); }), Do([] {}), Do([] {}), keep,
        ClickItem([&] { return viewer.NextButton().GetSafeHwnd(); }), Do([] {}), Do([] {}), keep,
        Do([&] {
            stage.service->AddMessages(Message(4, L"标题3", L"内容3"));
            stage.service->AddMessages(Message(5, L"标题4", L"内容4"));
            viewer.PostMessage(zrcloud::WM_CLOUD_NEW_MESSAGES, 0, 0);
        }),
        Do([] {}), keep,
        Do([&] { viewer.PostMessage(WM_COMMAND, zrcloud::IDC_MESSAGE_CLOSE, 0); }),
    });
    EXPECT_EQ(RunModalScript(viewer, steps, std::chrono::seconds(30)), IDCANCEL);
    ASSERT_EQ(seen.size(), 7u);
    const std::vector<std::tuple<int, std::wstring, std::wstring, bool, bool>> expected {
        { 2, L"3/3", L"内容2", true, false },  // opens on the newest
        { 1, L"2/3", L"内容1", true, true },
        { 0, L"1/3", L"内容0", false, true },
        { 0, L"1/3", L"内容0", false, true },  // a third click on the disabled button
        { 1, L"2/3", L"内容1", true, true },
        { 2, L"3/3", L"内容2", true, false },
        { 2, L"3/5", L"内容2", true, true },   // two more came: the shown one stays
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& [shown, counter, text, previousOn, nextOn] = expected[i];
        EXPECT_EQ(seen[i].shown, shown);
        EXPECT_EQ(seen[i].counter, counter);
        EXPECT_EQ(seen[i].text, text);
        EXPECT_EQ(seen[i].title, L"标题" + text.substr(2));
        EXPECT_EQ(seen[i].previous, previousOn);
        EXPECT_EQ(seen[i].next, nextOn);
    }
}

TEST_F(CloudInstructions, MessagesWithoutTheWindowOrWithoutAnyShowTheNotice)
{
    platform::ScriptDialogAnswers({ { IDOK } });
    Run(L"PopCloudMsgDlg");
    EXPECT_EQ(BoxTexts(), (std::vector<std::wstring> { L"提示|没有最新的公告信息" }));
    // No provider makes the background windows yet: the handles stay empty and are tried again.
    Run(L"StartMsgReceiveSvc");
    Run(L"StartMsgReceiveSvc");
    EXPECT_FALSE(provider->MessageWindow());
    EXPECT_FALSE(provider->TipsWindow());
}

}  // namespace
}  // namespace cloudtest
