// The real database service over a scratch user folder, in a container with a data tree and a
// thread-safe normal centre that hands each post to its handlers at once, on the posting thread:
// a storage unit's change is on disk when the SetData that announced it returns. Beside it the
// broker-account manager with "EA1", the system log, and the doubles of the local-data tests.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "../../../services/tests/shellkit/ShellTestKit.h"
#include "../../../services/tests/shellkit/TempFolder.h"
#include "LocalDataStage.h"
#include "database/DatabaseService.h"

namespace accounttest {

class DirectMsgCenter : public Veko::Interface::MsgCenterI {
public:
    void Start() override {}
    void Stop() override {}
    void Register(std::uint32_t msgId, Handle<Veko::Interface::MsgHandlerI> handler) override
    {
        std::lock_guard guard(m_lock);
        m_handlers[msgId].push_back(handler);
    }
    void Unregister(std::uint32_t msgId, Handle<Veko::Interface::MsgHandlerI> handler) override
    {
        std::lock_guard guard(m_lock);
        auto& list = m_handlers[msgId];
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->get() == handler.get()) {
                list.erase(it);
                break;
            }
        }
    }
    void Post(std::uint32_t msgId, Json::Value&& payload, Veko::Interface::MsgHandlerI* sender) override
    {
        Deliver(msgId, payload, sender);
        payload = Json::Value();
    }
    void Post(std::uint32_t msgId, const Json::Value& payload, Veko::Interface::MsgHandlerI* sender) override
    {
        Deliver(msgId, payload, sender);
    }
    void Send(std::uint32_t msgId, const Json::Value& payload, Veko::Interface::MsgHandlerI* sender) override
    {
        Deliver(msgId, payload, sender);
    }

    std::size_t Count(std::uint32_t msgId)
    {
        std::lock_guard guard(m_lock);
        return m_counts[msgId];
    }

private:
    void Deliver(std::uint32_t msgId, const Json::Value& payload, Veko::Interface::MsgHandlerI* sender)
    {
        std::vector<Handle<Veko::Interface::MsgHandlerI>> handlers;
        {
            std::lock_guard guard(m_lock);
            ++m_counts[msgId];
            handlers = m_handlers[msgId];
        }
        for (const auto& handler : handlers)
            if (handler.get() != sender) handler->OnVekoNotify(msgId, payload, Json::Value());
    }

    std::mutex m_lock;
    std::map<std::uint32_t, std::vector<Handle<Veko::Interface::MsgHandlerI>>> m_handlers;
    std::map<std::uint32_t, std::size_t> m_counts;
};

// A broker account whose status carries the trading day in "75".
class DatedAccount : public LocalDataAccount {
public:
    DatedAccount(Json::Value id, Json::Value date) : LocalDataAccount(std::move(id)), date(std::move(date)) {}
    Json::Value GetStatus() override
    {
        Json::Value status = LocalDataAccount::GetStatus();
        if (!date.isNull()) status[L"75"] = date;
        return status;
    }
    Json::Value date;
};

class StorageStage {
public:
    // `userFolder` holds "Storage/"; it outlives the stage (a crashed child's folder is read by the parent).
    explicit StorageStage(std::filesystem::path userFolder) : m_userFolder(std::move(userFolder))
    {
        // Not running: service getters keep no cache, so every stage is asked afresh.
        container->running = false;
        container->RegisterService(L"Veko.Platform.Service.APIMgr", registry);
        container->RegisterService(NormalMsgCenterName, centre);
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(manager.get()));
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(log.get()));
        manager->accounts.push_back(account);
        StartDatabase();
    }
    ~StorageStage() { StopDatabase(); }
    StorageStage(const StorageStage&) = delete;
    StorageStage& operator=(const StorageStage&) = delete;

    // The next run of the program: a new service reads the files again.
    void RestartDatabase()
    {
        StopDatabase();
        StartDatabase();
    }
    void StopDatabase()
    {
        if (!database) return;
        registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(database.get()));
        database->OnStop();
        database = {};
    }
    void StartDatabase()
    {
        const std::wstring folder = m_userFolder.wstring();
        database = Handle<Veko::Platform::DatabaseService>(new Veko::Platform::DatabaseService([folder] { return folder; }));
        database->OnStart();
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(database.get()));
    }
    std::filesystem::path StorageFolder(const std::wstring& name) const { return m_userFolder / "Storage" / name; }

    std::vector<SystemLogLine> Lines(int level = -1)
    {
        std::vector<SystemLogLine> lines;
        for (const auto& line : log->lines)
            if (level < 0 || line.level == level) lines.push_back(line);
        return lines;
    }

    Handle<shellkit::TestContainer> container { new shellkit::TestContainer };

private:
    componenttest::ContainerGlobalScope m_scope { container.get() };
    std::filesystem::path m_userFolder;

public:
    Handle<componenttest::CountingAPIMgr> registry { new componenttest::CountingAPIMgr(*container) };
    Handle<DirectMsgCenter> centre { new DirectMsgCenter };
    Handle<SinkManager> manager { new SinkManager };
    Handle<SystemLog> log { new SystemLog };
    Handle<LocalDataAccount> account { new LocalDataAccount(LocalDataStage::EntityID(L"EA1")) };
    Handle<Veko::Platform::DatabaseService> database;
};

}  // namespace accounttest
