#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <set>
#include <thread>
#include <vector>

#include "ComponentFakes.h"
#include "sdk/component/Component.h"
#include "sdk/component/ServiceGetter.h"

using componenttest::ContainerGlobalScope;
using componenttest::CountingAPIMgr;
using componenttest::FakeContainer;
using Veko::Kernel::FormOfService;
using Veko::Kernel::GetNamedService;
using Veko::Kernel::ServiceForm;
using Veko::Kernel::ServiceInterface;
using Veko::Utility::Handle;
using Veko::Utility::Shared;

namespace {

// Each test asks for its own interface, so each has getters (and caches) of its own.
template <int Tag>
class ProbeI : public virtual Shared {
public:
    virtual int Tagged() = 0;
};

template <int Tag>
class Probe : public ServiceInterface, public ProbeI<Tag> {
public:
    explicit Probe(const std::wstring& shortName, std::int32_t version = 1)
        : ServiceInterface(L"Veko.Platform.Service." + shortName, version)
    {
    }
    int Tagged() override { return Tag; }
};

class Getters : public testing::Test {
protected:
    Getters() { m_container->RegisterService(L"Veko.Platform.Service.APIMgr", m_registry); }
    // The registry getter's cache is shared by all tests: let it drop this test's registry.
    ~Getters() override
    {
        m_container->running = false;
        GetAPIMgr();
    }

    template <int Tag>
    Handle<Probe<Tag>> Provide(const std::wstring& shortName, std::int32_t version = 1)
    {
        Handle<Probe<Tag>> service(new Probe<Tag>(shortName, version));
        m_registry->RegisterAPI(service);
        return service;
    }

    Handle<FakeContainer> m_container { new FakeContainer };
    Handle<CountingAPIMgr> m_registry { new CountingAPIMgr(*m_container) };
    ContainerGlobalScope m_scope { m_container.get() };
};

}  // namespace

TEST(ServiceNames, EveryNameHasOneFormAndTheFormsHaveTheirSizes)
{
    std::set<std::wstring_view> names;
    std::map<ServiceForm, int> perForm;
    for (const auto& entry : Veko::Kernel::ServiceNames) {
        EXPECT_TRUE(names.insert(entry.shortName).second) << "twice: " << std::wstring(entry.shortName);
        ++perForm[entry.form];
    }
    EXPECT_EQ(perForm[ServiceForm::KeptWhileRunning], 35);
    EXPECT_EQ(perForm[ServiceForm::KeptOnceFound] + perForm[ServiceForm::KeptOnceFoundWhileRunning], 8);
    EXPECT_EQ(perForm[ServiceForm::KeptOnceFoundWhileRunning], 1);
    EXPECT_EQ(perForm[ServiceForm::CheckedPointer], 6);
    EXPECT_EQ(perForm[ServiceForm::Registry], 1);
    static_assert(FormOfService(L"UIFrame") == ServiceForm::KeptWhileRunning);
    static_assert(FormOfService(L"SeatCfgSvc") == ServiceForm::KeptOnceFoundWhileRunning);
    static_assert(FormOfService(L"VKTEngine") == ServiceForm::CheckedPointer);
    static_assert(FormOfService(L"VKTAddinPublic") == ServiceForm::Unknown);
}

TEST(ServiceBase, NamesVersionAndProperties)
{
    class WithProperties : public ServiceInterface {
    public:
        WithProperties() : ServiceInterface(L"Veko.Platform.Service.UIFrame", 1) {}
        std::map<std::wstring, std::wstring> MakeProperties() override { return { { L"k", L"v" } }; }
    };
    Handle<ServiceInterface> plain(new ServiceInterface(L"Veko.Platform.Service.AlarmSvc", 3));
    Handle<ServiceInterface> withProperties(new WithProperties);
    EXPECT_EQ(plain->GetName(), L"Veko.Platform.Service.AlarmSvc");
    EXPECT_EQ(plain->GetFullName(), L"Veko.Platform.Service.AlarmSvc.3");
    EXPECT_EQ(plain->GetVersion(), 3);
    EXPECT_TRUE(plain->GetProperties().empty());
    EXPECT_EQ(withProperties->GetFullName(), L"Veko.Platform.Service.UIFrame.1");
    EXPECT_EQ(withProperties->GetProperties().at(L"k"), L"v");
}

