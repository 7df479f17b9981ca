// A log fake that keeps what the billing and the terminal information write: the lines of
// WriteLog (logger, level, tag, module, text) and of WriteToSystemLog (id, text, detail,
// module), and lets a test wait for a count of lines.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "GatewayStage.h"

namespace accounttest {

struct WrittenLine {
    int id { 0 };
    int level { 0 };
    int tag { 0 };
    std::wstring module;
    std::wstring text;
    std::wstring extra;
};

class BillingLog : public RecordingLog {
public:
    void WriteLog(int id, unsigned char level, int tag, const std::wstring& module, const std::wstring& text,
                  const std::wstring& extra) override
    {
        {
            std::lock_guard guard(m_lock);
            m_written.push_back({ id, level, tag, module, text, extra });
        }
        m_changed.notify_all();
    }
    void WriteToSystemLog(int id, const std::wstring& text, const std::wstring& extra,
                          const std::wstring& module) override
    {
        std::lock_guard guard(m_lock);
        m_system.push_back({ id, 0, 0, module, text, extra });
    }

    std::vector<WrittenLine> Written()
    {
        std::lock_guard guard(m_lock);
        return m_written;
    }
    std::vector<WrittenLine> SystemLines()
    {
        std::lock_guard guard(m_lock);
        return m_system;
    }
    void ClearWritten()
    {
        std::lock_guard guard(m_lock);
        m_written.clear();
    }
    void ClearLines()
    {
        std::lock_guard guard(m_lock);
        m_written.clear();
        m_system.clear();
    }
    // True once at least `count` WriteLog lines came within the time.
    bool WaitForWritten(std::size_t count, std::chrono::milliseconds wait = std::chrono::seconds(10))
    {
        std::unique_lock guard(m_lock);
        return m_changed.wait_for(guard, wait, [&] { return m_written.size() >= count; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<WrittenLine> m_written;
    std::vector<WrittenLine> m_system;
};

}  // namespace accounttest
