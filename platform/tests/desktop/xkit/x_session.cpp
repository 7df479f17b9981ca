// Test programs in process groups of their own, and the test's own X display.
#include "x_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "x_server.h"

namespace desktoptest {

using namespace std::chrono_literals;

// Runs test programs in process groups of their own and, on top of that, a private Xvfb display
// with openbox if asked for. Process forks and tracks its child through Running, which reaps it;
// Wait and Stop depend on that. XSession starts the server before the manager, which needs the
// display's name, and stops them in reverse. StartOpenbox watches through an XServer until windows
// are really framed, and also serves one openbox shared by the whole process. WaitUntil tests its
// condition at least once, even with a zero limit.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(10ms);
    }
}

Process::Process(const Options& options)
{
    std::vector<char*> argv, envp;
    // The pointers in argv and envp lead into these copies, so the strings must stay unchanged
    // until execve. Building them before the fork keeps allocation out of the child.
    std::vector<std::string> arguments = options.arguments, environment = options.environment;
    for (auto& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    int input[2] { -1, -1 };
    if (options.inputPipe && ::pipe2(input, O_CLOEXEC) != 0) return;
    const int out = ::open(options.output.empty() ? "/dev/null" : options.output.c_str(),
                           O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls from here on.
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The death signal covers only a parent that dies after prctl. If it died before that, the
        // child already has another parent and ends itself here.
        if (::getppid() != parent) ::_exit(127);
        ::dup2(options.inputPipe ? input[0] : null, 0);
        ::dup2(out, 1);
        ::dup2(out, 2);
        // Descriptors opened here close on exec, so the one the program is meant to inherit has
        // that flag cleared. The copies made by dup2 need no such step, as they do not carry the
        // flag.
        if (options.inheritedFd >= 0) ::fcntl(options.inheritedFd, F_SETFD, 0);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    if (pid > 0) {
        ::setpgid(pid, pid);  // also here, so that a stop right after the start reaches the group
        m_pid = pid;
    }
    if (out >= 0) ::close(out);
    if (null >= 0) ::close(null);
    if (input[0] >= 0) ::close(input[0]);
    // The program alone keeps the read end, so closing this write end in Stop lets it read an end
    // of file. Without a pipe this is -1.
    m_input = input[1];
}

Process::~Process() { Stop(); }

bool Process::Running()
{
    if (m_pid <= 0) return false;
    int status = 0;
    // With WNOHANG the call returns 0 while the child lives. Its pid comes back just once, since
    // that reaps it, so the code is stored and m_pid is cleared for later calls.
    if (::waitpid(m_pid, &status, WNOHANG) != m_pid) return true;
    // An exit with 3 gives 3, and an end by SIGKILL, signal 9, gives 137, as shells report it.
    m_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // What it left in its group goes with it.
    ::kill(-m_pid, SIGKILL);
    m_pid = -1;
    return false;
}

std::optional<int> Process::Wait(std::chrono::milliseconds limit)
{
    WaitUntil([&] { return !Running(); }, limit);
    // A pid still set means that the limit passed with the program running.
    return m_pid > 0 ? std::nullopt : m_code;
}

void Process::Say(const std::string& line)
{
    if (m_input < 0) return;
    const std::string text = line + "\n";
    [[maybe_unused]] const auto written = ::write(m_input, text.data(), text.size());
}

void Process::Stop(std::chrono::milliseconds grace)
{
    // Closed ahead of the signal, so a program that reads its input also sees the end of it.
    if (m_input >= 0) ::close(m_input);
    m_input = -1;
    if (m_pid <= 0) return;
    ::kill(-m_pid, SIGTERM);
    // When this succeeds, Running has already killed what was left in the group.
    if (Wait(grace)) return;
    ::kill(-m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
    m_code = 128 + SIGKILL;
    m_pid = -1;
}

XSession::XSession(bool withManager, int width, int height, const std::string& scratch)
{
    if (::access("/usr/bin/Xvfb", X_OK) != 0) {
        m_failure = "Xvfb is not installed (package xvfb)";
        return;
    }
    // Kept for RestartManager, which starts openbox again with the same directory.
    m_scratch = scratch;
    if (!StartServer(width, height, scratch)) return;
    if (withManager && !StartManager(scratch)) return;
    m_started = true;
}

XSession::~XSession()
{
    // The manager is a client of the server, so it is stopped while its display still exists.
    m_manager.reset();
    m_server.reset();
}

bool XSession::StartServer(int width, int height, const std::string& scratch)
{
    // The server picks a free display and writes its number once it takes connections.
    for (int attempt = 0; attempt < 3; ++attempt) {
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0) break;
        Process::Options options;
        options.arguments = { "/usr/bin/Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0",
                              std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp",
                              "-noreset" };
        options.environment = { "PATH=/usr/bin:/bin" };
        options.output = scratch + "/xvfb.txt";
        options.inheritedFd = ready[1];
        // Our copy of the write end is closed right after the start. If the server dies, no writer
        // remains, and the read below returns 0 at once rather than waiting out the 20 seconds.
        m_server = std::make_unique<Process>(options);
        ::close(ready[1]);
        std::string number;
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
            pollfd p { ready[0], POLLIN, 0 };
            // Short polls bring the loop back to its deadline even when nothing is written.
            if (::poll(&p, 1, 100) <= 0) continue;
            char buffer[32];
            const ssize_t n = ::read(ready[0], buffer, sizeof buffer);
            if (n <= 0) break;
            number.append(buffer, static_cast<size_t>(n));
        }
        ::close(ready[0]);
        // The newline proves that the number is complete: a lone "1" could be the start of "12".
        // For "12" and a newline the name becomes ":12".
        if (number.find('\n') != std::string::npos && m_server->Running()) {
            m_name = ":" + number.substr(0, number.find('\n'));
            return true;
        }
        m_server.reset();
    }
    m_failure = "Xvfb did not start (see " + scratch + "/xvfb.txt)";
    return false;
}

std::unique_ptr<Process> StartOpenbox(const std::string& display, const std::string& scratch, std::string& failure)
{
    if (::access("/usr/bin/openbox", X_OK) != 0) {
        failure = "openbox is not installed (package openbox)";
        return nullptr;
    }
    Process::Options options;
    options.arguments = { "/usr/bin/openbox", "--sm-disable" };
    // The environment is built from nothing, and the home and XDG paths lie in the scratch
    // directory, so the user's own openbox settings are not picked up from there.
    options.environment = { "PATH=/usr/bin:/bin", "DISPLAY=" + display, "HOME=" + scratch,
                            "XDG_CONFIG_HOME=" + scratch + "/config", "XDG_CACHE_HOME=" + scratch + "/cache" };
    if (const char* authority = std::getenv("XAUTHORITY")) options.environment.push_back(std::string("XAUTHORITY=") + authority);
    options.output = scratch + "/openbox.txt";
    auto manager = std::make_unique<Process>(options);
    XServer x(display);
    // Each wait also ends when openbox does, which avoids spending 20 seconds on a dead process.
    // That is why the state is tested again after each of them.
    if (!x.connected() || !WaitUntil([&] { return x.ManagerRunning() || !manager->Running(); }, 20s) ||
        !x.ManagerRunning() || !WaitUntil([&] { return x.ManagerFrames() || !manager->Running(); }, 20s) ||
        !manager->Running()) {
        failure = "openbox did not start (see " + options.output + ")";
        return nullptr;
    }
    return manager;
}

bool XSession::StartManager(const std::string& scratch)
{
    m_manager = StartOpenbox(m_name, scratch, m_failure);
    return m_manager != nullptr;
}

bool XSession::RestartManager()
{
    if (!m_manager) return false;
    m_manager.reset();
    XServer x(m_name);
    // The old manager's announcement has to be gone first, or StartOpenbox could take it for the
    // new one's. After a failure m_manager is null, and a further call returns false at once.
    if (!x.connected() || !WaitUntil([&] { return !x.ManagerRunning(); }, 20s)) return false;
    return StartManager(m_scratch);
}

void XSession::StopServer()
{
    m_manager.reset();
    m_server.reset();
}


namespace {

// The process is stopped before its directory is removed, so that openbox is not still writing
// there. The error code form of remove_all keeps file system errors from being thrown out of the
// destructor.
struct ProgramsManager {
    std::unique_ptr<Process> process;
    std::filesystem::path home;
    ~ProgramsManager()
    {
        process.reset();
        std::error_code ignored;
        if (!home.empty()) std::filesystem::remove_all(home, ignored);
    }
};

ProgramsManager& TheProgramsManager()
{
    // Made on first use and destroyed at a normal exit of the program, which stops openbox and
    // removes its home.
    static ProgramsManager manager;
    return manager;
}

}  // namespace

Process* ProgramsOpenbox() { return TheProgramsManager().process.get(); }

std::string ProgramsOpenboxHome() { return TheProgramsManager().home.string(); }

bool StartProgramsOpenbox(const std::string& name, std::string& failure)
{
    ProgramsManager& manager = TheProgramsManager();
    // A later call keeps the openbox of the first, whatever name it passes.
    if (manager.process) return true;
    const char* display = std::getenv("DISPLAY");
    if (!display) {
        failure = "no display";
        return false;
    }
    // The process id keeps test programs that run side by side apart: name "edit" in process 412
    // gives edit_openbox_412.
    manager.home = std::filesystem::temp_directory_path() / (name + "_openbox_" + std::to_string(::getpid()));
    std::error_code error;
    std::filesystem::create_directories(manager.home, error);
    // On failure the process stays null, so a later call tries again.
    manager.process = StartOpenbox(display, manager.home.string(), failure);
    return manager.process != nullptr;
}

}  // namespace desktoptest
