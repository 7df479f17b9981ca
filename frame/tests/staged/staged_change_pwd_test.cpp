// The change-password dialog against the quote simulator run as its own program (`vksim quote
// --account demo:demo` on 127.0.0.1, port 0): the staged ZRSvc and ZRCom, a default quote
// session logged in as demo, and the dialog's request going through the real instruction
// service and the session to the simulator, whose answer comes back through the normal centre.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <thread>

#include "QuoteSimulator.h"
#include "StagedInstallation.h"
#include "dialogs/DialogFixture.h"
#include "frame/panels/DlgChangePwd.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SessionI.h"
#include "sdk/component/SessionMgrI.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using namespace frametest;
namespace fs = std::filesystem;
using ChangePwd = Stepped<CDlgChangePwd>;

// Cancels the dialog when no answer came in time, so that a lost answer fails the test.
class Watchdog {
public:
    explicit Watchdog(HWND dialog) : m_thread([this, dialog] {
        std::unique_lock lock(m_lock);
        if (!m_done.wait_for(lock, 30s, [this] { return m_stop; })) ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    }) {}
    ~Watchdog()
    {
        {
            std::lock_guard lock(m_lock);
            m_stop = true;
        }
        m_done.notify_all();
        m_thread.join();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_done;
    bool m_stop { false };
    std::thread m_thread;
};

class StagedChangePwd : public testing::Test {
protected:
    void SetUp() override
    {
        installation = std::make_unique<StagedInstallation>("frame_staged_pwd", std::vector<std::string> { "ZRCom" });
        simulator = std::make_unique<QuoteSimulator>(installation->Root());
        hl::SetUnattended(false);
        platform::ClearDialogAnswers();
        ASSERT_TRUE(installation->Container().LoadComponent(L"ZRCom"));
        // The instruction index is built once the components are in, as after the host's start.
        const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
        ASSERT_TRUE(instructions);
        instructions->ReloadInstructs({});
        ASSERT_TRUE(instructions->HasInstruct(L"ChangeQuotePassword"));
        sessions = Handle<Veko::Interface::SessionMgrI>::DynamicCast(
            installation->Container().GetService(L"Veko.Platform.Service.QuoteSessionMgr"));
        ASSERT_TRUE(sessions);
        const auto ports = simulator->Ports();
        ASSERT_GT(ports.first, 0);
        installation->Container().SetJPathValue(L"jpath://KRLT/Veko/System/Quote/QuoteLoginID", Json::Value(L"demo"));
        session = LogInDemoSession(*sessions, ports);
        ASSERT_TRUE(session);
        ASSERT_EQ(session->GetStatus(), 5) << session->GetSessionInfo().toStyledString();
    }
    void TearDown() override
    {
        if (session) {
            session->Logout(Json::Value());
            sessions->DestroySession(session->GetSessionID());
        }
        session = {};
        sessions = {};
        platform::ClearDialogAnswers();
        hl::SetUnattended(true);
        simulator.reset();
        installation.reset();
    }

    // Runs the dialog with the three boxes filled and the request made; the dialog's result
    // and what it showed.
    std::pair<INT_PTR, std::vector<platform::ShownMessageBox>> Change(const wchar_t* old, const wchar_t* fresh)
    {
        platform::ClearDialogAnswers();
        platform::ScriptDialogAnswers({ { IDOK } });
        ChangePwd dialog;
        std::unique_ptr<Watchdog> watchdog;
        dialog.steps.push_back([&](ChangePwd& d) {
            watchdog = std::make_unique<Watchdog>(d.GetSafeHwnd());
            d.SetDlgItemText(CDlgChangePwd::IdOld, old);
            d.SetDlgItemText(CDlgChangePwd::IdNew, fresh);
            d.SetDlgItemText(CDlgChangePwd::IdConfirm, fresh);
            PressButton(d, CDlgChangePwd::IdSubmit);
        });
        const INT_PTR result = dialog.DoModal();
        watchdog.reset();
        return { result, platform::ShownMessageBoxes() };
    }

    std::unique_ptr<StagedInstallation> installation;
    std::unique_ptr<QuoteSimulator> simulator;
    Handle<Veko::Interface::SessionMgrI> sessions;
    Handle<Veko::Interface::SessionI> session;
};

TEST_F(StagedChangePwd, AWrongOldPasswordShowsTheServersRefusalAndTheRightOneChangesIt)
{
    const auto [refused, refusal] = Change(L"wrong1", L"abcdef");
    EXPECT_EQ(refused, IDOK);
    ASSERT_EQ(refusal.size(), 1u);
    EXPECT_EQ(refusal[0].text, L"原密码错误");
    EXPECT_EQ(refusal[0].caption, L"提示");

    const auto [changed, success] = Change(L"demo", L"abcdef");
    EXPECT_EQ(changed, IDOK);
    ASSERT_EQ(success.size(), 1u);
    EXPECT_EQ(success[0].text, L"密码修改成功！");

    const auto [again, old] = Change(L"demo", L"ghijkl");
    ASSERT_EQ(old.size(), 1u);
    EXPECT_EQ(old[0].text, L"原密码错误") << "the simulator now holds the new password";
}

}  // namespace
