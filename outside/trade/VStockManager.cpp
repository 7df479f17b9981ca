/*
 * Keeps the user's own spread contracts in memory, stores them in a JSON file in the user's folder
 * and shows them to the rest of the program as items of the market VStockMarketId in the quote
 * tables. Start loads the file, and certain login steps make the receiver call Refresh, which
 * switches to another user's file if the path has changed and enters the items again. Creating,
 * renaming and deleting change the list first, then the file, then the tables. The manager's
 * m_lock guards the list, the path and the next number; methods ending in Locked expect the caller
 * to hold it.
 */
#include "VStockManager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/paths.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/DatabaseServiceI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UserMgrSvcI.h"
#include "sdk/files/JsonFile.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/TextFormat.h"

namespace Veko::TradeStandIn {

namespace {

constexpr wchar_t StoreFileName[] = L"VStockStandIn.json";

// Asked for at each use and not kept, since the service may be absent; callers test the handle
// before using it.
Utility::Handle<Interface::BaseQuoteDataSvcI> Quotes()
{
    return Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

// Starting from an array value makes an empty vector come out as an empty list, which ReadIntList
// accepts; a null value would make the whole record unreadable.
Json::Value IntList(const std::vector<std::int32_t>& values)
{
    Json::Value list(Json::arrayValue);
    for (const std::int32_t value : values) list.append(value);
    return list;
}

// Appends without clearing, and values read before a bad entry stay in the vector. FromJson
// therefore needs a fresh contract, and LoadLocked discards it on failure.
bool ReadIntList(const Json::Value& list, std::vector<std::int32_t>& values)
{
    if (!list.isArray()) return false;
    for (const Json::Value& value : list) {
        if (!value.isInt()) return false;
        values.push_back(value.asInt());
    }
    return true;
}

// Used for new contracts and for loaded ones, so what CreateVStock accepts can be read back later.
// The isfinite test is needed for infinity, which would pass the test for a positive quantity.
bool UsableLeg(const Interface::VStockLeg& leg)
{
    return leg.key.MarketID >= 0 && !leg.key.VKCode.empty() && (leg.direction == 0 || leg.direction == 1) &&
        std::isfinite(leg.quantity) && leg.quantity > 0;
}

}  // namespace

// The manager's ear on the normal centre; forgets the manager when it stops.
class VStockManager::Receiver : public Kernel::MsgHandler {
public:
    explicit Receiver(VStockManager* manager) : m_manager(manager) {}

