// The wire framings the simulators speak: quote (12-byte little-endian header, magic 0x40,
// fragmented and compressed answers), push (10-byte big-endian header), notice (6-byte
// little-endian header), STEP (a 4-byte little-endian length, then UTF-8 JSON), plain
// HTTP/1.x requests (a request line, header lines up to a blank line, and a body of the
// Content-Length given) and the trade front's, whose frames depend on the connection's hello
// and so are read by the connection's session (common/server.h).
//
// Readers are pure functions over a byte buffer: they never read past it, and they say
// whether a whole frame is there, more bytes are needed, or the stream is bad.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

enum class Wire { Quote, Push, Notice, Step, Http, Front };

struct Frame {
    int type { 0 };
    std::uint32_t requestId { 0 };
    std::uint8_t flags { 0 };
    std::uint16_t fragmentCount { 1 };
    std::uint16_t fragmentIndex { 0 };
    std::string body;  // as it travelled (not decompressed)
    std::string head;  // HTTP: the request line and header lines, without the blank line
};

// Skip: the first `used` bytes carry no frame (a heartbeat) and go.
enum class ReadStatus { NeedMore, Ok, Bad, Skip };

struct ReadResult {
    ReadStatus status { ReadStatus::NeedMore };
    std::size_t used { 0 };   // bytes of the buffer the frame took (Ok and Skip only)
    std::string why;          // what was wrong (Bad only)
};

constexpr std::uint8_t kQuoteMagic = 0x40;
constexpr std::size_t kQuoteHeaderSize = 12;
constexpr std::size_t kPushHeaderSize = 10;
constexpr std::size_t kNoticeHeaderSize = 6;
constexpr std::uint8_t kQuoteFlagZlib = 0x10;
constexpr std::uint8_t kQuoteFlagLzw = 0x80;
// A decompressed answer fragment holds at most this many bytes.
constexpr std::size_t kQuoteFragmentMax = 8192;
// The client's LZW decoder gives up at 8188 bytes of output, so an LZW fragment stays below.
constexpr std::size_t kQuoteLzwFragmentMax = 8187;
constexpr std::size_t kNoticeFrameMax = 65535;
constexpr std::size_t kHttpRequestLineMax = 8192;
constexpr std::size_t kHttpHeadMax = 16384;  // request line and headers
constexpr std::size_t kStepHeaderSize = 4;
// A STEP body holds 1 byte to 1 MiB.
constexpr std::size_t kStepBodyMax = std::size_t(1) << 20;

ReadResult ReadQuoteFrame(std::string_view buffer, std::size_t maxBody, Frame& out);
ReadResult ReadPushFrame(std::string_view buffer, std::size_t maxBody, Frame& out);
ReadResult ReadNoticeFrame(std::string_view buffer, std::size_t maxBody, Frame& out);
// One request per connection: bytes after the announced body are refused (the answer closes
// the connection), and so are chunked bodies.
ReadResult ReadHttpFrame(std::string_view buffer, std::size_t maxBody, Frame& out);
// True when `buffer` holds a whole head that asks for "100 Continue" before its body, which has
// not come whole yet.
bool HttpWantsContinue(std::string_view buffer);
// A STEP frame's type is the function number of its header ("3"), 0 when it has none; a body
// of 0 bytes, or of more than `maxBody` or kStepBodyMax, is bad.
ReadResult ReadStepFrame(std::string_view buffer, std::size_t maxBody, Frame& out);
// Wire::Front is bad here: its frames are read by the connection's session.
ReadResult ReadFrame(Wire wire, std::string_view buffer, std::size_t maxBody, Frame& out);

std::string QuoteHeader(int type, std::uint16_t count, std::uint16_t index, std::uint16_t bodyLength,
                        std::uint16_t requestId, std::uint8_t flags);
std::string PushFrame(std::uint32_t requestId, int type, std::string_view body, bool zlib);
std::string NoticeFrame(int type, std::string_view body, bool zlib);
std::string StepFrame(std::string_view body);
// The function number a STEP body's header names as "3": the first object's member "3" when
// it is a text of digits; 0 otherwise. Reads at most the first 4096 bytes.
int StepFunctionOf(std::string_view body);

enum class Compression { None, Zlib, Lzw };

struct FragmentOptions {
    Compression compression { Compression::None };
    // Bytes of the answer per fragment before compression; 0 takes the largest allowed.
    std::size_t fragmentSize { 0 };
};

// Cuts an answer into fragments, each compressed on its own; pushes pass request id 0.
// Fails (empty result, `error` set) when a fragment cannot be compressed or the body needs
// more than 65535 fragments.
std::vector<std::string> QuoteAnswer(int type, std::uint16_t requestId, std::string_view body,
                                     const FragmentOptions& options, std::string* error = nullptr);

bool ZlibCompress(std::string_view in, std::string& out, int level = 6);
// Inflates into at most `limit` bytes; false for a bad stream or one that needs more room.
bool ZlibUncompress(std::string_view in, std::size_t limit, std::string& out);

}  // namespace sim
