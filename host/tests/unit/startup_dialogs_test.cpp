// The old-system disclaimer with the host's log, and the multi-instance warning's answers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "HostLogger.h"
#include "HostResources.h"
#include "HostScratch.h"
#include "StartupDialogs.h"
#include "platform/headless.h"
#include "platform/windlg.h"

using namespace Veko::Host;
using hosttest::HostScratch;

namespace {

class HostDialogTest : public testing::Test {
protected:
    HostDialogTest()
    {
        std::filesystem::create_symlink(std::string(HOST_FIXTURES) + "/libZRSvc.so", m_scratch.Root() / "bin" / "Components" / "libZRSvc.so");
        ::setenv("VEKO_HOST_RECORD", Record().c_str(), 1);
        platform::ClearDialogAnswers();
    }
    ~HostDialogTest() override
    {
        ::unsetenv("VEKO_HOST_RECORD");
        SetSystemMajorVersionForTesting(0);
        platform::ClearDialogAnswers();
    }

    std::string Record() const { return (m_scratch.Root() / "record.txt").string(); }
    std::vector<std::string> Events() const
    {
        std::vector<std::string> events;
        std::ifstream file(Record());
        for (std::string line; std::getline(file, line);) events.push_back(line.substr(line.find(' ') + 1));
        return events;
    }

    HostScratch m_scratch;
};

}  // namespace

TEST_F(HostDialogTest, OldSystemDisclaimerAnswerIsLoggedAfterTheFirstLine)
{
    struct Case {
        int answer;
        bool carryOn;
        const char* line;
    };
    const Case cases[] = {
        { IDOK, true, "Write 1000 10 1 VekoApp XP系统用户点击确定继续使用程序|" },
        { IDCANCEL, false, "Write 1000 10 1 VekoApp XP系统用户点击取消退出程序|" },
    };
    SetSystemMajorVersionForTesting(5);
    for (const Case& c : cases) {
        std::filesystem::remove(Record());
        InitLogger();
        platform::ScriptDialogAnswers({ { c.answer } });
        EXPECT_EQ(ConfirmOldSystem(), c.carryOn);
        const auto events = Events();
        ASSERT_EQ(events.size(), 3u);
        EXPECT_TRUE(events[0].starts_with("CreateLogger {")) << events[0];
        EXPECT_EQ(events[1], "Write 1000 10 1 VekoApp 进程启动>>>>>>>>|");
        EXPECT_EQ(events[2], c.line);
        const auto shown = platform::ShownMessageBoxes();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back().caption, L"免责条款");
        EXPECT_EQ(shown.back().type & MB_TYPEMASK, MB_OKCANCEL);
        EXPECT_TRUE(shown.back().text.ends_with(L"点击\"确定\"按钮继续使用，点击\"取消\"按钮退出本软件!"));
    }
}

TEST_F(HostDialogTest, NoDisclaimerOnCurrentSystems)
{
    EXPECT_EQ(SystemMajorVersion(), 10);
    const auto before = platform::ShownMessageBoxes().size();
    EXPECT_TRUE(ConfirmOldSystem());
    EXPECT_EQ(platform::ShownMessageBoxes().size(), before);
}

TEST_F(HostDialogTest, WithoutZRSvcNothingIsLogged)
{
    std::filesystem::remove(m_scratch.Root() / "bin" / "Components" / "libZRSvc.so");
    InitLogger();
    EXPECT_EQ(LoggerManager(), nullptr);
    WriteHostLine(L"x");
    CloseLogger(HostLoggerId);
    EXPECT_TRUE(Events().empty());
}

TEST_F(HostDialogTest, WarningContinuesOnlyWhenTickedAndConfirmed)
{
    struct Case {
        bool tick;
        UINT message;  // how the user closes it: OK, Escape (IDCANCEL) or the close box
        WPARAM wParam;
        int result;
        int flag;
    };
    const Case cases[] = {
        { true, WM_COMMAND, IDOK, IDOK, 1 },
        { false, WM_COMMAND, IDOK, IDOK, 0 },
        { true, WM_COMMAND, IDCANCEL, IDCANCEL, 0 },
        { true, WM_CLOSE, 0, IDCANCEL, 0 },
    };
    for (const Case& c : cases) {
        CWaringMultiDlg warning;
        warning.m_continueAnyway = 1;
        bool acted = false;
        bool uncheckedAtStart = false;
        const int spy = platform::headless::AddMessageSpy([&](const platform::headless::SpyRecord& r) {
            if (acted || r.message != WM_KICKIDLE || !warning.GetSafeHwnd() || r.hwnd != warning.GetSafeHwnd()) return;
            acted = true;
            uncheckedAtStart = IsDlgButtonChecked(r.hwnd, IDC_CHECK_CONTINUE) == BST_UNCHECKED;
            if (c.tick) CheckDlgButton(r.hwnd, IDC_CHECK_CONTINUE, BST_CHECKED);
            PostMessageW(r.hwnd, c.message, c.wParam, 0);
        });
        EXPECT_EQ(warning.DoModal(), c.result);
        platform::headless::RemoveMessageSpy(spy);
        EXPECT_TRUE(uncheckedAtStart);
        EXPECT_EQ(warning.m_continueAnyway, c.flag);
    }
}

TEST_F(HostDialogTest, LoadingDialogShowsItsTextWithoutTheProgressBar)
{
    CDlgLoading loading;
    ASSERT_TRUE(loading.Create(IDD_LOADING, CWnd::GetDesktopWindow()));
    loading.ShowWindow(SW_SHOW);
    EXPECT_TRUE(loading.IsWindowVisible());
    EXPECT_FALSE(loading.GetDlgItem(IDC_LOADING_PROGRESS)->IsWindowVisible());
    EXPECT_TRUE(loading.GetDlgItem(IDC_LOADING_TEXT)->IsWindowVisible());
    CString text;
    loading.GetDlgItemText(IDC_LOADING_TEXT, text);
    EXPECT_STREQ(text.GetString(), L"软件正在启动，请稍候...");
    loading.DestroyWindow();
}
