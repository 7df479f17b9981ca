// The DNS cache of the server connections, "QuoteServerInfo.json" in the user's data folder:
// member "DNSCache" maps a host name to the address texts last used for it, so a server stays
// reachable when name resolution fails.
//
// Name resolution goes through a resolver seam so tests never touch the system's resolver.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Veko::QuoteCom {

// Host name (8-bit text) -> address texts in the order they were tried.
using DnsCache = std::map<std::string, std::vector<std::string>>;

// A missing or corrupt file reads as an empty cache; malformed entries are skipped.
DnsCache ReadDnsCache(const std::wstring& path);
// Rereads the file, sets the host's entry and writes it back (temporary file and rename);
// other members of the file stay.
bool StoreDnsCacheEntry(const std::wstring& path, const std::string& host, const std::vector<std::string>& addresses);

// Resolves `host` into address texts; false with `error` set when it fails.
using HostResolver = std::function<bool(const std::string& host, std::vector<std::string>& addresses, int& error)>;
using LogLine = std::function<void(const std::wstring&)>;

// The system resolver (getaddrinfo, stream sockets, any family).
bool SystemResolve(const std::string& host, std::vector<std::string>& addresses, int& error);

// Resolves `host`; when that fails, tries the cached address texts in order through the same
// resolver, logging "采用自己记录的DNS解析结果|host|address" for the one that worked. Empty when
// nothing resolved ("服务器解析失败，放弃连接" is logged).
std::vector<std::string> ResolveWithCache(const std::string& host, const DnsCache& cache, const HostResolver& resolve,
                                          const LogLine& log);

}  // namespace Veko::QuoteCom
