// The SMTP client against the `vksim smtp` program of the staged installation, on 127.0.0.1
// and a port of its choosing, read back through the program's JSON log.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sdk/net/SmtpClient.h"
#include "veko_mail_server.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace smtp_vksim_test {

namespace fs = std::filesystem;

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
        std::vector<std::string> lines;
        {
            vekotest::MailServer server(vekotest::StagedVksim(), log, c.args);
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
