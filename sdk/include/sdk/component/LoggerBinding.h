// How a program or component reaches the process's logger manager: through ZRSvc's export, the
// library loaded from the program folder by its path, and the settings of a local log file.
#pragma once

#include <string>

#include "sdk/json/value.h"

namespace Veko::Interface {
class LoggerMgrI;
}

namespace Veko::Logging {

// The manager that "Components/ZRSvc.dll" of the program folder exports; null without the
// library or its export. Loaded by path, never by search; the load stays for the life of the
// process, as the manager lives in the library.
Interface::LoggerMgrI* LoadLoggerMgr();

// Logger `id`: a local, encrypted, binary log of every level in `folder`, named after the
// calling module, not synchronous, merged, "MaxaSize" 100 and "TotalSize" 10000.
Json::Value LocalLogConfiguration(int id, const std::wstring& folder);

}  // namespace Veko::Logging
