// The bookkeeping of LocalAccount: order and trade events into position-detail volumes, frozen
// volumes, opening costs and establishment.
//
// Besides the members of the pre-order, an order record keeps what keeps the books sound when
// the broker repeats itself: "BookedTradeKeys" (the trade keys "66"_"112" whose fills are booked,
// so a repeated or emulated trade push is booked once), "VolumeBooked" (fill volume booked, never
// past the order's "130"), "VolumeFrozenByOrder" (what this order still holds frozen on its
// detail, so an ended order releases its own unfilled part and nothing of another order's) and
// "OrderEnded" (its final status came: a restored pre-order of it watches nothing again).
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "common/TradePlanID.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/TextFormat.h"
#include "virtual/localdata/LocalAccount.h"
#include "virtual/localdata/LocalDataServices.h"
#include "virtual/localdata/StepFields.h"
#include "virtual/localdata/VAccountMessages.h"

namespace Veko::Account {

namespace {

// Carries an order from its pre-order to its end and turns what the broker reports on the way into
// changes of one position detail. AddPreOrder files a record under the request number, AcceptOrder
// refiles it under the order id, UpdateOrder and AddTrade book its fills, and FinishOrder ends it.
// Lots and cost come by separate roads: UpdateOrder moves "Volume" from the running traded count,
// AddTrade moves "VolumeCalculated" and "OpenCost" from single fills. A waiting detail is
// announced once no order is watched on it and "VolumeCalculated" has reached "Volume".
// CheckBrokerBook and EndLostOrder handle a broker that no longer knows held orders.
constexpr const wchar_t* BookedTradeKeys = L"BookedTradeKeys";
constexpr const wchar_t* VolumeBooked = L"VolumeBooked";
constexpr const wchar_t* OrderFrozen = L"VolumeFrozenByOrder";
constexpr const wchar_t* BookGone = L"BrokerBookGone";
constexpr const wchar_t* OrderEnded = L"OrderEnded";

// Sums of volumes are made in 64 bits and saturated here, so two large counts end at INT_MAX
// instead of wrapping to a negative volume.
int ClampToInt(std::int64_t value)
{
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

// Whether the entity account trades this contract as one net position. The answer reads the
// contract's key alone, so only the key's members go, not a copy of the whole order or fill.
bool AskNetFlag(const Utility::Handle<Interface::EntityAccountI>& account, const Json::Value& contract)
{
    // Without an account the contract counts as not net, so its orders follow the open/close
    // rules.
    if (!account) return false;
    Json::Value parameters(Json::objectValue);
    Json::Value& asked = parameters[L"Contract"];
    if (contract.isObject()) {
        asked = Json::Value(Json::objectValue);
        using namespace std::literals;
        for (const std::wstring_view member : { L"54"sv, L"63"sv, L"ExchangeCode"sv, L"ContractCode"sv }) {
            const wchar_t* const end = member.data() + member.size();
            // A member the contract lacks stays absent from the question; it is not sent as null.
            if (const Json::Value* value = contract.find(member.data(), end))
                asked.resolveReference(member.data(), end) = *value;
        }
    } else {
        asked = contract;
    }
    const Json::Value answer = account->GetData(Json::Value(L"NetPositionFlag"), parameters);
    // Anything but a boolean true, a null answer included, reads as not net.
    return answer.isBool() && answer.asBool();
}

// The entity account's trading day, 0 when it tells none: its status's one member, not a copy
// of the whole status.
int TradeDateOf(const Utility::Handle<Interface::EntityAccountI>& account)
{
    const Json::Value date = account ? account->GetStatusMember(L"TradeDate") : Json::Value();
    // A date of another JSON kind also becomes 0, which CheckBrokerBook takes as "no day to
    // compare".
    return date.isInt() ? date.asInt() : 0;
}

// The entity accounts' trade key, empty for a fill without "66".
std::wstring TradeKeyOf(const Json::Value& trade)
{
    const std::wstring number = StepText(trade, L"66");
    // AddTrade checks no repeats for an empty key; such a fill is held back only by the order's
    // volume limit.
    if (number.empty()) return {};
    // A fill with "66" = A7 and "112" = 0 gets the key A7_0, so the same number on the other side
    // is a different fill.
    return number + L"_" + StepText(trade, L"112");
}

// Walks the stored list from its start. An order that has booked no keyed fill has no array yet,
// which counts as not found.
bool HasTradeKey(const Json::Value& order, const std::wstring& key)
{
    const Json::Value keys = MemberOf(order, BookedTradeKeys);
    if (!keys.isArray()) return false;
    for (Json::ArrayIndex i = 0; i < keys.size(); ++i)
        if (keys[i].isString() && keys[i].asString() == key) return true;
    return false;
}

// Request numbers are integers; one kind of JSON number keeps a pre-order findable by AcceptOrder.
Json::Value RequestKey(const Json::Value& requestNo)
{
    // A real such as 5.0 may pass as integral, hence the separate test for doubles. An unsigned 5
    // and a signed 5 both become the int 5, the kind AcceptOrder builds from its argument; a
    // number outside int stays as given.
    if (requestNo.isIntegral() && !requestNo.isDouble() && requestNo.isInt64()) {
        const auto value = requestNo.asInt64();
        if (value >= INT_MIN && value <= INT_MAX) return Json::Value(static_cast<int>(value));
    }
    return requestNo;
}

}  // namespace

// An order may be neither closing nor opening, since other flags match neither test. A false
// result here must not be read as "opens".
bool LocalAccount::IsClosing(const Json::Value& orderData)
{
    const Json::Value flag = MemberOf(orderData, L"117");
    return flag == Json::Value(L"1") || flag == Json::Value(L"2");
}

bool LocalAccount::IsOpening(const Json::Value& orderData) { return MemberOf(orderData, L"117") == Json::Value(L"0"); }

// Both "E" and "e" count as failed; a record with any other status counts as not failed.
bool LocalAccount::IsNotFailedStatus(const Json::Value& record) { return ToUpperAscii(StepText(record, L"156")) != L"E"; }

// The same statuses are spelled out again in FinishOrder as `final`; a change to one set has to be
// made in the other too.
bool LocalAccount::IsFinalStatus(const Json::Value& record)
{
    const std::wstring status = StepText(record, L"156");
    return status == L"3" || status == L"4" || status == L"5" || ToUpperAscii(status) == L"E";
}

// The pairs form a set, so watching the same order twice still needs just one removal. No change
// message goes out from here: the callers send it after their own writes.
void LocalAccount::AddOrderWatch(const Json::Value& entityAccountId, const Json::Value& orderKey,
                                 const Json::Value& positionDetailId)
{
    const Json::KeptBlocks kept;
    OrderWatchs[positionDetailId].insert({ entityAccountId, orderKey });
}

void LocalAccount::RemoveOrderWatch(const Json::Value& entityAccountId, const Json::Value& orderKey,
                                    const Json::Value& positionDetailId)
{
    // A detail without watches is left alone and no change is reported, so a repeated removal does
    // nothing.
    auto* const pairs = OrderWatchs.Edit(positionDetailId);
    if (!pairs) return;
    pairs->erase({ entityAccountId, orderKey });
    // An emptied entry is dropped whole. `pairs` points into that entry and must not be used after
    // this line.
    if (pairs->empty()) OrderWatchs.erase(positionDetailId);
    OnDataChanged();
}

// ---- orders

void LocalAccount::AddPreOrder(const Json::Value& entityAccountId, const Json::Value& requestNo,
                               const Json::Value& orderData, const Json::Value& tradePlanId,
                               const Json::Value& positionDetailId, const Json::Value& foreignKey)
{
    // The watch, the store's key and the record's "RequestNo" share this one form. AcceptOrder
    // later removes the watch by the record's value, and a differing kind would leave it standing
    // and hold up the detail's establishment.
    const Json::Value request = RequestKey(requestNo);
    AddOrderWatch(entityAccountId, request, positionDetailId);
    OnDataChanged();

    // One lookup serves the net flag, the trading day and the position key.
    const auto account = FindEntityAccountOf(entityAccountId);
    const bool net = AskNetFlag(account, orderData);
    const int tradeDate = TradeDateOf(account);
    const Json::Value positionKey = MakePositionKey(account, orderData);

    // The net flag and position key are settled when the order is sent. UpdateOrder and
    // FinishOrder read them from the record, so one order is handled the same way throughout even
    // if the account would answer differently later.
    Json::Value record(Json::objectValue);
    record[L"EntityAccountID"] = entityAccountId;
    record[L"RequestNo"] = request;
    record[L"TradeDate"] = tradeDate;
    record[L"NetPositionFlag"] = net;
    record[L"PositionKey"] = positionKey;
    record[L"OrderData"] = orderData;
    record[L"TradePlanID"] = tradePlanId;
    record[L"PositionDetailID"] = positionDetailId;
    // Left out when null; AcceptOrder and UpdateOrder likewise put it into their messages only
    // when there is one.
    if (!foreignKey.isNull()) record[L"ForeignKey"] = foreignKey;
    // The broker's "113" is a running total, and this is the total already booked. Starting from
    // 0, a first push of 3 books 3 lots.
    record[L"VolumeTraded"] = 0;
    {
        // Built among short-lived values; the store keeps a copy made whole, in one block.
        const Json::KeptBlocks kept;
        PreOrders.Set(entityAccountId, request, record);
    }
    OnDataChanged();
}

bool LocalAccount::AcceptOrder(const Json::Value& entityAccountId, int requestNo, const Json::Value& orderId)
{
    const Json::Value request(requestNo);
    // False, with nothing changed, when the request has no pre-order, as for an answer whose
    // pre-order was already turned into an order.
    if (!PreOrders.Has(entityAccountId, request)) return false;
    Json::Value record = PreOrders.Take(entityAccountId, request);
    const Json::Value detail = MemberOf(record, L"PositionDetailID");
    const bool net = JsonGetBool(record, L"NetPositionFlag", false);
    const Json::Value orderData = MemberOf(record, L"OrderData");

    // A pre-order beside its own order (restored after a crash between two writes): the order
    // keeps what was already booked and frozen for it. The same id for another order means the
    // broker's book went back (a restart that lost it): the old record is no order of the broker
    // any more, and merging would book the new order's fills against what the old one held.
    Json::Value known = Orders.Get(entityAccountId, orderId);
    if (known.isObject() && !IsSameOrder(known, record)) {
        ForgetReusedOrder(entityAccountId, orderId, known);
        known = Json::Value();
    }
    // Read before the members are merged, because it decides at the end whether the detail gets a
    // watch under the order id.
    const bool ended = known.isObject() && JsonGetBool(known, OrderEnded, false);
    // -1 means this acceptance froze nothing and writes no member. 0 is a real result: the order
    // is a close that found no free lots, and its record says so.
    int frozen = -1;
    // Freezing is for the first acceptance of a close without net positions. A known order already
    // holds its lots, and freezing again would hold them twice.
    if (!known.isObject() && !net && IsClosing(orderData)) {
        // The part not yet traded is frozen, as far as the detail has free lots. With 5 ordered
        // and 2 traded, 3 are asked for; a detail of 4 lots with 2 frozen gives 2, and 2 goes on
        // the record. The floor at 0 covers a detail whose frozen count is already above its
        // volume.
        const int amount = StepInt(orderData, L"130") - StepInt(orderData, L"113");
        if (amount > 0) frozen = std::max(FreezeVolume(detail, L"VolumeFrozenByOrder", amount), 0);
    }
    // The message is filled before the record is moved into Orders. After the move the record's
    // members can no longer be read, which is why the watch below is removed by the message's
    // "RequestNo".
    Json::Value body(Json::objectValue);
    body[L"AccountID"] = OwnerAccountID();
    body[L"EntityAccountID"] = MemberOf(record, L"EntityAccountID");
    body[L"TradePlanID"] = MemberOf(record, L"TradePlanID");
    body[L"PositionDetailID"] = detail;
    body[L"RequestNo"] = MemberOf(record, L"RequestNo");
    if (!MemberOf(record, L"ForeignKey").isNull()) body[L"ForeignKey"] = record[L"ForeignKey"];
    body[L"OrderID"] = orderId;
    {
        // The pre-order's own record becomes the order: kept, not copied.
        const Json::KeptBlocks kept;
        if (known.isObject()) {
            // What was booked and frozen comes from the known order, the rest from the pre-order.
            // A fill booked before the crash thus keeps its key, and its repeat is still
            // recognised.
            for (const wchar_t* member : { L"VolumeTraded", BookedTradeKeys, VolumeBooked, OrderFrozen, OrderEnded })
                if (known.isMember(member)) record[member] = known[member];
        } else if (frozen >= 0) {
            record[OrderFrozen] = frozen;
        }
        record[L"OrderID"] = orderId;
        Orders.Set(entityAccountId, orderId, std::move(record));
    }

    // The watch passes from the request number to the order id. Nothing between the two calls
    // tries to establish the detail, so the short gap without a watch cannot let it through.
    RemoveOrderWatch(entityAccountId, body[L"RequestNo"], detail);
    if (!ended) AddOrderWatch(entityAccountId, orderId, detail);
    OnDataChanged();

    Post(VAccountOrderAcceptedMsg, std::move(body));
    return true;
}

// All three have to agree. Request number 5 on another trading day, or with other order data, is a
// different order even under the same broker id.
bool LocalAccount::IsSameOrder(const Json::Value& order, const Json::Value& preOrder)
{
    for (const wchar_t* member : { L"RequestNo", L"TradeDate", L"OrderData" })
        if (MemberOf(order, member) != MemberOf(preOrder, member)) return false;
    return true;
}

void LocalAccount::ForgetReusedOrder(const Json::Value& entityAccountId, const Json::Value& orderId,
                                     const Json::Value& order)
{
    // The watch and the frozen lots are given back first, since the record erased below is what
    // says which detail they belong to. Lots already booked stay on the detail until the broker's
    // positions are compared.
    const Json::Value detail = MemberOf(order, L"PositionDetailID");
    RemoveOrderWatch(entityAccountId, orderId, detail);
    const int frozen = JsonGetInt(order, OrderFrozen, 0);
    if (!detail.isNull() && frozen > 0) UnfreezeVolume(detail, L"VolumeFrozenByOrder", frozen);
    // `order` is still read after this for the reported line, so a caller must pass its own copy
    // and not a reference into Orders. AcceptOrder passes the copy it got from Get.
    Orders.Erase(entityAccountId, orderId);
    NoteBookWentBack(entityAccountId, L"柜台委托号" + orderId.toFastString() + L"已用于另一委托，柜台数据已回退；旧委托不再合并，按柜台持仓核对：" +
                                          order.toFastString());
}

bool LocalAccount::IsOfGoneBook(const Json::Value& entityAccountId, const Json::Value& orderId) const
{
    const Json::Value* order = Orders.Find(entityAccountId, orderId);
    // An order that is not held gives false, the same as one of a book still standing.
    return order && JsonGetBool(*order, BookGone, false);
}

bool LocalAccount::EndLostOrder(const Json::Value& entityAccountId, const Json::Value& orderId)
{
    const Json::Value* held = Orders.Find(entityAccountId, orderId);
    if (!held || !held->isObject() || JsonGetBool(*held, OrderEnded, false)) return false;
    // Status "E" runs the normal ending: frozen lots are released, the watch goes, and a detail
    // that waited only for this order may be established.
    FinishOrder(entityAccountId, orderId, L"E");
    // Looked up again, because ending the order can reach into establishment and waiting closes;
    // the pointer taken before that is not relied on.
    if (Json::Value* order = Orders.Find(entityAccountId, orderId)) {
        const Json::KeptBlocks kept;
        (*order)[L"OrderStatus"] = L"Canceled";
        (*order)[BookGone] = true;
    }
    OnDataChanged();
    std::wstring id = orderId.toFastString();
    // The id's text can end with a line feed, which would split the one line reported.
    if (!id.empty() && id.back() == L'\n') id.pop_back();
    // The reconcile skipped the details this order worked on: the broker's positions settle them now.
    NoteBookWentBack(entityAccountId, L"柜台没有委托" + id + L"（撤单被拒绝，委托列表中也没有），本地委托已作废，冻结的手数已释放；按柜台持仓核对");
    return true;
}

void LocalAccount::NoteBookWentBack(const Json::Value& entityAccountId, const std::wstring& finding)
{
    WriteVAccountLine(30, L"虚拟账号[" + OwnerAccountID().toFastString() + L"] " + finding);
    // With no account found the line is still written, but no positions are asked for and the
    // details stay as they are.
    if (const auto account = FindEntityAccountOf(entityAccountId))
        account->RefreshData(Json::Value(L"Position"), Json::Value(), Json::Value());
}

namespace {

// A broker's order number as a count ("   12" and "12" alike); -1 for ids that are no number,
// which tell nothing of the broker's counter.
std::int64_t OrderNumber(const Json::Value& id)
{
    // A number given as a JSON integer is taken as it is; other kinds that are not text give -1.
    if (!id.isString()) return id.isIntegral() && id.isInt64() ? id.asInt64() : -1;
    const std::wstring text = id.asString();
    std::int64_t number = -1;
    for (const wchar_t c : text) {
        // Spaces are skipped only ahead of the first digit, while `number` is still -1. "1 2" is
        // therefore no number, and neither is an empty or blank text.
        if (c == L' ' && number < 0) continue;
        // The limit is tested before multiplying, so a very long row of digits ends as -1 instead
        // of overflowing.
        if (c < L'0' || c > L'9' || number > (INT64_MAX - 9) / 10) return -1;
        // The floor at 0 replaces the -1 at the first digit: for "12" the value goes from -1 to 1
        // and then to 12.
        number = std::max<std::int64_t>(number, 0) * 10 + (c - L'0');
    }
    return number;
}

}  // namespace

bool LocalAccount::CheckBrokerBook(const Json::Value& entityAccountId, const std::set<Json::Value>& bookIds,
                                   const std::set<Json::Value>& fresh)
{
    // Only the broker's own trading day says anything: on a new day it numbers from 1 again and
    // lists none of the held orders, and a day it does not tell is no day to compare.
    const auto account = FindEntityAccountOf(entityAccountId);
    const int tradeDate = TradeDateOf(account);
    if (tradeDate == 0) return false;
    std::int64_t heldTop = -1;
    Json::Value heldTopId;
    Json::Value missing;
    for (const auto& [orderId, record] : Orders.Inner(entityAccountId)) {
        // Orders just accepted may be too new for the list, and those of other days are not
        // expected in it; neither may count as missing.
        if (fresh.count(orderId) || JsonGetInt(record, L"TradeDate", 0) != tradeDate) continue;
        // An id that is no number gives -1 and cannot pass the starting -1, so it has no part in
        // the highest number. It can still be the missing one.
        if (const std::int64_t number = OrderNumber(orderId); number > heldTop) {
            heldTop = number;
            heldTopId = orderId;
        }
        if (missing.isNull() && !bookIds.count(orderId)) missing = orderId;
    }
    // A missing order is what decides. The highest numbers are compared further down merely to
    // choose the wording of the finding.
    if (missing.isNull()) return false;
    // The ended orders of the day take no more records: one of the same id is the new book's.
    // A working one may still be the broker's (a list cut short): it goes on as before.
    std::vector<Json::Value> ended;
    // The list is not consulted here: an ended order whose id the broker does show is marked as
    // well, because that id may now stand for a new order.
    for (const auto& [orderId, record] : Orders.Inner(entityAccountId))
        if (!fresh.count(orderId) && JsonGetInt(record, L"TradeDate", 0) == tradeDate && JsonGetBool(record, OrderEnded, false))
            ended.push_back(orderId);
    for (const Json::Value& orderId : ended) {
        const Json::KeptBlocks kept;
        (*Orders.Find(entityAccountId, orderId))[BookGone] = true;
    }
    if (!ended.empty()) OnDataChanged();
    std::int64_t bookTop = -1;
    for (const Json::Value& id : bookIds) bookTop = std::max(bookTop, OrderNumber(id));
    const std::wstring day = std::to_wstring(tradeDate);
    // With 57 held and 40 the highest listed, the numbers themselves show the step back. With 57
    // held, 60 listed and 31 missing, or with no listed id that is a number, the missing order is
    // named instead.
    if (bookTop >= 0 && heldTop > bookTop) {
        NoteBookWentBack(entityAccountId, L"柜台交易日" + day + L"的委托号最大为" + std::to_wstring(bookTop) +
                                              L"，低于本账号已有的委托号" + heldTopId.toFastString() +
                                              L"，柜台数据已回退；不再合并，按柜台持仓核对");
    } else {
        NoteBookWentBack(entityAccountId, L"柜台交易日" + day + (bookIds.empty() ? L"的委托列表为空" : L"的委托列表") +
                                              L"缺少本账号已有的委托" + missing.toFastString() +
                                              L"，柜台数据已回退；不再合并，按柜台持仓核对");
    }
    return true;
}

void LocalAccount::RejectPreOrder(const Json::Value& entityAccountId, const Json::Value& requestNo)
{
    const Json::Value request = RequestKey(requestNo);
    // There are no lots to release: a close is frozen only when it is accepted, so a refused
    // pre-order leaves just its record and its watch to remove.
    if (!PreOrders.Has(entityAccountId, request)) return;
    const Json::Value record = PreOrders.Take(entityAccountId, request);
    if (!record.isNull()) RemoveOrderWatch(entityAccountId, request, MemberOf(record, L"PositionDetailID"));
    OnDataChanged();
}

void LocalAccount::UpdateOrder(const Json::Value& entityAccountId, const Json::Value& orderId, const Json::Value& push)
{
    // A push that is no object, or one for an order not held, ends here without a message.
    Json::Value* stored = push.isObject() ? Orders.Find(entityAccountId, orderId) : nullptr;
    if (!stored || !stored->isObject()) return;
    Json::Value& order = *stored;
    const bool net = JsonGetBool(order, L"NetPositionFlag", false);
    // The second argument is the end of the name, 9 characters on. It has to follow the length if
    // the name is ever changed.
    const Json::Value* orderData = order.find(L"OrderData", L"OrderData" + 9);
    const int ordered = orderData ? StepInt(*orderData, L"130") : 0;
    const bool closingOrder = orderData && IsClosing(*orderData);

    const Json::Value flag = MemberOf(push, L"117");
    const bool opening = flag == Json::Value(L"0");
    const bool closing = flag == Json::Value(L"1") || flag == Json::Value(L"2");
    const int traded = StepInt(push, L"113");
    int delta = 0;
    // A push that says neither open nor close would raise "VolumeTraded" without booking the
    // volume anywhere, and the next sound push would then find nothing new: it books nothing.
    const bool bookable = net || opening || closing;
    // A total above the ordered volume is reported and books nothing, and "VolumeTraded" keeps its
    // old value, so a later correct push is still measured from there. An order without a volume
    // skips this check.
    if (bookable && ordered > 0 && traded > ordered) {
        WriteVAccountLine(30, L"虚拟账号[" + OwnerAccountID().toFastString() + L"] UpdateOrder[" +
                                  orderId.toFastString() + L"] TradedBeyondOrder " + StepText(push, L"113"));
    } else if (bookable) {
        // The new lots are the total less what was booked: totals of 2, 2 and 5 on an order of 5
        // book 2, 0 and 3. A late push with a lower total gives a negative difference, which the
        // volume methods refuse.
        delta = ClampToInt(static_cast<std::int64_t>(traded) - JsonGetInt(order, L"VolumeTraded", 0));
    }
    if (delta > 0) {
        const Json::KeptBlocks kept;
        // Raised before any detail is touched, so the same push arriving again finds nothing new.
        order[L"VolumeTraded"] = traded;
        // ReduceVolume takes filled lots off the detail's frozen count too. Lowering the order's
        // own share by the same number leaves FinishOrder just the unfilled part: 5 frozen and 2
        // filled leave 3 to release.
        if (!net && closingOrder && order.isMember(OrderFrozen))
            order[OrderFrozen] = std::max(JsonGetInt(order, OrderFrozen, 0) - delta, 0);
    }

    const Json::Value positionKey = MemberOf(order, L"PositionKey");
    const Json::Value detail = MemberOf(order, L"PositionDetailID");
    const Json::Value tradePlanId = MemberOf(order, L"TradePlanID");
    const Json::Value foreignKey = MemberOf(order, L"ForeignKey");

    // The messages go out for a push that books nothing too, once its order is found.
    OnDataChanged();
    Json::Value body(Json::objectValue);
    body[L"AccountID"] = OwnerAccountID();
    body[L"EntityAccountID"] = MemberOf(order, L"EntityAccountID");
    body[L"TradePlanID"] = tradePlanId;
    body[L"PositionDetailID"] = detail;
    if (!foreignKey.isNull()) body[L"ForeignKey"] = foreignKey;
    body[L"OrderID"] = orderId;
    Post(VAccountOrderTradedMsg, std::move(body));

    const Json::Value requestNo = MemberOf(order, L"RequestNo");
    int rest = delta;
    if (!detail.isNull() && ReadDetail(detail)) {
        if (net) {
            // A net fill stays on its own detail. One against the detail's direction reduces it
            // and may turn it round, so there is no remainder to pass to other details.
            if (CompareDirection(detail, MemberOf(push, L"112")) < 0)
                ReduceNetVolume(detail, delta);
            else
                IncreaseVolume(detail, delta);
            return;
        }
        if (opening) {
            // Closes are tried again only if the detail really gained lots; a repeated push brings
            // none.
            if (IncreaseVolume(detail, delta)) BookWaitingCloses(entityAccountId, requestNo, positionKey);
            return;
        }
        if (!closing) return;
        rest = ReduceVolume(detail, delta);
    } else if (net || !closing) {
        // With the detail gone, an opening or net fill has nothing to be added to. A close goes
        // on, since other details of the key may hold its lots.
        return;
    }
    // A close is booked against the lots it takes wherever they lie: its own detail, its plan's
    // details of the key, then the broker account's other details of the key.
    if (rest > 0 && IsValidTradePlanID(tradePlanId)) rest = ReducePlanVolume(tradePlanId, positionKey, rest);
    // For a close of 5 whose own detail has 2 and whose plan has 2 more, the remainder goes 3,
    // then 1. That last lot is sought here among the account's details and, if not found, is kept
    // on the order.
    if (rest > 0) rest = ReduceAccountVolume(entityAccountId, positionKey, rest);
    if (rest > 0) KeepUnbookedClose(entityAccountId, orderId, rest);
}

void LocalAccount::AddTrade(const Json::Value& entityAccountId, const Json::Value& orderId, const Json::Value& trade)
{
    if (!trade.isObject()) return;
    const bool net = AskNetFlag(FindEntityAccountOf(entityAccountId), trade);
    // Closing fills of accounts without net positions come in through UpdateOrder.
    if (!net && !IsOpening(trade)) return;
    Json::Value* stored = Orders.Find(entityAccountId, orderId);
    if (!stored || !stored->isObject()) return;
    Json::Value& order = *stored;

    int volume = StepInt(trade, L"113");
    bool priceIsNumber = true;
    const double price = StepReal(trade, L"114", &priceIsNumber);
    if (volume <= 0) return;
    // Tested before the trade key is stored, so the same fill sent again with a usable price can
    // still be booked. A price that is not finite would spoil the averages built on it.
    if (!priceIsNumber || !std::isfinite(price)) {
        WriteVAccountLine(30, L"虚拟账号[" + OwnerAccountID().toFastString() + L"] AddTrade[" +
                                  orderId.toFastString() + L"] BadPrice " + StepText(trade, L"114"));
        return;
    }
    const std::wstring key = TradeKeyOf(trade);
    if (!key.empty() && HasTradeKey(order, key)) return;
    const int ordered = StepInt(MemberOf(order, L"OrderData"), L"130");
    const int booked = JsonGetInt(order, VolumeBooked, 0);
    // Limits what is booked to the order: with 5 ordered and 4 booked, a fill of 3 counts as 1. An
    // order without a volume has no limit here.
    if (ordered > 0) volume = std::min(volume, ordered - booked);
    if (volume <= 0) return;

    {
        const Json::KeptBlocks kept;
        // Written after the checks, so a refused fill leaves no key behind and a booked one is
        // recognised when it comes again.
        if (!key.empty()) {
            if (!order[BookedTradeKeys].isArray()) order[BookedTradeKeys] = Json::Value(Json::arrayValue);
            order[BookedTradeKeys].append(key);
        }
        order[VolumeBooked] = booked + volume;
    }
    const Json::Value detail = MemberOf(order, L"PositionDetailID");
    OnDataChanged();

    if (net) {
        // The sign tells the side: lots against the detail's direction go in negative, those along
        // it positive.
        const bool against = CompareDirection(detail, MemberOf(trade, L"112")) < 0;
        AddNetTrade(detail, against ? -volume : volume, price);
    } else {
        AddOpenTrade(detail, volume, price);
    }
}

void LocalAccount::FinishOrder(const Json::Value& entityAccountId, const Json::Value& orderId,
                               const std::wstring& status)
{
    Json::Value* stored = Orders.Find(entityAccountId, orderId);
    if (!stored || !stored->isObject()) return;
    Json::Value& order = *stored;
    const Json::Value orderData = MemberOf(order, L"OrderData");
    const Json::Value detail = MemberOf(order, L"PositionDetailID");
    const bool net = JsonGetBool(order, L"NetPositionFlag", false);
    const bool failed = ToUpperAscii(status) == L"E";
    const bool final = status == L"3" || status == L"4" || status == L"5" || failed;

    // Status "3" ends the order further down but releases no frozen lots here; UpdateOrder has
    // lowered them as fills were booked.
    if (!net && IsClosing(orderData) && (status == L"4" || status == L"5" || failed)) {
        // What this order still holds frozen: its own unfilled part, never another order's.
        const int amount = JsonGetInt(order, OrderFrozen, 0);
        const Json::KeptBlocks kept;
        // Set to 0 along with the release, so a final status that comes twice cannot free lots a
        // second time, which would then be another order's.
        if (order.isMember(OrderFrozen)) order[OrderFrozen] = 0;
        if (!detail.isNull() && amount > 0) UnfreezeVolume(detail, L"VolumeFrozenByOrder", amount);
    }
    // The watch goes at every final status, also of a closing order: a detail waiting to be
    // established must not wait for an order that has ended.
    if (net || IsOpening(orderData) || final) {
        {
            const Json::KeptBlocks kept;
            order[OrderEnded] = true;
        }
        const Json::Value requestNo = MemberOf(order, L"RequestNo");
        RemoveOrderWatch(entityAccountId, orderId, detail);
        // This has to follow the removal of the watch, because a detail with any watch left is not
        // ready.
        if (!detail.isNull()) EstablishIfReady(detail);
        if (!net && final && IsOpening(orderData)) SettleWaitingCloses(entityAccountId, requestNo);
    }
}

void LocalAccount::ClearPreOrders(const Json::Value& entityAccountId)
{
    PreOrders.EditInner(entityAccountId).clear();
}

// ---- volumes of one detail

bool LocalAccount::IncreaseVolume(const Json::Value& positionDetailId, int volume)
{
    if (volume < 1 || positionDetailId.isNull()) return false;
    bool result = false;
    if (Json::Value* detail = FindDetail(positionDetailId)) {
        (*detail)[L"Volume"] = ClampToInt(static_cast<std::int64_t>(JsonGetInt(*detail, L"Volume", 0)) + volume);
        OnDataChanged();
        PostDetailChanged(positionDetailId);
        result = true;
    }
    // Lots and priced fills can arrive in either order, so both roads end with this question and
    // the one that completes the detail establishes it.
    EstablishIfReady(positionDetailId);
    return result;
}

// Gives back the lots the detail could not take, 0 when it took them all, and -1 for a volume
// below 1. Callers go on only with a positive rest, so -1 stops the booking just as 0 does. A
// missing detail gives the whole volume back.
int LocalAccount::ReduceVolume(const Json::Value& positionDetailId, int volume)
{
    if (volume < 1) return -1;
    if (positionDetailId.isNull()) return volume;
    Json::Value* detail = FindDetail(positionDetailId);
    if (!detail) return volume;
    // Copied out first, because the detail may be deleted further down while the message at the
    // end still has to name its plan and account. `detail` must not be used after that deletion.
    const Json::Value tradePlanId = MemberOf(*detail, L"TradePlanID");
    const Json::Value entityAccountId = MemberOf(*detail, L"EntityAccountID");
    const int held = JsonGetInt(*detail, L"Volume", 0);
    int result = 0;
    // Asked for 5 with 3 held, the detail drops to 0 and 2 is returned. The frozen and calculated
    // counts go to 0 with it, as neither may outlast the lots.
    if (held < volume) {
        (*detail)[L"Volume"] = 0;
        (*detail)[L"VolumeFrozenByOrder"] = 0;
        (*detail)[L"VolumeCalculated"] = 0;
        result = volume - held;
    } else {
        (*detail)[L"Volume"] = held - volume;
        (*detail)[L"VolumeFrozenByOrder"] = std::max(JsonGetInt(*detail, L"VolumeFrozenByOrder", 0) - volume, 0);
        (*detail)[L"VolumeCalculated"] = std::max(JsonGetInt(*detail, L"VolumeCalculated", 0) - volume, 0);
        if (JsonGetBool(*detail, L"AutoDelete", false)) DeletePositionDetail(positionDetailId);
    }
    OnDataChanged();
    PostDetailChangedOf(positionDetailId, tradePlanId, entityAccountId);
    return result;
}

int LocalAccount::ReduceNetVolume(const Json::Value& positionDetailId, int volume)
{
    if (volume < 1) return -1;
    if (positionDetailId.isNull()) return volume;
    Json::Value* detail = FindDetail(positionDetailId);
    if (!detail) return volume;
    const int held = JsonGetInt(*detail, L"Volume", 0);
    int result = 0;
    // More lots than held turn the position round. Holding 2 with "112" = 0, a fill of 5 leaves 3
    // with "112" = 1 and returns 3, which is already in "Volume". The calculated count changes
    // sign as well, because it is counted in the detail's direction. An exact match leaves 0 lots
    // and the direction as it was.
    if (held < volume) {
        const Json::KeptBlocks kept;
        (*detail)[L"Volume"] = volume - held;
        Json::Value& key = (*detail)[L"PositionKey"];
        if (key.isObject()) key[L"112"] = OppositeDirection(MemberOf(key, L"112"));
        (*detail)[L"VolumeCalculated"] = -JsonGetInt(*detail, L"VolumeCalculated", 0);
        result = volume - held;
    } else {
        (*detail)[L"Volume"] = held - volume;
    }
    OnDataChanged();
    PostDetailChanged(positionDetailId);
    return result;
}

int LocalAccount::ReducePlanVolume(const Json::Value& tradePlanId, const Json::Value& positionKey, int volume)
{
    if (volume <= 0) return 0;
    // The ids are a set of their own, so a detail deleted by ReduceVolume does not disturb the
    // walk.
    for (const Json::Value& id : GetPlanDetailIDs(tradePlanId)) {
        const Json::Value* detail = ReadDetail(id);
        if (!(detail ? MemberEquals(*detail, L"PositionKey", positionKey) : positionKey.isNull())) continue;
        // What one detail leaves goes to the next: 5 lots against details of 2 and 4 leave 3, then
        // 0, and the second detail keeps 1.
        volume = ReduceVolume(id, volume);
        if (volume <= 0) return 0;
    }
    return volume;
}

bool LocalAccount::AddOpenTrade(const Json::Value& positionDetailId, int volume, double price)
{
    if (volume <= 0 || positionDetailId.isNull()) return false;
    bool result = false;
    if (Json::Value* detail = FindDetail(positionDetailId)) {
        const std::int64_t calculated = JsonGetInt(*detail, L"VolumeCalculated", 0);
        const double cost = JsonGetDouble(*detail, L"OpenCost", 0.0);
        // The cost is an average weighted by lots: 2 at 10 and a fill of 3 at 20 make 5 at (20 +
        // 60) / 5 = 16.
        const std::int64_t total = calculated + volume;
        // A caller may have written a negative "VolumeCalculated": with nothing to average, the
        // fill's own price stands.
        (*detail)[L"OpenCost"] = total == 0 ? price : (calculated * cost + volume * price) / static_cast<double>(total);
        (*detail)[L"VolumeCalculated"] = ClampToInt(total);
        OnDataChanged();
        PostDetailChanged(positionDetailId);
        result = true;
    }
    EstablishIfReady(positionDetailId);
    return result;
}

bool LocalAccount::AddNetTrade(const Json::Value& positionDetailId, int signedVolume, double price)
{
    if (positionDetailId.isNull()) return false;
    bool result = false;
    if (Json::Value* detail = FindDetail(positionDetailId)) {
        // The count may be negative for a while. When 2 lots are turned by a fill of 5 and the
        // volume came first, the count stands at -2; the priced fill then adds 5 and makes 3,
        // matching the volume.
        const std::int64_t old = JsonGetInt(*detail, L"VolumeCalculated", 0);
        const std::int64_t now = old + signedVolume;
        (*detail)[L"VolumeCalculated"] = ClampToInt(now);
        // From zero or below, the fill opens the position anew and its price becomes the cost. At
        // a result of zero or less the old cost stays until a later fill replaces it.
        if (now > 0) {
            (*detail)[L"OpenCost"] = old <= 0 ? price
                                              : (old * JsonGetDouble(*detail, L"OpenCost", 0.0) + signedVolume * price) /
                                                    static_cast<double>(now);
        }
        OnDataChanged();
        PostDetailChanged(positionDetailId);
        result = true;
    }
    EstablishIfReady(positionDetailId);
    return result;
}

// Freezes as much as the detail has free and returns that amount, which can be less than asked;
// the caller must remember the returned figure, not its request. `member` names the counter, so
// one method serves different kinds of freezing.
int LocalAccount::FreezeVolume(const Json::Value& positionDetailId, const std::wstring& member, int volume)
{
    Json::Value* detail = FindDetail(positionDetailId);
    if (volume < 1 || !detail) return 0;
    const int current = JsonGetInt(*detail, member, 0);
    // With 4 lots, 2 of them frozen and 3 asked for, 2 more are frozen.
    const int amount = ClampToInt(
        std::min<std::int64_t>(static_cast<std::int64_t>(JsonGetInt(*detail, L"Volume", 0)) - current, volume));
    (*detail)[member] = current + amount;
    OnDataChanged();
    PostDetailChanged(positionDetailId);
    return amount;
}

// Takes off no more than the counter holds: 5 asked from 2 leaves 0. True means the detail was
// found, not that the full volume was released.
bool LocalAccount::UnfreezeVolume(const Json::Value& positionDetailId, const std::wstring& member, int volume)
{
    Json::Value* detail = FindDetail(positionDetailId);
    if (volume <= 0 || !detail) return false;
    const int current = JsonGetInt(*detail, member, 0);
    (*detail)[member] = current - std::min(current, volume);
    OnDataChanged();
    PostDetailChanged(positionDetailId);
    return true;
}

int LocalAccount::GetValidVolume(const Json::Value& positionDetailId, bool ignoreFrozen) const
{
    const Json::Value* detail = FindDetail(positionDetailId);
    if (!detail) return 0;
    const int held = JsonGetInt(*detail, L"Volume", 0);
    const int own = ignoreFrozen ? held : std::max(held - JsonGetInt(*detail, L"VolumeFrozenByOrder", 0), 0);
    // `ignoreFrozen` does not reach this figure; the broker's own count always has "145" taken
    // off.
    const int broker =
        GetAccountAvailableVolume(MemberOf(*detail, L"EntityAccountID"), MemberOf(*detail, L"PositionKey"));
    // The larger figure stands: 5 held with 3 frozen give 2, but 4 available at the broker make
    // the answer 4.
    return std::max(own, broker);
}

// Sums "135" less "145" over the account's positions of the key, whether they come as an array or
// an object. No account, or an answer of another kind, gives 0.
int LocalAccount::GetAccountAvailableVolume(const Json::Value& entityAccountId, const Json::Value& positionKey)
{
    const auto account = FindEntityAccountOf(entityAccountId);
    if (!account) return 0;
    const Json::Value positions = account->GetPositions(positionKey);
    if (!positions.isArray() && !positions.isObject()) return 0;
    std::int64_t sum = 0;
    for (auto it = positions.begin(); it != positions.end(); ++it)
        sum += static_cast<std::int64_t>(StepInt(*it, L"135")) - StepInt(*it, L"145");
    return ClampToInt(sum);
}

Json::Value LocalAccount::OppositeDirection(const Json::Value& direction)
{
    if (direction == Json::Value(L"0")) return Json::Value(L"1");
    if (direction == Json::Value(L"1")) return Json::Value(L"0");
    // A direction other than "0" or "1" has no opposite and gives null, which ReduceNetVolume
    // would then store as the turned detail's direction.
    return {};
}

// ---- establishment

void LocalAccount::PreEstablish(const Json::Value& positionDetailId, const Json::Value& foreignKey)
{
    Json::Value* detail = FindDetail(positionDetailId);
    if (!detail) return;
    {
        const Json::KeptBlocks kept;
        (*detail)[L"WaittingEstablish"] = true;
        (*detail)[L"ForeignKey"] = foreignKey;
    }
    OnDataChanged();
    // Asked at once, since the orders may be done already and no later event would come to ask.
    // Otherwise the mark stays until a fill or an ended order completes the detail.
    EstablishIfReady(positionDetailId);
}

bool LocalAccount::IsReadyToEstablish(const Json::Value& positionDetailId) const
{
    const Json::Value* detail = FindDetail(positionDetailId);
    if (!detail || !JsonGetBool(*detail, L"WaittingEstablish", false)) return false;
    const auto watched = OrderWatchs.find(positionDetailId);
    // No entry and an empty entry mean the same: no order is working on the detail.
    if (watched != OrderWatchs.end() && !watched->second.empty()) return false;
    return IsVolumeComplete(positionDetailId);
}

bool LocalAccount::IsVolumeComplete(const Json::Value& positionDetailId) const
{
    const Json::Value* detail = FindDetail(positionDetailId);
    if (!detail) return false;
    // "At least" and not "equal", so a calculated count ahead of the volume does not block. 0
    // against 0 is complete as well: a detail whose orders ended without a fill is established
    // with no lots.
    return JsonGetInt(*detail, L"VolumeCalculated", 0) >= JsonGetInt(*detail, L"Volume", 0);
}

void LocalAccount::EstablishIfReady(const Json::Value& positionDetailId)
{
    if (IsReadyToEstablish(positionDetailId)) Establish(positionDetailId);
}

void LocalAccount::Establish(const Json::Value& positionDetailId)
{
    Json::Value* detail = FindDetail(positionDetailId);
    if (!detail) return;
    // Removing the mark makes the message go out once for each PreEstablish; later fills find the
    // detail no longer waiting.
    detail->removeMember(L"WaittingEstablish");
    OnDataChanged();
    Json::Value body(Json::objectValue);
    body[L"PositionKey"] = MemberOf(*detail, L"PositionKey");
    body[L"Volume"] = JsonGetInt(*detail, L"Volume", 0);
    body[L"OpenCost"] = JsonGetDouble(*detail, L"OpenCost", 0.0);
    body[L"ForeignKey"] = MemberOf(*detail, L"ForeignKey");
    body[L"AccountID"] = OwnerAccountID();
    body[L"TradePlanID"] = MemberOf(*detail, L"TradePlanID");
    body[L"EntityAccountID"] = MemberOf(*detail, L"EntityAccountID");
    body[L"PositionDetailID"] = positionDetailId;
    Post(VAccountEstablishWaitingMsg, std::move(body));
}

}  // namespace Veko::Account
