// The quote connection's worker: fragments read from the receive buffer, joined, decompressed
// (LZW and zlib) and handed on as packets. The input is cut after its last whole fragment and
// followed by two closing fragments: the first ends whatever packet is still open, the second
// is always delivered, so every run ends when the worker has read everything.
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "quotecom/quote/quote_connect.h"

namespace {

using namespace Veko::QuoteCom;
using Veko::Utility::Handle;

constexpr std::uint16_t kLastId = 0xFFFF;
constexpr std::uint8_t kClosingType = 0xEE;

class PacketSink : public ConnectionObserver {
public:
    void OnConnectionEvent(const Handle<VekoConnect>&, int, const Json::Value&) override { }
    void OnPacket(const Handle<VekoConnect>&, const std::uint8_t* bytes, std::size_t length) override
    {
        if (length < QuoteConnect::kHeaderSize) std::abort();
        // Every byte of the packet must be readable.
        volatile std::uint8_t sum = 0;
        for (std::size_t i = 0; i < length; ++i) sum = sum + bytes[i];
        if (bytes[1] == kClosingType && bytes[8] == (kLastId & 0xFF) && bytes[9] == (kLastId >> 8)) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_done = true;
            m_changed.notify_all();
        }
    }
    bool AwaitDone()
    {
        std::unique_lock<std::mutex> guard(m_lock);
        return m_changed.wait_for(guard, std::chrono::seconds(20), [this] { return m_done; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_done { false };
};

void AppendClosing(std::vector<std::uint8_t>& bytes, std::uint16_t id)
{
    const std::uint8_t header[QuoteConnect::kHeaderSize] = { 0x40, kClosingType, 1, 0, 0, 0, 0, 0,
                                                             static_cast<std::uint8_t>(id & 0xFF),
                                                             static_cast<std::uint8_t>(id >> 8), 0, 0 };
    bytes.insert(bytes.end(), header, header + sizeof header);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::size_t whole = 0;
    while (whole + QuoteConnect::kHeaderSize <= size) {
        const std::size_t length = data[whole + 6] | (data[whole + 7] << 8);
        if (whole + QuoteConnect::kHeaderSize + length > size) break;
        whole += QuoteConnect::kHeaderSize + length;
    }
    std::vector<std::uint8_t> bytes(data, data + whole);
    AppendClosing(bytes, kLastId - 1);
    AppendClosing(bytes, kLastId);

    Handle<PacketSink> sink { new PacketSink };
    NetSettings settings;
    settings.recvBufferSize = 1 << 16;
    Handle<QuoteConnect> connection { new QuoteConnect(settings, {}) };
    connection->SetPacketLimit(1u << 20);
    connection->SetOwner(sink);
    connection->StartWorker();
    connection->RecvBuf().Append(bytes.data(), bytes.size());
    const bool done = sink->AwaitDone();
    connection->Close();
    if (!done) std::abort();  // the worker stopped reading before the last fragment
    return 0;
}
