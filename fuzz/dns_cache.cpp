// "QuoteServerInfo.json", the DNS cache of the server connections: the input as the file, in a
// folder of this run, read into the cache, its first host's entry stored back (the file's
// other members kept) and read again, and the cache used for a host the resolver cannot name.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "quotecom/net/dns_cache.h"
#include "scratch_folder.h"
#include "sdk/json/exceptions.h"
#include "sdk/json/reader.h"

namespace {

// Whether every host name and address text of the file is ASCII: others may not survive the
// code page, and two names may then meet as one.
bool AsciiFile(const std::uint8_t* data, std::size_t size)
{
    Json::Value root;
    try {
        const char* begin = reinterpret_cast<const char*>(data);
        if (!Json::Reader().parseUtf8(begin, begin + size, root)) return false;
    } catch (const Json::RuntimeError&) {
        return false;
    }
    const auto ascii = [](const std::wstring& text) {
        return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c > 0 && c < 0x7f; });
    };
    if (!root.isObject() || !root[L"DNSCache"].isObject()) return true;
    const Json::Value& members = root[L"DNSCache"];
    for (auto member = members.begin(); member != members.end(); ++member) {
        if (!ascii(member.name())) return false;
        if (member->isArray())
            for (const Json::Value& address : *member)
                if (address.isString() && !ascii(address.asString())) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Veko::QuoteCom;
    static const fuzzsupport::ScratchFolder scratch("dns-cache");
    static const std::filesystem::path path = scratch / "QuoteServerInfo.json";
    static const std::wstring widePath = fuzzsupport::WidePath(path);
    fuzzsupport::WriteFile(path, std::string_view(reinterpret_cast<const char*>(data), size));

    const DnsCache cache = ReadDnsCache(widePath);
    if (!cache.empty()) {
        const std::string& host = cache.begin()->first;
        const std::vector<std::string>& addresses = cache.begin()->second;
        const bool plain = AsciiFile(data, size);
        const std::vector<std::string> stored(addresses.rbegin(), addresses.rend());
        if (StoreDnsCacheEntry(widePath, host, stored) && plain) {
            const DnsCache again = ReadDnsCache(widePath);
            const auto entry = again.find(host);
            if (entry == again.end() || entry->second != stored) std::abort();
        }

        // The host never resolves; of the cached addresses only the last one does.
        std::vector<std::string> tried;
        const HostResolver resolve = [&](const std::string& name, std::vector<std::string>& out, int& error) {
            tried.push_back(name);
            if (tried.size() == 1 || addresses.empty() || name != addresses.back()) {
                error = -2;
                return false;
            }
            out = { "127.0.0.1" };
            return true;
        };
        const std::vector<std::string> found = ResolveWithCache(host, cache, resolve, [](const std::wstring&) {});
        if (found.empty() != addresses.empty() || tried.size() > addresses.size() + 1) std::abort();
    }
    return 0;
}
