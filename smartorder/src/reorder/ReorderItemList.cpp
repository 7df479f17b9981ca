/*
 * Keeps re-order records as JSON in the memory database opened under ReorderListName and finds
 * them again by request number, order id or timer id. Getters work on a copy taken by GetRecord,
 * while setters edit the stored record through Change, which holds its lock during the edit.
 * Attempts sit in Status.Records, newest last, and the order id, finish state and request numbers
 * belong to the last one. Two indexes stand beside the records: m_index by account, and
 * TimerIndex, shared by the whole process. Writing a record does not by itself refresh m_index;
 * AddRequest and AddOrder do that.
 */
#include "smartorder/reorder/ReorderItemList.h"

#include <algorithm>
#include <vector>

#include "platform/format.h"
#include "smartorder/JsonRead.h"

namespace Veko::AutoOrder {

namespace {

// Timer ids of the records, process-wide as the records are: timer id to the re-orders
// carrying it, and each re-order's current timer id.
class TimerIndex {
public:
    static TimerIndex& Instance()
    {
        // C++ runs the initialization of a function-local static once, even when several threads
        // arrive here together.
        static TimerIndex index;
        return index;
    }
    // Moves a re-order to another timer id. The old link leaves both maps before the new one is
    // stored, so a re-order sits under one timer at most; an empty timerId just removes it. With
    // r1 alone on t1, Set(r1, t2) drops the t1 entry and files r1 under t2.
    void Set(const std::wstring& reorderId, const std::wstring& timerId)
    {
        std::lock_guard lock(m_mutex);
        if (const auto old = m_timerOf.find(reorderId); old != m_timerOf.end()) {
            if (const auto holders = m_holders.find(old->second); holders != m_holders.end()) {
                holders->second.erase(reorderId);
                if (holders->second.empty()) m_holders.erase(holders);
            }
            m_timerOf.erase(old);
        }
        if (timerId.empty()) return;
        m_timerOf[reorderId] = timerId;
        m_holders[timerId].insert(reorderId);
    }
    // Returns a copy, so the caller can read records afterwards without holding m_mutex. The ids
    // come in string order, not in the order of the database.
    std::vector<std::wstring> Holders(const std::wstring& timerId)
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_holders.find(timerId);
        return found == m_holders.end() ? std::vector<std::wstring>()
                                        : std::vector<std::wstring>(found->second.begin(), found->second.end());
    }

private:
    // Guards both maps, which have to change together.
    std::mutex m_mutex;
    std::map<std::wstring, std::set<std::wstring>> m_holders;
    std::map<std::wstring, std::wstring> m_timerOf;
};

const Json::Value& StatusOf(const Json::Value& record) { return At(record, { L"Status" }); }

// The attempt list, made an array when it is not one.
Json::Value& AttemptsIn(Json::Value& record)
{
    Json::Value& attempts = Write(record, { L"Status", L"Records" });
    // Any other value found here is replaced by an empty array, because the callers append to it
    // and index it.
    if (!attempts.isArray()) attempts = Json::Value(Json::arrayValue);
    return attempts;
}

// The last attempt to write, an object; element 0 is made when there is none and `create`.
Json::Value* LastAttemptToWrite(Json::Value& record, bool create)
{
    // Looked at through At first, so that with `create` false a record without attempts stays as
    // it is; AttemptsIn would write an empty array into it.
    const Json::Value& existing = At(record, { L"Status", L"Records" });
    const bool none = !existing.isArray() || existing.size() == 0;
    if (none && !create) return nullptr;
    Json::Value& attempts = AttemptsIn(record);
    if (attempts.size() == 0) attempts.append(Json::Value(Json::objectValue));
    Json::Value& last = attempts[attempts.size() - 1];
    // A last element of another type is replaced by an empty object, so callers can assign members
    // by name.
    if (!last.isObject()) last = Json::Value(Json::objectValue);
    return &last;
}

// Keeps the order of the list, which decides the winner in the timer lookups. Anything but an
// array gives no names, and elements that are not strings are skipped.
std::vector<std::wstring> NamesOf(const Json::Value& ids)
{
    std::vector<std::wstring> names;
    if (!ids.isArray()) return names;
    for (Json::ArrayIndex i = 0; i < ids.size(); ++i)
        if (ids[i].isString()) names.push_back(ids[i].asString());
    return names;
}

}  // namespace

