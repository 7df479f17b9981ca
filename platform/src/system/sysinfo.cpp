#include "platform/sysinfo.h"

#include <ifaddrs.h>
#include <pthread.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netpacket/packet.h>
#include <sys/random.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <map>

#include "platform/codec.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace {

bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

std::string OsReleaseName()
{
    for (const char* file : { "/etc/os-release", "/usr/lib/os-release" }) {
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
            std::string value = line.substr(12);
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
                value = value.substr(1, value.size() - 2);
            }
            return value;
        }
    }
    return {};
}

void FillFromKernel(unsigned char* p, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::getrandom(p, size, 0);
        if (n <= 0) continue;  // interrupted; the kernel's pool never runs dry once seeded
        p += n;
        size -= static_cast<size_t>(n);
    }
}

// An order makes three GUIDs on its way: the kernel's bytes are taken a block at a time, each
// byte handed out once. A forked child takes a block of its own before its first GUID, so it
// never repeats one of its parent's.
std::atomic<unsigned> g_forks { 0 };

void CountFork() { g_forks.fetch_add(1, std::memory_order_relaxed); }

struct RandomBlock {
    unsigned char bytes[256] {};
    size_t used { sizeof bytes };
    unsigned forks { 0 };
};

void FillRandom(void* buffer, size_t size)
{
    static const bool watched = ::pthread_atfork(nullptr, nullptr, &CountFork) == 0;
    if (!watched) {
        FillFromKernel(static_cast<unsigned char*>(buffer), size);
        return;
    }
    thread_local RandomBlock block;
    const unsigned forks = g_forks.load(std::memory_order_relaxed);
    if (block.forks != forks) {
        block.forks = forks;
        block.used = sizeof block.bytes;
    }
    auto* p = static_cast<unsigned char*>(buffer);
    while (size > 0) {
        if (block.used == sizeof block.bytes) {
            FillFromKernel(block.bytes, sizeof block.bytes);
            block.used = 0;
        }
        const size_t taken = std::min(size, sizeof block.bytes - block.used);
        std::memcpy(p, block.bytes + block.used, taken);
        std::memset(block.bytes + block.used, 0, taken);
        block.used += taken;
        p += taken;
        size -= taken;
    }
}

}  // namespace

