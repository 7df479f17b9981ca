#include "common/framing.h"

#include <zlib.h>

#include <optional>

#include "common/http_message.h"
#include "common/lzw_link.h"

namespace sim {
namespace {

std::uint32_t Le16(std::string_view b, std::size_t at)
{
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8;
}

std::uint32_t Le32(std::string_view b, std::size_t at)
{
    return Le16(b, at) | Le16(b, at + 2) << 16;
}

std::uint32_t Be32(std::string_view b, std::size_t at)
{
    return std::uint32_t(std::uint8_t(b[at])) << 24 | std::uint32_t(std::uint8_t(b[at + 1])) << 16 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 8 | std::uint32_t(std::uint8_t(b[at + 3]));
}

void PutLe16(std::string& s, std::uint32_t v)
{
    s.push_back(char(v & 0xFF));
    s.push_back(char(v >> 8 & 0xFF));
}

void PutLe32(std::string& s, std::uint32_t v)
{
    PutLe16(s, v & 0xFFFF);
    PutLe16(s, v >> 16);
}

void PutBe32(std::string& s, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        s.push_back(char(v >> shift & 0xFF));
}

ReadResult Bad(std::string why)
{
    return { ReadStatus::Bad, 0, std::move(why) };
}

ReadResult TakeBody(std::string_view buffer, std::size_t header, std::uint64_t length, Frame& out)
{
    if (buffer.size() - header < length)
        return {};
    out.body.assign(buffer.substr(header, std::size_t(length)));
    return { ReadStatus::Ok, header + std::size_t(length), {} };
}

bool Compress(Compression how, std::string_view in, std::string& out)
{
    switch (how) {
    case Compression::None: out.assign(in); return true;
    case Compression::Zlib: return ZlibCompress(in, out);
    case Compression::Lzw: return LzwCompress(in, out);
    }
    return false;
}

// The announced body length of a head; nullopt with `why` when the head is malformed or its
// lengths are not one number.
std::optional<std::uint64_t> HttpBodyLength(const HttpRequest& request, std::string& why)
{
    std::optional<std::uint64_t> length;
    for (const auto& [name, value] : request.headers) {
        if (!SameTextIgnoringCase(name, "Content-Length"))
            continue;
        if (value.empty() || value.size() > 18 || value.find_first_not_of("0123456789") != std::string::npos) {
            why = "Content-Length \"" + value + "\" is no number of bytes";
            return std::nullopt;
        }
        const std::uint64_t n = std::stoull(value);
        if (length && *length != n) {
            why = "two different Content-Length headers";
            return std::nullopt;
        }
        length = n;
    }
    return length.value_or(0);
}

}  // namespace

ReadResult ReadQuoteFrame(std::string_view buffer, std::size_t maxBody, Frame& out)
{
    if (!buffer.empty() && std::uint8_t(buffer[0]) != kQuoteMagic)
        return Bad("wrong magic " + std::to_string(std::uint8_t(buffer[0])));
    if (buffer.size() < kQuoteHeaderSize)
        return {};
    const std::uint32_t count = Le16(buffer, 2);
    const std::uint32_t index = Le16(buffer, 4);
    const std::uint32_t length = Le16(buffer, 6);
    if (count == 0 || index >= count)
        return Bad("fragment " + std::to_string(index) + " of " + std::to_string(count));
    if (length > maxBody)
        return Bad("body of " + std::to_string(length) + " bytes over the limit");
    out.type = std::uint8_t(buffer[1]);
    out.fragmentCount = std::uint16_t(count);
    out.fragmentIndex = std::uint16_t(index);
    out.requestId = Le16(buffer, 8);
    out.flags = std::uint8_t(buffer[10]);
    return TakeBody(buffer, kQuoteHeaderSize, length, out);
}

ReadResult ReadPushFrame(std::string_view buffer, std::size_t maxBody, Frame& out)
{
    if (buffer.size() < kPushHeaderSize)
        return {};
    const std::uint32_t length = Be32(buffer, 4);
    if (length > maxBody)
        return Bad("body of " + std::to_string(length) + " bytes over the limit");
    out.requestId = Be32(buffer, 0);
    out.type = std::uint8_t(buffer[8]);
    out.flags = std::uint8_t(buffer[9]);
    out.fragmentCount = 1;
    out.fragmentIndex = 0;
    return TakeBody(buffer, kPushHeaderSize, length, out);
}

ReadResult ReadNoticeFrame(std::string_view buffer, std::size_t maxBody, Frame& out)
{
    if (buffer.size() < kNoticeHeaderSize)
        return {};
    const std::uint32_t length = Le32(buffer, 0);
    if (length > maxBody || length + kNoticeHeaderSize > kNoticeFrameMax)
        return Bad("body of " + std::to_string(length) + " bytes over the limit");
    out.requestId = 0;
    out.type = std::uint8_t(buffer[4]);
    out.flags = std::uint8_t(buffer[5]);
    out.fragmentCount = 1;
    out.fragmentIndex = 0;
    return TakeBody(buffer, kNoticeHeaderSize, length, out);
}

ReadResult ReadHttpFrame(std::string_view buffer, std::size_t maxBody, Frame& out)
{
    const std::size_t lineEnd = buffer.find("\r\n");
    if ((lineEnd == std::string_view::npos ? buffer.size() : lineEnd) > kHttpRequestLineMax)
        return Bad("request line over " + std::to_string(kHttpRequestLineMax) + " bytes");
    const std::size_t headEnd = buffer.find("\r\n\r\n");
    if (headEnd == std::string_view::npos ? buffer.size() >= kHttpHeadMax : headEnd + 4 > kHttpHeadMax)
        return Bad("request line and headers over " + std::to_string(kHttpHeadMax) + " bytes");
    if (headEnd == std::string_view::npos)
        return {};
    std::string why;
    const auto request = ParseHttpHead(buffer.substr(0, headEnd), &why);
    if (!request)
        return Bad(why);
    if (HeaderValue(*request, "Transfer-Encoding"))
        return Bad("Transfer-Encoding is not taken: a body needs a Content-Length");
    const auto length = HttpBodyLength(*request, why);
    if (!length)
        return Bad(why);
    if (*length > maxBody)
        return Bad("body of " + std::to_string(*length) + " bytes over the limit of " + std::to_string(maxBody));
    const std::size_t total = headEnd + 4 + std::size_t(*length);
    if (buffer.size() < total)
        return {};
    if (buffer.size() > total)
        return Bad(std::to_string(buffer.size() - total) + " bytes after the announced body of " +
                   std::to_string(*length));
    out = Frame {};
    out.head.assign(buffer.substr(0, headEnd));
    out.body.assign(buffer.substr(headEnd + 4));
    return { ReadStatus::Ok, total, {} };
}

bool HttpWantsContinue(std::string_view buffer)
{
    const std::size_t headEnd = buffer.find("\r\n\r\n");
    if (headEnd == std::string_view::npos || headEnd + 4 > kHttpHeadMax)
        return false;
    const auto request = ParseHttpHead(buffer.substr(0, headEnd));
    std::string why;
    const auto expect = request ? HeaderValue(*request, "Expect") : std::nullopt;
    const auto length = expect ? HttpBodyLength(*request, why) : std::nullopt;
    return length && SameTextIgnoringCase(*expect, "100-continue") && *length > 0 &&
           buffer.size() < headEnd + 4 + *length;
}

ReadResult ReadStepFrame(std::string_view buffer, std::size_t maxBody, Frame& out)
{
    if (buffer.size() < kStepHeaderSize)
        return {};
    const std::uint32_t length = Le32(buffer, 0);
    if (length == 0)
        return Bad("a frame of length 0");
    if (length > maxBody || length > kStepBodyMax)
        return Bad("body of " + std::to_string(length) + " bytes over the limit");
    const ReadResult r = TakeBody(buffer, kStepHeaderSize, length, out);
    if (r.status == ReadStatus::Ok) {
        out.type = StepFunctionOf(out.body);
        out.requestId = 0;
        out.flags = 0;
        out.fragmentCount = 1;
        out.fragmentIndex = 0;
    }
    return r;
}

ReadResult ReadFrame(Wire wire, std::string_view buffer, std::size_t maxBody, Frame& out)
{
    switch (wire) {
    case Wire::Quote: return ReadQuoteFrame(buffer, maxBody, out);
    case Wire::Push: return ReadPushFrame(buffer, maxBody, out);
    case Wire::Notice: return ReadNoticeFrame(buffer, maxBody, out);
    case Wire::Http: return ReadHttpFrame(buffer, maxBody, out);
    case Wire::Step: return ReadStepFrame(buffer, maxBody, out);
    case Wire::Front: return Bad("the trade front's frames are read by the connection's session");
    }
    return Bad("unknown wire");
}

std::string QuoteHeader(int type, std::uint16_t count, std::uint16_t index, std::uint16_t bodyLength,
                        std::uint16_t requestId, std::uint8_t flags)
{
    std::string h;
    h.reserve(kQuoteHeaderSize);
    h.push_back(char(kQuoteMagic));
    h.push_back(char(type & 0xFF));
    PutLe16(h, count);
    PutLe16(h, index);
    PutLe16(h, bodyLength);
    PutLe16(h, requestId);
    h.push_back(char(flags));
    h.push_back(0);
    return h;
}

std::string PushFrame(std::uint32_t requestId, int type, std::string_view body, bool zlib)
{
    std::string packed;
    if (zlib)
        ZlibCompress(body, packed);
    const std::string_view wireBody = zlib ? std::string_view(packed) : body;
    std::string f;
    f.reserve(kPushHeaderSize + wireBody.size());
    PutBe32(f, requestId);
    PutBe32(f, std::uint32_t(wireBody.size()));
    f.push_back(char(type & 0xFF));
    f.push_back(zlib ? 1 : 0);
    f.append(wireBody);
    return f;
}

std::string NoticeFrame(int type, std::string_view body, bool zlib)
{
    std::string packed;
    if (zlib)
        ZlibCompress(body, packed);
    const std::string_view wireBody = zlib ? std::string_view(packed) : body;
    std::string f;
    f.reserve(kNoticeHeaderSize + wireBody.size());
    PutLe32(f, std::uint32_t(wireBody.size()));
    f.push_back(char(type & 0xFF));
    f.push_back(zlib ? 1 : 0);
    f.append(wireBody);
    return f;
}

std::string StepFrame(std::string_view body)
{
    std::string f;
    f.reserve(kStepHeaderSize + body.size());
    PutLe32(f, std::uint32_t(body.size()));
    f.append(body);
    return f;
}

namespace {

// A small scanner over the start of a STEP body: texts, numbers and literals only, so the
// header's members are walked without a JSON library; anything else ends the walk.
class HeaderScan {
public:
    explicit HeaderScan(std::string_view text) : m_text(text.substr(0, 4096)) {}

