// The save thread: one save per wake-up, a last save on stop, and no deadlock with an owner who
// stops it under the data lock; the stored data stays whole when the process is killed mid-burst.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "storage_fixture.h"

namespace storagetest {
namespace {

class SaveThreadTest : public StorageTest {
protected:
    Json::Value StoredPlanName(const std::wstring& database)
    {
        const auto opened = stage.database->OpenStorage(database, Json::Value());
        return opened->OpenUnit(L"TradePlans", Json::Value())->GetData()[LocalAccountStorage::KeyName(plan)][L"Name"];
    }
};

TEST_F(SaveThreadTest, TenChangesDuringARunningSaveCauseExactlyOneMoreSave)
{
    auto storage = NewStorage<CountingStorage>();
    storage->CloseGate();
    {
        std::lock_guard lock(dataLock);
        storage->SetTradePlan(plan, Record({ { L"Name", 0 } }));
    }
    ASSERT_TRUE(storage->WaitStarted(1));
    for (int change = 1; change <= 10; ++change) {
        std::lock_guard lock(dataLock);
        storage->SetTradePlan(plan, Record({ { L"Name", change } }));
    }
    storage->OpenGate();
    ASSERT_TRUE(storage->WaitSaves(2));
    EXPECT_EQ(StoredPlanName(storage->DatabaseName()), Json::Value(10));
    Json::Value status;
    {
        std::lock_guard lock(dataLock);
        storage->GetStorageStatus(status);
    }
    EXPECT_EQ(status[L"SaveFlag"], Json::Value(true));
    EXPECT_NE(status[L"LastSaveTime"], Json::Value(0));

    storage->SetPersistent(false);
    EXPECT_EQ(storage->Saves(), 3);
    EXPECT_FALSE(storage->Overlapped());
}

TEST_F(SaveThreadTest, AStopWithoutChangesSavesOnceAndASecondStopDoesNothing)
{
    auto storage = NewStorage<CountingStorage>();
    storage->SetPersistent(false);
    EXPECT_EQ(storage->Saves(), 1);
    storage->SetPersistent(false);
    EXPECT_EQ(storage->Saves(), 1);

    // Switched on again: a new thread that saves after a change.
    storage->SetPersistent(true);
    {
        std::lock_guard lock(dataLock);
        storage->SetTradePlan(plan, Record({ { L"Name", L"again" } }));
    }
    ASSERT_TRUE(storage->WaitSaves(2));
    EXPECT_EQ(StoredPlanName(storage->DatabaseName()), Json::Value(L"again"));
}

TEST_F(SaveThreadTest, AStopUnderTheDataLockReturnsAndItsLastSaveIsOnDisk)
{
    auto storage = NewStorage<CountingStorage>();
    const std::wstring database = storage->DatabaseName();
    {
        std::lock_guard lock(dataLock);
        // The thread wakes and waits for the lock this test holds.
        storage->SetTradePlan(plan, Record({ { L"Name", L"first" } }));
        ASSERT_TRUE(storage->WaitStarted(1));
        storage->SetTradePlan(plan, Record({ { L"Name", L"last" } }));
        storage->SetPersistent(false);
    }
    storage.reset();
    stage.RestartDatabase();
    EXPECT_EQ(StoredPlanName(database), Json::Value(L"last"));
}

// While the owner holds the data lock for 200 ms the save thread sleeps on it, waking only to
// look for a stop (once a SaveLockWaitMs), then saves what the owner left.
TEST_F(SaveThreadTest, ASaveWaitsAsleepForTheDataLockTheOwnerHolds)
{
    auto storage = NewStorage<CountingStorage>();
    {
        std::lock_guard lock(dataLock);
        storage->SetTradePlan(plan, Record({ { L"Name", L"held" } }));
        ASSERT_TRUE(storage->WaitStarted(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_TRUE(storage->WaitSaves(1));
    EXPECT_LE(storage->SaveLockWaits(), 200u / LocalAccountStorage::SaveLockWaitMs + 1);
    EXPECT_EQ(StoredPlanName(storage->DatabaseName()), Json::Value(L"held"));
    storage->SetPersistent(false);
}

TEST_F(SaveThreadTest, AStopDuringASaveWaitsForItThenSavesLast)
{
    auto storage = NewStorage<CountingStorage>();
    storage->CloseGate();
    {
        std::lock_guard lock(dataLock);
        storage->SetTradePlan(plan, Record({ { L"Name", L"during" } }));
    }
    ASSERT_TRUE(storage->WaitStarted(1));
    std::thread stopper([&] {
        std::lock_guard lock(dataLock);
        storage->SetTradePlan(plan, Record({ { L"Name", L"after" } }));
        storage->SetPersistent(false);
    });
    storage->OpenGate();
    stopper.join();
    EXPECT_EQ(storage->Saves(), 2);
    EXPECT_FALSE(storage->Overlapped());
    EXPECT_EQ(StoredPlanName(storage->DatabaseName()), Json::Value(L"after"));
}

// ---- a process killed in the middle of a burst of changes

constexpr int ReportEvery = 10;

// The child's burst: each step sends an order and has it accepted; every ReportEvery steps the
// owner saves and writes the step's number, so the parent knows what a completed save held.
[[noreturn]] void RunBurst(const std::filesystem::path& userFolder, int reportFd)
{
    accounttest::StorageStage stage(userFolder);
    Handle<accounttest::LocalDataOwner> owner { new accounttest::LocalDataOwner(VAccountID(L"V1")) };
    LocalAccountStorage::DataMutex dataLock;
    LocalAccountStorage storage;
    storage.SetOwner(owner.get());
    storage.SetDataLock(&dataLock);
    storage.SetPersistent(true);
    const Json::Value ea = stage.account->id;
    const Json::Value plan = Veko::Account::NewTradePlanID();
    Json::Value detail;
    {
        std::lock_guard lock(dataLock);
        detail = storage.AddPositionDetail(plan, ea, 1, OpenOrder(1), {});
    }
    for (int step = 1; step < 100000; ++step) {
        std::lock_guard lock(dataLock);
        storage.AddPreOrder(ea, step, OpenOrder(step), plan, detail, {});
        if (step % 2 == 0) storage.AcceptOrder(ea, step - 1, Json::Value(L"O" + std::to_wstring(step - 1)));
        if (step % ReportEvery == 0) {
            storage.Save();
            const std::string line = std::to_string(step) + "\n";
            if (::write(reportFd, line.data(), line.size()) < 0) ::_exit(2);
        }
    }
    ::_exit(0);
}

// The last step number the child reported, once it reached `wanted`; -1 on a deadline or end.
int ReadReports(int fd, int wanted)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::string buffer;
    int last = -1;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd poller { fd, POLLIN, 0 };
        if (::poll(&poller, 1, 1000) <= 0) continue;
        char chunk[256];
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got <= 0) return -1;
        buffer.append(chunk, static_cast<std::size_t>(got));
        for (std::size_t end; (end = buffer.find('\n')) != std::string::npos; buffer.erase(0, end + 1))
            last = std::stoi(buffer.substr(0, end));
        if (last >= wanted) return last;
    }
    return -1;
}

TEST_F(SaveThreadTest, AKilledBurstLeavesEveryCompletedSaveAndNoOrderTwice)
{
    const std::filesystem::path userFolder = folder.Root() / "crash";
    int reports[2];
    ASSERT_EQ(::pipe(reports), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(reports[0]);
        RunBurst(userFolder, reports[1]);
    }
    ::close(reports[1]);
    const int saved = ReadReports(reports[0], 5 * ReportEvery);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(reports[0]);
    ASSERT_GE(saved, 5 * ReportEvery);
    ASSERT_TRUE(WIFSIGNALED(status));

    accounttest::StorageStage after(userFolder);
    auto storage = NewStorage();
    std::lock_guard lock(dataLock);
    storage->Load();
    // Every order accepted before the last reported save is there.
    for (int request = 1; request < saved; request += 2)
        EXPECT_TRUE(storage->Orders.Has(ea, Json::Value(L"O" + std::to_wstring(request)))) << request;
    // No pre-order stands beside the order it became.
    for (const auto& [account, preOrders] : storage->PreOrders.Data())
        for (const auto& [request, record] : preOrders)
            EXPECT_FALSE(storage->Orders.Has(account, Json::Value(L"O" + std::to_wstring(request.asInt()))))
                << request.asInt();
    // Every watched order is an order or a pre-order that is there.
    for (const auto& [detail, pairs] : storage->OrderWatchs)
        for (const auto& [account, key] : pairs)
            EXPECT_TRUE(storage->PreOrders.Has(account, key) || storage->Orders.Has(account, key))
                << testing::PrintToString(key.toFastString().size());
}

}  // namespace
}  // namespace storagetest
