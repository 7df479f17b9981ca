#include "trade/front/trade_front.h"

#include "market/calendar.h"
#include "trade/front/front_session.h"

namespace sim::trade::front {

namespace {

constexpr const char* kServerName = "front";

}  // namespace

TradeFront::TradeFront(std::shared_ptr<Broker> broker, std::shared_ptr<market::MarketClock> clock,
                       std::shared_ptr<const FrontPrivateKey> key, std::shared_ptr<RequestLog> log, FrontSettings settings)
    : m_broker(std::move(broker)), m_clock(std::move(clock)), m_key(std::move(key)), m_log(std::move(log)),
      m_settings(settings)
{
    m_broker->AddListener(this);
}

TradeFront::~TradeFront()
{
    m_broker->RemoveListener(this);
    Stop();
}

bool TradeFront::Start(const std::vector<std::uint16_t>& ports, std::string* error)
{
    {
        // Sized before any front listens: a hello may come at once.
        std::lock_guard guard(m_lock);
        m_refusals.assign(ports.size() + 1, {});
        m_badHellos.assign(ports.size() + 1, 0);
    }
    for (std::size_t i = 0; i < ports.size(); ++i) {
        const int front = int(i) + 1;
        auto server = std::make_unique<Server>(std::string(kServerName) + std::to_string(front), Wire::Front,
                                               m_settings.limits);
        server->SetLog(m_log);
        server->SetSessions([key = m_key, wait = m_settings.helloWait] { return std::make_unique<FrontSession>(key, wait); });
        server->SetHandler([this, front](Connection& c, const Frame& f, const BodyFields&) { return OnFrame(front, c, f); });
        if (!server->Start(ports[i], error)) {
            Stop();
            return false;
        }
        m_servers.push_back(std::move(server));
    }
    return true;
}

void TradeFront::Stop()
{
    for (auto& server : m_servers)
        server->Stop();
}

std::vector<std::uint16_t> TradeFront::Ports() const
{
    std::vector<std::uint16_t> ports;
    for (const auto& server : m_servers)
        ports.push_back(server->Port());
    return ports;
}

bool TradeFront::Done() const
{
    for (const auto& server : m_servers)
        if (server->Done())
            return true;
    return false;
}

// ---- requests ----------------------------------------------------------------------------------

std::optional<Answer> TradeFront::OnFrame(int front, Connection& connection, const Frame& frame)
{
    if (frame.type == kHelloFrame && frame.body.empty()) {
        AnswerHello(front, connection);
        return std::nullopt;
    }
    std::string why;
    auto record = ParseRequest(frame.body, why);
    if (!record) {
        m_servers[front - 1]->Note(connection.Id(), "skipping a payload that is no request record");
        return std::nullopt;
    }
    OnRequest({ front, connection.Id() }, std::move(*record), why);
    return std::nullopt;
}

void TradeFront::AnswerHello(int front, Connection& connection)
{
    bool bad = false;
    {
        std::lock_guard guard(m_lock);
        for (int slot : { front, 0 })
            if (!bad && m_badHellos[std::size_t(slot)] > 0) {
                --m_badHellos[std::size_t(slot)];
                bad = true;
            }
    }
    Send({ front, connection.Id() }, { bad ? std::string("VKTF") : std::string(kHelloAnswer) }, false);
}

void TradeFront::OnRequest(const Link& link, RequestRecord record, const std::string& why)
{
    Ask ask;
    ask.link = link;
    ask.command = record.command;
    ask.id = record.id.value_or(0);
    ask.accountGbk = record.Field(kFirstField);
    const std::size_t fields = FieldsOf(record.command);
    if (fields == 0) {
        m_servers[link.first - 1]->Note(link.second, "skipping unknown command \"" + Utf8Of(record.Field(kCommandField)) + "\"");
        return;
    }
    ask.record = std::move(record);
    if (!ask.record.id)
        return Fail(ask, kFrontRefusal, "请求号不是数字");
    if (ask.record.fields.size() < fields)
        return Fail(ask, kFrontRefusal, "请求字段不足");
    if (ask.command == kLogin)
        return LoginUser(std::move(ask), why);
    std::optional<Login> login;
    {
        std::lock_guard guard(m_lock);
        if (const auto found = m_logins.find(link); found != m_logins.end())
            login = found->second;
    }
    if (!login)
        return Fail(ask, kFrontRefusal, "请先登录");
    const std::string& investor = ask.record.Field(kFirstField);
    if (!investor.empty() && Utf8Of(investor) != login->user)
        return Fail(ask, kFrontRefusal, "投资者代码与登录用户不符");
    ask.user = login->user;
    if (ask.accountGbk.empty())
        ask.accountGbk = login->userGbk;
    Dispatch(std::move(ask));
}

// ---- sending -----------------------------------------------------------------------------------

std::shared_ptr<Connection> TradeFront::ConnectionOf(const Link& link) const
{
    if (link.first < 1 || std::size_t(link.first) > m_servers.size())
        return nullptr;
    return m_servers[std::size_t(link.first) - 1]->FindConnection(link.second);
}

void TradeFront::Send(const Link& link, const std::vector<std::string>& payloads, bool answer)
{
    const auto connection = ConnectionOf(link);
    if (!connection || !connection->IsOpen())
        return;
    const auto* session = static_cast<const FrontSession*>(connection->Session());
    const FrontCipher* cipher = session ? session->Cipher() : nullptr;
    if (!cipher)
        return;
    std::vector<std::string> frames;
    for (const std::string& payload : payloads) {
        std::string frame = cipher->Frame(payload);
        if (frame.empty()) {
            m_servers[std::size_t(link.first) - 1]->Note(link.second, "a payload of " + std::to_string(payload.size()) +
                                                                          " bytes does not fit one frame");
            continue;
        }
        frames.push_back(std::move(frame));
    }
    int delay = 0;
    std::size_t split = 0;
    {
        std::lock_guard guard(m_lock);
        delay = answer ? m_delayMs : 0;
        split = m_split;
    }
    if (delay > 0) {
        m_servers[std::size_t(link.first) - 1]->SendLater(link.second, std::move(frames), std::uint64_t(delay));
        return;
    }
    if (split == 0) {
        connection->SendFrames(frames);
        return;
    }
    std::string bytes;
    for (const auto& f : frames)
        bytes += f;
    connection->SendSegmented(bytes, split, m_settings.segmentPauseMs);
}

void TradeFront::Reply(const Ask& ask, const std::vector<std::string>& records)
{
    const auto payloads = PackRecords(records);
    if (!payloads) {
        Fail(ask, kFrontRefusal, "应答记录过长");
        return;
    }
    Send(ask.link, *payloads, true);
}

void TradeFront::Fail(const Ask& ask, int code, const std::string& text)
{
    Send(ask.link, *PackRecords({ FailureRecord(ask.command, ask.id, ask.accountGbk, code, text) }), true);
}

std::vector<TradeFront::Link> TradeFront::LoggedIn(const std::string& user)
{
    std::vector<Link> links;
    std::lock_guard guard(m_lock);
    for (auto it = m_logins.begin(); it != m_logins.end();) {
        const auto connection = ConnectionOf(it->first);
        if (!connection || !connection->IsOpen()) {
            it = m_logins.erase(it);
            continue;
        }
        if (user.empty() || it->second.user == user)
            links.push_back(it->first);
        ++it;
    }
    return links;
}

std::size_t TradeFront::Push(const std::string& user, const std::string& record)
{
    const std::vector<Link> links = LoggedIn(user);
    const auto payloads = PackRecords({ record });
    if (!payloads)
        return 0;
    for (const Link& link : links)
        Send(link, *payloads, false);
    return links.size();
}

std::size_t TradeFront::SendToKeyed(const std::function<std::string(const FrontCipher&)>& bytes)
{
    std::size_t reached = 0;
    for (const auto& server : m_servers)
        server->ForEachConnection([&](Connection& c) {
            const auto* session = static_cast<const FrontSession*>(c.Session());
            if (const FrontCipher* cipher = session ? session->Cipher() : nullptr; cipher && c.SendRaw(bytes(*cipher)))
                ++reached;
        });
    return reached;
}

std::size_t TradeFront::Drop(const std::string& user)
{
    std::size_t closed = 0;
    if (user.empty()) {
        for (const auto& server : m_servers)
            server->ForEachConnection([&](Connection& c) {
                c.Close();
                ++closed;
            });
        std::lock_guard guard(m_lock);
        m_logins.clear();
        return closed;
    }
    for (const Link& link : LoggedIn(user))
        if (const auto c = ConnectionOf(link)) {
            c->Close();
            ++closed;
        }
    std::lock_guard guard(m_lock);
    std::erase_if(m_logins, [&](const auto& entry) { return entry.second.user == user; });
    return closed;
}

// ---- the clock ---------------------------------------------------------------------------------

int TradeFront::ClockNumber() const
{
    const std::int64_t ms = m_clock->NowMs();
    const std::int64_t inDay = ((ms % market::kDayMs) + market::kDayMs) % market::kDayMs / 1000;
    return int(inDay / 3600 * 10000 + inDay / 60 % 60 * 100 + inDay % 60);
}

std::string TradeFront::ClockText() const
{
    const int hhmmss = ClockNumber();
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", hhmmss / 10000, hhmmss / 100 % 100, hhmmss % 100);
    return text;
}

int TradeFront::ClockDate() const
{
    return market::DateOfTime(m_clock->NowMs());
}

}  // namespace sim::trade::front
