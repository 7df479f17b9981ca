/*
 * Builds the fixed table from which ThisComponent creates, starts and stops the platform services.
 * Each row names a service and the factory for its class; a few rows add a hook that replaces
 * OnStart or runs just before the service is unregistered. The hooks get the general service
 * interface and cast it to the type they need, doing nothing on a mismatch. The store functions
 * manage process-wide objects outside the registry, and ThisComponent runs them between groups of
 * services.
 */
#include "ServiceTable.h"

#include "api/APIMgrSvc.h"
#include "clientini/ClientIniFiles.h"
#include "contentwin/ContentWindowSvc.h"
#include "database/DatabaseService.h"
#include "instruct/InstructService.h"
#include "log/LogService.h"
#include "msgproxy/MsgProxyMgrSvc.h"
#include "options/GlobalOptionSvc.h"
#include "options/PrivateOptionSvc.h"
#include "servermgr/ServerChoice.h"
#include "servermgr/ServerManageSvc.h"
#include "servermgr/ServerRegistry.h"
#include "system/ActiveStkService.h"
#include "system/SoundService.h"
#include "system/SysMgrService.h"
#include "system/UniversalService.h"
#include "theme/ThemeService.h"
#include "time/TimeService.h"
#include "time/TimerMgr.h"
#include "user/UserMgrService.h"

namespace Veko::Platform {

namespace {

// The service ends with no window active, which its watchers hear of (10000007, 10000008).
void ClearActiveWindow(Interface::ServiceInterfaceI& service)
{
    if (auto* windows = dynamic_cast<Interface::ContentWindowSvcI*>(&service)) windows->SetActiveWindow({}, {});
}

// The log service's trace ends before the service leaves the registry.
void StopOrderTrace(Interface::ServiceInterfaceI& service)
{
    if (auto* log = dynamic_cast<Interface::LogServiceI*>(&service)) log->StopOrderTrace();
}

// The theme service loads its configuration where other services start.
void LoadThemes(Interface::ServiceInterfaceI& service)
{
    // The hook runs in place of OnStart, so the component does not call OnStart on this service.
    if (auto* themes = dynamic_cast<ThemeService*>(&service)) themes->LoadThemeManager();
}

void StartScheduleManager() { TimerMgr::InstanceOrCreate()->Start(); }

void StopScheduleManager()
{
    // Stopped while the instance is still set; with none set, this step is skipped.
    if (const auto manager = TimerMgr::Instance()) manager->Stop();
    TimerMgr::SetInstance(nullptr);
}

void PrepareClientIniFiles()
{
    const auto files = ClientIniFiles::Instance();
    // The folder is set first, so that EnsureFolders runs with it in place.
    files->SetFolder(L"..\\cfg");
    files->EnsureFolders();
}

void DestroyClientIniFiles() { ClientIniFiles::Destroy(); }

void CreateServerStores()
{
    ServerRegistry::CreateInstance();
    ServerChoice::CreateInstance();
}

void DestroyServerStores()
{
    ServerRegistry::DestroyInstance();
    ServerChoice::DestroyInstance();
}

}  // namespace

const ServiceTable& PlatformServiceTable()
{
    // Rows are found by position: operator[] uses the ServiceRowId value as index, so Time, value
    // 8, must be the ninth row. A row moved without its enumerator would start the wrong service.
    // The null third member keeps the start hook empty where a row has just the fourth,
    // beforeUnregister. The store functions are positional too, in the order of ProcessStores. The
    // table is built on the first call and kept until the program exits, so callers may hold the
    // reference.
    static const ServiceTable table {
        { {
            { L"Veko.Platform.Service.APIMgr", &MakeService<APIMgrSvc> },
            { L"Veko.Platform.Service.SysMgrSvc", &MakeService<SysMgrService> },
            { L"Veko.Platform.Service.UserMgrSvc", &MakeService<UserMgrService> },
            { L"Veko.Platform.Service.Log", &MakeService<Log::LogService>, nullptr, &StopOrderTrace },
            { L"Veko.Platform.Service.Database", &MakeService<DatabaseService> },
            { L"Veko.Platform.Service.GlobalOptionSvc", &MakeService<GlobalOptionSvc> },
            { L"Veko.Platform.Service.PrivateOptionSvc", &MakeService<PrivateOptionSvc> },
            { L"Veko.Platform.Service.InstructSvc", &MakeService<InstructService> },
            { L"Veko.Platform.Service.TimeSvc", &MakeService<TimeService> },
            { L"Veko.Platform.Service.ServerManageSvc", &MakeService<ServerManageSvc> },
            { L"Veko.Platform.Service.ContentWindowSvc", &MakeService<ContentWindowSvc>, nullptr, &ClearActiveWindow },
            { L"Veko.Platform.Service.ThemeSvc", &MakeService<ThemeService>, &LoadThemes },
            { L"Veko.Platform.Service.MsgProxyMgr", &MakeService<MsgProxyMgrSvc> },
            { L"Veko.Platform.Service.UniversalService", &MakeService<UniversalService> },
            { L"Veko.Platform.Service.SoundService", &MakeService<SoundService> },
            { L"Veko.Platform.Service.ActiveStkService", &MakeService<ActiveStkService> },
        } },
        { &StartScheduleManager, &StopScheduleManager, &PrepareClientIniFiles, &CreateServerStores, &DestroyServerStores,
          &DestroyClientIniFiles },
    };
    return table;
}

}  // namespace Veko::Platform
