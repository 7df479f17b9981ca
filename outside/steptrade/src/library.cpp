#include "library.h"

#include <cstring>
#include <vector>

namespace steptrade {

namespace {

// The response handle a callback on this thread was given, and its set.
struct Running {
    int handle { 0 };
    RecordSet* set { nullptr };
};
thread_local Running tRunning;

}  // namespace

// Made when the library loads and never destroyed: it outlives every user's thread.
Library* const Library::s_instance = new Library();

RecordSet* Library::CallbackSet(int handle)
{
    return handle != 0 && handle == tRunning.handle ? tRunning.set : nullptr;
}

int Library::Init()
{
    std::lock_guard guard(m_lock);
    ++m_inits;
    return 0;
}

int Library::Release()
{
    std::vector<std::shared_ptr<StepUser>> users;
    {
        std::lock_guard guard(m_lock);
        if (m_inits == 0)
            return -1;
        if (--m_inits > 0)
            return 0;
        for (auto& [id, user] : m_users)
            users.push_back(user);
        m_users.clear();
        m_handles.clear();
        m_callback = nullptr;
    }
    StopAll(std::move(users));
    return 0;
}

void Library::StopAll(std::vector<std::shared_ptr<StepUser>> users)
{
    for (auto& user : users)
        user->Stop();
}

int Library::SetCallback(const void* table, int bytes)
{
    if (!table || bytes < int(sizeof(void*)))
        return -1;
    StepApiCallbackFunc callback = nullptr;
    static_assert(sizeof callback == sizeof(void*));
    std::memcpy(&callback, table, sizeof callback);
    std::lock_guard guard(m_lock);
    m_callback = callback;
    return 0;
}

int Library::CreateUser()
{
    std::lock_guard guard(m_lock);
    const int id = m_nextUser++;
    auto user = std::make_shared<StepUser>(id, [this](int u, RecordSet& answer) { Deliver(u, answer); });
    user->StartThread();
    m_users.emplace(id, std::move(user));
    return id;
}

int Library::CloseUser(int id)
{
    std::shared_ptr<StepUser> user;
    {
        std::lock_guard guard(m_lock);
        const auto found = m_users.find(id);
        if (found == m_users.end())
            return -1;
        user = std::move(found->second);
        m_users.erase(found);
        std::erase_if(m_handles, [id](const auto& entry) { return entry.second.user == id; });
    }
    user->Stop();
    return 0;
}

std::shared_ptr<StepUser> Library::FindUser(int id)
{
    std::lock_guard guard(m_lock);
    const auto found = m_users.find(id);
    return found == m_users.end() ? nullptr : found->second;
}

int Library::CreateHandle(int user)
{
    std::lock_guard guard(m_lock);
    if (!m_users.count(user))
        return -1;
    const int id = m_nextHandle++;
    m_handles.emplace(id, Handle { user, std::make_shared<RecordSet>() });
    return id;
}

int Library::ReleaseHandle(int user, int handle)
{
    std::lock_guard guard(m_lock);
    const auto found = m_handles.find(handle);
    if (found == m_handles.end() || found->second.user != user)
        return -1;
    if (handle == tRunning.handle)
        tRunning = {};
    m_handles.erase(found);
    return 0;
}

int Library::FreeHandle(int handle)
{
    std::lock_guard guard(m_lock);
    if (handle == tRunning.handle)
        tRunning = {};
    return m_handles.erase(handle) ? 0 : -1;
}

int Library::Request(int userId, int request, int response)
{
    const auto user = FindUser(userId);
    if (!user)
        return -1;
    std::string body;
    int number = 0;
    {
        std::lock_guard guard(m_lock);
        const auto req = m_handles.find(request), resp = m_handles.find(response);
        if (req == m_handles.end() || resp == m_handles.end() || req->second.user != userId ||
            resp->second.user != userId)
            return -1;
        number = user->NextRequest();
        RecordSet& set = *req->second.set;
        set.Set(set.Base(), "5", std::to_string(number));
        body = set.ToJson();
    }
    // The caller's thread sends; the user's thread is never waited for.
    const bool sent = user->Send(body);
    std::lock_guard guard(m_lock);
    const auto resp = m_handles.find(response);
    if (resp != m_handles.end()) {
        RecordSet& set = *resp->second.set;
        set.Clear();
        set.Set(set.Base(), "5", std::to_string(number));
        set.Set(set.Base(), "1", sent ? "0" : "-1");
    }
    return sent ? 0 : -1;
}

void Library::Deliver(int user, RecordSet& answer)
{
    StepApiCallbackFunc callback = nullptr;
    int handle = 0;
    {
        std::lock_guard guard(m_lock);
        callback = m_callback;
        if (!callback || !m_users.count(user))
            return;
        handle = m_nextHandle++;
        // The set belongs to the user's thread and lives through the callback alone.
        m_handles.emplace(handle, Handle { user, std::shared_ptr<RecordSet>(&answer, [](RecordSet*) {}) });
    }
    tRunning = { handle, &answer };
    callback(user, handle);
    tRunning = {};
    std::lock_guard guard(m_lock);
    m_handles.erase(handle);
}

}  // namespace steptrade
