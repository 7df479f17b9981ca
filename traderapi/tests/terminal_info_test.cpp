#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TerminalInfo.h"
#include "support/GbkText.h"
#include "support/ScratchFolder.h"
#include "WinDataCollect.h"

namespace {

namespace fs = std::filesystem;
using namespace Veko::TraderApi;
using traderapitest::Gbk;

constexpr std::uint64_t kGiB = 1ull << 30;

struct BrandCase {
    const char* name;
    std::string brand;
    std::uint64_t memory;
    std::string description;
};

class ProcessorDescription : public testing::TestWithParam<BrandCase> {};

TEST_P(ProcessorDescription, ShortensBrandAndAddsMemory)
{
    char buffer[64] {};
    const int length = DescribeProcessorFrom(GetParam().brand, GetParam().memory, buffer);
    EXPECT_EQ(std::string(buffer), GetParam().description);
    EXPECT_EQ(length, static_cast<int>(GetParam().description.size()));
}

INSTANTIATE_TEST_SUITE_P(Brands, ProcessorDescription, testing::Values(
    BrandCase { "CoreI5", "Intel(R) Core(TM) i5-4590 CPU @ 3.30GHz", 8 * kGiB, "i5-4590 3.3G/8.0G" },
    BrandCase { "Ryzen", "AMD Ryzen 5 3600 6-Core Processor              ", 32 * kGiB, "Ryzen 5 3600 6-Core/32.0G" },
    BrandCase { "PentiumWithLeadingSpaces", "      Intel(R) Pentium(R) CPU G4560 @ 3.50GHz", 4 * kGiB, "Pentium G4560 3.5G/4.0G" },
    BrandCase { "CoreI7", "Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz", 16858415104ull, "i7-8700 3.2G/15.7G" },
    BrandCase { "WholeGigahertz", "Intel(R) Xeon(R) CPU E5-2690 @ 3.00GHz", 64 * kGiB, "Xeon E5-2690 3G/64.0G" },
    BrandCase { "Megahertz", "Some CPU 800MHz", 2 * kGiB, "Some 800M/2.0G" },
    BrandCase { "ApuWithGraphics", "AMD A10-7850K Radeon R7, 12 Compute Cores 4C+8G", 8 * kGiB, "A10-7850K R7 4C+8G/8.0G" },
    BrandCase { "SpacesOnly", std::string(48, ' '), 8 * kGiB, "/8.0G" },
    BrandCase { "NoMemory", "Intel(R) Core(TM) i5-4590 CPU @ 3.30GHz", 0, "i5-4590 3.3G/0.0G" },
    BrandCase { "PaddingAfterZero", std::string("Cortex\0garbage", 14), kGiB, "Cortex/1.0G" }),
    [](const testing::TestParamInfo<BrandCase>& info) { return std::string(info.param.name); });

TEST(ProcessorDescription, ProbeSuppliesBrandAndMemory)
{
    TerminalProbe probe;
    probe.brand = [] { return std::string("Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz"); };
    probe.memoryBytes = [] { return 16858415104ull; };
    SetTerminalProbe(probe);
    char buffer[64] {};
    DescribeProcessor(buffer);
    ResetTerminalProbe();
    EXPECT_STREQ(buffer, "i7-8700 3.2G/15.7G");

    // The machine's own answer has the same shape.
    char own[64] {};
    const int length = DescribeProcessor(own);
    EXPECT_GT(length, 0);
    EXPECT_LT(length, 64);
    EXPECT_NE(std::string(own).find('/'), std::string::npos);
}

TEST(TrimText, RemovesControlBytesSpacesAndDeleteAtBothEnds)
{
    char text[] = "\x01\t \x7F" "a b\xB5\xC7" " \x1F\x7F";
    TrimText(text);
    EXPECT_STREQ(text, "a b\xB5\xC7");
    char blank[] = " \t\r\n";
    TrimText(blank);
    EXPECT_STREQ(blank, "");
}

class ProductName : public traderapitest::ScratchFolder {
protected:
    ~ProductName() override { ResetTerminalProbe(); }

