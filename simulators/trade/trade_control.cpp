#include "trade/trade_control.h"

#include "common/process.h"
#include "push/json_text.h"

#include <cstdio>
#include <limits>
#include <sstream>
#include <vector>

namespace sim::trade {

namespace {

std::optional<long long> Number(const std::string& text)
{
    long long value = 0;
    return ParseInteger(text, value) ? std::optional<long long>(value) : std::nullopt;
}

// The text after the first word of `rest`, spaces trimmed.
std::string AfterFirstWord(const std::string& rest)
{
    const std::size_t space = rest.find(' ');
    if (space == std::string::npos)
        return {};
    const std::size_t start = rest.find_first_not_of(' ', space);
    return start == std::string::npos ? std::string() : rest.substr(start);
}

std::optional<bool> OnOff(const std::string& word)
{
    if (word == "on")
        return true;
    if (word == "off")
        return false;
    return std::nullopt;
}

}  // namespace

TradeControl::TradeControl(std::shared_ptr<Broker> broker, StepServer& wire, std::shared_ptr<market::MarketClock> clock)
    : m_broker(std::move(broker)), m_wire(wire), m_clock(std::move(clock))
{
}

void TradeControl::SetFront(std::function<std::string(const std::string&)> front,
                            std::function<void(const std::string&)> drop)
{
    m_front = std::move(front);
    m_frontDrop = std::move(drop);
}

std::optional<std::string> TradeControl::Handle(const std::string& line, std::string& output)
{
    std::istringstream in(line);
    std::string word;
    in >> word;
    std::string rest;
    std::getline(in >> std::ws, rest);
    const std::vector<std::string> words = SplitWords(rest);

    if (word == "book") {
        if (words.size() != 1)
            return "book takes a user";
        output = m_broker->Book(words[0]);
        return output.empty() ? "unknown user " + words[0] : std::string();
    }
    if (word == "drop") {
        if (words.size() > 1)
            return "drop takes at most a user";
        m_wire.Drop(words.empty() ? std::string() : words[0]);
        if (m_frontDrop)
            m_frontDrop(words.empty() ? std::string() : words[0]);
        return std::string();
    }
    if (word == "refuse-login") {
        const auto code = words.empty() ? std::nullopt : Number(words[0]);
        if (!code || *code < -1000000 || *code > 1000000)
            return "refuse-login takes CODE [TEXT] [N]";
        std::size_t textEnd = words.size();
        long long count = 1;
        if (words.size() > 1) {
            if (const auto n = Number(words.back()); n && words.back().find_first_not_of("0123456789") == std::string::npos) {
                count = *n;
                --textEnd;
            }
        }
        const std::string text = JoinWords(words, 1, textEnd);
        m_broker->RefuseLogins(int(*code), text.empty() ? "登录被拒绝" : text, int(std::min(count, 1000000LL)));
        return std::string();
    }
    if (word == "reject") {
        const auto count = words.empty() ? std::nullopt : Number(words[0]);
        if (!count || *count < 0 || *count > 1000000)
            return "reject takes N [TEXT]";
        const std::string text = JoinWords(words, 1, words.size());
        m_broker->RejectInserts(int(*count), text.empty() ? "资金不足" : text);
        return std::string();
    }
    if (word == "reject-cancel") {
        const auto count = words.empty() ? std::nullopt : Number(words[0]);
        if (!count || *count < 0 || *count > 1000000)
            return "reject-cancel takes N [CODE] [TEXT]";
        long long code = -1;
        std::size_t textFrom = 1;
        if (words.size() > 1)
            if (const auto given = Number(words[1]); given && words[1].find_first_not_of("-0123456789") == std::string::npos) {
                code = *given;
                textFrom = 2;
            }
        // A refusal is a negative code: 0 and above would answer the cancel as accepted.
        if (code >= 0 || code < std::numeric_limits<int>::min())
            return "reject-cancel takes a negative CODE";
        const std::string text = JoinWords(words, textFrom, words.size());
        m_broker->RejectCancels(int(*count), int(code), text.empty() ? "撤单被拒绝" : text);
        return std::string();
    }
    if (word == "hold") {
        const auto on = words.size() == 1 ? OnOff(words[0]) : std::nullopt;
        if (!on)
            return "hold takes on or off";
        m_broker->Hold(*on);
        return std::string();
    }
    if (word == "partial") {
        if (words.size() != 1)
            return "partial takes on, off or a count of lots";
        PartialFills partial;
        if (const auto on = OnOff(words[0])) {
            partial.mode = *on ? PartialFills::Mode::Level : PartialFills::Mode::Off;
        } else if (const auto lots = Number(words[0]); lots && *lots >= 1 && *lots <= 1000000) {
            partial.mode = PartialFills::Mode::Lots;
            partial.lots = int(*lots);
        } else {
            return "partial takes on, off or a count of lots";
        }
        m_broker->SetPartial(partial);
        return std::string();
    }
    if (word == "pushes") {
        const auto on = !words.empty() && words.size() <= 2 ? OnOff(words[0]) : std::nullopt;
        if (!on)
            return "pushes takes on or off and a user";
        m_wire.SetPushes(*on, words.size() == 2 ? words[1] : std::string());
        return std::string();
    }
    if (word == "delay") {
        const auto ms = words.size() == 1 ? Number(words[0]) : std::nullopt;
        if (!ms || *ms < 0 || *ms > 600000)
            return "delay takes milliseconds, 0 to 600000";
        m_wire.SetDelay(int(*ms));
        return std::string();
    }
    if (word == "answers") {
        if (words.size() != 1 || (words[0] != "hold" && words[0] != "release"))
            return "answers takes hold or release";
        m_wire.HoldAnswers(words[0] == "hold");
        return std::string();
    }
    if (word == "repeat-push" || word == "stale-push") {
        if (!words.empty())
            return word + " takes nothing";
        word == "repeat-push" ? m_wire.RepeatNextPush() : m_wire.StaleNextPush();
        return std::string();
    }
    if (word == "inject") {
        if (rest.empty())
            return "inject takes [USER] TEXT";
        if (rest[0] == '[' || rest[0] == '{') {
            m_wire.Inject({}, rest);
            return std::string();
        }
        const std::string text = rest.substr(words[0].size());
        const std::size_t start = text.find_first_not_of(' ');
        if (start == std::string::npos)
            return "inject takes [USER] TEXT";
        m_wire.Inject(words[0], text.substr(start));
        return std::string();
    }
    if (word == "place") {
        const char* usage = "place takes USER ORDER-JSON [no-order-push]";
        std::string json = AfterFirstWord(rest);
        bool orderPush = true;
        const std::string flag = " no-order-push";
        if (json.size() > flag.size() && json.compare(json.size() - flag.size(), flag.size(), flag) == 0) {
            orderPush = false;
            json.resize(json.size() - flag.size());
        }
        Json::Value order;
        if (words.empty() || json.empty())
            return usage;
        if (!ParseUtf8Json(json, order) || !order.isObject())
            return std::string(usage) + ": the order is no JSON object";
        return m_broker->Place(words[0], order, orderPush);
    }
    if (word == "exec-order") {
        const bool withUser = !rest.empty() && rest[0] != '{' && rest[0] != '[';
        const std::string json = withUser ? AfterFirstWord(rest) : rest;
        Json::Value record;
        if (json.empty() || !ParseUtf8Json(json, record) || !record.isObject())
            return "exec-order takes [USER] JSON, an exercise-order object";
        return m_broker->PutExecOrder(withUser ? words[0] : std::string(), record);
    }
    if (word == "time") {
        const auto ms = words.size() == 1 ? Number(words[0]) : std::nullopt;
        if (!ms)
            return "time takes exchange milliseconds since 1970";
        if (m_clock->Mode() != market::ClockMode::Manual)
            return "time sets only a manual clock (--clock manual)";
        m_clock->Set(*ms);
        m_broker->MatchNow();
        return std::string();
    }
    if (word == "price" || word == "limit") {
        if (words.size() != 2)
            return word == "price" ? "price takes CODE PRICE or CODE model" : "limit takes CODE up or CODE down";
        if (word == "limit" && words[1] != "up" && words[1] != "down")
            return "limit takes up or down";
        return word == "price" ? m_broker->FixPrice(words[0], words[1]) : m_broker->FixLimit(words[0], words[1] == "up");
    }
    if (word == "roll") {
        if (!words.empty())
            return "roll takes nothing";
        m_broker->Roll();
        return std::string();
    }
    if (word == "fault") {
        if (words.size() != 1 || (words[0] != "huge-length" && words[0] != "garbage"))
            return "fault takes huge-length or garbage";
        m_wire.FaultNextFrame(words[0] == "garbage" ? StepServer::Fault::Garbage : StepServer::Fault::HugeLength);
        return std::string();
    }
    if (word == "stall-next") {
        const auto ms = words.empty() ? std::optional<long long>(30000) : words.size() == 1 ? Number(words[0]) : std::nullopt;
        if (!ms || *ms < 1 || *ms > 600000)
            return "stall-next takes milliseconds, 1 to 600000 (30000)";
        m_wire.StallNextAnswer(std::uint64_t(*ms));
        return std::string();
    }
    if (word == "front") {
        if (!m_front)
            return "no trade-front listener runs here";
        return m_front(line);
    }
    return std::nullopt;
}

void TradeControl::Answer(const std::string& program, const std::string& line, const std::string& why,
                          const std::string& output)
{
    if (!output.empty())
        std::printf("%s\n", output.c_str());
    if (!why.empty()) {
        std::fprintf(stderr, "%s: %s: %s\n", program.c_str(), line.c_str(), why.c_str());
        std::printf("ERROR %s\n", line.c_str());
    } else {
        std::printf("DONE %s\n", line.c_str());
    }
    std::fflush(stdout);
}

}  // namespace sim::trade
