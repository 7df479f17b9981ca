// The update assistant as the updater starts it: the program copied into a scratch installation
// whose path holds blanks, a quote and a semicolon, beside copies of the updater stand-in that
// run from its folder, from a folder whose name extends it and under another name. No shell is
// used anywhere.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/process.h"
#include "ScratchFiles.h"
#include "veko_scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using updaidetest::Read;
using updaidetest::Write;

// One start of a stand-in: its process id and arguments.
struct Start {
    int pid { 0 };
    std::vector<std::string> args;
};

std::vector<Start> StartsOf(const fs::path& program)
{
    std::vector<Start> starts;
    std::istringstream lines(Read(program.string() + ".starts"));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        Start start;
        std::string field;
        std::getline(fields, field, '\t');
        start.pid = std::atoi(field.c_str());
        while (std::getline(fields, field, '\t')) start.args.push_back(field);
        starts.push_back(start);
    }
    return starts;
}

std::string ExecutableOf(int pid)
{
    char path[4096] {};
    const ssize_t length = ::readlink(("/proc/" + std::to_string(pid) + "/exe").c_str(), path, sizeof(path) - 1);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

bool Running(int pid) { return !ExecutableOf(pid).empty(); }

// Whether any process runs the program.
bool AnyRuns(const fs::path& program)
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        if (ExecutableOf(std::atoi(name.c_str())) == program.string()) return true;
    }
    return false;
}

class AssistantStage : public testing::Test {
protected:
    AssistantStage()
    {
        fs::create_directories(bin);
        fs::copy_file(UPDAIDE_PROGRAM, bin / "UpdAide");
        fs::create_symlink(PLATFORM_LIBRARY, bin / fs::path(PLATFORM_LIBRARY).filename());
        for (const fs::path& copy : { bin / "UpdRunner", bin2 / "UpdRunner", bin / "Other" }) {
            fs::create_directories(copy.parent_path());
            fs::copy_file(UPDRUNNER_PROGRAM, copy);
        }
    }
    ~AssistantStage() override
    {
        // An assistant the updater's restart started (the one named as the updater) ends by
        // itself; the next case must not meet it.
        EXPECT_TRUE(WaitFor([&] { return !AnyRuns(bin / "UpdAide"); }));
        for (const int pid : children) {
            ::kill(pid, SIGKILL);
            int code = 0;
            platform::WaitProcess(pid, 5000, code);
        }
        // The updaters the assistant started are not ours to wait for; they are ended by id.
        for (const fs::path& program : { bin / "UpdRunner", bin / "Other" })
            for (const Start& start : StartsOf(program))
                if (!IsChild(start.pid) && ExecutableOf(start.pid) == program.string()) ::kill(start.pid, SIGKILL);
    }

    bool IsChild(int pid) const { return std::find(children.begin(), children.end(), pid) != children.end(); }

    // Started, and running once it has told its start.
    int RunStandIn(const fs::path& program)
    {
        const std::size_t before = StartsOf(program).size();
        const int pid = platform::SpawnProcess(program.string(), { program.string() });
        EXPECT_GT(pid, 0);
        children.push_back(pid);
        WaitFor([&] { return StartsOf(program).size() > before; });
        return pid;
    }
    // The assistant's exit code; -1 when it did not end in time.
    int RunAssistant()
    {
        const fs::path program = bin / "UpdAide";
        const int pid = platform::SpawnProcess(program.string(), { program.string() });
        int code = -1;
        if (!platform::WaitProcess(pid, 60000, code)) return -1;
        return code;
    }
    // Whether the child ended by the assistant's signal.
    bool EndedBySignal(int pid)
    {
        int code = 0;
        if (!platform::WaitProcess(pid, 10000, code)) return false;
        std::erase(children, pid);
        return code == 128 + SIGKILL;
    }
    bool StillRunning(int pid)
    {
        int code = 0;
        return !platform::WaitProcess(pid, 0, code) && Running(pid);
    }
    template <class Condition>
    static bool WaitFor(Condition condition, std::chrono::milliseconds limit = 10s)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }
    // The assistant's restart of the updater, once it came.
    Start Restarted(const fs::path& program, std::size_t startsBefore)
    {
        EXPECT_TRUE(WaitFor([&] { return StartsOf(program).size() > startsBefore; })) << "not restarted";
        const auto starts = StartsOf(program);
        return starts.size() > startsBefore ? starts.back() : Start {};
    }
    // UTF-8 with its byte-order mark, so that the INI layer reads the paths as written.
    void Settings(const std::string& text) { Write(bin / "updatecfg.ini", "\xEF\xBB\xBF" + text); }
    void Update(const std::string& file, const std::string& bytes) { Write(bin / "updatefiles" / file, bytes); }
    void Logs()
    {
        for (const char* log : { "updateprocess.log", "rdErr.log", "updateinfo.log" }) Write(bin / log, "log");
    }

    vekotest::ScratchFolder scratch { fs::temp_directory_path(), "upd aide \"q\";x" };
    fs::path bin { scratch.Path() / "bin" };
    fs::path bin2 { scratch.Path() / "bin2" };
    std::vector<int> children;
};

