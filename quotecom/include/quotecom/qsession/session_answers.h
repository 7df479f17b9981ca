// The quote server's fixed-layout answers to the session's own requests: the login answer
// (packet type 180), the error answer and the market information (181), and the market-right
// check that follows the stored login answer.
//
// Offsets count from the start of the packet, header included; `length` is the packet's
// whole length. Nothing is read outside the packet: every text stops at its field's end or
// at the packet's end, whichever comes first.
#pragma once

#include <cstddef>
#include <cstdint>

#include "quotecom/qsession/quote_decoders.h"
#include "sdk/json/value.h"

namespace Veko::QuoteCom {

// Null when the packet is too short for its login type; {"LoginType"} alone for a login type
// other than 0; otherwise the whole answer, without "MarketRights" or "SrvInfos" when the
// packet is too short for the records its counts announce.
Json::Value DecodeLoginAnswer(const std::uint8_t* bytes, std::size_t length);

// {"MainType", "ChildType", "ErrorCode", "ErrorDescription"}; null below 136 bytes.
Json::Value DecodeErrorAnswer(const std::uint8_t* bytes, std::size_t length);

// Every market is granted until a login answer stored its market rights.
bool HasMarketRight(int marketId);

// Writes the markets and groups into the base quote data service and stores the resume;
// false (with the markets before the fault kept, and no resume) when a record does not fit.
bool DecodeMarketInfo(const std::uint8_t* bytes, std::size_t length);

// Fills the login, error and market-information entries of a decoder table.
void InstallSessionAnswerDecoders(QuoteAnswerDecoders& decoders);

}  // namespace Veko::QuoteCom
