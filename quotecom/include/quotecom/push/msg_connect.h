// MsgConnect: the connection to the cloud service's push server. Adds the push wire's 10-byte
// big-endian header (request id, body length, packet type, compression flag), the push
// heartbeat (type 0, no body) and a reader thread that finishes the proxy handshake, cuts the
// byte stream into packets, inflates zlib bodies and hands each packet to the owner: the 10
// header bytes as received, then the body (inflated when the flag was 1).
//
// Bad framing never takes more than the body limit ("Server.ini" [Option] "PushBodyLimit",
// 16 MiB by default): a header announcing a larger body drops the connection before anything
// is allocated. A compressed body is inflated whole up to the same limit; one that would pass
// it (a zlib bomb) is dropped with a log line, the stream stays in step. A body whose
// inflation fails is passed on as the original client did (what was inflated, zero-filled up
// to the compressed length) while its wire length is at most 64 KiB; above, nothing.
//
// Threads: one worker per connection; reading, inflation and delivery of its packets are
// sequential and the owner's packet handler runs on it. Close (and the destructor) stop the
// worker and join it; called on the worker itself they only let it go (it ends at its next
// check). The worker holds a plain pointer to its connection and reads it only while its
// running flag is set, which both clear before the connection can go.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>

#include "quotecom/net/veko_connect.h"
#include "sdk/core/Handle.h"
#include "sdk/core/Thread.h"

namespace Veko::QuoteCom {

// The header of a push packet.
struct PushHeader {
    std::uint32_t requestId { 0 };
    std::uint32_t bodyLength { 0 };
    std::uint8_t packetType { 0 };
    std::uint8_t flag { 0 };
};

// Reads the first 10 bytes; the caller checks there are that many.
PushHeader ReadPushHeader(const std::uint8_t* bytes);

// The body handed on for a received wire body: unchanged unless `flag` is 1, then inflated.
// Nothing when the inflated body would pass `limit` or when a failed inflation cannot be
// passed on (wire length above 64 KiB).
std::optional<Bytes> PushBodyFor(std::uint8_t flag, const std::uint8_t* wire, std::size_t length, std::size_t limit);

class MsgConnect : public VekoConnect {
public:
    static constexpr std::size_t kHeaderSize = 10;
    static constexpr std::size_t kDefaultBodyLimit = 16u << 20;
    // The original client's inflate buffer: above it a failed inflation gives nothing.
    static constexpr std::size_t kShortBodySize = 65536;

    // The reader of one connection.
    class WorkerThread : public Veko::Utility::Thread {
    public:
        explicit WorkerThread(MsgConnect* connection) : m_connection(connection) { }
        void run() override;
        void Stop() { m_running = false; }
        bool Running() const { return m_running.load(); }

    private:
        bool ReadPackets();

        MsgConnect* m_connection;
        std::atomic<bool> m_running { true };
        // Reused for every packet, grown only when a packet needs more room.
        Bytes m_packet;
    };

    // The body limit is read from "Server.ini" once here.
    explicit MsgConnect(const NetSettings& settings = NetSettings::Load());
    ~MsgConnect() override;

    // Slot 0: the request table forgets the connection, then the worker is stopped and joined.
    void Close() override;
    // Slot 1: type 0 with an empty body and a fresh request id.
    void SendHeartbeat() override;
    // Slot 2: the base connect; the worker starts whenever it succeeds.
    bool Connect() override;
    // Slot 3: request id and body length as 32-bit big-endian values, the type, flag 0.
    Bytes BuildHeader(std::uint16_t requestId, std::uint8_t packetType, int bodyLength) override;

    // Starts the worker unless one exists or the connection was closed (tests feed RecvBuf()
    // without a socket).
    void StartWorker();
    bool HasWorker();

    std::size_t BodyLimit() const { return m_bodyLimit.load(); }
    void SetBodyLimit(std::size_t bytes) { m_bodyLimit = bytes; }
    // "Server.ini" [Option] "PushBodyLimit" in bytes; 16 MiB when missing or 0.
    static std::size_t LoadBodyLimit();

private:
    void StopWorker();

    std::mutex m_workerLock;  // the worker handle and the closed flag
    Veko::Utility::Handle<WorkerThread> m_worker;
    bool m_closed { false };
    std::atomic<std::size_t> m_bodyLimit { kDefaultBodyLimit };
};

}  // namespace Veko::QuoteCom
