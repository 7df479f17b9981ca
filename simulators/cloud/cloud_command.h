// `vksim cloud`: runs the cloud simulator (cloud/cloud_server.h) as a process.
//   vksim cloud [--port N] [--msg-port N] [--port-file F] [--msg-port-file F]
//         [--user PHONE:PASSWORD[:RTOKEN]]... [--ca-file F] [--install-root DIR [--force]]
//         [--log-json F] [--parent-pid PID] [--no-stdin]
// and beside `vksim quote` (--cloud-port N --cloud-msg-port N, their -file twins, --user and
// --ca-file) over the quote mode's market, clock, request log and trade simulator. --ca-file
// writes the authority's certificate (PEM); --install-root writes the files of
// cloud/cloud_files.h. Control lines: those of cloud/cloud_server.h, each acknowledged with
// "DONE <line>" (after what it prints), or "ERROR <line>" and the reason on stderr.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cloud/cloud_server.h"
#include "common/process.h"

namespace sim::cloud {

int RunCloudCommand(const std::vector<std::string>& args);

struct CloudStart {
    std::uint16_t port { 0 };
    std::uint16_t msgPort { 0 };
    std::optional<std::string> portFile;
    std::optional<std::string> msgPortFile;
    std::optional<std::string> caFile;
    std::optional<std::string> installRoot;  // already allowed by the caller
    bool keepReplaced { false };
};

// The options a command line gives: ports, files and --user; false with `error` for a bad one.
bool ParseCloudStart(const CommandLine& line, const char* portName, const char* msgPortName, CloudStart& start,
                     std::vector<UserEntry>& users, std::string& error);

// Starts the server and writes its port files, certificate and installation files; null with
// `error` when any of it failed.
std::unique_ptr<CloudServer> StartCloud(CloudOptions options, const CloudStart& start, std::string* error);

}  // namespace sim::cloud
