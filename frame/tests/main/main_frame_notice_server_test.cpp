// The main frame against the notice simulator (`vksim notice`) on 127.0.0.1, through the real
// notice session: the address comes from the shared data tree as the host puts it there, the
// pushed notices reach the notice window and their files, and the simulator's path fault is
// shown but never written.
#include "FrameFixture.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "frame/dialogs/DlgNotice.h"
#include "quotecom/notice/notice_session.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
namespace hl = platform::headless;
using namespace std::chrono_literals;

// `vksim notice` with its control lines on a pipe.
class NoticeSimulator {
public:
    // The scenario's notices are kept before the port file is written.
    NoticeSimulator(const fs::path& portFile, const fs::path& scenario)
    {
        int in[2];
        if (::pipe2(in, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> args { FRAME_VKSIM, "notice", "--port", "0", "--port-file", portFile.string(),
                                        "--parent-pid", std::to_string(::getpid()), "--scenario", scenario.string() };
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, args[0].c_str(), &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        m_in = in[1];
    }
    ~NoticeSimulator()
    {
        Say("stop");
        ::close(m_in);
        if (m_pid > 0) {
            for (int i = 0; i < 200; ++i) {
                if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) return;
                std::this_thread::sleep_for(10ms);
            }
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    bool Started() const { return m_pid > 0; }
    void Say(const std::string& line)
    {
        const std::string text = line + "\n";
        [[maybe_unused]] auto written = ::write(m_in, text.data(), text.size());
    }

private:
    pid_t m_pid { -1 };
    int m_in { -1 };
};

class MainFrameNoticeServer : public frametest::MainFrameTest {
protected:
    MainFrameNoticeServer() { WriteLayout(frametest::ThreeCells()); }

    // Pumps the frame's thread until `done`, or the limit.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::seconds limit = 30s)
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            hl::PumpUntilIdle();
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }
    static std::vector<std::string> Files(const fs::path& folder)
    {
        std::vector<std::string> names;
        std::error_code error;
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
            names.push_back(it->path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(MainFrameNoticeServer, PushedNoticesAreShownAndKeptUnderTheirIdsAndTheBadIdIsNotWritten)
{
    const fs::path portFile = install.Root() / "notice.port";
    // Kept before the session can log in: notices added later also reach a session that is
    // logged in but has not asked for the list yet, and would come twice.
    const fs::path scenario = install.Root() / "notice.json";
    std::ofstream(scenario) << R"({"notices": [{"type": 14, "notices": [{"id": "n1", "title": "一", "content": "a"},)"
                               R"( {"id": "n2", "title": "二", "content": "b"}, {"id": "n3", "title": "三", "content": "c"}]}]})";
    NoticeSimulator simulator(portFile, scenario);
    ASSERT_TRUE(simulator.Started());
    ASSERT_TRUE(PumpUntil([&] { return fs::exists(portFile) && fs::file_size(portFile) > 0; }));
    int port = 0;
    std::ifstream(portFile) >> port;
    ASSERT_GT(port, 0);

    const auto session = stage.Add<Veko::QuoteCom::NoticeSessionInterface>();
    stage.kit.container->tree[L"jpath://KRLT/Veko/System/Quote/NoticeServerIP"] = L"127.0.0.1";
    stage.kit.container->tree[L"jpath://KRLT/Veko/System/Quote/NoticePort"] = port;
    MakeFrame();

    zrframe::CDlgNotice* notices = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        notices = dynamic_cast<zrframe::CDlgNotice*>(CDlgFrame::GetNoticeWindow());
        return notices && notices->Notices().size() >= 3;
    }));
    EXPECT_EQ(notices->Notices().size(), 3u);
    EXPECT_TRUE(notices->IsWindowVisible());
    const fs::path folder = install.Root() / "user" / "Notice";
    EXPECT_EQ(Files(folder), (std::vector<std::string> { "n1.json", "n2.json", "n3.json" }));

    simulator.Say("fault path-id");
    ASSERT_TRUE(PumpUntil([&] { return notices->Notices().size() >= 4; }));
    EXPECT_EQ(notices->Notices().back()[L"id"].asString(), L"../x");
    EXPECT_EQ(Files(folder), (std::vector<std::string> { "n1.json", "n2.json", "n3.json" }));
    EXPECT_FALSE(fs::exists(install.Root() / "user" / "x.json"));
    session->Stop();
}

}  // namespace
