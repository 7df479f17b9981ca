/*
 * Runs the SMTP simulator as a command: it turns the arguments into options, starts the server and
 * keeps it up until WaitForStop returns. Scripted replies and the log are set before Start, and
 * the port is announced only after it. While it runs, input lines go to the server's Control and
 * are answered on stdout. Errors go to stderr, and a failed setup exits with 2, a normal stop with
 * 0.
 */
#include <cstdio>
#include <cstdlib>

#include "common/process.h"
#include "smtp/smtp_server.h"

namespace sim {
namespace {

int SmtpFail(const std::string& message)
{
    std::fprintf(stderr, "vksim smtp: %s\n", message.c_str());
    return 2;
}

// The whole text must be a number: "25x" fails at the x. Empty text needs its own test, since
// strtoll would leave end on the terminator and yield 0. Values too large saturate, so the
// callers' upper bounds reject them.
bool SmtpNumber(const std::string& text, long long& out)
{
    char* end = nullptr;
    out = std::strtoll(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0';
}

}  // namespace

int RunSmtpCommand(const std::vector<std::string>& args)
{
    SmtpOptions options;
    std::vector<std::pair<std::string, std::string>> replies;
    std::string portFile, logPath;
    long long port = 0, parent = 0, longReply = 0;
    bool noStdin = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Handled before the check for a value because it takes none and may be the last argument.
        if (a == "--no-stdin") {
            noStdin = true;
            continue;
        }
        if (i + 1 >= args.size())
            return SmtpFail("option " + a + " needs a value");
        const std::string& v = args[++i];
        if (a == "--port") {
            if (!SmtpNumber(v, port) || port < 0 || port > 65535)
                return SmtpFail("--port takes 0 to 65535");
        } else if (a == "--port-file") {
            portFile = v;
        } else if (a == "--cert") {
            options.certFile = v;
        } else if (a == "--key") {
            options.keyFile = v;
        } else if (a == "--long-reply") {
            if (!SmtpNumber(v, longReply) || longReply < 0 || longReply > 1 << 20)
                return SmtpFail("--long-reply takes 0 to 1048576 bytes");
            options.longReply = std::size_t(longReply);
        } else if (a == "--log-json") {
            logPath = v;
        } else if (a == "--parent-pid") {
            if (!SmtpNumber(v, parent) || parent < 0)
                return SmtpFail("--parent-pid takes a process id");
        } else if (a == "--reply") {
            // Splits at the first equals sign, so the text may contain more: "rcpt=550 a=b" gives
            // step "rcpt" and text "550 a=b".
            const auto equals = v.find('=');
            if (equals == std::string::npos)
                return SmtpFail("--reply takes STEP=TEXT");
            replies.emplace_back(v.substr(0, equals), v.substr(equals + 1));
        } else {
            return SmtpFail("unexpected " + a);
        }
    }
    SmtpServer server(options);
    // Applied after the loop because the server is built from the complete options, and --reply
    // may come before other options.
    for (const auto& [step, text] : replies)
        if (!server.SetReply(step, text))
            return SmtpFail("--reply " + step + "=" + text +
                            ": the step is one of ehlo, user, pass, mail, rcpt, data, dot and the text \"NNN text\"");
    if (!logPath.empty() && !server.SetJsonLog(logPath))
        return SmtpFail("cannot open " + logPath);
    std::string error;
    if (!server.Start(std::uint16_t(port), &error))
        return SmtpFail(error);
    // Written after Start, so whoever waits for the file finds a server that has already started,
    // and its port.
    if (!portFile.empty() && !WritePortFile(portFile, server.Port(), &error))
        return SmtpFail(error);
    PrintReady("smtp", server.Port());
    StopOptions stop;
    stop.watchStdin = !noStdin;
    stop.parentPid = pid_t(parent);
    // Holds the server by reference, so the server must outlive the wait below.
    stop.onLine = [&server](const std::string& line) {
        if (const std::string why = server.Control(line); !why.empty()) {
            std::fprintf(stderr, "vksim smtp: %s: %s\n", line.c_str(), why.c_str());
            std::printf("ERROR %s\n", line.c_str());
        } else {
            std::printf("DONE %s\n", line.c_str());
        }
        // Stdout is fully buffered when it is a pipe, so without the flush a controlling process
        // would wait for its DONE or ERROR.
        std::fflush(stdout);
    };
    const std::string why = WaitForStop(stop);
    server.Stop();
    std::fprintf(stderr, "vksim smtp: stopped (%s)\n", why.c_str());
    return 0;
}

}  // namespace sim
