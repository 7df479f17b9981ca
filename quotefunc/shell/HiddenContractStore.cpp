/*
 * Holds hidden contracts in a map by category and hidden products as name and code pairs, with a
 * second set of the bare codes for quick matching. Operations on these collections take m_lock
 * once and leave the work to the Locked helpers, because the mutex is not recursive. A change is
 * made in memory first, then SaveLocked builds the whole file from the collections; loading
 * replaces the collections from the file. The pointer to the store has a lock of its own, which is
 * taken before the store's lock during the first load.
 */
#include "shell/HiddenContractStore.h"

#include <algorithm>
#include <cwctype>

#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UserMgrSvcI.h"
#include "sdk/files/JsonFile.h"
#include "sdk/quote/DataKey.h"
#include "sdk/util/JsonGetters.h"

namespace zrfunc {

// Looked up at each use and not kept; callers test the handle, which is empty while the service is
// absent.
static Veko::Utility::Handle<Veko::Interface::BaseQuoteDataSvcI> HiddenContractQuotes()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

// Same market and the code equal without case: the instrument's identity.
static bool HiddenContractSame(const Veko::STKPTR& a, const Veko::STKPTR& b)
{
    return a.MarketID == b.MarketID && Veko::CompareStockCode(a.VKCode, b.VKCode) == 0;
}

std::wstring GetProductCode(const Veko::Utility::Handle<Veko::Interface::BaseQuoteDataSvcI>& quotes, const Veko::STKPTR& contract)
{
    if (!quotes) return {};
    Veko::DataKey key;
    key.Stock = contract;
    key.DataType = L"ProductInfo";
    const Json::Value info = quotes->GetExtData(key, true);
    return JsonGetWString(info, L"2004", L"");
}

std::wstring GetProductCode(const Veko::STKPTR& contract) { return GetProductCode(HiddenContractQuotes(), contract); }

// Only the digits 0 to 9 at the end count: "AB12" moves `end` from 4 to 2 and gives "AB", while a
// text of digits alone gives an empty string.
std::wstring StripTrailingDigits(const std::wstring& text)
{
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] >= L'0' && text[end - 1] <= L'9') --end;
    return text.substr(0, end);
}

std::wstring HiddenContractStore::FilePath()
{
    const auto users = Veko::Kernel::GetNamedService<Veko::Interface::UserMgrSvcI, L"UserMgrSvc">();
    if (!users) return {};
    std::wstring folder = users->GetUserDataPathFor(users->GetUserInfo(Json::Value()), Json::Value());
    // Never the current folder: without a user folder there is no file.
    if (folder.empty()) return {};
    while (folder.size() > 1 && (folder.back() == L'/' || folder.back() == L'\\')) folder.pop_back();
    // Closing separators are gone by now, so "D:/data//" gives "D:/data/HidReportContracts.json"
    // with a single slash.
    return folder + L"/HidReportContracts.json";
}

void HiddenContractStore::Load()
{
    std::lock_guard guard(m_lock);
    LoadLocked();
}

// The caller holds m_lock. Everything is cleared before the first early return, so a missing path
// or an unusable file leaves an empty store and not the previous contents.
void HiddenContractStore::LoadLocked()
{
    m_hiddenContracts.clear();
    m_hiddenProducts.clear();
    m_hiddenProductCodes.clear();
    m_document = Json::Value();
    const std::wstring path = FilePath();
    if (path.empty()) return;
    m_document = Veko::Utility::ReadJsonFile(path, {});
    if (!m_document.isObject()) return;
    for (const std::wstring& name : m_document.getMemberNames()) {
        const Json::Value& member = m_document[name];
        // A member of another kind is damage: what else the file holds still counts.
        if (!member.isArray() && !member.isNull()) continue;
        if (name == Veko::Interface::HiddenProductCategory) {
            if (member.isNull()) continue;
            for (Json::ArrayIndex i = 0; i < member.size(); ++i) {
                const Json::Value& element = member[i];
                if (!element.isObject()) continue;
                // A product comes in two forms. With "Name" its name and code are taken as stored;
                // otherwise the element is a contract key, and its product is looked up through
                // the quote service, which adds nothing if the service or the item is missing.
                if (element.isMember(L"Name")) {
                    const std::wstring code = JsonGetWString(element, L"Code", L"");
                    m_hiddenProducts.emplace(JsonGetWString(element, L"Name", L""), code);
                    m_hiddenProductCodes.insert(code);
                } else {
                    Veko::STKPTR contract;
                    contract.FromJson(element);
                    AddProductLocked(contract);
                }
            }
            continue;
        }
        // Indexing creates the category even when the member is null or an empty array, so an
        // empty category survives loading.
        ContractList& kept = m_hiddenContracts[name];
        for (Json::ArrayIndex i = 0; member.isArray() && i < member.size(); ++i) {
            if (!member[i].isObject()) continue;
            Veko::STKPTR contract;
            contract.FromJson(member[i]);
            // An element whose market is negative after parsing names no usable contract and is
            // left out.
            if (contract.MarketID >= 0) kept.push_back(contract);
        }
    }
}