TEST_F(Getters, WithoutContainerOrRegistryEveryFormAnswersEmpty)
{
    Provide<1>(L"UIFrame");
    Provide<1>(L"AlarmSvc");
    Provide<1>(L"VKTEngine");
    m_container->running = true;
    {
        ContainerGlobalScope none(nullptr);
        EXPECT_FALSE(GetAPIMgr());
        EXPECT_FALSE((GetNamedService<ProbeI<1>, L"UIFrame">()));
        EXPECT_FALSE((GetNamedService<ProbeI<1>, L"AlarmSvc">()));
        EXPECT_FALSE((GetNamedService<ProbeI<1>, L"VKTEngine">()));
    }
    m_container->UnregisterService(L"Veko.Platform.Service.APIMgr");
    EXPECT_FALSE((GetNamedService<ProbeI<1>, L"UIFrame">()));
    EXPECT_FALSE((GetNamedService<ProbeI<1>, L"AlarmSvc">()));
    EXPECT_FALSE((GetNamedService<ProbeI<1>, L"VKTEngine">()));
    EXPECT_EQ(m_registry->asks, 0);
}

TEST_F(Getters, FormAKeepsNothingBeforeRunningAsksOnceWhileRunningAndDropsWhenStopped)
{
    const auto service = Provide<2>(L"UIFrame");
    auto get = [] { return GetNamedService<ProbeI<2>, L"UIFrame">(); };

    EXPECT_EQ(get().get(), service.get());
    EXPECT_EQ(get().get(), service.get());
    EXPECT_EQ(m_registry->asks, 2) << "nothing is kept before the container runs";
    const int registryRefs = service->GetRef();

    m_container->running = true;
    EXPECT_EQ(get()->Tagged(), 2);
    EXPECT_EQ(get().get(), service.get());
    EXPECT_EQ(m_registry->asks, 3) << "asked once while running";
    EXPECT_EQ(service->GetRef(), registryRefs + 1) << "the cache holds one reference";

    m_container->running = false;
    EXPECT_EQ(get().get(), service.get());
    EXPECT_EQ(m_registry->asks, 4);
    EXPECT_EQ(service->GetRef(), registryRefs) << "the cache was dropped";
}

TEST_F(Getters, FormADropsWhatItKeptWhenTheContainerStopsEvenWithoutItsRegistry)
{
    const auto service = Provide<5>(L"Log");
    auto get = [] { return GetNamedService<ProbeI<5>, L"Log">(); };
    m_container->running = true;
    EXPECT_EQ(get().get(), service.get());
    const int kept = service->GetRef();

    // The stopped container's registry is gone: nothing is found, and nothing stays kept.
    m_container->running = false;
    m_container->UnregisterService(L"Veko.Platform.Service.APIMgr");
    EXPECT_FALSE(get());
    EXPECT_EQ(service->GetRef(), kept - 1);
}

TEST_F(Getters, FormAAsksUntilTheServiceAppearsWhileRunning)
{
    m_container->running = true;
    auto get = [] { return GetNamedService<ProbeI<3>, L"TimeSvc">(); };
    EXPECT_FALSE(get());
    EXPECT_FALSE(get());
    EXPECT_EQ(m_registry->asks, 2);
    const auto service = Provide<3>(L"TimeSvc");
    EXPECT_EQ(get().get(), service.get());
    EXPECT_EQ(get().get(), service.get());
    EXPECT_EQ(m_registry->asks, 3);
}

TEST_F(Getters, FormBKeepsItsServiceAfterTheContainerStopped)
{
    const auto service = Provide<4>(L"AlarmSvc");
    auto get = [] { return GetNamedService<ProbeI<4>, L"AlarmSvc">(); };
    EXPECT_EQ(get().get(), service.get());
    m_container->running = true;
    EXPECT_EQ(get().get(), service.get());
    m_container->running = false;
    m_registry->UnregisterAPI(service);
    EXPECT_EQ(get().get(), service.get());
    EXPECT_EQ(m_registry->asks, 1);
}

TEST_F(Getters, SeatConfigurationIsLookedUpOnlyWhileRunning)
{
    const auto service = Provide<5>(L"SeatCfgSvc");
    auto get = [] { return GetNamedService<ProbeI<5>, L"SeatCfgSvc">(); };
    EXPECT_FALSE(get());
    EXPECT_EQ(m_registry->asks, 0);
    m_container->running = true;
    EXPECT_EQ(get().get(), service.get());
    m_container->running = false;
    EXPECT_EQ(get().get(), service.get());
    EXPECT_EQ(m_registry->asks, 1);
}

TEST_F(Getters, ANameOfAnotherVersionOrInterfaceIsNeverFound)
{
    Provide<6>(L"ThemeSvc", 2);
    Provide<7>(L"Log");
    m_container->running = true;
    EXPECT_FALSE((GetNamedService<ProbeI<6>, L"ThemeSvc">()));
    EXPECT_FALSE((GetNamedService<ProbeI<6>, L"Log">())) << "registered, but not a ProbeI<6>";
    m_container->running = false;
    EXPECT_FALSE((GetNamedService<ProbeI<6>, L"ThemeSvc">()));
}

