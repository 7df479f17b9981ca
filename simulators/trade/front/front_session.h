// One connection's side of the trade front's wire: it waits for the hello, keys the link with
// it, and from then on reads and writes frames under that link's key.
//
// Threads: Read and Stale run on the connection's reader thread; the link's cipher is set once
// there, before Keyed turns true, and never changes after, so any thread that saw Keyed may
// frame with it.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/server.h"
#include "trade/front/front_codec.h"

namespace sim::trade::front {

// The frame type the handler sees for a hello; record frames carry their command number.
constexpr int kHelloFrame = 1;

class FrontSession : public WireSession {
public:
    FrontSession(std::shared_ptr<const FrontPrivateKey> key, std::chrono::milliseconds helloWait);

    ReadResult Read(std::string_view buffer, Frame& out) override;
    // The answer's body is one payload.
    std::vector<std::string> Encode(const Answer& answer) override;
    std::string LogText(const Frame& frame) const override;
    std::optional<std::string> Stale() const override;

    bool Keyed() const { return m_keyed.load(std::memory_order_acquire); }
    // Null before the hello.
    const FrontCipher* Cipher() const { return Keyed() ? &*m_cipher : nullptr; }

private:
    const std::shared_ptr<const FrontPrivateKey> m_key;
    const std::chrono::steady_clock::time_point m_helloDeadline;
    std::optional<FrontCipher> m_cipher;
    std::atomic<bool> m_keyed { false };
};

}  // namespace sim::trade::front
