// The staged trade-API stand-in bound by name, as a terminal binds a trade-API library, and a
// callback that records what reaches it.
#pragma once

#include <dlfcn.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "steptrade/step_api.h"
#include "steptrade/step_script.h"

namespace steptrade::testing {

inline std::string StagedBin()
{
    const char* stage = std::getenv("VEKO_STAGE_DIR");
    return std::string(stage ? stage : "stage") + "/bin/";
}

struct StepApi {
#define STEP_API_MEMBER(name) decltype(&::name) name = nullptr;
    STEP_API_ENTRIES(STEP_API_MEMBER)
#undef STEP_API_MEMBER
    decltype(&::StepScript_Sent) Sent = nullptr;
    decltype(&::StepScript_Deliver) Deliver = nullptr;
    int bound { 0 };

    // Binds every name of the staged library; `bound` counts the entry points found.
    bool Load()
    {
        void* module = ::dlopen((StagedBin() + "libVKTradeAPI_Sim.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module)
            return false;
#define STEP_API_BIND(name)                                                            \
    name = reinterpret_cast<decltype(&::name)>(::dlsym(module, #name));               \
    bound += name != nullptr;
        STEP_API_ENTRIES(STEP_API_BIND)
#undef STEP_API_BIND
        Sent = reinterpret_cast<decltype(&::StepScript_Sent)>(::dlsym(module, "StepScript_Sent"));
        Deliver = reinterpret_cast<decltype(&::StepScript_Deliver)>(::dlsym(module, "StepScript_Deliver"));
        return true;
    }
};

// The library, bound once for the test program.
inline StepApi& Api()
{
    static StepApi api;
    static const bool loaded = api.Load();
    (void)loaded;
    return api;
}

// A set read through the entry points by position: the base record's fields, then each record's.
using Fields = std::vector<std::pair<std::string, std::string>>;
struct ReadSet {
    Fields header;
    std::vector<Fields> records;
};

inline Fields ReadFields(int handle, bool base, int nameSize = 32, int valueSize = 65536)
{
    Fields fields;
    std::string name(std::size_t(nameSize), '\0'), value(std::size_t(valueSize), '\0');
    auto read = base ? Api().StepApi_VKSTEP_GetBaseRecFieldByPos : Api().StepApi_VKSTEP_GetFieldByPos;
    for (int pos = 0; read(handle, pos, name.data(), nameSize, value.data(), valueSize) > 0; ++pos)
        fields.emplace_back(name.c_str(), value.c_str());
    return fields;
}

inline ReadSet ReadResponse(int handle)
{
    ReadSet set;
    set.header = ReadFields(handle, true);
    for (int ok = Api().StepApi_VKSTEP_GotoFirst(handle); ok; ok = Api().StepApi_VKSTEP_GotoNext(handle))
        set.records.push_back(ReadFields(handle, false));
    return set;
}

inline std::string Value(const Fields& fields, const std::string& name)
{
    for (const auto& [k, v] : fields)
        if (k == name)
            return v;
    return {};
}

// What reached the callback: each answer read by position, on which thread, for which user.
struct Delivery {
    int user { 0 };
    int handle { 0 };
    std::thread::id thread;
    ReadSet set;
};

class Callbacks {
public:
    static Callbacks& Instance()
    {
        static Callbacks* c = new Callbacks();
        return *c;
    }
    static int Callback(int user, int response)
    {
        auto& c = Instance();
        Delivery d { user, response, std::this_thread::get_id(), ReadResponse(response) };
        std::function<void(const Delivery&)> hook;
        {
            std::lock_guard guard(c.m_lock);
            hook = c.m_hook;
        }
        if (hook)
            hook(d);
        {
            std::lock_guard guard(c.m_lock);
            c.m_deliveries.push_back(std::move(d));
        }
        c.m_added.notify_all();
        return 0;
    }
    void Register()
    {
        const StepApiCallbackFunc table[1] = { &Callback };
        Api().StepApi_SetCallBackFunc(table, int(sizeof table));
    }
    // Runs inside the callback before the delivery is recorded.
    void SetHook(std::function<void(const Delivery&)> hook)
    {
        std::lock_guard guard(m_lock);
        m_hook = std::move(hook);
    }
    void Clear()
    {
        std::lock_guard guard(m_lock);
        m_deliveries.clear();
        m_hook = nullptr;
    }
    std::vector<Delivery> Of(int user) const
    {
        std::lock_guard guard(m_lock);
        std::vector<Delivery> mine;
        for (const auto& d : m_deliveries)
            if (d.user == user)
                mine.push_back(d);
        return mine;
    }
    // The deliveries of `user` once `count` have come, or what came within the time.
    std::vector<Delivery> Wait(int user, std::size_t count, std::chrono::milliseconds wait = std::chrono::seconds(5))
    {
        std::unique_lock guard(m_lock);
        m_added.wait_for(guard, wait, [&] {
            std::size_t n = 0;
            for (const auto& d : m_deliveries)
                n += d.user == user;
            return n >= count;
        });
        std::vector<Delivery> mine;
        for (const auto& d : m_deliveries)
            if (d.user == user)
                mine.push_back(d);
        return mine;
    }

private:
    mutable std::mutex m_lock;
    std::condition_variable m_added;
    std::vector<Delivery> m_deliveries;
    std::function<void(const Delivery&)> m_hook;
};

// A request as the trade-API user sends one: base fields (texts, then 6, 7 and 3 as integers)
// and records of fields by id; the response's base "5" and "1".
struct Sent {
    int result { 0 };
    int number { 0 };
    int code { 0 };
};

inline Sent SendRequest(int user, int function, const Fields& base, const std::vector<Fields>& records)
{
    auto& a = Api();
    const int request = a.StepApi_CreateRequestHandle(user), response = a.StepApi_CreateResponseHandle(user);
    a.StepApi_VKSTEP_Init(request);
    a.StepApi_VKSTEP_Init(response);
    for (const auto& [k, v] : base)
        a.StepApi_VKSTEP_SetBaseRecFieldValueString(request, std::stoi(k), v.c_str());
    const int n = int(records.size()) + 1;
    a.StepApi_VKSTEP_SetBaseRecFieldValueINT(request, 6, n);
    a.StepApi_VKSTEP_SetBaseRecFieldValueINT(request, 7, n);
    a.StepApi_VKSTEP_SetBaseRecFieldValueINT(request, 3, function);
    for (const auto& r : records) {
        a.StepApi_VKSTEP_AppendRecord(request);
        for (const auto& [k, v] : r)
            a.StepApi_VKSTEP_SetFieldValueString_StringID(request, k.c_str(), v.c_str());
    }
    Sent s;
    s.result = a.StepApi_Request(user, request, response);
    s.number = a.StepApi_VKSTEP_GetBaseRecFieldValueINT(response, 5);
    s.code = a.StepApi_VKSTEP_GetBaseRecFieldValueINT(response, 1);
    a.StepApi_ReleaseMemory(user, request);
    a.StepApi_ReleaseMemory(user, response);
    return s;
}

}  // namespace steptrade::testing
