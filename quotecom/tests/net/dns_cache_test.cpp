#include "quotecom/net/dns_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

using namespace Veko::QuoteCom;

namespace {

struct TempFile {
    TempFile()
    {
        folder = std::filesystem::temp_directory_path() / ("dnscache_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        path = (folder / "QuoteServerInfo.json").wstring();
    }
    ~TempFile() { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
    std::wstring path;
};

// Knows only numeric texts; names fail with error 8.
bool FakeResolve(const std::string& host, std::vector<std::string>& out, int& error)
{
    static const std::set<std::string> known { "127.0.0.1", "::1" };
    if (known.count(host)) {
        out.push_back(host);
        return true;
    }
    error = 8;
    return false;
}

}  // namespace

TEST(DnsCache, FallsBackToCachedAddresses)
{
    std::vector<std::wstring> lines;
    auto log = [&](const std::wstring& l) { lines.push_back(l); };
    const DnsCache cache { { "q.invalid", { "10.255.255.1.bad", "127.0.0.1" } } };
    EXPECT_EQ(ResolveWithCache("q.invalid", cache, FakeResolve, log), std::vector<std::string> { "127.0.0.1" });
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], L"DNS解析失败，ErrCode：8");
    EXPECT_EQ(lines[1], L"采用自己记录的DNS解析结果|q.invalid|127.0.0.1");

    lines.clear();
    EXPECT_TRUE(ResolveWithCache("nohost.invalid", cache, FakeResolve, log).empty());
    EXPECT_EQ(lines.back(), L"服务器解析失败，放弃连接");

    lines.clear();
    EXPECT_EQ(ResolveWithCache("127.0.0.1", {}, FakeResolve, log), std::vector<std::string> { "127.0.0.1" });
    EXPECT_TRUE(lines.empty());
}

TEST(DnsCache, FileRoundTripKeepsOtherEntries)
{
    TempFile file;
    EXPECT_TRUE(ReadDnsCache(file.path).empty());
    ASSERT_TRUE(StoreDnsCacheEntry(file.path, "a.example", { "127.0.0.1", "::1" }));
    ASSERT_TRUE(StoreDnsCacheEntry(file.path, "b.example", { "127.0.0.2" }));
    const DnsCache cache = ReadDnsCache(file.path);
    ASSERT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.at("a.example"), (std::vector<std::string> { "127.0.0.1", "::1" }));
    EXPECT_EQ(cache.at("b.example"), std::vector<std::string> { "127.0.0.2" });
}

TEST(DnsCache, CorruptFilesReadAsEmpty)
{
    TempFile file;
    for (const char* text : { "{not json", "[1,2]", "{\"DNSCache\": 5}", "\x01\x02\xff" }) {
        SCOPED_TRACE(text);
        std::ofstream(file.folder / "QuoteServerInfo.json", std::ios::binary | std::ios::trunc) << text;
        EXPECT_TRUE(ReadDnsCache(file.path).empty());
    }
    std::ofstream(file.folder / "QuoteServerInfo.json", std::ios::trunc) << R"({"DNSCache": {"h": "x", "g": ["127.0.0.1", 3]}})";
    const DnsCache cache = ReadDnsCache(file.path);
    ASSERT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.at("g"), std::vector<std::string> { "127.0.0.1" });
    // A corrupt file is replaced on the next store.
    std::ofstream(file.folder / "QuoteServerInfo.json", std::ios::trunc) << "{bad";
    ASSERT_TRUE(StoreDnsCacheEntry(file.path, "h", { "127.0.0.1" }));
    EXPECT_EQ(ReadDnsCache(file.path).size(), 1u);
}
