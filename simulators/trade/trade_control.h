// The trade simulator's control lines, read from standard input by `vksim trade` and by
// `vksim quote --trade-port`:
//   book USER                  a JSON line of the user's orders, trades, positions and fund
//   drop [USER]                closes every link, or that user's trade links (of both wires)
//   refuse-login CODE [TEXT] [N]   the next N logins (1) answer CODE and TEXT
//   reject N [TEXT]            the next N orders are refused with TEXT ("资金不足")
//   reject-cancel N [CODE] [TEXT]   the next N cancels are refused with CODE (-1) and TEXT ("撤单被拒绝")
//   hold on|off                orders rest whatever the market
//   partial on|off|N           a crossing fills a level's volume, all, or N lots a tick
//   pushes on|off [USER]       pushes to everyone, or to that user
//   delay MS                   answers MS late, pushes at once
//   answers hold|release       answers kept until released (then in order), pushes at once
//   repeat-push                the next push twice
//   stale-push                 the next order push, then its prior state
//   inject [USER] TEXT         a raw body to the user's links, or to every link
//   place USER JSON [no-order-push]   an order of USER as if from another terminal (a 6021
//                              record); no 56005 of it with no-order-push
//   exec-order [USER] JSON     keeps an exercise order (replacing the one of its "65") and
//                              pushes it as 56103
//   time MS                    a manual clock's time (exchange milliseconds since 1970)
//   price CODE P|model, limit CODE up|down   a fixed last price
//   roll                       every market on to its next trading day
//   fault huge-length|garbage  the next frame sent is that fault
//   stall-next [MS]            the next answer stops in its middle for MS (30000), the
//                              connection's later frames behind it
//   front ...                  the trade-front listener's own lines
// Each takes effect before it is answered: "DONE <line>" on standard output, or "ERROR <line>"
// there and the reason on standard error.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "market/clock.h"
#include "trade/broker.h"
#include "trade/step_server.h"

namespace sim::trade {

class TradeControl {
public:
    TradeControl(std::shared_ptr<Broker> broker, StepServer& wire, std::shared_ptr<market::MarketClock> clock);

    // The trade-front listener's lines ("front ..."); the result is why a line failed. `drop`
    // closes its links too.
    void SetFront(std::function<std::string(const std::string& line)> front,
                  std::function<void(const std::string& user)> drop = {});

    // Nullopt when the line is none of the trade simulator's; else why it failed (empty when
    // it took effect). Lines to print before the answer go to `output`.
    std::optional<std::string> Handle(const std::string& line, std::string& output);

    // The standard output answer of a handled line, with the reason on standard error.
    static void Answer(const std::string& program, const std::string& line, const std::string& why,
                       const std::string& output);

private:
    std::shared_ptr<Broker> m_broker;
    StepServer& m_wire;
    std::shared_ptr<market::MarketClock> m_clock;
    std::function<std::string(const std::string&)> m_front;
    std::function<void(const std::string&)> m_frontDrop;
};

}  // namespace sim::trade
