#include "notice/notice_server.h"

#include <algorithm>
#include <cstdio>

#include "push/json_text.h"

namespace sim {
namespace {

bool IsListType(int type)
{
    return type == 14 || (type >= 30 && type <= 34);
}

std::string ObjectBody(const Json::Value& notice)
{
    std::string body = Utf8JsonText(notice);
    body.push_back('\0');
    return body;
}

std::string ListBody(const std::vector<Json::Value>& notices)
{
    Json::Value list(Json::arrayValue);
    for (const auto& n : notices)
        list.append(n);
    std::string body(kNoticeListHead, '\0');
    const auto count = std::uint32_t(notices.size());
    for (int i = 0; i < 4; ++i)
        body[std::size_t(i)] = char(count >> (8 * i) & 0xFF);
    body += Utf8JsonText(list);
    body.push_back('\0');
    return body;
}

Answer NoticeAnswer(int type, std::string body, bool zlib)
{
    Answer answer { type, std::move(body), {} };
    answer.options.compression = zlib ? Compression::Zlib : Compression::None;
    return answer;
}

}  // namespace

NoticeServer::NoticeServer(std::size_t maxConnections, std::uint64_t lifetimeMs)
    : ScenarioServer("notice", Wire::Notice, ServerLimits { maxConnections, kNoticeBodyMax, lifetimeMs })
{
    m_server.SetHandler([this](Connection& c, const Frame& f, const BodyFields&) { return Handle(c, f); });
}

NoticeServer::~NoticeServer()
{
    Stop();
}

void NoticeServer::SetLoginSuccess(bool success)
{
    std::lock_guard guard(m_lock);
    m_loginSuccess = success;
}

std::optional<Answer> NoticeServer::Handle(Connection& connection, const Frame& frame)
{
    if (frame.type == 0)
        return Answer { 0, {}, {} };
    if (frame.type != 10 && frame.type != 11) {
        Note(connection.Id(), "frame type " + std::to_string(frame.type) + " is not a request");
        return std::nullopt;
    }
    std::string_view text = frame.body;
    if (text.empty() || text.back() != '\0')
        Note(connection.Id(), "frame type " + std::to_string(frame.type) + " without its closing NUL");
    else
        text.remove_suffix(1);
    if (frame.type == 10)
        return Login(connection, text);
    Query(connection, text);
    return std::nullopt;
}

std::optional<Answer> NoticeServer::Login(Connection& connection, std::string_view text)
{
    Json::Value login;
    std::string why;
    if (!ParseGbkJson(text, login, &why) || !login.isObject()) {
        Note(connection.Id(), "login ignored: " + (why.empty() ? "not a JSON object" : why));
        return std::nullopt;
    }
    for (const wchar_t* name : { L"UserID", L"Token", L"Platform" })
        if (login.isMember(name) && !login[name].isString())
            Note(connection.Id(), "login: \"" + ToUtf8(name) + "\" is not a text");
    std::lock_guard guard(m_lock);
    if (m_loginSuccess) {
        m_loggedIn.insert(connection.Id());
    } else {
        m_loggedIn.erase(connection.Id());
        Note(connection.Id(), "login refused by the scenario");
    }
    Json::Value answer(Json::objectValue);
    answer[L"Success"] = m_loginSuccess;
    return Answer { 10, GbkJsonText(answer), {} };
}

void NoticeServer::Query(Connection& connection, std::string_view text)
{
    Json::Value query;
    std::string why;
    if (!ParseGbkJson(text, query, &why) || !query.isObject()) {
        Note(connection.Id(), "query ignored: " + (why.empty() ? "not a JSON object" : why));
        return;
    }
    if (!query[L"Method"].isIntegral() || (query[L"Method"].asInt() != 2 && query[L"Method"].asInt() != 3)) {
        Note(connection.Id(), "query ignored: \"Method\" is not 2 or 3");
        return;
    }
    const bool resume = query[L"Method"].asInt() == 3;
    const auto last = TextMember(query, L"LastMsgId");
    if (resume && !last) {
        Note(connection.Id(), "query ignored: \"LastMsgId\" missing or not a text");
        return;
    }
    std::lock_guard guard(m_lock);
    if (!m_loggedIn.count(connection.Id())) {
        Note(connection.Id(), "query before a successful login ignored");
        return;
    }
    Json::Value answer(Json::objectValue);
    answer[L"LatestMsgId"] = FromUtf8(m_kept.empty() ? std::string() : m_kept.back().id);
    connection.Push(Answer { 11, GbkJsonText(answer), {} });
    if (!resume) {
        std::vector<Json::Value> all;
        for (const auto& k : m_kept)
            all.push_back(k.notice);
        if (!all.empty() && !connection.Push(NoticeAnswer(14, ListBody(all), false)))
            Note(connection.Id(), "the list of kept notices does not fit a frame");
        return;
    }
    for (const auto& k : m_kept)
        if (k.id > *last)
            connection.Push(NoticeAnswer(12, ObjectBody(k.notice), false));
}

std::vector<std::shared_ptr<Connection>> NoticeServer::LoggedInLocked()
{
    std::vector<std::shared_ptr<Connection>> out;
    for (auto it = m_loggedIn.begin(); it != m_loggedIn.end();) {
        auto connection = m_server.FindConnection(*it);
        if (!connection || !connection->IsOpen()) {
            it = m_loggedIn.erase(it);
            continue;
        }
        out.push_back(std::move(connection));
        ++it;
    }
    return out;
}

std::vector<std::string> NoticeServer::Add(std::vector<Json::Value> notices, const NoticeSend& send)
{
    std::lock_guard guard(m_lock);
    std::vector<std::string> ids;
    std::vector<Json::Value> added;
    for (auto& n : notices) {
        if (!n.isObject()) {
            Note(0, "added notice is not an object: skipped");
            continue;
        }
        std::string id = TextMember(n, L"id").value_or("");
        if (id.empty())
            id = FixedWidthId(m_nextId++);
        n[L"id"] = FromUtf8(id);
        if (TextMember(n, L"title").value_or("").empty())
            n[L"title"] = FromUtf8("Notice " + id);
        if (TextMember(n, L"content").value_or("").empty())
            n[L"content"] = FromUtf8("Notice text " + id);
        m_kept.push_back({ id, n });
        added.push_back(n);
        ids.push_back(id);
    }
    if (added.empty())
        return ids;
    std::vector<Answer> answers;
    if (IsListType(send.type))
        answers.push_back(NoticeAnswer(send.type, ListBody(added), send.zlib));
    else
        for (const auto& n : added)
            answers.push_back(NoticeAnswer(12, ObjectBody(n), send.zlib));
    for (const auto& connection : LoggedInLocked())
        for (const auto& a : answers)
            if (!connection->Push(a))
                Note(connection->Id(), "a notice frame could not be sent (too big or connection gone)");
    return ids;
}

bool NoticeServer::AddJson(const Json::Value& addition, std::string* error)
{
    auto fail = [error](const std::string& text) {
        if (error)
            *error = text;
        return false;
    };
    if (!addition.isObject())
        return fail("an addition is a JSON object");
    NoticeSend send;
    if (addition.isMember(L"type")) {
        const int type = addition[L"type"].isIntegral() ? addition[L"type"].asInt() : -1;
        if (type != 12 && !IsListType(type))
            return fail("\"type\" is 12, 14 or 30 to 34");
        send.type = type;
    }
    send.zlib = addition[L"zlib"].isBool() && addition[L"zlib"].asBool();
    std::vector<Json::Value> notices = Elements(addition[L"notices"]);
    for (const auto& n : Elements(addition[L"notice"]))
        notices.push_back(n);
    if (notices.empty())
        return fail("an addition needs \"notice\" or \"notices\"");
    for (const auto& n : notices)
        if (!n.isObject())
            return fail("every notice is a JSON object");
    Add(std::move(notices), send);
    return true;
}

bool NoticeServer::LoadScenario(const std::string& text, std::string* error)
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
    if (root.isMember(L"login")) {
        if (!root[L"login"].isBool())
            return fail("scenario: \"login\" is true or false");
        SetLoginSuccess(root[L"login"].asBool());
    }
    for (const auto& r : Elements(root[L"rules"]))
        if (!AddRule(r, why))
            return fail("scenario: " + why);
    for (const auto& a : Elements(root[L"notices"]))
        if (!AddJson(a, &why))
            return fail("scenario: " + why);
    return true;
}