// The result refers into `record` and must not outlive it. Without attempts it refers to a static
// null value, so callers can pass it on to At without a check of their own.
const Json::Value& LastAttemptOf(const Json::Value& record)
{
    static const Json::Value none;
    const Json::Value& attempts = At(record, { L"Status", L"Records" });
    if (!attempts.isArray() || attempts.size() == 0) return none;
    return attempts[attempts.size() - 1];
}

// Adds up all attempts, since successive orders can each fill a part: 3 from the first and 2 from
// the second give 5. The sum is kept in 64 bits and clamped at the end, so 2,000,000,000 twice
// gives 2,147,483,647 instead of wrapping.
std::int32_t VolumeTradedOf(const Json::Value& record)
{
    const Json::Value& attempts = At(record, { L"Status", L"Records" });
    if (!attempts.isArray()) return 0;
    std::int64_t sum = 0;
    for (Json::ArrayIndex i = 0; i < attempts.size(); ++i) sum += ReadInt(At(attempts[i], { L"CurrentVolTraded" }));
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
}

ReorderItemList::ReorderItemList() : m_db(std::make_unique<DbProxy>()) { m_db->Open(ReorderListName); }

// Releases the proxy before the remaining members are destroyed.
ReorderItemList::~ReorderItemList() { m_db.reset(); }

// Runs `edit` between Lock and Unlock, so its reads and writes form one step for other holders of
// the lock. If `edit` throws, the record is unlocked before the exception goes on, and nothing is
// rolled back here. The edits in use work on the reference they are given and do not call back
// into the list, which would reach for a record that is still locked.
template <class Edit>
void ReorderItemList::Change(const std::wstring& id, Edit edit)
{
    Json::Value& record = m_db->Lock(id);
    try {
        edit(record);
    } catch (...) {
        m_db->Unlock(id);
        throw;
    }
    m_db->Unlock(id);
}

// Replaces the whole record and refiles its timer id, because the new content may carry a
// different one or none. Request numbers and order ids inside it are not entered in m_index.
void ReorderItemList::PutRecord(const std::wstring& id, const Json::Value& record)
{
    m_db->Put(id, record);
    TimerIndex::Instance().Set(id, ReadText(At(record, { L"Status", L"TimerId" })));
}

// The caller gets its own value, so editing it does not change the database. The getters below
// each fetch the record anew; code that needs several members from the same moment should take one
// copy and read them from it.
Json::Value ReorderItemList::GetRecord(const std::wstring& id) { return m_db->Get(id); }

Json::Value ReorderItemList::GetVAccountInfo(const std::wstring& id) { return At(GetRecord(id), { L"VAccountInfo" }); }

std::wstring ReorderItemList::GetSmartOrderId(const std::wstring& id)
{
    return ReadText(At(GetRecord(id), { L"SmartOrderId" }));
}

Json::Value ReorderItemList::GetEAccountId(const std::wstring& id)
{
    return At(GetRecord(id), { L"Order", L"EAccountId" });
}

std::int32_t ReorderItemList::GetOrderVolume(const std::wstring& id)
{
    return ReadInt(At(GetRecord(id), { L"Order", L"Volume" }));
}

bool ReorderItemList::IsIgnoreAccidentCancel(const std::wstring& id)
{
    return ReadBool(At(GetRecord(id), { L"Order", L"IgnoreAccidentCancel" }));
}

std::int32_t ReorderItemList::GetReorderTimeOut(const std::wstring& id)
{
    return ReadInt(At(GetRecord(id), { L"Reorder", L"TimeOut" }));
}

std::int32_t ReorderItemList::GetRepeatTotal(const std::wstring& id)
{
    return ReadInt(At(GetRecord(id), { L"Reorder", L"RepeatTotal" }));
}

