#include "TerminalInfo.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netpacket/packet.h>
#include <sys/stat.h>
#include <unistd.h>
#include <iconv.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>

#include "RecordText.h"
#include "WinDataCollect.h"

namespace Veko::TraderApi {

namespace {

std::mutex g_probeLock;
TerminalProbe g_probe;

constexpr std::size_t kBrandLength = 48;
constexpr std::size_t kDescriptionSize = 64;
constexpr std::size_t kProductNameSize = 64;

// Texts removed from the brand, in order, each at its first occurrence.
struct Removal {
    const char* text;
    std::size_t removed;  // characters removed from the match's start; 0: all of it
};

constexpr Removal kRemovals[] = {
    { "(R)", 0 }, { "(R)", 0 }, { "(TM)", 0 }, { "(tm)", 0 }, { "Intel ", 0 }, { "AMD ", 0 }, { "AMD ", 0 },
    { "Core i", 5 },
    { "CPU ", 0 }, { "APU ", 0 }, { "with ", 0 },
    { "Radeon HD ", 0 },
    { "Radeon R2 ", 0 }, { "Radeon R3 ", 0 }, { "Radeon R4 ", 0 }, { "Radeon R5 ", 0 },
    { "Radeon R6 ", 0 }, { "Radeon R7 ", 0 }, { "Radeon R8 ", 0 }, { "Radeon R9 ", 0 },
    { "Radeon Vega ", 0 },
    { "RADEON R2 ", 0 }, { "RADEON R3 ", 0 }, { "RADEON R4 ", 0 }, { "RADEON R5 ", 0 },
    { "RADEON R6 ", 0 }, { "RADEON R7 ", 0 }, { "RADEON R8 ", 0 }, { "RADEON R9 ", 0 },
    { "Radeon ", 0 }, { "RADEON ", 0 }, { "Graphics", 0 },
    { "@", 0 },
    { "Dual-Core", 0 }, { "Dual Core", 0 }, { "Triple-Core", 0 }, { "Quad-Core", 0 }, { "Quad Core", 0 },
    { "Six-Core", 0 }, { "Eight-Core", 0 }, { "12-Core", 0 }, { "16-Core", 0 }, { "24-Core", 0 },
    { "32-Core", 0 }, { "48-Core", 0 }, { "64-Core", 0 }, { "128-Core", 0 }, { "Processor", 0 },
    { "Technology", 0 },
    { ", 4 COMPUTE CORES", 0 }, { ", 4 Compute Cores", 0 }, { ", 5 COMPUTE CORES", 0 }, { ", 5 Compute Cores", 0 },
    { ", 6 COMPUTE CORES", 0 }, { ", 6 Compute Cores", 0 }, { ", 8 COMPUTE CORES", 0 }, { ", 8 Compute Cores", 0 },
    { ", 10 COMPUTE CORES", 0 }, { ", 10 Compute Cores", 0 }, { ", 12 COMPUTE CORES", 0 },
    { ", 12 Compute Cores", 0 }, { ", 16 COMPUTE CORES", 0 }, { ", 16 Compute Cores", 0 },
    { " COMPUTE CORES", 0 }, { " Compute Cores", 0 },
    { "Duo ", 0 }, { "Mobile ", 0 }, { "Gfx", 0 }, { "Quad ", 0 }, { "Dual ", 0 },
};

// The clock rate, shortened in this order, each at its first occurrence.
constexpr std::pair<const char*, const char*> kClockShortenings[] = {
    { ".00GHz", "G" }, { "0GHz", "G" }, { "GHz", "G" }, { "MHz", "M" },
};

bool IsTrimmedByte(unsigned char byte) { return (byte >= 1 && byte <= 32) || byte == 127; }

std::string ToGbk(const std::string& utf8)
{
    iconv_t converter = ::iconv_open("GBK//TRANSLIT", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) return {};
    std::string input = utf8;
    std::string output(input.size() * 2 + 4, '\0');
    char* in = input.data();
    std::size_t inLeft = input.size();
    char* out = output.data();
    std::size_t outLeft = output.size();
    const std::size_t result = ::iconv(converter, &in, &inLeft, &out, &outLeft);
    ::iconv_close(converter);
    if (result == static_cast<std::size_t>(-1)) return {};
    output.resize(output.size() - outLeft);
    return output;
}

// A value of os-release: unquoted, with the shell escapes of a double-quoted text undone.
std::string OsReleaseValue(const std::string& raw)
{
    std::string value = raw;
    while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'') return value.substr(1, value.size() - 2);
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') return value;
    std::string text;
    for (std::size_t i = 1; i + 1 < value.size(); ++i) {
        if (value[i] == '\\' && i + 2 < value.size()) ++i;
        text += value[i];
    }
    return text;
}

template <class Getter>
auto ProbeOr(Getter TerminalProbe::*member, auto fallback)
{
    const TerminalProbe probe = CurrentTerminalProbe();
    const auto& getter = probe.*member;
    return getter ? getter() : fallback();
}

bool Exists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

TerminalProbe CurrentTerminalProbe()
{
    std::lock_guard guard(g_probeLock);
    return g_probe;
}

void SetTerminalProbe(TerminalProbe probe)
{
    std::lock_guard guard(g_probeLock);
    g_probe = std::move(probe);
}

void ResetTerminalProbe() { SetTerminalProbe(TerminalProbe {}); }

std::string SystemProcessorBrand()
{
#if defined(__x86_64__) || defined(__i386__)
    if (__get_cpuid_max(0x80000000u, nullptr) >= 0x80000004u) {
        char brand[kBrandLength + 1] {};
        for (unsigned leaf = 0; leaf < 3; ++leaf) {
            unsigned registers[4] {};
            __get_cpuid(0x80000002u + leaf, &registers[0], &registers[1], &registers[2], &registers[3]);
            std::memcpy(brand + leaf * 16, registers, 16);
        }
        return std::string(brand, ::strnlen(brand, kBrandLength));
    }
#endif
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        if (line.rfind("model name", 0) != 0) continue;
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string brand = line.substr(colon + 1);
        if (brand.size() > kBrandLength) brand.resize(kBrandLength);
        return brand;
    }
    return {};
}

