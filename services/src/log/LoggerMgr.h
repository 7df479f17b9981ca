// LoggerMgr: every logger of the process, by id. The host reaches it through the exported
// GetLoggerMgr before any component starts; the log service of the same library finds the
// same object through Instance.
//
// Threads: any thread may call anything. m_lock guards the map only and is held just for a
// lookup, insertion or removal; a logger found is kept by a shared reference and written to,
// closed or asked outside the lock, so a writer waiting on one logger's full queue holds up
// no other logger. Each logger serialises its own writes.
#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>

#include "log/XLogger.h"
#include "sdk/component/LoggerMgrI.h"

namespace Veko::Log {

class LoggerMgr : public Interface::LoggerMgrI {
public:
    // The process's manager, made on first use and never destroyed.
    static LoggerMgr& Instance();

    // Tests make managers of their own; the process uses Instance.
    LoggerMgr() = default;
    virtual ~LoggerMgr();

    int CreateLogger(const Json::Value& configuration) override;
    void Write(int id, unsigned char level, int tag, const std::wstring& module, const std::wstring& text,
               const std::wstring& extra) override;
    void CloseLogger(int id) override;
    unsigned char GetLevel(int id) override;
    int NewLogId() override;
    void WriteMade(int id, unsigned char level, int tag, const std::wstring& module, Interface::LogLineMaker make) override;
    void WriteParts(int id, unsigned char level, int tag, const std::wstring& module,
                    Interface::LogLineParts&& parts) override;

protected:
    // A local file logger of the configuration, not yet opened.
    virtual std::shared_ptr<XLogger> MakeLogger(const Json::Value& configuration);

private:
    std::shared_ptr<XLogger> Find(int id);

    std::mutex m_lock;
    std::unordered_map<int, std::shared_ptr<XLogger>> m_loggers;
    // The last id handed out; ids run from 2000002 to 4999999.
    int m_freeIdCounter { 2000001 };
};

}  // namespace Veko::Log
