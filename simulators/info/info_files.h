// The installation files that point a terminal at a running information simulator:
//   Cfg/F10Info.ini     [MktMap] MARKETID=F10 number of each market it knows; [Server]
//                       Address0=127.0.0.1:PORT, Network0=1; [Request] user, license
//   Cfg/NewsService.json {"Address": "http://127.0.0.1:PORT/news", "Token": "..."}
//   Cfg/Tools.json      its "NewsPageURL" set to http://127.0.0.1:PORT/web/news/, the other
//                       members of a file already there kept
#pragma once

#include <string>

#include "info/info_server.h"

namespace sim::info {

std::string F10InfoIni(const InfoServer& server);
std::string NewsServiceJson(const InfoServer& server);
// `existing` the file's bytes now (a byte-order mark allowed); not an object: a new one.
std::string ToolsJson(const InfoServer& server, const std::string& existing);

// Writes both below `root`; with `keepReplaced` each replaced file that differs is kept as
// NAME.bak first. False with `error` naming the file that failed.
bool WriteInfoFiles(const InfoServer& server, const std::string& root, bool keepReplaced, std::string* error);

}  // namespace sim::info