TEST_F(AssistantStage, TheWholeRunEndsTheFoldersUpdaterCopiesCleansUpAndRestartsIt)
{
    const int updater = RunStandIn(bin / "UpdRunner");
    const int extended = RunStandIn(bin2 / "UpdRunner");
    const int other = RunStandIn(bin / "Other");
    Write(bin / "readonly.txt", "old");
    ::chmod((bin / "readonly.txt").c_str(), 0444);
    Update("readonly.txt", "new");
    Update("nested/deeper/file.txt", "deep");
    const std::string newAssistant = Read(UPDAIDE_PROGRAM) + "new version";
    Update("UpdAide", newAssistant);
    Logs();

    EXPECT_EQ(RunAssistant(), 1);
    EXPECT_TRUE(EndedBySignal(updater));
    EXPECT_TRUE(StillRunning(extended)) << "bin2 is another installation";
    EXPECT_TRUE(StillRunning(other)) << "another program";
    EXPECT_EQ(Read(bin / "readonly.txt"), "new");
    EXPECT_EQ(Read(bin / "nested" / "deeper" / "file.txt"), "deep");
    EXPECT_EQ(Read(bin / "UpdAide"), newAssistant) << "the running assistant is replaced";
    for (const char* log : { "updateprocess.log", "rdErr.log", "updateinfo.log" })
        EXPECT_FALSE(fs::exists(bin / log)) << log;
    EXPECT_FALSE(fs::exists(bin / "updatefiles"));
    const Start restart = Restarted(bin / "UpdRunner", 1);
    EXPECT_NE(restart.pid, updater);
    EXPECT_TRUE(restart.args.empty());
    EXPECT_EQ(StartsOf(bin2 / "UpdRunner").size(), 1u);
}

TEST_F(AssistantStage, OnlyStartModeTwoRestartsWithAutoStartup)
{
    for (const int mode : { 2, 0, 1, 7 }) {
        SCOPED_TRACE(mode);
        Settings("[START_MODE]\nStartMode=" + std::to_string(mode) + "\n");
        Update("f.txt", "x");
        const std::size_t before = StartsOf(bin / "UpdRunner").size();
        EXPECT_EQ(RunAssistant(), 1);
        const Start restart = Restarted(bin / "UpdRunner", before);
        EXPECT_EQ(restart.args, mode == 2 ? std::vector<std::string> { "-AutoStartup" } : std::vector<std::string> {});
    }
}

TEST_F(AssistantStage, AConfiguredWindowsNameEndsAndRestartsTheFileWithoutIt)
{
    Settings("[UPDATE_CLI_APP]\nUpdateCliApp=updrunner.exe\n");
    const int updater = RunStandIn(bin / "UpdRunner");
    Update("f.txt", "x");
    EXPECT_EQ(RunAssistant(), 1);
    EXPECT_TRUE(EndedBySignal(updater));
    EXPECT_GT(Restarted(bin / "UpdRunner", 1).pid, 0);
}

