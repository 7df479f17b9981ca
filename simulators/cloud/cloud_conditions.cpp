#include "cloud/cloud_conditions.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "cloud/cloud_server.h"
#include "common/process.h"
#include "push/json_text.h"
#include "trade/market_source.h"

namespace sim::cloud {
namespace {

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

// What a push of that status says when the line gives nothing.
std::string StatusWords(const std::string& status)
{
    if (status == "22")
        return "条件单已启动";
    if (status == "23")
        return "条件单已暂停";
    if (status == "26")
        return "条件单已删除";
    return "条件单已触发";
}

}  // namespace

CloudConditions::CloudConditions(CloudServer& server, std::shared_ptr<trade::MarketSource> quotes)
    : m_server(server), m_quotes(std::move(quotes))
{
    m_book.SetClock([&server] { return server.NowUtcMs(); });
    if (m_quotes)
        m_book.SetContracts([this](const std::string& vk, const std::string& code) { return ContractOf(vk, code); });
    auto route = [this](const TradeCall& call) {
        const std::string path = call.tail + (call.id.empty() ? "" : "//" + call.id);
        ConditionReply reply = m_book.Handle(call.user.userId, call.method, path, call.query, call.body);
        return TradeAnswer { reply.status, std::move(reply.body), std::move(reply.note) };
    };
    for (const char* method : { "POST", "PUT", "GET", "DELETE" })
        server.AddTradeRoute(method, "//condition//detail", route);
    server.AddTradeRoute("PUT", "//condition//status", route);
    for (const char* tail : { "//condition//list", "//condition//undonelist", "//condition//tempinfo" })
        server.AddTradeRoute("GET", tail, route);
    server.AddControl("fire", [this](const std::string& rest, std::string&) { return FireLine(rest); });
    server.AddControl("push", [this](const std::string& rest, std::string&) { return PushLine(rest); });
    server.AddControl("page-full", [this](const std::string& rest, std::string&) {
        if (!rest.empty() && rest != "off")
            return std::string("page-full takes nothing or \"off\"");
        m_book.SetPageFull(rest.empty());
        return std::string();
    });
    server.AddDumpMember("conditions", [this] { return m_book.Dump(); });
    server.AddMarketHook([this](const std::string& code) { OnMarket(code); });
}

std::optional<AlarmContract> CloudConditions::ContractOf(const std::string& vkCode, const std::string& code) const
{
    const auto& universe = m_quotes->GetUniverse();
    for (const std::string& name : { vkCode, code }) {
        if (name.empty())
            continue;
        for (const std::string& spelled : { name, Lower(name), Upper(name) })
            if (const auto contract = universe.FindContract(spelled))
                return AlarmContract { contract->code, contract->priceRate };
    }
    return std::nullopt;
}

void CloudConditions::OnMarket(const std::string& code)
{
    if (!m_quotes)
        return;
    const auto& universe = m_quotes->GetUniverse();
    std::vector<std::string> codes;
    if (code.empty()) {
        codes = m_book.WatchedContracts();
    } else if (const auto contract = universe.FindContract(code)) {
        codes.push_back(contract->code);
    }
    for (const std::string& watched : codes) {
        const auto contract = universe.FindContract(watched);
        if (!contract)
            continue;
        const auto book = m_quotes->BookOf(*contract, m_quotes->NowMs());
        if (!book || !book->hasTick)
            continue;
        const AlarmReading reading { book->last, book->lastVolume, book->volume, book->openInterest };
        for (const ConditionFiring& firing : m_book.Check(contract->code, reading))
            Push(firing.user, "24", firing.id, firing.reason);
    }
}

void CloudConditions::Push(const std::string& user, const std::string& status, std::int32_t id,
                           const std::string& content)
{
    if (user.empty())
        return;
    Json::Value message(Json::objectValue);
    message[L"msg_type"] = L"5";
    message[L"par"] = FromUtf8(status + "," + std::to_string(id));
    message[L"content"] = FromUtf8(content);
    m_server.PushToUser(user, message);
}

std::string CloudConditions::FireLine(const std::string& rest)
{
    long long id = 0;
    if (!ParseInteger(rest, id) || id <= 0 || id > INT32_MAX)
        return "fire takes an order id";
    const auto firing = m_book.Fire(std::int32_t(id), "条件单" + rest + "已触发");
    if (!firing)
        return "no condition order " + rest;
    Push(firing->user, "24", firing->id, firing->reason);
    return {};
}

std::string CloudConditions::PushLine(const std::string& rest)
{
    const std::size_t blank = rest.find(' ');
    const std::string par = rest.substr(0, blank);
    const std::size_t comma = par.find(',');
    long long id = 0;
    if (comma == std::string::npos || comma == 0 || !ParseInteger(par.substr(comma + 1), id) || id <= 0 ||
        id > INT32_MAX)
        return "push takes STATUS,ID [CONTENT]";
    const auto owner = m_book.OwnerOf(std::int32_t(id));
    if (!owner)
        return "no condition order " + par.substr(comma + 1);
    const std::string status = par.substr(0, comma);
    Push(*owner, status, std::int32_t(id), blank == std::string::npos ? StatusWords(status) : rest.substr(blank + 1));
    return {};
}

}  // namespace sim::cloud
