// The notice wire: a byte stream cut into frames, their bodies inflated within the limit, and
// the texts and lists read from them.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "quotecom/notice/notice_frames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Veko::QuoteCom;
    const std::string_view stream(reinterpret_cast<const char*>(data), size);
    const std::size_t used = SplitNoticeFrames(stream, [](const NoticeFrame& frame) {
        const auto body = NoticeBodyBytes(frame);
        if (!body) return true;
        if (body->size() > kNoticeBodyLimit) std::abort();
        NoticeBodyText(*body);
        if (IsNoticeListType(frame.type)) {
            NoticeListCount(*body);
            NoticeListText(*body);
        }
        return true;
    });
    if (used > size) std::abort();
    return 0;
}
