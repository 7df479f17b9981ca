// The data component's stage: a private installation root, a container keeping its data tree,
// a registry, both centres, an instruction service, a subscription service and an options
// service that write what reaches them into one journal, and the recording time and log
// services. Every store the component makes is emptied afterwards.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "../../../quotecom/tests/support/service_stage.h"
#include "../../../quotecom/tests/support/subscribe_service.h"
#include "../support/ScratchRoot.h"
#include "../support/TreeContainer.h"
#include "agents/DataAgentMgr.h"
#include "blocks/BlockMgr.h"
#include "component/ThisComponent.h"
#include "extdata/ExtDataMgr.h"
#include "platform/sync.h"
#include "reinit/ReinitTaskMgr.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "series/HisDataCache.h"
#include "tables/MarketTable.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace componenttests {

using Veko::Utility::Handle;

// One list of lines shared by the stage's services, so a test can check the order of calls across
// them and not just within one. The lock lets services write from several threads.
class Journal {
public:
    void Add(std::wstring line)
    {
        std::lock_guard guard(m_lock);
        m_lines.push_back(std::move(line));
    }
    std::vector<std::wstring> Lines() const
    {
        std::lock_guard guard(m_lock);
        return m_lines;
    }
    // Take Size before an action and pass it here afterwards to get the lines the action added. A
    // start past the end is cut back: with 3 lines, 5 gives an empty list. Works on a copy, so
    // later lines do not disturb the iterators.
    std::vector<std::wstring> Since(std::size_t from) const
    {
        const auto lines = Lines();
        return std::vector<std::wstring>(lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())), lines.end());
    }
    std::size_t Size() const { return Lines().size(); }

private:
    mutable std::mutex m_lock;
    std::vector<std::wstring> m_lines;
};

using datatest::TreeContainer;

// Writes its line before the base class acts, so whatever the base call causes to be journalled
// comes after it.
class JournalRegistry : public componenttest::CountingAPIMgr {
public:
    JournalRegistry(Veko::Interface::ContainerI& container, Journal& journal) : CountingAPIMgr(container), m_journal(journal) {}
    void RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI> service) override
    {
        m_journal.Add(L"register " + service->GetName());
        CountingAPIMgr::RegisterAPI(service);
    }
    void UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI> service) override
    {
        m_journal.Add(L"unregister " + service->GetName());
        CountingAPIMgr::UnregisterAPI(service);
    }

private:
    Journal& m_journal;
};

// Adds the journal to either kind of message centre. The kind tells the two apart in the shared
// list: handler 7 reads "add message 7" in one and "add hp message 7" in the other. The base still
// records the registration.
template <class Base>
class JournalCentre : public componenttest::RecordingCentreBase<Base> {
public:
    JournalCentre(Journal& journal, std::wstring kind) : m_journal(journal), m_kind(std::move(kind)) {}
    void Register(std::uint32_t id, Handle<Veko::Interface::MsgHandlerI> handler) override
    {
        m_journal.Add(L"add " + m_kind + L" " + std::to_wstring(id));
        componenttest::RecordingCentreBase<Base>::Register(id, std::move(handler));
    }
    void Unregister(std::uint32_t id, Handle<Veko::Interface::MsgHandlerI> handler) override
    {
        m_journal.Add(L"remove " + m_kind + L" " + std::to_wstring(id));
        componenttest::RecordingCentreBase<Base>::Unregister(id, std::move(handler));
    }

protected:
    Journal& m_journal;
    std::wstring m_kind;
};

// Registrations are kept, but posts and sends go nowhere: no handler is called, so a test that
// needs one to run must call it itself.
class NormalCentre : public JournalCentre<Veko::Interface::MsgCenterI> {
public:
    explicit NormalCentre(Journal& journal) : JournalCentre(journal, L"message") {}
    void Post(std::uint32_t, Json::Value&&, Veko::Interface::MsgHandlerI*) override {}
    void Post(std::uint32_t, const Json::Value&, Veko::Interface::MsgHandlerI*) override {}
    void Send(std::uint32_t, const Json::Value&, Veko::Interface::MsgHandlerI*) override {}
};

// Posts are dropped, their payloads freed.
class HPCentre : public JournalCentre<Veko::Interface::HPMsgCenterI> {
public:
    explicit HPCentre(Journal& journal) : JournalCentre(journal, L"hp message") {}
    void PostAsync(std::uint32_t id, void* data, Handle<Veko::Interface::MsgRecycleI> recycler,
                   Veko::Interface::MsgHandlerI*) override
    {
        // The payload is a bare pointer that its recycler knows how to free, so dropping the
        // message without this call would leak it. Without a recycler the data is left untouched.
        if (recycler) recycler->Recycle(id, data);
    }
    void Send(std::uint32_t id, void* data, Handle<Veko::Interface::MsgRecycleI> recycler,
              Veko::Interface::MsgHandlerI* sender) override
    {
        // A send ends like a post: the payload has been recycled by the time this returns, so the
        // caller must not read it afterwards.
        PostAsync(id, data, recycler, sender);
    }
};