std::uint64_t SystemMemoryBytes()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

std::vector<NetworkAdapter> SystemNetworkAdapters()
{
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return {};
    std::vector<NetworkAdapter> adapters;
    auto adapterNamed = [&](const char* name) -> NetworkAdapter* {
        for (auto& adapter : adapters)
            if (adapter.name == name) return &adapter;
        return nullptr;
    };
    // The hardware entries give the adapters and their order; the IPv4 entries their addresses.
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || !entry->ifa_name || entry->ifa_addr->sa_family != AF_PACKET) continue;
        if (adapterNamed(entry->ifa_name)) continue;
        NetworkAdapter adapter;
        adapter.name = entry->ifa_name;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
        if (link->sll_halen == 6) std::memcpy(adapter.hardware, link->sll_addr, 6);
        adapter.adapterClass = ClassifyAdapter(entry->ifa_name);
        adapters.push_back(std::move(adapter));
    }
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || !entry->ifa_name || entry->ifa_addr->sa_family != AF_INET) continue;
        if (NetworkAdapter* adapter = adapterNamed(entry->ifa_name))
            adapter->ipv4.push_back(reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr);
    }
    ::freeifaddrs(list);
    return adapters;
}

int ClassifyAdapter(const char* name, const std::string& classFolder)
{
    if (!name || name[0] == '\0' || std::strchr(name, '/') || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
        return NotPciAdapter;
    const std::string folder = classFolder + "/" + name;
    char target[1024];
    const ssize_t length = ::readlink((folder + "/device/subsystem").c_str(), target, sizeof(target) - 1);
    if (length < 3) return NotPciAdapter;
    if (std::string(target, static_cast<std::size_t>(length)).compare(static_cast<std::size_t>(length) - 3, 3, "pci") != 0)
        return NotPciAdapter;
    if (Exists(folder + "/wireless") || Exists(folder + "/phy80211")) return WirelessPciAdapter;
    return WiredPciAdapter;
}

int AllAddressesZero(const NetworkAdapter& adapter)
{
    for (std::uint32_t address : adapter.ipv4)
        if (address != 0) return 0;
    return 1;
}

void ChooseMacAddress(const std::vector<NetworkAdapter>& adapters, char* macText)
{
    macText[0] = '\0';
    using Pass = bool (*)(const NetworkAdapter&);
    static constexpr Pass kPasses[] = {
        [](const NetworkAdapter& a) { return AllAddressesZero(a) == 0 && a.adapterClass == WiredPciAdapter; },
        [](const NetworkAdapter& a) { return AllAddressesZero(a) == 0 && a.adapterClass == WirelessPciAdapter; },
        [](const NetworkAdapter& a) { return a.adapterClass == WiredPciAdapter; },
        [](const NetworkAdapter& a) { return a.adapterClass == WirelessPciAdapter; },
        [](const NetworkAdapter& a) { return AllAddressesZero(a) == 0; },
        [](const NetworkAdapter&) { return true; },
    };
    for (Pass accepts : kPasses) {
        for (const auto& adapter : adapters) {
            if (!accepts(adapter)) continue;
            const std::uint8_t* a = adapter.hardware;
            std::snprintf(macText, 24, "%02X%02X%02X%02X%02X%02X", a[0], a[1], a[2], a[3], a[4], a[5]);
            if (std::strcmp(macText, "000000000000") != 0) return;
            macText[0] = '\0';
        }
    }
}

void CollectMacAddress(char* macText)
{
    ChooseMacAddress(ProbeOr(&TerminalProbe::adapters, SystemNetworkAdapters), macText);
}

void TrimText(char* text)
{
    if (!text) return;
    std::size_t length = std::strlen(text);
    while (length > 0 && IsTrimmedByte(static_cast<unsigned char>(text[length - 1]))) --length;
    text[length] = '\0';
    std::size_t start = 0;
    while (IsTrimmedByte(static_cast<unsigned char>(text[start]))) ++start;
    if (start > 0) std::memmove(text, text + start, length - start + 1);
}

int DescribeProcessor(char* buffer)
{
    return DescribeProcessorFrom(ProbeOr(&TerminalProbe::brand, SystemProcessorBrand),
                                 ProbeOr(&TerminalProbe::memoryBytes, SystemMemoryBytes), buffer);
}

int DescribeProcessorFrom(const std::string& brand, std::uint64_t memoryBytes, char* buffer)
{
    // The brand is a 48-byte field: what follows a zero byte is padding.
    std::string text = brand.substr(0, std::min(brand.size(), kBrandLength));
    text.resize(::strnlen(text.c_str(), text.size()));
    for (const Removal& removal : kRemovals) {
        const auto at = text.find(removal.text);
        if (at == std::string::npos) continue;
        text.erase(at, removal.removed ? removal.removed : std::strlen(removal.text));
    }
    for (const auto& [from, to] : kClockShortenings) {
        const auto at = text.find(from);
        if (at != std::string::npos) text.replace(at, std::strlen(from), to);
    }
    std::string collapsed;
    for (char c : text)
        if (c != ' ' || collapsed.empty() || collapsed.back() != ' ') collapsed += c;

    char description[kDescriptionSize] {};
    std::memcpy(description, collapsed.data(), std::min(collapsed.size(), kBrandLength));
    TrimText(description);
    const double gibibytes = static_cast<double>(memoryBytes) / static_cast<double>(1ull << 30);
    const std::size_t length = std::strlen(description);
    std::snprintf(description + length, kDescriptionSize - length, "/%.1fG", gibibytes);
    std::memcpy(buffer, description, kDescriptionSize);
    return static_cast<int>(std::strlen(buffer));
}

void ReadProductName(char* buffer)
{
    std::memset(buffer, 0, kProductNameSize);
    std::ifstream file(CurrentTerminalProbe().osReleasePath);
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
        ProductNameFrom(OsReleaseValue(line.substr(12)), buffer);
        return;
    }
}

void ProductNameFrom(const std::string& prettyName, char* buffer)
{
    std::memset(buffer, 0, kProductNameSize);
    CopyGbkText(buffer, kProductNameSize, ToGbk(prettyName));
    if (std::strncmp(buffer, "Microsoft ", 10) != 0) return;
    std::memmove(buffer, buffer + 10, kProductNameSize - 10);
    std::memset(buffer + kProductNameSize - 10, 0, 10);
}

int CollectTerminalBlock(char* buffer)
{
    int length = 0;
    CTP_GetSystemInfo(buffer, length);
    if (length < 0 || length > kTerminalBlockLimit) return 0;
    return length;
}

}  // namespace Veko::TraderApi
