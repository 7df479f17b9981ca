// The news the simulated news service lists and shows. Each kind ("infoTypeId") has items at
// fixed times of the market clock: "024" (快讯) every three minutes, "001" (要闻) every hour,
// "002" (期货) every half hour; a list holds the latest ones at or before the clock, newest
// first, and the items added by hand before them. An item's id is a decimal text, the same for
// the same kind and time whatever the order of the requests, and unique in the server:
//   024: 1000000000 + slot, 001: 1500000000 + slot, 002: 1750000000 + slot (slot = time /
//   interval), added items 2000000001 on.
// Titles and articles are made from the universe's variety and exchange names and the seed.
//
// Any thread may call; one mutex guards the added items.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "market/universe.h"

namespace sim::info {

struct NewsItem {
    std::string id;
    std::string type;
    std::string title;     // UTF-8
    std::int64_t timeMs { 0 };
};

class NewsStore {
public:
    NewsStore(const market::Universe& universe, std::uint64_t seed);

    // The added items of the kind, newest first, then `count` made ones (40 of "024" and 20 of
    // the others by default); nothing for a kind that is none of the three and has no added item.
    std::vector<NewsItem> List(const std::string& type, std::int64_t nowMs, std::optional<int> count = std::nullopt) const;
    // An item by its id, if it exists by `nowMs`.
    std::optional<NewsItem> Find(const std::string& id, std::int64_t nowMs) const;
    NewsItem Add(const std::string& type, const std::string& title, std::int64_t nowMs);

    // The article: an HTML fragment naming the item's title.
    std::string Content(const NewsItem& item) const;

    static bool IsMadeKind(const std::string& type);
    static const char* Disclaimer();

private:
    struct Kind {
        const char* type;
        std::int64_t intervalMs;
        std::int64_t firstId;
        std::int64_t ids;  // how many ids from the first are the kind's
        int count;
    };
    static const Kind* KindOf(const std::string& type);
    NewsItem Made(const Kind& kind, std::int64_t slot) const;
    std::uint64_t Draw(const std::string& type, std::int64_t slot, int what) const;

    std::vector<std::string> m_varieties;  // names of the futures varieties
    std::vector<std::string> m_exchanges;  // names of their markets
    std::uint64_t m_seed;

    mutable std::mutex m_lock;
    std::vector<NewsItem> m_added;         // oldest first
    std::int64_t m_nextId { 2000000001 };
};

// "yyyy-mm-dd hh:mm:ss" of an exchange time.
std::string NewsTimeText(std::int64_t ms);

}  // namespace sim::info