bool ReorderItemList::IsCancelOrderEnabled(const std::wstring& id)
{
    return ReadBool(At(GetRecord(id), { L"CancelOrder", L"Enabled" }));
}

std::int32_t ReorderItemList::GetCancelOrderTimeOut(const std::wstring& id)
{
    return ReadInt(At(GetRecord(id), { L"CancelOrder", L"TimeOut" }));
}

bool ReorderItemList::IsKillReorder(const std::wstring& id) { return ReadBool(At(GetRecord(id), { L"KillReorder" })); }

bool ReorderItemList::IsKillReorderCancel(const std::wstring& id)
{
    return ReadBool(At(GetRecord(id), { L"KillReorderCancel" }));
}

void ReorderItemList::SetKillReorder(const std::wstring& id, bool kill)
{
    Change(id, [&](Json::Value& record) { Write(record, { L"KillReorder" }) = kill; });
}

void ReorderItemList::SetKillReorderCancel(const std::wstring& id, bool cancel)
{
    Change(id, [&](Json::Value& record) { Write(record, { L"KillReorderCancel" }) = cancel; });
}

// StatusOf refers into the temporary record, and the status is copied into the return value before
// that temporary is destroyed.
Json::Value ReorderItemList::GetStatus(const std::wstring& id) { return StatusOf(GetRecord(id)); }

std::int32_t ReorderItemList::GetState(const std::wstring& id) { return ReadInt(At(GetRecord(id), { L"Status", L"State" })); }

void ReorderItemList::SetState(const std::wstring& id, std::int32_t state)
{
    Change(id, [&](Json::Value& record) { Write(record, { L"Status", L"State" }) = state; });
}

std::wstring ReorderItemList::GetTimerId(const std::wstring& id)
{
    return ReadText(At(GetRecord(id), { L"Status", L"TimerId" }));
}

// The record is written first and the index second, under separate locks. A lookup in between can
// meet the old index entry, which FindReorderIdByTimerId rejects after reading the record. An
// empty timerId takes the re-order out of the index.
void ReorderItemList::SetTimerId(const std::wstring& id, const std::wstring& timerId)
{
    Change(id, [&](Json::Value& record) { Write(record, { L"Status", L"TimerId" }) = timerId; });
    TimerIndex::Instance().Set(id, timerId);
}

std::int32_t ReorderItemList::GetRepeatDone(const std::wstring& id)
{
    return ReadInt(At(GetRecord(id), { L"Status", L"RepeatDone" }));
}

void ReorderItemList::IncreaseRepeatDone(const std::wstring& id)
{
    Change(id, [&](Json::Value& record) {
        // Reading and writing under one lock keeps two simultaneous calls from losing a count: 2
        // becomes 4, not 3.
        Json::Value& done = Write(record, { L"Status", L"RepeatDone" });
        done = ReadInt(done) + 1;
    });
}

double ReorderItemList::GetFirstPrice(const std::wstring& id)
{
    return ReadNumber(At(GetRecord(id), { L"Status", L"FirstPrice" }));
}

void ReorderItemList::SetFirstPrice(const std::wstring& id, double price)
{
    Change(id, [&](Json::Value& record) { Write(record, { L"Status", L"FirstPrice" }) = price; });
}

bool ReorderItemList::IsReorderDone(const std::wstring& id)
{
    return ReadBool(At(GetRecord(id), { L"Status", L"ReorderDone" }));
}

void ReorderItemList::SetReorderDone(const std::wstring& id)
{
    Change(id, [&](Json::Value& record) { Write(record, { L"Status", L"ReorderDone" }) = true; });
}

bool ReorderItemList::IsReorderDoneMsg(const std::wstring& id)
{
    return ReadBool(At(GetRecord(id), { L"Status", L"ReorderDoneMsg" }));
}

void ReorderItemList::SetReorderDoneMsg(const std::wstring& id)
{
    Change(id, [&](Json::Value& record) { Write(record, { L"Status", L"ReorderDoneMsg" }) = true; });
}

