// A process-wide store that the platform services' start makes and their stop drops: T
// derives from ProcessStore<T>. Any thread may call these; one lock per T guards the slot, and
// a store dropped while others still hold it lives until they let it go.
#pragma once

#include <memory>
#include <mutex>

namespace Veko::Platform {

template <class T>
class ProcessStore {
public:
    // Empty while no store exists.
    static std::shared_ptr<T> Instance()
    {
        std::lock_guard lock(Lock());
        return Slot();
    }
    // Makes the store when there is none.
    static void CreateInstance()
    {
        std::lock_guard lock(Lock());
        if (!Slot()) Slot() = std::make_shared<T>();
    }
    static void DestroyInstance()
    {
        std::shared_ptr<T> dropped;
        std::lock_guard lock(Lock());
        dropped.swap(Slot());
    }

private:
    static std::mutex& Lock()
    {
        static std::mutex lock;
        return lock;
    }
    static std::shared_ptr<T>& Slot()
    {
        static std::shared_ptr<T> slot;
        return slot;
    }
};

}  // namespace Veko::Platform
