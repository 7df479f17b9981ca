// The frame's log: lines go to the system log (logger 1000) of the logger manager that ZRSvc
// exports, module "行情框架组件", tag 12. Each line begins with its area and a vertical bar.
// Any thread may write; the manager is opened on the user-interface thread.
#pragma once

#include <string>

namespace Veko::Interface {
class LoggerMgrI;
}

inline constexpr int FrameLoggerId = 1000;
inline constexpr unsigned char FrameLogDebug = 0;
inline constexpr unsigned char FrameLogInfo = 10;
inline constexpr unsigned char FrameLogWarning = 40;
inline constexpr unsigned char FrameLogError = 50;

// Loads "Components/ZRSvc.dll" of the program folder by its path, keeps its logger manager
// and opens logger 1000 through it (a logger of that id that exists stays as it is). Without
// the library or its export the frame writes no log lines.
void OpenFrameLogger();
// The kept manager, or null; tests set their own.
Veko::Interface::LoggerMgrI* GetFrameLoggerMgr();
void SetFrameLoggerMgr(Veko::Interface::LoggerMgrI* manager);
// Nothing without a manager.
void WriteFrameLog(unsigned char level, const std::wstring& text);
