// The information simulator: one HTTP listener on 127.0.0.1 serving the terminal's F10 pages
// and its news service over the market universe and clock.
//
// F10 (HTTP/1.0 answers, origin form or a proxy's absolute form "GET http://HOST/..."):
//   GET /MsgClient//MsgWebClient.aspx?user=U&license=L&type=idx&subtype=0&market=M&code=C
//     the titles of C (market M is an F10 number of F10MarketMap); type=txt&no=N the page of
//     title N. An unknown market, code, type or title: 404.
// News service (HTTP/1.1 answers, UTF-8 JSON), at /news?func=F&token=T:
//   POST getInfoList {"infoTypeId", ...}  -> {"code":0,"obj":{"list":[{"infoTitle","infoId","createTime"}]}}
//   POST getInfoDetail {"infoId"}         -> {"code":0,"obj":{"content","infoTitle","disclaimer","createTime"}}
//   POST upload (multipart/form-data)      -> {"code":0,"obj":{"parts":[{"name","fileName","bytes"}]}}
//   GET                                    -> a fixed text
//   A wrong token gets {"code":401,"msg":"无效的令牌"}, an unknown id {"code":404,...}, both
//   without "obj"; a JSON POST needs "Content-Type: application/json;charset=UTF-8" and a
//   JSON object body, else 400 with the reason.
// Every request closes its connection once answered. Requests go to the request log with the
// token, the licence and uploaded bytes as their lengths only.
//
// Control lines (Control), each acting on the next answer of its kind unless it says otherwise;
// a later line of a kind replaces one still waiting:
//   f10 status N | no-length | short N (close after N body bytes) | split (the head alone in its
//   own segment, the body 100 ms later) | huge-header (20 KiB of head without an end, then
//   nothing) | length N (announce N) | redirect (302 to the same address) | stall (answer
//   nothing) | garbage (XML that does not parse) | hold N (the head and N body bytes, then
//   nothing more with the connection open, noted once they went);
//   standing: f10 titles N|default, f10 page-chars N|default;
//   news add TYPE TITLE (a new first item of TYPE, at once) | status N | garbage | empty (an
//   empty body) | close (close unanswered) | delay MS; for the next list: many N (N made items)
//   | bad-id (its first item's "infoId" no number);
//   web status N (the next page's answer) | rate N (standing: body bytes a second, 0 without a
//   limit) | stall (standing: every page's body, those under way included, waits) | go.
// Pages (info/web_files.h) under /web/, HTTP/1.1 answers that close their connection; a body
// sent slowly notes "web body: N of M bytes" when its peer went before the end.
//
// Threads: each connection's reader runs the handler; control lines come from any thread. One
// mutex guards the waiting faults and the standing settings; the news store guards itself.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "common/http_message.h"
#include "common/server.h"
#include "info/f10_pages.h"
#include "info/news_store.h"
#include "info/web_files.h"
#include "market/clock.h"
#include "market/model.h"
#include "sdk/json/value.h"

namespace sim::info {

struct InfoOptions {
    std::string token;             // the news service's access token; empty: a random one
    std::string user { "vksim" };  // the F10 settings' [Request] user
    std::string license;           // the F10 settings' [Request] license; empty: a random one
    std::uint64_t seed { 7 };      // the news texts
    std::shared_ptr<RequestLog> log;  // shared with a server beside it; empty: one of its own
    std::string webRoot;              // the pages' folder; empty: "web" beside the program
};

class InfoServer {
public:
    static constexpr const char* kF10Path = "/MsgClient//MsgWebClient.aspx";
    static constexpr const char* kNewsPath = "/news";

    InfoServer(std::shared_ptr<market::MarketModel> model, std::shared_ptr<market::MarketClock> clock,
               InfoOptions options = {});
    ~InfoServer();

    bool Start(std::uint16_t port = 0, std::string* error = nullptr);
    void Stop();
    std::uint16_t Port() const { return m_server.Port(); }
    bool Done() const { return m_server.Done(); }

    std::shared_ptr<RequestLog> Log() const { return m_log; }
    const std::string& Token() const { return m_options.token; }
    const std::string& User() const { return m_options.user; }
    const std::string& License() const { return m_options.license; }
    const std::vector<F10Market>& F10Markets() const { return m_markets; }
    // "http://127.0.0.1:PORT/news"
    std::string NewsAddress() const;

    // "http://127.0.0.1:PORT/web/"
    std::string WebAddress() const;
    const WebFiles& Web() const { return m_web; }

    // Lines that begin with "f10", "news" or "web" are this server's.
    static bool TakesLine(const std::string& line);
    // Empty when the line took effect, else why not.
    std::string Control(const std::string& line);

private:
    enum class F10Fault { None, Status, NoLength, Short, Split, HugeHeader, Length, Redirect, Stall, Garbage, Hold };
    enum class NewsFault { None, Status, Garbage, Empty, Close, Delay };
    struct Waiting {
        F10Fault f10 { F10Fault::None };
        long long f10Value { 0 };
        NewsFault news { NewsFault::None };
        long long newsValue { 0 };
        std::optional<int> many;
        bool badId { false };
    };
    struct Reply {
        int status { 200 };
        std::string body;
    };

    std::optional<Answer> OnRequest(Connection& connection, const Frame& frame);
    Reply F10(const HttpRequest& request, const TextPairs& query);
    Reply News(const HttpRequest& request, const TextPairs& query, const std::string& body);
    Reply NewsList(const Json::Value& body);
    Reply NewsDetail(const Json::Value& body);
    std::optional<Answer> SendF10(Connection& connection, const HttpRequest& request, Reply reply);
    std::optional<Answer> SendNews(Connection& connection, Reply reply);
    std::string ControlF10(const std::string& word, const std::string& rest);
    std::string ControlNews(const std::string& word, const std::string& rest);
    std::string ControlWeb(const std::string& word, const std::string& rest);
    std::optional<Answer> SendWeb(Connection& connection, const HttpRequest& request);
    // The body at the standing rate, waiting while stalled; false when the peer went.
    bool SendSlowly(Connection& connection, const std::string& body);
    int TradingDayNow(const market::Contract& contract) const;
    void Note(int connection, const std::string& text);

    std::shared_ptr<market::MarketModel> m_model;
    std::shared_ptr<market::MarketClock> m_clock;
    InfoOptions m_options;
    std::shared_ptr<RequestLog> m_log;
    std::vector<F10Market> m_markets;
    NewsStore m_news;
    Server m_server;

    std::mutex m_lock;
    Waiting m_waiting;
    std::optional<int> m_titles;
    std::optional<std::size_t> m_pageChars;
    WebFiles m_web;
    std::optional<int> m_webStatus;
    long long m_webRate { 0 };
    bool m_webStalled { false };
    bool m_webStopping { false };
    std::condition_variable m_webChanged;
};

}  // namespace sim::info
