#include "trade/step_server.h"

#include <algorithm>

#include "common/framing.h"
#include "platform/clock.h"
#include "push/json_text.h"
#include "trade/broker_state.h"
#include "trade/step_fields.h"

namespace sim::trade {

namespace {

constexpr const char* kServerName = "trade";

Json::Value Header(int code, const std::string& text, int function, const Json::Value& requestNo, std::size_t count)
{
    Json::Value h(Json::objectValue);
    SetText(h, step::kCode, std::to_string(code));
    SetText(h, step::kText, text);
    SetText(h, step::kFunction, std::to_string(function));
    if (requestNo.isString())
        h[step::kRequest] = requestNo;
    SetText(h, step::kCount, std::to_string(count));
    SetText(h, step::kTotal, std::to_string(count));
    return h;
}

// The function number of a header's "3"; 0 for anything but digits.
int FunctionOf(const Json::Value& header)
{
    const std::string text = TextOf(header, step::kFunction);
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::stoi(text);
}

}  // namespace

StepServer::StepServer(std::shared_ptr<Broker> broker, std::shared_ptr<RequestLog> log, ServerLimits limits)
    : m_broker(std::move(broker)), m_log(std::move(log)), m_server(kServerName, Wire::Step, limits)
{
    m_server.SetLog(m_log);
    m_server.SetHandler([this](Connection& c, const Frame& f, const BodyFields&) { return OnRequest(c, f); });
    m_broker->AddListener(this);
}

StepServer::~StepServer()
{
    m_broker->RemoveListener(this);
    Stop();
}

bool StepServer::Start(std::uint16_t port, std::string* error)
{
    return m_server.Start(port, error);
}

void StepServer::Stop()
{
    m_server.Stop();
    EndRetired(-1);
}

std::optional<Answer> StepServer::OnRequest(Connection& connection, const Frame& frame)
{
    Json::Value body;
    std::string why;
    if (!ParseUtf8Json(frame.body, body, &why)) {
        m_server.Note(connection.Id(), "closing: body is " + why);
        connection.Close();
        return std::nullopt;
    }
    const int id = connection.Id();
    EndRetired(id);
    const Json::Value header = body.isArray() && body.size() > 0 ? body[0u] : Json::Value();
    const int function = FunctionOf(header);
    const Json::Value requestNo = header.isObject() ? header[step::kRequest] : Json::Value();
    if (!body.isArray() || !header.isObject()) {
        Respond(id, function, requestNo, { -1, "请求不是记录数组", {} });
        return std::nullopt;
    }
    for (Json::ArrayIndex i = 1; i < body.size(); ++i)
        if (!body[i].isObject()) {
            Respond(id, function, requestNo, { -1, "第" + std::to_string(i) + "条记录不是对象", {} });
            return std::nullopt;
        }
    const Json::Value record = body.size() > 1 ? body[1u] : Json::Value(Json::objectValue);
    auto reply = [this, id, function, requestNo](const Result& result) { Respond(id, function, requestNo, result); };

    if (function == step::kLogin) {
        const std::string user = TextOf(record, step::kUser);
        m_broker->Login(user, TextOf(record, step::kPassword), [this, id, user, reply](const Result& result) {
            {
                std::lock_guard guard(m_lock);
                if (result.code >= 0)
                    m_users[id] = user;
                else
                    m_users.erase(id);
            }
            reply(result);
        });
        return std::nullopt;
    }
    std::string user;
    {
        std::lock_guard guard(m_lock);
        const auto found = m_users.find(id);
        if (found != m_users.end())
            user = found->second;
    }
    if (user.empty()) {
        Respond(id, function, requestNo, { -1, "请先登录", {} });
        return std::nullopt;
    }
    if (function == step::kInsertOrder)
        m_broker->Insert(user, record, reply);
    else if (function == step::kCancelOrder)
        m_broker->Cancel(user, record, reply);
    else
        m_broker->Query(user, function, record, reply);
    return std::nullopt;
}

void StepServer::Respond(int connection, int function, const Json::Value& requestNo, const Result& result)
{
    Json::Value body(Json::arrayValue);
    body.append(Header(result.code, result.text, function, requestNo, result.records.size()));
    for (const auto& r : result.records)
        body.append(r);
    {
        // Released answers go out under this lock: a later one waits for them here.
        std::lock_guard order(m_answerLock);
        if (m_holdAnswers) {
            m_heldAnswers.emplace_back(connection, Utf8JsonText(body));
            return;
        }
    }
    int delay = 0;
    {
        std::lock_guard guard(m_lock);
        delay = m_delayMs;
    }
    Send(connection, Utf8JsonText(body), std::uint64_t(delay), true);
}

void StepServer::Send(int connection, const std::string& body, std::uint64_t delayMs, bool answer)
{
    std::string frame;
    std::optional<std::uint64_t> stall;
    {
        std::lock_guard guard(m_lock);
        if (answer && m_stallNext) {
            stall = m_stallNext;
            m_stallNext.reset();
        }
        // Frames of a stalled connection wait behind the rest of the cut one, in their order.
        const std::uint64_t now = platform::NowMs();
        if (const auto until = m_stalledUntil.find(connection); until != m_stalledUntil.end()) {
            if (until->second > now)
                delayMs = std::max(delayMs, until->second - now);
            else
                m_stalledUntil.erase(until);
        }
        if (m_fault == Fault::HugeLength) {
            // A length of 2 GiB, and a little of what it announces.
            frame = std::string("\xF0\xFF\xFF\x7F", 4) + "[{\"1\":\"0\"";
        } else if (m_fault == Fault::Garbage) {
            frame = StepFrame("\x01\x02 this is no JSON {");
        } else {
            frame = StepFrame(body);
        }
        m_fault.reset();
        if (stall)
            m_stalledUntil[connection] = now + delayMs + *stall;
    }
    if (stall) {
        const std::size_t half = frame.size() / 2;
        if (delayMs > 0) {
            m_server.SendLater(connection, { frame.substr(0, half) }, delayMs);
        } else if (const auto c = m_server.FindConnection(connection)) {
            c->SendRaw(std::string_view(frame).substr(0, half));
        }
        m_server.SendLater(connection, { frame.substr(half) }, delayMs + *stall);
        return;
    }
    if (delayMs > 0) {
        m_server.SendLater(connection, { std::move(frame) }, delayMs);
        return;
    }
    std::shared_ptr<Connection> c = m_server.FindConnection(connection);
    if (!c)
        return;
    c->SendRaw(frame);
    // A link the server let go of meanwhile must not end here: its end joins its reader, which
    // may wait for the delivery this runs in.
    if (c.use_count() == 1) {
        std::lock_guard guard(m_lock);
        m_retired.push_back(std::move(c));
    }
}

void StepServer::EndRetired(int keep)
{
    std::vector<std::shared_ptr<Connection>> ending;
    {
        std::lock_guard guard(m_lock);
        for (auto& c : m_retired)
            if (c->Id() != keep)
                ending.push_back(std::move(c));
        std::erase(m_retired, nullptr);
    }
}

std::vector<int> StepServer::ConnectionIdsOf(const std::string& user) const
{
    std::vector<int> ids;
    std::lock_guard guard(m_lock);
    for (const auto& [id, name] : m_users)
        if (user.empty() || name == user)
            ids.push_back(id);
    return ids;
}

std::size_t StepServer::ConnectionsOf(const std::string& user) const
{
    std::size_t open = 0;
    for (int id : ConnectionIdsOf(user))
        if (const auto c = m_server.FindConnection(id); c && c->IsOpen())
            ++open;
    return open;
}

void StepServer::Push(const std::string& user, int function, const Json::Value& record, const Json::Value* prior)
{
    const std::vector<int> ids = ConnectionIdsOf(user);
    bool twice = false;
    {
        std::lock_guard guard(m_lock);
        // The switches wait for a push that reaches someone.
        if (ids.empty() || m_pushesOff || m_pushesOffFor.count(user))
            return;
        twice = m_repeat;
        m_repeat = false;
        if (!prior || prior->isNull() || !m_stale)
            prior = nullptr;
        else
            m_stale = false;
    }
    auto bodyOf = [function](const Json::Value& r) {
        Json::Value body(Json::arrayValue);
        body.append(Header(0, {}, function, Json::Value(), 1));
        body.append(r);
        return Utf8JsonText(body);
    };
    const std::string body = bodyOf(record);
    const std::string stale = prior ? bodyOf(*prior) : std::string();
    for (int id : ids) {
        Send(id, body);
        if (twice)
            Send(id, body);
        if (!stale.empty())
            Send(id, stale);
    }
}

void StepServer::OnOrder(const OrderEvent& event)
{
    // A refused order is told in its answer alone; one placed elsewhere may go unpushed.
    if (!event.refused && event.orderPush)
        Push(event.user, step::kOrderPush, event.order, &event.previous);
}

void StepServer::OnTrade(const TradeEvent& event)
{
    Push(event.user, step::kTradePush, event.trade, nullptr);
}

void StepServer::OnExecOrder(const ExecOrderEvent& event)
{
    Push(event.user, step::kExecOrderPush, event.record, nullptr);
}

std::size_t StepServer::Drop(const std::string& user)
{
    std::size_t closed = 0;
    if (user.empty()) {
        m_server.ForEachConnection([&](Connection& c) {
            c.Close();
            ++closed;
        });
        std::lock_guard guard(m_lock);
        m_users.clear();
        return closed;
    }
    for (int id : ConnectionIdsOf(user))
        if (const auto c = m_server.FindConnection(id); c && c->IsOpen()) {
            c->Close();
            ++closed;
        }
    std::lock_guard guard(m_lock);
    std::erase_if(m_users, [&](const auto& entry) { return entry.second == user; });
    return closed;
}

void StepServer::SetPushes(bool on, const std::string& user)
{
    std::lock_guard guard(m_lock);
    if (user.empty()) {
        m_pushesOff = !on;
        m_pushesOffFor.clear();
    } else if (on) {
        m_pushesOffFor.erase(user);
    } else {
        m_pushesOffFor.insert(user);
    }
}

void StepServer::SetDelay(int ms)
{
    std::lock_guard guard(m_lock);
    m_delayMs = std::max(0, ms);
}

void StepServer::HoldAnswers(bool on)
{
    std::lock_guard order(m_answerLock);
    m_holdAnswers = on;
    if (on)
        return;
    int delay = 0;
    {
        std::lock_guard guard(m_lock);
        delay = m_delayMs;
    }
    for (auto& [connection, body] : std::exchange(m_heldAnswers, {}))
        Send(connection, body, std::uint64_t(delay));
}

void StepServer::RepeatNextPush()
{
    std::lock_guard guard(m_lock);
    m_repeat = true;
}

void StepServer::StaleNextPush()
{
    std::lock_guard guard(m_lock);
    m_stale = true;
}

std::size_t StepServer::Inject(const std::string& user, const std::string& body)
{
    std::vector<int> ids;
    if (user.empty())
        m_server.ForEachConnection([&](Connection& c) { ids.push_back(c.Id()); });
    else
        ids = ConnectionIdsOf(user);
    std::size_t sent = 0;
    for (int id : ids)
        if (const auto c = m_server.FindConnection(id); c && c->IsOpen() && c->SendRaw(StepFrame(body)))
            ++sent;
    return sent;
}

void StepServer::FaultNextFrame(Fault fault)
{
    std::lock_guard guard(m_lock);
    m_fault = fault;
}

void StepServer::StallNextAnswer(std::uint64_t ms)
{
    std::lock_guard guard(m_lock);
    m_stallNext = ms;
}

}  // namespace sim::trade
