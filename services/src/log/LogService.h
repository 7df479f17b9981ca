// LogService, "Veko.Platform.Service.Log": the component-level face of the logger. It keeps no
// state: loggers live in the process's logger manager, the trace in the process's OrderTrace.
// Any thread may call anything.
#pragma once

#include <map>
#include <string>

#include "log/OrderTrace.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/LoggerMgrI.h"
#include "sdk/component/ServiceInterface.h"

namespace Veko::Log {

class LogService : public Kernel::ServiceInterface, public Interface::LogServiceI {
public:
    // The process's manager and trace unless a test passes its own.
    LogService();
    LogService(Interface::LoggerMgrI& manager, OrderTrace& trace);

    // A free logger id (LoggerMgrI::NewLogId).
    virtual int NewLogId();

    std::map<std::wstring, std::wstring> MakeProperties() override;
    // Makes sure the process's logger manager exists before the first logger is asked for.
    void OnStart() override;

    int CreateLogger(const Json::Value& configuration) override;
    void WriteLog(int id, unsigned char level, int tag, const std::wstring& module, const std::wstring& text,
                  const std::wstring& extra) override;
    void CloseLogger(int id) override;
    unsigned char GetLogLevel(int id) override;
    void StartOrderTrace() override;
    void StopOrderTrace() override;
    void SaveOrderTrace(const wchar_t* folder) override;
    void AddOrderTraceNode(int kind, int newRound, int node) override;
    void AddOrderTraceRecord(int kind, const Interface::OrderTraceInfo& info) override;
    void Reserved9(std::int32_t code, const Json::Value& record, const std::wstring& text, const std::wstring& detail,
                   const std::wstring& tag) override;
    void WriteToSystemLog(int id, const std::wstring& text, const std::wstring& extra,
                          const std::wstring& module) override;
    void WriteLogMade(int id, unsigned char level, int tag, const std::wstring& module,
                      Interface::LogLineMaker make) override;
    void WriteLogParts(int id, unsigned char level, int tag, const std::wstring& module,
                       Interface::LogLineParts&& parts) override;

private:
    Interface::LoggerMgrI& m_manager;
    OrderTrace& m_trace;
};

// The host's own log, into which WriteToSystemLog writes.
inline constexpr int SystemLogId = 1000;

}  // namespace Veko::Log
