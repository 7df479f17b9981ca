#include "push/push_server.h"

#include <algorithm>
#include <cstdio>

#include "push/json_text.h"

namespace sim {
namespace {

constexpr std::time_t kOneDay = 24 * 60 * 60;

Json::Value ErrorAnswer(int error)
{
    Json::Value answer(Json::objectValue);
    answer[L"error"] = error;
    return answer;
}

}  // namespace

PushServer::PushServer(std::size_t maxConnections, std::uint64_t lifetimeMs)
    : ScenarioServer("push", Wire::Push, ServerLimits { maxConnections, kPushBodyMax, lifetimeMs }),
      m_now([] { return std::time(nullptr); })
{
    m_server.SetHandler([this](Connection& c, const Frame& f, const BodyFields&) { return Handle(c, f); });
}

PushServer::~PushServer()
{
    Stop();
}

void PushServer::AddUser(PushUser user)
{
    std::lock_guard guard(m_lock);
    const auto same = std::find_if(m_users.begin(), m_users.end(), [&](const PushUser& u) {
        return u.orgcode == user.orgcode && u.userId == user.userId;
    });
    if (same != m_users.end())
        *same = std::move(user);
    else
        m_users.push_back(std::move(user));
}

void PushServer::RemoveUsers(const std::string& orgcode)
{
    std::lock_guard guard(m_lock);
    std::erase_if(m_users, [&](const PushUser& u) { return u.orgcode == orgcode; });
}

void PushServer::SetWallClock(std::function<std::time_t()> now)
{
    std::lock_guard guard(m_lock);
    m_now = std::move(now);
}

std::string PushServer::NowText() const
{
    return LocalTimeText(m_now());
}

std::optional<Answer> PushServer::Handle(Connection& connection, const Frame& frame)
{
    if (frame.flags == 1)
        Note(connection.Id(), "packet type " + std::to_string(frame.type) + " claims a compressed body");
    switch (frame.type) {
    case 0:
        return Answer { 0, {}, {} };
    case 1:
    case 2:
        Subscribe(connection, frame, frame.type == 2);
        return std::nullopt;
    case 5: {
        std::lock_guard guard(m_lock);
        m_subscribers[connection.Id()].privateSub.reset();
        return std::nullopt;
    }
    case 8:
        return Call(connection, frame);
    default:
        Note(connection.Id(), "packet type " + std::to_string(frame.type) + " is not a request");
        return std::nullopt;
    }
}

void PushServer::Subscribe(Connection& connection, const Frame& frame, bool isPrivate)
{
    const char* what = isPrivate ? "private subscription" : "public subscription";
    Json::Value body;
    std::string why;
    if (!ParseUtf8Json(frame.body, body, &why) || !body.isObject()) {
        Note(connection.Id(), std::string(what) + " ignored: " + (why.empty() ? "not a JSON object" : why));
        return;
    }
    std::vector<const wchar_t*> required { L"orgcode" };
    if (isPrivate)
        required.insert(required.end(), { L"user_id", L"auth_token" });
    for (const wchar_t* name : required)
        if (!TextMember(body, name)) {
            Note(connection.Id(), std::string(what) + " ignored: \"" + ToUtf8(name) + "\" missing or not a text");
            return;
        }
    for (const wchar_t* name : { L"method", L"last_msg_id" })
        if (body.isMember(name) && !body[name].isString())
            Note(connection.Id(), std::string(what) + ": \"" + ToUtf8(name) + "\" is not a text");
    PushSubscription sub;
    sub.connection = connection.Id();
    sub.channel.orgcode = *TextMember(body, L"orgcode");
    sub.request = body;
    const std::string method = TextMember(body, L"method").value_or("0");
    const std::string last = TextMember(body, L"last_msg_id").value_or("");

    std::lock_guard guard(m_lock);
    if (isPrivate) {
        sub.channel.userId = *TextMember(body, L"user_id");
        const std::string token = *TextMember(body, L"auth_token");
        const auto user = std::find_if(m_users.begin(), m_users.end(), [&](const PushUser& u) {
            return u.userId == sub.channel.userId && (u.orgcode.empty() || u.orgcode == sub.channel.orgcode);
        });
        if (sub.channel.userId.empty() || user == m_users.end() || user->authToken != token) {
            Note(connection.Id(), "private subscription of user \"" + sub.channel.userId +
                                      "\" refused: no such user or wrong auth_token");
            return;
        }
    }
    auto& slot = m_subscribers[connection.Id()];
    (isPrivate ? slot.privateSub : slot.publicSub) = sub;
    if (method != "1")
        return;
    const std::string now = NowText();
    std::vector<Json::Value> resumed;
    for (const auto& k : m_kept)
        if (k.channel == sub.channel && now < k.expire && k.id > last)
            resumed.push_back(k.pushed);
    if (!resumed.empty())
        SendMessagesLocked(connection, resumed, PushSend { isPrivate ? 2 : 1, true, false });
}

std::optional<Answer> PushServer::Call(Connection& connection, const Frame& frame)
{
    Json::Value body;
    std::string why;
    if (!ParseUtf8Json(frame.body, body, &why) || !body.isObject()) {
        Note(connection.Id(), "function call ignored: " + (why.empty() ? "not a JSON object" : why));
        return std::nullopt;
    }
    Json::Value answer = ErrorAnswer(0);
    if (body.size() == 1 && body.isMember(L"msg_id")) {
        // The full-text query: its parameters are the message id alone.
        const auto id = TextMember(body, L"msg_id");
        if (!id)
            Note(connection.Id(), "full-text query: \"msg_id\" is not a text");
        std::lock_guard guard(m_lock);
        const auto kept = std::find_if(m_kept.begin(), m_kept.end(), [&](const Kept& k) { return id && k.id == *id; });
        if (kept == m_kept.end())
            answer = ErrorAnswer(1);
        else
            answer[L"result"] = kept->full;
    }
    return Answer { 8, Utf8JsonText(answer), {} };
}

std::vector<std::shared_ptr<Connection>> PushServer::SubscribersLocked(const PushChannel& channel)
{
    std::vector<std::shared_ptr<Connection>> out;
    for (auto it = m_subscribers.begin(); it != m_subscribers.end();) {
        auto connection = m_server.FindConnection(it->first);
        if (!connection || !connection->IsOpen()) {
            it = m_subscribers.erase(it);
            continue;
        }
        const auto& sub = channel.IsPrivate() ? it->second.privateSub : it->second.publicSub;
        if (sub && sub->channel == channel)
            out.push_back(std::move(connection));
        ++it;
    }
    return out;
}

void PushServer::SendMessagesLocked(Connection& connection, const std::vector<Json::Value>& messages,
                                    const PushSend& send)
{
    Answer answer { send.type, {}, {} };
    answer.options.compression = send.zlib ? Compression::Zlib : Compression::None;
    if (send.list) {
        Json::Value list(Json::objectValue);
        list[L"msg_list"] = Json::Value(Json::arrayValue);
        for (const auto& m : messages)
            list[L"msg_list"].append(m);
        answer.body = Utf8JsonText(list);
        connection.Push(answer);
        return;
    }
    for (const auto& m : messages) {
        answer.body = Utf8JsonText(m);
        connection.Push(answer);
    }
}

std::vector<std::string> PushServer::Inject(const PushChannel& channel, std::vector<Json::Value> messages,
                                            const PushSend& send)
{
    std::lock_guard guard(m_lock);
    std::vector<std::string> ids;
    std::vector<Json::Value> pushed;
    const std::time_t now = m_now();
    for (auto& m : messages) {
        if (!m.isObject()) {
            Note(0, "injected message is not an object: skipped");
            continue;
        }
        std::string id = TextMember(m, L"msg_id").value_or("");
        if (id.empty())
            id = FixedWidthId(m_nextId++);
        m[L"msg_id"] = FromUtf8(id);
        if (!TextMember(m, L"private"))
            m[L"private"] = channel.IsPrivate() ? L"1" : L"0";
        if (TextMember(m, L"content").value_or("").empty())
            m[L"content"] = FromUtf8("Message " + id);
        if (!TextMember(m, L"expire_time"))
            m[L"expire_time"] = FromUtf8(LocalTimeText(now + kOneDay));
        Kept kept { id, channel, m, m, *TextMember(m, L"expire_time") };
        if (TextMember(m, L"cut") == "1") {
            const std::wstring content = m[L"content"].asString();
            kept.pushed[L"content"] = content.substr(0, std::max<std::size_t>(1, content.size() / 2));
            kept.full[L"cut"] = L"0";
        }
        pushed.push_back(kept.pushed);
        m_kept.push_back(std::move(kept));
        ids.push_back(id);
    }
    if (!pushed.empty())
        for (const auto& connection : SubscribersLocked(channel))
            SendMessagesLocked(*connection, pushed, send);
    return ids;
}

bool PushServer::InjectJson(const Json::Value& injection, std::string* error)
{
    auto fail = [error](const std::string& text) {
        if (error)
            *error = text;
        return false;
    };
    if (!injection.isObject())
        return fail("an injection is a JSON object");
    PushChannel channel;
    const auto orgcode = TextMember(injection, L"orgcode");
    if (!orgcode)
        return fail("an injection needs the text \"orgcode\"");
    channel.orgcode = *orgcode;
    channel.userId = TextMember(injection, L"user_id").value_or("");
    PushSend send;
    send.type = channel.IsPrivate() ? 2 : 1;
    if (injection.isMember(L"type")) {
        if (!injection[L"type"].isIntegral() || injection[L"type"].asInt() < 1 || injection[L"type"].asInt() > 3)
            return fail("\"type\" is 1, 2 or 3");
        send.type = injection[L"type"].asInt();
    }
    send.list = injection[L"list"].isBool() && injection[L"list"].asBool();
    send.zlib = injection[L"zlib"].isBool() && injection[L"zlib"].asBool();
    std::vector<Json::Value> messages = Elements(injection[L"messages"]);
    for (const auto& m : Elements(injection[L"message"]))
        messages.push_back(m);
    if (messages.empty())
        return fail("an injection needs \"message\" or \"messages\"");
    for (const auto& m : messages)
        if (!m.isObject())
            return fail("every message is a JSON object");
    Inject(channel, std::move(messages), send);
    return true;
}

std::size_t PushServer::PushText(const PushChannel& channel, int type, const std::string& body, bool zlib)
{
    std::lock_guard guard(m_lock);
    Answer answer { type, body, {} };
    answer.options.compression = zlib ? Compression::Zlib : Compression::None;
    std::size_t sent = 0;
    for (const auto& connection : SubscribersLocked(channel))
        sent += connection->Push(answer) ? 1 : 0;
    return sent;
}

bool PushServer::LoadScenario(const std::string& text, std::string* error)
{
    auto fail = [error](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    Json::Value root;
    std::string why;
    if (!ParseUtf8Json(text, root, &why) || !root.isObject())
        return fail("scenario: " + (why.empty() ? "not a JSON object" : why));
    for (const auto& u : Elements(root[L"users"])) {
        const auto userId = TextMember(u, L"user_id");
        const auto token = TextMember(u, L"auth_token");
        if (!userId || !token)
            return fail("scenario: a user needs the texts \"user_id\" and \"auth_token\"");
        AddUser({ TextMember(u, L"orgcode").value_or(""), *userId, *token });
    }
    for (const auto& r : Elements(root[L"rules"]))
        if (!AddRule(r, why))
            return fail("scenario: " + why);
    for (const auto& i : Elements(root[L"injections"]))
        if (!InjectJson(i, &why))
            return fail("scenario: " + why);
    return true;
}

std::string PushServer::Control(const std::string& line)
{
    const auto blank = line.find(' ');
    const std::string word = line.substr(0, blank);
    const std::string rest = blank == std::string::npos ? "" : line.substr(blank + 1);
    Json::Value value;
    std::string why;
    if (word == "fault") {
        std::string bytes;
        if (rest == "huge-length")
            bytes = PushHugeLengthFrame();
        else if (rest == "inflate-bomb")
            bytes = PushInflateBombFrame();
        else if (rest == "truncated")
            bytes = PushTruncatedFrame();
        else if (rest == "drop") {
            m_server.ForEachConnection([](Connection& c) { c.Close(); });
            return "connections dropped";
        } else
            return "unknown fault \"" + rest + "\" (huge-length, inflate-bomb, truncated, drop)";
        return "fault sent to " + std::to_string(SendRawToAll(bytes)) + " connections";
    }
    if (word != "inject" && word != "user" && word != "rule")
        return "unknown control line (inject, user, rule, fault, stop)";
    if (!ParseUtf8Json(rest, value, &why))
        return word + ": " + why;
    if (word == "inject")
        return InjectJson(value, &why) ? "injected" : "inject: " + why;
    if (word == "user") {
        const auto userId = TextMember(value, L"user_id");
        const auto token = TextMember(value, L"auth_token");
        if (!userId || !token)
            return "user: needs the texts \"user_id\" and \"auth_token\"";
        AddUser({ TextMember(value, L"orgcode").value_or(""), *userId, *token });
        return "user added";
    }
    return AddRule(value, why) ? "rule added" : "rule: " + why;
}

std::vector<PushSubscription> PushServer::Subscriptions() const
{
    std::lock_guard guard(m_lock);
    std::vector<PushSubscription> all;
    for (const auto& [id, s] : m_subscribers) {
        if (s.publicSub)
            all.push_back(*s.publicSub);
        if (s.privateSub)
            all.push_back(*s.privateSub);
    }
    return all;
}

std::size_t PushServer::SubscriberCount(const PushChannel& channel) const
{
    std::size_t n = 0;
    for (const auto& s : Subscriptions())
        n += s.channel == channel ? 1 : 0;
    return n;
}

std::size_t PushServer::KeptCount() const
{
    std::lock_guard guard(m_lock);
    return m_kept.size();
}

std::string PushHugeLengthFrame()
{
    std::string frame = PushFrame(0, 1, "", false);
    frame[4] = char(0xFF);
    frame[5] = char(0xFF);
    frame[6] = char(0xFF);
    frame[7] = char(0xF0);
    return frame + "{\"msg_type\":\"1\"}";
}

std::string PushInflateBombFrame()
{
    std::string text = "{\"msg_type\":\"1\",\"content\":\"";
    text.append(std::size_t(4) << 20, 'x');
    text += "\"}";
    return PushFrame(0, 1, text, true);
}

std::string PushTruncatedFrame()
{
    const std::string frame = PushFrame(0, 1, "{\"msg_type\":\"1\",\"content\":\"cut short\"}", false);
    return frame.substr(0, frame.size() / 2);
}

}  // namespace sim
