/*
 * Keeps the account's cached orders, positions and contract list in step with the broker's answers
 * and pushes. An order may first be seen in its insert answer or in a push: whichever comes first
 * appends the record under its number "65", a later answer is ignored and a later push is merged.
 * Trades change positionCache through ApplyNetTrade until the next position answer replaces it
 * whole. The caches are written under accountLock, and each rewrite of the positions raises
 * positionCacheGeneration.
 */
#include "entity/kinds/ForFurEntityAccount.h"

#include <utility>

#include "common/AccountMessages.h"
#include "entity/kinds/FFBusinessAdapter.h"
#include "entity/kinds/NetPositions.h"
#include "sdk/kernel/JPath.h"
#include "sdk/util/TextFormat.h"

namespace Veko::Account {

namespace {

bool ForFurIsFinal(const std::wstring& status)
{
    return status == L"3" || status == L"4" || status == L"5" || status == L"E";
}

// A push that would take the order back to an earlier state.
bool ForFurStatusRegresses(const std::wstring& old, const std::wstring& now)
{
    // States "0", "1" and "2" only move upwards: after "2" a push with "1" regresses, while "6" or
    // a final state passes.
    if (old == L"1") return now == L"0";
    if (old == L"2") return now == L"0" || now == L"1";
    // One final state may still replace another, so "4" after "3" is let through.
    if (ForFurIsFinal(old)) return now == L"0" || now == L"1" || now == L"2" || now == L"6";
    return false;
}

bool ForFurPushRegresses(const Json::Value& existing, const Json::Value& record)
{
    // Either number falling is enough: with "113" at 5 in the cache, a push saying 3 is stale
    // whatever its status.
    if (FieldInt(record, L"113") < FieldInt(existing, L"113")) return true;
    if (FieldInt(record, L"158") < FieldInt(existing, L"158")) return true;
    // Upper-casing lets a status "e" count as the final "E".
    return ForFurStatusRegresses(ToUpperAscii(FieldText(existing, L"156")), ToUpperAscii(FieldText(record, L"156")));
}

}  // namespace

ForFurEntityAccount::ForFurEntityAccount()
{
    contractDB.SetContractHardMap(GetJPathValue(ContractHardMapPath));
    contractDB.SetBusinessAdapter(Utility::Handle<BusinessAdapter>(new FFBusinessAdapter(contractDB)));
}

void ForFurEntityAccount::OnContractsUpdated()
{
    Matrix::CAutoLock guard(accountLock);
    if (contractCache.isArray()) {
        // Element 0 is the header, so an empty or header-only list marks nothing.
        for (Json::ArrayIndex i = 1; i < contractCache.size(); ++i)
            if (contractCache[i].isObject()) contractCache[i][L"999"] = L"1";
    } else if (contractCache.isObject()) {
        // An object answer keeps its records under member names; the first is the header.
        bool header = true;
        for (const std::wstring& name : contractCache.getMemberNames()) {
            if (header) {
                header = false;
                continue;
            }
            if (contractCache[name].isObject()) contractCache[name][L"999"] = L"1";
        }
    }
    // Runs last and still under the lock, so the base works on records that already carry the
    // mark.
    ContractListEntityAccount::OnContractsUpdated();
}

void ForFurEntityAccount::OnPositionAnswer(Json::Value& answer)
{
    {
        Matrix::CAutoLock guard(accountLock);
        // The broker's positions as they came; an answer that is no list holds none, as in the base.
        positionCache = answer.isArray() ? answer : Json::Value(Json::arrayValue);
        // Indexes built over the cache compare this number to see whether they are current; a
        // write that skipped it could leave them on old rows.
        ++positionCacheGeneration;
        NotePositionAnswerOfTradesInFlight();
    }
    Json::Value message(Json::objectValue);
    // No "PositionKey" here, unlike the messages of OnPositionChanged: the whole list was
    // replaced.
    message[L"AccountID"] = GetAccountID();
    PostAccountMsg(EAccountPositionChangedMsg, std::move(message));
}

void ForFurEntityAccount::OnInsertOrderAnswer(Json::Value& answer)
{
    if (!answer.isArray() || answer.size() < 2 || !answer[0u].isObject() || !answer[0u].isMember(L"5")) return;
    const Json::Value& record = answer[1u];
    const std::wstring orderNo = FieldText(record, L"65");
    {
        Matrix::CAutoLock guard(accountLock);
        OrderEntry entry;
        // If a push has already booked the order, its record stays, as it may be further on than
        // this answer.
        if (!FindOrderEntry(orderNo, entry)) {
            Json::Value copy = record.isObject() ? record : Json::Value(Json::objectValue);
            copy[L"5"] = answer[0u][L"5"];
            AppendAnswerRecord(orderCache, copy);
            // The row is read after the append: a cache of four elements gives the new order index
            // 3.
            AddOrderEntry(ParseOrderRecord(copy, std::int32_t(orderCache.size()) - 1));
        }
    }
    MarkTaskDue(&BaseEntityAccount::QueryFundTask);
}

bool ForFurEntityAccount::OnOrderPush(Json::Value& push)
{
    if (!push.isArray() || push.size() < 2) return false;
    Json::Value& header = push[0u];
    const Json::Value record = push[1u];
    const std::wstring orderNo = FieldText(record, L"65");
    // A push about no order could only file junk into the books, as the base refuses it.
    if (!record.isObject() || orderNo.empty()) return false;
    Matrix::CAutoLock guard(accountLock);
    OrderEntry entry;
    Json::Value existing;
    if (FindOrderEntry(orderNo, entry, &existing)) {
        // Done before the stale test, so even a refused push leaves with the "5" stored for its
        // order.
        if (existing.isObject() && existing.isMember(L"5") && header.isObject()) header[L"5"] = existing[L"5"];
        // A stale push changes neither book nor cache; AllowFilterPush decides only the result,
        // false when it is set.
        if (ForFurPushRegresses(existing, record)) return !AllowFilterPush;
        const long index = entry.index;
        MergeRecordFields(existing, record);
        // The merge was made on a copy, so it must go back to both the book entry and the cache
        // row, at the index the order already had.
        ReplaceOrderEntry(orderNo, ParseOrderRecord(existing, std::int32_t(index)));
        StoreOrderRecord(index, existing);
        // The push's own status is tested, not the merged one.
        if (ForFurIsFinal(ToUpperAscii(FieldText(record, L"156")))) RemoveFromWatchList(orderNo);
        // Whoever handles the push next sees the full merged order, not just the fields the broker
        // sent.
        push[1u] = existing;
        MarkTaskDue(&BaseEntityAccount::QueryFundTask);
        return true;
    }
    AppendAnswerRecord(orderCache, record);
    AddOrderEntry(ParseOrderRecord(record, std::int32_t(orderCache.size()) - 1));
    MarkTaskDue(&BaseEntityAccount::QueryFundTask);
    return true;
}

void ForFurEntityAccount::OnPositionChanged(const Json::Value& tradeRecord)
{
    Matrix::CAutoLock guard(accountLock);
    Json::Value record = tradeRecord;
    const NetTradeResult result =
        ApplyNetTrade(positionCache, record, [this](const PositionRecord& p) { return ContractMultiplier(p); });
    // A net trade may remove, create or reverse records.
    ++positionCacheGeneration;
    if (result.reduced) MarkTaskDue(&BaseEntityAccount::BackgroundRefreshTask);
    for (const NetPositionChange& change : result.changes) {
        // The reversal's destruction and creation each get a message of their own.
        Json::Value message(Json::objectValue);
        message[L"AccountID"] = GetAccountID();
        message[L"PositionKey"] = GetPositionKey(change.record);
        message[L"VolumeChanged"] = change.event;
        PostAccountMsg(EAccountPositionChangedMsg, std::move(message));
    }
}

}  // namespace Veko::Account