// Journals providers coming and going, and whether options were passed, but not which provider it
// was; for that a test looks into providers. The other calls do nothing or give empty results.
class JournalInstructSvc : public Veko::Kernel::ServiceInterface, public Veko::Interface::InstructSvcI {
public:
    explicit JournalInstructSvc(Journal& journal) : ServiceInterface(L"Veko.Platform.Service.InstructSvc", 1), m_journal(journal) {}
    void RegisterProvider(Handle<Veko::Interface::InstructProviderI> provider, const Veko::Interface::InstructParams& options) override
    {
        m_journal.Add(options.empty() ? L"register provider" : L"register provider with options");
        providers.push_back(provider);
    }
    void UnregisterProvider(Handle<Veko::Interface::InstructProviderI> provider, const Veko::Interface::InstructParams& options) override
    {
        m_journal.Add(options.empty() ? L"unregister provider" : L"unregister provider with options");
        // Takes out every entry equal to the provider, so one registered twice is gone after a
        // single call. The line above is written even if it was never registered.
        std::erase(providers, provider);
    }
    void ReloadInstructs(const Veko::Interface::InstructParams&) override {}
    std::shared_ptr<Veko::Interface::InstructRecords> GetInstructList() override { return {}; }
    Handle<Veko::Interface::InstructProviderI> GetInstructProvider(const std::wstring&) override { return {}; }
    bool HasInstruct(const std::wstring&) override { return false; }
    void ExecuteJson(const std::wstring&, const Json::Value&, Json::Value&) override {}
    Json::Value Execute(const std::wstring&, const Veko::Interface::InstructParams&, const Veko::Interface::InstructParams&) override { return {}; }
    void RunDeferredCall(std::uint32_t) override {}

    std::vector<Handle<Veko::Interface::InstructProviderI>> providers;

private:
    Journal& m_journal;
};

// Keeps the handles it is given, which also keeps the subscribers alive as long as this service.
// Starting and stopping write a line and do no more.
class JournalSubscribeSvc : public quotetest::RecordingSubscribeSvc {
public:
    explicit JournalSubscribeSvc(Journal& journal) : m_journal(journal) {}
    void OnStart() override { m_journal.Add(L"start " + GetName()); }
    void OnStop() override { m_journal.Add(L"stop " + GetName()); }
    std::int32_t AddSubscriber(Handle<Veko::Interface::QuoteSubscriberI> subscriber, const Json::Value& options) override
    {
        m_journal.Add(L"add subscriber " + Compact(options));
        subscribers.push_back(subscriber);
        return 0;
    }
    std::int32_t RemoveSubscriber(Handle<Veko::Interface::QuoteSubscriberI> subscriber, const Json::Value& options) override
    {
        m_journal.Add(L"remove subscriber " + Compact(options));
        // Goes into a list of its own and stays in subscribers, so a test can check that the
        // handle removed is the one that was added.
        removed.push_back(subscriber);
        return 0;
    }
    static std::wstring Compact(const Json::Value& value)
    {
        // The fast writer ends its text with a line break, which would otherwise end up in the
        // journal line and spoil exact comparisons.
        std::wstring text = value.toFastString();
        while (!text.empty() && text.back() == L'\n') text.pop_back();
        return text;
    }

    std::vector<Handle<Veko::Interface::QuoteSubscriberI>> subscribers;
    std::vector<Handle<Veko::Interface::QuoteSubscriberI>> removed;

private:
    Journal& m_journal;
};

class JournalService : public Veko::Kernel::ServiceInterface {
public:
    JournalService(std::wstring name, Journal& journal) : ServiceInterface(std::move(name), 1), m_journal(journal) {}
    void OnStart() override { m_journal.Add(L"start " + GetName()); }
    void OnStop() override { m_journal.Add(L"stop " + GetName()); }

private:
    Journal& m_journal;
};

inline constexpr const wchar_t* BaseName = L"Veko.Platform.Service.BaseQuoteDataSvc";
inline constexpr const wchar_t* SubscribeName = L"Veko.Platform.Service.QuoteSubscribeSvc";
inline constexpr const wchar_t* AdvanceName = L"Veko.Platform.Service.AdvanceDataSvc";
inline constexpr const wchar_t* OptionsName = L"Veko.Platform.Service.OptionsDataSvc";

