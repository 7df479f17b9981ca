#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "kernel/Container.h"

using Veko::Kernel::Container;
using Veko::Utility::Handle;
using Veko::Utility::Shared;

namespace {

// Counts how many of its kind are alive.
class Tracked : public virtual Shared {
public:
    Tracked() { ++alive; }
    ~Tracked() override { --alive; }
    static inline std::atomic<int> alive { 0 };
};

Handle<Container> NewContainer() { return Handle<Container>(new Container); }

}  // namespace

TEST(ContainerStrings, IdsStartAtOneAndAreNeverReused)
{
    auto container = NewContainer();
    std::wstring taken = L"first";
    EXPECT_EQ(container->AddString(std::move(taken)), 1);
    EXPECT_TRUE(taken.empty());
    const std::wstring copied = L"second";
    EXPECT_EQ(container->AddString(copied), 2);
    EXPECT_EQ(copied, L"second");
    container->RemoveString(2);
    EXPECT_EQ(container->AddString(L"third"), 3);
    EXPECT_EQ(container->RegisterService(L"A", Handle<Shared>(new Tracked)), 4);

    EXPECT_EQ(container->TakeString(1), L"first");
    EXPECT_EQ(container->GetString(1), L"");
    EXPECT_EQ(container->GetString(2), L"");
    EXPECT_EQ(container->GetString(99), L"");
    EXPECT_EQ(container->GetString(4), L"A");
}

TEST(ContainerRegistry, RegisteringANameTwiceKeepsItsIdAndReleasesTheFirstObject)
{
    auto container = NewContainer();
    const int before = Tracked::alive;
    Handle<Shared> second(new Tracked);
    std::wstring name = L"A";
    const std::int32_t id = container->RegisterService(std::move(name), Handle<Shared>(new Tracked));
    EXPECT_TRUE(name.empty()) << "a new name is taken over";
    EXPECT_EQ(Tracked::alive, before + 2);

    std::wstring again = L"A";
    EXPECT_EQ(container->RegisterService(std::move(again), second), id);
    EXPECT_EQ(again, L"A") << "a known name is left with the caller";
    EXPECT_EQ(Tracked::alive, before + 1) << "the first object lost the registry's reference";
    EXPECT_EQ(container->GetService(L"A"), second);
    EXPECT_EQ(container->GetServiceAlias(L"A"), second);
    EXPECT_EQ(container->GetServiceNameId(L"A"), id);
}

TEST(ContainerRegistry, UnknownNamesGiveEmptyAnswers)
{
    auto container = NewContainer();
    EXPECT_EQ(container->GetServiceNameId(L"Veko.Platform.Service.Missing"), 0);
    EXPECT_FALSE(container->GetService(L"Veko.Platform.Service.Missing"));
    EXPECT_FALSE(container->TakeService(L"Veko.Platform.Service.Missing"));
    EXPECT_EQ(container->GetServiceName(Handle<Shared>(new Tracked)), L"");
    EXPECT_EQ(container->GetServiceName(Handle<Shared>()), L"");
    container->UnregisterService(L"Veko.Platform.Service.Missing");
}

TEST(ContainerRegistry, GetServiceNameFindsTheVeryObject)
{
    auto container = NewContainer();
    Handle<Shared> service(new Tracked);
    container->RegisterService(std::wstring(L"Veko.Platform.Service.UIFrame"), service);
    container->RegisterService(std::wstring(L"Other"), Handle<Shared>(new Tracked));
    EXPECT_EQ(container->GetServiceName(service), L"Veko.Platform.Service.UIFrame");
    EXPECT_EQ(service->GetRef(), 2) << "the lookup released its argument";
}

TEST(ContainerRegistry, TakeServiceLeavesTheNameWithItsIdButWithoutItsText)
{
    auto container = NewContainer();
    Handle<Shared> service(new Tracked);
    const std::int32_t id = container->RegisterService(L"A", service);
    EXPECT_EQ(container->TakeService(L"A"), service);
    EXPECT_FALSE(container->GetService(L"A"));
    EXPECT_EQ(service->GetRef(), 1);
    EXPECT_EQ(container->GetServiceNameId(L"A"), id);
    EXPECT_EQ(container->GetString(id), L"");
    EXPECT_EQ(container->RegisterService(L"A", service), id);
}

// An object whose destructor calls back into the container is released outside its lock.
TEST(ContainerRegistry, ReleasedObjectsMayCallBackIntoTheContainer)
{
    class CallsBack : public virtual Shared {
    public:
        explicit CallsBack(Container* container) : m_container(container) {}
        ~CallsBack() override
        {
            std::thread other([this] { m_container->RegisterService(L"Late", Handle<Shared>()); });
            other.join();
        }

    private:
        Container* m_container;
    };
    auto container = NewContainer();
    container->RegisterService(L"A", Handle<Shared>(new CallsBack(container.get())));
    container->RegisterService(L"A", Handle<Shared>());
    container->RegisterService(L"B", Handle<Shared>(new CallsBack(container.get())));
    container->UnregisterService(L"B");
    EXPECT_NE(container->GetServiceNameId(L"Late"), 0);
}

TEST(ContainerRecycle, FreesOnlyConfigurationsOfTheConfigurationEvents)
{
    auto container = NewContainer();
    Json::Value kept(L"not a kernel payload");
    container->Recycle(10004, &kept);
    container->Recycle(10013, &kept);
    container->Recycle(10005, nullptr);
    EXPECT_EQ(kept, Json::Value(L"not a kernel payload"));
    // Freed: the sanitizer builds report a leak or a double free otherwise.
    for (std::uint32_t id : { 10005u, 10008u, 10012u }) container->Recycle(id, new Json::Value(L"configuration"));
}

TEST(ContainerProgress, KeepsTheProgressWindow)
{
    auto container = NewContainer();
    EXPECT_FALSE(container->GetProgressWindow());
    container->SetProgressWindow(HWND(42u));
    EXPECT_EQ(container->GetProgressWindow(), HWND(42u));
}

TEST(ContainerComponents, ANewContainerIsNeitherRunningNorReadyAndHasNoComponents)
{
    auto container = NewContainer();
    EXPECT_FALSE(container->IsRunning());
    EXPECT_FALSE(container->IsReady());
    EXPECT_TRUE(container->GetComponentConfigs().empty());
    EXPECT_FALSE(container->LoadComponent(L"ZRSvc"));
    EXPECT_FALSE(container->UnloadComponent(L"ZRSvc"));
}

TEST(ContainerRegistry, ManyThreadsRegisterAndLookUpWithoutLosingIds)
{
    auto container = NewContainer();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i) {
                const std::wstring name = L"S" + std::to_wstring(t) + L"_" + std::to_wstring(i);
                container->RegisterService(name, Handle<Shared>(new Tracked));
                EXPECT_TRUE(container->GetService(name));
                container->AddString(name);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(container->AddString(L"last"), 4 * 500 * 2 + 1);
}
