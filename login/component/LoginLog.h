// The login's lines in the system log: logger 1000 of the logger manager that ZRSvc exports.
//
// The manager pointer is process-wide; once set it lives as long as the process. Any thread
// may write; the manager serialises the writes.
#pragma once

#include <string>

namespace Veko::Interface {
class LoggerMgrI;
}

namespace Veko::Login {

inline constexpr int SystemLogId = 1000;
inline constexpr unsigned char LogLevelInfo = 10;
inline constexpr unsigned char LogLevelWarning = 40;
inline constexpr unsigned char LogLevelError = 50;
inline constexpr int LoginTag = 5;
inline constexpr const wchar_t* LoginModule = L"行情登录组件";

// Loads ZRSvc of the program's component folder (never unloaded), takes its logger manager
// and opens logger 1000 with it. A missing library or export leaves the manager null.
void BindLogger();
// Tests point the lines elsewhere; null writes nothing.
void SetLoggerManager(Interface::LoggerMgrI* manager);
Interface::LoggerMgrI* LoggerManager();

void LogLine(unsigned char level, int tag, const std::wstring& module, const std::wstring& text);
// A line of the login service and its instructions: module "行情登录组件", tag 5.
void LogLoginLine(const std::wstring& text, unsigned char level = LogLevelWarning);

}  // namespace Veko::Login
