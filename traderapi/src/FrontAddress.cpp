#include "FrontAddress.h"

#include <cstdlib>
#include <cstring>

#include "FieldReaders.h"

namespace Veko::TraderApi {

namespace {

// The decimal port of a text; 0 for anything that is not a usable port, since a port the
// 16-bit field would wrap reaches another service.
std::int32_t ReadPort(const char* text)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || value < 1 || value > 65535) return 0;
    return static_cast<std::int32_t>(value);
}

bool StartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

struct SchemePrefix {
    const char* prefix;
    FrontScheme scheme;
};

constexpr SchemePrefix kProxySchemes[] = {
    { "socks4://", Socks4 },
    { "socks5://", Socks5 },
    { "http://", HttpConnect },
};

}  // namespace

FrontAddress ParseFrontAddress(const char* text)
{
    FrontAddress entry;
    if (!text) return entry;
    char port[16] {};
    if (StartsWith(text, "tcp://")) {
        const char* at = NextToken(text + 6, ':', entry.Host);
        NextToken(at, '\0', port);
        entry.Port = ReadPort(port);
        entry.Scheme = Direct;
    } else {
        const SchemePrefix* found = nullptr;
        for (const auto& candidate : kProxySchemes)
            if (StartsWith(text, candidate.prefix)) found = &candidate;
        if (!found) return FrontAddress {};
        const char* at = NextToken(text + std::strlen(found->prefix), ':', entry.Host);
        at = NextToken(at, '/', port);
        entry.Port = ReadPort(port);
        at = NextToken(at, ':', entry.ProxyUser);
        at = NextToken(at, '@', entry.ProxyPassword);
        at = NextToken(at, ':', entry.ProxyHost);
        char proxyPort[16] {};
        NextToken(at, '\0', proxyPort);
        entry.ProxyPort = ReadPort(proxyPort);
        entry.Scheme = found->scheme;
        if (entry.ProxyPort == 0 || entry.ProxyHost[0] == '\0') return FrontAddress {};
    }
    if (entry.Port == 0 || entry.Host[0] == '\0') return FrontAddress {};
    return entry;
}

}  // namespace Veko::TraderApi
