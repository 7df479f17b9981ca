// The save thread: one save per wake-up, a last save on stop, and no deadlock with an owner who
// stops it under the data lock; the stored data stays whole when the process is killed mid-burst.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "storage_fixture.h"
#include "virtual/storage/HeldSaveWakes.h"

namespace storagetest {
namespace {

class SaveThreadTest : public StorageTest {
protected:
    // Runs of `body` killed mid-save, each load checked by `loadedStep` (see its definition).
    void ExpectKillsLeaveOneStep(void (*body)(const std::filesystem::path&, int), const std::filesystem::path& userFolder,
                                 unsigned seed, int kills, int (*loadedStep)(LocalAccountStorage&, const Json::Value&));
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
    // The stopper's change wakes the thread as well; when the thread sees that wake before the
    // stop it starts one more save, which gives way to the stop at the data lock the stopper
    // holds. So the thread saves once or twice, and the stop's own save is the one last made.
    EXPECT_EQ(storage->Saves() - storage->ThreadSaves(), 1) << "one save by the stop";
    EXPECT_FALSE(storage->LastOnSaveThread());
    EXPECT_GE(storage->ThreadSaves(), 1) << "the save in progress ended before the stop's";
    EXPECT_LE(storage->ThreadSaves(), 2) << "one save per wake-up";
    EXPECT_FALSE(storage->Overlapped());
    EXPECT_EQ(StoredPlanName(storage->DatabaseName()), Json::Value(L"after"));
}

// A change made while a HeldSaveWakes stands on its thread is pending at once, its wake waits
// for the scope, and it is saved however the scope ends; scopes nest, and hold nothing of
// another thread.
TEST_F(SaveThreadTest, AChangeUnderHeldWakesIsSavedHoweverItsScopeEnds)
{
    using Veko::Account::HeldSaveWakes;
    auto storage = NewStorage<CountingStorage>();
    int value = 0;
    int savesBefore = 0;
    const auto saveFlag = [&] {
        Json::Value status;
        std::lock_guard lock(dataLock);
        storage->GetStorageStatus(status);
        return status[L"SaveFlag"];
    };
    // A change that is held stays pending until its scope ends; one that is not may be saved
    // at once.
    const auto unheldChange = [&] {
        std::lock_guard lock(dataLock);
        storage->SetTradePlan(plan, Record({ { L"Name", ++value } }));
    };
    const auto change = [&] {
        unheldChange();
        EXPECT_EQ(saveFlag(), Json::Value(false)) << "marked pending at the change";
    };
    // The wake has not gone yet (a wake that was not held would have a save started by now
    // more often than not).
    const auto held = [&] {
        EXPECT_EQ(storage->Saves(), savesBefore);
        EXPECT_EQ(saveFlag(), Json::Value(false));
    };
    // The last change reached the database.
    const auto saved = [&] {
        ASSERT_TRUE(storage->WaitSaves(savesBefore + 1));
        EXPECT_EQ(StoredPlanName(storage->DatabaseName()), Json::Value(value));
    };
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        { "its end",
          [&] {
              {
                  HeldSaveWakes scope;
                  change();
                  change();
                  held();
              }
              saved();
          } },
        { "Release, then a change that is not held",
          [&] {
              HeldSaveWakes scope;
              change();
              held();
              scope.Release();
              saved();
              savesBefore = storage->Saves();
              unheldChange();
              saved();
          } },
        { "an exception passing",
          [&] {
              try {
                  HeldSaveWakes scope;
                  change();
                  held();
                  throw std::runtime_error("step failed");
              } catch (const std::runtime_error&) {
              }
              saved();
          } },
        { "an inner scope's end, the outer still standing",
          [&] {
              HeldSaveWakes outer;
              {
                  HeldSaveWakes inner;
                  change();
                  held();
              }
              saved();
          } },
        { "a change after an inner Release is the outer's",
          [&] {
              {
                  HeldSaveWakes outer;
                  HeldSaveWakes inner;
                  inner.Release();
                  change();
                  held();
              }
              saved();
          } },
        { "another thread's change, a scope standing here",
          [&] {
              HeldSaveWakes scope;
              std::thread other(unheldChange);
              other.join();
              saved();
          } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        savesBefore = storage->Saves();
        c.run();
        EXPECT_EQ(saveFlag(), Json::Value(true));
    }
    storage->SetPersistent(false);
    EXPECT_FALSE(storage->Overlapped());
}

// One scope over the changes of several accounts, one of them changed again after the others:
// none is saved while it stands, and each is saved with its last change once it ends.
TEST_F(SaveThreadTest, EveryAccountAScopeHeldIsSavedWithItsLastChangeWhenItEnds)
{
    using Veko::Account::HeldSaveWakes;
    struct Account {
        Handle<accounttest::LocalDataOwner> owner;
        std::unique_ptr<CountingStorage> storage;
        int saves { 0 };
        int value { 0 };
    };
    std::vector<Account> accounts;
    for (const wchar_t* name : { L"V1", L"V2", L"V3" }) {
        Account account { Handle<accounttest::LocalDataOwner>(new accounttest::LocalDataOwner(VAccountID(name))),
                          std::make_unique<CountingStorage>() };
        account.storage->SetOwner(account.owner.get());
        account.storage->SetDataLock(&dataLock);
        account.storage->SetPersistent(true);
        accounts.push_back(std::move(account));
    }
    for (Account& account : accounts) account.saves = account.storage->Saves();
    const auto change = [&](std::size_t index) {
        std::lock_guard lock(dataLock);
        accounts[index].storage->SetTradePlan(plan, Record({ { L"Name", ++accounts[index].value } }));
    };
    {
        HeldSaveWakes scope;
        for (const std::size_t index : { 0u, 1u, 0u, 2u, 1u, 0u }) change(index);
        for (Account& account : accounts)
            EXPECT_EQ(account.storage->Saves(), account.saves) << account.owner->GetAccountID().toFastString();
    }
    for (Account& account : accounts) {
        SCOPED_TRACE(account.owner->GetAccountID().toFastString());
        ASSERT_TRUE(account.storage->WaitSaves(account.saves + 1));
        EXPECT_EQ(StoredPlanName(account.storage->DatabaseName()), Json::Value(account.value));
    }
    for (Account& account : accounts) {
        account.storage->SetPersistent(false);
        EXPECT_FALSE(account.storage->Overlapped());
    }
}

// ---- a process killed in the middle of a burst of changes

constexpr int ReportEvery = 10;

// A child process's persistent account over the user folder the parent reads after the kill.
struct ChildAccount {
    explicit ChildAccount(const std::filesystem::path& userFolder) : stage(userFolder)
    {
        storage.SetOwner(owner.get());
        storage.SetDataLock(&dataLock);
        storage.SetPersistent(true);
    }
    accounttest::StorageStage stage;
    Handle<accounttest::LocalDataOwner> owner { new accounttest::LocalDataOwner(VAccountID(L"V1")) };
    LocalAccountStorage::DataMutex dataLock;
    LocalAccountStorage storage;
};

// The child's burst: each step sends an order and has it accepted; every ReportEvery steps the
// owner saves and writes the step's number, so the parent knows what a completed save held.
[[noreturn]] void RunBurst(const std::filesystem::path& userFolder, int reportFd)
{
    ChildAccount child(userFolder);
    accounttest::StorageStage& stage = child.stage;
    LocalAccountStorage::DataMutex& dataLock = child.dataLock;
    LocalAccountStorage& storage = child.storage;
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

struct KilledRun {
    int reported;  // the child's last report; -1 for none, -2 when it could not start
    bool killed;
};

// Runs `body` in a child writing its reports into a pipe, and kills it `pauseUs` after it
// reported `wanted` (or at the reports' deadline).
KilledRun KillAfterReport(void (*body)(const std::filesystem::path&, int), const std::filesystem::path& userFolder,
                          int wanted, useconds_t pauseUs)
{
    int reports[2];
    if (::pipe(reports) != 0) return { -2, false };
    const pid_t child = ::fork();
    if (child < 0) return { -2, false };
    if (child == 0) {
        ::close(reports[0]);
        body(userFolder, reports[1]);
        ::_exit(1);
    }
    ::close(reports[1]);
    const int reported = ReadReports(reports[0], wanted);
    if (pauseUs > 0) ::usleep(pauseUs);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(reports[0]);
    return { reported, WIFSIGNALED(status) };
}

TEST_F(SaveThreadTest, AKilledBurstLeavesEveryCompletedSaveAndNoOrderTwice)
{
    const std::filesystem::path userFolder = folder.Root() / "crash";
    const KilledRun run = KillAfterReport(RunBurst, userFolder, 5 * ReportEvery, 0);
    const int saved = run.reported;
    ASSERT_GE(saved, 5 * ReportEvery);
    ASSERT_TRUE(run.killed);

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

// ---- processes killed in the middle of a save

// The child saves for ever; every save's seven units all hold its step number, and the step is
// reported once its save returned (the stage's units are on disk by then).
[[noreturn]] void RunSteppedSaves(const std::filesystem::path& userFolder, int reportFd)
{
    ChildAccount child(userFolder);
    accounttest::StorageStage& stage = child.stage;
    LocalAccountStorage::DataMutex& dataLock = child.dataLock;
    LocalAccountStorage& storage = child.storage;
    std::lock_guard lock(dataLock);
    storage.Load();
    const Json::Value ea = stage.account->id;
    int step = storage.UserData[L"Step"].asInt();
    for (;;) {
        ++step;
        const Json::Value mark = Record({ { L"Step", step } });
        const Json::Value key(L"O" + std::to_wstring(step));
        storage.PreOrders.Whole().clear();
        // A request number of its own: not the order it would have become.
        storage.PreOrders.Set(ea, Json::Value(step), Record({ { L"Step", step }, { L"RequestNo", step } }));
        storage.Orders.Whole().clear();
        storage.Orders.Set(ea, key, mark);
        storage.PositionDetails = { { Json::Value(L"D"), mark } };
        // Large enough that the units take a while to write, so kills land between them.
        Json::Value plan = mark;
        plan[L"Notes"] = std::wstring(20000, L'a' + step % 26);
        storage.TradePlans = { { Json::Value(L"P"), plan } };
        storage.DetailPlanIndex = { { Json::Value(L"D"), Json::Value(step) } };
        storage.OrderWatchs = { { Json::Value(L"D"), { { ea, key } } } };
        storage.UserData = mark;
        storage.Save();
        const std::string line = std::to_string(step) + "\n";
        if (::write(reportFd, line.data(), line.size()) < 0) ::_exit(2);
    }
}

// The step every unit of the loaded account holds, or -1 where they disagree.
int LoadedStep(LocalAccountStorage& storage, const Json::Value& ea)
{
    const int step = storage.UserData[L"Step"].asInt();
    const Json::Value key(L"O" + std::to_wstring(step));
    const Json::Value mark = Record({ { L"Step", step } });
    const std::map<Json::Value, Json::Value> one { { Json::Value(L"D"), mark } };
    const bool whole = storage.PreOrders.Data().size() == 1 && storage.PreOrders.Get(ea, Json::Value(step)) == Record({ { L"Step", step }, { L"RequestNo", step } }) &&
                       storage.Orders.Data().at(ea).size() == 1 && storage.Orders.Get(ea, key) == mark &&
                       storage.PositionDetails == one && storage.TradePlans.at(Json::Value(L"P"))[L"Step"] == Json::Value(step) &&
                       storage.TradePlans.at(Json::Value(L"P"))[L"Notes"] == Json::Value(std::wstring(20000, L'a' + step % 26)) &&
                       storage.DetailPlanIndex.at(Json::Value(L"D")) == Json::Value(step) &&
                       storage.OrderWatchs.at(Json::Value(L"D")).count({ ea, key }) == 1;
    return whole ? step : -1;
}

// Each run is killed right after its first few saves were reported, somewhere in the next one;
// the next run goes on from what it loads. Every load must be one save, the last reported or
// later: `loadedStep` gives the step of the loaded store, or -1 where it is no one step's.
void SaveThreadTest::ExpectKillsLeaveOneStep(void (*body)(const std::filesystem::path&, int),
                                             const std::filesystem::path& userFolder, unsigned seed, int kills,
                                             int (*loadedStep)(LocalAccountStorage&, const Json::Value&))
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pauseUs(0, 3000);
    int lastReported = 0, mixed = 0, wentBack = 0;
    for (int kill = 0; kill < kills; ++kill) {
        // Killed at a random instant after the first finished save of this run: mostly inside
        // one of the next saves.
        const int reported =
            KillAfterReport(body, userFolder, lastReported + 1, static_cast<useconds_t>(pauseUs(random))).reported;
        ASSERT_GT(reported, lastReported) << kill;
        lastReported = reported;

        accounttest::StorageStage after(userFolder);
        auto storage = NewStorage();
        std::lock_guard lock(dataLock);
        storage->Load();
        const int step = loadedStep(*storage, ea);
        if (step < 0) ++mixed;
        else if (step < lastReported) ++wentBack;
        else lastReported = step;
        storage->SetPersistent(false);
    }
    EXPECT_EQ(mixed, 0);
    EXPECT_EQ(wentBack, 0);
}

TEST_F(SaveThreadTest, KillsDuringSavesLeaveOneWholeSaveNeverOlderThanTheLastFinished)
{
    ExpectKillsLeaveOneStep(RunSteppedSaves, folder.Root() / "kills", 266, 1000, LoadedStep);
}


// ---- killed while saves write only what changed

// Step `step` of a store that changes a few records of every section at each step, so that
// each save copies and writes only those: the same steps give the same store in any process.
void ChangeAFew(LocalAccountStorage& storage, const Json::Value& ea, int step)
{
    const auto orderKey = [](int n) { return Json::Value(L"O" + std::to_wstring(n)); };
    const auto detailKey = [](int n) { return Json::Value(L"D" + std::to_wstring(n)); };
    const Json::Value mark = Record({ { L"Step", step } });
    // One order no step drops, for the watches to name (a load drops watches of missing orders).
    storage.Orders.Set(ea, Json::Value(L"Kept"), Record({ { L"Kept", true } }));
    storage.Orders.Set(ea, orderKey(step % 20), mark);
    storage.Orders.Erase(ea, orderKey((step + 7) % 20));
    // A request number of its own: not the order it would have become.
    storage.PreOrders.Set(ea, Json::Value(step % 13), Record({ { L"Step", step }, { L"RequestNo", step % 13 } }));
    storage.PreOrders.Take(ea, Json::Value((step + 5) % 13));
    storage.PositionDetails[detailKey(step % 11)] = mark;
    storage.PositionDetails.erase(detailKey((step + 3) % 11));
    // Large enough that the units take a while to write, so kills land between them.
    Json::Value plan = mark;
    plan[L"Notes"] = std::wstring(20000, L'a' + step % 26);
    storage.TradePlans[Json::Value(L"P" + std::to_wstring(step % 5))] = plan;
    storage.DetailPlanIndex[detailKey(step % 11)] = Json::Value(step);
    storage.OrderWatchs[detailKey(step % 11)].insert({ ea, Json::Value(L"Kept") });
    storage.OrderWatchs.erase(detailKey((step + 3) % 11));
    storage.UserData = mark;
}

[[noreturn]] void RunIncrementalSaves(const std::filesystem::path& userFolder, int reportFd)
{
    ChildAccount child(userFolder);
    std::lock_guard lock(child.dataLock);
    child.storage.Load();
    const Json::Value ea = child.stage.account->id;
    for (int step = child.storage.UserData[L"Step"].asInt() + 1;; ++step) {
        ChangeAFew(child.storage, ea, step);
        child.storage.Save();
        const std::string line = std::to_string(step) + "\n";
        if (::write(reportFd, line.data(), line.size()) < 0) ::_exit(2);
    }
}

// The step of the loaded store where it is the store of the same steps in memory, else -1.
int LoadedFewStep(LocalAccountStorage& storage, const Json::Value& ea)
{
    const int step = storage.UserData[L"Step"].asInt();
    LocalAccountStorage expected;
    for (int each = 1; each <= step; ++each) ChangeAFew(expected, ea, each);
    const bool same = storage.Orders.Data() == expected.Orders.Data() && storage.PreOrders.Data() == expected.PreOrders.Data() &&
                      storage.PositionDetails == expected.PositionDetails.Read() &&
                      storage.TradePlans == expected.TradePlans.Read() &&
                      storage.DetailPlanIndex == expected.DetailPlanIndex.Read() &&
                      storage.OrderWatchs == expected.OrderWatchs.Read();
    return same ? step : -1;
}

// As above, with saves of a few records each.
TEST_F(SaveThreadTest, KillsDuringSavesOfAFewRecordsLeaveTheStoreOfOneStep)
{
    ExpectKillsLeaveOneStep(RunIncrementalSaves, folder.Root() / "fewkills", 272, 200, LoadedFewStep);
}

}  // namespace
}  // namespace storagetest