// The caller holds m_lock. The name is the contract's own without its closing digits, so
// "Gold2506" is kept as "Gold" beside the product code. Both product collections grow together
// here, as filtering reads only the codes and saving only the pairs.
void HiddenContractStore::AddProductLocked(const Veko::STKPTR& contract)
{
    const auto quotes = HiddenContractQuotes();
    if (!quotes) return;
    const auto item = quotes->GetItemData(contract);
    if (!item) return;
    const std::wstring code = GetProductCode(quotes, contract);
    m_hiddenProducts.emplace(StripTrailingDigits(item->Name), code);
    m_hiddenProductCodes.insert(code);
}

void HiddenContractStore::Save()
{
    std::lock_guard guard(m_lock);
    SaveLocked();
}

// The caller holds m_lock. The document starts empty and is filled from the collections alone, so
// elements that loading skipped are not carried over.
void HiddenContractStore::SaveLocked()
{
    if (m_bDetached) return;
    const std::wstring path = FilePath();
    if (path.empty()) return;
    Json::Value document(Json::objectValue);
    for (const auto& [category, contracts] : m_hiddenContracts) {
        // A category without contracts leaves its member null, which LoadLocked reads back as an
        // empty list.
        Json::Value& list = document[category];
        for (const Veko::STKPTR& contract : contracts) {
            Json::Value key(Json::objectValue);
            // Only these four fields of a contract reach the file.
            key[L"MarketID"] = contract.MarketID;
            key[L"VKCode"] = contract.VKCode;
            key[L"Market"] = contract.Market;
            key[L"Serial"] = contract.Serial;
            list.append(key);
        }
    }
    if (!m_hiddenProducts.empty()) {
        Json::Value& products = document[Veko::Interface::HiddenProductCategory];
        for (const auto& [name, code] : m_hiddenProducts) {
            Json::Value product(Json::objectValue);
            product[L"Code"] = code;
            product[L"Name"] = name;
            products.append(product);
        }
    }
    Veko::Utility::WriteJsonFile(path, document, {});
}

void HiddenContractStore::Hide(const std::wstring& category, const Veko::STKPTR& contract)
{
    std::lock_guard guard(m_lock);
    if (category == Veko::Interface::HiddenProductCategory) {
        // AddProductLocked reports no result, so the sizes before and after tell whether anything
        // was added. A first product takes the sum from 0 to 2 and is saved; a missing service or
        // item leaves it unchanged and the file untouched.
        const std::size_t before = m_hiddenProducts.size() + m_hiddenProductCodes.size();
        // Another contract of a product already hidden ends here, since the product code and not
        // the contract decides.
        if (m_hiddenProductCodes.count(GetProductCode(contract))) return;
        AddProductLocked(contract);
        if (m_hiddenProducts.size() + m_hiddenProductCodes.size() != before) SaveLocked();
        return;
    }
    ContractList& list = m_hiddenContracts[category];
    const bool held = std::any_of(list.begin(), list.end(),
                                  [&](const Veko::STKPTR& hidden) { return HiddenContractSame(hidden, contract); });
    if (held) return;
    list.push_back(contract);
    SaveLocked();
}

// Brings back a whole category at once, not a single contract. The file is rewritten only if
// something was there to remove.
void HiddenContractStore::Unhide(const std::wstring& category)
{
    std::lock_guard guard(m_lock);
    if (category == Veko::Interface::HiddenProductCategory) {
        if (m_hiddenProducts.empty() && m_hiddenProductCodes.empty()) return;
        m_hiddenProductCodes.clear();
        m_hiddenProducts.clear();
    } else if (m_hiddenContracts.erase(category) == 0) {
        return;
    }
    SaveLocked();
}

