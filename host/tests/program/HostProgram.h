// Runs the program Veko headless in a scratch installation tree of its own:
// <build>/tests/host_programs/<test>/<tree>/{bin/Veko, bin/Components, Cfg, log} (<test>.2, ...
// while another run of the test holds that folder), with the recording ZRSvc, the fixture
// component in the component lists, and the preloaded driver playing the user from each
// copy's script. Every copy appends to one record file. A copy ends
// with its test: the fixture kills what still runs, and the driver ends a copy whose test died.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "../SanitizerRuntime.h"
#include "veko_scratch_folder.h"

namespace hostprogram {

namespace fs = std::filesystem;

// One line of the record: the copy's process id and its event.
struct Event {
    int pid { 0 };
    std::string text;
};

inline const char* const FixtureList = R"(<?xml version="1.0" encoding="utf-8"?>
<Root version="2">
  <VekoComponents>
    <VekoComponent Identity="HostFixture" FileName="HostFixture.dll"><Name>HostFixture</Name></VekoComponent>
  </VekoComponents>
</Root>
)";

inline const char* const EmptyList = R"(<?xml version="1.0" encoding="utf-8"?>
<Root version="2"><VekoComponents/></Root>
)";

class HostProgramTest : public testing::Test {
protected:
    HostProgramTest()
        : m_folder(fs::current_path() / "host_programs", TestName())
        , m_base(m_folder.Path())
    {
        if (m_base.empty()) throw std::runtime_error("no scratch folder for " + TestName());
        fs::create_directories(m_base / "run");
        fs::permissions(m_base / "run", fs::perms::owner_all, fs::perm_options::replace);
    }
    ~HostProgramTest() override
    {
        for (const pid_t pid : m_running) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }

    static std::string TestName()
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        return std::string(info->test_suite_name()) + "." + info->name();
    }

    // A new installation tree named `tree`; its default list loads the fixture component.
    fs::path MakeTree(const std::string& tree = "root", bool withZRSvc = true)
    {
        const fs::path root = m_base / tree;
        fs::create_directories(root / "bin" / "Components");
        fs::create_directories(root / "Cfg");
        fs::create_directories(root / "log");
        fs::copy_file(HOST_PROGRAM, root / "bin" / "Veko");
        if (withZRSvc) fs::create_symlink(std::string(HOST_FIXTURES) + "/libZRSvc.so", root / "bin" / "Components" / "libZRSvc.so");
        fs::create_symlink(std::string(HOST_FIXTURES) + "/libHostFixture.so", root / "bin" / "Components" / "libHostFixture.so");
        WriteFile(root / "bin" / "Components" / "ComponentList.xml", FixtureList);
        return root;
    }
    fs::path Root() const { return m_base / "root"; }

    static void WriteFile(const fs::path& path, const std::string& text)
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // Starts bin/Veko of the tree with the arguments and the copy's script (JSON text).
    pid_t Start(const fs::path& root, const std::vector<std::string>& arguments, const std::string& script,
                bool headless = true)
    {
        const fs::path scriptFile = m_base / ("script" + std::to_string(m_scripts++) + ".json");
        WriteFile(scriptFile, script);
        const std::string program = (root / "bin" / "Veko").string();
        std::vector<std::string> argv { program };
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<std::string> env {
            "VEKO_HOST_RECORD=" + RecordFile().string(),
            "VEKO_HOST_SCRIPT=" + scriptFile.string(),
            "XDG_RUNTIME_DIR=" + (m_base / "run").string(),
            std::string("LD_PRELOAD=") + HOST_FIXTURES + "/libHostTestDriver.so",
            // The copied program finds the staged libraries there.
            "LD_LIBRARY_PATH=" + fs::path(HOST_PROGRAM).parent_path().string(),
            "HOME=" + m_base.string(),
            "PATH=/usr/bin:/bin",
            "VEKO_HOST_PARENT=" + std::to_string(::getpid()),
        };
        if (headless) env.push_back("VEKO_HEADLESS=1");
        AddSanitizerOptions(env);
        if (const char* stage = std::getenv("VEKO_STAGE_DIR")) env.push_back(std::string("VEKO_STAGE_DIR=") + stage);
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, (m_base / ("stderr" + std::to_string(m_scripts) + ".txt")).c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = -1;
        const int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, args.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(rc, 0);
        if (rc == 0) m_running.insert(pid);
        m_lastStderr = m_base / ("stderr" + std::to_string(m_scripts) + ".txt");
        return pid;
    }

    // A sanitizer build's copy gets the test's sanitizer options, and its sanitizer runtime
    // must come first in the library list, before the preloaded driver.
    static void AddSanitizerOptions(std::vector<std::string>& env)
    {
        for (const char* name : { "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS" })
            if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
        const std::string runtime = hosttest::SanitizerRuntime();
        if (runtime.empty()) return;
        for (std::string& entry : env)
            if (entry.starts_with("LD_PRELOAD=")) entry.insert(std::string("LD_PRELOAD=").size(), runtime + " ");
    }

    // The exit code, or -1 after killing a copy that did not end within the time.
    int Wait(pid_t pid, int seconds = 60)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                m_running.erase(pid);
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        m_running.erase(pid);
        ADD_FAILURE() << "copy " << pid << " did not end";
        return -1;
    }

    int Run(const std::vector<std::string>& arguments, const std::string& script)
    {
        if (!fs::exists(Root())) MakeTree();
        const pid_t pid = Start(Root(), arguments, script);
        m_lastPid = pid;
        return Wait(pid);
    }

    fs::path RecordFile() const { return m_base / "record.txt"; }

    std::vector<Event> Events() const
    {
        std::vector<Event> events;
        std::ifstream file(RecordFile());
        for (std::string line; std::getline(file, line);) {
            const auto blank = line.find(' ');
            events.push_back({ std::stoi(line.substr(0, blank)), line.substr(blank + 1) });
        }
        return events;
    }
    // The events of one copy, in order.
    std::vector<std::string> EventsOf(pid_t pid) const
    {
        std::vector<std::string> texts;
        for (const Event& e : Events()) {
            if (e.pid == pid) texts.push_back(e.text);
        }
        return texts;
    }
    static int Count(const std::vector<std::string>& texts, const std::string& prefix)
    {
        int n = 0;
        for (const auto& t : texts) n += t.starts_with(prefix) ? 1 : 0;
        return n;
    }
    static int IndexOf(const std::vector<std::string>& texts, const std::string& prefix)
    {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (texts[i].starts_with(prefix)) return static_cast<int>(i);
        }
        return -1;
    }
    // Waits until the copy recorded the event; false after the time.
    bool WaitForEvent(pid_t pid, const std::string& prefix, int seconds = 60) const
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (IndexOf(EventsOf(pid), prefix) >= 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    std::string LastStderr() const
    {
        std::ifstream file(m_lastStderr);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }

    // Held until the copies are killed (the destructor's body runs first).
    vekotest::ScratchFolder m_folder;
    fs::path m_base;
    fs::path m_lastStderr;
    pid_t m_lastPid { -1 };
    int m_scripts { 0 };
    std::set<pid_t> m_running;  // started and not yet reaped
};

}  // namespace hostprogram