TEST_F(Getters, FormCHoldsNoReferenceAndForgetsWhatItsProviderUnregistered)
{
    auto get = [] { return GetNamedService<ProbeI<8>, L"VKTEngine">(); };
    m_container->running = true;
    EXPECT_FALSE(get());

    auto service = Provide<8>(L"VKTEngine");
    const int registryRefs = service->GetRef();
    EXPECT_EQ(get().get(), service.get());
    EXPECT_EQ(get().get(), service.get());
    EXPECT_EQ(service->GetRef(), registryRefs) << "the remembered pointer holds no reference";

    m_registry->UnregisterAPI(service);
    EXPECT_FALSE(get());
    service = Handle<Probe<8>>();  // the provider lets go: the object is gone

    const auto replacement = Provide<8>(L"VKTEngine");
    EXPECT_EQ(get().get(), replacement.get());
    m_container->running = false;
    EXPECT_EQ(get().get(), replacement.get());
}

// Getters on several threads while the provider replaces its object again and again: every
// answer is null or one of the objects, whole (its interface answers), the last answer is the
// object registered last, and no answer keeps a reference once it is dropped.
TEST_F(Getters, FormCOnManyThreadsWhileItsProviderReplacesTheObject)
{
    auto get = [] { return GetNamedService<ProbeI<13>, L"VKTContract">(); };
    m_container->running = true;
    const Handle<Probe<13>> objects[] = { Provide<13>(L"VKTContract"), Handle<Probe<13>>(new Probe<13>(L"VKTContract")) };
    m_registry->UnregisterAPI(objects[0]);
    const int refs[] = { objects[0]->GetRef(), objects[1]->GetRef() };
    std::atomic<bool> stop { false };
    std::atomic<int> wrong { 0 };
    std::vector<std::thread> getters;
    for (int t = 0; t < 3; ++t)
        getters.emplace_back([&] {
            while (!stop.load()) {
                const auto answer = get();
                if (answer && ((answer.get() != objects[0].get() && answer.get() != objects[1].get()) || answer->Tagged() != 13))
                    ++wrong;
            }
        });
    for (int round = 0; round < 400; ++round) {
        m_registry->RegisterAPI(objects[round % 2]);
        m_registry->UnregisterAPI(objects[round % 2]);
    }
    m_registry->RegisterAPI(objects[1]);
    stop = true;
    for (std::thread& thread : getters) thread.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(get().get(), objects[1].get());
    EXPECT_EQ(get().get(), objects[1].get());
    m_registry->UnregisterAPI(objects[1]);
    EXPECT_FALSE(get());
    EXPECT_EQ(objects[0]->GetRef(), refs[0]);
    EXPECT_EQ(objects[1]->GetRef(), refs[1]);
}

// A provider's object freed and another class's made where it was, under the same name: the
// getter hands out the new object's interface, not the old one's place in it.
TEST_F(Getters, FormCTellsAnObjectMadeAtTheFreedOnesAddressByItsClass)
{
    struct Padding {
        virtual ~Padding() = default;
        virtual int Pad() { return 0; }
        char room[40] {};
    };
    // The interface lies elsewhere in this class than in Probe.
    struct Other : public ServiceInterface, public ProbeI<14>, public Padding {
        Other() : ServiceInterface(L"Veko.Platform.Service.VKTEngine", 1) {}
        int Tagged() override { return -14; }
    };
    alignas(64) static unsigned char room[4096];
    auto* probe = new (room + 1024) Probe<14>(L"VKTEngine");
    probe->SetNoDelete(true);
    const auto* sharedAt = reinterpret_cast<const unsigned char*>(static_cast<const Shared*>(probe));
    // Where an Other must start for its shared part to be where the probe's was.
    std::ptrdiff_t otherOffset = 0;
    {
        Other measured;
        otherOffset = reinterpret_cast<const unsigned char*>(static_cast<const Shared*>(&measured)) -
                      reinterpret_cast<const unsigned char*>(&measured);
    }
    unsigned char* const otherAt = room + (sharedAt - room) - otherOffset;
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(otherAt) % alignof(Other), 0u);

    auto get = [] { return GetNamedService<ProbeI<14>, L"VKTEngine">(); };
    m_container->running = true;
    m_registry->RegisterAPI(Handle<Probe<14>>(probe));
    ASSERT_EQ(get().get(), static_cast<ProbeI<14>*>(probe));
    m_registry->UnregisterAPI(Handle<Probe<14>>(probe));
    probe->~Probe<14>();

    auto* other = new (otherAt) Other();
    other->SetNoDelete(true);
    ASSERT_EQ(reinterpret_cast<const unsigned char*>(static_cast<const Shared*>(other)), sharedAt);
    ASSERT_NE(static_cast<void*>(static_cast<ProbeI<14>*>(other)), static_cast<void*>(static_cast<ProbeI<14>*>(probe)))
        << "the interface must lie elsewhere for the case to mean anything";
    m_registry->RegisterAPI(Handle<Other>(other));
    const auto answer = get();
    ASSERT_EQ(answer.get(), static_cast<ProbeI<14>*>(other));
    EXPECT_EQ(answer->Tagged(), -14);
    m_registry->UnregisterAPI(Handle<Other>(other));
    other->~Other();
}