    // Waits for a notification that is still running, because OnVekoNotify holds the same lock
    // during its call into the manager. Once this returns, the receiver no longer touches the
    // manager.
    void Forget()
    {
        std::lock_guard guard(m_lock);
        m_manager = nullptr;
    }
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&) override
    {
        // Held across the calls below, so the order is the receiver's lock first, then the
        // manager's m_lock inside Refresh. Calling Forget with m_lock held would reverse that
        // order and could deadlock.
        std::lock_guard guard(m_lock);
        if (!m_manager) return;
        if (msgId == AlarmAddedMsg) m_manager->KeepAlarm(payload);
        if (msgId != LoginStepMsg) return;
        const std::wstring step = JsonGetWString(payload, L"Step", L"");
        // Other steps are ignored, and a payload without a step reads as empty text and matches
        // none of these. Refresh may run several times in one login, which does no harm because
        // entering the tables again updates items in place.
        if (step == L"DownloadNameTablesOK" || step == L"BlockAllOK" || step == L"DataAllOK") m_manager->Refresh();
    }

private:
    std::mutex m_lock;
    VStockManager* m_manager;
};

VStockManager::VStockManager() : ServiceInterface(L"Veko.Platform.Service.VStockMgrSvc2", 1) {}

// Loads before it registers for messages, so the contracts are there by the time the first login
// step arrives.
void VStockManager::Start()
{
    Refresh();
    m_receiver = Utility::Handle<Receiver>(new Receiver(this));
    m_receiver->AddMsg(LoginStepMsg);
    m_receiver->AddMsg(AlarmAddedMsg);
}

// The order matters: first no new messages, then Forget to cut off a call under way, then the
// handle is released. A second call, or one without Start, returns at once.
void VStockManager::Stop()
{
    if (!m_receiver) return;
    m_receiver->RemoveAllMsgs();
    m_receiver->Forget();
    m_receiver = {};
}

// The result depends on who is logged in at the moment, so it can differ from m_path, the file the
// list was loaded from. Without a user service or a user folder the configuration folder is used.
std::wstring VStockManager::CurrentStorePath() const
{
    std::wstring folder;
    if (const auto users = Kernel::GetNamedService<Interface::UserMgrSvcI, L"UserMgrSvc">()) folder = users->GetUserDataPath();
    if (folder.empty()) folder = platform::GetCfgFolder();
    return platform::JoinPath(folder, StoreFileName);
}

std::wstring VStockManager::StorePath() const
{
    std::lock_guard guard(m_lock);
    return m_path;
}

// Reads the file only when its path differs from the one in m_path, as on the first call or after
// a change of user. With the same path the list in memory counts, and edits made to the file from
// outside aren't noticed. The tables are entered in either case, since a login step may have
// changed them.
void VStockManager::Refresh()
{
    std::lock_guard guard(m_lock);
    const std::wstring path = CurrentStorePath();
    if (path != m_path) {
        m_path = path;
        LoadLocked();
    }
    EnterTablesLocked();
}

// Files the alarm in the storage AlarmList under its own id; without an id, or if the database
// can't be had, the alarm is dropped silently. It uses none of the manager's fields and so takes
// no lock.
void VStockManager::KeepAlarm(const Json::Value& alarm)
{
    const std::wstring id = JsonGetWString(alarm, L"Id", L"");
    if (id.empty()) return;
    const auto databases = Kernel::GetNamedService<Interface::DatabaseServiceI, L"Database">();
    if (!databases) return;
    const auto database = databases->OpenStorage(L"AlarmList", Json::Value());
    if (!database) return;
    if (const auto unit = database->OpenUnit(id, Json::Value())) unit->SetData(alarm);
}

// ---- The store ----

Json::Value VStockManager::ToJson(const Contract& contract)
{
    // FromJson is the counterpart: a field added in one place only is lost at the next load. Of
    // the market, the group and the item just the members written here survive a restart. The
    // item's market, code, name and group number are left out because EnterTablesLocked sets them
    // from the contract. QueryVStock hands out this same record.
    Json::Value record(Json::objectValue);
    record[L"Number"] = contract.number;
    record[L"Code"] = contract.code;
    record[L"Name"] = contract.name;
    record[L"System"] = contract.system;
    Json::Value market(Json::objectValue);
    market[L"TimeZone"] = contract.market.TimeZone;
    market[L"StartTime"] = contract.market.StartTime;
    market[L"EndTime"] = contract.market.EndTime;
    record[L"Market"] = market;
    Json::Value group(Json::objectValue);
    group[L"Flag"] = contract.group.Flag;
    group[L"AskBidCount"] = contract.group.AskBidCount;
    group[L"Begins"] = IntList(contract.group.TradeBegins);
    group[L"Ends"] = IntList(contract.group.TradeEnds);
    record[L"Group"] = group;
    Json::Value item(Json::objectValue);
    item[L"PriceRate"] = contract.item.PriceRate;
    item[L"Deci"] = contract.item.Deci;
    item[L"AskBidCount"] = contract.item.AskBidCount;
    item[L"MinTradeUnit"] = contract.item.MinTradeUnit;
    item[L"PriceMovement"] = contract.item.PriceMovement;
    item[L"ContractMultiple"] = contract.item.ContractMultiple;
    item[L"VolShowUnit"] = contract.item.VolShowUnit;
    record[L"Item"] = item;
    Json::Value legs(Json::arrayValue);
    for (const Interface::VStockLeg& leg : contract.legs) {
        Json::Value entry(Json::objectValue);
        entry[L"MarketID"] = leg.key.MarketID;
        entry[L"VKCode"] = leg.key.VKCode;
        entry[L"Direction"] = leg.direction;
        entry[L"Quantity"] = leg.quantity;
        legs.append(entry);
    }
    record[L"Legs"] = legs;
    record[L"Definition"] = contract.definition;
    record[L"Options"] = contract.options;
    return record;
}

// Fills the contract as it reads, so after a false result it is half filled and must be thrown
// away. Legs and trading times are appended, so it has to start empty.
bool VStockManager::FromJson(const Json::Value& record, Contract& contract)
{
    if (!record.isObject()) return false;
    contract.number = JsonGetInt(record, L"Number", 0);
    contract.code = JsonGetWString(record, L"Code", L"");
    contract.name = JsonGetWString(record, L"Name", L"");
    contract.system = JsonGetBool(record, L"System", false);
    // Both are needed later: the number becomes the group id in the quote tables, and the code is
    // what FindLocked searches by.
    if (contract.number <= 0 || contract.code.empty()) return false;
    const Json::Value market = JsonGetValue(record, L"Market", Json::Value());
    contract.market.TimeZone = JsonGetInt(market, L"TimeZone", 8);
    contract.market.StartTime = JsonGetInt(market, L"StartTime", 0);
    contract.market.EndTime = JsonGetInt(market, L"EndTime", 0);
    const Json::Value group = JsonGetValue(record, L"Group", Json::Value());
    contract.group.Flag = JsonGetInt(group, L"Flag", 0);
    contract.group.AskBidCount = JsonGetInt(group, L"AskBidCount", 1);
    // Unlike the numbers around them, these two lists have no default: a missing list isn't an
    // array and fails the record. An empty list passes.
    if (!ReadIntList(JsonGetValue(group, L"Begins", Json::Value()), contract.group.TradeBegins) ||
        !ReadIntList(JsonGetValue(group, L"Ends", Json::Value()), contract.group.TradeEnds))
        return false;
    const Json::Value item = JsonGetValue(record, L"Item", Json::Value());
    contract.item.PriceRate = JsonGetInt(item, L"PriceRate", 0);
    contract.item.Deci = JsonGetInt(item, L"Deci", 0);
    contract.item.AskBidCount = JsonGetInt(item, L"AskBidCount", 1);
    contract.item.MinTradeUnit = JsonGetInt(item, L"MinTradeUnit", 1);
    contract.item.PriceMovement = JsonGetDouble(item, L"PriceMovement", 1.0);
    contract.item.ContractMultiple = JsonGetDouble(item, L"ContractMultiple", 1.0);
    contract.item.VolShowUnit = JsonGetInt(item, L"VolShowUnit", 1);
    const Json::Value legs = JsonGetValue(record, L"Legs", Json::Value());
    if (!legs.isArray() || legs.size() == 0) return false;
    for (const Json::Value& entry : legs) {
        Interface::VStockLeg leg;
        leg.key = STKPTR(JsonGetInt(entry, L"MarketID", -1), JsonGetWString(entry, L"VKCode", L""), -1, -1);
        leg.direction = JsonGetInt(entry, L"Direction", -1);
        leg.quantity = JsonGetDouble(entry, L"Quantity", 0);
        // One unusable leg fails the whole record. Skipping just that leg would leave a different
        // spread under the same code.
        if (!UsableLeg(leg)) return false;
        contract.legs.push_back(leg);
    }
    contract.definition = JsonGetValue(record, L"Definition", Json::Value(Json::objectValue));
    contract.options = JsonGetValue(record, L"Options", Json::Value(Json::objectValue));
    // A missing definition becomes an empty object and passes; one of another type fails the
    // record.
    return contract.definition.isObject();
}

void VStockManager::LoadLocked()
{
    // Everything is reset before reading, so if the new user has no file, nothing of the previous
    // user's remains in the list.
    m_contracts.clear();
    m_unreadable = Json::Value(Json::arrayValue);
    m_nextNumber = 1;
    const Json::Value stored = Utility::ReadJsonFile(m_path, { { L"NoFileCache", L"" } });
    m_nextNumber = std::max(1, JsonGetInt(stored, L"NextNumber", 1));
    const Json::Value records = JsonGetValue(stored, L"Contracts", Json::Value());
    if (!records.isArray()) return;
    for (const Json::Value& record : records) {
        Contract contract;
        // Looks among the contracts already taken over, so of two records with the same code the
        // first wins and the second goes to m_unreadable.
        const bool unique = !FindLocked(STKPTR(VStockMarketId, JsonGetWString(record, L"Code", L"")));
        if (!FromJson(record, contract) || !unique) {
            // Kept exactly as read, because SaveLocked rewrites the whole file and would otherwise
            // erase the record at the next change.
            m_unreadable.append(record);
            continue;
        }
        // Keeps the next number above those in use even if the stored one is too low: with
        // NextNumber 3 and a contract 7 it becomes 8. A higher stored number stays, so numbers of
        // deleted contracts aren't given out again.
        m_nextNumber = std::max(m_nextNumber, contract.number + 1);
        m_contracts.push_back(std::move(contract));
    }
}

void VStockManager::SaveLocked() const
{
    Json::Value stored(Json::objectValue);
    stored[L"NextNumber"] = m_nextNumber;
    Json::Value records(Json::arrayValue);
    for (const Contract& contract : m_contracts) records.append(ToJson(contract));
    for (const Json::Value& record : m_unreadable) records.append(record);
    stored[L"Contracts"] = records;
    std::error_code ignored;
    // With the error code this doesn't throw, and a folder that already exists isn't an error.
    std::filesystem::create_directories(platform::ToFileSystemPath(m_path).parent_path(), ignored);
    Utility::WriteJsonFile(m_path, stored, { { L"NoFileCache", L"" } });
}

// ---- The quote tables ----

void VStockManager::EnterTablesLocked()
{
    // Can be run any number of times: it makes the market if it is missing, removes items without
    // a contract, then updates or adds one item per contract.
    const auto quotes = Quotes();
    if (!quotes) return;
    // Without contracts the tables stay as the quote server made them: a market of no items
    // would count as one the server sent.
    if (m_contracts.empty() && !quotes->GetMarketData(VStockMarketId)) return;
    if (!quotes->GetMarketData(VStockMarketId)) {
        quotes->AddMarket(VStockMarketId);
        BaseMarketData market;
        market.MarketID = VStockMarketId;
        market.Name = L"自定义套利";
        market.Code = L"VSTK";
        market.TimeZone = 8;
        market.StartTime = 0;
        market.EndTime = 2400;
        market.Identifier1 = Interface::UserVStockKind;
        // No quote server serves it: a login's name-table downloads pass it by.
        market.Status = -1;
        quotes->SetMarketData(market);
    }
    // Items of contracts deleted elsewhere, or of another user, go.
    for (const BaseItemData& item : quotes->GetMarketItems(VStockMarketId))
        if (!FindLocked(STKPTR(VStockMarketId, item.VKCode))) quotes->RemoveItem(STKPTR(VStockMarketId, item.VKCode));
    for (const Contract& contract : m_contracts) {
        // The contract's number serves as its group id, so each contract has trading times of its
        // own: contract 12 uses group 12. The group is assigned before the item that refers to it.
        quotes->AssignGroup(VStockMarketId, contract.number, contract.group);
        // Works on a copy and overwrites the identity fields, so whatever market, code or group
        // the caller's item carried doesn't reach the tables.
        BaseItemData item = contract.item;
        item.MarketID = VStockMarketId;
        item.VKCode = contract.code;
        item.BRCode = contract.code;
        item.Name = contract.name;
        item.GroupID = contract.number;
        // An existing item is updated and not added again; otherwise each Refresh would enter the
        // contract once more.
        if (const auto found = quotes->FindStock(VStockMarketId, contract.code, Json::Value())) {
            STKPTR key = *found;
            quotes->SetItemData(key, item);
        } else {
            quotes->AddItem(item);
        }
    }
}

// Compares market and code only, so an unresolved key will do. The pointer leads into m_contracts:
// use it only under the lock and not after the list has changed.
VStockManager::Contract* VStockManager::FindLocked(const STKPTR& key)
{
    if (key.MarketID != VStockMarketId) return nullptr;
    const auto found = std::find_if(m_contracts.begin(), m_contracts.end(),
                                    [&](const Contract& contract) { return CompareStockCode(contract.code, key.VKCode) == 0; });
    return found == m_contracts.end() ? nullptr : &*found;
}

// ---- The service ----

void VStockManager::CreateVStock(STKPTR& key, const BaseMarketData& market, const MarketGroup& group, const BaseItemData& item,
                                 const std::vector<Interface::VStockLeg>& legs, const Json::Value& definition,
                                 const Json::Value& options)
{
    // The key is the only result, so it is made invalid first. A caller sees a refusal by the
    // market id of -1.
    key = STKPTR(-1, L"", -1, -1);
    // Tested before a number is drawn, so a refused request uses none up and changes nothing in
    // the file.
    if (legs.empty() || !std::all_of(legs.begin(), legs.end(), UsableLeg) || !definition.isObject()) return;
    std::lock_guard guard(m_lock);
    if (m_path.empty()) m_path = CurrentStorePath();
    Contract contract;
    contract.number = m_nextNumber++;
    // Six digits at least, padded with zeros: number 7 gives VS000007, and 1234567 gives
    // VS1234567.
    contract.code = FormatText(L"VS%06d", contract.number);
    contract.name = item.Name.empty() ? contract.code : item.Name;
    contract.market = market;
    contract.group = group;
    contract.item = item;
    for (const Interface::VStockLeg& leg : legs) {
        Interface::VStockLeg kept = leg;
        // Keeps just market and code, the two parts ToJson writes, so a leg looks the same now as
        // after a reload.
        kept.key = STKPTR(leg.key.MarketID, leg.key.VKCode, -1, -1);
        contract.legs.push_back(kept);
    }
    contract.definition = definition;
    contract.options = options.isObject() ? options : Json::Value(Json::objectValue);
    m_contracts.push_back(std::move(contract));
    SaveLocked();
    EnterTablesLocked();
    // The code comes from the list because the local contract was moved from above. Without a
    // quote service the key goes back with market and code alone.
    key = STKPTR(VStockMarketId, m_contracts.back().code, -1, -1);
    if (const auto quotes = Quotes()) quotes->ResolveStock(key);
}

void VStockManager::DeleteVStock(const STKPTR& key)
{
    std::lock_guard guard(m_lock);
    const Contract* contract = FindLocked(key);
    // The system's own spreads stay.
    if (!contract || contract->system) return;
    // A copy, because erasing from the list destroys the contract the pointer leads to, and the
    // code is needed both while erasing and afterwards.
    const std::wstring code = contract->code;
    std::erase_if(m_contracts, [&](const Contract& kept) { return kept.code == code; });
    SaveLocked();
    if (const auto quotes = Quotes()) quotes->RemoveItem(STKPTR(VStockMarketId, code));
}

bool VStockManager::IsVirtualContract(const STKPTR& key)
{
    std::lock_guard guard(m_lock);
    return FindLocked(key) != nullptr;
}

// Any other kind yields an empty list. The keys aren't resolved: their last two parts are -1.
void VStockManager::GetVStockList(std::vector<STKPTR>& keys, std::int32_t kind)
{
    keys.clear();
    if (kind != Interface::UserVStockKind) return;
    std::lock_guard guard(m_lock);
    for (const Contract& contract : m_contracts) keys.emplace_back(VStockMarketId, contract.code, -1, -1);
}

// Returns a copy that stays valid after the lock is released. An empty result means an unknown
// key, since a contract is kept only with at least one leg.
std::vector<Interface::VStockLeg> VStockManager::GetLegs(const STKPTR& key)
{
    std::lock_guard guard(m_lock);
    const Contract* contract = FindLocked(key);
    return contract ? contract->legs : std::vector<Interface::VStockLeg>();
}

// For an unknown key the three results stay as the caller passed them.
void VStockManager::QueryVStock(const STKPTR& key, Json::Value& record, std::wstring& name, std::wstring& express)
{
    std::lock_guard guard(m_lock);
    const Contract* contract = FindLocked(key);
    if (!contract) return;
    record = ToJson(*contract);
    name = contract->name;
    express = JsonGetWString(contract->definition, L"Express", L"");
}

void VStockManager::GetVStockOptions(Json::Value& options, const STKPTR& key)
{
    std::lock_guard guard(m_lock);
    const Contract* contract = FindLocked(key);
    if (!contract) return;
    // FromJson doesn't check the type of the options, so a stored value that isn't an object is
    // replaced by an empty one here. The System flag is set last and overrides an entry of that
    // name in the options.
    options = contract->options.isObject() ? contract->options : Json::Value(Json::objectValue);
    options[L"System"] = contract->system;
}

// An empty name is ignored. The code stays the same, so keys held elsewhere still find the
// contract, and EnterTablesLocked carries the new name into the tables.
void VStockManager::RenameVStock(const STKPTR& key, const std::wstring& name)
{
    std::lock_guard guard(m_lock);
    Contract* contract = FindLocked(key);
    if (!contract || name.empty()) return;
    contract->name = name;
    SaveLocked();
    EnterTablesLocked();
}

// Hands out the definition as it was given to CreateVStock; for an unknown key the caller's value
// is left alone.
void VStockManager::GetVStockInfo(Json::Value& info, const STKPTR& key)
{
    std::lock_guard guard(m_lock);
    if (const Contract* contract = FindLocked(key)) info = contract->definition;
}

}  // namespace Veko::TradeStandIn
