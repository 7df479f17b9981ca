// The services the billing module takes, real where they meet it: the log fake that keeps the
// billing lines and the database service over a scratch user folder, with a normal centre that
// hands a unit's change to the service at once, so that an unlock has written the unit when it
// returns. For the billing tests and the billing benchmark.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "BillingLog.h"
#include "StorageStage.h"

namespace accounttest {

// The user's configuration folder (where the store's secret is kept) moved below `folder` while
// it lives, so that no test writes the real one.
class ScratchConfigHome {
public:
    explicit ScratchConfigHome(const std::filesystem::path& folder)
    {
        if (const char* value = ::getenv("XDG_CONFIG_HOME")) m_saved = value;
        m_hadValue = ::getenv("XDG_CONFIG_HOME") != nullptr;
        ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    }
    ~ScratchConfigHome()
    {
        if (m_hadValue)
            ::setenv("XDG_CONFIG_HOME", m_saved.c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }
    ScratchConfigHome(const ScratchConfigHome&) = delete;
    ScratchConfigHome& operator=(const ScratchConfigHome&) = delete;

private:
    bool m_hadValue { false };
    std::string m_saved;
};

class BillingStage {
public:
    explicit BillingStage(std::filesystem::path userFolder)
        : m_userFolder(std::move(userFolder)), m_configHome(m_userFolder)
    {
        container->running = false;
        container->RegisterService(L"Veko.Platform.Service.APIMgr", registry);
        container->RegisterService(NormalMsgCenterName, centre);
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(log.get()));
        StartDatabase();
    }
    ~BillingStage() { StopDatabase(); }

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
        database = Handle<Veko::Platform::DatabaseService>(
            new Veko::Platform::DatabaseService([folder] { return folder; }));
        database->OnStart();
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(database.get()));
    }

    Handle<shellkit::TestContainer> container { new shellkit::TestContainer };

private:
    componenttest::ContainerGlobalScope m_scope { container.get() };
    std::filesystem::path m_userFolder;
    ScratchConfigHome m_configHome;

public:
    Handle<componenttest::CountingAPIMgr> registry { new componenttest::CountingAPIMgr(*container) };
    Handle<DirectMsgCenter> centre { new DirectMsgCenter };
    Handle<BillingLog> log { new BillingLog };
    Handle<Veko::Platform::DatabaseService> database;
};

}  // namespace accounttest