std::string NoticeServer::Control(const std::string& line)
{
    const auto blank = line.find(' ');
    const std::string word = line.substr(0, blank);
    const std::string rest = blank == std::string::npos ? "" : line.substr(blank + 1);
    std::string why;
    if (word == "login") {
        if (rest != "true" && rest != "false")
            return "login: true or false";
        SetLoginSuccess(rest == "true");
        return "login answers " + rest;
    }
    if (word == "fault") {
        std::string bytes;
        if (rest == "short-list")
            bytes = NoticeShortListFrame();
        else if (rest == "huge-length")
            bytes = NoticeHugeLengthFrame();
        else if (rest == "inflate-bomb")
            bytes = NoticeInflateBombFrame();
        else if (rest == "path-id") {
            Json::Value n(Json::objectValue);
            n[L"id"] = L"../x";
            Add({ n });
            return "notice \"../x\" sent";
        } else if (rest == "drop") {
            m_server.ForEachConnection([](Connection& c) { c.Close(); });
            return "connections dropped";
        } else
            return "unknown fault \"" + rest + "\" (short-list, huge-length, inflate-bomb, path-id, drop)";
        return "fault sent to " + std::to_string(SendRawToAll(bytes)) + " connections";
    }
    if (word != "notice" && word != "rule")
        return "unknown control line (notice, login, rule, fault, stop)";
    Json::Value value;
    if (!ParseUtf8Json(rest, value, &why))
        return word + ": " + why;
    if (word == "notice")
        return AddJson(value, &why) ? "notice added" : "notice: " + why;
    return AddRule(value, why) ? "rule added" : "rule: " + why;
}

std::size_t NoticeServer::LoggedInCount() const
{
    std::lock_guard guard(m_lock);
    return m_loggedIn.size();
}

std::string NoticeServer::LatestId() const
{
    std::lock_guard guard(m_lock);
    return m_kept.empty() ? std::string() : m_kept.back().id;
}

std::string NoticeObjectFrame(const Json::Value& notice, bool zlib)
{
    return NoticeFrame(12, ObjectBody(notice), zlib);
}

std::string NoticeListFrame(int type, const std::vector<Json::Value>& notices, bool zlib)
{
    return NoticeFrame(type, ListBody(notices), zlib);
}

std::string NoticeShortListFrame()
{
    return NoticeFrame(14, std::string("\x01\x00\x00\x00[]\0", 7), false);
}

std::string NoticeHugeLengthFrame()
{
    std::string frame = NoticeFrame(12, "", false);
    frame[0] = char(0xF0);
    frame[1] = frame[2] = frame[3] = char(0xFF);
    return frame + "{\"id\":\"1\"}";
}

std::string NoticeInflateBombFrame()
{
    std::string text = "{\"id\":\"9999999999\",\"title\":\"bomb\",\"content\":\"";
    text.append(std::size_t(4) << 20, 'x');
    text += "\"}";
    text.push_back('\0');
    return NoticeFrame(12, text, true);
}

}  // namespace sim
