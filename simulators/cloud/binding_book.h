// The trade accounts that cloud users bound: one entry per account and seat group, numbered by
// the server. What the bind and the later changes found of the trade password is kept as
// "match", "mismatch" or "unchecked" (no trade simulator to ask); the password itself is not.
//
// Threads: any; one mutex guards the table.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sdk/json/value.h"

namespace sim::cloud {

struct Binding {
    std::int64_t id { 0 };
    std::string userId;
    std::string account;
    std::string loginType;
    std::string type;           // the account type
    std::string seatGroup;      // the bind's "seatNum"
    std::string seatGroupName;
    std::string pwdCheck;
    int modified { 0 };         // changes accepted after the bind
    bool clientInfo { false };  // the last bind or change carried terminal information
};

class BindingBook {
public:
    // The new binding's id; nullopt when that account is bound on that seat group already.
    std::optional<std::int64_t> Add(Binding binding);
    bool Remove(const std::string& userId, std::int64_t id);
    std::optional<Binding> Find(const std::string& userId, std::int64_t id) const;
    // Changes the user's binding in place; false when there is none.
    bool Change(const std::string& userId, std::int64_t id, const std::function<void(Binding&)>& change);
    // The user's bindings, by id.
    std::vector<Binding> Of(const std::string& userId) const;
    std::vector<Binding> All() const;

    // A list entry as the clients read it.
    static Json::Value Entry(const Binding& binding);
    // The dump's record: the entry with its user, password check and changes.
    static Json::Value Record(const Binding& binding);

private:
    mutable std::mutex m_lock;
    std::map<std::int64_t, Binding> m_bindings;
    std::int64_t m_next { 1001 };
};

}  // namespace sim::cloud
