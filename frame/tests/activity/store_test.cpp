// The named store of active windows and the service over it.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "frame/activity/DesktopActiveWndSvc.h"
#include "sdk/core/Handle.h"

namespace {

using Veko::Utility::Handle;

// The store lives as long as the program; each test keeps to names of its own.
class ActiveWindowStore : public testing::Test {
protected:
    Handle<DesktopActiveWndSvc> service { new DesktopActiveWndSvc };
};

TEST_F(ActiveWindowStore, AnUnknownNameAndAStoredZeroBothGiveZero)
{
    EXPECT_EQ(service->GetActiveWnd(L"Zero.Unknown"), 0u);
    service->SetActiveWnd(L"Zero.Stored", 0);
    EXPECT_EQ(service->GetActiveWnd(L"Zero.Stored"), 0u);
    service->SetActiveWnd(L"Zero.Stored", 12);
    service->SetActiveWnd(L"Zero.Stored", 0);
    EXPECT_EQ(service->GetActiveWnd(L"Zero.Stored"), 0u) << "zero replaces a value like any other";
}

TEST_F(ActiveWindowStore, TheLastValueWinsAndRemovalForgetsIt)
{
    const std::uintptr_t large = ~std::uintptr_t(0) - 5;
    service->SetActiveWnd(L"Win.Panel", 0x1234);
    service->SetActiveWnd(L"Win.Panel", large);
    EXPECT_EQ(service->GetActiveWnd(L"Win.Panel"), large) << "the value comes back unchanged";
    service->RemoveActiveWnd(L"Win.Panel");
    service->RemoveActiveWnd(L"Win.Panel");
    service->RemoveActiveWnd(L"Win.NeverStored");
    EXPECT_EQ(service->GetActiveWnd(L"Win.Panel"), 0u);
}

TEST_F(ActiveWindowStore, NamesDifferingInCaseAreTwoEntries)
{
    service->SetActiveWnd(L"Case.panel", 1);
    service->SetActiveWnd(L"Case.Panel", 2);
    service->SetActiveWnd(L"Case.Panel ", 3);
    EXPECT_EQ(service->GetActiveWnd(L"Case.panel"), 1u);
    EXPECT_EQ(service->GetActiveWnd(L"Case.Panel"), 2u);
    EXPECT_EQ(service->GetActiveWnd(L"CASE.PANEL"), 0u);
    service->RemoveActiveWnd(L"Case.PANEL");
    EXPECT_EQ(service->GetActiveWnd(L"Case.Panel"), 2u);
}

TEST_F(ActiveWindowStore, EntriesOutliveTheServiceAcrossAStopAndANewStart)
{
    service->SetActiveWnd(L"Life.Panel", 77);
    service->OnStop();
    service = Handle<DesktopActiveWndSvc>();
    Handle<DesktopActiveWndSvc> next(new DesktopActiveWndSvc);
    next->OnStart();
    EXPECT_EQ(next->GetActiveWnd(L"Life.Panel"), 77u);
}

TEST_F(ActiveWindowStore, TheServiceIsNamedAndVersionedAndTellsNothingMore)
{
    EXPECT_EQ(service->GetName(), L"Veko.Platform.Service.DesktopActiveWndSvc");
    EXPECT_EQ(service->GetFullName(), L"Veko.Platform.Service.DesktopActiveWndSvc.1");
    EXPECT_TRUE(service->GetProperties().empty());
    service->SetActiveWnd(L"Info.Panel", 5);
    EXPECT_TRUE(service->GetActiveWndInfo().isNull());
}

TEST_F(ActiveWindowStore, ThreadsStoreAndReadAtOnce)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([this, t] {
            const std::wstring name = L"Threads." + std::to_wstring(t);
            for (std::uintptr_t round = 1; round <= 500; ++round) {
                service->SetActiveWnd(name, round);
                service->GetActiveWnd(L"Threads.Shared");
                service->SetActiveWnd(L"Threads.Shared", round);
                if (round % 7 == 0) service->RemoveActiveWnd(L"Threads.Shared");
            }
        });
    }
    for (auto& thread : threads) thread.join();
    for (int t = 0; t < 4; ++t) EXPECT_EQ(service->GetActiveWnd(L"Threads." + std::to_wstring(t)), 500u);
}

}  // namespace