TEST_F(AssistantStage, WithoutAnUpdateTheUpdaterStaysEndedAndTheLogsStay)
{
    const int updater = RunStandIn(bin / "UpdRunner");
    Logs();
    EXPECT_EQ(RunAssistant(), 0);
    EXPECT_TRUE(EndedBySignal(updater));
    EXPECT_EQ(StartsOf(bin / "UpdRunner").size(), 1u) << "not restarted";
    for (const char* log : { "updateprocess.log", "rdErr.log", "updateinfo.log" })
        EXPECT_TRUE(fs::exists(bin / log)) << log;
}

TEST_F(AssistantStage, TheAssistantNeverEndsItselfAndTheThirdLogGoesWithoutTheOthers)
{
    Settings("[UPDATE_CLI_APP]\nUpdateCliApp=UpdAide\n");
    Write(bin / "updateinfo.log", "log");
    Update("f.txt", "x");
    EXPECT_EQ(RunAssistant(), 1) << "it ran to its end";
    EXPECT_FALSE(fs::exists(bin / "updateinfo.log"));
    EXPECT_EQ(Read(bin / "f.txt"), "x");
    const std::string log = Read(scratch.Path() / "log" / "UpdAide.log");
    EXPECT_NE(log.find("del process log file FAILED!"), std::string::npos);
    EXPECT_NE(log.find("del rdErr log file FAILED!"), std::string::npos);
    EXPECT_EQ(log.find("del update info file FAILED!"), std::string::npos);
}

TEST_F(AssistantStage, OddSettingsAndUpdatesEndWithoutHarm)
{
    // An update "folder" that is a file goes into the installation and is removed.
    Settings("[UPDATE_TEMP_DIR]\nUpdateTempDir=.\\update.bin\n");
    Write(bin / "update.bin", "lone");
    const std::size_t before = StartsOf(bin / "UpdRunner").size();
    EXPECT_EQ(RunAssistant(), 1);
    EXPECT_FALSE(fs::exists(bin / "update.bin"));
    Restarted(bin / "UpdRunner", before);

    // A destination that does not exist is made; there is no updater in it to start.
    const fs::path elsewhere = scratch.Path() / "新 目录";
    Settings("[CLI_ROOTPATH]\nUpdateCliRoot=" + elsewhere.string() + "\n");
    Update("f.txt", "x");
    EXPECT_EQ(RunAssistant(), 1);
    EXPECT_EQ(Read(elsewhere / "f.txt"), "x");
    EXPECT_FALSE(fs::exists(bin / "updatefiles"));

    // A link in the update is copied as a link.
    Settings("");
    Update("f.txt", "y");
    fs::create_symlink("/etc/hostname", bin / "updatefiles" / "link");
    EXPECT_EQ(RunAssistant(), 1);
    ASSERT_TRUE(fs::is_symlink(fs::symlink_status(bin / "link")));
    EXPECT_EQ(fs::read_symlink(bin / "link"), fs::path("/etc/hostname"));

    // Settings that are no INI at all: the defaults.
    Write(bin / "updatecfg.ini", std::string("\x00\xFF\x01\x02[\n=\n", 8));
    Update("g.txt", "z");
    EXPECT_EQ(RunAssistant(), 1);
    EXPECT_EQ(Read(bin / "g.txt"), "z");
}

TEST_F(AssistantStage, AnUpdateFolderThatHoldsTheInstallationIsNeitherCopiedNorRemoved)
{
    Write(bin / "keep.txt", "keep");
    for (const char* temp : { "", ".\\", "..", ".\\..\\" }) {
        SCOPED_TRACE(temp);
        Settings(std::string("[UPDATE_TEMP_DIR]\nUpdateTempDir=") + temp + "\n");
        EXPECT_EQ(RunAssistant(), 0);
        EXPECT_EQ(Read(bin / "keep.txt"), "keep");
        EXPECT_TRUE(fs::exists(bin / "UpdAide"));
    }
}

}  // namespace
