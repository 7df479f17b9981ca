/*
 * Fills one process-wide table with function pointers of the server-manager library and hands it
 * out by reference. BindSvcRoster finds or loads the module, tests its interface version and only
 * then resolves the functions by name. The table has no lock, so binding must be finished before
 * other threads read it.
 */
#include "roster/SvcRosterBinding.h"

#include "platform/module.h"

namespace Veko::Login {

namespace {

SvcRosterFunctions g_functions;

// F is deduced from the table field, so the address is cast to the type the library's header
// declares for that function. GetProcAddress returns null for a name the module does not export,
// and that null goes into the field.
template <class F>
void Resolve(HMODULE module, const char* name, F& pointer)
{
    pointer = reinterpret_cast<F>(GetProcAddress(module, name));
}

}  // namespace

bool BindSvcRoster(const std::wstring& library)
{
    // Emptied before anything can fail, so a failed second binding does not leave pointers of the
    // first one behind.
    g_functions = SvcRosterFunctions();
    // A module already in the process is used as it is, without a further reference; the table is
    // usable as long as the module stays loaded.
    HMODULE module = GetModuleHandleW(library.c_str());
    if (!module) module = LoadLibraryW(library.c_str());
    if (!module) return false;
    // Tested before the rest is resolved, because the declared signatures hold for that interface
    // version alone.
    const auto version = reinterpret_cast<decltype(&SRI_GetInterfaceVersion)>(GetProcAddress(module, "SRI_GetInterfaceVersion"));
    if (!version || version() != svcroster::InterfaceVersion) return false;

    SvcRosterFunctions& f = g_functions;
    // The compiler cannot check that name and field belong together: "SRI_Finalize" resolved into
    // f.Initialize would still build and then be called with the wrong signature. Keep both in
    // step when adding a line.
    Resolve(module, "SRI_Initialize", f.Initialize);
    Resolve(module, "SRI_Finalize", f.Finalize);
    Resolve(module, "SRI_ReloadAllData", f.ReloadAllData);
    Resolve(module, "SRI_GetSvrGroupsCount", f.GetSvrGroupsCount);
    Resolve(module, "SRI_CreateSvrGroupArray", f.CreateSvrGroupArray);
    Resolve(module, "SRI_GetSvrGroups", f.GetSvrGroups);
    Resolve(module, "SRI_FreeSvrGroupArray", f.FreeSvrGroupArray);
    Resolve(module, "SRI_CreateSvrGroup", f.CreateSvrGroup);
    Resolve(module, "SRI_FreeSvrGroup", f.FreeSvrGroup);
    Resolve(module, "SRI_GetRTDataSvrCount", f.GetRTDataSvrCount);
    Resolve(module, "SRI_CreateRTDataSvrObjArray", f.CreateRTDataSvrObjArray);
    Resolve(module, "SRI_GetRTDataSvrs", f.GetRTDataSvrs);
    Resolve(module, "SRI_FreeRTDataSvrObjArray", f.FreeRTDataSvrObjArray);
    Resolve(module, "SRI_CreateRTDataSvrObj", f.CreateRTDataSvrObj);
    Resolve(module, "SRI_FreeRTDataSvrObj", f.FreeRTDataSvrObj);
    Resolve(module, "SRI_ReloadDynData", f.ReloadDynData);
    Resolve(module, "SRI_CreateSvrStatusObj", f.CreateSvrStatusObj);
    Resolve(module, "SRI_GetSvrStatus", f.GetSvrStatus);
    Resolve(module, "SRI_FreeSvrStatusObj", f.FreeSvrStatusObj);
    Resolve(module, "SRI_ClearSpeedReport", f.ClearSpeedReport);
    Resolve(module, "SRI_BreakSpeedTest", f.BreakSpeedTest);
    Resolve(module, "SRI_CreateProxyInfo", f.CreateProxyInfo);
    Resolve(module, "SRI_FreeProxyInfo", f.FreeProxyInfo);
    Resolve(module, "SRI_GetSvrGroupByServerID", f.GetSvrGroupByServerID);
    Resolve(module, "SRI_UpdateSvrDynData", f.UpdateSvrDynData);
    Resolve(module, "SRI_SaveDynData", f.SaveDynData);
    Resolve(module, "SRI_ReqRTDataSvr", f.ReqRTDataSvr);
    Resolve(module, "SRI_ChangeRTDataSvr", f.ChangeRTDataSvr);
    Resolve(module, "SRI_CheckIntoRTDataSvr", f.CheckIntoRTDataSvr);
    Resolve(module, "SRI_QueryCurrentRTDataSvr", f.QueryCurrentRTDataSvr);
    Resolve(module, "SRI_ReportSvrNotUsable", f.ReportSvrNotUsable);
    Resolve(module, "SRI_SvrSpeedTest", f.SvrSpeedTest);
    Resolve(module, "SRI_GetMacAddress", f.GetMacAddress);
    Resolve(module, "SRI_GetProxyInfo", f.GetProxyInfo);
    Resolve(module, "SRI_UpdateProxyInfo", f.UpdateProxyInfo);
    Resolve(module, "SRI_CheckIfGreenWayServerExist", f.CheckIfGreenWayServerExist);
    return true;
}

const SvcRosterFunctions& SvcRoster() { return g_functions; }

}  // namespace Veko::Login
