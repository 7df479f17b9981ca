/*
 * Keeps all users' condition orders in one table and answers requests on them, while an index by
 * contract lets market readings fire the alarms among them. A request is split into kind and id
 * and passed to a handler that runs under the book's single mutex. Handlers that store or alter an
 * order finish with a step that re-reads it and renews its marks in the index; removal takes the
 * marks out first. A reading then walks one contract's sorted marks, and each order that fires
 * leaves the index by that same renewal. The private helpers rely on the caller's lock and take
 * none themselves.
 */
#include "cloud/condition_book.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>

#include "common/process.h"
#include "push/json_text.h"

namespace sim::cloud {
namespace {

constexpr const char* kBadRequest = "请求参数错误";
constexpr const char* kNoOrder = "没有该条件单";
constexpr const char* kWrongType = "条件单类型不符";
// The two times are one minute apart (60000 ms), so an order put in by AddOrder shows an update
// later than its creation, whatever clock is set.
constexpr std::int64_t kFixedCreateMs = 1735689600000;
constexpr std::int64_t kFixedUpdateMs = 1735689660000;
// Thresholds beyond this are not read: they would not fit the integer units.
constexpr double kMaxUnits = 1e15;

Json::Value Utf8Value(const std::string& utf8)
{
    return Json::Value(FromUtf8(utf8));
}

// A refusal is still HTTP status 200; the caller tells it from a success by "code" alone. The
// message goes into the answer, the note only into the reply's own field.
ConditionReply OrderRefusal(const std::string& message, std::string note)
{
    Json::Value body(Json::objectValue);
    body[L"code"] = L"1";
    body[L"msg"] = Utf8Value(message);
    return { 200, body, std::move(note) };
}

Json::Value Success(const std::string& message)
{
    Json::Value body(Json::objectValue);
    body[L"code"] = L"0";
    body[L"msg"] = Utf8Value(message);
    return body;
}

// The compact JSON text, without the writer's closing line feed.
std::wstring Compact(const Json::Value& value)
{
    std::wstring text = value.toFastString();
    while (!text.empty() && text.back() == L'\n')
        text.pop_back();
    return text;
}

// "a//b///c/" as "a/b/c".
std::string Collapse(const std::string& path)
{
    // A leading slash survives, so "//condition//list/" becomes "/condition/list" and Handle can
    // search for "/condition/" with both of its slashes. The out.empty() test must come first, as
    // back() on an empty string is undefined.
    std::string out;
    for (const char c : path)
        if (c != '/' || out.empty() || out.back() != '/')
            out += c;
    if (!out.empty() && out.back() == '/')
        out.pop_back();
    return out;
}

std::optional<std::int32_t> OrderId(const std::string& text)
{
    // Parsed into a wider type first, so the range test sees the real value before it is narrowed:
    // 2147483648 is refused instead of wrapping to a negative id. Zero and negatives name no
    // order.
    long long id = 0;
    if (!ParseInteger(text, id) || id <= 0 || id > INT32_MAX)
        return std::nullopt;
    return std::int32_t(id);
}

// An id given as a number or its decimal text.
std::optional<std::int32_t> OrderId(const Json::Value& value)
{
    if (value.isString())
        return OrderId(ToUtf8(value.asString()));
    // A real is not taken as an id, not even 7.0; only the integer types are.
    if ((value.type() == Json::intValue || value.type() == Json::uintValue) && value.asInt64() > 0 &&
        value.asInt64() <= INT32_MAX)
        return std::int32_t(value.asInt64());
    return std::nullopt;
}

// Tests the exact type, so true, false and numeric text such as "5" do not pass as alarm
// thresholds.
bool IsNumber(const Json::Value& value)
{
    return value.type() == Json::intValue || value.type() == Json::uintValue || value.type() == Json::realValue;
}

// "bindId" or "bindID": a number or its text; "" and anything unreadable are the unbound -1.
std::int64_t BindingOf(const Json::Value& body)
{
    // When both spellings are present "bindId" wins, even if its value is unreadable and "bindID"
    // would have been a number.
    const Json::Value& value = body.isMember(L"bindId") ? body[L"bindId"] : body[L"bindID"];
    long long id = -1;
    if (value.type() == Json::intValue || value.type() == Json::uintValue)
        return value.asInt64();
    if (value.isString() && ParseInteger(ToUtf8(value.asString()), id))
        return id;
    return -1;
}

// Lets clients send 3 or "3" for the same field: both become the text "3", which is what the
// comparisons of type and status work on. Null, reals, objects and the like give the fallback.
std::wstring TextOf(const Json::Value& value, const std::wstring& fallback)
{
    if (value.isString())
        return value.asString();
    if (value.type() == Json::intValue || value.type() == Json::uintValue)
        return std::to_wstring(value.asInt64());
    return fallback;
}

// Counts the tenfold steps needed to reach the rate: 100 gives 2, 1 gives 0, and a rate between
// powers rounds up, so 20 gives 2 (1/20 is 0.05). The cap of 9 bounds the digits PriceText prints.
int Decimals(int priceRate)
{
    int decimals = 0;
    for (long long rate = 1; rate < priceRate && decimals < 9; rate *= 10)
        ++decimals;
    return decimals;
}

// 12345 units at rate 100 read "123.45". The max() keeps a rate of zero from dividing by zero.
std::string PriceText(std::int64_t units, int priceRate)
{
    char text[64] = {};
    std::snprintf(text, sizeof text, "%.*f", Decimals(priceRate), double(units) / std::max(priceRate, 1));
    return text;
}

}  // namespace

ConditionBook::ConditionBook() = default;

void ConditionBook::SetClock(std::function<std::int64_t()> now)
{
    // The clock set here is later called with this mutex held, so it must not call back into the
    // book: std::mutex is not recursive.
    std::lock_guard guard(m_lock);
    m_now = std::move(now);
}

void ConditionBook::SetContracts(ContractOf contracts)
{
    // Orders already in the table are not re-read here; each keeps its place in the index until
    // its next change. The function is called with the mutex held and so must not use the book
    // itself.
    std::lock_guard guard(m_lock);
    m_contracts = std::move(contracts);
}

void ConditionBook::SetPageFull(bool on)
{
    std::lock_guard guard(m_lock);
    m_pageFull = on;
}

std::int64_t ConditionBook::Now() const
{
    if (m_now)
        return m_now();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// ---- requests -------------------------------------------------------------------------------

ConditionReply ConditionBook::Handle(const std::string& user, const std::string& method, const std::string& path,
                                     const TextPairs& query, const std::string& body)
{
    // For "/x//condition/detail/7/" the route is "/x/condition/detail/7", the rest "detail/7", the
    // kind "detail" and the id "7". Doubled and trailing slashes are gone by now, so an empty id
    // means that none was given.
    const std::string route = Collapse(path);
    auto notFound = [&] {
        Json::Value answer(Json::objectValue);
        answer[L"code"] = L"404";
        answer[L"msg"] = L"no such condition path";
        return ConditionReply { 404, answer, "404: no condition path for " + method + " " + path };
    };
    const std::size_t at = route.find("/condition/");
    if (at == std::string::npos)
        return notFound();
    // 11 is the length of "/condition/".
    const std::string rest = route.substr(at + 11);
    const std::size_t slash = rest.find('/');
    const std::string kind = rest.substr(0, slash);
    const std::string id = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
    // At most one part may follow the kind, so "detail/7/8" is an unknown path and not a lookup of
    // "7/8".
    if (id.find('/') != std::string::npos)
        return notFound();
    // Taken once here for the whole request, so a handler's lookup, change and re-indexing are one
    // step to other threads. Handlers must not call the public methods that lock.
    std::lock_guard guard(m_lock);
    if (method == "GET" && id.empty() && (kind == "list" || kind == "undonelist"))
        return List(user, query, kind == "undonelist");
    if (method == "GET" && kind == "detail" && !id.empty()) {
        ConditionReply reply = Detail(user, id);
        // The type is compared after the lookup, so an order the user does not hold is refused as
        // missing and not as being of another type. An empty type in the query is no filter.
        const auto type = PairValue(query, "type");
        if (reply.body[L"order"].isObject() && type && !type->empty() &&
            reply.body[L"order"][L"type"].asString() != FromUtf8(*type))
            return OrderRefusal(kWrongType, "query refused: order " + id + " is of another type");
        return reply;
    }
    if (method == "GET" && kind == "tempinfo" && id.empty())
        return StopPrices(query);
    if (method == "PUT" && kind == "status")
        return Status(user, id, body);
    // POST only creates or saves by the body's id; changing an order named in the path takes PUT.
    if ((method == "PUT" || (method == "POST" && id.empty())) && kind == "detail")
        return Save(user, id, body);
    if (method == "DELETE" && kind == "detail" && id.empty())
        return DeleteAll(user, query);
    return notFound();
}

std::string ConditionBook::Answer(int method, const std::string& path, const std::string& query,
                                  const std::string& body)
{
    static const char* const kMethods[] = { "", "", "GET", "POST", "PUT", "DELETE" };
    // A number outside Get to Delete becomes the empty method, which matches no route and so ends
    // as the 404 answer. The table's first two entries only pad it so that the constants index it
    // directly.
    const char* const name = method >= Get && method <= Delete ? kMethods[method] : "";
    const auto pairs = QueryPairs(query);
    if (!pairs)
        return R"({"code":"1","msg":"a bad percent escape in the query"})";
    return Utf8JsonText(Handle({}, name, path, *pairs, body).body);
}

ConditionReply ConditionBook::List(const std::string& user, const TextPairs& query, bool runningOnly) const
{
    long long page = 1;
    if (const auto start = PairValue(query, "start"); start && !ParseInteger(*start, page))
        return OrderRefusal(kBadRequest, "list refused: start \"" + *start + "\" is no number");
    // A start of 0 or less reads as page 1, which keeps the page - 1 below from going negative.
    page = std::max(page, 1LL);
    const auto type = PairValue(query, "type");
    // Whether the filter applies hangs on the parameter being given, not on its value: a given but
    // empty binding leaves bindId at -1 and so selects the unbound orders.
    auto bind = PairValue(query, "bindId");
    if (!bind)
        bind = PairValue(query, "bindid");
    long long bindId = -1;
    if (bind && !bind->empty() && !ParseInteger(*bind, bindId))
        return OrderRefusal(kBadRequest, "list refused: bindId \"" + *bind + "\" is no number");
    const std::wstring wideType = type ? FromUtf8(*type) : std::wstring();
    // The pointers stay good because the caller holds the lock and nothing here changes the map.
    // The map's key order makes the pages run by ascending id.
    std::vector<const Held*> matching;
    for (const auto& [id, order] : m_orders)
        if (order.user == user && (!type || type->empty() || order.type == wideType) &&
            (!bind || order.bindId == bindId) && (!runningOnly || order.status == L"22"))
            matching.push_back(&order);
    Json::Value list(Json::arrayValue);
    Json::Value answer = Success("");
    if (m_pageFull && !runningOnly) {
        // The endless-paging fault: every page full, the user's orders over again.
        for (std::size_t i = 0; !matching.empty() && i < std::size_t(PageSize); ++i)
            list.append(Entry(*matching[(std::size_t((page - 1) % 1000000) * PageSize + i) % matching.size()]));
        answer[L"result"][L"list"] = list;
        return { 200, answer, "page-full: " + std::to_string(list.size()) + " entries, no total" };
    }
    // Page 3 begins at index 40; of 45 matches it holds the last 5, and page 4 is empty. The total
    // counts all matches, not those on the page.
    const auto first = std::uint64_t(page - 1) * PageSize;
    for (std::uint64_t i = first; i < matching.size() && list.size() < Json::ArrayIndex(PageSize); ++i)
        list.append(Entry(*matching[std::size_t(i)]));
    answer[L"result"][L"list"] = list;
    answer[L"result"][L"total"] = int(matching.size());
    return { 200, answer, {} };
}

ConditionReply ConditionBook::Detail(const std::string& user, const std::string& id) const
{
    const auto number = OrderId(id);
    const Held* order = number ? Find(user, *number) : nullptr;
    if (!order)
        return OrderRefusal(kNoOrder, "query refused: no order \"" + id + "\" of the user");
    Json::Value answer = Success("");
    answer[L"order"] = Entry(*order);
    return { 200, answer, {} };
}

ConditionReply ConditionBook::StopPrices(const TextPairs& query) const
{
    Json::Value answer = Success("");
    answer[L"tempInfo"] = Json::Value(Json::arrayValue);
    const std::string ids = PairValue(query, "conditionID").value_or("");
    std::size_t at = 0;
    while (at < ids.size()) {
        // find() gives npos for the last piece, which min() turns into the end of the text; at
        // then steps past the size and the loop ends.
        const std::size_t end = std::min(ids.find(',', at), ids.size());
        const auto id = OrderId(ids.substr(at, end - at));
        at = end + 1;
        const auto price = id ? m_stopPrices.find(*id) : m_stopPrices.end();
        // Ids that are unreadable or have no price are left out without an error, so the answer
        // can be shorter than the request. Prices stand in their own table, so neither the user
        // nor the order itself is looked up here.
        if (price == m_stopPrices.end())
            continue;
        Json::Value cache(Json::objectValue);
        cache[L"Id"] = std::to_wstring(*id);
        cache[L"CurrStopLossPrice"] = price->second;
        Json::Value entry(Json::objectValue);
        // The cache is JSON held as text inside the JSON answer, so a client has to parse it a
        // second time.
        entry[L"cache"] = Compact(cache);
        answer[L"tempInfo"].append(entry);
    }
    return { 200, answer, {} };
}

ConditionReply ConditionBook::Status(const std::string& user, const std::string& id, const std::string& body)
{
    Json::Value request;
    if (!ParseUtf8Json(body, request) || !request.isObject())
        return OrderRefusal(kBadRequest, "status refused: the body is no JSON object");
    std::wstring status;
    std::string message;
    std::optional<std::int32_t> number;
    // Two request forms meet here: a command with the id in the path, or a bare status with
    // "conditionID" in the body. An id in the path or a "command" member picks the first form, and
    // an id without a command is then refused.
    if (!id.empty() || request.isMember(L"command")) {
        if (id.empty())
            return OrderRefusal("缺少条件单号", "status refused: a command without an order id");
        const std::string command = TextMember(request, L"command").value_or("");
        if (command == "start")
            status = L"22", message = "条件单已启动";
        else if (command == "stop")
            status = L"23", message = "条件单已暂停";
        else if (command == "delete")
            status = L"26", message = "条件单已删除";
        else
            return OrderRefusal(kBadRequest, "status refused: no command \"" + command + "\"");
        number = OrderId(id);
    } else {
        // This form takes any non-empty text as the new status. Just "26" is special further down,
        // where it removes the order.
        status = TextOf(request[L"status"], L"");
        if (status.empty())
            return OrderRefusal(kBadRequest, "status refused: no \"status\"");
        number = OrderId(request[L"conditionID"]);
    }
    const auto found = number ? m_orders.find(*number) : m_orders.end();
    if (found == m_orders.end() || found->second.user != user)
        return OrderRefusal(kNoOrder, "status refused: no such order of the user");
    if (const auto type = TextMember(request, L"type"); type && !type->empty() && FromUtf8(*type) != found->second.type)
        return OrderRefusal(kWrongType, "status refused: order " + std::to_string(*number) + " is of another type");
    // The answer is filled before the table is touched, because Erase invalidates the iterator
    // that the binding is read from.
    Json::Value answer = Success(message);
    answer[L"bindID"] = std::to_wstring(found->second.bindId);
    answer[L"conditionID"] = std::to_wstring(*number);
    answer[L"status"] = status;
    if (status == L"26") {
        Erase(found);
    } else {
        found->second.status = status;
        found->second.updateMs = Now();
        // Status "22" puts an alarm back into the index, any other status takes it out.
        Changed(found->second);
    }
    return { 200, answer, {} };
}

ConditionReply ConditionBook::Save(const std::string& user, const std::string& id, const std::string& body)
{
    Json::Value request;
    if (!ParseUtf8Json(body, request) || !request.isObject())
        return OrderRefusal(kBadRequest, "save refused: the body is no JSON object");
    const Json::Value& given = request[L"conditionValue"];
    // An explicit null counts as no value: it is refused when an order named in the path is
    // modified, and stored as empty text in a save without a path id.
    const bool hasValue = request.isMember(L"conditionValue") && !given.isNull();
    const std::wstring conditions = given.isString() ? given.asString() : hasValue ? Compact(given) : L"";
    const std::int64_t now = Now();
    if (!id.empty()) {
        const auto number = OrderId(id);
        Held* order = number ? Find(user, *number) : nullptr;
        if (!order)
            return OrderRefusal(kNoOrder, "modify refused: no order \"" + id + "\" of the user");
        if (!hasValue)
            return OrderRefusal(kBadRequest, "modify refused: no \"conditionValue\"");
        // Only the conditions and the update time change; status and type stay, so a paused order
        // is still paused afterwards.
        order->conditionValue = conditions;
        order->updateMs = now;
        Changed(*order);
        Json::Value answer = Success("条件单已修改");
        answer[L"conditionID"] = std::to_wstring(order->id);
        answer[L"order"] = Entry(*order);
        return { 200, answer, {} };
    }
    std::int32_t number = 0;
    if (request.isMember(L"id")) {
        const auto named = OrderId(request[L"id"]);
        if (!named)
            return OrderRefusal(kNoOrder, "save refused: \"id\" names no order");
        // An id in the body that nobody holds is not an error: the order is created under it. One
        // held by another user gets the same message as a missing order; only the note tells them
        // apart.
        const auto held = m_orders.find(*named);
        if (held != m_orders.end() && held->second.user != user)
            return OrderRefusal(kNoOrder, "save refused: order " + std::to_string(*named) + " is another user's");
        number = *named;
    } else {
        // m_nextId stops at INT32_MAX, since stepping past it would overflow; if that last id is
        // held too, the save is refused.
        while (m_nextId < INT32_MAX && m_orders.contains(m_nextId))
            ++m_nextId;
        if (m_orders.contains(m_nextId))
            return OrderRefusal("条件单已满", "save refused: no order id is left");
        number = m_nextId;
    }
    // Must be read before operator[], which creates the order when it is missing.
    const bool added = !m_orders.contains(number);
    Held& order = m_orders[number];
    if (added) {
        order.id = number;
        order.user = user;
        order.createMs = now;
    }
    // Keeps the next id past those used: saving id 50 into an empty book makes the next one 51,
    // even after 50 is deleted. The guard avoids computing INT32_MAX + 1.
    if (number < INT32_MAX)
        m_nextId = std::max(m_nextId, number + 1);
    order.bindId = BindingOf(request);
    order.type = TextOf(request[L"type"], L"");
    // A missing subType keeps the order's present one ("0" on a new order), whereas a missing type
    // or binding is reset to empty or -1.
    order.subType = TextOf(request[L"subType"], order.subType);
    order.status = L"22";
    order.conditionValue = conditions;
    order.updateMs = now;
    Changed(order);
    Json::Value answer = Success(added ? "条件单已添加" : "条件单已修改");
    answer[L"conditionID"] = std::to_wstring(number);
    answer[L"order"] = Entry(order);
    return { 200, answer, {} };
}

ConditionReply ConditionBook::DeleteAll(const std::string& user, const TextPairs& query)
{
    const std::string type = PairValue(query, "type").value_or("");
    if (type.empty())
        return OrderRefusal(kBadRequest, "delete refused: no \"type\"");
    const std::wstring wideType = FromUtf8(type), status = FromUtf8(PairValue(query, "status").value_or(""));
    std::size_t removed = 0;
    for (auto it = m_orders.begin(); it != m_orders.end();) {
        const Held& order = it->second;
        // Taken before Erase, which invalidates the current iterator and the reference to the
        // order; other map iterators stay valid. Finding nothing to delete is still a success.
        const auto next = std::next(it);
        if (order.user == user && order.type == wideType && (status.empty() || order.status == status)) {
            Erase(it);
            ++removed;
        }
        it = next;
    }
    return { 200, Success("条件单已删除"), "deleted " + std::to_string(removed) + " orders of type " + type };
}

// ---- the table ----------------------------------------------------------------------------

Json::Value ConditionBook::Entry(const Held& order) const
{
    Json::Value entry(Json::objectValue);
    entry[L"id"] = order.id;
    entry[L"bindId"] = Json::Value(Json::Int64(order.bindId));
    entry[L"status"] = order.status;
    entry[L"source"] = L"PC";
    entry[L"type"] = order.type;
    entry[L"subType"] = order.subType;
    entry[L"createTime"] = Json::Value(Json::Int64(order.createMs));
    entry[L"updateTime"] = Json::Value(Json::Int64(order.updateMs));
    entry[L"cFlag"] = order.cFlag;
    entry[L"note"] = order.note;
    entry[L"conditionValue"] = order.conditionValue;
    return entry;
}

// Another user's order looks the same as a missing one. The pointer is good only under the
// caller's lock and until that order is erased.
ConditionBook::Held* ConditionBook::Find(const std::string& user, std::int32_t id)
{
    const auto found = m_orders.find(id);
    return found != m_orders.end() && found->second.user == user ? &found->second : nullptr;
}

const ConditionBook::Held* ConditionBook::Find(const std::string& user, std::int32_t id) const
{
    const auto found = m_orders.find(id);
    return found != m_orders.end() && found->second.user == user ? &found->second : nullptr;
}

void ConditionBook::AddOrder(std::int32_t id, std::int64_t bindId, const std::wstring& type, const std::wstring& status,
                             const Json::Value& conditions)
{
    std::lock_guard guard(m_lock);
    // An order already under this id goes first, whoever owns it, so its marks leave the index and
    // no old field, such as the note or owner, carries over.
    if (const auto held = m_orders.find(id); held != m_orders.end())
        Erase(held);
    Held& order = m_orders[id];
    order.id = id;
    order.bindId = bindId;
    order.type = type;
    order.status = status;
    order.createMs = kFixedCreateMs;
    order.updateMs = kFixedUpdateMs;
    order.conditionValue = Compact(conditions);
    Changed(order);
    if (id < INT32_MAX)
        m_nextId = std::max(m_nextId, id + 1);
}

void ConditionBook::SetStopPrice(std::int32_t id, double price)
{
    std::lock_guard guard(m_lock);
    m_stopPrices[id] = price;
}

Json::Value ConditionBook::Order(std::int32_t id) const
{
    std::lock_guard guard(m_lock);
    const auto found = m_orders.find(id);
    return found == m_orders.end() ? Json::Value() : Entry(found->second);
}

// The empty string is a real owner (orders from AddOrder have it), hence the optional to mark a
// missing order.
std::optional<std::string> ConditionBook::OwnerOf(std::int32_t id) const
{
    std::lock_guard guard(m_lock);
    const auto found = m_orders.find(id);
    return found == m_orders.end() ? std::nullopt : std::optional<std::string>(found->second.user);
}

Json::Value ConditionBook::Dump() const
{
    std::lock_guard guard(m_lock);
    Json::Value dump(Json::arrayValue);
    for (const auto& [id, order] : m_orders) {
        Json::Value entry(Json::objectValue);
        entry[L"user"] = Utf8Value(order.user);
        entry[L"id"] = id;
        entry[L"bindId"] = Json::Value(Json::Int64(order.bindId));
        entry[L"type"] = order.type;
        entry[L"subType"] = order.subType;
        entry[L"status"] = order.status;
        entry[L"note"] = order.note;
        entry[L"updateTime"] = Json::Value(Json::Int64(order.updateMs));
        entry[L"conditionValue"] = order.conditionValue;
        dump.append(entry);
    }
    return dump;
}

// ---- alarms -------------------------------------------------------------------------------

std::optional<ConditionBook::Reading> ConditionBook::AlarmOf(const Held& order) const
{
    // The one gate into the index: an order that is not of type "3" or not running has no alarm,
    // so a change of status alone is enough for Changed to drop its marks.
    if (order.type != L"3" || order.status != L"22")
        return std::nullopt;
    Json::Value value;
    if (!ParseUtf8Json(ToUtf8(order.conditionValue), value) || !value.isObject())
        return std::nullopt;
    const Json::Value& stock = value[L"Stock"];
    const Json::Value& list = value[L"ConditionList"];
    if (!stock.isObject() || !list.isArray() || list.empty() || !list[0u].isObject())
        return std::nullopt;
    const std::string vkCode = TextMember(stock, L"VKCode").value_or("");
    const std::string code = TextMember(stock, L"ContractCode").value_or("");
    if (vkCode.empty() && code.empty())
        return std::nullopt;
    // With a lookup set, its answer decides both the contract and the price rate, and no answer
    // means no alarm.
    const auto contract =
        m_contracts ? m_contracts(vkCode, code) : std::optional<AlarmContract>({ vkCode.empty() ? code : vkCode, 1 });
    if (!contract || contract->code.empty())
        return std::nullopt;
    static const std::pair<const wchar_t*, Limit> kLimits[] = {
        { L"PriceUpLimit", PriceUp }, { L"PriceDownLimit", PriceDown }, { L"CurVolUpLimit", CurVol },
        { L"VolumeUpLimit", Volume }, { L"AmountUpLimit", Interest },
    };
    Reading reading { contract->code, std::max(contract->priceRate, 1), {} };
    const Json::Value& conditions = list[0u];
    for (const auto& [name, limit] : kLimits) {
        const Json::Value& condition = conditions[name];
        // Enabled must be a true boolean; 1 or "true" does not switch a limit on. A limit that is
        // off is skipped before its Value is looked at, so a bad value there does no harm.
        if (!condition.isObject() || !condition[L"Enabled"].isBool() || !condition[L"Enabled"].asBool())
            continue;
        // One unreadable threshold on an enabled limit discards the whole alarm, its good limits
        // included.
        if (!IsNumber(condition[L"Value"]))
            return std::nullopt;
        const double threshold = condition[L"Value"].asDouble();
        // Prices are scaled to the integer units of the readings: 35.2 at rate 10 becomes 352.
        // Volumes and open interest are compared as given.
        const double units = limit == PriceUp || limit == PriceDown ? threshold * reading.priceRate : threshold;
        if (!std::isfinite(units) || std::fabs(units) > kMaxUnits)
            return std::nullopt;
        // Rounds because the product can fall just short: 0.29 * 100 is slightly under 29 in
        // doubles, and cutting it off would give 28.
        reading.limits.emplace_back(limit, std::llround(units));
    }
    if (reading.limits.empty())
        return std::nullopt;
    return reading;
}

// Finds the marks by the contract stored in the order, not by reading its conditions again, as
// those may have changed since it was indexed. All limits are searched because one order can have
// a mark in several.
void ConditionBook::Unwatch(const Held& order)
{
    const auto watched = m_watch.find(order.watched);
    if (watched == m_watch.end())
        return;
    bool empty = true;
    for (auto& marks : watched->second.marks) {
        std::erase_if(marks, [&](const Mark& mark) { return mark.id == order.id; });
        empty = empty && marks.empty();
    }
    // A contract without marks is dropped, so WatchedContracts names only contracts that still
    // have an alarm.
    if (empty)
        m_watch.erase(watched);
}

// Must follow each change of type, status or conditionValue, or Check would go on using the old
// marks. Old marks go first, then the order is read afresh, so calling it twice leaves no
// duplicates.
void ConditionBook::Changed(Held& order)
{
    if (!order.watched.empty())
        Unwatch(order);
    order.watched.clear();
    const auto alarm = AlarmOf(order);
    if (!alarm)
        return;
    Watched& watched = m_watch[alarm->contract];
    for (const auto& [limit, units] : alarm->limits) {
        auto& marks = watched.marks[limit];
        const bool falling = limit == PriceDown;
        const auto reachedFirst = [falling](const Mark& a, const Mark& b) {
            return falling ? a.units > b.units : a.units < b.units;
        };
        const Mark mark { units, order.id };
        // Keeps the list sorted, which the early stop in Check depends on: a rising 102 goes
        // between 100 and 105, a falling 99 between 100 and 98. upper_bound places equal
        // thresholds behind those already there, so they fire in the order they were indexed.
        marks.insert(std::upper_bound(marks.begin(), marks.end(), mark, reachedFirst), mark);
    }
    order.watched = alarm->contract;
    // Kept on the order so that Check can print its prices without asking for the contract again.
    order.priceRate = alarm->priceRate;
}

void ConditionBook::Erase(std::map<std::int32_t, Held>::iterator at)
{
    // The marks hold only the id, so they must go before the order does; otherwise a later order
    // under the same id could be fired by them.
    if (!at->second.watched.empty())
        Unwatch(at->second);
    m_orders.erase(at);
}

std::optional<ConditionFiring> ConditionBook::FireLocked(Held& order, const std::string& reason)
{
    Json::Value note(Json::objectValue);
    note[L"text"] = Utf8Value(reason);
    // The status is set before Changed, which sees an order no longer running and takes its marks
    // out. The order itself stays in the table.
    order.status = L"24";
    order.note = Compact(note);
    order.updateMs = Now();
    Changed(order);
    return ConditionFiring { order.user, order.id, reason };
}

std::optional<ConditionFiring> ConditionBook::Fire(std::int32_t id, const std::string& reason)
{
    std::lock_guard guard(m_lock);
    const auto found = m_orders.find(id);
    if (found == m_orders.end())
        return std::nullopt;
    return FireLocked(found->second, reason);
}

std::vector<std::string> ConditionBook::WatchedContracts() const
{
    std::lock_guard guard(m_lock);
    std::vector<std::string> codes;
    codes.reserve(m_watch.size());
    for (const auto& [code, alarms] : m_watch)
        codes.push_back(code);
    // The map is unordered; sorting gives callers a stable order.
    std::sort(codes.begin(), codes.end());
    return codes;
}

std::vector<ConditionFiring> ConditionBook::Check(const std::string& code, const AlarmReading& reading)
{
    // Indexed by Limit, so the order must match the enum; the last price stands twice because it
    // is tested against both the upper and the lower price limit.
    const std::int64_t values[LimitCount] = { reading.last, reading.last, reading.lastVolume, reading.volume,
                                              reading.openInterest };
    std::vector<ConditionFiring> fired;
    std::lock_guard guard(m_lock);
    const auto watched = m_watch.find(code);
    if (watched == m_watch.end())
        return fired;
    // The reached marks first: firing takes the order's marks out of the lists.
    std::vector<std::pair<Limit, Mark>> reached;
    for (std::uint8_t limit = 0; limit < LimitCount; ++limit) {
        const std::int64_t value = values[limit];
        for (const Mark& mark : watched->second.marks[limit]) {
            // Reaching the threshold exactly counts. At a last price of 102, rising marks 100 and
            // 102 are taken and 105 ends the walk; at 99, falling marks 100 and 99 are taken and
            // 98 ends it.
            if (limit == PriceDown ? value > mark.units : value < mark.units)
                break;
            reached.emplace_back(Limit(limit), mark);
        }
    }
    for (const auto& [limit, mark] : reached) {
        const auto found = m_orders.find(mark.id);
        // An order reached on two limits fires on the first.
        if (found == m_orders.end() || found->second.status != L"22")
            continue;
        // Read per order, since each holds the rate its thresholds were scaled with, and both
        // prices in the reason must be shown at that rate.
        const int rate = found->second.priceRate;
        const std::string threshold = std::to_string(mark.units);
        std::string reason;
        switch (limit) {
        case PriceUp:
            reason = "最新价" + PriceText(reading.last, rate) + "达到价格上限" + PriceText(mark.units, rate);
            break;
        case PriceDown:
            reason = "最新价" + PriceText(reading.last, rate) + "达到价格下限" + PriceText(mark.units, rate);
            break;
        case CurVol:
            reason = "现手" + std::to_string(reading.lastVolume) + "达到现手上限" + threshold;
            break;
        case Volume:
            reason = "成交量" + std::to_string(reading.volume) + "达到成交量上限" + threshold;
            break;
        default:
            reason = "持仓量" + std::to_string(reading.openInterest) + "达到持仓上限" + threshold;
            break;
        }
        if (auto firing = FireLocked(found->second, reason))
            fired.push_back(std::move(*firing));
    }
    return fired;
}

}  // namespace sim::cloud
