#include "info/info_server.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <random>
#include <sstream>
#include <thread>

#include "push/json_text.h"
#include "sdk/json/value.h"

namespace sim::info {

using namespace sim::market;

namespace {

constexpr const char* kJsonType = "application/json;charset=UTF-8";
constexpr const char* kTextType = "text/plain; charset=utf-8";
constexpr const char* kXmlType = "text/xml; charset=utf-8";
constexpr std::uint64_t kSplitPauseMs = 100;
constexpr std::size_t kHugeHeaderBytes = 20480;

std::string RandomText()
{
    std::random_device device;
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 32; ++i)
        text.push_back(kHex[device() % 16]);
    return text;
}

bool Number(const std::string& text, long long low, long long high, long long& out)
{
    if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out = std::stoll(text);
    return out >= low && out <= high;
}

// The JSON content type as sent, without blanks and in one case.
std::string Squeezed(const std::string& text)
{
    std::string out;
    for (const char c : text)
        if (c != ' ' && c != '\t')
            out.push_back(char(std::tolower(std::uint8_t(c))));
    return out;
}

Json::Value Text(const std::string& utf8)
{
    return Json::Value(FromUtf8(utf8));
}

std::string JsonAnswer(int code, const std::string& message, const Json::Value* obj = nullptr)
{
    Json::Value answer(Json::objectValue);
    answer[L"code"] = code;
    answer[L"msg"] = Text(message);
    if (obj)
        answer[L"obj"] = *obj;
    return Utf8JsonText(answer);
}

}  // namespace

InfoServer::InfoServer(std::shared_ptr<MarketModel> model, std::shared_ptr<MarketClock> clock, InfoOptions options)
    : m_model(std::move(model)), m_clock(std::move(clock)), m_options(std::move(options)),
      m_log(m_options.log ? m_options.log : std::make_shared<RequestLog>()),
      m_markets(F10MarketMap(m_model->GetUniverse())), m_news(m_model->GetUniverse(), m_options.seed),
      m_server("info", Wire::Http), m_web(m_options.webRoot)
{
    if (m_options.token.empty())
        m_options.token = RandomText();
    if (m_options.license.empty())
        m_options.license = RandomText();
    m_server.SetLog(m_log);
    m_server.SetHandler([this](Connection& c, const Frame& f, const BodyFields&) { return OnRequest(c, f); });
}

InfoServer::~InfoServer()
{
    Stop();
}

bool InfoServer::Start(std::uint16_t port, std::string* error)
{
    return m_server.Start(port, error);
}

void InfoServer::Stop()
{
    {
        std::lock_guard guard(m_lock);
        m_webStopping = true;
    }
    m_webChanged.notify_all();
    m_server.Stop();
}

std::string InfoServer::WebAddress() const
{
    return "http://127.0.0.1:" + std::to_string(Port()) + WebFiles::kPrefix;
}

std::string InfoServer::NewsAddress() const
{
    return "http://127.0.0.1:" + std::to_string(Port()) + kNewsPath;
}

void InfoServer::Note(int connection, const std::string& text)
{
    m_log->AddNote(m_server.Name(), connection, text);
}

int InfoServer::TradingDayNow(const Contract& contract) const
{
    const Calendar& calendar = m_model->GetCalendar();
    const std::int64_t now = m_clock->NowMs();
    if (const auto day = calendar.TradingDayOf(contract.variety->group, now))
        return *day;
    const int date = DateOfTime(now);
    return calendar.IsTradingDay(date) ? date : calendar.PrevTradingDay(date);
}

// ---- requests -------------------------------------------------------------------------------