// Tests and sets the flag under one lock. The first caller gets true and later ones false, so of
// several threads reporting the same end just one goes on. A flag already set by SetReorderDoneMsg
// gives false as well.
bool ReorderItemList::TakeReorderDoneMsg(const std::wstring& id)
{
    bool taken = false;
    Change(id, [&](Json::Value& record) {
        Json::Value& flag = Write(record, { L"Status", L"ReorderDoneMsg" });
        taken = !ReadBool(flag);
        flag = true;
    });
    return taken;
}

std::wstring ReorderItemList::GetOrderId(const std::wstring& id)
{
    return ReadText(At(LastAttemptOf(GetRecord(id)), { L"OrderId" }));
}

// Makes a first attempt when there is none, so the id has a place to go. This writes the record
// alone; FindReorderIdByOrderId answers from the index that AddOrder fills.
void ReorderItemList::SetOrderId(const std::wstring& id, const std::wstring& orderId)
{
    Change(id, [&](Json::Value& record) { (*LastAttemptToWrite(record, true))[L"OrderId"] = orderId; });
}

std::int32_t ReorderItemList::GetFinishState(const std::wstring& id)
{
    return ReadInt(At(LastAttemptOf(GetRecord(id)), { L"FinishState" }));
}

// Creates the attempt if needed, so a finish state can be stored even for a re-order without any
// request number.
void ReorderItemList::SetFinishState(const std::wstring& id, std::int32_t finishState)
{
    Change(id, [&](Json::Value& record) { (*LastAttemptToWrite(record, true))[L"FinishState"] = finishState; });
}

std::wstring ReorderItemList::GetFinishMsg(const std::wstring& id)
{
    return ReadText(At(LastAttemptOf(GetRecord(id)), { L"FinishMsg" }));
}

void ReorderItemList::SetFinishMsg(const std::wstring& id, const std::wstring& text)
{
    Change(id, [&](Json::Value& record) { (*LastAttemptToWrite(record, true))[L"FinishMsg"] = text; });
}

// Stores the three values in one locked edit, so they stay consistent with each other. `traded`
// comes before `total`, and as both are plain integers the compiler does not notice a swap.
// Without an attempt the values are dropped and no attempt is made.
void ReorderItemList::SetAttemptResult(const std::wstring& id, std::int32_t traded, std::int32_t total,
                                       std::int32_t finishState)
{
    Change(id, [&](Json::Value& record) {
        Json::Value* last = LastAttemptToWrite(record, false);
        if (!last) return;
        (*last)[L"CurrentVolTotal"] = total;
        (*last)[L"CurrentVolTraded"] = traded;
        (*last)[L"FinishState"] = finishState;
    });
}

bool ReorderItemList::IsStopLossProfitAdded(const std::wstring& id)
{
    return ReadBool(At(LastAttemptOf(GetRecord(id)), { L"StopLossProfitAdded" }));
}

// The mark belongs to the last attempt, not to the re-order, so an attempt added later starts
// without it. With no attempt there is nothing to mark.
void ReorderItemList::SetStopLossProfitAdded(const std::wstring& id)
{
    Change(id, [&](Json::Value& record) {
        if (Json::Value* last = LastAttemptToWrite(record, false)) (*last)[L"StopLossProfitAdded"] = true;
    });
}

// Sums the attempts afresh and does not read the Status.VolumeTraded figure stored by
// UpdateVolumeTraded.
std::int32_t ReorderItemList::GetVolumeTraded(const std::wstring& id) { return VolumeTradedOf(GetRecord(id)); }

// Refreshes the stored total from the attempts, so it has to run after SetAttemptResult to include
// the newest volume.
void ReorderItemList::UpdateVolumeTraded(const std::wstring& id)
{
    Change(id, [&](Json::Value& record) {
        const std::int32_t traded = VolumeTradedOf(record);
        Write(record, { L"Status", L"VolumeTraded" }) = traded;
    });
}

