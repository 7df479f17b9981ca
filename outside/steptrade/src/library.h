// The trade-API stand-in's process-wide state: the init count, the callback, the users and the
// record-set handles.
//
// Threads: any thread may call; m_lock guards the maps and the callback and is never held
// while a user's thread is waited for or a callback runs. A response handle's set is reached
// on the thread of its callback without the lock.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "record_set.h"
#include "step_user.h"
#include "steptrade/step_api.h"

namespace steptrade {

class Library {
public:
    static Library& Instance() { return *s_instance; }

    int Init();
    int Release();
    int SetCallback(const void* table, int bytes);

    int CreateUser();
    int CloseUser(int user);
    std::shared_ptr<StepUser> FindUser(int user);

    int CreateHandle(int user);
    int ReleaseHandle(int user, int handle);
    int FreeHandle(int handle);
    int Request(int user, int request, int response);

    // Runs `use` on the handle's set; `fallback` for an unknown handle.
    template <typename F>
    int WithSet(int handle, F use, int fallback)
    {
        if (RecordSet* set = CallbackSet(handle))
            return use(*set);
        std::lock_guard guard(m_lock);
        const auto found = m_handles.find(handle);
        return found == m_handles.end() ? fallback : use(*found->second.set);
    }

private:
    struct Handle {
        int user { 0 };
        std::shared_ptr<RecordSet> set;
    };

    Library() = default;
    static Library* const s_instance;
    void Deliver(int user, RecordSet& answer);
    // The set of the response handle whose callback runs on this thread, or null.
    static RecordSet* CallbackSet(int handle);
    void StopAll(std::vector<std::shared_ptr<StepUser>> users);

    std::mutex m_lock;
    int m_inits { 0 };
    StepApiCallbackFunc m_callback { nullptr };
    std::map<int, std::shared_ptr<StepUser>> m_users;
    std::unordered_map<int, Handle> m_handles;
    int m_nextUser { 1 };
    int m_nextHandle { 1 };
};

}  // namespace steptrade
