// The process's manager: made on first use, shut down and let go by its release, and safe to
// use from other threads while that happens.
#include <gtest/gtest.h>

#include <thread>

#include "StrategyTestKit.h"
#include "manage/strategy/StrategyInst.h"
#include "manage/strategy/StrategyMgrSvc.h"

namespace strategytest {

namespace {

// Checks the one manager that the process shares. Instance(), or a call through the service, makes
// it when there is none; Peek() only looks; a release shuts it down and clears the shared pointer,
// after which the next use makes a new one. A caller that kept its own pointer still holds the old
// manager, which is how the first test examines it after the release. Both tests end with a
// release, because the first asserts that no manager exists when it begins.
void WriteXCatalogue(const StrategyFolder& folder)
{
    folder.WriteCatalogue(Catalogue({ CatalogueGroup(L"示例", { CatalogueItem(L"X", 1) }) }));
}

TEST(StrategyManagerRelease, AFreshManagerAnswersUntilStartedAndAfterRelease)
{
    StrategyFolder folder("release");
    WriteXCatalogue(folder);
    ASSERT_FALSE(StrategyManager::Peek());
    const Veko::Utility::Handle<Veko::Strategy::StrategyMgrSvc> service(new Veko::Strategy::StrategyMgrSvc());
    EXPECT_EQ(service->GetName(), L"Veko.Platform.Service.StrategyMgrSvr");
    EXPECT_EQ(service->GetVersion(), 1);
    EXPECT_EQ(service->GetProperties(), (std::map<std::wstring, std::wstring> { { L"Text", L"策略管理" } }));
    ASSERT_NE(service->GetStrategyList(), nullptr) << "not null before start";
    // 0 although the catalogue is already on disk: it is read at OnStart, not when the manager is
    // made.
    EXPECT_EQ(service->GetStrategyList()->GetItemId(L"X"), 0);
    EXPECT_TRUE(StrategyManager::Peek()) << "the first call made the manager";

    service->OnStart();
    const auto started = StrategyManager::Peek();
    EXPECT_EQ(service->GetStrategyList()->GetItemId(L"X"), 65537);
    const auto calls = RegisterRecording(*started, L"X");
    const std::wstring id = service->CreateInstance(L"X", Json::Value());
    service->StartInstance(id, Json::Value());
    EXPECT_EQ(started->FindInstance(id)->GetState(), Veko::Strategy::StrategyInst::Running);

    service->OnStop();
    EXPECT_FALSE(StrategyManager::Peek()) << "a message path finds no manager";
    EXPECT_TRUE(started->IsStopping());
    EXPECT_EQ(started->InstanceCount(), 0u);
    EXPECT_EQ(calls->stopped, 1);
    EXPECT_EQ(calls->destroyed, 1);

    // Through the service, a new manager that was never started.
    EXPECT_EQ(service->CreateInstance(L"X", Json::Value()), L"");
    const auto fresh = StrategyManager::Peek();
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, started);
    EXPECT_FALSE(fresh->IsStopping());
    Veko::Strategy::ReleaseStrategyManager();
    EXPECT_FALSE(StrategyManager::Peek());
}

// Eight threads make, start and remove instances and read the manager while the main thread
// starts and releases it round after round (a case for the thread sanitizer's build).
TEST(StrategyManagerRelease, ThreadsUseTheManagerWhileItIsReleased)
{
    StrategyFolder folder("release_threads");
    WriteXCatalogue(folder);
    std::atomic<bool> done { false };
    std::atomic<int> created { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            while (!done.load()) {
                // Taken anew on each lap and held to its end, so a release meanwhile cannot
                // destroy the manager under these calls. While the manager is not started or is
                // stopping, the id comes back empty and the calls below treat it as an unknown
                // one.
                const auto manager = StrategyManager::Instance();
                const std::wstring id = manager->CreateInstance(L"X", Json::Value());
                if (!id.empty()) ++created;
                manager->StartInstance(id, Json::Value());
                manager->InstanceCount();
                manager->InstanceAt(0);
                manager->FindInstanceByStrategyName(L"X");
                manager->GetStrategyList().GetItemId(L"X");
                manager->GetInstanceDesc(id);
                manager->StopInstance(id, Json::Value());
                manager->RemoveInstance(id);
            }
        });
    }
    for (int round = 0; round < 6; ++round) {
        const auto manager = StrategyManager::Instance();
        RegisterRecording(*manager, L"X");
        manager->InitStrategyManager();
        // The release waits for 20 more creations, so that it meets threads at work. The time
        // limit ends a round that makes no progress.
        const int before = created.load();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (created.load() < before + 20 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        Veko::Strategy::ReleaseStrategyManager();
    }
    done = true;
    // No ASSERT may stand between the start of the threads and this join: leaving early would
    // destroy joinable threads and end the process.
    for (std::thread& thread : threads) thread.join();
    // A thread's last lap can call Instance() after the sixth release and so make another manager.
    // With the threads joined, nothing can follow this release.
    Veko::Strategy::ReleaseStrategyManager();
    EXPECT_FALSE(StrategyManager::Peek());
    EXPECT_GE(created.load(), 6 * 20);
}

}  // namespace

}  // namespace strategytest
