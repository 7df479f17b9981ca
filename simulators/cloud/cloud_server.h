// The operator's cloud server: HTTPS on 127.0.0.1 (common/tls.h) with its message port, an
// in-process push server, beside it. Paths are taken as the clients write them, doubled
// slashes included; B is the cloud broker "VKCLOUD".
//
//   /cert//login, //getCode, //checkRegister, //changePwd, //registerByCode   form POSTs
//     (cloud/cloud_users.h): {"loginUser": {"returnFlag", "loginName", "userId", "token",
//     "rtoken"}}, {"codeImage": {"image", "id"}}, {"checkOTP": {"returnFlag", "userId"}}; a
//     refusal's words stand in "loginName" ("userId" for checkOTP)
//   /trade//PC//B + //registration//detail POST {"mobile"}: {"code": "0", "publicKey"}
//                 + //binding//list[?account=&accountType=&loginType=&seatNum=] GET
//                 + //binding//detail POST (a bind), //binding//detail//ID DELETE and PUT
//     each needs the headers "sid" (a live token) and "uid" (its user), else {"code": "1000"};
//     answers {"code", "msg", "result"...}; a bind's or change's "pwd" (Base64 of an RSA block
//     under the registration's key) is checked against the trade simulator's password when one
//     runs beside ("2" on a mismatch); an account bound on a seat group again: "98"
//   /custom//lastUpdate//info GET, //optional//list GET and POST   need "token", "uid" and
//     "orgNumber" B, else {"retHead": "1000"}; answers {"retHead", "timstamp", "data"}
//   /terms   the registration terms page
//                 + //condition//... the condition orders of cloud/cloud_conditions.h
// Other trade tails come from AddTradeRoute; anything else is a 404 with its reason noted.
//
// Control lines begin with "cloud" (Control); the first group acts on the next answer only:
//   status N | stall | garbage | huge MIB | bad-cert | code CODE MSG | zwsp;
//   delay MS (every answer, until delay 0); captcha, sms PHONE (print the last picture's digits,
//   the phone's SMS code); inject JSON, fault NAME (the push server's); expire-tokens;
//   user PHONE:PASSWORD[:RTOKEN]; dump (one JSON line of users, bindings, blocks and the added
//   members, without a secret); fire ID, push STATUS,ID, page-full (cloud/cloud_conditions.h).
// The request log keeps passwords, codes, tokens and their headers as lengths only.
//
// Threads: the HTTP readers run the handlers; control lines, pushes and market hooks come from
// any thread. The users, bindings and blocks guard themselves; m_lock guards the routes,
// controls, dump members, hooks and the waiting fault. Routes, controls, dump members and hooks
// are called without it.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "cloud/binding_book.h"
#include "cloud/block_backup.h"
#include "cloud/cloud_key.h"
#include "cloud/cloud_users.h"
#include "common/http_message.h"
#include "common/server.h"
#include "common/tls.h"
#include "market/clock.h"
#include "market/model.h"
#include "push/push_server.h"
#include "sdk/json/value.h"

namespace sim::trade {
class Broker;
class MarketSource;
}

namespace sim::cloud {

struct CloudOptions {
    std::vector<UserEntry> users;
    std::shared_ptr<RequestLog> log;  // shared with a server beside it; empty: one of its own
    // Beside `vksim quote`: its market, clock and quotes, and the trade simulator whose
    // passwords the bindings are checked against. None under `vksim cloud`.
    std::shared_ptr<market::MarketModel> model;
    std::shared_ptr<market::MarketClock> clock;
    std::shared_ptr<trade::MarketSource> quotes;
    std::shared_ptr<trade::Broker> broker;
};

// A trade request as a route sees it, after the token check.
struct TradeCall {
    std::string method;
    std::string tail;   // the routed tail
    std::string id;     // what follows the tail's "//"; empty when nothing does
    TextPairs query;
    std::string body;
    CloudUser user;
    std::vector<Binding> bindings;  // the user's
    std::shared_ptr<market::MarketModel> model;  // null under `vksim cloud`
    std::shared_ptr<market::MarketClock> clock;
    std::shared_ptr<trade::MarketSource> quotes;
};

struct TradeAnswer {
    int status { 200 };
    Json::Value body;   // sent as compact UTF-8 JSON
    std::string note;   // for the request log, when not empty
};

using TradeRoute = std::function<TradeAnswer(const TradeCall&)>;
// The rest of a control line after its word; empty when it took effect, else why not. What
// it prints goes to `output`.
using CloudControl = std::function<std::string(const std::string& rest, std::string& output)>;
// After a quote round or a market line; the code a line named, or empty for every contract.
using MarketHook = std::function<void(const std::string& code)>;

class CloudConditions;

class CloudServer {
public:
    static constexpr std::size_t kMaxConnections = 256;

