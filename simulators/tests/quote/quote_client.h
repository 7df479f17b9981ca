// The client side of the quote tests: a socket that sends requests as the terminal frames
// them, joins answer fragments (expanding zlib and LZW ones), and walks answer records with
// the terminal's template walker.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/framing.h"
#include "quotecom/dyn_package_parser.h"
#include "quotecom/lzw_decoder.h"
#include "quotecom/template_parser.h"
#include "platform/codec.h"
#include "sdk/codec/md5.h"

namespace sim::quote::testing {

// Speaks the quote protocol over a loopback socket and turns the answers into maps of text that
// tests can compare. Send frames a request, and Read gathers one answer from its fragments into a
// Packet whose body is joined and expanded. WalkBatch then cuts that body into records and runs a
// Collector over each with the template its id names, which yields a Walked. The templates are
// loaded from the path given here, which the tests also hand to the simulator, so both sides work
// from the same layout.
inline std::string TemplatePath()
{
    return std::string(VEKO_SOURCE_DIR) + "/quotecom/cfg/vktransclnt.xml";
}

// A Packet left at its defaults is what a failed Read returns, so callers test the type and need
// no separate error.
struct Packet {
    int type { -1 };
    std::uint16_t requestId { 0 };
    std::string body;      // joined and expanded
    std::size_t fragments { 0 };
    // The flags of all fragments are joined, so a compression flag is set here if any one fragment
    // carried it.
    std::uint8_t flags { 0 };
    // The packet as the terminal holds it: header and body.
    std::size_t Length() const { return kQuoteHeaderSize + body.size(); }
};

class QuoteClient {
public:
    // A failed connect does not throw; it is kept for Connected().
    explicit QuoteClient(std::uint16_t port)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr {};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(port);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~QuoteClient() { ::close(m_fd); }
    QuoteClient(const QuoteClient&) = delete;
    QuoteClient& operator=(const QuoteClient&) = delete;

    bool Connected() const { return m_connected; }

    // The header carries the body's length in 16 bits, so a body must stay below 65536 bytes. Ids
    // count up from 1 on each connection, and MSG_NOSIGNAL keeps a peer that has closed from
    // ending the test with SIGPIPE.
    std::uint16_t Send(int type, const std::string& body)
    {
        const std::uint16_t id = ++m_nextId;
        const std::string bytes = QuoteHeader(type, 1, 0, std::uint16_t(body.size()), id, 0) + body;
        ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        return id;
    }

    // The next whole packet; type -1 on time-out or a closed connection.
    Packet Read(std::chrono::milliseconds wait = std::chrono::milliseconds(3000))
    {
        Packet packet;
        const auto until = std::chrono::steady_clock::now() + wait;
        while (std::chrono::steady_clock::now() < until) {
            Frame f;
            // Buffered bytes are tried before the socket, because one recv can bring several
            // frames. What lies beyond the returned packet stays in m_buffer for the next Read.
            const ReadResult r = ReadQuoteFrame(m_buffer, 65535, f);
            if (r.status == ReadStatus::Bad)
                return {};
            if (r.status == ReadStatus::Ok) {
                m_buffer.erase(0, r.used);
                std::string plain;
                if (f.flags & kQuoteFlagLzw) {
                    // Each fragment is compressed by itself, so each gets a fresh decoder and has
                    // to fit one fragment's size when expanded.
                    auto decoder = std::make_unique<Veko::QuoteCom::LzwDecoder>();
                    std::uint8_t out[kQuoteFragmentMax];
                    std::size_t length = 0;
                    if (decoder->Decompress(reinterpret_cast<const std::uint8_t*>(f.body.data()), f.body.size(), out,
                                            sizeof out, &length) != 0)
                        return {};
                    plain.assign(reinterpret_cast<const char*>(out), length);
                } else if (f.flags & kQuoteFlagZlib) {
                    if (!ZlibUncompress(f.body, kQuoteFragmentMax, plain))
                        return {};
                } else {
                    plain = f.body;
                }
                packet.type = f.type;
                packet.requestId = std::uint16_t(f.requestId);
                packet.flags |= f.flags;
                // Fragments are joined in the order they arrive; the index only serves to
                // recognise the last one.
                packet.body += plain;
                ++packet.fragments;
                // With a count of 3 the indexes are 0, 1 and 2, and the packet is complete at 2,
                // since 2 + 1 reaches 3.
                if (f.fragmentIndex + 1 >= f.fragmentCount)
                    return packet;
                continue;
            }
            pollfd p { m_fd, POLLIN, 0 };
            // Waiting in slices of 20 ms brings the loop back to its deadline even when nothing
            // arrives.
            if (::poll(&p, 1, 20) <= 0)
                continue;
            char buf[65536];
            const ssize_t n = ::recv(m_fd, buf, sizeof buf, 0);
            if (n <= 0)
                return {};
            m_buffer.append(buf, std::size_t(n));
        }
        return {};
    }

    // This returns the next packet, whichever it is. On a connection that receives pushes, one of
    // them may come before the answer.
    Packet Ask(int type, const std::string& body)
    {
        Send(type, body);
        return Read();
    }

    bool Login(const std::string& user = "demo", const std::string& password = "demo")
    {
        // The digest is taken over the bytes as given, so a password that is not ASCII must
        // already be in the encoding the server expects.
        const std::string digest =
            Veko::Utility::Md5Hex(reinterpret_cast<const std::uint8_t*>(password.data()), password.size());
        const Packet p = Ask(180, "1=0|2=" + user + "|3=" + digest + "|9=1|10=1511|11=0|14=1|13 =");
        // The token takes four bytes after the first byte of the body, so a usable answer has at
        // least five. On failure `token` keeps its old value.
        if (p.type != 180 || p.body.size() < 5)
            return false;
        std::memcpy(&token, p.body.data() + 1, 4);
        return true;
    }