std::optional<Answer> InfoServer::OnRequest(Connection& connection, const Frame& frame)
{
    const TextPairs plain { { "Content-Type", kTextType }, { "Connection", "close" } };
    std::string why;
    const auto request = ParseHttpHead(frame.head, &why);
    if (!request)
        return Answer { 0, HttpAnswer("HTTP/1.1", 400, plain, why + "\n"), {} };
    const auto query = QueryPairs(request->query);
    if (!query) {
        Note(connection.Id(), "400: a bad percent escape in the query");
        return Answer { 0, HttpAnswer(request->version, 400, plain, "a bad percent escape in the query\n"), {} };
    }
    if (request->path == kF10Path)
        return SendF10(connection, *request, F10(*request, *query));
    if (request->path == kNewsPath)
        return SendNews(connection, News(*request, *query, frame.body));
    if (WebFiles::Takes(*request))
        return SendWeb(connection, *request);
    Note(connection.Id(), "404: no such path");
    return Answer { 0, HttpAnswer(request->version, 404, plain, "no such path\n"), {} };
}

InfoServer::Reply InfoServer::F10(const HttpRequest& request, const TextPairs& query)
{
    if (request.method != "GET")
        return { 405, "F10 files are fetched with GET\n" };
    long long number = 0;
    const auto market = std::find_if(m_markets.begin(), m_markets.end(), [&](const F10Market& m) {
        return Number(PairValue(query, "market").value_or(""), 1, 65535, number) && m.number == number;
    });
    if (market == m_markets.end())
        return { 404, "no F10 market of that number\n" };
    const auto contract = m_model->GetUniverse().FindContract(PairValue(query, "code").value_or(""));
    if (!contract || contract->market != market->marketId)
        return { 404, "no such instrument in that market\n" };
    std::optional<int> titleCount;
    std::optional<std::size_t> pageChars;
    {
        std::lock_guard guard(m_lock);
        titleCount = m_titles;
        pageChars = m_pageChars;
    }
    const std::vector<std::string> titles = F10Titles(*contract, titleCount);
    const std::string type = PairValue(query, "type").value_or("");
    if (type == "idx")
        return { 200, F10TitlesXml(titles) };
    long long no = 0;
    if (type != "txt")
        return { 404, "unknown type\n" };
    if (!Number(PairValue(query, "no").value_or(""), 1, (long long)titles.size(), no))
        return { 404, "no page of that number\n" };
    return { 200, F10PageXml(F10PageText(*m_model, *contract, titles[std::size_t(no - 1)], TradingDayNow(*contract)),
                             pageChars) };
}

std::optional<Answer> InfoServer::SendF10(Connection& connection, const HttpRequest& request, Reply reply)
{
    Waiting waiting;
    {
        std::lock_guard guard(m_lock);
        waiting.f10 = std::exchange(m_waiting.f10, F10Fault::None);
        waiting.f10Value = m_waiting.f10Value;
    }
    TextPairs headers { { "Content-Type", reply.status == 200 ? kXmlType : kTextType }, { "Connection", "close" } };
    const auto answer = [&](const std::string& bytes) { return Answer { 0, bytes, {} }; };
    if (reply.status >= 400)
        Note(connection.Id(), std::to_string(reply.status) + ": " + reply.body.substr(0, reply.body.find('\n')));
    const std::string whole = HttpAnswer("HTTP/1.0", reply.status, headers, reply.body);
    const std::string head = whole.substr(0, whole.size() - reply.body.size());
    static const char* const kNames[] = { "",      "status", "no-length", "short", "split",
                                          "huge-header", "length", "redirect", "stall", "garbage", "hold" };
    if (waiting.f10 == F10Fault::Hold) {
        // Noted after the bytes went, so that whoever waits for the note finds them sent.
        connection.SendRaw(head + reply.body.substr(0, std::size_t(waiting.f10Value)));
        Note(connection.Id(), "f10 hold on this answer");
        return std::nullopt;
    }
    if (waiting.f10 != F10Fault::None)
        Note(connection.Id(), std::string("f10 ") + kNames[int(waiting.f10)] + " on this answer");
    switch (waiting.f10) {
    case F10Fault::None:
        return answer(whole);
    case F10Fault::Status:
        return answer(HttpAnswer("HTTP/1.0", int(waiting.f10Value), headers, reply.body));
    case F10Fault::Garbage:
        return answer(HttpAnswer("HTTP/1.0", reply.status, headers,
                                 "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Indexes><Index><Title ID=\"1\">合约简介</Index>"));
    case F10Fault::NoLength:
        return answer(HttpAnswer("HTTP/1.0", reply.status, headers, reply.body, false));
    case F10Fault::Short:
        return answer(head + reply.body.substr(0, std::size_t(waiting.f10Value)));
    case F10Fault::Length:
        headers.emplace_back("Content-Length", std::to_string(waiting.f10Value));
        return answer(HttpAnswer("HTTP/1.0", reply.status, headers, reply.body, false));
    case F10Fault::Redirect: {
        const std::string origin = request.path + (request.query.empty() ? "" : "?" + request.query);
        return answer(HttpAnswer("HTTP/1.0", 302,
                                 { { "Location", "http://127.0.0.1:" + std::to_string(Port()) + origin },
                                   { "Content-Type", kTextType },
                                   { "Connection", "close" } },
                                 "moved\n"));
    }
    case F10Fault::Split:
        connection.SendRaw(head);
        m_server.SendLater(connection.Id(), { reply.body }, kSplitPauseMs, true);
        return std::nullopt;
    case F10Fault::HugeHeader:
        connection.SendRaw("HTTP/1.0 200 OK\r\nX-Padding: " + std::string(kHugeHeaderBytes, 'x'));
        return std::nullopt;
    case F10Fault::Stall:
    case F10Fault::Hold:
        return std::nullopt;
    }
    return answer(whole);
}

