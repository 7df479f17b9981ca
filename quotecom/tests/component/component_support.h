// Fixtures of the component tests: a container that keeps the values set in its data tree, a
// registry, centre and instruction service that write what reaches them into one shared
// journal, and parts of the component that do the same.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "../support/service_stage.h"
#include "quotecom/component/component_parts.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MsgCenterAccess.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace componentstest {

using Veko::Utility::Handle;
using Journal = std::vector<std::wstring>;

// Both overloads are overridden, so a value lands in the tree whether the caller moves it or
// passes a const reference. Setting an address again replaces its value.
class TreeContainer : public componenttest::FakeContainer {
public:
    bool SetJPathValue(const std::wstring& address, Json::Value&& value) override
    {
        tree[address] = std::move(value);
        return true;
    }
    bool SetJPathValue(const std::wstring& address, const Json::Value& value) override
    {
        tree[address] = value;
        return true;
    }
    std::map<std::wstring, Json::Value> tree;
};

// Adds a journal line to each registration and then leaves the real work to the counting base, so
// lookups through the container still behave as they do with the base alone.
class JournalRegistry : public componenttest::CountingAPIMgr {
public:
    JournalRegistry(Veko::Interface::ContainerI& container, Journal& journal) : CountingAPIMgr(container), m_journal(journal) { }
    void RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI> service) override
    {
        // Written before the base is called, so the line stands ahead of anything the base's own
        // work may add to the journal.
        m_journal.push_back(L"register " + service->GetName());
        CountingAPIMgr::RegisterAPI(service);
    }
    void UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI> service) override
    {
        m_journal.push_back(L"unregister " + service->GetName());
        CountingAPIMgr::UnregisterAPI(service);
    }

private:
    // Held by reference, not copied: the order of steps across different fakes can be compared
    // only because they all append to the same vector. The journal must outlive this object.
    Journal& m_journal;
};

class JournalCentre : public componenttest::RecordingMsgCenter {
public:
    explicit JournalCentre(Journal& journal) : m_journal(journal) { }
    void Register(std::uint32_t id, Handle<Veko::Interface::MsgHandlerI> handler) override
    {
        // The id is written in decimal, which is the form the expected journals use.
        m_journal.push_back(L"add message " + std::to_wstring(id));
        RecordingMsgCenter::Register(id, std::move(handler));
    }
    void Unregister(std::uint32_t id, Handle<Veko::Interface::MsgHandlerI> handler) override
    {
        m_journal.push_back(L"remove message " + std::to_wstring(id));
        RecordingMsgCenter::Unregister(id, std::move(handler));
    }
    // Queued posts of the id, in order.
    std::vector<Json::Value> Posted(std::uint32_t id)
    {
        std::vector<Json::Value> found;
        for (const auto& call : calls)
            if (call.msgId == id && call.operation.rfind("Post", 0) == 0) found.push_back(call.payload);
        return found;
    }
    // Compares the whole operation name, unlike the prefix match used for posts, so the two
    // queries never count the same call.
    bool Sent(std::uint32_t id)
    {
        for (const auto& call : calls)
            if (call.msgId == id && call.operation == "Send") return true;
        return false;
    }

private:
    Journal& m_journal;
};

// Derives from the service base for its name and version, and from the instruction interface for
// its calls. Only registering and unregistering a provider have an effect; the remaining calls do
// nothing or return empty results.
class JournalInstructSvc : public Veko::Kernel::ServiceInterface, public Veko::Interface::InstructSvcI {
public:
    explicit JournalInstructSvc(Journal& journal) : ServiceInterface(L"Veko.Platform.Service.InstructSvc", 1), m_journal(journal) { }

    void RegisterProvider(Handle<Veko::Interface::InstructProviderI> provider, const Veko::Interface::InstructParams& options) override
    {
        m_journal.push_back(L"register provider");
        providers.push_back(provider);
        // A failed expectation here is reported against whichever test is running, so each test
        // that registers a provider also checks that no options are passed.
        EXPECT_TRUE(options.empty());
    }
    void UnregisterProvider(Handle<Veko::Interface::InstructProviderI> provider, const Veko::Interface::InstructParams& options) override
    {
        m_journal.push_back(L"unregister provider");
        // Removes every handle equal to this one. A provider that was never registered changes
        // nothing in the list, yet the journal line is still written.
        std::erase(providers, provider);
        EXPECT_TRUE(options.empty());
    }
    void ReloadInstructs(const Veko::Interface::InstructParams&) override { }
    std::shared_ptr<Veko::Interface::InstructRecords> GetInstructList() override { return {}; }
    Handle<Veko::Interface::InstructProviderI> GetInstructProvider(const std::wstring&) override { return {}; }
    bool HasInstruct(const std::wstring&) override { return false; }
    void ExecuteJson(const std::wstring&, const Json::Value&, Json::Value&) override { }
    Json::Value Execute(const std::wstring&, const Veko::Interface::InstructParams&, const Veko::Interface::InstructParams&) override { return {}; }
    void RunDeferredCall(std::uint32_t) override { }

