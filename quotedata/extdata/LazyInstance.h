// The one instance of a store: made on first use, destroyed when the component is
// uninitialised. Get and Reset may be called from any thread.
#pragma once

#include <memory>
#include <mutex>

namespace Veko {

template <class T>
class LazyInstance {
public:
    template <class Make>
    T& Get(Make&& make)
    {
        std::lock_guard lock(m_lock);
        if (!m_object) m_object = make();
        return *m_object;
    }
    T& Get()
    {
        return Get([] { return std::make_unique<T>(); });
    }
    void Reset()
    {
        std::unique_ptr<T> ending;
        std::lock_guard lock(m_lock);
        ending = std::move(m_object);
    }

private:
    std::mutex m_lock;
    std::unique_ptr<T> m_object;
};

}  // namespace Veko
