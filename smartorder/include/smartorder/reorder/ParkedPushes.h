// ParkedPushes: order pushes that reached the chase engine before the insert answer that binds
// their order id to a re-order, kept per account and order id in arrival order until that
// answer replays them. A push is parked only while its account has an insert still waiting for
// its order id, and a parked push goes after a minute, so pushes of orders no re-order sent
// (manual trading on the same account) never pile up.
//
// Threads: any; one mutex, held only inside each operation.
#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "sdk/json/value.h"

namespace Veko::AutoOrder {

class ParkedPushes {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds KeptFor { 60 };

    // Parks the push unless no insert of the account waits for its order id; false then.
    // Pushes parked longer than KeptFor go first.
    bool Park(const Json::Value& account, const std::wstring& orderId, const Json::Value& push,
              bool insertPending, Clock::time_point now);
    // The order's parked pushes in arrival order, taken out; those past KeptFor are dropped.
    std::vector<Json::Value> Take(const Json::Value& account, const std::wstring& orderId, Clock::time_point now);
    // Parked pushes of every order.
    std::size_t Size() const;

private:
    void DropExpired(Clock::time_point now);

    struct Parked {
        Clock::time_point at;
        Json::Value push;
    };
    using Key = std::pair<Json::Value, std::wstring>;
    mutable std::mutex m_lock;
    std::map<Key, std::vector<Parked>> m_pushes;
    std::size_t m_count { 0 };
};

}  // namespace Veko::AutoOrder
