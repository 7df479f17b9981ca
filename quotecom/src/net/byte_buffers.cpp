#include "quotecom/net/byte_buffers.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/ini.h"
#include "platform/paths.h"

namespace Veko::QuoteCom {

using Veko::Utility::LockT;
using Veko::Utility::RecMutex;

NetSettings NetSettings::Load()
{
    const std::wstring file = platform::JoinPath(platform::GetCfgFolder(), L"Server.ini");
    NetSettings s;
    auto read = [&](const wchar_t* key, std::size_t def) -> std::size_t {
        const UINT v = GetPrivateProfileIntW(L"Option", key, static_cast<INT>(def), file.c_str());
        return v == 0 ? def : v;
    };
    s.sendBufferSize = read(L"QuoteSendBufferSize", s.sendBufferSize);
    s.recvBufferSize = read(L"QuoteRecvBufferSize", s.recvBufferSize);
    s.sendGetSize = read(L"QuoteSendGetSize", s.sendGetSize);
    s.connectBufferSize = read(L"QuoteConnectBufferSize", s.connectBufferSize);
    s.connectGetSize = read(L"QuoteConnectGetSize", s.connectGetSize);
    s.connectSelectInterval = static_cast<unsigned>(read(L"QuoteConnectSelectInterval", s.connectSelectInterval));
    s.bufferLimit = read(L"QuoteBufferLimit", s.bufferLimit);
    return s;
}

bool GrowStorage(Bytes& storage, std::size_t needed, std::size_t limit)
{
    if (needed <= storage.size()) return true;
    if (needed > limit) return false;
    std::size_t size = storage.empty() ? 1 : storage.size();
    while (size < needed) size = size > limit / 2 ? limit : size * 2;
    storage.resize(size);
    return true;
}

SendBuffer::SendBuffer(std::size_t initial, std::size_t limit) : m_storage(initial), m_limit(limit) { }

bool SendBuffer::Append(const std::uint8_t* bytes, std::size_t length)
{
    LockT<RecMutex> guard(m_lock);
    if (length == 0) return true;
    if (length > m_limit - m_held || !GrowStorage(m_storage, m_held + length, m_limit)) return false;
    std::memcpy(m_storage.data() + m_held, bytes, length);
    m_held += length;
    return true;
}

Bytes SendBuffer::Peek(std::size_t limit)
{
    LockT<RecMutex> guard(m_lock);
    const std::size_t n = std::min(m_held, limit);
    return Bytes(m_storage.begin(), m_storage.begin() + static_cast<std::ptrdiff_t>(n));
}

std::optional<Bytes> SendBuffer::Consume(std::size_t count)
{
    LockT<RecMutex> guard(m_lock);
    if (m_held == 0 || count > m_held) return std::nullopt;
    Bytes out(m_storage.begin(), m_storage.begin() + static_cast<std::ptrdiff_t>(count));
    std::memmove(m_storage.data(), m_storage.data() + count, m_held - count);
    m_held -= count;
    return out;
}

std::size_t SendBuffer::Size()
{
    LockT<RecMutex> guard(m_lock);
    return m_held;
}

RecvBuffer::RecvBuffer(std::size_t initial, std::size_t limit) : m_storage(initial), m_limit(limit) { }

bool RecvBuffer::Append(const std::uint8_t* bytes, std::size_t length)
{
    LockT<Monitor> guard(m_monitor);
    if (m_closed) return true;
    if (length > m_limit - m_held) return false;
    // Taken bytes are dropped from the front only when the room is needed.
    if (m_start + m_held + length > m_storage.size() && m_start > 0) {
        std::memmove(m_storage.data(), m_storage.data() + m_start, m_held);
        m_start = 0;
    }
    if (!GrowStorage(m_storage, m_held + length, m_limit)) return false;
    if (length > 0) std::memcpy(m_storage.data() + m_start + m_held, bytes, length);
    m_held += length;
    if (m_waiting > 0) m_monitor.notify();
    return true;
}

std::optional<Bytes> RecvBuffer::Take(std::size_t count)
{
    Bytes out;
    if (!TakeInto(count, out)) return std::nullopt;
    return out;
}

bool RecvBuffer::TakeInto(std::size_t count, Bytes& out)
{
    LockT<Monitor> guard(m_monitor);
    while (!m_closed && m_held < count) {
        ++m_waiting;
        m_monitor.wait();
        --m_waiting;
    }
    if (m_closed) return false;
    const auto first = m_storage.begin() + static_cast<std::ptrdiff_t>(m_start);
    out.assign(first, first + static_cast<std::ptrdiff_t>(count));
    m_held -= count;
    m_start = m_held == 0 ? 0 : m_start + count;
    // Another taker may now be satisfied by what is left.
    if (m_waiting > 0 && m_held > 0) m_monitor.notify();
    return true;
}

void RecvBuffer::Clear()
{
    LockT<Monitor> guard(m_monitor);
    m_held = 0;
    m_start = 0;
}

void RecvBuffer::Close()
{
    LockT<Monitor> guard(m_monitor);
    m_closed = true;
    m_monitor.notifyAll();
}

bool RecvBuffer::IsClosed()
{
    LockT<Monitor> guard(m_monitor);
    return m_closed;
}

std::size_t RecvBuffer::Size()
{
    LockT<Monitor> guard(m_monitor);
    return m_held;
}

}  // namespace Veko::QuoteCom
