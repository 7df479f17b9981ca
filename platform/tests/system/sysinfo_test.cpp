#include "platform/sysinfo.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <regex>
#include <set>
#include <thread>
#include <vector>

#include "platform/codec.h"

TEST(SysInfo, MemoryStatusIsPlausible)
{
    MEMORYSTATUSEX status;
    ASSERT_TRUE(GlobalMemoryStatusEx(&status));
    EXPECT_GT(status.ullTotalPhys, 64ull << 20);
    EXPECT_LE(status.ullAvailPhys, status.ullTotalPhys);
    EXPECT_LE(status.dwMemoryLoad, 100u);
    MEMORYSTATUSEX wrong;
    wrong.dwLength = 32;
    EXPECT_FALSE(GlobalMemoryStatusEx(&wrong));
}

TEST(SysInfo, VersionAndProcessorAreText)
{
    DWORD major = 0, minor = 7, build = 0;
    RtlGetNtVersionNumbers(&major, &minor, &build);
    EXPECT_GE(major, 6u) << "never taken for Windows XP";
    EXPECT_FALSE(platform::GetOsVersionText().empty());
    EXPECT_NE(platform::GetOsVersionText().find(L"Linux"), std::wstring::npos);
    const std::string brand = platform::GetProcessorBrand();
    EXPECT_LE(brand.size(), 48u);
    EXPECT_EQ(brand.find('\0'), std::string::npos);
    EXPECT_GE(platform::GetProcessorCount(), 1u);
}

TEST(SysInfo, AdaptersHaveSixByteAddressesAndNoLoopback)
{
    for (const auto& a : platform::ListNetworkAdapters()) {
        EXPECT_NE(a.name, "lo");
        EXPECT_EQ(platform::MacText(a.address).size(), 12u);
        for (auto ip : a.ipv4) EXPECT_NE(ip >> 24, 127u) << a.name;
    }
    EXPECT_EQ(platform::MacText({ 0x00, 0x1A, 0x2B, 0xC3, 0xD4, 0xFF }), "001A2BC3D4FF");
}

TEST(SysInfo, UuidsAreRandomVersionFour)
{
    const std::wregex form(L"[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::wstring> seen;
    for (int i = 0; i < 200; ++i) {
        const std::wstring text = platform::UuidText(platform::NewUuid());
        EXPECT_TRUE(std::regex_match(text, form)) << platform::WideToUtf8(text);
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 200u);
    UUID u;
    EXPECT_EQ(UuidCreate(&u), RPC_S_OK);
    EXPECT_EQ(u.Data3 >> 12, 4);
    GUID fixed { 0x01234567, 0x89AB, 0x4CDE, { 0x8F, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD } };
    EXPECT_EQ(platform::UuidText(fixed), L"01234567-89ab-4cde-8f01-23456789abcd");
}

// The ASCII form is the text's characters, all 36 of them and nothing past them.
TEST(SysInfo, UuidAsciiIsTheTextWithoutATerminator)
{
    const GUID fixed { 0x01234567, 0x89AB, 0x4CDE, { 0x8F, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD } };
    const GUID high { 0xFEDCBA98, 0xFFFF, 0x4000, { 0xBF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0F } };
    std::vector<GUID> uuids { fixed, high, GUID {},
                              GUID { 0xFFFFFFFF, 0xFFFF, 0xFFFF, { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF } } };
    for (int i = 0; i < 50; ++i) uuids.push_back(platform::NewUuid());
    for (const GUID& uuid : uuids) {
        char text[platform::UuidTextLength + 4];
        std::fill(std::begin(text), std::end(text), '#');
        platform::UuidAscii(uuid, text);
        const std::wstring wide = platform::UuidText(uuid);
        EXPECT_EQ(std::wstring(text, text + platform::UuidTextLength), wide);
        EXPECT_EQ(std::string(text + platform::UuidTextLength, 4), "####") << platform::WideToUtf8(wide);
    }
    char text[platform::UuidTextLength];
    platform::UuidAscii(high, text);
    EXPECT_EQ(std::string(text, sizeof text), "fedcba98-ffff-4000-bfff-00000000000f");
}

// GUIDs come from blocks of the kernel's random bytes kept per thread: no two threads, no two
// calls and no forked child may hand out the same bytes.
TEST(SysInfo, UuidsStayDistinctAcrossThreadsBlocksAndForks)
{
    constexpr int PerThread = 2000;  // many blocks' worth each
    std::vector<std::vector<std::wstring>> made(4);
    std::vector<std::thread> threads;
    for (auto& texts : made)
        threads.emplace_back([&texts] {
            for (int i = 0; i < PerThread; ++i) texts.push_back(platform::UuidText(platform::NewUuid()));
        });
    for (auto& thread : threads) thread.join();
    std::set<std::wstring> seen;
    for (const auto& texts : made) seen.insert(texts.begin(), texts.end());
    EXPECT_EQ(seen.size(), made.size() * PerThread);

    // The parent's next GUID and its child's first, made from the same kept block.
    platform::NewUuid();
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const GUID g = platform::NewUuid();
        const bool written = ::write(pipe[1], &g, sizeof g) == static_cast<ssize_t>(sizeof g);
        ::_exit(written ? 0 : 1);
    }
    const GUID own = platform::NewUuid();
    GUID theirs {};
    EXPECT_EQ(::read(pipe[0], &theirs, sizeof theirs), static_cast<ssize_t>(sizeof theirs));
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    ::close(pipe[0]);
    ::close(pipe[1]);
    EXPECT_NE(platform::UuidText(own), platform::UuidText(theirs));
}
