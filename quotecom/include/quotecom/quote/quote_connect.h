// QuoteConnect: the connection to a quote server. Adds the 12-byte quote packet header, a
// worker that finishes the proxy handshake, reassembles fragmented answers, decompresses them
// (0x80 LZW, else 0x10 zlib) and hands each packet to the owner, and the registry of answer
// parsers by template id.
//
// Bad framing never reaches past a buffer: a fragment that decodes (or arrives raw) above
// 8192 bytes, a body that fails to decompress, or a packet that would pass the packet limit
// drops its packet with a log line, while its remaining fragments are still read so the
// stream stays in step.
//
// Threads: one worker per connection delivers packets in order. The registry lock guards the
// parsers; a parser found is used after the lock is released, so Close (which joins the
// worker first) must not run while a decoder thread still uses them.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "quotecom/dyn_package_parser.h"
#include "quotecom/lzw_decoder.h"
#include "quotecom/net/veko_connect.h"
#include "sdk/core/RecMutex.h"

namespace Veko::QuoteCom {

class ZlibBodyInflater;


// One registry row: the key, and the factory of its parser (empty until its class exists).
struct QuoteParserRow {
    int key { 0 };
    std::function<std::unique_ptr<DynPackageParser>()> make;
};

// The rows in registry order.
const std::vector<QuoteParserRow>& QuoteParserRows();

// The template of a template id, when the template store has one.
using TemplateSource = std::function<std::optional<Json::Value>(int templateId)>;

// The process's template store (empty until the component loads the template file).
TemplateSource StoreTemplates();

class QuoteConnect : public VekoConnect {
public:
    static constexpr std::size_t kFragmentLimit = 8192;
    static constexpr std::size_t kHeaderSize = 12;
    static constexpr std::size_t kDefaultPacketLimit = 16u << 20;

    // Without a template source the parsers take theirs from the process's store.
    explicit QuoteConnect(const NetSettings& settings = NetSettings(),
                          const std::vector<QuoteParserRow>& rows = QuoteParserRows(),
                          TemplateSource templates = TemplateSource());
    ~QuoteConnect() override;

    void Close() override;
    bool Connect() override;
    Bytes BuildHeader(std::uint16_t requestId, std::uint8_t packetType, int bodyLength) override;

    void CreateParsers();
    void ReinitTemplateParser();
    // The parser under exactly this key, when it has a template.
    DynPackageParser* FindParser(int templateId);
    // A fresh instance of the registered parser's class, made under the registry lock; null
    // when FindParser would find none.
    std::unique_ptr<DynPackageParser> CloneParser(int templateId);
    void ClearParsers();

    // Large answer batches may be decoded on worker threads of their own (on by default).
    bool WorkerDecoding() const { return m_workerDecoding.load(); }
    void SetWorkerDecoding(bool on) { m_workerDecoding.store(on); }

    // The decoded body; none when the body fails to decode or exceeds 8192 bytes.
    std::optional<Bytes> Decompress(const std::uint8_t* header, const Bytes& body);
    // The same into `out`, which has room for 8192 bytes; the decoded size.
    std::optional<std::size_t> DecodeInto(const std::uint8_t* header, const std::uint8_t* body, std::size_t length,
                                          std::uint8_t* out);

    // Starts the worker without a socket (tests feed RecvBuf()).
    void StartWorker();
    void SetPacketLimit(std::size_t bytes) { m_packetLimit = bytes; }

private:
    // With `inflater`, zlib bodies go through it rather than through uncompress.
    std::optional<std::size_t> DecodeInto(const std::uint8_t* header, const std::uint8_t* body, std::size_t length,
                                          std::uint8_t* out, ZlibBodyInflater* inflater);
    void WorkerThread();
    void StopWorker();

    std::vector<QuoteParserRow> m_rows;
    TemplateSource m_templates;
    Veko::Utility::RecMutex m_parserLock;
    std::map<int, std::unique_ptr<DynPackageParser>> m_parsers;
    std::mutex m_workerLock;
    std::thread m_worker;
    std::atomic<bool> m_running { false };
    std::atomic<std::size_t> m_packetLimit { kDefaultPacketLimit };
    std::atomic<bool> m_workerDecoding { true };
    LzwDecoder m_lzw;
};

}  // namespace Veko::QuoteCom
