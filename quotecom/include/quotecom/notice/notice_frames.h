// The notice server's wire: a 6-byte header (body length, 32 bits little-endian; type; flag,
// 1 for a zlib body) and the body. Frames the client sends count the body's closing NUL.
//
// Pure functions over bytes: they never read past what they are given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Veko::QuoteCom {

inline constexpr std::size_t kNoticeHeaderSize = 6;
// Bytes received and not yet parsed; a longer frame never completes.
inline constexpr std::size_t kNoticeReceiveSize = 65536;
// A body is read, inflated when flagged, in at most this many bytes.
inline constexpr std::size_t kNoticeBodyLimit = 65536;
// List frames: the count in the first 4 bytes, the array's text from this offset.
inline constexpr std::size_t kNoticeListHead = 16;

enum NoticeFrameType : std::uint8_t {
    NoticeHeartbeat = 0,
    NoticeLogin = 10,
    NoticeQuery = 11,
    NoticeOne = 12,
    NoticeList = 14,
};

// Types 14 and 30 to 34 carry a list of notices.
constexpr bool IsNoticeListType(int type)
{
    return type == NoticeList || (type >= 30 && type <= 34);
}

struct NoticeFrame {
    std::uint8_t type { 0 };
    std::uint8_t flag { 0 };
    std::string_view body;
};

// A frame the client sends: the text, one NUL, flag 0. The heartbeat is 6 zero bytes.
std::string BuildNoticeFrame(std::uint8_t type, std::string_view text);
std::string BuildNoticeHeartbeat();

// Calls `onFrame` for each complete frame at the front of `bytes`, in order, until one is
// incomplete or `onFrame` answers false; returns the bytes of the frames handed over.
std::size_t SplitNoticeFrames(std::string_view bytes, const std::function<bool(const NoticeFrame&)>& onFrame);

// The body's bytes, inflated when the flag is 1; nothing when the stream is bad or inflates
// past kNoticeBodyLimit.
std::optional<std::string> NoticeBodyBytes(const NoticeFrame& frame);

// The text up to the first NUL (all of it without one).
std::string_view NoticeBodyText(std::string_view bytes);

// A list body: the count (0 when the body is shorter than 4 bytes) and the text from offset
// 16 (empty when the body is not longer).
std::uint32_t NoticeListCount(std::string_view bytes);
std::string_view NoticeListText(std::string_view bytes);

}  // namespace Veko::QuoteCom
