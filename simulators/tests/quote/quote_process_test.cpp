// The quote simulator as a process: `vksim quote --install-root`, its installation files,
// both listeners, control lines and stopping.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "quote/fixture.h"
#include "quote_client.h"

// Runs the built vksim program as a child process and judges it from outside, by its output,
// files, sockets and exit code. QuoteProcess::Start spawns the quote command with pipes on its
// standard input and output and takes the two ports from its READY lines; Control then sends one
// line and waits for the reply. RunToEnd and RunToFile are for commands that finish by themselves.
// Start, Control and TearDown share the process id and the pipe ends, so a test that ends the
// child itself has to set `pid` back to -1.
extern char** environ;

namespace sim::quote {
namespace {

using namespace sim::quote::testing;
using namespace std::chrono_literals;

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Reading one byte at a time leaves everything after the line end in the pipe for the next call. A
// time-out or a closed pipe returns what has come so far, and the callers' comparison with the
// expected text tells the difference.
std::string ReadLine(int fd, std::chrono::milliseconds timeout)
{
    std::string line;
    const auto until = std::chrono::steady_clock::now() + timeout;
    char c;
    while (std::chrono::steady_clock::now() < until) {
        pollfd p { fd, POLLIN, 0 };
        if (::poll(&p, 1, 20) <= 0)
            continue;
        if (::read(fd, &c, 1) != 1 || c == '\n')
            break;
        line.push_back(c);
    }
    return line;
}

// Runs vksim with the arguments and no input to its end; its exit code.
int RunToEnd(std::vector<std::string> args)
{
    const char* stage = std::getenv("VEKO_STAGE_DIR");
    // VEKO_STAGE_DIR names the folder that holds bin/vksim; without it "stage" below the working
    // directory is used.
    args.insert(args.begin(), std::string(stage ? stage : "stage") + "/bin/vksim");
    // The pointers lead into the strings of `args`, so nothing may be added to `args` after this,
    // and the array must end with a null pointer.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = -1;
    // -1 stands for a program that could not be started and, below, for one ended by a signal; an
    // exit code is never negative, so the two cannot be confused.
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs vksim with the arguments to its end, its standard output into `path`; its exit code.
int RunToFile(std::vector<std::string> args, const std::string& path)
{
    const char* stage = std::getenv("VEKO_STAGE_DIR");
    args.insert(args.begin(), std::string(stage ? stage : "stage") + "/bin/vksim");
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The file is opened as descriptor 1 in the child alone, so the test's own output is not
    // redirected. O_TRUNC empties a file left by an earlier run.
    posix_spawn_file_actions_addopen(&actions, 1, path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = -1;
    // The result is kept so that the file actions are released on both paths before it is judged.
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class QuoteProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        char dir[] = "/tmp/qsimprocXXXXXX";
        ASSERT_NE(::mkdtemp(dir), nullptr);
        root = dir;
    }
    void TearDown() override
    {
        // This also runs after a failed ASSERT, so a child left running is ended and reaped here.
        // The test for a positive id matters: kill with -1 would signal every process the user may
        // reach.
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
        // Only the test's own ends are closed here; Start has already closed the two that belong
        // to the child.
        for (int fd : { in[1], out[0] })
            if (fd >= 0)
                ::close(fd);
        std::system(("rm -rf " + root).c_str());
    }

    void Start(std::vector<std::string> args)
    {
        // With O_CLOEXEC the child keeps only the copies placed on 0 and 1, as dup2 does not pass
        // the flag on. Otherwise it would hold the write end of its own input and never see that
        // input end.
        ASSERT_EQ(::pipe2(in, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        const char* stage = std::getenv("VEKO_STAGE_DIR");
        args.insert(args.begin(), { std::string(stage ? stage : "stage") + "/bin/vksim", "quote" });
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        // With its copy of the output's write end closed, the test sees end of file when the child
        // dies, instead of waiting out the time limit. The -1 marks these ends as closed.
        in[0] = out[1] = -1;
        // The order is fixed: the main listener reports first, the push listener second, and each
        // gets up to ten seconds.
        const std::string main = ReadLine(out[0], 10s), push = ReadLine(out[0], 10s);
        ASSERT_EQ(main.rfind("READY quote ", 0), 0u) << main;
        ASSERT_EQ(push.rfind("READY quotepush ", 0), 0u) << push;
        // 12 and 16 are the lengths of the prefixes checked above, so "READY quote 4100" leaves
        // "4100".
        port = std::uint16_t(std::stoi(main.substr(12)));
        pushPort = std::uint16_t(std::stoi(push.substr(16)));
    }
    void Control(const std::string& line)
    {
        const std::string bytes = line + "\n";
        ASSERT_EQ(::write(in[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
        // Waiting for DONE means the line has been handled when Control returns. For "stop" no
        // reply is awaited; the caller waits for the process to exit instead.
        if (line != "stop") {
            EXPECT_EQ(ReadLine(out[0], 5s), "DONE " + line);
        }
    }

    std::string root;
    pid_t pid { -1 };
    int in[2] { -1, -1 };
    int out[2] { -1, -1 };
    std::uint16_t port { 0 }, pushPort { 0 };
};

TEST_F(QuoteProcess, InstallRootLoginsFilesAndControlLines)
{
    // With --pump-ms 0 the push rounds are left to the control lines. The ports are known only
    // once Start returns, so the files are checked against them afterwards.
    Start({ "--install-root", root, "--template", TemplatePath(), "--pump-ms", "0", "--account", "vk:密码" });
    const std::string list = ReadFile(root + "/Cfg/PublicCRTDS.xml");
    EXPECT_NE(list.find("<Address port=\"" + std::to_string(port) + "\">127.0.0.1</Address>"), std::string::npos);
    EXPECT_NE(list.find("<PushPort port=\"" + std::to_string(pushPort) + "\"/>"), std::string::npos);
    EXPECT_NE(ReadFile(root + "/Cfg/Server.ini").find("CurSvr=127.0.0.1:" + std::to_string(port)),
              std::string::npos);
    // The template has to be copied byte for byte, since client and server must read records by
    // the same layout.
    EXPECT_EQ(ReadFile(root + "/Cfg/vktransclnt.xml"), ReadFile(TemplatePath()));
    EXPECT_NE(ReadFile(root + "/Cfg/FridayEx.ini").find("[SHFE]\r\nFlag=1\r\nValue=230"), std::string::npos);
    EXPECT_NE(ReadFile(root + "/Cfg/holidayX.ini").find("[CN-2026]\r\n01=01,02"), std::string::npos);
    EXPECT_NE(ReadFile(root + "/Cfg/Business.json").find("\"ExchangeMap\""), std::string::npos);
    EXPECT_NE(ReadFile(root + "/Cfg/UserMarket.xml").find("MarketID=\"2400\""), std::string::npos);
    EXPECT_NE(ReadFile(root + "/Cfg/CNFuturesInfo.json").find("\"2004\": \"rb\""), std::string::npos);

    // The account's password is GBK on the wire.
    QuoteClient c(port);
    // The command line gave the password as UTF-8, but the login digest is taken over bytes, so it
    // has to be converted before Login hashes it.
    ASSERT_TRUE(c.Login("vk", platform::WideToAnsi(L"密码")));
    QuoteClient push(pushPort);
    EXPECT_EQ(push.Ask(180, "1=1|6=" + std::to_string(c.token) + "|10=1511|11 = 0").type, 180);

    // The served list and the files it names.
    const Packet listed = c.Ask(182, "1=mbsysdnlst.ini|5=0|6=32768|7=-1");
    // This has to be an ASSERT: substr(60) throws on a body shorter than the 60 bytes that come
    // before the file's content.
    ASSERT_EQ(listed.type, 182);
    const std::string served = listed.body.substr(60);
    EXPECT_NE(served.find("[MBSYSCFG]"), std::string::npos);
    EXPECT_EQ(c.Ask(182, "1=CNFuturesInfo.json|5=0|6=32768|7=-1").body.substr(60),
              ReadFile(root + "/Cfg/CNFuturesInfo.json"));
    EXPECT_EQ(c.Ask(182, "1=mbsysdnlst.ini|5=0|6=32768|7=0").type, 182);
    EXPECT_EQ(c.Ask(182, "1=vktransclnt.xml|5=0|6=32768|7=-1").type, 203);  // never served

    Control("roll");
    const Packet rolled = push.Read();
    // The push connection has logged in but subscribed to nothing, and still receives the roll.
    ASSERT_EQ(rolled.type, 184);
    EXPECT_EQ(WalkBatch(rolled.body).size(), 5u);
    Control("compress lzw 2000");
    const Packet packed = c.Ask(183, "1=15|4=2000");
    // The flag proves that the answer travelled compressed; the body is already expanded by Read,
    // so it is walked like any other.
    EXPECT_NE(packed.flags & kQuoteFlagLzw, 0);
    EXPECT_EQ(WalkBatch(packed.body).size(), 1u);
    // The refusal is set up before the connections are dropped, so it is already in force for the
    // first login that follows.
    Control("refuse 1");
    Control("drop");
    EXPECT_EQ(c.Read().type, -1);
    QuoteClient refused(port);
    EXPECT_FALSE(refused.Login("vk", platform::WideToAnsi(L"密码")));

    Control("stop");
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // The child has been reaped, so its id may be given to another process; -1 keeps TearDown from
    // signalling it.
    pid = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(QuoteProcess, ABadControlLineIsAnErrorNeverDone)
{
    Start({ "--template", TemplatePath(), "--pump-ms", "0" });
    // The lines are wrong in different ways: an unknown command ("jump"), a missing argument
    // ("price rb2705"), text for a number ("price rb2705 abc"), an unknown contract ("price xx9999
    // 3600") or a price out of reach ("price rb2705 99999999").
    for (const std::string line : { "jump", "refuse some", "compress rar", "slow maybe", "edit 2000", "advance 1000",
                                    "time 5", "pump 0", "pump -1", "pump many", "price rb2705", "price rb2705 abc",
                                    "price xx9999 3600", "price rb2705 99999999", "limit rb2705 sideways",
                                    "limit xx9999 up", "rate -1", "rate 1e12", "rate fast", "next", "next au2702" }) {
        const std::string bytes = line + "\n";
        // The line is written directly because Control would expect DONE. The reply repeats the
        // whole line, which ties each error to its cause.
        ASSERT_EQ(::write(in[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
        EXPECT_EQ(ReadLine(out[0], 5s), "ERROR " + line);
    }
    Control("roll");  // the simulator still takes good lines
}

// An installation the simulator would overwrite: left alone unless forced, and then each
// replaced file kept beside the new one.
TEST_F(QuoteProcess, InstallRootOverAnInstallationNeedsForceAndKeepsTheOldFiles)
{
    ASSERT_EQ(::mkdir((root + "/Cfg").c_str(), 0755), 0);
    const std::string ini = "[Quote]\r\nCurSvr=10.0.0.1:7709\r\n[LoginInfo]\r\nUsername=u1\r\n";
    std::ofstream(root + "/Cfg/Server.ini") << ini;
    std::ofstream(root + "/Cfg/Business.json") << "{\"mine\": 1}";
    // This packs the state of the installation into one string. A missing file reads as empty, so
    // comparing two listings shows a changed file and also a new one with content.
    auto listing = [this] {
        std::string all;
        for (const std::string name : { "Server.ini", "Business.json", "Server.ini.bak", "PublicCRTDS.xml" })
            all += name + "=" + ReadFile(root + "/Cfg/" + name) + ";";
        return all + (::access((root + "/served").c_str(), F_OK) == 0 ? "served" : "");
    };
    const std::string before = listing();

    // The refusal is exit code 2 and has to come before anything is written, which the unchanged
    // listing confirms.
    EXPECT_EQ(RunToEnd({ "quote", "--install-root", root, "--template", TemplatePath(), "--no-stdin" }), 2);
    EXPECT_EQ(listing(), before);

    Start({ "--install-root", root, "--force", "--template", TemplatePath(), "--pump-ms", "0" });
    EXPECT_EQ(ReadFile(root + "/Cfg/Server.ini.bak"), ini);
    EXPECT_EQ(ReadFile(root + "/Cfg/Business.json.bak"), "{\"mine\": 1}");
    EXPECT_NE(ReadFile(root + "/Cfg/Server.ini").find("CurSvr=127.0.0.1:" + std::to_string(port)), std::string::npos);
    // The old address must be gone from the new file, so the server entry was replaced and not
    // just added beside the old one.
    EXPECT_EQ(ReadFile(root + "/Cfg/Server.ini").find("10.0.0.1"), std::string::npos);
    // The rest of the installation's settings stay: the remembered account among them.
    EXPECT_NE(ReadFile(root + "/Cfg/Server.ini").find("Username=u1"), std::string::npos);
    EXPECT_NE(::access((root + "/Cfg/PublicCRTDS.xml").c_str(), F_OK), -1);
    EXPECT_NE(::access((root + "/Cfg/PublicCRTDS.xml.bak").c_str(), F_OK), 0);  // nothing was there
    Control("stop");
    ASSERT_EQ(::waitpid(pid, nullptr, 0), pid);
    pid = -1;

    // A second forced run keeps the first copies and adds the next.
    ::close(in[1]);
    ::close(out[0]);
    // Start overwrites both arrays, so the old ends had to be closed first; -1 also keeps TearDown
    // from closing a reused number should Start fail early.
    in[1] = out[0] = -1;
    Start({ "--install-root", root, "--force", "--template", TemplatePath(), "--pump-ms", "0" });
    EXPECT_EQ(ReadFile(root + "/Cfg/Server.ini.bak"), ini);
    // The first backup still holds the user's own file, so the next one takes the suffix .1. It
    // contains what the first forced run wrote, recognisable by the local address.
    EXPECT_NE(ReadFile(root + "/Cfg/Server.ini.bak.1").find("CurSvr=127.0.0.1:"), std::string::npos);
    EXPECT_NE(ReadFile(root + "/Cfg/Server.ini").find("Username=u1"), std::string::npos);
}

TEST_F(QuoteProcess, GeneratedUniverseServesEveryContractWithItsName)
{
    const std::string first = root + "/a.json", second = root + "/b.json";
    ASSERT_EQ(RunToFile({ "universe", "--instruments", "5000", "--seed", "3" }, first), 0);
    ASSERT_EQ(RunToFile({ "universe", "--instruments", "5000", "--seed", "3" }, second), 0);
    // Two empty files would also compare equal, so the size is checked before the contents.
    ASSERT_GT(ReadFile(first).size(), 10000u);
    EXPECT_EQ(ReadFile(first), ReadFile(second));

    Start({ "--universe", first, "--template", TemplatePath(), "--pump-ms", "0", "--clock", "manual" });
    QuoteClient c(port);
    ASSERT_TRUE(c.Login());
    std::size_t contracts = 0, chinese = 0;
    for (int market : { 2000, 2100, 2200, 2300, 2400 }) {
        // The answer for one market is a single record whose array holds one entry for each
        // contract; field 3 is the name and field 10 the code.
        const auto table = WalkBatch(c.Ask(183, "1=15|4=" + std::to_string(market)).body);
        ASSERT_EQ(table.size(), 1u);
        for (const auto& item : table[0].records) {
            ++contracts;
            const std::string& name = item.at(3);
            // The comparison counts as 0 or 1. Common Chinese characters begin with a byte from
            // 0xE4 up in UTF-8, as in "螺" with 0xE8. The cast is needed because a signed char
            // would make that byte negative.
            chinese += name.size() > 4 && std::uint8_t(name[0]) >= 0xE4;  // a CJK character in UTF-8
            if (item.at(10) == "rb2705") {
                EXPECT_EQ(name, "螺纹钢2705");
            }
        }
    }
    EXPECT_EQ(contracts, 5000u);
    // The bound leaves room for up to 99 names that do not begin that way.
    EXPECT_GT(chinese, 4900u);
}

// The Now of a code's record in a pushed batch; "none" without one.
std::string QuoteProcessNow(const Packet& p, const std::string& code)
{
    // A pushed record may lack the price, so both the code and field 29 must be there; a packet
    // that timed out has an empty body and ends in "none" as well.
    for (const Walked& w : WalkBatch(p.body))
        if (w.fields.count(10) && w.fields.at(10) == code && w.fields.count(29))
            return w.fields.at(29);
    return "none";
}

TEST_F(QuoteProcess, FixedPricesClockLinesAndPumpsDriveThePushes)
{
    const std::string log = root + "/requests.json";
    Start({ "--template", TemplatePath(), "--pump-ms", "0", "--clock", "manual", "--log-json", log });
    QuoteClient c(port);
    ASSERT_TRUE(c.Login());
    QuoteClient push(pushPort);
    ASSERT_EQ(push.Ask(180, "1=1|6=" + std::to_string(c.token) + "|10=1511|11 = 0").type, 180);
    push.Send(184, "1=1|2=2000|3=rb2705|7=1");
    // The first packet after subscribing is the whole quote. Its field 30, the upper limit, is
    // kept to be compared with the pushes further down.
    const auto whole = WalkBatch(push.Read().body);
    ASSERT_EQ(whole.size(), 1u);
    const std::string upper = whole[0].fields.at(30);

    Control("price rb2705 3600");
    EXPECT_EQ(QuoteProcessNow(push.Read(500ms), "rb2705"), "3600");  // at once, before any pump
    // The clock moves on and a round runs, and the price must still be the fixed one rather than
    // the model's for the new time.
    Control("advance 60000");
    Control("pump");
    EXPECT_EQ(QuoteProcessNow(push.Read(500ms), "rb2705"), "3600");
    // A direct question on the other connection must give the same price that subscribers were
    // sent.
    EXPECT_EQ(WalkBatch(c.Ask(183, "1=10|2=1|3=2000|4=rb2705").body).at(0).fields.at(29), "3600");
    Control("limit rb2705 up");
    EXPECT_EQ(QuoteProcessNow(push.Read(500ms), "rb2705"), upper);
    Control("price rb2705 model");
    const std::string model = QuoteProcessNow(push.Read(500ms), "rb2705");
    EXPECT_NE(model, "none");
    // The contract stood at its upper limit, so a different price shows that it has been released
    // to the model.
    EXPECT_NE(model, upper);

    // The rounds are written before the answer: the records are there once it comes.
    Control("advance 60000");
    Control("pump 2");
    // The clock moved once for two rounds, so one packet is expected. A second one would turn up
    // in the Read after "pump 3", which has to stay empty.
    const Packet pumped = push.Read(100ms);
    EXPECT_EQ(pumped.type, 184);
    EXPECT_NE(QuoteProcessNow(pumped, "rb2705"), "none");
    Control("pump 3");
    EXPECT_EQ(push.Read(200ms).type, -1);  // the clock stood: nothing changed

    // Paced pushes run whatever the clock, until the rate is 0.
    Control("rate 200");
    EXPECT_EQ(QuoteProcessNow(push.Read(), "rb2705") == "none", false);
    // The count sent goes to the log each second.
    bool logged = false;
    // 300 reads of at most 10 ms limit the wait to about three seconds, enough for a line that is
    // written each second.
    for (int i = 0; i < 300 && !logged; ++i) {
        push.Read(10ms);  // keeps the pushes flowing
        logged = ReadFile(log).find("paced pushes: ") != std::string::npos;
    }
    EXPECT_TRUE(logged);
    Control("rate 0");
    // Once the heartbeat's echo is in, whatever was sent before it is read.
    push.Send(1, "");
    int type = 0;
    // This reads away the pushes still under way until the echo, type 1, arrives. -1 ends the loop
    // on a lost connection, and the count ends it if pushes never stop.
    for (int i = 0; i < 10000 && type != 1 && type != -1; ++i)
        type = push.Read().type;
    EXPECT_EQ(type, 1);
    // Everything sent before the echo has been read, so any packet now would be a push made after
    // the rate went to 0.
    EXPECT_EQ(push.Read(300ms).type, -1);
}

// Without --account the server takes the account its help names, and only with that password.
TEST_F(QuoteProcess, WithoutAnAccountTheHelpsDemoAccountLogsIn)
{
    const std::string help = root + "/help.txt";
    ASSERT_EQ(RunToFile({ "quote", "--help" }, help), 0);
    EXPECT_NE(ReadFile(help).find("demo:demo by default"), std::string::npos);
    Start({ "--template", TemplatePath(), "--pump-ms", "0" });
    QuoteClient wrong(port);
    // The wrong password is tried first and on its own connection, so the login below also shows
    // that a refusal does not block the account.
    EXPECT_FALSE(wrong.Login("demo", "123456"));
    QuoteClient c(port);
    EXPECT_TRUE(c.Login("demo", "demo"));
}

TEST_F(QuoteProcess, BadOptionsAreRefused)
{
    // The first entry spells out its type because the list's element type is deduced from it; bare
    // braces alone would not compile. Each case exits with 2, and the option's name is printed
    // when one fails.
    for (const std::vector<std::string>& args :
         { std::vector<std::string> { "quote", "--port", "x" }, { "quote", "--account", "nocolon" },
           { "quote", "--template", root + "/missing.xml" }, { "quote", "--compression", "rar" } })
        EXPECT_EQ(RunToEnd(args), 2) << args[1];
}

}  // namespace
}  // namespace sim::quote
