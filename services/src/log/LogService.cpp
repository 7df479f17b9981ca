#include "log/LogService.h"

#include "log/LoggerMgr.h"

#include <utility>

namespace Veko::Log {

LogService::LogService() : LogService(LoggerMgr::Instance(), OrderTrace::Instance()) {}

LogService::LogService(Interface::LoggerMgrI& manager, OrderTrace& trace)
    : ServiceInterface(L"Veko.Platform.Service.Log", 1), m_manager(manager), m_trace(trace)
{
}

int LogService::NewLogId() { return m_manager.NewLogId(); }

std::map<std::wstring, std::wstring> LogService::MakeProperties()
{
    return { { L"Name", L"日志服务" }, { L"Description", L"提供系统及第三方的日志读写及管理服务。" } };
}

void LogService::OnStart() { LoggerMgr::Instance(); }

int LogService::CreateLogger(const Json::Value& configuration) { return m_manager.CreateLogger(configuration); }

void LogService::WriteLog(int id, unsigned char level, int tag, const std::wstring& module, const std::wstring& text,
                          const std::wstring& extra)
{
    m_manager.Write(id, level, tag, module, text, extra);
}

void LogService::WriteLogMade(int id, unsigned char level, int tag, const std::wstring& module,
                              Interface::LogLineMaker make)
{
    m_manager.WriteMade(id, level, tag, module, std::move(make));
}

void LogService::WriteLogParts(int id, unsigned char level, int tag, const std::wstring& module,
                               Interface::LogLineParts&& parts)
{
    m_manager.WriteParts(id, level, tag, module, std::move(parts));
}

void LogService::CloseLogger(int id) { m_manager.CloseLogger(id); }

unsigned char LogService::GetLogLevel(int id) { return m_manager.GetLevel(id); }

void LogService::StartOrderTrace() { m_trace.Start(); }

void LogService::StopOrderTrace() { m_trace.Stop(); }

void LogService::SaveOrderTrace(const wchar_t* folder) { m_trace.Save(folder); }

void LogService::AddOrderTraceNode(int kind, int newRound, int node) { m_trace.AddNode(kind, newRound, node); }

void LogService::AddOrderTraceRecord(int kind, const Interface::OrderTraceInfo& info) { m_trace.AddRecord(kind, info); }

void LogService::Reserved9(std::int32_t, const Json::Value&, const std::wstring&, const std::wstring&, const std::wstring&) {}

void LogService::WriteToSystemLog(int id, const std::wstring& text, const std::wstring& extra, const std::wstring& module)
{
    m_manager.Write(SystemLogId, m_manager.GetLevel(id), id, module, text, extra);
}

}  // namespace Veko::Log
