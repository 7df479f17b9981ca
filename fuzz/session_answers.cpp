// The quote server's fixed-layout answers to the session's own requests: the login answer with
// its market rights and server records, and the error answer, read from any packet bytes.
#include <cstdint>

#include "quotecom/qsession/session_answers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Json::Value login = Veko::QuoteCom::DecodeLoginAnswer(data, size);
    const Json::Value error = Veko::QuoteCom::DecodeErrorAnswer(data, size);
    login.toFastString();
    error.toFastString();
    return 0;
}
