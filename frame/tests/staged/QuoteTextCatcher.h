// A quote subscriber that keeps the texts the subscription service posts (30004: the ids of
// finished field requests) and lets a test wait for one of them. Texts arrive on the
// high-performance centre's worker; a lock guards them.
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/window/QuoteSubscriber.h"

namespace frametest {

class QuoteTextCatcher : public Veko::Kernel::QuoteSubscriber {
public:
    void OnText(const std::wstring* text, const Json::Value&) override
    {
        std::lock_guard guard(m_lock);
        m_texts.push_back(*text);
        m_arrived.notify_all();
    }
    bool WaitFor(const std::wstring& text, std::chrono::milliseconds limit)
    {
        std::unique_lock guard(m_lock);
        return m_arrived.wait_for(guard, limit, [&] {
            return std::find(m_texts.begin(), m_texts.end(), text) != m_texts.end();
        });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_arrived;
    std::vector<std::wstring> m_texts;
};

}  // namespace frametest