InfoServer::Reply InfoServer::News(const HttpRequest& request, const TextPairs& query, const std::string& body)
{
    const std::string func = PairValue(query, "func").value_or("");
    const bool tokenOk = PairValue(query, "token") == m_options.token;
    if (request.method == "GET")
        return tokenOk ? Reply { 200, "vksim news service: POST ?func=getInfoList|getInfoDetail|upload&token=T\n" }
                       : Reply { 200, JsonAnswer(401, "无效的令牌") };
    if (func != "getInfoList" && func != "getInfoDetail" && func != "upload")
        return { 404, "unknown function\n" };
    if (!tokenOk)
        return { 200, JsonAnswer(401, "无效的令牌") };
    if (request.method != "POST")
        return { 405, "the news service takes POST and GET\n" };
    if (!HeaderValue(request, "Content-Length"))
        return { 400, "a POST needs a Content-Length\n" };
    const std::string type = HeaderValue(request, "Content-Type").value_or("");
    std::string why;
    if (func == "upload") {
        const auto parts = ParseMultipart(type, body, &why);
        if (!parts)
            return { 400, why + "\n" };
        Json::Value list(Json::arrayValue);
        for (const FormPart& p : *parts) {
            Json::Value part(Json::objectValue);
            part[L"name"] = Text(p.name);
            if (p.fileName)
                part[L"fileName"] = Text(*p.fileName);
            part[L"bytes"] = Json::Value(Json::UInt64(p.body.size()));
            list.append(part);
        }
        Json::Value obj(Json::objectValue);
        obj[L"parts"] = list;
        return { 200, JsonAnswer(0, "成功", &obj) };
    }
    if (Squeezed(type) != "application/json;charset=utf-8")
        return { 400, "Content-Type must be application/json;charset=UTF-8\n" };
    Json::Value value;
    if (!ParseUtf8Json(body, value, &why))
        return { 400, "the body is not JSON: " + why + "\n" };
    if (!value.isObject())
        return { 400, "the body is no JSON object\n" };
    return func == "getInfoList" ? NewsList(value) : NewsDetail(value);
}

