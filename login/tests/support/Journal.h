// A list of texts that any thread may add to and a test reads, with an optional hook that runs
// on the adding thread (outside the list's lock) for each text.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace logintest {

class Journal {
public:
    void Add(const std::wstring& entry)
    {
        std::function<void(const std::wstring&)> hook;
        {
            std::lock_guard guard(m_lock);
            m_entries.push_back(entry);
            hook = m_hook;
        }
        if (hook) hook(entry);
    }
    std::vector<std::wstring> Entries()
    {
        std::lock_guard guard(m_lock);
        return m_entries;
    }
    std::vector<std::wstring> Starting(const std::wstring& prefix)
    {
        std::vector<std::wstring> found;
        for (const std::wstring& e : Entries())
            if (e.starts_with(prefix)) found.push_back(e);
        return found;
    }
    bool Has(const std::wstring& entry) { return Index(entry) >= 0; }
    // The position of the first entry, -1 when there is none.
    int Index(const std::wstring& entry)
    {
        const auto entries = Entries();
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i] == entry) return static_cast<int>(i);
        return -1;
    }
    std::size_t Count(const std::wstring& entry)
    {
        std::size_t n = 0;
        for (const std::wstring& e : Entries()) n += e == entry ? 1 : 0;
        return n;
    }
    void Clear()
    {
        std::lock_guard guard(m_lock);
        m_entries.clear();
    }
    void SetHook(std::function<void(const std::wstring&)> hook)
    {
        std::lock_guard guard(m_lock);
        m_hook = std::move(hook);
    }

private:
    std::mutex m_lock;
    std::vector<std::wstring> m_entries;
    std::function<void(const std::wstring&)> m_hook;
};

}  // namespace logintest
