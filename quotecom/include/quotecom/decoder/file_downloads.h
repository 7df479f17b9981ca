// The download loop's way to its session: a request of packet type 182 registered with the
// main connection's pending requests, its task travelling as the request's answer holder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "quotecom/qsession/file_download_queue.h"
#include "quotecom/qsession/quote_session.h"
#include "quotecom/session/request_table.h"

namespace Veko::QuoteCom {

class FileRequestLink {
public:
    static constexpr std::uint32_t kAnswerWaitMs = 10000;

    virtual ~FileRequestLink() = default;

    // The session is active (state 5).
    virtual bool Active() = 0;
    // 16 bits, skipping 0 when it wraps.
    virtual std::uint16_t NextRequestId() = 0;
    // Registers the request with its event and holder and sends it; nothing stays registered
    // when it cannot be sent.
    virtual bool Register(std::uint16_t requestId, const std::string& body, std::shared_ptr<RequestEvent> event,
                          AnswerHolder* holder) = 0;
    // The pending requests still wait for an answer (the request is there and not finished).
    virtual bool Waiting(std::uint16_t requestId) = 0;
    // Finishes the request unless its answer did already.
    virtual void Finish(std::uint16_t requestId, bool ok, int error) = 0;
    virtual void Remove(std::uint16_t requestId) = 0;
    virtual std::uint32_t AnswerWaitMs() const { return kAnswerWaitMs; }
};

// The quote session's main connection, as it is when the run starts.
class SessionFileLink : public FileRequestLink {
public:
    explicit SessionFileLink(QuoteSession& session);

    bool Active() override;
    std::uint16_t NextRequestId() override;
    bool Register(std::uint16_t requestId, const std::string& body, std::shared_ptr<RequestEvent> event,
                  AnswerHolder* holder) override;
    bool Waiting(std::uint16_t requestId) override;
    void Finish(std::uint16_t requestId, bool ok, int error) override;
    void Remove(std::uint16_t requestId) override;

private:
    QuoteSession& m_session;
    QuoteSession::QuoteHandle m_main;
};

}  // namespace Veko::QuoteCom
