// The account's answer hooks of contracts, order insertion and cancellation, the order and trade
// pushes with their filter, the open-trade notice, and the synthetic pushes built from queries.
#include <utility>

#include "common/AccountMessages.h"
#include "entity/BaseEntityAccount.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/util/TextFormat.h"

namespace Veko::Account {

namespace {

constexpr std::int32_t OrderPushCode = 3012;
constexpr std::int32_t TradePushCode = 3013;
constexpr int InsertTraceKind = 10;

void TraceNode(int node)
{
    if (const auto log = Kernel::GetNamedService<Interface::LogServiceI, L"Log">())
        log->AddOrderTraceNode(InsertTraceKind, 0, node);
}

bool IsFinal(const std::wstring& status)
{
    return status == L"3" || status == L"4" || status == L"5" || status == L"E";
}

bool IsWorking(const std::wstring& status)
{
    return status == L"0" || status == L"1" || status == L"2" || status == L"6";
}

// Header "1" (default "-1") as an integer is 0 or more.
bool Succeeded(const Json::Value& header)
{
    const bool given = header.isObject() && header.isMember(L"1") && header[L"1"].isString();
    return WStringToInt(given ? header[L"1"].asString() : std::wstring(L"-1")) >= 0;
}

// A push: an array of at least a header and a record.
bool IsPush(const Json::Value& push) { return push.isArray() && push.size() >= 2; }

// A trade by its number and its order's.
std::wstring TradeInFlightKey(const Json::Value& trade)
{
    return FieldText(trade, L"66") + L'\x1f' + FieldText(trade, L"65");
}

// An order record the books can hold: an object whose order number, when given, is a text.
bool IsOrderRecord(const Json::Value& record)
{
    return record.isObject() && (!record.isMember(L"65") || record[L"65"].isString());
}

// Removes "PassThrough" from the header; its value when it was a boolean.
bool TakePassThrough(Json::Value& header)
{
    if (!header.isObject() || !header.isMember(L"PassThrough")) return false;
    const Json::Value flag = header[L"PassThrough"];
    header.removeMember(L"PassThrough");
    return flag.isBool() && flag.asBool();
}

// Old servers leave open or close out: a buy opens, a sell closes.
Json::Value SyntheticPush(int function, const Json::Value& record, bool passThrough)
{
    Json::Value header(Json::objectValue);
    header[L"1"] = L"0";
    MakeAnswerHeader(header, function);
    if (passThrough) header[L"PassThrough"] = true;
    Json::Value push(Json::arrayValue);
    push.append(std::move(header));
    push.append(record);
    return push;
}

}  // namespace

void BaseEntityAccount::OnContractAnswer(Json::Value& answer)
{
    if (answer.isArray() && answer.size() > 1) {
        Matrix::CAutoLock guard(accountLock);
        const Json::KeptBlocks kept;
        contractCache = answer;
        ++contractCacheGeneration;
    }
    OnContractsUpdated();
}

void BaseEntityAccount::OnInsertOrderAnswer(Json::Value& answer)
{
    TraceNode(7);
    if (!IsPush(answer) || !answer[0u].isObject() || !answer[0u].isMember(L"5") || !IsOrderRecord(answer[1u])) {
        TraceNode(8);
        return;
    }
    const Json::Value& header = answer[0u];
    const Json::Value& record = answer[1u];
    const std::wstring orderNo = FieldText(record, L"65");
    const std::wstring requestNo = FieldText(header, L"5");
    {
        Matrix::CAutoLock guard(accountLock);
        OrderEntry entry;
        if (!FindOrderEntry(orderNo, entry)) {
            Json::Value filed = record;
            filed[L"5"] = requestNo;
            AppendAnswerRecord(orderCache, filed);
            entry = ParseOrderRecord(record, std::int32_t(orderCache.size()) - 1);
            AddOrderEntry(entry);
        }
        if (ServerHasNoPush && Succeeded(header)) MarkTaskDue(&BaseEntityAccount::CheckNewOrders);
        UpdateFrozenForOrder(entry);
        MarkTaskDue(&BaseEntityAccount::QueryFundTask);
    }
    TraceNode(8);
}

void BaseEntityAccount::OnCancelOrderAnswer(Json::Value& answer)
{
    if (!IsPush(answer) || !ServerHasNoPush || !Succeeded(answer[0u])) return;
    MarkTaskDue(&BaseEntityAccount::CheckNewTradeDetails);
}

bool BaseEntityAccount::OnOrderPush(Json::Value& push)
{
    if (!IsPush(push)) return false;
    Json::Value& header = push[0u];
    Json::Value& record = push[1u];
    // A push about no order could only file junk into the books.
    if (!IsOrderRecord(record) || FieldText(record, L"65").empty()) return false;
    LogOrderRecord(OrderPushCode, record);
    const std::wstring orderNo = FieldText(record, L"65");

    if (const auto log = Kernel::GetNamedService<Interface::LogServiceI, L"Log">()) {
        bool known = false;
        {
            Matrix::CAutoLock guard(accountLock);
            OrderEntry entry;
            known = FindOrderEntry(orderNo, entry);
        }
        if (!known) {
            const auto engine = Kernel::GetNamedService<Interface::VKTEngineI, L"VKTEngine">();
            log->Reserved9(OrderPushCode, engine ? engine->GetActiveAccount() : Json::Value(),
                           L"通过其他客户端发出的委托|" + orderNo, std::wstring(), std::wstring());
        }
    }

    const bool passThrough = TakePassThrough(header);
    if (StepCompatibility) FillOpenClose(record);
    const std::wstring status = FieldText(record, L"156");

    Matrix::CAutoLock guard(accountLock);
    OrderEntry known;
    Json::Value existing;
    if (FindOrderEntry(orderNo, known, &existing)) {
        if (existing.isObject() && existing.isMember(L"5") && header.isObject()) header[L"5"] = existing[L"5"];
        if (!passThrough) {
            const std::int32_t nt = FieldInt(record, L"113"), nc = FieldInt(record, L"158");
            const std::int32_t ot = FieldInt(existing, L"113"), oc = FieldInt(existing, L"158");
            const std::wstring os = FieldText(existing, L"156");
            const bool backwards = nt < ot || nc < oc || (os == L"1" && status == L"0") ||
                                   (os == L"2" && (status == L"0" || status == L"1")) ||
                                   (IsFinal(os) && IsWorking(status));
            if (backwards) return !AllowFilterPush;
            if (status == os && nt == ot) return false;

            MergeRecordFields(existing, record);
            const OrderEntry entry = ParseOrderRecord(existing, known.index);
            ReplaceOrderEntry(orderNo, entry);
            StoreOrderRecord(known.index, existing);
            if (IsFinal(status)) {
                RemoveFromWatchList(orderNo);
                if (ServerHasNoPush) ResubscribeQuotes();
            } else {
                WatchBookedOrder(existing);
            }
            UpdateFrozenForOrder(entry);
            push[1u] = existing;
        }
    } else if (!passThrough) {
        AppendAnswerRecord(orderCache, record);
        const OrderEntry entry = ParseOrderRecord(record, std::int32_t(orderCache.size()) - 1);
        AddOrderEntry(entry);
        WatchBookedOrder(record);
        UpdateFrozenForOrder(entry);
    }
    MarkTaskDue(&BaseEntityAccount::QueryFundTask);
    return true;
}

bool BaseEntityAccount::OnTradePush(Json::Value& push)
{
    if (!IsPush(push)) return false;
    Json::Value& header = push[0u];
    Json::Value& record = push[1u];
    TraceTradeText(TradePushCode, record);
    const std::wstring orderNo = FieldText(record, L"65");
    const std::wstring tradeNo = FieldText(record, L"66");
    if (tradeNo.empty()) return false;
    const bool passThrough = TakePassThrough(header);
    if (StepCompatibility) FillOpenClose(record);

    Matrix::CAutoLock guard(accountLock);
    TradeEntry known;
    const bool isKnown = FindTradeEntry(tradeNo, known);
    OrderEntry orderEntry;
    Json::Value order;
    FindOrderEntry(orderNo, orderEntry, &order);
    Json::Value merged = order;
    MergeRecordFields(merged, record);
    TradeEntry trade = ParseTradeRecordAndAmount(merged);

    const auto inFlight = passThrough ? std::nullopt : TakeTradeInFlight(merged);
    // A full answer holds it since its report: the push still tells the account's listeners.
    const bool answered = inFlight && (inFlight->detailBooked || inFlight->heldByPositions);
    if (!answered && isKnown && known.direction == trade.direction && CompareBookText(known.orderNo, trade.orderNo) == 0)
        return !AllowFilterPush;
    if (order.isObject() && order.isMember(L"5") && header.isObject()) header[L"5"] = order[L"5"];
    if (!passThrough) {
        if (!inFlight || !inFlight->detailBooked) {
            AppendAnswerRecord(6013, tradeDetailCache, merged);
            trade.index = std::int32_t(tradeDetailCache.size()) - 1;
            AddTradeEntry(trade);
        }
        if (!inFlight || !inFlight->heldByPositions) OnPositionChanged(merged);
        MarkTaskDue(&BaseEntityAccount::QueryFundTask);
        push[1u] = merged;
    }
    return true;
}

void BaseEntityAccount::OnOpenTradeInfo(Json::Value& push)
{
    if (!IsPush(push)) return;
    const Json::Value& record = push[1u];
    Json::Value message(Json::objectValue);
    message[L"AccountID"] = GetAccountID();
    message[L"TradeDate"] = GetTradingDate();
    message[L"IsOpenTrade"] = FieldText(record, L"84") == L"1";
    message[L"ExchangeCode"] = FieldText(record, L"54");
    message[L"ContractCode"] = FieldText(record, L"63");
    PostAccountMsg(EAccountOpenTradeMsg, std::move(message));
}

bool BaseEntityAccount::OnAnswer56084(Json::Value& push)
{
    if (push.isArray() && push.size() == 2 && FieldText(push[1u], L"156") == L"3")
        MarkTaskDue(&BaseEntityAccount::BackgroundRefreshTask);
    return false;
}

void BaseEntityAccount::EmulateOrderPushes(const Json::Value& answer, bool passThrough)
{
    if (!answer.isArray()) return;
    Matrix::CAutoLock guard(accountLock);
    for (Json::ArrayIndex i = 1; i < answer.size(); ++i) {
        const Json::Value& record = answer[i];
        const OrderEntry entry = ParseOrderRecord(record, std::int32_t(i));
        OrderEntry known;
        if (FindOrderEntry(BookTextToWide(entry.orderNo), known)) {
            const char s = known.status;
            if (s == '3' || s == '4' || s == '5' || s == 'E' || s == 'e') continue;
            if (known.tradedVolume >= entry.tradedVolume && known.cancelledVolume >= entry.cancelledVolume &&
                known.status == entry.status)
                continue;
        }
        PostRawPush(SyntheticPush(56005, record, passThrough));
    }
}

void BaseEntityAccount::EmulateTradePushes(const Json::Value& answer)
{
    if (!answer.isArray()) return;
    Matrix::CAutoLock guard(accountLock);
    for (Json::ArrayIndex i = 1; i < answer.size(); ++i) {
        TradeEntry known;
        if (FindTradeEntry(FieldText(answer[i], L"66"), known)) continue;
        PostRawPush(SyntheticPush(56006, answer[i], true));
    }
}

void BaseEntityAccount::EmulateNewTradePushes(const Json::Value& answer)
{
    if (!answer.isArray()) return;
    Matrix::CAutoLock guard(accountLock);
    for (Json::ArrayIndex i = 1; i < answer.size(); ++i) {
        const Json::Value& record = answer[i];
        const std::wstring cursor = FieldText(record, L"7013");
        if (record.isObject() && record.isMember(L"7013") && cursor != L"0") continue;
        TradeEntry known;
        // Without a centre the push is dropped and never comes back.
        if (record.isObject() && !FindTradeEntry(FieldText(record, L"66"), known) && GetNormalMsgCenter())
            tradesInFlight.try_emplace(TradeInFlightKey(record), TradeInFlightEntry { {}, record });
        PostRawPush(SyntheticPush(56006, record, false));
    }
}

std::optional<BaseEntityAccount::TradeInFlight> BaseEntityAccount::TakeTradeInFlight(const Json::Value& trade)
{
    Matrix::CAutoLock guard(accountLock);
    if (tradesInFlight.empty()) return std::nullopt;
    const auto found = tradesInFlight.find(TradeInFlightKey(trade));
    if (found == tradesInFlight.end()) return std::nullopt;
    const TradeInFlight stage = found->second.stage;
    tradesInFlight.erase(found);
    // A position answer the broker gave after the trade but before the polling reported it
    // holds it already and the push adds it again; the positions are read anew to end that.
    if (!stage.heldByPositions && ServerHasNoPush) RefreshData(Json::Value(6014), Json::Value(), Json::Value());
    return stage;
}

void BaseEntityAccount::NoteTradeAnswerOfTradesInFlight()
{
    Matrix::CAutoLock guard(accountLock);
    for (auto& [key, entry] : tradesInFlight) {
        TradeEntry known;
        entry.stage.detailBooked = FindTradeEntry(FieldText(entry.record, L"66"), known);
    }
}

void BaseEntityAccount::NotePositionAnswerOfTradesInFlight()
{
    Matrix::CAutoLock guard(accountLock);
    for (auto& [key, entry] : tradesInFlight) {
        if (!entry.stage.detailBooked) {
            Json::Value merged;
            OrderEntry orderEntry;
            FindOrderEntry(FieldText(entry.record, L"65"), orderEntry, &merged);
            MergeRecordFields(merged, entry.record);
            if (StepCompatibility) FillOpenClose(merged);
            TradeEntry trade = ParseTradeRecordAndAmount(merged);
            AppendAnswerRecord(6013, tradeDetailCache, merged);
            trade.index = std::int32_t(tradeDetailCache.size()) - 1;
            AddTradeEntry(trade);
            entry.stage.detailBooked = true;
        }
        entry.stage.heldByPositions = true;
    }
}

namespace {

// A raw push or answer of `account` on the normal centre, without a sender, so that the account
// receives it too.
void PostRawData(BaseEntityAccount& account, std::uint32_t messageId, const Json::Value& data)
{
    Json::Value message(Json::objectValue);
    message[L"EAccountID"] = account.GetAccountID();
    message[L"RawData"] = data;
    PostJsonMsgMove(messageId, std::move(message));
}

}  // namespace

void BaseEntityAccount::PostRawPush(const Json::Value& push) { PostRawData(*this, EAccountRawPushMsg, push); }

void BaseEntityAccount::PostRawAnswer(const Json::Value& answer) { PostRawData(*this, EAccountRawPushMsg2, answer); }

}  // namespace Veko::Account
