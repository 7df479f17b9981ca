#include "cloud/cloud_command.h"

#include <cstdio>

#include "cloud/cloud_files.h"
#include "common/install_files.h"
#include "trade/trade_control.h"

namespace sim::cloud {
namespace {

int CloudFail(const std::string& message)
{
    std::fprintf(stderr, "vksim cloud: %s\n", message.c_str());
    return 2;
}

}  // namespace

bool ParseCloudStart(const CommandLine& line, const char* portName, const char* msgPortName, CloudStart& start,
                     std::vector<UserEntry>& users, std::string& error)
{
    long long port = 0, msgPort = 0;
    if (!line.Integer(portName, 0, port) || !line.Integer(msgPortName, 0, msgPort) || port < 0 || port > 65535 ||
        msgPort < 0 || msgPort > 65535) {
        error = std::string(portName) + " and " + msgPortName + " take ports, 0 for any";
        return false;
    }
    start.port = std::uint16_t(port);
    start.msgPort = std::uint16_t(msgPort);
    start.portFile = line.Get(std::string(portName) + "-file");
    start.msgPortFile = line.Get(std::string(msgPortName) + "-file");
    start.caFile = line.Get("--ca-file");
    for (const auto& text : line.GetAll("--user")) {
        const auto entry = ParseUserEntry(text, &error);
        if (!entry)
            return false;
        users.push_back(*entry);
    }
    return true;
}

std::unique_ptr<CloudServer> StartCloud(CloudOptions options, const CloudStart& start, std::string* error)
{
    auto server = std::make_unique<CloudServer>(std::move(options));
    if (!server->Start(start.port, start.msgPort, error))
        return nullptr;
    if (start.portFile && !WritePortFile(*start.portFile, server->Port(), error))
        return nullptr;
    if (start.msgPortFile && !WritePortFile(*start.msgPortFile, server->MsgPort(), error))
        return nullptr;
    if (start.caFile && !WriteWholeFile(*start.caFile, server->CaPem(), error))
        return nullptr;
    if (start.installRoot &&
        !WriteCloudFiles(*start.installRoot, { server->Port(), server->MsgPort() }, server->CaPem(),
                         start.keepReplaced, error))
        return nullptr;
    return server;
}

int RunCloudCommand(const std::vector<std::string>& args)
{
    std::string error;
    const auto line = ParseCommandLine(args, { "--no-stdin", "--force" }, error);
    if (!line)
        return CloudFail(error);
    CloudStart start;
    CloudOptions options;
    if (!ParseCloudStart(*line, "--port", "--msg-port", start, options.users, error))
        return CloudFail(error);
    long long parent = 0;
    if (!line->Integer("--parent-pid", 0, parent))
        return CloudFail("--parent-pid takes a process id");
    start.installRoot = line->Get("--install-root");
    start.keepReplaced = line->Flag("--force");
    if (start.installRoot && !MayWriteInstallRoot(*start.installRoot, start.keepReplaced, error))
        return CloudFail(error);
    options.log = std::make_shared<RequestLog>();
    if (const auto path = line->Get("--log-json"); path && !options.log->SetJsonLines(*path))
        return CloudFail("cannot open " + *path);
    const auto server = StartCloud(options, start, &error);
    if (!server)
        return CloudFail(error);
    if (const auto path = line->Get("--log-json"))
        server->Push().Log().SetJsonLines(*path);
    PrintReady("cloud", server->Port());
    PrintReady("cloudmsg", server->MsgPort());
    StopOptions stop;
    stop.watchStdin = !line->Flag("--no-stdin");
    stop.parentPid = pid_t(parent);
    stop.done = [&server] { return server->Done(); };
    stop.onLine = [&server](const std::string& text) {
        std::string output;
        const std::string why = CloudServer::TakesLine(text) ? server->Control(text, output)
                                                             : "unknown control line (cloud ..., stop)";
        trade::TradeControl::Answer("vksim cloud", text, why, output);
    };
    const std::string why = WaitForStop(stop);
    server->Stop();
    std::fprintf(stderr, "vksim cloud: stopped (%s)\n", why.c_str());
    return 0;
}

}  // namespace sim::cloud
