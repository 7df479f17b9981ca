// The host's logger: ZRSvc's logger manager, taken by path before any component loads, the
// host's own log (id 1000) and the test panel's billing logger (id 1000001).
//
// Without ZRSvc or its export there is no manager and every call here does nothing.
// Threads: the main thread; the manager serialises its loggers itself.
#pragma once

#include <string>

#include "sdk/component/LoggerMgrI.h"
#include "sdk/json/value.h"

namespace Veko::Host {

inline constexpr int HostLoggerId = 1000;
inline constexpr int BillingLoggerId = 1000001;

// The process-wide manager; null until taken and when ZRSvc is missing.
Interface::LoggerMgrI* LoggerManager();
// Loads ZRSvc from the component folder and takes its manager, replacing the one held (null
// when the library or its export is missing). The library is never unloaded.
Interface::LoggerMgrI* TakeLoggerManager();

Json::Value HostLoggerConfiguration();
Json::Value BillingLoggerConfiguration();

// Takes the manager, opens the host's log and writes "进程启动>>>>>>>>".
void InitLogger();
// One line of the host's log: level 10, tag 1, module "VekoApp".
void WriteHostLine(const std::wstring& text);
void CloseLogger(int id);

}  // namespace Veko::Host
