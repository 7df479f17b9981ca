/*
 * Produces news from arithmetic instead of storage: time is cut into slots of fixed length per
 * kind, and a made item's time, id and title follow from the kind, the slot, the seed and the
 * universe's names. List turns the clock into slots and Find turns an id back into its slot, and
 * both build the item through Made, so a listed item and its detail agree. Items from Add are
 * stored, and the mutex covers them and their id counter. The name lists are filled in the
 * constructor and only read afterwards, so Made runs without the lock.
 */
#include "info/news_store.h"

#include <algorithm>
#include <cstdio>

#include "info/f10_pages.h"
#include "market/calendar.h"

namespace sim::info {

using namespace sim::market;

namespace {

constexpr const char* kFlashActions[] = { "日内走强", "震荡回落", "增仓上行", "减仓下行",
                                          "窄幅震荡", "午后拉升", "冲高回落", "探底回升" };
constexpr const char* kNoticeTopics[] = { "调整交易保证金比例", "调整涨跌停板幅度", "节假日期间交易安排",
                                          "调整交易手续费标准", "加强市场风险控制" };
constexpr const char* kReviewKinds[] = { "早评", "午评", "周评", "策略" };
constexpr const char* kReviewViews[] = { "多头氛围渐浓", "短线或有回调", "区间震荡为主", "关注下方支撑", "供需格局偏紧" };

template <std::size_t N>
const char* Pick(const char* const (&list)[N], std::uint64_t draw)
{
    return list[draw % N];
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    // Rounds down for a positive b: C++ division truncates toward zero, so a time of -1 ms with a
    // three-minute interval gives slot -1, not 0.
    return a / b - (a % b < 0 ? 1 : 0);
}

}  // namespace

NewsStore::NewsStore(const Universe& universe, std::uint64_t seed) : m_seed(seed)
{
    for (const Variety& v : universe.varieties) {
        if (!IsDatedFlag(v.group.flag) || v.name.empty())
            continue;
        m_varieties.push_back(v.name);
        // Each exchange name is kept once, so an exchange with many varieties is not drawn more
        // often than one with few.
        if (const Market* m = universe.FindMarket(v.market);
            m && std::find(m_exchanges.begin(), m_exchanges.end(), m->name) == m_exchanges.end())
            m_exchanges.push_back(m->name);
    }
    // Made takes a draw modulo the size of these lists, so neither may stay empty.
    if (m_varieties.empty())
        m_varieties.push_back("商品");
    if (m_exchanges.empty())
        m_exchanges.push_back("交易所");
}

const NewsStore::Kind* NewsStore::KindOf(const std::string& type)
{
    // The id ranges must stay disjoint and below the first added id: 1000000000 to 1499999999,
    // 1500000000 to 1749999999, and 1750000000 to 1999999999.
    static const Kind kKinds[] = { { "024", 3 * kMinuteMs, 1000000000, 500000000, 40 },
                                   { "001", 60 * kMinuteMs, 1500000000, 250000000, 20 },
                                   { "002", 30 * kMinuteMs, 1750000000, 250000000, 20 } };
    for (const Kind& k : kKinds)
        if (type == k.type)
            return &k;
    return nullptr;
}

bool NewsStore::IsMadeKind(const std::string& type)
{
    return KindOf(type) != nullptr;
}

const char* NewsStore::Disclaimer()
{
    return "本资讯由模拟服务生成，仅供测试与演示，不构成任何投资建议。";
}

std::uint64_t NewsStore::Draw(const std::string& type, std::int64_t slot, int what) const
{
    // A hash of its arguments and the seed, with wrapping unsigned arithmetic and no state, so
    // repeated requests get the same words. `what` separates the draws within one item. Changing a
    // constant here changes the titles behind ids already handed out.
    std::uint64_t z = m_seed * 0x9E3779B97F4A7C15ULL ^ std::uint64_t(slot) * 0xBF58476D1CE4E5B9ULL ^
                      std::uint64_t(what + 1) * 0x94D049BB133111EBULL;
    for (const char c : type)
        z = (z ^ std::uint8_t(c)) * 0x100000001B3ULL;
    z ^= z >> 31;
    z *= 0xD6E8FEB86659FD93ULL;
    return z ^ (z >> 32);
}

NewsItem NewsStore::Made(const Kind& kind, std::int64_t slot) const
{
    NewsItem item;
    item.type = kind.type;
    // Slot 480 of "001" is 480 hours after 1970 began, so the item is dated 1970-01-21 00:00:00
    // and has id 1500000480.
    item.timeMs = slot * kind.intervalMs;
    item.id = std::to_string(kind.firstId + slot);
    const std::string variety = m_varieties[Draw(item.type, slot, 0) % m_varieties.size()];
    if (item.type == "024") {
        item.title = variety + "期货" + Pick(kFlashActions, Draw(item.type, slot, 1));
    } else if (item.type == "001") {
        item.title = m_exchanges[Draw(item.type, slot, 2) % m_exchanges.size()] + "发布关于" + variety + "期货" +
                     Pick(kNoticeTopics, Draw(item.type, slot, 1)) + "的通知";
    } else {
        item.title = variety + "期货" + Pick(kReviewKinds, Draw(item.type, slot, 1)) + "：" +
                     Pick(kReviewViews, Draw(item.type, slot, 2));
    }
    return item;
}

std::vector<NewsItem> NewsStore::List(const std::string& type, std::int64_t nowMs, std::optional<int> count) const
{
    std::vector<NewsItem> items;
    {
        // The inner block releases the lock before the made items are built. Walking backwards
        // gives newest first, as Add appends.
        std::lock_guard guard(m_lock);
        for (auto it = m_added.rbegin(); it != m_added.rend(); ++it)
            if (it->type == type)
                items.push_back(*it);
    }
    const Kind* kind = KindOf(type);
    if (!kind)
        return items;
    // At 400000 ms, "024" has last slot 2 (360000 ms), so the list ends after slots 2, 1 and 0
    // even though 40 are wanted.
    const std::int64_t last = FloorDiv(nowMs, kind->intervalMs);
    // A negative count acts as zero and leaves just the added items.
    const int made = std::max(0, count.value_or(kind->count));
    // Ids stay within their kind's range: slots before 1970 are not made.
    for (int i = 0; i < made && last - i >= 0 && last - i < kind->ids; ++i)
        items.push_back(Made(*kind, last - i));
    return items;
}

std::optional<NewsItem> NewsStore::Find(const std::string& id, std::int64_t nowMs) const
{
    // With digits only and at most 12 of them, std::stoll below can neither throw nor overflow.
    if (id.empty() || id.size() > 12 || id.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const std::int64_t number = std::stoll(id);
    {
        // Comparing with the number written out again lets an id with leading zeros match too.
        std::lock_guard guard(m_lock);
        for (const NewsItem& item : m_added)
            if (item.id == std::to_string(number))
                return item;
    }
    for (const char* type : { "024", "001", "002" }) {
        const Kind* kind = KindOf(type);
        const std::int64_t slot = number - kind->firstId;
        // A slot still ahead of the clock is not found, which matches what List shows at the same
        // time.
        if (slot >= 0 && slot < kind->ids && slot * kind->intervalMs <= nowMs)
            return Made(*kind, slot);
    }
    return std::nullopt;
}

NewsItem NewsStore::Add(const std::string& type, const std::string& title, std::int64_t nowMs)
{
    // Taking the id and appending under one lock keeps m_added in ascending id order.
    std::lock_guard guard(m_lock);
    NewsItem item { std::to_string(m_nextId++), type, title, nowMs };
    m_added.push_back(item);
    return item;
}

std::string NewsStore::Content(const NewsItem& item) const
{
    // Titles can be free text from Add, so they are escaped before they go into the markup.
    return "<h3>" + MarkupEscape(item.title) + "</h3><p>" + MarkupEscape(NewsTimeText(item.timeMs)) +
           "，" + MarkupEscape(item.title) + "。市场人士表示，后市仍需关注宏观数据与现货成交情况。</p>"
           "<p>（模拟资讯）</p>";
}

std::string NewsTimeText(std::int64_t ms)
{
    // Subtracting the date's own midnight leaves 0 to 86399999 ms, before 1970 as well. 90061000
    // ms is 1970-01-02 with 3661 seconds left, hence 01:01:01.
    const int date = DateOfTime(ms);
    const std::int64_t inDay = ms - TimeOf(date, 0);
    const int seconds = int(inDay / 1000);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", date / 10000, date / 100 % 100, date % 100,
                  seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

}  // namespace sim::info
