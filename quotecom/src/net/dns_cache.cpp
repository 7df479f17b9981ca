#include "quotecom/net/dns_cache.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include "platform/codec.h"
#include "sdk/files/JsonFile.h"

namespace Veko::QuoteCom {

namespace {

const Veko::Utility::JsonFileOptions kPlain { { L"NoFileCache", L"" } };

}  // namespace

DnsCache ReadDnsCache(const std::wstring& path)
{
    DnsCache cache;
    const Json::Value root = Veko::Utility::ReadJsonFile(path, kPlain);
    if (!root.isObject() || !root.isMember(L"DNSCache")) return cache;
    const Json::Value& members = root[L"DNSCache"];
    if (!members.isObject()) return cache;
    for (const std::wstring& host : members.getMemberNames()) {
        const Json::Value& list = members[host];
        if (!list.isArray()) continue;
        std::vector<std::string> addresses;
        for (Json::ArrayIndex i = 0; i < list.size(); ++i)
            if (list[i].isString()) addresses.push_back(platform::WideToGbk(list[i].asString()));
        cache[platform::WideToGbk(host)] = std::move(addresses);
    }
    return cache;
}

bool StoreDnsCacheEntry(const std::wstring& path, const std::string& host, const std::vector<std::string>& addresses)
{
    Json::Value root = Veko::Utility::ReadJsonFile(path, kPlain);
    if (!root.isObject()) root = Json::Value(Json::objectValue);
    if (!root[L"DNSCache"].isObject()) root[L"DNSCache"] = Json::Value(Json::objectValue);
    Json::Value list(Json::arrayValue);
    for (const std::string& a : addresses) list.append(Json::Value(platform::GbkToWide(a)));
    root[L"DNSCache"][platform::GbkToWide(host)] = list;
    return Veko::Utility::WriteJsonFile(path, root, kPlain);
}

bool SystemResolve(const std::string& host, std::vector<std::string>& addresses, int& error)
{
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    error = ::getaddrinfo(host.c_str(), nullptr, &hints, &list);
    if (error != 0) return false;
    for (addrinfo* a = list; a; a = a->ai_next) {
        char text[INET6_ADDRSTRLEN] = {};
        const void* where = a->ai_family == AF_INET ? static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr)
                                                    : static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(a->ai_addr)->sin6_addr);
        if ((a->ai_family == AF_INET || a->ai_family == AF_INET6) && ::inet_ntop(a->ai_family, where, text, sizeof text))
            addresses.push_back(text);
    }
    ::freeaddrinfo(list);
    return !addresses.empty();
}

std::vector<std::string> ResolveWithCache(const std::string& host, const DnsCache& cache, const HostResolver& resolve,
                                          const LogLine& log)
{
    std::vector<std::string> addresses;
    int error = 0;
    if (resolve(host, addresses, error)) return addresses;
    log(L"DNS解析失败，ErrCode：" + std::to_wstring(error));
    const auto entry = cache.find(host);
    if (entry != cache.end() && !entry->second.empty()) {
        std::wstring line = L"采用自己记录的DNS解析结果|" + platform::GbkToWide(host);
        for (const std::string& address : entry->second) {
            addresses.clear();
            if (resolve(address, addresses, error)) {
                log(line + L"|" + platform::GbkToWide(address));
                return addresses;
            }
        }
        log(line);
    }
    addresses.clear();
    log(L"服务器解析失败，放弃连接");
    return addresses;
}

}  // namespace Veko::QuoteCom
