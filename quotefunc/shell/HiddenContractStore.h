// The contracts and products the user hid from the quote reports, one process-wide store kept
// in "HidReportContracts.json" of the user's data folder. Categories are the blocks the
// reports show; "Special_1000" (the domestic futures main contracts) hides whole products,
// since a product's main contract changes over time.
//
// Threads: any; one lock guards every operation. Every change is written to the file at once,
// so that an abnormal end of the process keeps it.
#pragma once

#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "sdk/component/ReportContractSvcI.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"

namespace Veko::Interface {
class BaseQuoteDataSvcI;
}

namespace zrfunc {

class HiddenContractStore {
public:
    using ContractList = Veko::Interface::HiddenContractList;
    using ContractMap = Veko::Interface::HiddenContractMap;
    using ContractEntries = Veko::Interface::HiddenContractEntries;
    using ProductSet = Veko::Interface::HiddenProductSet;

    // Reads the file again; without the user service or folder, or with an unreadable file,
    // the store is empty.
    void Load();
    // Replaces the file; nothing without the user service or folder.
    void Save();
    void Hide(const std::wstring& category, const Veko::STKPTR& contract);
    void Unhide(const std::wstring& category);
    void FilterHidden(const std::wstring& category, ContractList& contracts);
    void SetHidden(const ContractMap& contracts, const ProductSet& products);
    ContractList GetHiddenContracts(const std::wstring& category);
    ContractMap GetHiddenMap();
    ContractEntries GetHiddenList();
    ProductSet GetAll();
    // Empties the three collections and stops writing the file: a holder that outlives the
    // process's pointer must not overwrite what a newer store keeps.
    void Detach();

    // The file, empty without the user service or folder.
    static std::wstring FilePath();

private:
    void LoadLocked();
    void SaveLocked();
    void AddProductLocked(const Veko::STKPTR& contract);

    std::mutex m_lock;
    std::set<std::wstring> m_hiddenProductCodes;
    ProductSet m_hiddenProducts;
    ContractMap m_hiddenContracts;
    Json::Value m_document;
    bool m_bDetached { false };
};

// The store, made and loaded on the first call. Holders keep it alive past
// DestroyHiddenContractStore, which only lets the process's pointer go.
std::shared_ptr<HiddenContractStore> GetHiddenContractStore();
// Empties the store and drops it; the next GetHiddenContractStore makes and loads a new one.
void DestroyHiddenContractStore();

// The product code of a contract: the text member "2004" of its extended data "ProductInfo";
// empty when unknown or without the base quote data service.
std::wstring GetProductCode(const Veko::STKPTR& contract);
std::wstring GetProductCode(const Veko::Utility::Handle<Veko::Interface::BaseQuoteDataSvcI>& quotes,
                            const Veko::STKPTR& contract);
// The text without its trailing decimal digits ("螺纹钢2110" -> "螺纹钢").
std::wstring StripTrailingDigits(const std::wstring& text);

}  // namespace zrfunc
