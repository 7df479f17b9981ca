#include "common/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace sim {
namespace {

sigset_t StopSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

pid_t g_parent = 0;

}  // namespace

void WatchParent()
{
    g_parent = ::getppid();
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
}

void BlockStopSignals()
{
    const sigset_t set = StopSignals();
    // A shell starts background commands with SIGINT ignored, and an ignored signal never
    // reaches the signalfd; Ctrl-C must stop us all the same.
    signal(SIGINT, SIG_DFL);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    // A reader that vanished must not kill us in the middle of a write.
    signal(SIGPIPE, SIG_IGN);
}

std::optional<std::string> CommandLine::Get(const std::string& name) const
{
    for (const auto& [k, v] : options)
        if (k == name)
            return v;
    return std::nullopt;
}

std::vector<std::string> CommandLine::GetAll(const std::string& name) const
{
    std::vector<std::string> all;
    for (const auto& [k, v] : options)
        if (k == name)
            all.push_back(v);
    return all;
}

bool CommandLine::Flag(const std::string& name) const
{
    return std::find(flags.begin(), flags.end(), name) != flags.end();
}

bool CommandLine::Integer(const std::string& name, long long fallback, long long& out) const
{
    out = fallback;
    const auto v = Get(name);
    return !v || ParseInteger(*v, out);
}

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, const std::vector<std::string>& flags,
                                            std::string& error)
{
    CommandLine line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (std::find(flags.begin(), flags.end(), args[i]) != flags.end()) {
            line.flags.push_back(args[i]);
        } else if (args[i].rfind("--", 0) == 0 && i + 1 < args.size()) {
            line.options.emplace_back(args[i], args[i + 1]);
            ++i;
        } else {
            error = "unexpected " + args[i];
            return std::nullopt;
        }
    }
    return line;
}

bool ParseInteger(const std::string& text, long long& out)
{
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno == ERANGE)
        return false;
    out = value;
    return true;
}

bool ParseFinite(const std::string& text, double& out)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

std::vector<std::string> SplitWords(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

std::string JoinWords(const std::vector<std::string>& words, std::size_t from, std::size_t to)
{
    std::string text;
    for (std::size_t i = from; i < to && i < words.size(); ++i)
        text += (text.empty() ? "" : " ") + words[i];
    return text;
}

bool WritePortFile(const std::string& path, std::uint16_t port, std::string* error)
{
    return WritePortsFile(path, { port }, error);
}

bool WritePortsFile(const std::string& path, const std::vector<std::uint16_t>& ports, std::string* error)
{
    const std::string temp = path + ".tmp." + std::to_string(::getpid());
    std::string text;
    for (const std::uint16_t port : ports)
        text += std::to_string(port) + "\n";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    if (fd >= 0)
        ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        if (error)
            *error = "cannot write the port file " + path + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
    }
    return ok;
}

void PrintReady(const std::string& name, std::uint16_t port)
{
    std::printf("READY %s %u\n", name.c_str(), unsigned(port));
    std::fflush(stdout);
}

std::string WaitForStop(const StopOptions& options)
{
    const pid_t parent = options.parentPid != 0 ? options.parentPid : g_parent != 0 ? g_parent : ::getppid();
    const sigset_t set = StopSignals();
    const int sigFd = ::signalfd(-1, &set, SFD_CLOEXEC);
    bool watchStdin = options.watchStdin;
    // Someone at a terminal stops us with Enter; a driving program sends "stop".
    const bool terminal = watchStdin && ::isatty(0);
    std::string why;
    std::string line;  // of the control input
    while (why.empty()) {
        // The parent may have died before the death signal was asked for.
        if (::getppid() != parent) {
            why = "parent gone";
            break;
        }
        if (options.done && options.done()) {
            why = "server done";
            break;
        }
        pollfd p[2] = { { sigFd, POLLIN, 0 }, { watchStdin ? 0 : -1, POLLIN, 0 } };
        if (::poll(p, 2, 100) <= 0)
            continue;
        if (p[0].revents & POLLIN) {
            signalfd_siginfo info {};
            if (::read(sigFd, &info, sizeof info) == ssize_t(sizeof info))
                why = std::string("signal ") + ::strsignal(int(info.ssi_signo));
        }
        if (watchStdin && (p[1].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) {
            char buf[256];
            const ssize_t n = ::read(0, buf, sizeof buf);
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
                if (p[1].revents & POLLNVAL)
                    watchStdin = false;
                else
                    why = "end of control input";
            }
            for (ssize_t i = 0; i < n && why.empty(); ++i) {
                if (buf[i] != '\n') {
                    line.push_back(buf[i]);
                    continue;
                }
                if (line == "stop" || line == "stop\r")
                    why = "stop requested";
                else if (terminal && (line.empty() || line == "\r"))
                    why = "Enter pressed";
                else if (options.onLine && !line.empty())
                    options.onLine(line.back() == '\r' ? line.substr(0, line.size() - 1) : line);
                line.clear();
            }
            if (line.size() > 256)
                line.clear();
        }
    }
    if (sigFd >= 0)
        ::close(sigFd);
    return why;
}

}  // namespace sim
