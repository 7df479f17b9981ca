// The trade simulator's trade-front listener: one TCP listener on 127.0.0.1 per front, all over
// one Broker, so that the STEP wire and this one share one book, one clock and the broker's
// fault lines. A connection sends its hello and gets "VKTS"; then request records, each
// answered with "A"/"P" records from the broker; once logged in, it is pushed "O" and "T" for
// its investor's orders and fills (whichever wire placed them), "S" for market sessions and
// the day's roll, and "M", "F" and "B" by control line. The wire is in trade/front/front_codec.h,
// the records in trade/front/front_records.h.
//
// Control lines (Control), each answered once in effect:
//   front drop [FRONT]                          closes every connection (of that front)
//   front refuse-login CODE TEXT [N] [FRONT]    the next N logins (1), of that front, fail
//   front bad-hello [FRONT]                     the next hello is answered with another payload
//   front e-frame                               a payload beginning "E" to every keyed link
//   front big-frame [L]                         a header announcing L (4089); up to 4088 a whole
//                                               valid frame of L payload bytes
//   front delay MS                              answers go out MS late, pushes at once
//   front split BYTES                           frames go out in segments (0: whole)
//   front push-m INVESTOR TEXT                  a trading notice
//   front push-f ORDERREF CODE TEXT             a failed order action
//   front push-b ACCOUNT CODE AMOUNT            a bank transfer
// Fronts are counted from 1 in the order of their ports.
//
// Threads: the servers' reader threads read requests and call the broker; answers and pushes
// go out on the broker's delivery (in its order), late answers on the servers' schedulers,
// control lines on the caller's thread. m_lock guards the logins, the orders' front fields and
// the fault switches; it is taken after the broker's delivery and never held while calling a
// broker operation that delivers.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/request_log.h"
#include "common/server.h"
#include "market/clock.h"
#include "trade/broker.h"
#include "trade/front/front_codec.h"
#include "trade/front/front_records.h"

namespace sim::trade::front {

// The time "HH:MM:SS" and the date yyyymmdd of a broker order's or trade's time key.
std::string RecordTime(const Json::Value& record);
std::string RecordDate(const Json::Value& record);

// The error id of what the front itself refuses (the broker's refusals keep their own).
constexpr int kFrontRefusal = -1;

struct FrontSettings {
    // A connection whose hello has not come whole by then is closed.
    std::chrono::milliseconds helloWait { 10000 };
    // Between the segments of a split frame, so that the client reads them apart.
    int segmentPauseMs { 20 };
    ServerLimits limits;
};

class TradeFront : public BrokerListener {
public:
    TradeFront(std::shared_ptr<Broker> broker, std::shared_ptr<market::MarketClock> clock,
               std::shared_ptr<const FrontPrivateKey> key, std::shared_ptr<RequestLog> log, FrontSettings settings = {});
    ~TradeFront() override;
    TradeFront(const TradeFront&) = delete;
    TradeFront& operator=(const TradeFront&) = delete;

    // One front per port (0: any free one), front 1 first; false with `error` when one cannot
    // listen (the others are stopped again).
    bool Start(const std::vector<std::uint16_t>& ports, std::string* error = nullptr);
    void Stop();
    std::vector<std::uint16_t> Ports() const;
    // True once any front's server has stopped.
    bool Done() const;

    // A "front ..." control line, whole; empty when it took effect, else why not.
    std::string Control(const std::string& line);
    // Closes the connections logged in as `user`, or every connection (an empty user): the
    // broker's "drop" acts on this wire too.
    std::size_t Drop(const std::string& user);

    void OnOrder(const OrderEvent& event) override;
    void OnTrade(const TradeEvent& event) override;
    void OnSession(const SessionEvent& event) override;
    void OnRoll(const RollEvent& event) override;

private:
    using Link = std::pair<int, int>;  // front, connection

    struct Login {
        std::string user;         // UTF-8, the broker's
        std::string userGbk;
        int sessionId { 0 };
        std::string productInfo;  // GBK
    };
    // What an order carries on this wire besides the broker's record (GBK texts).
    struct OrderTag {
        std::string investor;  // UTF-8, the broker's user
        int front { 0 };
        int session { 0 };
        std::string ref, userId, requestId { "0" }, forceClose { "0" }, timeCondition { "3" }, gtdDate,
            volumeCondition { "1" }, minVolume { "0" }, contingent { "1" }, stopPrice { "0" }, swap { "0" },
            productInfo, priceType;
        std::string exchange, instrument, limitPrice;
        std::string cancelTime;
        int tradingDay { 0 };
    };
    struct Refusal {
        int code { 0 };
        std::string text;  // UTF-8
        int count { 0 };
    };
    // One request being answered.
    struct Ask {
        Link link;
        int command { 0 };
        int id { 0 };
        std::string accountGbk;  // field 3 of the answer
        std::string user;        // the login's, UTF-8
        RequestRecord record;
    };

