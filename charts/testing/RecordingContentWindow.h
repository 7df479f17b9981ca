// A content window that records the calls the message agent runs on it (with the thread that
// ran each). Any thread may post to it; calls run on the test thread.
#pragma once

#include <mutex>
#include <vector>

#include "platform/sync.h"
#include "sdk/window/ContentWindow.h"

namespace chartstest {

struct ContentWindowCall {
    UINT message { 0 };
    WPARAM wParam { 0 };
    LPARAM lParam { 0 };
    DWORD thread { 0 };
};

class RecordingContentWindow : public Veko::Kernel::ContentWindow {
public:
    int OnMsg(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        std::lock_guard lock(m_mutex);
        m_calls.push_back({ message, wParam, lParam, GetCurrentThreadId() });
        return 1;
    }

    std::vector<ContentWindowCall> Calls() const
    {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<ContentWindowCall> m_calls;
};

}  // namespace chartstest