// Holds the services a component test needs, but puts none of them into the container by itself: a
// test adds the registry, the centres or single services as its case requires, then calls Make.
// Whatever is left out is absent for the component, which is how a missing service is tested.
class ComponentStage : public ScratchRoot {
protected:
    ComponentStage() : m_scope(container.get()) {}

    void TearDown() override
    {
        // The component's managers and stores are process-wide, so what one test leaves would
        // reach the next. They go before ScratchRoot::TearDown, so whatever they do on leaving
        // still finds the installation root in place.
        Veko::ReinitTaskMgr::DestroyInstance();
        Veko::DataAgentMgr::Destroy();
        Veko::HisDataCache::Instance().StopSaveThread();
        Veko::ExtDataMgr::DestroyInstance();
        Veko::BlockMgr::DestroyInstance();
        {
            // The market table outlives the test and is only emptied, under its own lock. The
            // inner block releases that lock before the base class tears down.
            std::lock_guard guard(Veko::MarketTable::Instance().TableLock);
            Veko::MarketTable::Instance().ClearMarkets();
        }
        ScratchRoot::TearDown();
    }

    void AddRegistry() { container->RegisterService(L"Veko.Platform.Service.APIMgr", registry); }
    void AddCentres()
    {
        container->RegisterService(NormalMsgCenterName, normal);
        container->RegisterService(HPMsgCenterName, highPerformance);
    }
    // Entered under their names as the registry would, with or without a registry.
    template <class T>
    void AddService(const Handle<T>& service)
    {
        const Handle<Veko::Interface::ServiceInterfaceI> base(service.get());
        // Entered under both the short and the full name, so a lookup by either finds the service.
        // It goes straight to the container and not through RegisterAPI, so setting up writes no
        // register line to the journal.
        container->RegisterService(base->GetName(), base);
        container->RegisterService(base->GetFullName(), base);
    }
    // The subscription and options services are not among these: the component gets them from its
    // makers, so their lines in the journal stem from the component's own work.
    void AddEverything()
    {
        AddRegistry();
        AddCentres();
        AddService(instructions);
        AddService(timers);
        AddService(log);
    }

    // The real base and advanced services, the journal's subscription and options services.
    Veko::DataMgr::DataServiceMakers Makers()
    {
        Veko::DataMgr::DataServiceMakers makers = Veko::DataMgr::DefaultDataServiceMakers();
        // Each call hands out the same object, which the stage also holds, so a test can still
        // look into it once the component is gone. The makers capture the stage and must not be
        // called after it ends.
        makers.subscribe = [this] { return Handle<Veko::Interface::QuoteSubscribeSvcI>(subscriptions.get()); };
        makers.options = [this] { return Handle<Veko::Interface::ServiceInterfaceI>(options.get()); };
        return makers;
    }
    // Takes the makers by value, so a test can change what Makers returns, for instance to have
    // one service missing, and pass the result on.
    Handle<Veko::DataMgr::ThisComponent> Make(Veko::DataMgr::DataServiceMakers makers)
    {
        return Handle<Veko::DataMgr::ThisComponent>(new Veko::DataMgr::ThisComponent(container, std::move(makers)));
    }
    Handle<Veko::DataMgr::ThisComponent> Make() { return Make(Makers()); }

    // Must stay the first member: the services below keep a reference to it, and members are
    // destroyed in reverse order, so it outlasts the stage's own handles to them.
    Journal journal;
    Handle<TreeContainer> container { new TreeContainer };
    Handle<JournalRegistry> registry { new JournalRegistry(*container, journal) };
    Handle<NormalCentre> normal { new NormalCentre(journal) };
    Handle<HPCentre> highPerformance { new HPCentre(journal) };
    Handle<JournalInstructSvc> instructions { new JournalInstructSvc(journal) };
    Handle<quotetest::RecordingTimeService> timers { new quotetest::RecordingTimeService };
    Handle<quotetest::RecordingLog> log { new quotetest::RecordingLog };
    Handle<JournalSubscribeSvc> subscriptions { new JournalSubscribeSvc(journal) };
    Handle<JournalService> options { new JournalService(OptionsName, journal) };

private:
    // Set up from container, so it must be declared after it. As the last member it is also the
    // first to go, while the container still exists.
    componenttest::ContainerGlobalScope m_scope;
};

// Whether the named event is signalled now; false when there is no such event.
inline bool IsSignalled(HANDLE event) { return WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

}  // namespace componenttests

#pragma GCC diagnostic pop
