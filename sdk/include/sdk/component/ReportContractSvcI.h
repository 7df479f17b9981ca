// The report contract service, "Veko.Platform.Service.ReportContractSvc" (version 1): the
// contracts and products the user hid from the quote reports, kept per category (the block
// the report shows). The category "Special_1000", the block of domestic futures main
// contracts, holds products (name, code) instead of contracts. Provided by the quote-function
// library; callers skip what needs it when it is missing. Any thread may call it.
//
// The slot order is shared by every library: extend only at the end, never reorder.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "sdk/component/ServiceInterface.h"
#include "sdk/quote/STKPTR.h"

namespace Veko::Interface {

inline constexpr const wchar_t* ReportContractSvcName = L"Veko.Platform.Service.ReportContractSvc";
// The category of the domestic futures main contracts, which hides whole products.
inline constexpr const wchar_t* HiddenProductCategory = L"Special_1000";

using HiddenContractList = std::vector<STKPTR>;
// Category (compared with case) to its hidden contracts.
using HiddenContractMap = std::map<std::wstring, HiddenContractList>;
using HiddenContractEntries = std::vector<std::pair<std::wstring, HiddenContractList>>;
// (product name, product code), ordered by name and then by code.
using HiddenProductSet = std::set<std::pair<std::wstring, std::wstring>>;

class ReportContractSvcI : public virtual ServiceInterfaceI {
public:
    // A copy of the category's list; empty when it has none.
    virtual HiddenContractList GetHiddenContracts(const std::wstring& category) = 0;
    virtual HiddenContractMap GetHiddenMap() = 0;
    // ("Special_1000", empty) first while a product is hidden, then every category in key order.
    virtual HiddenContractEntries GetHiddenList() = 0;
    // Reads the user's file again, dropping what is held.
    virtual void Load() = 0;
    virtual void Save() = 0;
    virtual void Hide(const std::wstring& category, const STKPTR& contract) = 0;
    // The whole category (for "Special_1000" every product).
    virtual void Unhide(const std::wstring& category) = 0;
    // Removes from `contracts` what the category hides, keeping the order of the rest.
    virtual void FilterHidden(const std::wstring& category, HiddenContractList& contracts) = 0;
    // Replaces every category and every product.
    virtual void SetHidden(const HiddenContractMap& contracts, const HiddenProductSet& products) = 0;
    // The hidden products.
    virtual HiddenProductSet GetAll() = 0;
};

}  // namespace Veko::Interface
