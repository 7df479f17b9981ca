#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ReplaceHostFile.h"
#include "support/ScratchFolder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace Veko::TraderApi;
using traderapitest::ScratchFolder;

using ReplacementHosts = ScratchFolder;

TEST_F(ReplacementHosts, ReadsKeysInOrderUpToTheFirstMissing)
{
    Write("replacehost.ini", "[other]\ns1=tcp://wrong:1\n\n[ HOSTS ]\r\n S1 = tcp://a:1 \r\ns2=\"tcp://b:2\"\r\ns4=tcp://d:4\r\n");
    EXPECT_EQ(ReadReplacementHosts((m_folder / "replacehost.ini").string()),
              (std::vector<std::string> { "tcp://a:1", "tcp://b:2" }));
}

TEST_F(ReplacementHosts, EmptyValueEndsTheList)
{
    Write("replacehost.ini", "[hosts]\ns1=tcp://a:1\ns2=\ns3=tcp://c:3\n");
    EXPECT_EQ(ReadReplacementHosts((m_folder / "replacehost.ini").string()), (std::vector<std::string> { "tcp://a:1" }));
}

TEST_F(ReplacementHosts, ValuesAreCutAt255Bytes)
{
    Write("replacehost.ini", "[hosts]\ns1=" + std::string(300, 'x') + "\n");
    const auto hosts = ReadReplacementHosts((m_folder / "replacehost.ini").string());
    ASSERT_EQ(hosts.size(), 1u);
    EXPECT_EQ(hosts[0], std::string(255, 'x'));
}

TEST_F(ReplacementHosts, MissingBinaryOrUtf16FilesGiveNone)
{
    EXPECT_TRUE(ReadReplacementHosts((m_folder / "absent.ini").string()).empty());

    std::string binary;
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 131 + 7) % 256);
    Write("binary.ini", binary);
    EXPECT_TRUE(ReadReplacementHosts((m_folder / "binary.ini").string()).empty());

    const std::u16string text = u"[hosts]\r\ns1=tcp://a:1\r\n";
    std::string utf16 = "\xFF\xFE";
    for (char16_t unit : text) {
        utf16 += static_cast<char>(unit & 0xFF);
        utf16 += static_cast<char>(unit >> 8);
    }
    Write("utf16.ini", utf16);
    EXPECT_TRUE(ReadReplacementHosts((m_folder / "utf16.ini").string()).empty());
    Write("utf16-no-mark.ini", utf16.substr(2));
    EXPECT_TRUE(ReadReplacementHosts((m_folder / "utf16-no-mark.ini").string()).empty());
}

TEST(ProgramFolder, IsTheFolderOfTheRunningProgram)
{
    const std::string folder = ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(fs::equivalent(folder, fs::canonical("/proc/self/exe").parent_path()));
}

// The test host, copied into a folder of its own with the file beside it.
class HostWithReplacementFile : public ScratchFolder {
protected:
    // The host's output for these fronts, or empty when it did not end well within the deadline.
    std::string RunHost(const std::vector<std::string>& fronts)
    {
        const fs::path program = m_folder / "front_host";
        fs::copy_file(TRADERAPI_FRONT_HOST, program, fs::copy_options::overwrite_existing);
        const std::string output = (m_folder / "output.txt").string();
        std::vector<std::string> arguments { program.string() };
        arguments.insert(arguments.end(), fronts.begin(), fronts.end());
        std::vector<char*> argv;
        for (auto& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = 0;
        const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return {};

        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                return {};
            }
            ::usleep(2000);
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
        std::ifstream file(output);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    static std::vector<std::string> FrontLines(const std::string& output)
    {
        std::vector<std::string> lines;
        std::istringstream stream(output);
        for (std::string line; std::getline(stream, line);)
            if (line.rfind("front ", 0) == 0) lines.push_back(line);
        return lines;
    }
};

TEST_F(HostWithReplacementFile, FileReplacesTheRegisteredFronts)
{
    Write("replacehost.ini", "[hosts]\ns1=tcp://10.1.1.1:41205\ns2=socks5://10.1.1.2:7/u:p@127.0.0.1:1080\n");
    const std::string output = RunHost({ "tcp://registered:1", "tcp://registered:2", "tcp://registered:3" });
    ASSERT_NE(output.find("released"), std::string::npos) << output;
    EXPECT_EQ(FrontLines(output),
              (std::vector<std::string> { "front 0 10.1.1.1 41205  0", "front 2 10.1.1.2 7 127.0.0.1 1080" }));
}

TEST_F(HostWithReplacementFile, SecondInitStartsNoThread)
{
    const std::string output = RunHost({ "tcp://registered:1" });
    int before = 0, afterFirst = 0, afterSecond = 0;
    ASSERT_EQ(std::sscanf(output.c_str(), "threads %d %d %d", &before, &afterFirst, &afterSecond), 3) << output;
    // A sanitizer's runtime may start a thread of its own with the first one.
    EXPECT_GE(afterFirst, before + 2);
    EXPECT_LE(afterFirst, before + 3);
    EXPECT_EQ(afterSecond, afterFirst);
}

struct KeptCase {
    const char* name;
    std::string file;
};

class FrontsStayAsRegistered : public HostWithReplacementFile, public testing::WithParamInterface<KeptCase> {};

TEST_P(FrontsStayAsRegistered, WhenTheFileGivesNoFirstHost)
{
    if (!GetParam().file.empty()) Write("replacehost.ini", GetParam().file);
    const std::string output = RunHost({ "tcp://registered:1", "tcp://registered:2" });
    EXPECT_EQ(FrontLines(output), (std::vector<std::string> { "front 0 registered 1  0", "front 0 registered 2  0" })) << output;
}

std::string Utf16Hosts()
{
    std::string bytes = "\xFF\xFE";
    for (char c : std::string("[hosts]\r\ns1=tcp://a:1\r\n")) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(Files, FrontsStayAsRegistered, testing::Values(
    KeptCase { "NoFile", "" },
    KeptCase { "EmptyFirstKey", "[hosts]\ns1=\ns2=tcp://b:2\n" },
    KeptCase { "OtherSection", "[fronts]\ns1=tcp://a:1\n" },
    KeptCase { "Utf16", Utf16Hosts() },
    KeptCase { "Binary", std::string("\x00\x01\x02[hosts\x00\xFF\xFEs1=\x00", 15) }),
    [](const testing::TestParamInfo<KeptCase>& info) { return std::string(info.param.name); });

}  // namespace
