// Byte buffers between the quote connections and the socket threads, and the connection sets
// that the threads serve.
//
// A buffer starts at its configured length and doubles on demand up to a limit; an append
// that would pass the limit is refused, and the caller drops the connection, so a peer that
// floods or never reads cannot take all memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "sdk/core/Lock.h"
#include "sdk/core/Monitor.h"
#include "sdk/core/RecMutex.h"

namespace Veko::QuoteCom {

using Bytes = std::vector<std::uint8_t>;

// "Server.ini" [Option], read once when a buffer or thread starts.
struct NetSettings {
    std::size_t sendBufferSize { 0x200000 };     // "QuoteSendBufferSize"
    std::size_t recvBufferSize { 0x200000 };     // "QuoteRecvBufferSize"
    std::size_t sendGetSize { 4096 };            // "QuoteSendGetSize"
    std::size_t connectBufferSize { 4096 };      // "QuoteConnectBufferSize"
    std::size_t connectGetSize { 4096 };         // "QuoteConnectGetSize"
    unsigned connectSelectInterval { 100 };      // "QuoteConnectSelectInterval", milliseconds
    std::size_t bufferLimit { 256u << 20 };      // "QuoteBufferLimit": largest a buffer may grow

    // Reads the file in the configuration folder; missing keys keep their defaults and a zero
    // length falls back to its default.
    static NetSettings Load();
};

// Grows `storage` by doubling until `needed` fits; false when that would pass `limit`.
bool GrowStorage(Bytes& storage, std::size_t needed, std::size_t limit);

class SendBuffer {
public:
    explicit SendBuffer(std::size_t initial = 0x200000, std::size_t limit = 256u << 20);

    // False (nothing appended) when the bytes would pass the limit.
    bool Append(const std::uint8_t* bytes, std::size_t length);
    // A copy of the first min(held, limit) bytes; nothing is removed.
    Bytes Peek(std::size_t limit);
    // The first `count` bytes, removed; nothing (and nothing removed) unless that many are held.
    std::optional<Bytes> Consume(std::size_t count);
    std::size_t Size();

private:
    Veko::Utility::RecMutex m_lock;
    Bytes m_storage;
    std::size_t m_held { 0 };
    std::size_t m_limit;
};

class RecvBuffer {
public:
    explicit RecvBuffer(std::size_t initial = 0x200000, std::size_t limit = 256u << 20);

    // Ignored (true) once closed; false when the bytes would pass the limit.
    bool Append(const std::uint8_t* bytes, std::size_t length);
    // Waits until `count` bytes are held; nothing when the buffer is or becomes closed.
    std::optional<Bytes> Take(std::size_t count);
    // The same into `out`, whose room serves the next call too; false when closed.
    bool TakeInto(std::size_t count, Bytes& out);
    void Clear();
    void Close();
    bool IsClosed();
    std::size_t Size();

private:
    using Monitor = Veko::Utility::Monitor<Veko::Utility::RecMutex>;
    Monitor m_monitor;
    Bytes m_storage;
    std::size_t m_start { 0 };  // the held bytes begin here
    std::size_t m_held { 0 };
    std::size_t m_limit;
    int m_waiting { 0 };
    bool m_closed { false };
};

// The connections one thread serves; T is a connection handle.
template <class T>
class ConnectionSet {
public:
    using Set = std::set<T>;

    void Assign(const Set& set)
    {
        Veko::Utility::LockT<Monitor> guard(m_monitor);
        if (m_closed) return;
        if (&set != &m_set) m_set = set;
        if (!m_set.empty() && m_waiting > 0) m_monitor.notify();
    }

    // Waits while the set is empty and open; an empty set once closed.
    Set Snapshot()
    {
        Veko::Utility::LockT<Monitor> guard(m_monitor);
        while (m_set.empty() && !m_closed) {
            ++m_waiting;
            m_monitor.wait();
            --m_waiting;
        }
        if (m_closed) return {};
        return m_set;
    }

    void Close()
    {
        Veko::Utility::LockT<Monitor> guard(m_monitor);
        m_closed = true;
        m_monitor.notifyAll();
    }

private:
    using Monitor = Veko::Utility::Monitor<Veko::Utility::RecMutex>;
    Monitor m_monitor;
    Set m_set;
    int m_waiting { 0 };
    bool m_closed { false };
};

}  // namespace Veko::QuoteCom