std::wstring ReorderItemList::GetRequestNo(const std::wstring& id)
{
    const Json::Value& numbers = At(LastAttemptOf(GetRecord(id)), { L"RequestNo" });
    if (!numbers.isArray() || numbers.size() == 0) return std::wstring();
    return ReadText(numbers[numbers.size() - 1]);
}

// Files a request number under an attempt, then makes it findable by account. With `newAttempt` a
// fresh attempt becomes the last one, without order id or finish state; otherwise the number joins
// those of the current attempt.
void ReorderItemList::AddRequestNo(const std::wstring& id, const std::wstring& requestNo, bool newAttempt)
{
    Change(id, [&](Json::Value& record) {
        Json::Value& attempts = AttemptsIn(record);
        const Json::ArrayIndex size = attempts.size();
        // With three attempts this is 3 for a new one and 2 for the current one; with none it is 0
        // either way. Indexing a JsonCpp array at its size adds a null element, which is turned
        // into an object below.
        const Json::ArrayIndex at = newAttempt ? size : (size == 0 ? 0 : size - 1);
        Json::Value& attempt = attempts[at];
        if (!attempt.isObject()) attempt = Json::Value(Json::objectValue);
        Json::Value& numbers = attempt[L"RequestNo"];
        if (!numbers.isArray()) numbers = Json::Value(Json::arrayValue);
        numbers.append(Json::Value(requestNo));
    });
    // Done after Change has released the record, because GetEAccountId reads that same record. An
    // id found by this number then leads to a record that already contains it.
    AddRequest(GetEAccountId(id), requestNo, id);
}

// A found entry is removed, so a later call with the same number gets an empty id unless the
// number is added again. An unknown number changes nothing.
std::wstring ReorderItemList::TakeReorderIdByRequestNo(const std::wstring& requestNo, const Json::Value& account)
{
    const std::wstring id = FindByRequestNo(account, requestNo);
    if (!id.empty()) RemoveRequest(account, requestNo);
    return id;
}

std::wstring ReorderItemList::FindReorderIdByOrderId(const std::wstring& orderId, const Json::Value& account)
{
    return FindByOrderId(account, orderId);
}

// Gives the ReorderId member of the matching record, not its database key, or an empty string when
// no record carries the timer.
std::wstring ReorderItemList::FindReorderIdByTimerId(const std::wstring& timerId)
{
    // Records without a timer all carry "": that one is looked for among every record.
    if (timerId.empty()) return ScanForTimerId(timerId);
    std::vector<std::wstring> holders;
    // The index can lag behind the records, so a candidate counts once its own record confirms the
    // timer id.
    for (const std::wstring& id : TimerIndex::Instance().Holders(timerId))
        if (GetTimerId(id) == timerId) holders.push_back(id);
    if (holders.empty()) return std::wstring();
    // When several records share the timer, the one the database lists first wins, as in
    // ScanForTimerId: holders a and b with a listing of b, a give b. The full listing is fetched
    // just for this case.
    std::wstring first = holders.front();
    if (holders.size() > 1)
        for (const std::wstring& name : NamesOf(m_db->GetIds(Json::Value())))
            if (std::find(holders.begin(), holders.end(), name) != holders.end()) {
                first = name;
                break;
            }
    return ReadText(At(GetRecord(first), { L"ReorderId" }));
}

// Walks the records in database order and returns the first match. TimerIndex does not store empty
// timer ids, so a lookup for "" has to come this way.
std::wstring ReorderItemList::ScanForTimerId(const std::wstring& timerId)
{
    for (const std::wstring& name : NamesOf(m_db->GetIds(Json::Value()))) {
        const Json::Value record = GetRecord(name);
        if (ReadText(At(record, { L"Status", L"TimerId" })) == timerId) return ReadText(At(record, { L"ReorderId" }));
    }
    return std::wstring();
}

