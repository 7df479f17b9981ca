/*
 * Passes each service call on to the process's hidden-contract store, and handles the service's
 * entry into and exit from the API registry. The handle returned at registration has to be kept,
 * since withdrawal names the service by it. Withdrawal ends the store as well, so it belongs at
 * the very end of the service's use.
 */
#include "shell/ReportContractSvc.h"

#include "sdk/component/APIMgrI.h"
#include "sdk/component/ServiceGetter.h"
#include "shell/HiddenContractStore.h"

namespace zrfunc {

CReportContractSvc::CReportContractSvc() : ServiceInterface(ServiceName, 1) {}

CReportContractSvc::HiddenContractList CReportContractSvc::GetHiddenContracts(const std::wstring& category)
{
    return GetHiddenContractStore()->GetHiddenContracts(category);
}

CReportContractSvc::HiddenContractMap CReportContractSvc::GetHiddenMap() { return GetHiddenContractStore()->GetHiddenMap(); }

CReportContractSvc::HiddenContractEntries CReportContractSvc::GetHiddenList()
{
    return GetHiddenContractStore()->GetHiddenList();
}

void CReportContractSvc::Load() { GetHiddenContractStore()->Load(); }

void CReportContractSvc::Save() { GetHiddenContractStore()->Save(); }

void CReportContractSvc::Hide(const std::wstring& category, const Veko::STKPTR& contract)
{
    GetHiddenContractStore()->Hide(category, contract);
}

void CReportContractSvc::Unhide(const std::wstring& category) { GetHiddenContractStore()->Unhide(category); }

// The list is the caller's own, passed on by reference; with no return value, the outcome can only
// show in that list.
void CReportContractSvc::FilterHidden(const std::wstring& category, HiddenContractList& contracts)
{
    GetHiddenContractStore()->FilterHidden(category, contracts);
}

void CReportContractSvc::SetHidden(const HiddenContractMap& contracts, const HiddenProductSet& products)
{
    GetHiddenContractStore()->SetHidden(contracts, products);
}

CReportContractSvc::HiddenProductSet CReportContractSvc::GetAll() { return GetHiddenContractStore()->GetAll(); }

Veko::Utility::Handle<CReportContractSvc> RegisterReportContractSvc()
{
    const auto registry = GetAPIMgr();
    if (!registry) return {};
    // The handle owns the new object before the registry sees it, and the same handle goes back to
    // the caller.
    Veko::Utility::Handle<CReportContractSvc> service(new CReportContractSvc);
    registry->RegisterAPI(service);
    return service;
}

void UnregisterReportContractSvc(const Veko::Utility::Handle<CReportContractSvc>& service)
{
    // An empty handle, as registration gives without a registry, skips only the withdrawal; the
    // store is still saved and dropped.
    if (service) {
        if (const auto registry = GetAPIMgr()) registry->UnregisterAPI(service);
    }
    // Saving has to precede the drop, because the drop discards the store that holds the changes.
    GetHiddenContractStore()->Save();
    DestroyHiddenContractStore();
}

}  // namespace zrfunc
