// The SMTP client against the `vksim smtp` program of the staged installation, on 127.0.0.1
// and a port of its choosing, read back through the program's JSON log.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sdk/net/SmtpClient.h"

extern char** environ;

// Its own namespace: the folder's tests are compiled together in batches.
namespace smtp_vksim_test {

namespace fs = std::filesystem;

class VksimSmtp {
public:
    explicit VksimSmtp(std::vector<std::string> args)
    {
        const char* stage = std::getenv("VEKO_STAGE_DIR");
        std::vector<std::string> all { std::string(stage ? stage : "stage") + "/bin/vksim", "smtp", "--port", "0" };
        all.insert(all.end(), args.begin(), args.end());
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        m_in = in[1];
        m_out = out[0];
        // "READY smtp <port>"
        std::string line;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        char c;
        while (m_pid > 0 && std::chrono::steady_clock::now() < until) {
            pollfd p { m_out, POLLIN, 0 };
            if (::poll(&p, 1, 20) <= 0) continue;
            if (::read(m_out, &c, 1) != 1 || c == '\n') break;
            line += c;
        }
        if (line.rfind("READY smtp ", 0) == 0) port = std::atoi(line.c_str() + 11);
    }
    ~VksimSmtp()
    {
        // Its input closing stops it.
        if (m_in >= 0) ::close(m_in);
        if (m_pid > 0) {
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
        if (m_out >= 0) ::close(m_out);
    }
    VksimSmtp(const VksimSmtp&) = delete;
    VksimSmtp& operator=(const VksimSmtp&) = delete;

    int port { 0 };

private:
    pid_t m_pid { -1 };
    int m_in { -1 };
    int m_out { -1 };
};

std::vector<std::string> ReadLog(const fs::path& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

int Count(const std::vector<std::string>& lines, const std::string& part)
{
    int n = 0;
    for (const auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
}

TEST(SmtpAgainstVksim, SendsAndIsRefusedAsTheProgramIsScripted)
{
    const fs::path folder = fs::temp_directory_path() / ("smtp_vksim_" + std::to_string(getpid()));
    fs::create_directories(folder);
    struct Case {
        std::vector<std::string> args;
        int result;
    };
    const Case cases[] = {
        { {}, SmtpClient::Sent },
        { { "--reply", "pass=535 5.7.8 bad password" }, SmtpClient::PasswordRejected },
        { { "--reply", "user=550 5.7.1 unknown user" }, SmtpClient::UserRejected },
        { { "--reply", "rcpt=550 5.1.1 no such mailbox" }, SmtpClient::NetworkFailure },
    };
    int n = 0;
    for (const Case& c : cases) {
        const fs::path log = folder / ("log" + std::to_string(++n) + ".json");
        std::vector<std::string> args { "--log-json", log.string() };
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::vector<std::string> lines;
        {
            VksimSmtp server(args);
            ASSERT_GT(server.port, 0);
            SmtpClientOptions o;
            o.timeoutMs = 3000;
            SmtpClient client(server.port, "127.0.0.1", "a.b@x.cn", "pw", "to@y.cn", "s", "body\r\n.\r\nend", o);
            EXPECT_EQ(client.Send(), c.result) << n;
        }
        lines = ReadLog(log);
        EXPECT_EQ(Count(lines, "\"auth\":{\"user\":4}"), 1) << n << ": the Base64 of a.b";
        if (c.result == SmtpClient::Sent) {
            EXPECT_EQ(Count(lines, "\"data\":\".\""), 1) << "the body's dot line arrived as data";
            EXPECT_EQ(Count(lines, "\"data\":\"--qwertyuiop--\""), 1);
        } else {
            EXPECT_EQ(Count(lines, "\"data\":"), 0) << n;
        }
    }
    fs::remove_all(folder);
}

}  // namespace smtp_vksim_test
