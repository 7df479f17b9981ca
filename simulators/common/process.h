// How a simulator process starts and stops: it reports its port in a port file (written to a
// temporary name and renamed into place) and on a READY line, and stops on SIGTERM or SIGINT,
// on a "stop" line, an empty line when stdin is a terminal (Enter), or the end of its control
// input (stdin), or when its parent dies.
//
// Call BlockStopSignals first thing in main, before any thread starts, so that every thread
// inherits the blocked mask and the signals reach WaitForStop only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace sim {

void BlockStopSignals();
// Asks for SIGTERM at the parent's death and remembers the parent; call it first thing, since
// a parent that dies before this call is no longer ours to see.
void WatchParent();

// A simulator's command line: "--name value" options (a name may repeat) and bare flags.
struct CommandLine {
    std::vector<std::pair<std::string, std::string>> options;
    std::vector<std::string> flags;

    // The first value of an option.
    std::optional<std::string> Get(const std::string& name) const;
    std::vector<std::string> GetAll(const std::string& name) const;
    bool Flag(const std::string& name) const;
    // The option as an integer, `fallback` when it is absent; false when it is no integer.
    bool Integer(const std::string& name, long long fallback, long long& out) const;
};

// Every word is a flag of `flags` or an option with its value; nullopt, with `error` naming the
// word, otherwise.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, const std::vector<std::string>& flags,
                                            std::string& error);
// A whole decimal integer (a sign allowed), nothing else.
bool ParseInteger(const std::string& text, long long& out);
// A whole decimal number that is finite ("nan" and "inf" are not), nothing else.
bool ParseFinite(const std::string& text, double& out);
// A control line's words, split at blanks, and words[from, to) joined again by single blanks.
std::vector<std::string> SplitWords(const std::string& text);
std::string JoinWords(const std::vector<std::string>& words, std::size_t from, std::size_t to);

// Writes "<port>\n" to `path` through a temporary file in the same folder.
bool WritePortFile(const std::string& path, std::uint16_t port, std::string* error = nullptr);
// The same with one port a line, in order.
bool WritePortsFile(const std::string& path, const std::vector<std::uint16_t>& ports, std::string* error = nullptr);
// "READY <name> <port>" on stdout, flushed.
void PrintReady(const std::string& name, std::uint16_t port);

struct StopOptions {
    bool watchStdin { true };
    pid_t parentPid { 0 };  // 0: the parent WatchParent saw (or the current one)
    std::function<bool()> done;  // polled: true stops as well (a server at the end of its lifetime)
    std::function<void(const std::string&)> onLine;  // other lines of the control input
};

// Waits for a reason to stop and returns it.
std::string WaitForStop(const StopOptions& options);

}  // namespace sim
