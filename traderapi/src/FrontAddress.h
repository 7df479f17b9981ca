// One registered trade front: the front itself and, for the proxy schemes, the proxy in front
// of it. An entry is free when its port is 0.
#pragma once

#include <array>
#include <cstdint>

namespace Veko::TraderApi {

enum FrontScheme : std::int32_t {
    Direct = 0,
    Socks4 = 1,
    Socks5 = 2,
    HttpConnect = 3,
};

struct FrontAddress {
    char Host[64] {};
    std::int32_t Port { 0 };
    std::int32_t Scheme { Direct };
    char ProxyHost[64] {};
    std::int32_t ProxyPort { 0 };
    char ProxyUser[16] {};
    char ProxyPassword[16] {};

    bool IsFree() const { return Port == 0; }
};

inline constexpr std::size_t kFrontCount = 16;
using FrontTable = std::array<FrontAddress, kFrontCount>;

// Parses "tcp://host:port", or "socks4://", "socks5://" or "http://" followed by
// "host:port/user:password@proxyhost:proxyport". Answers the entry, or a free one for any other
// prefix, an empty host, or a port (front's or proxy's) outside 1..65535.
FrontAddress ParseFrontAddress(const char* text);

}  // namespace Veko::TraderApi