InfoServer::Reply InfoServer::NewsList(const Json::Value& body)
{
    const Json::Value& kind = body[L"infoTypeId"];
    const std::string type = kind.isString() ? ToUtf8(kind.asString()) : kind.isIntegral() ? std::to_string(kind.asInt64()) : "";
    std::optional<int> many;
    bool badId = false;
    {
        std::lock_guard guard(m_lock);
        many = std::exchange(m_waiting.many, std::nullopt);
        badId = std::exchange(m_waiting.badId, false);
    }
    Json::Value list(Json::arrayValue);
    for (const NewsItem& item : m_news.List(type, m_clock->NowMs(), many)) {
        Json::Value entry(Json::objectValue);
        entry[L"infoTitle"] = Text(item.title);
        entry[L"infoId"] = Text(badId && list.empty() ? "x" + item.id : item.id);
        entry[L"createTime"] = Text(NewsTimeText(item.timeMs));
        list.append(entry);
    }
    Json::Value obj(Json::objectValue);
    obj[L"list"] = list;
    return { 200, JsonAnswer(0, "成功", &obj) };
}

InfoServer::Reply InfoServer::NewsDetail(const Json::Value& body)
{
    const Json::Value& id = body[L"infoId"];
    const std::string text = id.isString() ? ToUtf8(id.asString()) : id.isIntegral() ? std::to_string(id.asInt64()) : "";
    const auto item = m_news.Find(text, m_clock->NowMs());
    if (!item)
        return { 200, JsonAnswer(404, "资讯不存在") };
    Json::Value obj(Json::objectValue);
    obj[L"content"] = Text(m_news.Content(*item));
    obj[L"infoTitle"] = Text(item->title);
    obj[L"disclaimer"] = Text(NewsStore::Disclaimer());
    obj[L"createTime"] = Text(NewsTimeText(item->timeMs));
    return { 200, JsonAnswer(0, "成功", &obj) };
}

std::optional<Answer> InfoServer::SendNews(Connection& connection, Reply reply)
{
    Waiting waiting;
    {
        std::lock_guard guard(m_lock);
        waiting.news = std::exchange(m_waiting.news, NewsFault::None);
        waiting.newsValue = m_waiting.newsValue;
    }
    const bool json = !reply.body.empty() && reply.body.front() == '{';
    if (reply.status >= 400)
        Note(connection.Id(), std::to_string(reply.status) + ": " + reply.body.substr(0, reply.body.find('\n')));
    const TextPairs headers { { "Content-Type", json ? kJsonType : kTextType }, { "Connection", "close" } };
    static const char* const kNames[] = { "", "status", "garbage", "empty", "close", "delay" };
    if (waiting.news != NewsFault::None)
        Note(connection.Id(), std::string("news ") + kNames[int(waiting.news)] + " on this answer");
    switch (waiting.news) {
    case NewsFault::None:
        break;
    case NewsFault::Status:
        reply.status = int(waiting.newsValue);
        break;
    case NewsFault::Garbage:
        reply.body = "{\"code\":0,\"obj\":{\"list\":[{\"infoTitle\":\"";
        break;
    case NewsFault::Empty:
        reply.body.clear();
        break;
    case NewsFault::Close:
        connection.Close();
        return std::nullopt;
    case NewsFault::Delay:
        m_server.SendLater(connection.Id(), { HttpAnswer("HTTP/1.1", reply.status, headers, reply.body) },
                           std::uint64_t(waiting.newsValue), true);
        return std::nullopt;
    }
    return Answer { 0, HttpAnswer("HTTP/1.1", reply.status, headers, reply.body), {} };
}

// ---- control lines --------------------------------------------------------------------------

bool InfoServer::TakesLine(const std::string& line)
{
    std::istringstream in(line);
    std::string word;
    in >> word;
    return word == "f10" || word == "news" || word == "web";
}

std::string InfoServer::Control(const std::string& line)
{
    std::istringstream in(line);
    std::string kind, word, rest;
    in >> kind >> word;
    std::getline(in >> std::ws, rest);
    if (kind == "f10")
        return ControlF10(word, rest);
    if (kind == "news")
        return ControlNews(word, rest);
    if (kind == "web")
        return ControlWeb(word, rest);
    return "not a line of the information server (f10 ..., news ..., web ...)";
}

