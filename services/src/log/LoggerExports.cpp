#include "log/LoggerExports.h"

#include <algorithm>

#include "log/LoggerMgr.h"

using Veko::Log::LoggerMgr;

Veko::Interface::LoggerMgrI* GetLoggerMgr() { return &LoggerMgr::Instance(); }

int CreateLogger(unsigned id, const wchar_t* path, const wchar_t* name, bool sync, bool verify, bool encrypt,
                 bool binary, bool local, bool merge, unsigned level, int maxaSize, int totalSize)
{
    Json::Value configuration(Json::objectValue);
    configuration[L"Id"] = id;
    if (path) configuration[L"Path"] = path;
    if (name) configuration[L"Name"] = name;
    configuration[L"Sync"] = sync;
    configuration[L"Verify"] = verify;
    configuration[L"Encrypt"] = encrypt;
    configuration[L"Binary"] = binary;
    configuration[L"Local"] = local;
    configuration[L"Merge"] = merge;
    configuration[L"Level"] = level;
    configuration[L"MaxaSize"] = static_cast<Json::Int64>(maxaSize);
    configuration[L"TotalSize"] = static_cast<Json::Int64>(totalSize);
    return LoggerMgr::Instance().CreateLogger(configuration);
}

void LogOut(int id, int level, int tag, const wchar_t* module, const wchar_t* text, const wchar_t* extra)
{
    if (!text) return;
    const auto clamped = static_cast<unsigned char>(std::clamp(level, 0, 255));
    LoggerMgr::Instance().Write(id, clamped, tag, module ? module : L"", text, extra ? extra : L"");
}

void CloseLogger(int id) { LoggerMgr::Instance().CloseLogger(id); }

int GetLogLevel(int id) { return LoggerMgr::Instance().GetLevel(id); }

int GetLogID() { return LoggerMgr::Instance().NewLogId(); }
