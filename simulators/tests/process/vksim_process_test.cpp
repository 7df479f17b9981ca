/*
 * Runs vksim as a separate process and checks what its caller sees: output lines, exit codes, the
 * port file and how soon it stops. Spawn puts pipe ends on the child's standard streams, ReadLine
 * and EndsWithin read them under a deadline, and ExpectStopped collects the exit code. Server
 * tests wait for the READY line and then stop the process in one particular way, while short runs
 * are read to their end before the wait. The test must close its own copies of the child's ends,
 * because a stream ends only when its last writer is gone.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "common/framing.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Without VEKO_STAGE_DIR the path is stage/bin/vksim, relative to the directory the tests run in.
std::string VksimPath()
{
    const char* stage = std::getenv("VEKO_STAGE_DIR");
    return std::string(stage ? stage : "stage") + "/bin/vksim";
}

// Owns both ends and closes what is still open when it goes out of scope. Pass it by reference,
// since a copy would close the same descriptors again. An end is -1 when it is closed or was never
// opened.
struct Pipe {
    int read { -1 };
    int write { -1 };
    Pipe()
    {
        int fds[2];
        // Close-on-exec keeps a spawned child from inheriting the original descriptors. A child
        // that held the write end of its own input would never see that input end.
        if (::pipe2(fds, O_CLOEXEC) == 0) {
            read = fds[0];
            write = fds[1];
        }
    }
    ~Pipe()
    {
        CloseRead();
        CloseWrite();
    }
    void CloseRead()
    {
        if (read >= 0)
            ::close(read);
        // Resetting to -1 makes a second close do nothing. Otherwise the destructor could close a
        // number that has since been given to another file.
        read = -1;
    }
    void CloseWrite()
    {
        if (write >= 0)
            ::close(write);
        write = -1;
    }
};

// Spawns vksim with stdin and stdout (and stderr, unless -1) on the given pipe ends.
pid_t Spawn(const std::vector<std::string>& args, int stdinFd, int stdoutFd, int stderrFd = -1)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicate on 0, 1 or 2 does not carry the close-on-exec flag, so it stays open in the
    // child while the pipe's own descriptors are closed.
    posix_spawn_file_actions_adddup2(&actions, stdinFd, 0);
    posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    if (stderrFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, stderrFd, 2);
    std::vector<std::string> all { VksimPath() };
    all.insert(all.end(), args.begin(), args.end());
    // These pointers lead into the strings of all, so that vector must be complete before the loop
    // and stay unchanged until the spawn has returned. The list ends with a null pointer, as exec
    // requires.
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, all[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error code directly. Callers test for a pid above zero.
    return rc == 0 ? pid : -1;
}

// Reads a line (without its newline) within the time-out; empty at end of stream.
std::string ReadLine(int fd, std::chrono::milliseconds timeout)
{
    std::string line;
    const auto until = Clock::now() + timeout;
    char c;
    while (Clock::now() < until) {
        pollfd p { fd, POLLIN, 0 };
        // Polling in short slices lets the loop notice its deadline even when nothing arrives. At
        // the deadline the caller gets whatever part of the line was read.
        if (::poll(&p, 1, 20) <= 0)
            continue;
        // Reading one byte at a time leaves everything after the newline in the pipe for the next
        // call.
        if (::read(fd, &c, 1) != 1 || c == '\n')
            break;
        line.push_back(c);
    }
    return line;
}

// True when the stream ends (every writer gone) within the time-out.
bool EndsWithin(int fd, std::chrono::milliseconds timeout)
{
    const auto until = Clock::now() + timeout;
    char buf[256];
    while (Clock::now() < until) {
        pollfd p { fd, POLLIN, 0 };
        if (::poll(&p, 1, 10) <= 0)
            continue;
        // Output that arrives before the end is thrown away, so lines that matter must be read
        // first. A read error counts as the end too.
        if (::read(fd, buf, sizeof buf) <= 0)
            return true;
    }
    return false;
}

// The server ends its output within a second and exits with 0.
void ExpectStopped(pid_t pid, int outFd)
{
    EXPECT_TRUE(EndsWithin(outFd, 1s));
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Gives each test a temporary folder of its own for the port file, so that tests running side by
// side do not share one.
class VksimProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        char dir[] = "/tmp/vksim_test_XXXXXX";
        ASSERT_NE(::mkdtemp(dir), nullptr);
        folder = dir;
        portFile = folder + "/quote.port";
    }
    void TearDown() override
    {
        ::unlink(portFile.c_str());
        ::rmdir(folder.c_str());
    }

    // Starts the quote server and checks its READY line against the port file.
    pid_t StartServer(Pipe& in, Pipe& out)
    {
        const pid_t pid = Spawn({ "serve", "quote", "--port-file", portFile }, in.read, out.write);
        // The server now holds the only write end of its output, so the stream ends when the
        // server does.
        out.CloseWrite();
        in.CloseRead();
        const std::string ready = ReadLine(out.read, 5s);
        // The port file is opened only after the READY line has been read, because the server
        // writes the file first.
        std::ifstream file(portFile);
        int port = 0;
        file >> port;
        EXPECT_GT(port, 0);
        EXPECT_EQ(ready, "READY quote " + std::to_string(port));
        return pid;
    }

    std::string folder;
    std::string portFile;
};

TEST_F(VksimProcess, StopsWithinASecondOfSigterm)
{
    Pipe in, out;
    const pid_t pid = StartServer(in, out);
    ASSERT_GT(pid, 0);
    ::kill(pid, SIGTERM);
    ExpectStopped(pid, out.read);
}

TEST_F(VksimProcess, StopsAtTheEndOfItsControlInput)
{
    Pipe in, out;
    const pid_t pid = StartServer(in, out);
    ASSERT_GT(pid, 0);
    // The server's input ends here, as no other process holds this write end.
    in.CloseWrite();
    ExpectStopped(pid, out.read);
}

TEST_F(VksimProcess, StopsOnAStopLine)
{
    Pipe in, out;
    const pid_t pid = StartServer(in, out);
    ASSERT_GT(pid, 0);
    // An unknown line must not end the server or keep it from reading the next one. The 11 bytes
    // are "hello" and "stop", each with its newline.
    ASSERT_EQ(::write(in.write, "hello\nstop\n", 11), 11);
    ExpectStopped(pid, out.read);
}

TEST_F(VksimProcess, StopsWhenItsParentDies)
{
    Pipe in, out, go;
    const pid_t parent = ::fork();
    ASSERT_GE(parent, 0);
    // The forked copy leaves through _exit, so it runs neither the fixture's clean-up nor the rest
    // of the test program. Its copy of the output's write end goes with it.
    if (parent == 0) {
        // The go-between: starts the server, then dies when told.
        ::close(go.write);
        const pid_t pid = Spawn({ "serve", "quote", "--port-file", portFile }, in.read, out.write);
        char c;
        if (pid > 0)
            [[maybe_unused]] auto n = ::read(go.read, &c, 1);
        ::_exit(pid > 0 ? 0 : 1);
    }
    out.CloseWrite();
    in.CloseRead();
    EXPECT_EQ(ReadLine(out.read, 5s).rfind("READY quote ", 0), 0u);
    go.CloseWrite();  // the go-between reads end of stream and exits
    int status = 0;
    ASSERT_EQ(::waitpid(parent, &status, 0), parent);
    // The server is a grandchild, so waitpid cannot collect its exit code here. The end of its
    // output is the sign that it has gone.
    EXPECT_TRUE(EndsWithin(out.read, 1s));  // stdin is still open: only the parent's death stops it
}

TEST_F(VksimProcess, BadUniverseFileStopsTheStart)
{
    const std::string universe = folder + "/universe.json";
    {
        // The inner block closes the stream, so the whole text is on disk before vksim reads it.
        // The tick of -1 is the value that must be refused.
        std::ofstream file(universe);
        file << R"({"Markets":[{"MarketID":2000,"Code":"SHFE"}],"Varieties":[{"Code":"rb","Market":2000,"Tick":-1,
            "Multiplier":10,"Deci":0,"Limit":7,"BasePrice":3500,"Group":{"GroupID":1,"Flag":100,"AskBidCount":5,
            "Sessions":[[900,1130]]},"Contracts":["rb2701"]}]})";
    }
    Pipe in, out, err;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.read, 0);
    posix_spawn_file_actions_adddup2(&actions, out.write, 1);
    posix_spawn_file_actions_adddup2(&actions, err.write, 2);
    std::vector<std::string> all { VksimPath(), "serve", "quote", "--port-file", portFile, "--universe", universe };
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, all[0].c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    out.CloseWrite();
    err.CloseWrite();
    const std::string message = ReadLine(err.read, 5s);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
    // The message must lead to the faulty value by its path in the file: the first variety, field
    // Tick.
    EXPECT_NE(message.find("Varieties[0].Tick"), std::string::npos) << message;
    // The process has already exited, so this read meets the end of the stream at once and does
    // not use up its time.
    EXPECT_TRUE(ReadLine(out.read, 100ms).empty());  // no READY line
    // A failed start must not leave a port file, which a waiting program could take for a running
    // server.
    EXPECT_NE(::access(portFile.c_str(), F_OK), 0);
    ::unlink(universe.c_str());
}

TEST(VksimCommand, MarketDumpIsTheSameOnEveryRun)
{
    auto run = [] {
        Pipe in, out;
        const pid_t pid = Spawn({ "market", "--seed", "7", "--day", "20261217", "--days", "2", "--code", "au2702",
                                  "--code", "nope" },
                                in.read, out.write);
        out.CloseWrite();
        std::string text;
        char buf[4096];
        ssize_t n;
        // The output is read to its end before the wait. A child blocked on a full pipe would
        // never exit, and waitpid would then never return.
        while ((n = ::read(out.read, buf, sizeof buf)) > 0)
            text.append(buf, std::size_t(n));
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        return text;
    };
    const std::string first = run();
    EXPECT_EQ(first, run());
    // Two days ending on the given day: 20261216 and 20261217.
    EXPECT_NE(first.find("au2702 20261216 "), std::string::npos);
    EXPECT_NE(first.find("au2702 20261217 "), std::string::npos);
    EXPECT_NE(first.find("nope unknown"), std::string::npos);
    EXPECT_NE(first.find("variety au market 2000 tick 0.02 multiplier 1000"), std::string::npos);
}

}  // namespace

namespace {

// The code stays -1 when the process could not be started or did not exit by itself, so it cannot
// be mistaken for a real exit code.
struct Outcome {
    int code { -1 };
    std::string out;
    std::string err;
};

// Runs vksim to its end with no input; its exit code and what it wrote.
Outcome RunToEnd(const std::vector<std::string>& args)
{
    Pipe in, out, err;
    Outcome outcome;
    const pid_t pid = Spawn(args, in.read, out.write, err.write);
    if (pid < 0)
        return outcome;
    in.CloseWrite();
    out.CloseWrite();
    err.CloseWrite();
    // Standard output is read to its end before standard error, so what a run writes to standard
    // error has to fit in the pipe in the meantime.
    for (auto [fd, text] : { std::pair { out.read, &outcome.out }, std::pair { err.read, &outcome.err } }) {
        char buf[4096];
        ssize_t n;
        while ((n = ::read(fd, buf, sizeof buf)) > 0)
            text->append(buf, std::size_t(n));
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

TEST(VksimCommand, HelpListsEveryModeAndEachModesOptions)
{
    const Outcome help = RunToEnd({ "--help" });
    EXPECT_EQ(help.code, 0);
    // The line feed, two blanks and the trailing blank match a mode only as an entry of the list,
    // not where the word appears inside a sentence.
    for (const char* mode : { "quote", "push", "notice", "smtp", "market", "universe", "serve" })
        EXPECT_NE(help.out.find(std::string("\n  ") + mode + " "), std::string::npos) << mode;
    EXPECT_NE(help.out.find("Enter"), std::string::npos);

    const struct {
        std::vector<std::string> args;
        const char* option;
    } modes[] = {
        { { "quote", "--help" }, "--install-root" },
        { { "push", "--port", "1", "--help" }, "--scenario" },
        { { "notice", "-h" }, "login true|false" },
        { { "market", "--help" }, "--days" },
        { { "smtp", "--help" }, "--reply STEP=TEXT" },
        { { "quote", "--help" }, "price CODE P" },
        { { "universe", "--help" }, "--instruments N" },
        { { "serve", "quote", "--help" }, "--max-body" },
    };
    // Help must win over the other arguments. If "push --port 1 --help" started a server, RunToEnd
    // would wait for output that does not end.
    for (const auto& m : modes) {
        const Outcome usage = RunToEnd(m.args);
        EXPECT_EQ(usage.code, 0) << m.args[0];
        EXPECT_NE(usage.out.find(m.option), std::string::npos) << m.args[0] << ": " << usage.out;
    }
}

// The mail server as a process: READY, its control lines, stopped by its input.
TEST(VksimCommand, SmtpServesAndTakesControlLines)
{
    Pipe in, out;
    // Port 0 lets the system choose a free port, so the test cannot collide with another server.
    const pid_t pid = Spawn({ "smtp", "--port", "0" }, in.read, out.write);
    ASSERT_GT(pid, 0);
    in.CloseRead();
    out.CloseWrite();
    const std::string ready = ReadLine(out.read, 10s);
    ASSERT_EQ(ready.rfind("READY smtp ", 0), 0u) << ready;
    for (const std::string line : { "stall", "stall off", "reply user 550 5.7.1 no", "drop" }) {
        const std::string bytes = line + "\n";
        ASSERT_EQ(::write(in.write, bytes.data(), bytes.size()), ssize_t(bytes.size()));
        // Waiting for each answer before sending the next line ties every DONE to its own command.
        EXPECT_EQ(ReadLine(out.read, 5s), "DONE " + line);
    }
    const std::string bad = "reply nope 250 ok\n";
    ASSERT_EQ(::write(in.write, bad.data(), bad.size()), ssize_t(bad.size()));
    // A bad line is reported with its text and the server carries on, so it can still be stopped
    // in the normal way below.
    EXPECT_EQ(ReadLine(out.read, 5s), "ERROR reply nope 250 ok");
    in.CloseWrite();
    ExpectStopped(pid, out.read);
}

TEST(VksimCommand, UnknownModesOptionsAndWordsAreErrors)
{
    // The last count, 15300, lies within the permitted 1 to 15300 and still fails on the number of
    // varieties a market can hold, so the two limits are tested apart.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        { {}, "usage" },
        { { "quotes" }, "unknown mode quotes" },
        { { "market", "--bogus", "1" }, "unknown option --bogus for market" },
        { { "market", "extra" }, "unexpected word extra" },
        { { "universe", "--sead", "3" }, "unknown option --sead for universe" },
        { { "universe", "--instruments", "0" }, "--instruments takes 1 to 15300" },
        { { "universe", "--instruments", "many" }, "take numbers" },
        { { "universe", "--instruments", "15300" }, "contracts fit in 255 varieties a market" },
        { { "universe", "--instruments", "40", "--panels" }, "exclude each other" },
        { { "universe", "--instruments", "20", "--options" }, "options: no au variety for the option chain" },
        { { "smtp", "--reply", "quit=250 ok" }, "--reply quit=250 ok" },
        { { "smtp", "--cert", "/nonexistent.pem", "--key", "/nonexistent.pem" }, "cannot use the certificate" },
        { { "smtp", "--bogus", "1" }, "unknown option --bogus for smtp" },
        { { "quote", "--prot", "5" }, "unknown option --prot for quote" },
        { { "push", "--lifetime", "5" }, "unknown option --lifetime for push" },
        { { "serve", "notice", "--max-body", "5" }, "unknown option --max-body for notice" },
        { { "serve", "quote", "--portfile", "x" }, "unknown option --portfile for serve" },
    };
    for (const auto& c : cases) {
        const Outcome run = RunToEnd(c.args);
        const std::string name = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(run.code, 2) << name;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << name << ": " << run.err;
        // A refused command line must not have started a server first.
        EXPECT_EQ(run.out.find("READY"), std::string::npos) << name;
    }
}

TEST_F(VksimProcess, AnEmptyLineStopsAtATerminalButNotFromAPipe)
{
    // From a pipe an empty line is no command: a driving program says "stop".
    {
        Pipe in, out;
        const pid_t pid = StartServer(in, out);
        ASSERT_GT(pid, 0);
        ASSERT_EQ(::write(in.write, "\n", 1), 1);
        // A server that took the empty line for a command would end its output within this time.
        EXPECT_FALSE(EndsWithin(out.read, 300ms));
        ASSERT_EQ(::write(in.write, "stop\n", 5), 5);
        ExpectStopped(pid, out.read);
    }
    // A pseudo-terminal stands in for the user's. The test keeps the master end and the server
    // gets the other as its input. O_NOCTTY keeps it from becoming the test's own controlling
    // terminal.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(terminal, 0);
    Pipe out;
    const pid_t pid = Spawn({ "serve", "quote", "--port-file", portFile }, terminal, out.write);
    out.CloseWrite();
    ::close(terminal);
    EXPECT_EQ(ReadLine(out.read, 5s).rfind("READY quote ", 0), 0u);
    // The terminal's default input setting turns the carriage return into a line feed, so the
    // server reads an empty line. The master stays open until the server has stopped, because
    // closing it would hang up the terminal and could end the server for a different reason.
    ASSERT_EQ(::write(master, "\r", 1), 1);  // Enter, as the terminal sends it
    ExpectStopped(pid, out.read);
    ::close(master);
}

}  // namespace
