// The login's instructions, with the real login service over fakes of the session manager and
// the frame; the login dialog is played by the dialog runner.
#include <gtest/gtest.h>

#include "../support/LoginStage.h"
#include "component/ThisComponent.h"
#include "instruct/InstructProvider.h"
#include "platform/windlg.h"
#include "sdk/component/UIFrameI.h"
#include "service/LoginDialogRunner.h"
#include "service/LoginInterface.h"

namespace {

using namespace logintest;
using Veko::Login::InstructProvider;
using Veko::Login::LoginInterface;

class Frame : public Veko::Kernel::ServiceInterface, public Veko::Interface::UIFrameI {
public:
    Frame() : ServiceInterface(L"Veko.Platform.Service.UIFrame", 1) {}
    void RunMainFrame(const std::map<std::wstring, std::wstring>&) override {}
    void PostDeferredCall(std::uint32_t) override {}
    HWND GetMainWnd() override { return main.Handle(); }
    ReportWindow main;
};

class Instructions : public LoginStage {
protected:
    Instructions()
    {
        AddEverything();
        service->OnStart();
        Add(service);
        platform::ClearDialogAnswers();
        Veko::Login::SetLoginDialogRunner([this](LoginInterface&, const Json::Value& parameter) {
            shown.push_back(parameter);
            journalAtDialog = sessions->Journal();
            return INT_PTR(IDCANCEL);
        });
    }
    ~Instructions() override
    {
        Veko::Login::SetLoginDialogRunner({});
        platform::ClearDialogAnswers();
        service->OnStop();
    }
    void Run(const std::wstring& name, const Veko::Interface::InstructParams& params = {})
    {
        EXPECT_TRUE(provider.Execute(name, params, {}).isNull());
    }
    std::size_t Boxes() { return platform::ShownMessageBoxes().size(); }

    Handle<Veko::Login::ThisComponent> component { new Veko::Login::ThisComponent(Handle<Veko::Interface::ContainerI>(container.get())) };
    Handle<LoginInterface> service { new LoginInterface };
    InstructProvider provider;
    std::vector<Json::Value> shown;
    std::vector<std::wstring> journalAtDialog;
};

TEST_F(Instructions, OffersFourSearchableRecords)
{
    const auto records = provider.GetInstructs({});
    ASSERT_TRUE(records);
    const std::vector<std::vector<std::wstring>> expected = {
        { L"QuoteLoginUI", L"行情登录", L"我不得不说这样的耦合真是太糟糕了" },
        { L"QuoteLogin", L"行情登录", L"呼叫行情登录界面。" },
        { L"QuoteLogout", L"行情登出", L"行情登出" },
        { L"ShowQuoteModifyPwdDlg", L"行情密码修改", L"行情密码修改" },
    };
    ASSERT_EQ(records->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& record = (*records)[i];
        EXPECT_EQ(record.size(), 4u);
        EXPECT_EQ(record.at(L"Instruct"), expected[i][0]);
        EXPECT_EQ(record.at(L"Name"), expected[i][1]);
        EXPECT_EQ(record.at(L"Searchable"), L"true");
        EXPECT_EQ(record.at(L"Description"), expected[i][2]);
    }
    Json::Value extra(L"kept");
    provider.ExecuteJson(L"QuoteLoginUI", Json::Value(), extra);
    EXPECT_EQ(extra, Json::Value(L"kept"));
    EXPECT_TRUE(shown.empty());
}

TEST_F(Instructions, LoginUiDisconnectsThenShowsTheDialogAsARelogin)
{
    const auto session = sessions->Session();
    Run(L"QuoteLoginUI", { { L"From", L"Menu" }, { L"Page", L"7" } });
    ASSERT_EQ(shown.size(), 1u);
    Json::Value expected(Json::objectValue);
    expected[L"From"] = L"Menu";
    expected[L"Page"] = L"7";
    expected[L"Relogin"] = true;
    EXPECT_EQ(shown[0], expected);
    ASSERT_FALSE(journalAtDialog.empty());
    EXPECT_EQ(journalAtDialog.back(), L"DestroySession S1");
    EXPECT_EQ(session->logouts.load(), 1);
    EXPECT_TRUE(logger.Has(L"行情|手动断开指令"));
    EXPECT_NE(std::find(logger.lines.begin(), logger.lines.end(), L"1000 10 5 行情登录组件 行情|手动断开指令"), logger.lines.end());

    // Without a session the disconnect still comes first, and the dialog still shows.
    Run(L"QuoteLoginUI");
    ASSERT_EQ(shown.size(), 2u);
    Json::Value relogin(Json::objectValue);
    relogin[L"Relogin"] = true;
    EXPECT_EQ(shown[1], relogin);
}

TEST_F(Instructions, LoginShowsTheDialogOnlyWithoutAQuoteSession)
{
    sessions->Session();
    Run(L"QuoteLogin", { { L"a", L"1" } });
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(sessions->Journal().size(), 1u);

    Remove(sessions);
    sessions = Handle<FakeSessionMgr>(new FakeSessionMgr);
    Add(sessions);
    Run(L"QuoteLogin", { { L"a", L"1" } });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0][L"a"], Json::Value(L"1"));
    EXPECT_EQ(shown[0][L"Relogin"], Json::Value(false));

    Remove(sessions);
    Run(L"QuoteLogin");
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(Instructions, LogoutAsksFirstAndCancelChangesNothing)
{
    const Handle<Frame> frame(new Frame);
    Add(frame);
    const auto session = sessions->Session();
    const std::size_t states = normal->Of(10000103).size();

    platform::ScriptDialogAnswers({ { IDCANCEL } });
    Run(L"QuoteLogout");
    auto boxes = platform::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, L"确认");
    EXPECT_EQ(boxes[0].text, L"断开与服务器的链接？");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OKCANCEL | MB_ICONQUESTION));
    EXPECT_EQ(session->logouts.load(), 0);
    EXPECT_EQ(normal->Of(10000103).size(), states);
    EXPECT_FALSE(logger.Has(L"行情|手动断开指令"));

    platform::ScriptDialogAnswers({ { IDOK } });
    Run(L"QuoteLogout");
    EXPECT_EQ(session->logouts.load(), 1);
    EXPECT_EQ(normal->Of(10000103).size(), states + 1);
    EXPECT_TRUE(logger.Has(L"行情|手动断开指令"));
    EXPECT_TRUE(shown.empty());
}

TEST_F(Instructions, NamesCompareExactlyAndMissingServicesMakeNothing)
{
    const auto session = sessions->Session();
    for (const wchar_t* name : { L"quotelogout", L"QUOTELOGINUI", L"quotelogin", L"showquotemodifypwddlg", L"", L"Other" })
        Run(name);
    // No frame: no question, no disconnect.
    Run(L"QuoteLogout");
    EXPECT_EQ(Boxes(), 0u);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(session->logouts.load(), 0);

    // No login service: the manual disconnect only logs.
    Remove(service);
    Run(L"QuoteLoginUI");
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(session->logouts.load(), 0);
    EXPECT_TRUE(logger.Has(L"行情|手动断开指令"));
}

}  // namespace