BOOL GlobalMemoryStatusEx(MEMORYSTATUSEX* status)
{
    if (!status || status->dwLength != sizeof(MEMORYSTATUSEX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    struct sysinfo info {};
    if (::sysinfo(&info) != 0) return FALSE;
    const ULONGLONG unit = info.mem_unit ? info.mem_unit : 1;
    status->ullTotalPhys = info.totalram * unit;
    status->ullAvailPhys = (info.freeram + info.bufferram) * unit;
    // MemAvailable is the truer "available"; take it when the kernel offers it.
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    ULONGLONG kb = 0;
    std::string suffix;
    while (meminfo >> key >> kb) {
        std::getline(meminfo, suffix);
        if (key == "MemAvailable:") status->ullAvailPhys = kb * 1024;
    }
    status->ullTotalPageFile = status->ullTotalPhys + info.totalswap * unit;
    status->ullAvailPageFile = status->ullAvailPhys + info.freeswap * unit;
    status->ullTotalVirtual = sizeof(void*) == 8 ? (ULONGLONG(1) << 47) : (ULONGLONG(1) << 31);
    status->ullAvailVirtual = status->ullTotalVirtual;
    status->ullAvailExtendedVirtual = 0;
    status->dwMemoryLoad = status->ullTotalPhys
                               ? static_cast<DWORD>(100 - status->ullAvailPhys * 100 / status->ullTotalPhys)
                               : 0;
    return TRUE;
}

void RtlGetNtVersionNumbers(DWORD* major, DWORD* minor, DWORD* build)
{
    if (major) *major = 10;
    if (minor) *minor = 0;
    if (build) *build = 0xF0000000u;  // the "free build" mark Windows sets in the top bits
}

long UuidCreate(UUID* uuid)
{
    if (!uuid) return RPC_S_UUID_NO_ADDRESS;
    *uuid = platform::NewUuid();
    return RPC_S_OK;
}

namespace platform {

std::wstring GetOsProductName() { return Utf8ToWide(OsReleaseName()); }

std::wstring GetOsVersionText()
{
    struct utsname u {};
    ::uname(&u);
    std::string name = OsReleaseName();
    if (name.empty()) name = u.sysname;
    return Utf8ToWide(name + " (" + u.sysname + " " + u.release + ")");
}

std::string GetProcessorBrand()
{
    std::string brand;
#if defined(__x86_64__) || defined(__i386__)
    unsigned top = __get_cpuid_max(0x80000000u, nullptr);
    if (top >= 0x80000004u) {
        char text[49] {};
        for (unsigned leaf = 0; leaf < 3; ++leaf) {
            unsigned regs[4] {};
            __get_cpuid(0x80000002u + leaf, &regs[0], &regs[1], &regs[2], &regs[3]);
            std::memcpy(text + leaf * 16, regs, 16);
        }
        brand = text;  // stops at the first NUL
    }
#endif
    if (brand.empty()) {
        std::ifstream cpuinfo("/proc/cpuinfo");
        std::string line;
        while (std::getline(cpuinfo, line)) {
            if (line.rfind("model name", 0) == 0 || line.rfind("Processor", 0) == 0) {
                const auto colon = line.find(':');
                if (colon != std::string::npos) brand = line.substr(colon + 2 <= line.size() ? colon + 2 : colon + 1);
                break;
            }
        }
    }
    return brand;
}

unsigned GetProcessorCount()
{
    const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<unsigned>(n) : 1;
}

std::vector<NetworkAdapter> ListNetworkAdapters()
{
    std::vector<NetworkAdapter> adapters;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return adapters;
    std::map<std::string, size_t> index;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || a->ifa_addr->sa_family != AF_PACKET) continue;
        const auto* ll = reinterpret_cast<const sockaddr_ll*>(a->ifa_addr);
        if (ll->sll_halen != 6) continue;
        NetworkAdapter adapter;
        adapter.name = a->ifa_name;
        std::memcpy(adapter.address.data(), ll->sll_addr, 6);
        const std::string sys = "/sys/class/net/" + adapter.name;
        adapter.physical = Exists(sys + "/device");
        adapter.wireless = Exists(sys + "/wireless") || Exists(sys + "/phy80211");
        index[adapter.name] = adapters.size();
        adapters.push_back(std::move(adapter));
    }
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
        auto it = index.find(a->ifa_name);
        if (it == index.end()) continue;
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
        adapters[it->second].ipv4.push_back(ntohl(in->sin_addr.s_addr));
    }
    ::freeifaddrs(list);
    return adapters;
}

std::string MacText(const std::array<std::uint8_t, 6>& address)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (auto b : address) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

GUID NewUuid()
{
    std::uint8_t bytes[16];
    FillRandom(bytes, sizeof bytes);
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    GUID g;
    g.Data1 = (DWORD(bytes[0]) << 24) | (DWORD(bytes[1]) << 16) | (DWORD(bytes[2]) << 8) | bytes[3];
    g.Data2 = static_cast<WORD>((bytes[4] << 8) | bytes[5]);
    g.Data3 = static_cast<WORD>((bytes[6] << 8) | bytes[7]);
    std::memcpy(g.Data4, bytes + 8, 8);
    return g;
}

void UuidAscii(const GUID& g, char (&text)[UuidTextLength])
{
    // By hand: every order makes several of these, and a printf costs more than the rest.
    static const char digits[] = "0123456789abcdef";
    std::size_t at = 0;
    const auto put = [&](std::uint32_t value, int count) {
        for (int shift = 4 * (count - 1); shift >= 0; shift -= 4) text[at++] = digits[(value >> shift) & 15];
    };
    put(g.Data1, 8);
    text[at++] = '-';
    put(g.Data2, 4);
    text[at++] = '-';
    put(g.Data3, 4);
    text[at++] = '-';
    put(g.Data4[0], 2);
    put(g.Data4[1], 2);
    text[at++] = '-';
    for (int i = 2; i < 8; ++i) put(g.Data4[i], 2);
}

std::wstring UuidText(const GUID& g)
{
    char ascii[UuidTextLength];
    UuidAscii(g, ascii);
    return std::wstring(ascii, ascii + UuidTextLength);
}

}  // namespace platform