    std::optional<Answer> OnFrame(int front, Connection& connection, const Frame& frame);
    void AnswerHello(int front, Connection& connection);
    void OnRequest(const Link& link, RequestRecord record, const std::string& why);

    // Commands (front_answers.cpp).
    void Dispatch(Ask ask);
    void LoginUser(Ask ask, const std::string& why);
    void Logout(const Ask& ask);
    void ChangePassword(const Ask& ask, bool fund);
    void Insert(const Ask& ask);
    void Cancel(const Ask& ask);
    // The day's orders (6019) or trades (6013), filtered as asked.
    void QueryDay(const Ask& ask, bool trades);
    void QueryPositions(const Ask& ask, bool detail);
    void QueryFund(const Ask& ask);
    void QueryMaxVolume(const Ask& ask);
    void QueryRates(const Ask& ask);
    void QueryExchanges(const Ask& ask);
    void QueryInstruments(const Ask& ask);
    void QueryDepth(const Ask& ask);
    void QuerySettlement(const Ask& ask);
    void QueryFixed(const Ask& ask);
    // The broker's answer to `function` for the asking user, taken before it returns.
    Result BrokerQuery(const Ask& ask, int function, const Json::Value& record);

    // Answers and pushes (front_pushes.cpp for the records).
    void Reply(const Ask& ask, const std::vector<std::string>& records);
    void Fail(const Ask& ask, int code, const std::string& text);
    // Records of a list whose last becomes "A"; an empty list is one "A" with empty exchange
    // and instrument fields.
    void ReplyList(const Ask& ask, std::vector<std::string> records);
    std::string OrderPush(const Json::Value& order, const std::string& investor, const OrderTag& tag) const;
    std::string OrderAnswer(const Ask& ask, bool last, const Json::Value& order, const OrderTag& tag) const;
    std::string RefusedOrderPush(const Ask& ask, const std::string& text) const;
    std::string TradePush(const Json::Value& trade, const std::string& investor, const OrderTag& tag) const;
    std::string TradeAnswer(const Ask& ask, bool last, const Json::Value& trade, const OrderTag& tag) const;
    // The order's tag, made for an order of the other wire when this one first sees it.
    OrderTag TagOf(std::int64_t number, const std::string& investor);
    // The tag of an insertion asked on this wire, from its record and its link's login.
    OrderTag RequestTag(const Ask& ask) const;

    // Sends payloads on a link under its key: answers late after "front delay", everything in
    // segments after "front split".
    void Send(const Link& link, const std::vector<std::string>& payloads, bool answer);
    // One record to every logged-in link of `user` (UTF-8), or of everyone for an empty user;
    // the number of links reached.
    std::size_t Push(const std::string& user, const std::string& record);
    std::vector<Link> LoggedIn(const std::string& user);
    std::shared_ptr<Connection> ConnectionOf(const Link& link) const;
    // Raw bytes to every keyed link; the number reached.
    std::size_t SendToKeyed(const std::function<std::string(const FrontCipher&)>& bytes);

    // Control lines (front_control.cpp).
    std::string PushNotice(const std::vector<std::string>& words);
    std::string PushActionFailure(const std::vector<std::string>& words);
    std::string PushTransfer(const std::vector<std::string>& words);
    std::optional<int> FrontNumber(const std::string& word) const;

    // "HH:MM:SS" and HHMMSS of the market clock, and its date yyyymmdd.
    std::string ClockText() const;
    int ClockNumber() const;
    int ClockDate() const;

    const std::shared_ptr<Broker> m_broker;
    const std::shared_ptr<market::MarketClock> m_clock;
    const std::shared_ptr<const FrontPrivateKey> m_key;
    const std::shared_ptr<RequestLog> m_log;
    const FrontSettings m_settings;
    std::vector<std::unique_ptr<Server>> m_servers;  // front N at N - 1

    mutable std::mutex m_lock;
    std::map<Link, Login> m_logins;
    std::map<std::int64_t, OrderTag> m_tags;  // by the broker's order number
    std::vector<Refusal> m_refusals;          // [0] any front, [N] front N
    std::vector<int> m_badHellos;             // as m_refusals
    int m_delayMs { 0 };
    std::size_t m_split { 0 };
    int m_nextSession { 0 };
    int m_nextNotice { 0 };
};

}  // namespace sim::trade::front
