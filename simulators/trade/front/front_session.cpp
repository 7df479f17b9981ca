#include "trade/front/front_session.h"

#include "trade/front/front_records.h"

namespace sim::trade::front {

FrontSession::FrontSession(std::shared_ptr<const FrontPrivateKey> key, std::chrono::milliseconds helloWait)
    : m_key(std::move(key)), m_helloDeadline(std::chrono::steady_clock::now() + helloWait)
{
}

ReadResult FrontSession::Read(std::string_view buffer, Frame& out)
{
    out = Frame {};
    if (!Keyed()) {
        const ReadResult r = ReadHello(buffer, *m_key, m_cipher);
        if (r.status == ReadStatus::Ok) {
            m_keyed.store(true, std::memory_order_release);
            out.type = kHelloFrame;
        }
        return r;
    }
    const ReadResult r = m_cipher->Read(buffer, kRequestTextMax, out.body, &out.flags);
    if (r.status != ReadStatus::Ok)
        return r;
    std::string why;
    if (const auto record = ParseRequest(out.body, why)) {
        out.type = record->command;
        out.requestId = std::uint32_t(record->id.value_or(0));
    }
    return r;
}

std::vector<std::string> FrontSession::Encode(const Answer& answer)
{
    const FrontCipher* cipher = Cipher();
    if (!cipher)
        return {};
    std::string frame = cipher->Frame(answer.body);
    if (frame.empty())
        return {};
    return { std::move(frame) };
}

std::string FrontSession::LogText(const Frame& frame) const
{
    return frame.type == kHelloFrame && frame.body.empty() ? "hello" : LogTextOf(frame.body);
}

std::optional<std::string> FrontSession::Stale() const
{
    if (Keyed() || std::chrono::steady_clock::now() < m_helloDeadline)
        return std::nullopt;
    return "no whole hello in time";
}

}  // namespace sim::trade::front