std::string InfoServer::ControlF10(const std::string& word, const std::string& rest)
{
    static const std::pair<const char*, F10Fault> kPlain[] = {
        { "no-length", F10Fault::NoLength }, { "split", F10Fault::Split },   { "huge-header", F10Fault::HugeHeader },
        { "redirect", F10Fault::Redirect },  { "stall", F10Fault::Stall },   { "garbage", F10Fault::Garbage }
    };
    long long n = 0;
    std::lock_guard guard(m_lock);
    for (const auto& [name, fault] : kPlain)
        if (word == name) {
            if (!rest.empty())
                return "f10 " + word + " takes nothing more";
            m_waiting.f10 = fault;
            return {};
        }
    if (word == "status" || word == "short" || word == "length" || word == "hold") {
        const bool status = word == "status";
        if (!Number(rest, status ? 100 : 0, status ? 999 : (1LL << 40), n))
            return status ? "f10 status takes a status 100 to 999" : "f10 " + word + " takes a count of bytes";
        m_waiting.f10 = status           ? F10Fault::Status
                        : word == "short" ? F10Fault::Short
                        : word == "hold"  ? F10Fault::Hold
                                          : F10Fault::Length;
        m_waiting.f10Value = n;
        return {};
    }
    if (word == "titles" || word == "page-chars") {
        const bool titles = word == "titles";
        if (rest == "default") {
            titles ? m_titles.reset() : m_pageChars.reset();
            return {};
        }
        if (!Number(rest, 0, titles ? 10000 : 2000000, n))
            return titles ? "f10 titles takes 0 to 10000 or default" : "f10 page-chars takes 0 to 2000000 or default";
        if (titles)
            m_titles = int(n);
        else
            m_pageChars = std::size_t(n);
        return {};
    }
    return "unknown f10 line (status, no-length, short, split, huge-header, length, redirect, stall, garbage, hold, "
           "titles, page-chars)";
}

std::string InfoServer::ControlNews(const std::string& word, const std::string& rest)
{
    long long n = 0;
    if (word == "add") {
        std::istringstream parts(rest);
        std::string type, title;
        parts >> type;
        std::getline(parts >> std::ws, title);
        const bool typeOk = !type.empty() && type.size() <= 16 &&
                            std::all_of(type.begin(), type.end(), [](char c) { return std::isalnum(std::uint8_t(c)); });
        if (!typeOk || title.empty() || !IsUtf8Text(title))
            return "news add takes a type (letters and digits) and a UTF-8 title";
        m_news.Add(type, title, m_clock->NowMs());
        return {};
    }
    std::lock_guard guard(m_lock);
    static const std::pair<const char*, NewsFault> kPlain[] = {
        { "garbage", NewsFault::Garbage }, { "empty", NewsFault::Empty }, { "close", NewsFault::Close }
    };
    for (const auto& [name, fault] : kPlain)
        if (word == name) {
            if (!rest.empty())
                return "news " + word + " takes nothing more";
            m_waiting.news = fault;
            return {};
        }
    if (word == "status" || word == "delay") {
        const bool status = word == "status";
        if (!Number(rest, status ? 100 : 0, status ? 999 : 600000, n))
            return status ? "news status takes a status 100 to 999" : "news delay takes 0 to 600000 ms";
        m_waiting.news = status ? NewsFault::Status : NewsFault::Delay;
        m_waiting.newsValue = n;
        return {};
    }
    if (word == "many") {
        if (!Number(rest, 0, 100000, n))
            return "news many takes 0 to 100000 items";
        m_waiting.many = int(n);
        return {};
    }
    if (word == "bad-id") {
        if (!rest.empty())
            return "news bad-id takes nothing more";
        m_waiting.badId = true;
        return {};
    }
    return "unknown news line (add, status, garbage, empty, close, delay, many, bad-id)";
}

// ---- web pages ------------------------------------------------------------------------------

