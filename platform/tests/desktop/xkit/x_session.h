// Programs a desktop test starts, and a virtual X display of the test's own (Xvfb, optionally
// with the openbox window manager). Each program runs in a process group of its own, is told
// to end when the test process ends, and is stopped with its group when its object goes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace desktoptest {

class Process {
public:
    struct Options {
        std::vector<std::string> arguments;    // the program's path first
        std::vector<std::string> environment;  // the whole environment
        std::string output;                    // standard output and error go there ("" : /dev/null)
        bool inputPipe { false };              // standard input from Say(), else /dev/null
        int inheritedFd { -1 };                // a descriptor the program keeps, same number
    };

    Process() = default;
    explicit Process(const Options& options);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t Pid() const { return m_pid; }
    // Started and not yet seen to end.
    bool Running();
    // The exit code (128 + signal for a killed one), or nothing when it did not end in time.
    std::optional<int> Wait(std::chrono::milliseconds limit);
    void Say(const std::string& line);
    // Asks the group to end, then kills what is left after `grace`.
    void Stop(std::chrono::milliseconds grace = std::chrono::milliseconds(3000));
    std::optional<int> ExitCode() const { return m_code; }

private:
    pid_t m_pid { -1 };
    int m_input { -1 };
    std::optional<int> m_code;
};

// Polls `done` every few milliseconds until it holds or `limit` passes.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);

// openbox on `display`, its home and output in `scratch` (which must exist), once it frames
// windows; null with `failure` said otherwise. XAUTHORITY goes on to it when set (xvfb-run's
// display takes only clients with its authority file).
std::unique_ptr<Process> StartOpenbox(const std::string& display, const std::string& scratch, std::string& failure);

// The window manager a test program starts once on its display (DISPLAY) and keeps until it
// ends, its home "<temp>/<name>_openbox_<pid>" removed then: once a manager runs there it
// stays (a manager that starts after the windows came up is not what a user has). Null until
// StartProgramsOpenbox succeeded.
Process* ProgramsOpenbox();
// Its home folder (its output is "openbox.txt" there); empty before it was started.
std::string ProgramsOpenboxHome();
// Starts it when it does not run yet; false with `failure` said.
bool StartProgramsOpenbox(const std::string& name, std::string& failure);

class XSession {
public:
    // `scratch`: a folder for the manager's home and its output.
    XSession(bool withManager, int width, int height, const std::string& scratch);
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    bool Started() const { return m_started; }
    // Why the display could not be had.
    const std::string& Failure() const { return m_failure; }
    // ":N"
    const std::string& Name() const { return m_name; }
    bool WithManager() const { return m_manager != nullptr; }
    // The display's server ended (a display that went away).
    void StopServer();
    // The window manager ended and started again, as a user restarts it; false when it did not
    // come back.
    bool RestartManager();

private:
    bool StartServer(int width, int height, const std::string& scratch);
    bool StartManager(const std::string& scratch);

    bool m_started { false };
    std::string m_failure;
    std::string m_name;
    std::string m_scratch;
    std::unique_ptr<Process> m_server;
    std::unique_ptr<Process> m_manager;
};

}  // namespace desktoptest
