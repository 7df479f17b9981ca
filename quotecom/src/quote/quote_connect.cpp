#include "quotecom/quote/quote_connect.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "quotecom/decoder/base_data_parsers.h"
#include "quotecom/parsers/data_parsers.h"
#include "quotecom/parsers/market_table_parsers.h"
#include "quotecom/parsers/quote_answers.h"
#include "quotecom/parsers/series_answers.h"
#include "quotecom/template_parser.h"
#include "quotecom/zlib_inflate.h"
#include "sdk/core/Lock.h"

namespace Veko::QuoteCom {

using Veko::Utility::LockT;
using Veko::Utility::RecMutex;

namespace {

std::uint16_t QuoteConnectU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

template <class Parser>
std::unique_ptr<DynPackageParser> Make()
{
    return std::make_unique<Parser>();
}

}  // namespace

const std::vector<QuoteParserRow>& QuoteParserRows()
{
    // Registry order; the rows without a factory get theirs with their parser classes.
    static const std::vector<QuoteParserRow> rows {
        { 12, Make<TickDPParser> },
        { 11, Make<TrendDPParser> },
        { 13, Make<KLineDPParser> },
        { 16, Make<LIndexDPParser> },
        { 14, Make<WeightDPParser> },
        { 10, Make<DynQuoteDPParser> },
        { 15, Make<NameTableDPParser> }, { 215, Make<NameTableDPParser> },
        { 4, Make<BondsInfoDPParser> },
        { 2, Make<StockInfoDPParser> },
        { 1, Make<CommonInfoDPParser> },
        { 5, Make<OptionsInfoDPParser> },
        { 205, Make<OptionsInfoDPParser> },
        { 24, Make<PriceAndVolDPParser> },
        { 103, Make<FuturesInfoDPParser> },
        { 20, Make<DynMFDPParser> },
        { 19, Make<BondsValuationDPParser> },
        { 23, Make<NameTableStatusDPParser> }, { 17, Make<MarketStatusDataDPParser> },
    };
    return rows;
}

TemplateSource StoreTemplates()
{
    return [](int templateId) -> std::optional<Json::Value> {
        Json::Value found = GetTemplateParser().FindJson(templateId);
        if (found.isNull()) return std::nullopt;
        return found;
    };
}

QuoteConnect::QuoteConnect(const NetSettings& settings, const std::vector<QuoteParserRow>& rows, TemplateSource templates)
    : VekoConnect(settings), m_rows(rows), m_templates(templates ? std::move(templates) : StoreTemplates())
{
    Requests().SetConnection(this);
    CreateParsers();
}

QuoteConnect::~QuoteConnect()
{
    StopWorker();
}

void QuoteConnect::StopWorker()
{
    std::lock_guard<std::mutex> guard(m_workerLock);
    if (!m_worker.joinable()) return;
    m_running = false;
    RecvBuf().Close();
    m_worker.join();
}

void QuoteConnect::Close()
{
    StopWorker();
    ClearParsers();
    VekoConnect::Close();
}

bool QuoteConnect::Connect()
{
    if (!VekoConnect::Connect()) return false;
    StartWorker();
    return true;
}

void QuoteConnect::StartWorker()
{
    std::lock_guard<std::mutex> guard(m_workerLock);
    if (m_worker.joinable()) return;
    m_running = true;
    m_worker = std::thread([this] { WorkerThread(); });
}

Bytes QuoteConnect::BuildHeader(std::uint16_t requestId, std::uint8_t packetType, int bodyLength)
{
    const auto length = static_cast<std::uint16_t>(bodyLength);
    return Bytes { 0x40,
                   packetType,
                   1,
                   0,
                   0,
                   0,
                   static_cast<std::uint8_t>(length & 0xFF),
                   static_cast<std::uint8_t>(length >> 8),
                   static_cast<std::uint8_t>(requestId & 0xFF),
                   static_cast<std::uint8_t>(requestId >> 8),
                   0,
                   0 };
}

void QuoteConnect::CreateParsers()
{
    LockT<RecMutex> guard(m_parserLock);
    for (const QuoteParserRow& row : m_rows)
        if (row.make) m_parsers[row.key] = row.make();
    ReinitTemplateParser();
}

void QuoteConnect::ReinitTemplateParser()
{
    if (!m_templates) return;
    LockT<RecMutex> guard(m_parserLock);
    for (auto& [key, parser] : m_parsers) {
        if (!parser) continue;
        const std::optional<Json::Value> found = m_templates(parser->GetTemplateID());
        if (!found) continue;
        parser->SetTemplate(*found);
        parser->BuildTables();
    }
}

DynPackageParser* QuoteConnect::FindParser(int templateId)
{
    LockT<RecMutex> guard(m_parserLock);
    const auto it = m_parsers.find(templateId);
    return it != m_parsers.end() && it->second && it->second->HasTemplate() ? it->second.get() : nullptr;
}

std::unique_ptr<DynPackageParser> QuoteConnect::CloneParser(int templateId)
{
    LockT<RecMutex> guard(m_parserLock);
    DynPackageParser* found = FindParser(templateId);
    return found ? found->Clone() : nullptr;
}

void QuoteConnect::ClearParsers()
{
    LockT<RecMutex> guard(m_parserLock);
    m_parsers.clear();
}

std::optional<std::size_t> QuoteConnect::DecodeInto(const std::uint8_t* header, const std::uint8_t* body,
                                                    std::size_t length, std::uint8_t* out)
{
    return DecodeInto(header, body, length, out, nullptr);
}

std::optional<std::size_t> QuoteConnect::DecodeInto(const std::uint8_t* header, const std::uint8_t* body,
                                                    std::size_t length, std::uint8_t* out, ZlibBodyInflater* inflater)
{
    const std::uint8_t flags = header[10];
    std::size_t decoded = 0;
    if (flags & 0x80) {
        if (m_lzw.Decompress(body, length, out, kFragmentLimit, &decoded) != 0) return std::nullopt;
    } else if (flags & 0x10) {
        if (inflater) {
            if (!inflater->Inflate(body, length, out, kFragmentLimit, decoded)) return std::nullopt;
        } else {
            uLongf size = static_cast<uLongf>(kFragmentLimit);
            if (uncompress(out, &size, body, static_cast<uLong>(length)) != Z_OK) return std::nullopt;
            decoded = size;
        }
    } else {
        if (length > kFragmentLimit) return std::nullopt;
        if (length) std::memcpy(out, body, length);
        decoded = length;
    }
    if (decoded > kFragmentLimit) return std::nullopt;
    return decoded;
}

std::optional<Bytes> QuoteConnect::Decompress(const std::uint8_t* header, const Bytes& body)
{
    Bytes out(kFragmentLimit);
    const std::optional<std::size_t> decoded = DecodeInto(header, body.data(), body.size(), out.data());
    if (!decoded) return std::nullopt;
    out.resize(*decoded);
    return out;
}

void QuoteConnect::WorkerThread()
{
    if (HasProxy() && State() != StateReady && !AwaitProxy()) return;
    // The reassembly buffer, reused for every packet and grown (never cleared) as needed.
    std::unique_ptr<std::uint8_t[]> packet;
    std::size_t capacity = 0, size = kHeaderSize;
    const auto reserve = [&](std::size_t needed) {
        if (needed <= capacity) return;
        const std::size_t grown = std::max(needed, capacity * 2);
        auto larger = std::make_unique_for_overwrite<std::uint8_t[]>(grown);
        if (packet) std::memcpy(larger.get(), packet.get(), size);
        packet = std::move(larger);
        capacity = grown;
    };
    reserve(kHeaderSize + kFragmentLimit);
    // Header and body buffers and the zlib stream serve every fragment.
    Bytes header;
    Bytes body;
    ZlibBodyInflater inflater;
    bool dropped = false;
    while (m_running) {
        ReadExactlyInto(kHeaderSize, header);
        if (!m_running || header.size() < kHeaderSize) break;
        const std::uint16_t count = QuoteConnectU16(&header[2]), index = QuoteConnectU16(&header[4]), length = QuoteConnectU16(&header[6]);
        if (length != 0) {
            ReadExactlyInto(length, body);
            if (!m_running || body.size() < length) break;
            if (!dropped) {
                // Decoded straight into the packet, within the fragment's 8192-byte share.
                reserve(size + kFragmentLimit);
                const std::optional<std::size_t> decoded =
                    DecodeInto(header.data(), body.data(), body.size(), packet.get() + size, &inflater);
                if (!decoded) {
                    LogRepeated(L"undecodable", L"丢弃无法解压的数据包, ID: " + std::to_wstring(QuoteConnectU16(&header[8])));
                    dropped = true;
                } else if (size + *decoded > m_packetLimit) {
                    LogRepeated(L"oversized", L"丢弃过大的数据包, ID: " + std::to_wstring(QuoteConnectU16(&header[8])));
                    dropped = true;
                } else {
                    size += *decoded;
                }
            }
        }
        if (index + 1 < count) continue;
        if (!dropped) {
            std::memcpy(packet.get(), header.data(), kHeaderSize);
            DeliverPacket(packet.get(), size);
        }
        size = kHeaderSize;
        dropped = false;
    }
}

}  // namespace Veko::QuoteCom