    // The handles keep registered providers alive until they are unregistered or this service
    // goes.
    std::vector<Handle<Veko::Interface::InstructProviderI>> providers;

private:
    Journal& m_journal;
};

// A service that only writes its start and stop hooks into the journal.
class JournalService : public Veko::Kernel::ServiceInterface {
public:
    JournalService(std::wstring name, Journal& journal) : ServiceInterface(std::move(name), 1), m_journal(journal) { }
    void OnStart() override { m_journal.push_back(L"start " + GetName()); }
    void OnStop() override { m_journal.push_back(L"stop " + GetName()); }

private:
    Journal& m_journal;
};

// Builds the callbacks a component is given in place of real connections, decoder and templates.
// They hold references to the journal and the heartbeat list, so both must outlive the component
// that receives them.
inline Veko::QuoteCom::ComponentParts JournalParts(Journal& journal, std::vector<Json::Value>& heartbeats)
{
    Veko::QuoteCom::ComponentParts parts;
    // Returns a callback that appends one fixed line. The text is kept as a pointer, which is
    // enough because string literals live as long as the program.
    const auto note = [&journal](const wchar_t* text) { return [&journal, text] { journal.push_back(text); }; };
    parts.startConnections = note(L"start connections");
    parts.stopConnections = note(L"stop connections");
    parts.destroyConnections = note(L"destroy connections");
    parts.startDecoder = note(L"start decoder");
    parts.stopDecoder = note(L"stop decoder");
    parts.destroyDecoder = note(L"destroy decoder");
    parts.loadTemplates = note(L"load templates");
    parts.heartbeat = [&heartbeats](const Json::Value& id) { heartbeats.push_back(id); };
    parts.makeNoticeSession = [&journal] {
        // Each call makes a new service and does not start it, so a "start" line in the journal
        // shows that the component did so.
        return Handle<Veko::Interface::ServiceInterfaceI>(new JournalService(L"Veko.Platform.Service.NoticeSession", journal));
    };
    return parts;
}

// The container of one test, made this library's own; the registry, the centre and the
// instruction service are entered on demand.
class ComponentStage {
public:
    // Takes the raw pointer, so the container must already exist; the member order below sees to
    // that.
    ComponentStage() : m_scope(container.get()) { }

    void AddRegistry() { container->RegisterService(L"Veko.Platform.Service.APIMgr", registry); }
    void AddCentre() { container->RegisterService(NormalMsgCenterName, centre); }
    // Entered under its name as the registry would, with or without a registry.
    void AddInstructSvc()
    {
        // The plain name and the full name lead to the same object, so a lookup by either one
        // finds it.
        container->RegisterService(instructions->GetName(), instructions);
        container->RegisterService(instructions->GetFullName(), instructions);
    }
    template <class T>
    void AddService(const Handle<T>& service)
    {
        // The handle is rebuilt from the raw pointer so that it has the interface type the
        // container takes; T must therefore convert to ServiceInterfaceI.
        const Handle<Veko::Interface::ServiceInterfaceI> base(service.get());
        container->RegisterService(base->GetName(), base);
        container->RegisterService(base->GetFullName(), base);
    }
    template <class I>
    Handle<I> Service(const std::wstring& name)
    {
        // The result is empty when no service has that name, which tests use to check that a
        // service is gone.
        return Handle<I>::DynamicCast(container->GetService(name));
    }

    // The order of these members matters. The fakes below hold references to the journal and the
    // registry also takes the container, so those two are built first and destroyed after the
    // registry, the centre and the instruction service.
    Journal journal;
    Handle<TreeContainer> container { new TreeContainer };
    Handle<JournalRegistry> registry { new JournalRegistry(*container, journal) };
    Handle<JournalCentre> centre { new JournalCentre(journal) };
    Handle<JournalInstructSvc> instructions { new JournalInstructSvc(journal) };

private:
    // Declared last, so it is destroyed first, while the container it was given still exists.
    componenttest::ContainerGlobalScope m_scope;
};

}  // namespace componentstest

#pragma GCC diagnostic pop
