// The logger functions that ZRSvc exports by name, for programs and components that use the
// logger without the component machinery. The host resolves GetLoggerMgr only.
#pragma once

#include "sdk/component/LoggerMgrI.h"

#define VEKO_LOGGER_EXPORT extern "C" __attribute__((visibility("default")))

// The process's manager, made on first call; never null.
VEKO_LOGGER_EXPORT Veko::Interface::LoggerMgrI* GetLoggerMgr();
// A null path or name keeps the logger's default. The result is the id, 0 when none was made.
VEKO_LOGGER_EXPORT int CreateLogger(unsigned id, const wchar_t* path, const wchar_t* name, bool sync, bool verify,
                                    bool encrypt, bool binary, bool local, bool merge, unsigned level, int maxaSize,
                                    int totalSize);
// Nothing when text is null; a null module or extra is an empty text. Levels above 255 count as 255.
VEKO_LOGGER_EXPORT void LogOut(int id, int level, int tag, const wchar_t* module, const wchar_t* text,
                               const wchar_t* extra);
VEKO_LOGGER_EXPORT void CloseLogger(int id);
VEKO_LOGGER_EXPORT int GetLogLevel(int id);
VEKO_LOGGER_EXPORT int GetLogID();
