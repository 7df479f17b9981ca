// An SMTP server's replies as the mail client reads them: the input as the bytes received, cut
// into whole replies at once and again as they would arrive in pieces (the first byte sets the
// piece length), which must give the same replies; each reply's code and STARTTLS offer read.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "sdk/net/SmtpReplies.h"

namespace {

// A reply's lines: all but the last continued ("ddd-"), the last not, each ending in "\n".
void CheckReply(const std::string& reply)
{
    if (reply.empty() || reply.back() != '\n') std::abort();
    std::size_t pos = 0;
    while (pos < reply.size()) {
        const std::size_t end = reply.find('\n', pos);
        const bool continued = end - pos >= 4 && reply[pos + 3] == '-';
        const bool last = end + 1 == reply.size();
        if (continued == last) std::abort();
        pos = end + 1;
    }
    const int code = SmtpReplyCode(reply);
    if (code < 0 || code > 999) std::abort();
    SmtpOffersStartTls(reply);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);

    std::string pending = input;
    std::vector<std::string> whole;
    std::string reply;
    while (TakeSmtpReply(pending, reply)) {
        CheckReply(reply);
        whole.push_back(reply);
    }
    std::string joined;
    for (const std::string& r : whole) joined += r;
    if (joined + pending != input) std::abort();

    const std::size_t piece = size ? 1 + data[0] % 16 : 1;
    std::string received;
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at < size; at += piece) {
        received.append(input, at, piece);
        while (TakeSmtpReply(received, reply)) pieces.push_back(reply);
    }
    if (pieces != whole || received != pending) std::abort();
    return 0;
}
