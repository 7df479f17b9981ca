// The front's control lines ("front ..."), for tests and the demo.
#include <sstream>

#include "common/process.h"
#include "trade/broker_state.h"
#include "trade/front/trade_front.h"

namespace sim::trade::front {

namespace {

bool AllDigits(const std::string& word)
{
    return !word.empty() && word.find_first_not_of("0123456789") == std::string::npos;
}

std::optional<long long> Number(const std::string& word, long long least, long long most)
{
    long long value = 0;
    if (!ParseInteger(word, value) || value < least || value > most)
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<int> TradeFront::FrontNumber(const std::string& word) const
{
    const auto n = Number(word, 1, (long long)m_servers.size());
    return n ? std::optional<int>(int(*n)) : std::nullopt;
}

std::string TradeFront::Control(const std::string& line)
{
    std::vector<std::string> words = SplitWords(line);
    if (words.size() < 2 || words[0] != "front")
        return "front lines: drop, refuse-login, bad-hello, e-frame, big-frame, delay, split, push-m, push-f, push-b";
    const std::string what = words[1];
    words.erase(words.begin(), words.begin() + 2);

    if (what == "drop" || what == "bad-hello") {
        std::optional<int> front;
        if (words.size() > 1 || (words.size() == 1 && !(front = FrontNumber(words[0]))))
            return what + " takes at most a front, 1 to " + std::to_string(m_servers.size());
        if (what == "bad-hello") {
            std::lock_guard guard(m_lock);
            ++m_badHellos[std::size_t(front.value_or(0))];
            return {};
        }
        for (std::size_t i = 0; i < m_servers.size(); ++i)
            if (!front || *front == int(i) + 1)
                m_servers[i]->ForEachConnection([](Connection& c) { c.Close(); });
        std::lock_guard guard(m_lock);
        std::erase_if(m_logins, [&](const auto& entry) { return !front || entry.first.first == *front; });
        return {};
    }
    if (what == "refuse-login") {
        const auto code = words.empty() ? std::nullopt : Number(words[0], -1000000, 1000000);
        if (!code || words.size() < 2)
            return "refuse-login takes CODE TEXT [N] [FRONT]";
        std::size_t textEnd = words.size();
        long long count = 1;
        std::optional<int> front;
        if (textEnd > 3 && AllDigits(words[textEnd - 1]) && AllDigits(words[textEnd - 2])) {
            if (!(front = FrontNumber(words[textEnd - 1])))
                return "refuse-login's front is 1 to " + std::to_string(m_servers.size());
            --textEnd;
        }
        if (textEnd > 2 && AllDigits(words[textEnd - 1])) {
            count = Number(words[textEnd - 1], 0, 1000000).value_or(1000000);
            --textEnd;
        }
        std::lock_guard guard(m_lock);
        m_refusals[std::size_t(front.value_or(0))] = { int(*code), JoinWords(words, 1, textEnd), int(count) };
        return {};
    }
    if (what == "e-frame" || what == "big-frame") {
        long long length = 4089;
        if (what == "e-frame" ? !words.empty()
                              : words.size() > 1 || (words.size() == 1 && !Number(words[0], 0, 65535)))
            return what == "e-frame" ? "e-frame takes nothing" : "big-frame takes a length, 0 to 65535";
        if (!words.empty())
            length = *Number(words[0], 0, 65535);
        const std::size_t reached = SendToKeyed([&](const FrontCipher& cipher) -> std::string {
            if (what == "e-frame")
                return cipher.Frame("E|front fault|", false);
            if (std::size_t(length) > kPayloadMax)
                return std::string { char(length & 0xFF), char(length >> 8 & 0xFF), '\0' };
            // A notice no investor filters out, filled to the length.
            std::string payload = "M|0|||||";
            payload.resize(std::size_t(length), 'x');
            return cipher.Frame(payload, false);
        });
        return reached > 0 ? std::string() : "no connection has said its hello";
    }
    if (what == "delay" || what == "split") {
        const auto value = words.size() == 1 ? Number(words[0], 0, what == "delay" ? 600000 : 4096) : std::nullopt;
        if (!value)
            return what == "delay" ? "delay takes milliseconds, 0 to 600000" : "split takes bytes, 0 (whole) to 4096";
        std::lock_guard guard(m_lock);
        if (what == "delay")
            m_delayMs = int(*value);
        else
            m_split = std::size_t(*value);
        return {};
    }
    if (what == "push-m")
        return PushNotice(words);
    if (what == "push-f")
        return PushActionFailure(words);
    if (what == "push-b")
        return PushTransfer(words);
    return "unknown front line " + what;
}

std::string TradeFront::PushNotice(const std::vector<std::string>& words)
{
    if (words.size() < 2)
        return "push-m takes INVESTOR TEXT";
    int sequence = 0;
    {
        std::lock_guard guard(m_lock);
        sequence = ++m_nextNotice;
    }
    RecordWriter w("M");
    w.Number(sequence).Text(words[0]).Text(words[0]).Raw(ClockText()).Empty().Text(JoinWords(words, 1, words.size()));
    return Push(words[0], w.Done()) > 0 ? std::string() : "no connection is logged in as " + words[0];
}

std::string TradeFront::PushActionFailure(const std::vector<std::string>& words)
{
    const auto code = words.size() >= 3 ? Number(words[1], -1000000, 1000000) : std::nullopt;
    if (!code)
        return "push-f takes ORDERREF CODE TEXT";
    const std::string ref = WireText(words[0]);
    std::optional<std::pair<std::int64_t, OrderTag>> order;
    {
        std::lock_guard guard(m_lock);
        for (const auto& [number, tag] : m_tags)
            if (tag.ref == ref)
                order = { number, tag };
    }
    if (!order)
        return "no order has the reference " + words[0];
    const OrderTag& tag = order->second;
    const std::string number = std::to_string(order->first);
    const std::string& investor = tag.investor;
    RecordWriter w("F");
    w.Text(investor).Empty().Raw(number).Raw(tag.exchange).Raw(tag.instrument).Raw("0").Raw(tag.limitPrice).Raw(tag.ref);
    w.Raw("0").Number(tag.front).Number(tag.session).Raw(tag.userId).Raw(tag.requestId).Raw("0").Raw("0");
    w.Number(*code).Text(JoinWords(words, 2, words.size()));
    return Push(investor, w.Done()) > 0 ? std::string() : "no connection is logged in as " + investor;
}

std::string TradeFront::PushTransfer(const std::vector<std::string>& words)
{
    const auto code = words.size() == 3 ? Number(words[1], 0, 999999999) : std::nullopt;
    double amount = 0;
    if (!code || !ParseFinite(words[2], amount))
        return "push-b takes ACCOUNT CODE AMOUNT";
    char date[16];
    std::snprintf(date, sizeof date, "%08d", ClockDate());
    RecordWriter w("B");
    w.Text(words[0]).Empty(2).Number(*code).Raw(date).Raw(ClockText()).Number(m_broker->TradingDay()).Raw("CNY");
    w.Raw(words[2]);
    return Push(words[0], w.Done()) > 0 ? std::string() : "no connection is logged in as " + words[0];
}

}  // namespace sim::trade::front