    std::uint32_t token { 0 };

private:
    int m_fd { -1 };
    bool m_connected { false };
    std::uint16_t m_nextId { 0 };
    std::string m_buffer;
};

// One walked record: its fields and its array records, as text.
struct Walked {
    int templateId { -1 };
    bool ok { false };
    std::map<int, std::string> fields;
    std::vector<std::map<int, std::string>> records;
    // The 8 bytes of each record's double elements, which may carry 8-byte integers.
    std::vector<std::map<int, std::string>> rawRecords;
    std::vector<int> arrayCounts;
};

// The value is copied out with memcpy because it points into a packed record and may not be
// aligned. The 8-bit and 16-bit integers are read as unsigned, so two bytes of 0xFF give "65535",
// while 32-bit ones keep their sign.
inline std::string ValueText(const void* value, int type)
{
    const auto* p = static_cast<const std::uint8_t*>(value);
    using namespace Veko::QuoteCom;
    switch (type) {
    case kTypeAnsiText: return std::string(reinterpret_cast<const char*>(p));
    case kTypeUtf16Text: {
        std::u16string units;
        // The text carries no length: units are read until a zero one, which is not copied.
        for (std::size_t i = 0;; i += 2) {
            std::uint16_t u;
            std::memcpy(&u, p + i, 2);
            if (u == 0)
                break;
            units.push_back(char16_t(u));
        }
        return platform::WideToUtf8(platform::Utf16ToWide(units));
    }
    case kTypeInt8: return std::to_string(p[0]);
    case kTypeInt16: { std::uint16_t v; std::memcpy(&v, p, 2); return std::to_string(v); }
    case kTypeInt32: { std::int32_t v; std::memcpy(&v, p, 4); return std::to_string(v); }
    // to_string writes six decimals, so 3.5 becomes "3.500000"; expected texts have to match that
    // form.
    case kTypeFloat: { float v; std::memcpy(&v, p, 4); return std::to_string(v); }
    case kTypeDouble: { double v; std::memcpy(&v, p, 8); return std::to_string(v); }
    default: return "?";
    }
}

// Receives the walker's callbacks and keeps everything as text in `out`. OnRecordBegin opens an
// entry and OnRecordField writes into the last one, so a record's fields must follow its
// beginning. A clone takes over only the template id and none of the collected data.
class Collector : public Veko::QuoteCom::DynPackageParser {
public:
    explicit Collector(int id) : m_id(id) {}
    int GetTemplateID() const override { return m_id; }
    std::unique_ptr<DynPackageParser> Clone() const override { return std::make_unique<Collector>(m_id); }
    void OnField(int id, const void* value, int type) override
    {
        out.fields[id] = ValueText(value, type);
        raw[id] = std::string(static_cast<const char*>(value), type == Veko::QuoteCom::kTypeDouble ? 8 : 0);
    }
    // Records of all arrays follow one another in a single list; the counts, in order of arrival,
    // tell where one array ends and the next begins.
    void OnArrayBegin(const std::wstring&, int count) override { out.arrayCounts.push_back(count); }
    void OnRecordBegin(int, const std::wstring&) override
    {
        out.records.emplace_back();
        out.rawRecords.emplace_back();
    }
    void OnRecordField(int, const std::wstring&, int id, const void* value, int type) override
    {
        out.records.back()[id] = ValueText(value, type);
        if (type == Veko::QuoteCom::kTypeDouble)
            out.rawRecords.back()[id] = std::string(static_cast<const char*>(value), 8);
    }
    Walked out;
    std::map<int, std::string> raw;  // the 8 bytes of double elements

private:
    int m_id;
};

// Function statics make the load happen once, on the first call, and every later walk shares the
// parser.
inline const Veko::QuoteCom::TemplateParser& Templates()
{
    static Veko::QuoteCom::TemplateParser parser;
    static bool loaded = parser.Load(platform::Utf8ToWide(TemplatePath()));
    (void)loaded;
    return parser;
}

// Walks every record of a batch body (uint32 length, then the record from its template id).
inline std::vector<Walked> WalkBatch(const std::string& body)
{
    std::vector<Walked> all;
    std::size_t at = 0;
    while (at + 4 <= body.size()) {
        std::uint32_t length;
        std::memcpy(&length, body.data() + at, 4);
        at += 4;
        // A length too short for the template id, or running past the body, drops the whole batch,
        // so a count check fails instead of passing on half an answer.
        if (length < 2 || at + length > body.size())
            return {};
        std::uint16_t id;
        std::memcpy(&id, body.data() + at, 2);
        Collector c(id);
        const auto* t = Templates().Find(id);
        // A record with an unknown template still gets its entry, with `ok` false and no fields,
        // and so still counts in the batch's size.
        if (t) {
            c.SetTemplate(*t);
            c.BuildTables();
            // The length counts the template id, so the walk starts at the id and not behind it.
            c.out.ok = c.Walk(reinterpret_cast<const std::uint8_t*>(body.data() + at), int(length), false);
        }
        c.out.templateId = id;
        all.push_back(c.out);
        at += length;
    }
    return all;
}

}  // namespace sim::quote::testing