    std::string Read(const std::string& osRelease)
    {
        Write("os-release", osRelease);
        const fs::path path = m_folder / "os-release";
        TerminalProbe probe;
        probe.osReleasePath = path.string();
        SetTerminalProbe(probe);
        char buffer[64];
        std::memset(buffer, 'x', sizeof(buffer));
        ReadProductName(buffer);
        return std::string(buffer, ::strnlen(buffer, sizeof(buffer)));
    }

};

TEST_F(ProductName, PrettyNameOfOsRelease)
{
    EXPECT_EQ(Read("NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"), "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(Read("PRETTY_NAME=Plain\n"), "Plain");
    EXPECT_EQ(Read("PRETTY_NAME='Single quoted'\n"), "Single quoted");
    EXPECT_EQ(Read("PRETTY_NAME=\"Say \\\"hi\\\"\"\n"), "Say \"hi\"");
}

TEST_F(ProductName, MicrosoftPrefixGoes)
{
    EXPECT_EQ(Read("PRETTY_NAME=\"Microsoft Windows 10 Pro\"\n"), "Windows 10 Pro");
    EXPECT_EQ(Read("PRETTY_NAME=\"Windows 10 Pro\"\n"), "Windows 10 Pro");
    EXPECT_EQ(Read("PRETTY_NAME=\"MicrosoftWindows\"\n"), "MicrosoftWindows");
}

TEST_F(ProductName, TextBecomesGbkCutAtSixtyThreeBytes)
{
    EXPECT_EQ(Read("PRETTY_NAME=\"深度操作系统 20\"\n"), Gbk("深度操作系统 20"));
    EXPECT_EQ(Read("PRETTY_NAME=\"" + std::string(100, 'a') + "\"\n"), std::string(63, 'a'));
    // 62 bytes and a GBK character: the character does not fit.
    EXPECT_EQ(Read("PRETTY_NAME=\"" + std::string(62, 'a') + "深\"\n"), std::string(62, 'a'));
}

TEST_F(ProductName, UnreadableGivesEmpty)
{
    EXPECT_EQ(Read("NAME=Linux\n"), "");
    TerminalProbe probe;
    probe.osReleasePath = (m_folder / "absent").string();
    SetTerminalProbe(probe);
    char buffer[64];
    std::memset(buffer, 'x', sizeof(buffer));
    ReadProductName(buffer);
    EXPECT_EQ(buffer[0], '\0');
}

NetworkAdapter Adapter(const std::string& name, std::vector<std::uint8_t> hardware, std::vector<std::uint32_t> ipv4, int adapterClass)
{
    NetworkAdapter adapter;
    adapter.name = name;
    std::memcpy(adapter.hardware, hardware.data(), 6);
    adapter.ipv4 = std::move(ipv4);
    adapter.adapterClass = adapterClass;
    return adapter;
}

const std::uint32_t kAddress = 0x0100000A;  // 10.0.0.1 in network order

struct MacCase {
    const char* name;
    std::vector<NetworkAdapter> adapters;
    std::string mac;
};

class MacChoice : public testing::TestWithParam<MacCase> {};

TEST_P(MacChoice, PicksTheAdapterOfTheFirstPassThatHasOne)
{
    char mac[24];
    std::memset(mac, 'x', sizeof(mac));
    ChooseMacAddress(GetParam().adapters, mac);
    EXPECT_EQ(std::string(mac), GetParam().mac);
}

INSTANTIATE_TEST_SUITE_P(Adapters, MacChoice, testing::Values(
    MacCase { "AllZeroWiredSkipped",
              { Adapter("eth0", { 0, 0, 0, 0, 0, 0 }, { kAddress }, WiredPciAdapter),
                Adapter("eth1", { 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E }, { kAddress }, WiredPciAdapter) },
              "001A2B3C4D5E" },
    MacCase { "LoneWirelessWinsInPassTwo",
              { Adapter("lo", { 0, 0, 0, 0, 0, 0 }, { 0x0100007F }, NotPciAdapter),
                Adapter("docker0", { 0x02, 0x42, 0, 0, 0, 1 }, { kAddress }, NotPciAdapter),
                Adapter("wlan0", { 0xAC, 0xDE, 0x48, 0x00, 0x11, 0x22 }, { kAddress }, WirelessPciAdapter) },
              "ACDE48001122" },
    MacCase { "WiredWithAddressBeforeWireless",
              { Adapter("wlan0", { 0xAC, 0xDE, 0x48, 0x00, 0x11, 0x22 }, { kAddress }, WirelessPciAdapter),
                Adapter("eth0", { 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E }, { kAddress }, WiredPciAdapter) },
              "001A2B3C4D5E" },
    MacCase { "NoAddressAnywherePassThreeTakesWired",
              { Adapter("wlan0", { 0xAC, 0xDE, 0x48, 0x00, 0x11, 0x22 }, {}, WirelessPciAdapter),
                Adapter("eth0", { 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E }, { 0 }, WiredPciAdapter) },
              "001A2B3C4D5E" },
    MacCase { "VirtualWithAddressBeforeVirtualWithout",
              { Adapter("tap0", { 0x02, 0, 0, 0, 0, 2 }, {}, NotPciAdapter),
                Adapter("veth0", { 0x02, 0, 0, 0, 0, 3 }, { kAddress }, NotPciAdapter) },
              "020000000003" },
    MacCase { "LastPassTakesAnyAdapter",
              { Adapter("tap0", { 0x02, 0, 0, 0, 0, 2 }, {}, NotPciAdapter) },
              "020000000002" },
    MacCase { "OnlyZeroAddressesLeaveItEmpty",
              { Adapter("lo", { 0, 0, 0, 0, 0, 0 }, { 0x0100007F }, NotPciAdapter) },
              "" },
    MacCase { "NoAdapters", {}, "" }),
    [](const testing::TestParamInfo<MacCase>& info) { return std::string(info.param.name); });

TEST(AllAddressesZero, OneOnlyWhenNoAddressIsSet)
{
    EXPECT_EQ(AllAddressesZero(Adapter("a", { 1, 2, 3, 4, 5, 6 }, {}, 0)), 1);
    EXPECT_EQ(AllAddressesZero(Adapter("a", { 1, 2, 3, 4, 5, 6 }, { 0, 0 }, 0)), 1);
    EXPECT_EQ(AllAddressesZero(Adapter("a", { 1, 2, 3, 4, 5, 6 }, { 0, kAddress }, 0)), 0);
}

TEST(CollectMacAddress, MachineGivesTwelveHexDigitsOrNothing)
{
    char mac[24] {};
    CollectMacAddress(mac);
    const std::string text = mac;
    EXPECT_TRUE(text.empty() || text.size() == 12) << text;
    EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF"), std::string::npos) << text;
    EXPECT_NE(text, "000000000000");
}

TEST(CollectMacAddress, ProbeSuppliesTheAdapters)
{
    TerminalProbe probe;
    probe.adapters = [] {
        return std::vector<NetworkAdapter> { Adapter("eth0", { 0xDE, 0xAD, 0xBE, 0xEF, 0x00, 0x01 }, {}, WiredPciAdapter) };
    };
    SetTerminalProbe(probe);
    char mac[24] {};
    CollectMacAddress(mac);
    ResetTerminalProbe();
    EXPECT_STREQ(mac, "DEADBEEF0001");
}

class AdapterClasses : public traderapitest::ScratchFolder {
protected:
    AdapterClasses()
    {
        fs::create_directories(m_folder / "devices" / "bus" / "pci");
        fs::create_directories(m_folder / "devices" / "bus" / "usb");
        Device("eth0", "pci");
        Device("wlan0", "pci");
        fs::create_directories(m_folder / "net" / "wlan0" / "wireless");
        Device("wlp2s0", "pci");
        fs::create_directories(m_folder / "net" / "wlp2s0" / "phy80211");
        Device("usb0", "usb");
        fs::create_directories(m_folder / "net" / "veth0");
    }
    void Device(const std::string& name, const std::string& bus)
    {
        fs::create_directories(m_folder / "net" / name / "device");
        fs::create_symlink(m_folder / "devices" / "bus" / bus, m_folder / "net" / name / "device" / "subsystem");
    }
};

TEST_F(AdapterClasses, PciDevicesAreWiredOrWireless)
{
    const std::string net = (m_folder / "net").string();
    EXPECT_EQ(ClassifyAdapter("eth0", net), WiredPciAdapter);
    EXPECT_EQ(ClassifyAdapter("wlan0", net), WirelessPciAdapter);
    EXPECT_EQ(ClassifyAdapter("wlp2s0", net), WirelessPciAdapter);
    EXPECT_EQ(ClassifyAdapter("usb0", net), NotPciAdapter);
    EXPECT_EQ(ClassifyAdapter("veth0", net), NotPciAdapter);
    EXPECT_EQ(ClassifyAdapter("absent", net), NotPciAdapter);
    EXPECT_EQ(ClassifyAdapter("../net/eth0", net), NotPciAdapter);
    EXPECT_EQ(ClassifyAdapter("..", net), NotPciAdapter);
    EXPECT_EQ(ClassifyAdapter("", net), NotPciAdapter);
    EXPECT_EQ(ClassifyAdapter(nullptr, net), NotPciAdapter);
}

TEST(TerminalBlock, CollectorLengthOutsideTheLimitGivesNone)
{
    const std::string block(273, 'k');
    struct Case {
        int length;
        int expected;
    };
    for (const Case c : { Case { -1, 0 }, Case { 274, 0 }, Case { 0, 0 }, Case { 273, 273 }, Case { 5, 5 } }) {
        std::string bytes = block;
        bytes.resize(static_cast<std::size_t>(std::max(c.length, 0)), 'k');
        WinDataCollectSetNextBlock(bytes.data(), c.length);
        char buffer[kTerminalBlockBuffer] {};
        EXPECT_EQ(CollectTerminalBlock(buffer), c.expected) << c.length;
        EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(c.expected)), std::string(static_cast<std::size_t>(c.expected), 'k'));
    }
    char buffer[kTerminalBlockBuffer] {};
    const int length = CollectTerminalBlock(buffer);
    EXPECT_GT(length, 0);
    EXPECT_EQ(std::string(buffer, 6), "VKDC1|");
}

}  // namespace
