// The combination positions among an account's cached positions ("63" holding "&"), kept by
// their upper-cased exchange and code so that a trade push asks whether its contract is a leg
// of one without reading every position's texts. The index stands for one state of the cache:
// it is current while the cache's write generation and size are the ones it was built from,
// and is built again from the cache otherwise.
//
// Threads: none of its own; the owner guards it with the cache's lock.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sdk/json/value.h"

namespace Veko::Account {

class CombinationPositionIndex {
public:
    // Whether it was built from the cache at this write generation and size.
    bool IsCurrent(std::uint64_t generation, Json::ArrayIndex size) const
    {
        return m_built && m_generation == generation && m_size == size;
    }
    // Every record of `positions` whose upper-cased code holds "&", by upper-cased exchange.
    void Rebuild(const Json::Value& positions, std::uint64_t generation);
    // Whether a combination of `exchange` holds `code` (both upper-cased): its code contains
    // `code` and is more than twice as long.
    bool HoldsLeg(const std::wstring& exchange, const std::wstring& code) const;

private:
    bool m_built { false };
    std::uint64_t m_generation { 0 };
    Json::ArrayIndex m_size { 0 };
    std::map<std::wstring, std::vector<std::wstring>, std::less<>> m_codesByExchange;
};

}  // namespace Veko::Account