// Removes the hidden contracts from the caller's list in place and keeps the order of the rest.
// The lock stays held throughout, including the calls to the quote service.
void HiddenContractStore::FilterHidden(const std::wstring& category, ContractList& contracts)
{
    std::lock_guard guard(m_lock);
    if (category == Veko::Interface::HiddenProductCategory) {
        if (m_hiddenProductCodes.empty()) return;
        const auto quotes = HiddenContractQuotes();
        std::erase_if(contracts, [&](const Veko::STKPTR& contract) {
            return m_hiddenProductCodes.count(GetProductCode(quotes, contract)) > 0;
        });
        return;
    }
    // Searched with find, because indexing would add an empty category just by asking.
    const auto found = m_hiddenContracts.find(category);
    if (found == m_hiddenContracts.end()) return;
    const ContractList& hidden = found->second;
    std::erase_if(contracts, [&](const Veko::STKPTR& contract) {
        return std::any_of(hidden.begin(), hidden.end(),
                           [&](const Veko::STKPTR& key) { return HiddenContractSame(key, contract); });
    });
}

void HiddenContractStore::SetHidden(const ContractMap& contracts, const ProductSet& products)
{
    std::lock_guard guard(m_lock);
    m_hiddenContracts = contracts;
    // Products live in their own set. A contract list left under this name would be written into
    // the same file member as the products.
    m_hiddenContracts.erase(Veko::Interface::HiddenProductCategory);
    m_hiddenProducts = products;
    // The codes are derived from the pairs, so they are rebuilt whenever the pairs are replaced.
    m_hiddenProductCodes.clear();
    for (const auto& product : m_hiddenProducts) m_hiddenProductCodes.insert(product.second);
    SaveLocked();
}

// Returns a copy, which the caller can read without the lock; changing it does not touch the
// store.
HiddenContractStore::ContractList HiddenContractStore::GetHiddenContracts(const std::wstring& category)
{
    std::lock_guard guard(m_lock);
    const auto found = m_hiddenContracts.find(category);
    return found == m_hiddenContracts.end() ? ContractList() : found->second;
}

HiddenContractStore::ContractMap HiddenContractStore::GetHiddenMap()
{
    std::lock_guard guard(m_lock);
    return m_hiddenContracts;
}

HiddenContractStore::ContractEntries HiddenContractStore::GetHiddenList()
{
    std::lock_guard guard(m_lock);
    ContractEntries entries;
    // The product category comes first with an empty list that only marks its presence; the
    // products themselves come from GetAll.
    if (!m_hiddenProducts.empty()) entries.emplace_back(Veko::Interface::HiddenProductCategory, ContractList());
    for (const auto& entry : m_hiddenContracts) entries.emplace_back(entry);
    return entries;
}

HiddenContractStore::ProductSet HiddenContractStore::GetAll()
{
    std::lock_guard guard(m_lock);
    return m_hiddenProducts;
}

void HiddenContractStore::Detach()
{
    std::lock_guard guard(m_lock);
    // Set under the lock that saving also needs, so a save either finishes before this or sees the
    // flag and writes nothing.
    m_bDetached = true;
    m_hiddenContracts.clear();
    m_hiddenProducts.clear();
    m_hiddenProductCodes.clear();
}

static std::mutex& HiddenContractStoreLock()
{
    static std::mutex lock;
    return lock;
}

static std::shared_ptr<HiddenContractStore>& HiddenContractStorePointer()
{
    static std::shared_ptr<HiddenContractStore> store;
    return store;
}

// The pointer's lock is held through the load, so a second thread asking meanwhile waits and
// receives a loaded store.
std::shared_ptr<HiddenContractStore> GetHiddenContractStore()
{
    std::lock_guard guard(HiddenContractStoreLock());
    auto& store = HiddenContractStorePointer();
    if (!store) {
        store = std::make_shared<HiddenContractStore>();
        store->Load();
    }
    return store;
}

void DestroyHiddenContractStore()
{
    std::shared_ptr<HiddenContractStore> store;
    {
        std::lock_guard guard(HiddenContractStoreLock());
        // Only the swap needs the pointer's lock. Detach runs after its release, so waiting for a
        // running store operation does not block callers of GetHiddenContractStore.
        store.swap(HiddenContractStorePointer());
    }
    if (store) store->Detach();
}

}  // namespace zrfunc