// Gathers re-orders of one account whose last attempt has a request number but no order id yet.
// The sets are added to, not cleared, and `ids` receives database keys. Records in state 5 are
// passed over.
void ReorderItemList::CollectPendingRequests(const Json::Value& account, std::set<std::wstring>& requestNos,
                                             std::set<std::wstring>& ids)
{
    for (const std::wstring& name : NamesOf(m_db->GetIds(Json::Value()))) {
        const Json::Value record = GetRecord(name);
        // Accounts are compared as whole JSON values, so one extra or different member makes
        // another account.
        if (At(record, { L"Order", L"EAccountId" }) != account) continue;
        if (ReadInt(At(record, { L"Status", L"State" })) == 5) continue;
        const Json::Value& last = LastAttemptOf(record);
        const Json::Value& numbers = At(last, { L"RequestNo" });
        // An attempt can hold several request numbers, and the newest counts: "7" followed by "8"
        // yields "8".
        const std::wstring requestNo =
            numbers.isArray() && numbers.size() > 0 ? ReadText(numbers[numbers.size() - 1]) : std::wstring();
        if (requestNo.empty()) continue;
        if (!ReadText(At(last, { L"OrderId" })).empty()) continue;
        requestNos.insert(requestNo);
        ids.insert(name);
    }
}

// Builds one log line from a single copy of the record, so its fields agree with each other. An
// order volume of 10 with attempts of 4 and 3 traded shows as 10|7. The temporary strings behind
// c_str() live until FormatW has returned.
std::wstring ReorderItemList::FormatFinishLine(const std::wstring& id)
{
    const Json::Value record = GetRecord(id);
    const Json::Value& last = LastAttemptOf(record);
    return platform::FormatW(L"完成|%s|%s|%s|%d|%d|%d|%s", ReadText(At(record, { L"ReorderId" })).c_str(),
                             ReadText(At(record, { L"Order", L"Contract", L"ExchangeCode" })).c_str(),
                             ReadText(At(record, { L"Order", L"Contract", L"ContractCode" })).c_str(),
                             ReadInt(At(record, { L"Order", L"Volume" })), VolumeTradedOf(record),
                             ReadInt(At(last, { L"FinishState" })), ReadText(At(last, { L"FinishMsg" })).c_str());
}

// Creates the account's entry on first use. Numbers are kept per account, so equal numbers of two
// accounts do not collide, while a repeated number within one account takes the newer id.
void ReorderItemList::AddRequest(const Json::Value& account, const std::wstring& requestNo, const std::wstring& id)
{
    std::lock_guard lock(m_indexLock);
    m_index[account].byRequestNo[requestNo] = id;
}

// RemoveRequest leaves these entries alone, so an order id can be looked up repeatedly.
void ReorderItemList::AddOrder(const Json::Value& account, const std::wstring& orderId, const std::wstring& id)
{
    std::lock_guard lock(m_indexLock);
    m_index[account].byOrderId[orderId] = id;
}

// Uses find instead of operator[], so asking for an unknown account does not create an entry for
// it.
std::wstring ReorderItemList::FindByRequestNo(const Json::Value& account, const std::wstring& requestNo)
{
    std::lock_guard lock(m_indexLock);
    const auto entry = m_index.find(account);
    if (entry == m_index.end()) return std::wstring();
    const auto found = entry->second.byRequestNo.find(requestNo);
    return found == entry->second.byRequestNo.end() ? std::wstring() : found->second;
}

std::wstring ReorderItemList::FindByOrderId(const Json::Value& account, const std::wstring& orderId)
{
    std::lock_guard lock(m_indexLock);
    const auto entry = m_index.find(account);
    if (entry == m_index.end()) return std::wstring();
    const auto found = entry->second.byOrderId.find(orderId);
    return found == entry->second.byOrderId.end() ? std::wstring() : found->second;
}

// An unknown account or number is ignored. The account's entry stays even when its last request
// number goes, because it also holds the order ids.
void ReorderItemList::RemoveRequest(const Json::Value& account, const std::wstring& requestNo)
{
    std::lock_guard lock(m_indexLock);
    if (const auto entry = m_index.find(account); entry != m_index.end()) entry->second.byRequestNo.erase(requestNo);
}

}  // namespace Veko::AutoOrder
