// The services the billing module takes, real where they meet it: the log fake that keeps the
// billing lines and the database service over a scratch user folder, with a normal centre that
// hands a unit's change to the service at once, so that an unlock has written the unit when it
// returns. For the billing tests and the billing benchmark.
#pragma once

#include <filesystem>

#include "BillingLog.h"
#include "StorageStage.h"

namespace accounttest {

class BillingStage {
public:
    explicit BillingStage(std::filesystem::path userFolder) : m_userFolder(std::move(userFolder))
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

public:
    Handle<componenttest::CountingAPIMgr> registry { new componenttest::CountingAPIMgr(*container) };
    Handle<DirectMsgCenter> centre { new DirectMsgCenter };
    Handle<BillingLog> log { new BillingLog };
    Handle<Veko::Platform::DatabaseService> database;
};

}  // namespace accounttest
