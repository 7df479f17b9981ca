// A local account storage owned by a virtual account double (an id and a recursive data lock)
// over the real database service in a scratch user folder.
#pragma once

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <ostream>

#include "platform/codec.h"

#include "../support/StorageStage.h"
#include "local_data_fixture.h"
#include "common/TradePlanID.h"
#include "virtual/storage/LocalAccountStorage.h"

// Failures show values as their JSON text.
namespace Json {
inline void PrintTo(const Value& value, std::ostream* out) { *out << platform::WideToUtf8(value.toFastString()); }
}  // namespace Json

namespace storagetest {

using Veko::Account::LocalAccountStorage;
using Veko::Utility::Handle;

using localdatatest::OrderData;
using localdatatest::Record;

inline Json::Value VAccountID(const wchar_t* identity)
{
    return Record({ { L"Type", L"VAccountID" }, { L"Generator", L"UUID" }, { L"Identity", identity } });
}

// An opening order of `volume` on "IF2601".
inline Json::Value OpenOrder(int volume) { return OrderData(L"0", volume); }

// Counts finished saves; a closed gate holds each save on the save thread before it starts.
class CountingStorage : public LocalAccountStorage {
public:
    ~CountingStorage() override
    {
        OpenGate();
        SetPersistent(false);
    }
    void Save() override
    {
        {
            std::unique_lock lock(m_lock);
            ++started;
            if (++running > 1) overlapped = true;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return gateOpen || !Veko::Account::SaveThread::Current(); });
        }
        LocalAccountStorage::Save();
        const bool onSaveThread = Veko::Account::SaveThread::Current() != nullptr;
        std::lock_guard guard(m_lock);
        --running;
        ++saves;
        if (onSaveThread) ++threadSaves;
        lastOnSaveThread = onSaveThread;
        m_changed.notify_all();
    }
    void CloseGate()
    {
        std::lock_guard guard(m_lock);
        gateOpen = false;
    }
    void OpenGate()
    {
        std::lock_guard guard(m_lock);
        gateOpen = true;
        m_changed.notify_all();
    }
    // False when the count was not reached within ten seconds.
    bool WaitStarted(int count) { return Wait([&] { return started >= count; }); }
    bool WaitSaves(int count) { return Wait([&] { return saves >= count; }); }
    int Saves()
    {
        std::lock_guard guard(m_lock);
        return saves;
    }
    // Of the finished saves, those the save thread made; the rest are a stop's last saves.
    int ThreadSaves()
    {
        std::lock_guard guard(m_lock);
        return threadSaves;
    }
    bool LastOnSaveThread()
    {
        std::lock_guard guard(m_lock);
        return lastOnSaveThread;
    }
    bool Overlapped()
    {
        std::lock_guard guard(m_lock);
        return overlapped;
    }

private:
    template <class Condition>
    bool Wait(Condition condition)
    {
        std::unique_lock lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::seconds(10), condition);
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    bool gateOpen { true };
    int started { 0 };
    int running { 0 };
    int saves { 0 };
    int threadSaves { 0 };
    bool lastOnSaveThread { false };
    bool overlapped { false };
};

class StorageTest : public ::testing::Test {
protected:
    template <class Storage = LocalAccountStorage>
    std::unique_ptr<Storage> NewStorage(bool persistent = true)
    {
        auto storage = std::make_unique<Storage>();
        storage->SetOwner(owner.get());
        storage->SetDataLock(&dataLock);
        storage->SetPersistent(false);
        if (persistent) storage->SetPersistent(true);
        return storage;
    }
    // What a unit of the account's database holds now.
    Json::Value Unit(LocalAccountStorage& storage, const wchar_t* name)
    {
        const auto database = stage.database->OpenStorage(storage.DatabaseName(), Json::Value());
        return database ? database->OpenUnit(name, Json::Value())->GetData() : Json::Value();
    }
    // A unit as a program from before whole saves (or a damaged disk) leaves it: without the whole
    // save, which the load would take instead of the seven units.
    void SetUnit(LocalAccountStorage& storage, const std::wstring& name, const Json::Value& value)
    {
        const auto database = stage.database->OpenStorage(storage.DatabaseName(), Json::Value());
        database->RemoveUnit(LocalAccountStorage::WholeSaveName);
        database->OpenUnit(name, Json::Value())->SetData(value);
    }

    shellkit::InstallFolder folder { "vstore_" };
    accounttest::StorageStage stage { folder.Root() / "user" };
    Handle<accounttest::LocalDataOwner> owner { new accounttest::LocalDataOwner(VAccountID(L"V1")) };
    Veko::Account::LocalAccountStorage::DataMutex dataLock;
    Json::Value ea { stage.account->id };
    Json::Value plan { Veko::Account::NewTradePlanID() };
};

}  // namespace storagetest