namespace {

constexpr int kWebSliceMs = 100;

// A file name inside a quoted header value: no quote, backslash or line break can end it.
std::string HeaderSafe(const std::string& name)
{
    std::string out;
    for (const char c : name)
        if (c != '"' && c != '\\' && c != '\r' && c != '\n')
            out.push_back(c);
    return out;
}

}  // namespace

std::optional<Answer> InfoServer::SendWeb(Connection& connection, const HttpRequest& request)
{
    std::optional<int> status;
    long long rate = 0;
    bool stalled = false;
    {
        std::lock_guard guard(m_lock);
        status = std::exchange(m_webStatus, std::nullopt);
        rate = m_webRate;
        stalled = m_webStalled;
    }
    const TextPairs plain { { "Content-Type", kTextType }, { "Connection", "close" } };
    if (status) {
        Note(connection.Id(), "web status " + std::to_string(*status) + " on this answer");
        return Answer { 0, HttpAnswer("HTTP/1.1", *status, plain, "status " + std::to_string(*status) + "\n"), {} };
    }
    const WebFile file = m_web.Answer(request);
    if (file.status != 200) {
        Note(connection.Id(), std::to_string(file.status) + ": " + request.path.substr(0, 200));
        return Answer { 0, HttpAnswer("HTTP/1.1", file.status, plain, file.body), {} };
    }
    TextPairs headers { { "Content-Type", file.contentType }, { "Content-Length", std::to_string(file.length) } };
    if (file.attachment)
        headers.emplace_back("Content-Disposition", "attachment; filename=\"" + HeaderSafe(*file.attachment) + "\"");
    headers.emplace_back("Connection", "close");
    const std::string head = HttpAnswer("HTTP/1.1", 200, headers, "", false);
    if (rate <= 0 && !stalled)
        return Answer { 0, head + file.body, {} };
    if (!connection.SendRaw(head) || !SendSlowly(connection, file.body)) {
        return std::nullopt;
    }
    connection.Close();
    return std::nullopt;
}

bool InfoServer::SendSlowly(Connection& connection, const std::string& body)
{
    std::size_t sent = 0;
    while (sent < body.size()) {
        long long rate = 0;
        {
            std::unique_lock lock(m_lock);
            m_webChanged.wait_for(lock, std::chrono::milliseconds(kWebSliceMs),
                                  [&] { return m_webStopping || !m_webStalled || !connection.IsOpen(); });
            if (m_webStopping)
                return false;
            if (m_webStalled)
                continue;
            rate = m_webRate;
        }
        const std::size_t slice = rate <= 0 ? body.size() - sent
                                            : std::max<std::size_t>(1, std::size_t(rate) * kWebSliceMs / 1000);
        const std::size_t count = std::min(slice, body.size() - sent);
        if (!connection.SendRaw(std::string_view(body).substr(sent, count))) {
            Note(connection.Id(), "web body: " + std::to_string(sent) + " of " + std::to_string(body.size()) + " bytes");
            return false;
        }
        sent += count;
        if (rate > 0 && sent < body.size())
            std::this_thread::sleep_for(std::chrono::milliseconds(kWebSliceMs));
    }
    return true;
}

std::string InfoServer::ControlWeb(const std::string& word, const std::string& rest)
{
    long long n = 0;
    {
        std::lock_guard guard(m_lock);
        if (word == "status") {
            if (!Number(rest, 100, 999, n))
                return "web status takes a status 100 to 999";
            m_webStatus = int(n);
            return {};
        }
        if (word == "rate") {
            if (!Number(rest, 0, 1LL << 32, n))
                return "web rate takes body bytes a second (0: no limit)";
            m_webRate = n;
        } else if (word == "stall" || word == "go") {
            if (!rest.empty())
                return "web " + word + " takes nothing more";
            m_webStalled = word == "stall";
        } else {
            return "unknown web line (status, rate, stall, go)";
        }
    }
    m_webChanged.notify_all();
    return {};
}

}  // namespace sim::info