    explicit CloudServer(CloudOptions options = {});
    ~CloudServer();

    bool Start(std::uint16_t port = 0, std::uint16_t msgPort = 0, std::string* error = nullptr);
    void Stop();
    std::uint16_t Port() const { return m_server.Port(); }
    std::uint16_t MsgPort() const { return m_push.Port(); }
    bool Done() const { return m_server.Done(); }
    std::shared_ptr<RequestLog> Log() const { return m_log; }
    PushServer& Push() { return m_push; }
    CloudUsers& Users() { return m_users; }
    // The condition orders (cloud/cloud_conditions.h).
    CloudConditions& Conditions() { return *m_conditions; }
    // The authority's certificate that clients trust; empty before Start.
    std::string CaPem() const;

    // Lines that begin with "cloud" are this server's.
    static bool TakesLine(const std::string& line);
    std::string Control(const std::string& line, std::string& output);
    Json::Value Dump() const;

    // `tail` as the clients write it after /trade//PC//B, without a query; the longest tail that
    // a path begins with wins, when the rest is empty or begins with "//".
    void AddTradeRoute(const std::string& method, const std::string& tail, TradeRoute route);
    // A message on the user's private channel of the message port.
    void PushToUser(const std::string& userId, const Json::Value& message);
    void AddControl(const std::string& word, CloudControl control);
    void AddDumpMember(const std::string& name, std::function<Json::Value()> member);
    void AddMarketHook(MarketHook hook);
    void OnMarket(const std::string& code);

    // The simulated clock's time when there is one, else the wall clock.
    std::int64_t NowUtcMs() const;
    // Local time of NowUtcMs as "%Y%m%d%H%M%S".
    std::string NowText() const;

private:
    enum class Fault { None, Status, Stall, Garbage, Huge, Code, Zwsp };
    enum class Area { Cert, Trade, Custom, Other };
    struct Waiting {
        Fault fault { Fault::None };
        long long value { 0 };
        std::string code;
        std::string message;
    };
    struct Reply {
        int status { 200 };
        std::string body;
        const char* type { "application/json;charset=UTF-8" };
        Area area { Area::Other };
    };
    struct Routed {
        std::string tail;
        TradeRoute route;
    };

    std::optional<Answer> OnRequest(Connection& connection, const Frame& frame);
    Reply Route(int connection, const HttpRequest& request, const std::string& body);
    Reply Cert(int connection, const std::string& form, const std::string& body);
    Reply Trade(int connection, const HttpRequest& request, const std::string& tail, const std::string& body);
    Reply Custom(int connection, const HttpRequest& request, const std::string& tail, const std::string& body);
    std::optional<Answer> Faulted(Connection& connection, const Waiting& waiting, Reply reply);
    void Note(int connection, const std::string& text);

    TradeAnswer Register(const TradeCall& call);
    TradeAnswer ListBindings(const TradeCall& call);
    TradeAnswer Bind(const TradeCall& call);
    TradeAnswer Unbind(const TradeCall& call);
    TradeAnswer ChangeBinding(const TradeCall& call);
    // The clear trade password of a bind's "pwd", or why not.
    std::optional<std::string> OpenPassword(const Json::Value& body, std::string& why) const;
    std::string CheckPassword(const std::string& account, const std::string& password) const;
    std::string ControlFault(const std::string& word, const std::string& rest);

    CloudOptions m_options;
    std::shared_ptr<RequestLog> m_log;
    std::shared_ptr<TlsContext> m_tls;
    std::unique_ptr<CloudKey> m_key;
    CloudUsers m_users;
    BindingBook m_bindings;
    BlockBackup m_blocks;
    Server m_server;
    PushServer m_push;
    std::atomic<long long> m_delayMs { 0 };

    mutable std::mutex m_lock;
    Waiting m_waiting;
    std::map<std::string, std::vector<Routed>> m_routes;  // by method
    std::map<std::string, CloudControl> m_controls;
    std::vector<std::pair<std::string, std::function<Json::Value()>>> m_dumpMembers;
    std::vector<MarketHook> m_marketHooks;
    std::unique_ptr<CloudConditions> m_conditions;
};

}  // namespace sim::cloud
