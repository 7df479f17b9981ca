// The cloud server's condition orders (cloud/condition_book.h) over its trade routes, after the
// token check, the orders being the user's of the token:
//   POST, PUT, GET, DELETE  //condition//detail[//ID]      PUT //condition//status[//ID]
//   GET //condition//list, //condition//undonelist, //condition//tempinfo
// Beside `vksim quote`, after every quote round and market line the running price alarms of
// the contracts it moved are checked against the quotes; a firing goes to the message port's
// private channel of the order's user: {"msg_type": "5", "par": "24,ID", "content": reason,
// "msg_id"}.
// Control lines: cloud fire ID (fires now), cloud push STATUS,ID [CONTENT] (a push without a
// change), cloud page-full [off] (every list 20 entries and no total); "cloud dump" gains
// "conditions".
//
// Threads: routes on the HTTP readers, the hook on the quote rounds' and the control lines'
// threads; the book guards itself. The quotes are read without the book's lock.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "cloud/condition_book.h"

namespace sim::trade {
class MarketSource;
}

namespace sim::cloud {

class CloudServer;

class CloudConditions {
public:
    // `quotes` may be null: orders then fire only by "cloud fire".
    CloudConditions(CloudServer& server, std::shared_ptr<trade::MarketSource> quotes);

    ConditionBook& Book() { return m_book; }
    // After a quote round (code empty: every watched contract) or a market line.
    void OnMarket(const std::string& code);

private:
    std::string FireLine(const std::string& rest);
    std::string PushLine(const std::string& rest);
    void Push(const std::string& user, const std::string& status, std::int32_t id, const std::string& content);
    std::optional<AlarmContract> ContractOf(const std::string& vkCode, const std::string& code) const;

    CloudServer& m_server;
    std::shared_ptr<trade::MarketSource> m_quotes;
    ConditionBook m_book;
};

}  // namespace sim::cloud
