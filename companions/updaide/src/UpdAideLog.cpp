#include "updaide/UpdAideLog.h"

#include <cstdio>
#include <ctime>
#include <fstream>

#include "platform/paths.h"

namespace updaide {

CLog& CLog::Instance()
{
    static CLog log;
    return log;
}

std::string CLog::FormatEntry(Level level, const std::string& text)
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char stamp[32] {};
    std::snprintf(stamp, sizeof(stamp), "%2.2d-%2.2d %2.2d:%2.2d:%2.2d", local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min, local.tm_sec);
    const char* word = level == Warning ? "WARNING" : level == Error ? "ERROR" : "HINT";
    return std::string(stamp) + word + " " + " " + text + "\n";
}

std::filesystem::path CLog::File() const
{
    std::lock_guard guard(m_lock);
    if (!m_file.empty()) return m_file;
    return platform::ToFileSystemPath(platform::GetLogFolder()) / "UpdAide.log";
}

void CLog::SetFileForTesting(const std::filesystem::path& file)
{
    std::lock_guard guard(m_lock);
    m_file = file;
}

void CLog::Write(Level level, const std::string& text)
{
    std::lock_guard guard(m_lock);
    const std::filesystem::path file = File();
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << FormatEntry(level, text);
}

}  // namespace updaide
