// The process-wide binding of the server-manager library SvcRosterInterface: a loaded module of
// that name, else the library loaded by name; it must answer interface version 1. Its other 36
// functions are then resolved by name; a function the library lacks leaves its own pointer
// empty, and a failed binding leaves every pointer empty. Callers test a pointer before they
// call it.
//
// Threads: binding runs at the component's start; reads may come from any thread after it.
#pragma once

#include <string>

#include "svcroster/SvcRosterInterface.h"

namespace Veko::Login {

struct SvcRosterFunctions {
    decltype(&SRI_Initialize) Initialize { nullptr };
    decltype(&SRI_Finalize) Finalize { nullptr };
    decltype(&SRI_ReloadAllData) ReloadAllData { nullptr };
    decltype(&SRI_GetSvrGroupsCount) GetSvrGroupsCount { nullptr };
    decltype(&SRI_CreateSvrGroupArray) CreateSvrGroupArray { nullptr };
    decltype(&SRI_GetSvrGroups) GetSvrGroups { nullptr };
    decltype(&SRI_FreeSvrGroupArray) FreeSvrGroupArray { nullptr };
    decltype(&SRI_CreateSvrGroup) CreateSvrGroup { nullptr };
    decltype(&SRI_FreeSvrGroup) FreeSvrGroup { nullptr };
    decltype(&SRI_GetRTDataSvrCount) GetRTDataSvrCount { nullptr };
    decltype(&SRI_CreateRTDataSvrObjArray) CreateRTDataSvrObjArray { nullptr };
    decltype(&SRI_GetRTDataSvrs) GetRTDataSvrs { nullptr };
    decltype(&SRI_FreeRTDataSvrObjArray) FreeRTDataSvrObjArray { nullptr };
    decltype(&SRI_CreateRTDataSvrObj) CreateRTDataSvrObj { nullptr };
    decltype(&SRI_FreeRTDataSvrObj) FreeRTDataSvrObj { nullptr };
    decltype(&SRI_ReloadDynData) ReloadDynData { nullptr };
    decltype(&SRI_CreateSvrStatusObj) CreateSvrStatusObj { nullptr };
    decltype(&SRI_GetSvrStatus) GetSvrStatus { nullptr };
    decltype(&SRI_FreeSvrStatusObj) FreeSvrStatusObj { nullptr };
    decltype(&SRI_ClearSpeedReport) ClearSpeedReport { nullptr };
    decltype(&SRI_BreakSpeedTest) BreakSpeedTest { nullptr };
    decltype(&SRI_CreateProxyInfo) CreateProxyInfo { nullptr };
    decltype(&SRI_FreeProxyInfo) FreeProxyInfo { nullptr };
    decltype(&SRI_GetSvrGroupByServerID) GetSvrGroupByServerID { nullptr };
    decltype(&SRI_UpdateSvrDynData) UpdateSvrDynData { nullptr };
    decltype(&SRI_SaveDynData) SaveDynData { nullptr };
    decltype(&SRI_ReqRTDataSvr) ReqRTDataSvr { nullptr };
    decltype(&SRI_ChangeRTDataSvr) ChangeRTDataSvr { nullptr };
    decltype(&SRI_CheckIntoRTDataSvr) CheckIntoRTDataSvr { nullptr };
    decltype(&SRI_QueryCurrentRTDataSvr) QueryCurrentRTDataSvr { nullptr };
    decltype(&SRI_ReportSvrNotUsable) ReportSvrNotUsable { nullptr };
    decltype(&SRI_SvrSpeedTest) SvrSpeedTest { nullptr };
    decltype(&SRI_GetMacAddress) GetMacAddress { nullptr };
    decltype(&SRI_GetProxyInfo) GetProxyInfo { nullptr };
    decltype(&SRI_UpdateProxyInfo) UpdateProxyInfo { nullptr };
    decltype(&SRI_CheckIfGreenWayServerExist) CheckIfGreenWayServerExist { nullptr };
};

inline constexpr int SvcRosterFunctionCount = 36;
static_assert(sizeof(SvcRosterFunctions) == SvcRosterFunctionCount * sizeof(void*));

// True when the library answered version 1. Tests name another library file.
bool BindSvcRoster(const std::wstring& library = L"SvcRosterInterface.dll");
const SvcRosterFunctions& SvcRoster();

}  // namespace Veko::Login
