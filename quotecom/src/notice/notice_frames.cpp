#include "quotecom/notice/notice_frames.h"

#include <vector>

#include "quotecom/zlib_inflate.h"

namespace Veko::QuoteCom {

namespace {

std::uint32_t ReadLittle32(std::string_view bytes)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(i)]);
    return value;
}

// Only a stream that ends within the limit gives a body.
std::optional<std::string> Inflate(std::string_view stream)
{
    std::vector<std::uint8_t> out;
    if (InflateBounded(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size(), kNoticeBodyLimit, out) !=
        Inflated::Whole)
        return std::nullopt;
    return std::string(out.begin(), out.end());
}

}  // namespace

std::string BuildNoticeFrame(std::uint8_t type, std::string_view text)
{
    const auto length = static_cast<std::uint32_t>(text.size() + 1);
    std::string frame;
    frame.reserve(kNoticeHeaderSize + length);
    for (int i = 0; i < 4; ++i) frame.push_back(static_cast<char>(length >> (8 * i) & 0xFF));
    frame.push_back(static_cast<char>(type));
    frame.push_back('\0');
    frame.append(text);
    frame.push_back('\0');
    return frame;
}

std::string BuildNoticeHeartbeat()
{
    return std::string(kNoticeHeaderSize, '\0');
}

std::size_t SplitNoticeFrames(std::string_view bytes, const std::function<bool(const NoticeFrame&)>& onFrame)
{
    std::size_t used = 0;
    while (bytes.size() - used >= kNoticeHeaderSize) {
        const std::string_view rest = bytes.substr(used);
        // 64 bits: a length near 2^32 must not wrap past the check.
        const std::uint64_t whole = std::uint64_t { ReadLittle32(rest) } + kNoticeHeaderSize;
        if (whole > rest.size()) break;
        NoticeFrame frame;
        frame.type = static_cast<std::uint8_t>(rest[4]);
        frame.flag = static_cast<std::uint8_t>(rest[5]);
        frame.body = rest.substr(kNoticeHeaderSize, static_cast<std::size_t>(whole) - kNoticeHeaderSize);
        used += static_cast<std::size_t>(whole);
        if (!onFrame(frame)) break;
    }
    return used;
}

std::optional<std::string> NoticeBodyBytes(const NoticeFrame& frame)
{
    if (frame.flag == 1) return Inflate(frame.body);
    if (frame.body.size() > kNoticeBodyLimit) return std::nullopt;
    return std::string(frame.body);
}

std::string_view NoticeBodyText(std::string_view bytes)
{
    const auto end = bytes.find('\0');
    return end == std::string_view::npos ? bytes : bytes.substr(0, end);
}

std::uint32_t NoticeListCount(std::string_view bytes)
{
    return bytes.size() < 4 ? 0 : ReadLittle32(bytes);
}

std::string_view NoticeListText(std::string_view bytes)
{
    return bytes.size() <= kNoticeListHead ? std::string_view() : NoticeBodyText(bytes.substr(kNoticeListHead));
}

}  // namespace Veko::QuoteCom
