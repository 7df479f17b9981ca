// The packet types of the quote server's requests and answers that a quote session uses.
#pragma once

#include <cstdint>

namespace Veko::QuoteCom {

enum QuotePacketType : std::uint8_t {
    PacketLogin = 180,
    PacketMarketInfo = 181,
    PacketFile = 182,
    PacketData = 183,
    PacketSubscribe = 184,
    PacketMainFund = 188,
    PacketPassword = 189,
    PacketNotice = 190,
    PacketRemoteLog = 194,
    PacketError = 203,
};

}  // namespace Veko::QuoteCom
