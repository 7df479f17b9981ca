// The report contract service "Veko.Platform.Service.ReportContractSvc" (version 1): the
// hidden-contract store offered to other components. It holds nothing; every operation takes
// the process's store (made and loaded on first use) and forwards to it.
//
// Threads: any.
#pragma once

#include "sdk/component/ReportContractSvcI.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/core/Handle.h"

namespace zrfunc {

class CReportContractSvc : public Veko::Kernel::ServiceInterface, public Veko::Interface::ReportContractSvcI {
public:
    static constexpr const wchar_t* ServiceName = Veko::Interface::ReportContractSvcName;
    using HiddenContractList = Veko::Interface::HiddenContractList;
    using HiddenContractMap = Veko::Interface::HiddenContractMap;
    using HiddenContractEntries = Veko::Interface::HiddenContractEntries;
    using HiddenProductSet = Veko::Interface::HiddenProductSet;

    CReportContractSvc();

    HiddenContractList GetHiddenContracts(const std::wstring& category) override;
    HiddenContractMap GetHiddenMap() override;
    HiddenContractEntries GetHiddenList() override;
    void Load() override;
    void Save() override;
    void Hide(const std::wstring& category, const Veko::STKPTR& contract) override;
    void Unhide(const std::wstring& category) override;
    void FilterHidden(const std::wstring& category, HiddenContractList& contracts) override;
    void SetHidden(const HiddenContractMap& contracts, const HiddenProductSet& products) override;
    HiddenProductSet GetAll() override;
};

// For the component's start: the service published in the API registry (the handle the stop
// hands back); an empty handle without the registry.
Veko::Utility::Handle<CReportContractSvc> RegisterReportContractSvc();
// For the component's stop: the service withdrawn, the store saved and dropped.
void UnregisterReportContractSvc(const Veko::Utility::Handle<CReportContractSvc>& service);

}  // namespace zrfunc
