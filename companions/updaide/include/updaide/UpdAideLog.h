// CLog: the update assistant's log, log/UpdAide.log of the installation, one line per entry:
// "MM-DD hh:mm:ss" in local time, the level word ("WARNING" 0, "ERROR" 1, "HINT" 2), a blank, a
// further blank and the text. Each entry is appended at once; a log that cannot be written
// loses the entry and nothing else.
//
// Threads: any; the recursive lock keeps the entries whole.
#pragma once

#include <filesystem>
#include <mutex>
#include <string>

namespace updaide {

class CLog {
public:
    enum Level { Warning = 0, Error = 1, Hint = 2 };

    static CLog& Instance();

    void Write(Level level, const std::string& text);
    // The entry's line, with its line break.
    static std::string FormatEntry(Level level, const std::string& text);

    // The log's file; log/UpdAide.log of the installation unless a test chose another.
    std::filesystem::path File() const;
    void SetFileForTesting(const std::filesystem::path& file);

private:
    CLog() = default;

    mutable std::recursive_mutex m_lock;
    std::filesystem::path m_file;
};

}  // namespace updaide