    bool Take(char c)
    {
        Blanks();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    // A text without its quotes; an escaped character stands for itself.
    std::optional<std::string> Text()
    {
        if (!Take('"'))
            return std::nullopt;
        std::string out;
        while (m_at < m_text.size()) {
            const char c = m_text[m_at++];
            if (c == '"')
                return out;
            if (c == '\\' && m_at < m_text.size())
                out.push_back(m_text[m_at++]);
            else
                out.push_back(c);
        }
        return std::nullopt;
    }
    // A number or literal.
    bool Plain()
    {
        Blanks();
        const std::size_t start = m_at;
        while (m_at < m_text.size() && std::string_view("+-.eE0123456789truefalsn").find(m_text[m_at]) != std::string_view::npos)
            ++m_at;
        return m_at > start;
    }
    bool AtText()
    {
        Blanks();
        return m_at < m_text.size() && m_text[m_at] == '"';
    }

private:
    void Blanks()
    {
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\t' || m_text[m_at] == '\r' || m_text[m_at] == '\n'))
            ++m_at;
    }

    std::string_view m_text;
    std::size_t m_at { 0 };
};

}  // namespace

int StepFunctionOf(std::string_view body)
{
    HeaderScan scan(body);
    if (!scan.Take('[') || !scan.Take('{') || scan.Take('}'))
        return 0;
    do {
        const auto key = scan.Text();
        if (!key || !scan.Take(':'))
            return 0;
        if (!scan.AtText()) {
            if (!scan.Plain())
                return 0;
            continue;
        }
        const auto value = scan.Text();
        if (!value)
            return 0;
        if (*key != "3")
            continue;
        if (value->empty() || value->size() > 9 || value->find_first_not_of("0123456789") != std::string::npos)
            return 0;
        return std::stoi(*value);
    } while (scan.Take(','));
    return 0;
}

std::vector<std::string> QuoteAnswer(int type, std::uint16_t requestId, std::string_view body,
                                     const FragmentOptions& options, std::string* error)
{
    const std::size_t limit =
        options.compression == Compression::Lzw ? kQuoteLzwFragmentMax : kQuoteFragmentMax;
    std::size_t piece = options.fragmentSize == 0 ? limit : std::min(options.fragmentSize, limit);
    const std::size_t count = body.empty() ? 1 : (body.size() + piece - 1) / piece;
    if (count > 0xFFFF) {
        if (error)
            *error = "answer needs more than 65535 fragments";
        return {};
    }
    static const std::uint8_t flagOf[] = { 0, kQuoteFlagZlib, kQuoteFlagLzw };
    const std::uint8_t flags = flagOf[int(options.compression)];
    std::vector<std::string> fragments;
    fragments.reserve(count);
    std::string packed;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view part = body.substr(std::min(body.size(), i * piece), piece);
        if (!Compress(options.compression, part, packed) || packed.size() > 0xFFFF) {
            if (error)
                *error = "fragment " + std::to_string(i) + " could not be compressed";
            return {};
        }
        std::string f = QuoteHeader(type, std::uint16_t(count), std::uint16_t(i),
                                    std::uint16_t(packed.size()), requestId, flags);
        f += packed;
        fragments.push_back(std::move(f));
    }
    return fragments;
}

bool ZlibCompress(std::string_view in, std::string& out, int level)
{
    uLongf size = compressBound(uLong(in.size()));
    out.resize(size);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(in.data()), uLong(in.size()), level) != Z_OK) {
        out.clear();
        return false;
    }
    out.resize(size);
    return true;
}

bool ZlibUncompress(std::string_view in, std::size_t limit, std::string& out)
{
    out.resize(limit);
    uLongf size = uLongf(limit);
    const int rc = uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                              reinterpret_cast<const Bytef*>(in.data()), uLong(in.size()));
    if (rc != Z_OK) {
        out.clear();
        return false;
    }
    out.resize(size);
    return true;
}

}  // namespace sim
