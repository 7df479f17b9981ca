#include "log/LoggerMgr.h"

#include <utility>

#include "log/XLoggerRemote.h"
#include "sdk/util/JsonGetters.h"

namespace Veko::Log {
namespace {

constexpr int FirstFreeId = 2000002;
constexpr int FreeIdEnd = 5000000;

}  // namespace

LoggerMgr& LoggerMgr::Instance()
{
    // Never destroyed: loggers nobody closed are left as they are at process end.
    static LoggerMgr* const instance = new LoggerMgr;
    return *instance;
}

LoggerMgr::~LoggerMgr()
{
    for (auto& [id, logger] : m_loggers) logger->Close();
}

int LoggerMgr::CreateLogger(const Json::Value& configuration)
{
    const std::uint32_t id = ReadLoggerId(configuration);
    if (id == 0) return 0;
    const int key = static_cast<int>(id);
    {
        std::lock_guard lock(m_lock);
        if (m_loggers.count(key)) return key;
    }

    std::shared_ptr<XLogger> logger = JsonGetBool(configuration, L"Local", true)
                                          ? MakeLogger(configuration)
                                          : std::make_shared<XLoggerRemote>(configuration);
    if (logger->Open() < 0) return 0;

    std::shared_ptr<XLogger> replaced;
    {
        std::lock_guard lock(m_lock);
        replaced = std::exchange(m_loggers[key], std::move(logger));
    }
    if (replaced) replaced->Close();
    return key;
}

void LoggerMgr::Write(int id, unsigned char level, int tag, const std::wstring& module, const std::wstring& text,
                      const std::wstring& extra)
{
    if (const auto logger = Find(id)) logger->Write(level, tag, module, text, extra);
}

void LoggerMgr::WriteMade(int id, unsigned char level, int tag, const std::wstring& module, Interface::LogLineMaker make)
{
    if (const auto logger = Find(id)) logger->WriteMade(level, tag, module, std::move(make));
}

void LoggerMgr::WriteParts(int id, unsigned char level, int tag, const std::wstring& module,
                           Interface::LogLineParts&& parts)
{
    if (const auto logger = Find(id)) logger->WriteParts(level, tag, module, std::move(parts));
}

void LoggerMgr::CloseLogger(int id)
{
    std::shared_ptr<XLogger> logger;
    {
        std::lock_guard lock(m_lock);
        const auto it = m_loggers.find(id);
        if (it == m_loggers.end()) return;
        logger = std::move(it->second);
        m_loggers.erase(it);
    }
    logger->Close();
}

unsigned char LoggerMgr::GetLevel(int id)
{
    const auto logger = Find(id);
    return logger ? logger->GetLevel() : 0;
}

int LoggerMgr::NewLogId()
{
    // One whole round at most; the counter itself starts below the range, so the round is
    // counted rather than detected by meeting the start value again.
    std::lock_guard lock(m_lock);
    for (int tried = 0; tried < FreeIdEnd - FirstFreeId; ++tried) {
        if (++m_freeIdCounter >= FreeIdEnd) m_freeIdCounter = FirstFreeId;
        if (!m_loggers.count(m_freeIdCounter)) return m_freeIdCounter;
    }
    return 0;
}

std::shared_ptr<XLogger> LoggerMgr::MakeLogger(const Json::Value& configuration)
{
    return std::make_shared<XLogger>(configuration);
}

std::shared_ptr<XLogger> LoggerMgr::Find(int id)
{
    std::lock_guard lock(m_lock);
    const auto it = m_loggers.find(id);
    return it == m_loggers.end() ? nullptr : it->second;
}

}  // namespace Veko::Log