// A later container, or a later load of the library, makes the library's component again while
// a container runs: what the getters kept under the first component is no longer handed out.
TEST_F(Getters, AComponentMadeAgainAsksAfreshWhatFormsAAndBKept)
{
    m_container->running = true;
    const auto first = Provide<10>(L"UserMgrSvc");
    const auto firstB = Provide<11>(L"PrivateOptionSvc");
    auto getA = [] { return GetNamedService<ProbeI<10>, L"UserMgrSvc">(); };
    auto getB = [] { return GetNamedService<ProbeI<11>, L"PrivateOptionSvc">(); };
    EXPECT_EQ(getA().get(), first.get());
    EXPECT_EQ(getB().get(), firstB.get());
    m_registry->UnregisterAPI(first);
    m_registry->UnregisterAPI(firstB);
    const int keptRefs = first->GetRef();
    const auto second = Provide<10>(L"UserMgrSvc");
    const auto secondB = Provide<11>(L"PrivateOptionSvc");
    EXPECT_EQ(getA().get(), first.get()) << "kept while the same component runs";
    {
        const Handle<Veko::Kernel::Component> component(new Veko::Kernel::Component(m_container));
        EXPECT_EQ(getA().get(), second.get());
        EXPECT_EQ(getB().get(), secondB.get());
        EXPECT_EQ(first->GetRef(), keptRefs - 1) << "the first component's service was let go";
        EXPECT_EQ(getA().get(), second.get());
    }
    // The component's end took this library's container with it.
    Veko::Kernel::g_container = m_container.get();
}

// A program without a component of its own that takes another container (a test's second
// installation) asks afresh, though the new container runs as the old one did.
TEST_F(Getters, AnotherContainerTakenByTheProgramIsAskedAfresh)
{
    m_container->running = true;
    const auto first = Provide<12>(L"ThemeSvc");
    auto get = [] { return GetNamedService<ProbeI<12>, L"ThemeSvc">(); };
    EXPECT_EQ(get().get(), first.get());

    const Handle<FakeContainer> other(new FakeContainer);
    const Handle<CountingAPIMgr> otherRegistry(new CountingAPIMgr(*other));
    other->RegisterService(L"Veko.Platform.Service.APIMgr", otherRegistry);
    other->running = true;
    const Handle<Probe<12>> second(new Probe<12>(L"ThemeSvc"));
    otherRegistry->RegisterAPI(second);
    Veko::Interface::ContainerI* const previous = Veko::Kernel::ExchangeContainer(other.get());
    EXPECT_EQ(previous, m_container.get());
    EXPECT_EQ(get().get(), second.get());
    EXPECT_EQ(GetAPIMgr().get(), otherRegistry.get());
    Veko::Kernel::ExchangeContainer(previous);
    EXPECT_EQ(get().get(), first.get());
    EXPECT_EQ(GetAPIMgr().get(), m_registry.get());
}

TEST_F(Getters, RegistryGetterFollowsTheContainer)
{
    EXPECT_EQ(GetAPIMgr().get(), m_registry.get());
    m_container->running = true;
    const int lookups = m_container->serviceLookups;
    EXPECT_EQ(GetAPIMgr().get(), m_registry.get());
    EXPECT_EQ(GetAPIMgr().get(), m_registry.get());
    EXPECT_EQ(m_container->serviceLookups, lookups + 1);
    m_container->running = false;
    m_container->UnregisterService(L"Veko.Platform.Service.APIMgr");
    EXPECT_FALSE(GetAPIMgr()) << "dropped once the container no longer runs";
}

TEST_F(Getters, ConcurrentFirstCallsKeepOneService)
{
    const auto service = Provide<9>(L"ColumnSvc");
    m_container->running = true;
    const int registryRefs = service->GetRef();
    std::vector<std::thread> threads;
    std::vector<Shared*> seen(8);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&seen, i] {
            for (int n = 0; n < 200; ++n) seen[i] = GetNamedService<ProbeI<9>, L"ColumnSvc">().get();
        });
    }
    for (auto& thread : threads) thread.join();
    for (Shared* got : seen) EXPECT_EQ(got, service.get());
    EXPECT_EQ(service->GetRef(), registryRefs + 1) << "exactly one reference is kept";
    m_container->running = false;
    GetNamedService<ProbeI<9>, L"ColumnSvc">();
    EXPECT_EQ(service->GetRef(), registryRefs);
}
