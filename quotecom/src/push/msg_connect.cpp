#include "quotecom/push/msg_connect.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/ini.h"
#include "platform/paths.h"
#include "quotecom/zlib_inflate.h"

namespace Veko::QuoteCom {

namespace {

std::uint32_t Be32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

void PutBe32(Bytes& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

}  // namespace

PushHeader ReadPushHeader(const std::uint8_t* bytes)
{
    return PushHeader { Be32(bytes), Be32(bytes + 4), bytes[8], bytes[9] };
}

std::optional<Bytes> PushBodyFor(std::uint8_t flag, const std::uint8_t* wire, std::size_t length, std::size_t limit)
{
    if (flag != 1) return Bytes(wire, wire + length);
    Bytes out;
    switch (InflateBounded(wire, length, limit, out)) {
    case Inflated::Whole:
    case Inflated::CutShort: return out;
    case Inflated::TooLarge: return std::nullopt;
    case Inflated::Failed: break;
    }
    // What was inflated, zero-filled to the compressed length, as the 64 KiB buffer gave it.
    if (length > MsgConnect::kShortBodySize) return std::nullopt;
    out.resize(length, 0);
    return out;
}

std::size_t MsgConnect::LoadBodyLimit()
{
    const std::wstring file = platform::JoinPath(platform::GetCfgFolder(), L"Server.ini");
    const UINT limit = GetPrivateProfileIntW(L"Option", L"PushBodyLimit", 0, file.c_str());
    return limit > 0 ? static_cast<std::size_t>(limit) : kDefaultBodyLimit;
}

MsgConnect::MsgConnect(const NetSettings& settings) : VekoConnect(settings), m_bodyLimit(LoadBodyLimit())
{
    Requests().SetConnection(this);
}

MsgConnect::~MsgConnect()
{
    StopWorker();
}

void MsgConnect::StopWorker()
{
    Veko::Utility::Handle<WorkerThread> worker;
    {
        std::lock_guard<std::mutex> guard(m_workerLock);
        worker = std::exchange(m_worker, {});
    }
    if (!worker) return;
    worker->Stop();
    RecvBuf().Close();
    // On the worker's own thread this only lets it go; it sees the cleared flag and ends.
    worker->GetThreadControl().Join();
}

void MsgConnect::Close()
{
    VekoConnect::Close();
    {
        std::lock_guard<std::mutex> guard(m_workerLock);
        m_closed = true;
    }
    StopWorker();
}

void MsgConnect::SendHeartbeat()
{
    SendPacket(NextRequestId(), 0, {});
}

bool MsgConnect::Connect()
{
    if (!VekoConnect::Connect()) return false;
    StartWorker();
    return true;
}

void MsgConnect::StartWorker()
{
    // Started under the lock, so that a Close meanwhile always finds a started thread to join.
    std::lock_guard<std::mutex> guard(m_workerLock);
    // One reader per buffer: a second connect keeps the first; a closed connection gets none.
    if (m_worker || m_closed) return;
    m_worker = Veko::Utility::Handle<WorkerThread>(new WorkerThread(this));
    m_worker->Start();
}

bool MsgConnect::HasWorker()
{
    std::lock_guard<std::mutex> guard(m_workerLock);
    return static_cast<bool>(m_worker);
}

Bytes MsgConnect::BuildHeader(std::uint16_t requestId, std::uint8_t packetType, int bodyLength)
{
    Bytes header;
    header.reserve(kHeaderSize);
    PutBe32(header, requestId);
    PutBe32(header, static_cast<std::uint32_t>(bodyLength));
    header.push_back(packetType);
    header.push_back(0);
    return header;
}

void MsgConnect::WorkerThread::run()
{
    if (!m_running || !m_connection) return;
    if (m_connection->HasProxy() && m_connection->State() != StateReady && !m_connection->AwaitProxy()) return;
    while (m_running && ReadPackets()) { }
}

// One packet; false when the worker is to end.
bool MsgConnect::WorkerThread::ReadPackets()
{
    MsgConnect& connection = *m_connection;
    const Bytes header = connection.ReadExactly(kHeaderSize);
    // Only Close closes the buffer, and it clears the flag first.
    if (!m_running || header.size() < kHeaderSize) return false;
    const PushHeader fields = ReadPushHeader(header.data());
    if (fields.bodyLength == 0) return true;
    if (fields.bodyLength > connection.BodyLimit()) {
        connection.Log(L"推送包长度超出上限，断开连接: " + std::to_wstring(fields.bodyLength));
        connection.RequestClose();
        return false;
    }
    const Bytes wire = connection.ReadExactly(fields.bodyLength);
    if (!m_running || wire.size() < fields.bodyLength) return false;
    const std::optional<Bytes> body = PushBodyFor(fields.flag, wire.data(), wire.size(), connection.BodyLimit());
    if (!body) {
        connection.LogRepeated(L"undecodable", L"丢弃无法解压的推送包, 类型: " + std::to_wstring(fields.packetType));
        return true;
    }
    if (body->empty()) return true;
    m_packet.resize(kHeaderSize + body->size());
    std::memcpy(m_packet.data(), header.data(), kHeaderSize);
    std::memcpy(m_packet.data() + kHeaderSize, body->data(), body->size());
    connection.DeliverPacket(m_packet.data(), m_packet.size());
    return true;
}

}  // namespace Veko::QuoteCom
