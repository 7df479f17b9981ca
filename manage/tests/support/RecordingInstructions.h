// An instruction provider that records what it is asked to run, registered with the real
// instruction service for the instructions it is made with; an instruction can be given an
// action of its own, run on the caller's thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "sdk/component/InstructProviderI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"

namespace managetest {

// Offers the instruction service the names it was made with and keeps the name and parameters of
// each Execute call, in order, for a test to read. An action set for a name runs after its call
// was recorded. One mutex guards calls and actions, so a test may read while another thread
// executes. Register hands the service a plain `this` and no destructor withdraws it, so call
// Unregister while the object still lives.
class RecordingInstructions : public Veko::Interface::InstructProviderI {
public:
    using Params = Veko::Interface::InstructParams;
    struct Call {
        std::wstring name;
        Params params;
    };

    explicit RecordingInstructions(std::vector<std::wstring> names) : m_names(std::move(names)) {}

    std::shared_ptr<Veko::Interface::InstructRecords> GetInstructs(const Params&) override
    {
        auto records = std::make_shared<Veko::Interface::InstructRecords>();
        for (const std::wstring& name : m_names)
            records->push_back({ { L"Instruct", name }, { L"Name", name }, { L"Description", name }, { L"Searchable", L"false" } });
        return records;
    }
    // Calls that come this way are not recorded, and the output value is left as it was.
    void ExecuteJson(const std::wstring&, const Json::Value&, Json::Value&) override {}
    Json::Value Execute(const std::wstring& name, const Params& params, const Params&) override
    {
        std::function<void()> action;
        {
            // The lock covers recording and copying the action, not running it: the mutex is not
            // recursive, so an action that calls Calls, SetAction or Execute would otherwise block
            // on itself.
            std::lock_guard guard(m_lock);
            m_calls.push_back({ name, params });
            if (const auto found = m_actions.find(name); found != m_actions.end()) action = found->second;
        }
        if (action) action();
        return {};
    }

    void SetAction(const std::wstring& name, std::function<void()> action)
    {
        std::lock_guard guard(m_lock);
        // Replaces an earlier action for the name; an empty function turns it off again.
        m_actions[name] = std::move(action);
    }
    std::vector<Call> Calls() const
    {
        std::lock_guard guard(m_lock);
        return m_calls;
    }
    std::vector<Call> CallsOf(const std::wstring& name) const
    {
        std::vector<Call> found;
        // Works on the copy Calls returns, so the lock is not held while filtering.
        for (const Call& call : Calls())
            if (call.name == name) found.push_back(call);
        return found;
    }
    void Clear()
    {
        std::lock_guard guard(m_lock);
        // Actions stay set; just the recorded calls go.
        m_calls.clear();
    }

    // Indexed by the real instruction service at once; withdrawn again by Unregister.
    void Register()
    {
        // Without an instruction service this does nothing and reports nothing.
        if (const auto service = Instructions()) service->RegisterProvider(this, { { L"AutoUpdate", L"true" } });
    }
    void Unregister()
    {
        if (const auto service = Instructions()) service->UnregisterProvider(this, { { L"AutoUpdate", L"true" } });
    }

private:
    static Veko::Utility::Handle<Veko::Interface::InstructSvcI> Instructions()
    {
        return Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    }

    const std::vector<std::wstring> m_names;
    mutable std::mutex m_lock;
    std::vector<Call> m_calls;
    std::map<std::wstring, std::function<void()>> m_actions;
};

}  // namespace managetest
