/*
 * Keeps a JSON record for each smart order in a table and gives callers typed reads and writes, so
 * they need not know the paths inside it. Reads fetch the record and pick out a value; writes pass
 * m_table.Change a lambda that edits the record in place. Settings sit in members such as Order
 * and SplitOrder, while progress gathers under Status. There ReorderList holds a summary for each
 * re-order, which is appended first, then marked as placed and given its result. Traded volume,
 * completion and the final result are worked out from those summaries.
 */
#include "smartorder/smartorder/SmartOrderItemList.h"

#include "platform/format.h"
#include "smartorder/JsonRead.h"

namespace Veko::AutoOrder {

namespace {

// Replaces a missing or non-array ReorderList with an empty array, so callers can loop over it or
// append to it without a check. The reference points into the record passed in and must not
// outlive it.
Json::Value& ReorderListIn(Json::Value& record)
{
    Json::Value& list = Write(record, { L"Status", L"ReorderList" });
    if (!list.isArray()) list = Json::Value(Json::arrayValue);
    return list;
}

// The first entry with the id wins. The search goes through ReorderListIn, so even a failed one
// leaves an array in the record. Callers take null to mean that a new entry has to be appended,
// and should use the pointer before they edit the record again.
Json::Value* SummaryIn(Json::Value& record, const std::wstring& reorderId)
{
    for (Json::Value& summary : ReorderListIn(record))
        if (ReadText(At(summary, { L"ReorderId" })) == reorderId) return &summary;
    return nullptr;
}

// Sums the traded volume of the re-orders in state 2 or 3, the states AddReorder and
// SetReorderResult write. With entries of state 2 and 3 lots, state 3 and 5 lots, and state 0 and
// 4 lots, the sum is 8. A list that is no array gives 0.
std::int32_t TradedOf(const Json::Value& record)
{
    std::int32_t traded = 0;
    const Json::Value& list = At(record, { L"Status", L"ReorderList" });
    for (Json::ArrayIndex i = 0; list.isArray() && i < list.size(); ++i) {
        const std::int32_t state = ReadInt(At(list[i], { L"ReorderState" }));
        if (state == 2 || state == 3) traded += ReadInt(At(list[i], { L"ReorderVolumeTraded" }));
    }
    return traded;
}

}  // namespace

Json::Value SmartOrderItemList::Get(const std::wstring& id) { return m_table.Get(id); }

void SmartOrderItemList::Put(const std::wstring& id, const Json::Value& record) { m_table.Put(id, record); }

Json::Value SmartOrderItemList::GetVAccountInfo(const std::wstring& id) { return At(Get(id), { L"VAccountInfo" }); }

Json::Value SmartOrderItemList::GetStatus(const std::wstring& id) { return At(Get(id), { L"Status" }); }

Json::Value SmartOrderItemList::GetOrder(const std::wstring& id) { return At(Get(id), { L"Order" }); }

Json::Value SmartOrderItemList::GetSplitOrder(const std::wstring& id) { return At(Get(id), { L"SplitOrder" }); }

Json::Value SmartOrderItemList::GetReorderList(const std::wstring& id) { return At(Get(id), { L"Status", L"ReorderList" }); }

bool SmartOrderItemList::GetSplitOrderEnable(const std::wstring& id) { return ReadBool(At(Get(id), { L"SplitOrderEnable" })); }

bool SmartOrderItemList::GetReorderEnable(const std::wstring& id) { return ReadBool(At(Get(id), { L"ReorderEnable" })); }

bool SmartOrderItemList::GetIgnoreFetalInSuspendTime(const std::wstring& id)
{
    return ReadBool(At(Get(id), { L"IgnoreFetalInSuspendTime" }));
}

std::int32_t SmartOrderItemList::GetSmartOrderState(const std::wstring& id)
{
    return ReadInt(At(Get(id), { L"Status", L"SmartOrderState" }));
}

void SmartOrderItemList::SetSmartOrderState(const std::wstring& id, std::int32_t state)
{
    m_table.Change(id, [&](Json::Value& record) { Write(record, { L"Status", L"SmartOrderState" }) = state; });
}

std::int32_t SmartOrderItemList::GetOrderVolume(const std::wstring& id) { return ReadInt(At(Get(id), { L"Order", L"Volume" })); }

void SmartOrderItemList::SetVolumes(const std::wstring& id, std::int32_t total, std::int32_t remain)
{
    // Both figures are written in one Change, so the record is not put back with a new total
    // beside an old remainder.
    m_table.Change(id, [&](Json::Value& record) {
        Write(record, { L"Status", L"VolumeTotal" }) = total;
        Write(record, { L"Status", L"VolumeRemain" }) = remain;
    });
}

void SmartOrderItemList::GetVolumes(const std::wstring& id, std::int32_t& total, std::int32_t& remain)
{
    // One fetched record serves both reads; two fetches could pair the total from before a change
    // with the remainder from after it.
    const Json::Value record = Get(id);
    total = ReadInt(At(record, { L"Status", L"VolumeTotal" }));
    remain = ReadInt(At(record, { L"Status", L"VolumeRemain" }));
}

void SmartOrderItemList::SetVolumeRemain(const std::wstring& id, std::int32_t remain)
{
    m_table.Change(id, [&](Json::Value& record) { Write(record, { L"Status", L"VolumeRemain" }) = remain; });
}

std::int32_t SmartOrderItemList::GetSplitMode(const std::wstring& id) { return ReadInt(At(Get(id), { L"SplitOrder", L"Mode" })); }

Json::Value SmartOrderItemList::GetSplitParams(const std::wstring& id, std::int32_t mode)
{
    const Json::Value split = GetSplitOrder(id);
    // Mode 1 takes FixSplit, mode 2 RandomSplit, and other modes a null value. Because one branch
    // is Json::Value(), the whole expression yields a temporary, which the const reference keeps
    // alive until the method returns.
    const Json::Value& kept = mode == 1 ? At(split, { L"FixSplit" }) : mode == 2 ? At(split, { L"RandomSplit" }) : Json::Value();
    Json::Value params = kept.isObject() ? kept : Json::Value(Json::objectValue);
    // The trade unit and the time span are stored beside the mode's own settings, not within them,
    // so they are copied in last and replace members of the same name. A missing unit becomes 1,
    // which leaves volumes unrounded.
    params[L"MiniTradeUnitVol"] = ReadInt(At(split, { L"MiniTradeUnitVol" }), 1);
    params[L"TimeSpan"] = ReadInt(At(split, { L"TimeSpan" }));
    return params;
}

std::int32_t SmartOrderItemList::GetParallelism(const std::wstring& id)
{
    // An order that sets no parallelism gets 2.
    return ReadInt(At(Get(id), { L"SplitOrder", L"Parallelism" }), 2);
}

void SmartOrderItemList::GetPositionSplit(const std::wstring& id, std::int32_t& today, std::int32_t& yesterday,
                                          bool& todayFirst)
{
    const Json::Value split = GetSplitOrder(id);
    today = ReadInt(At(split, { L"TodayPos" }));
    yesterday = ReadInt(At(split, { L"YesterdayPos" }));
    // Without a setting, today's position goes first, the same default that
    // SplitOrderAlgoTodayFirst uses.
    todayFirst = ReadBool(At(split, { L"TodayFirst" }), true);
}

std::wstring SmartOrderItemList::GetSplitOrderTimerId(const std::wstring& id)
{
    return ReadText(At(Get(id), { L"Status", L"SplitOrderTimerId" }));
}

void SmartOrderItemList::SetSplitOrderTimerId(const std::wstring& id, const std::wstring& timerId)
{
    m_table.Change(id, [&](Json::Value& record) { Write(record, { L"Status", L"SplitOrderTimerId" }) = timerId; });
}

std::wstring SmartOrderItemList::GetComboOrderId(const std::wstring& id) { return ReadText(At(Get(id), { L"ComboOrderId" })); }

Json::Value SmartOrderItemList::GetEAccountId(const std::wstring& id) { return At(Get(id), { L"Order", L"EAccountId" }); }

void SmartOrderItemList::SetPositionDetailID(const std::wstring& id, const Json::Value& value)
{
    m_table.Change(id, [&](Json::Value& record) { Write(record, { L"VAccountInfo", L"PositionDetailID" }) = value; });
}

// Starts a summary in state 2, so TradedOf counts the re-order's volume as soon as some is
// recorded. The entry has no ReorderDone flag yet and therefore holds AllReordersPlaced at false
// until MarkReorderPlaced sets it.
void SmartOrderItemList::AddReorder(const std::wstring& id, const std::wstring& reorderId, std::int32_t volume,
                                    const std::wstring& text)
{
    Json::Value summary(Json::objectValue);
    summary[L"ReorderId"] = reorderId;
    summary[L"ReorderVolumeTotal"] = volume;
    summary[L"ReorderState"] = 2;
    summary[L"ReorderResultCode"] = 0;
    summary[L"ReorderResultMsg"] = text;
    AppendReorder(id, summary);
}

// Appends without looking for an entry with the same id; StoreReorder is the way to replace one.
void SmartOrderItemList::AppendReorder(const std::wstring& id, const Json::Value& element)
{
    m_table.Change(id, [&](Json::Value& record) { ReorderListIn(record).append(element); });
}

// Returns a copy of the first match, or null when the id is not in the list, so edits to the
// result reach the record only through StoreReorder.
Json::Value SmartOrderItemList::FindReorder(const std::wstring& id, const std::wstring& reorderId)
{
    const Json::Value list = GetReorderList(id);
    for (Json::ArrayIndex i = 0; list.isArray() && i < list.size(); ++i)
        if (ReadText(At(list[i], { L"ReorderId" })) == reorderId) return list[i];
    return {};
}

void SmartOrderItemList::StoreReorder(const std::wstring& id, const std::wstring& reorderId, const Json::Value& element)
{
    // Search and replacement happen within one Change, so the entry found is still the one that
    // gets overwritten. The element replaces the old summary as a whole; members it lacks are
    // lost.
    m_table.Change(id, [&](Json::Value& record) {
        if (Json::Value* summary = SummaryIn(record, reorderId)) *summary = element;
        else ReorderListIn(record).append(element);
    });
}

// Records the end of a re-order and may be called again for the same one. A repeat refreshes the
// traded volume, code and text but does not raise the count of ended re-orders.
void SmartOrderItemList::SetReorderResult(const std::wstring& id, const std::wstring& reorderId, std::int32_t traded,
                                          std::int32_t code, const std::wstring& text)
{
    m_table.Change(id, [&](Json::Value& record) {
        Json::Value* found = SummaryIn(record, reorderId);
        Json::Value summary = found ? *found : Json::Value(Json::objectValue);
        // Only the step into state 3 raises the count. If one of two re-orders reports its end
        // twice, the count stays at 1 and AllReordersEnded still answers false, as 1 is not 2.
        if (ReadInt(At(summary, { L"ReorderState" })) != 3) {
            // Status.ReorderDone is a number, the count of ended re-orders. The member of the same
            // name in a list entry is a flag that says the re-order was placed.
            Json::Value& done = Write(record, { L"Status", L"ReorderDone" });
            done = ReadInt(done) + 1;
            summary[L"ReorderState"] = 3;
        }
        summary[L"ReorderVolumeTraded"] = traded;
        summary[L"ReorderResultCode"] = code;
        summary[L"ReorderResultMsg"] = text;
        // The edits were made on a copy, and the record has been written to since the first
        // search, so the entry is looked up afresh before the copy goes back.
        if (Json::Value* again = SummaryIn(record, reorderId)) *again = summary;
        else ReorderListIn(record).append(summary);
    });
}

// Sets just the entry's placed flag. State, result and the count under Status stay as they are, so
// a re-order can be placed long before it ends.
void SmartOrderItemList::MarkReorderPlaced(const std::wstring& id, const std::wstring& reorderId)
{
    m_table.Change(id, [&](Json::Value& record) {
        Json::Value* found = SummaryIn(record, reorderId);
        Json::Value summary = found ? *found : Json::Value(Json::objectValue);
        summary[L"ReorderDone"] = true;
        if (Json::Value* again = SummaryIn(record, reorderId)) *again = summary;
        else ReorderListIn(record).append(summary);
    });
}

// Compares the count kept by SetReorderResult with the length of the list instead of checking each
// state. An order with no re-orders and a count of 0 is therefore ended, whereas AllReordersPlaced
// answers false for it.
bool SmartOrderItemList::AllReordersEnded(const std::wstring& id)
{
    const Json::Value record = Get(id);
    const Json::Value& list = At(record, { L"Status", L"ReorderList" });
    const std::int32_t size = list.isArray() ? static_cast<std::int32_t>(list.size()) : 0;
    return ReadInt(At(record, { L"Status", L"ReorderDone" })) == size;
}

bool SmartOrderItemList::AllReordersPlaced(const std::wstring& id)
{
    const Json::Value list = GetReorderList(id);
    // With nothing in the list the loop would find no objection and report true, so an empty list
    // is turned away here.
    if (!list.isArray() || list.empty()) return false;
    for (Json::ArrayIndex i = 0; i < list.size(); ++i)
        if (!ReadBool(At(list[i], { L"ReorderDone" }))) return false;
    return true;
}

std::int32_t SmartOrderItemList::GetVolumeTraded(const std::wstring& id) { return TradedOf(Get(id)); }

bool SmartOrderItemList::IsFullyTraded(const std::wstring& id)
{
    const Json::Value record = Get(id);
    const std::int32_t traded = TradedOf(record);
    // The test against 0 keeps an order whose total is still 0 from passing as fully traded before
    // anything has happened.
    return traded != 0 && traded == ReadInt(At(record, { L"Status", L"VolumeTotal" }));
}

// Picks one result to stand for the whole order from the re-orders that have ended. When none has,
// it returns false and leaves code 0 and the text Dump in the outputs.
bool SmartOrderItemList::GetFinalResult(const std::wstring& id, std::int32_t& code, std::wstring& text)
{
    code = 0;
    text = L"Dump";
    const Json::Value list = GetReorderList(id);
    bool chosen = false;
    // Walks from the newest entry to the oldest. The index is unsigned, so it is tested before it
    // is lowered, and an empty list ends the loop at once.
    for (Json::ArrayIndex i = list.isArray() ? list.size() : 0; i-- > 0;) {
        const Json::Value& summary = list[i];
        if (ReadInt(At(summary, { L"ReorderState" })) != 3) continue;
        const std::int32_t found = ReadInt(At(summary, { L"ReorderResultCode" }));
        // Codes from 1000 up outrank lower ones, and the highest of them wins; on a tie the later
        // entry stays. Lower codes count only as the first choice. For codes 1001, 5, 1003 and 0
        // in list order, the walk takes 0, replaces it with 1003 and passes over 5 and 1001.
        if ((found >= 1000 && (!chosen || found > code)) || (found < 1000 && !chosen)) {
            code = found;
            text = ReadText(At(summary, { L"ReorderResultMsg" }));
            chosen = true;
        }
    }
    return chosen;
}

std::size_t SmartOrderItemList::GetAllIds(std::vector<std::wstring>& ids)
{
    ids = m_table.Ids();
    return ids.size();
}

std::wstring SmartOrderItemList::FindByTimerId(const std::wstring& timerId)
{
    // Checks the orders one by one and fetches a record for each, so the cost grows with the
    // table. The first match is returned, and an empty id means no match.
    for (const std::wstring& id : m_table.Ids())
        if (GetSplitOrderTimerId(id) == timerId) return id;
    return {};
}

// Builds the message for one child order of the given volume from the parent's settings. It works
// on copies, so the stored record stays unchanged, and gives null when there is no record.
Json::Value SmartOrderItemList::BuildReorderRequest(const std::wstring& id, const std::wstring& reorderId,
                                                    std::int32_t volume)
{
    const Json::Value record = Get(id);
    if (record.isNull()) return {};
    Json::Value request(Json::objectValue);
    request[L"ReorderId"] = reorderId;
    request[L"VAccountInfo"] = At(record, { L"VAccountInfo" });
    request[L"SmartOrderId"] = id;
    Json::Value reorder = At(record, { L"Reorder" });
    if (!reorder.isObject()) reorder = Json::Value(Json::objectValue);
    reorder[L"VolumeTotal"] = volume;
    // With re-ordering switched off the request still carries a Reorder object, but its repeat
    // count is forced to 0 whatever the settings say.
    if (!ReadBool(At(record, { L"ReorderEnable" }))) reorder[L"RepeatTotal"] = 0;
    request[L"Reorder"] = reorder;
    request[L"Status"][L"State"] = 0;
    Json::Value order = At(record, { L"Order" });
    if (!order.isObject()) order = Json::Value(Json::objectValue);
    // The copied order holds the parent's full volume and has to be cut to the child's. For a
    // child of 3 lots from an order of 10, both Order.Volume and Reorder.VolumeTotal are 3.
    order[L"Volume"] = volume;
    request[L"Order"] = order;
    Json::Value cancel = At(record, { L"CancelOrder" });
    if (!cancel.isObject()) cancel = Json::Value(Json::objectValue);
    // The switch lies at the top of the record but travels inside the CancelOrder object, which is
    // why that object is created even when the record has none.
    cancel[L"Enabled"] = ReadBool(At(record, { L"CancelOrderEnable" }));
    request[L"CancelOrder"] = cancel;
    request[L"PositionStop"] = At(record, { L"PositionStop" });
    request[L"PositionStopEnable"] = ReadBool(At(record, { L"PositionStopEnable" }));
    return request;
}

std::wstring SmartOrderItemList::FormatFinishedLine(const std::wstring& id, std::int32_t code, const std::wstring& text)
{
    const Json::Value record = Get(id);
    const Json::Value& order = At(record, { L"Order" });
    auto field = [&](const wchar_t* member) { return ReadText(At(order, { member })); };
    // The arguments must keep the order and types of the format: five texts, then volume,
    // remainder, traded volume and code, then the closing text. The temporary strings behind
    // c_str() live until the call has returned.
    return platform::FormatW(L"完成|%s|%s|%s|%s|%s|%d|%d|%d|%d|%s", ReadText(At(record, { L"Id" })).c_str(),
                             ReadText(At(order, { L"Contract", L"ExchangeCode" })).c_str(),
                             ReadText(At(order, { L"Contract", L"ContractCode" })).c_str(), field(L"Direction").c_str(),
                             field(L"OffsetFlag").c_str(), ReadInt(At(order, { L"Volume" })),
                             ReadInt(At(record, { L"Status", L"VolumeRemain" })), TradedOf(record), code, text.c_str());
}

// Takes the record itself, not an id, so the order need not be in the table yet. The volume comes
// before direction and offset here, while FormatFinishedLine puts it after them.
std::wstring FormatAddedLine(const Json::Value& record)
{
    const Json::Value& order = At(record, { L"Order" });
    auto field = [&](const wchar_t* member) { return ReadText(At(order, { member })); };
    // Switches are printed as 1 or 0 to suit the %d fields at the end of the line.
    auto flag = [&](const wchar_t* member) { return ReadBool(At(record, { member })) ? 1 : 0; };
    return platform::FormatW(L"新增|%s|%s|%s|%d|%s|%s|%s|%s|%d|%s|%d|%d|%d", ReadText(At(record, { L"Id" })).c_str(),
                             ReadText(At(order, { L"Contract", L"ExchangeCode" })).c_str(),
                             ReadText(At(order, { L"Contract", L"ContractCode" })).c_str(), ReadInt(At(order, { L"Volume" })),
                             field(L"Direction").c_str(), field(L"OffsetFlag").c_str(), field(L"PriceType").c_str(),
                             field(L"LimitPriceType").c_str(), ReadInt(At(order, { L"LimitPriceOffset" })),
                             field(L"LimitPrice").c_str(), flag(L"SplitOrderEnable"), flag(L"ReorderEnable"),
                             flag(L"CancelOrderEnable"));
}

}  // namespace Veko::AutoOrder
