// What the trade front learns of the terminal: the MAC address of one network adapter, a short
// processor and memory description, the operating system's product name, and the block of the
// terminal-information collector (libWinDataCollect).
//
// The machine is read through a probe, which tests replace to fix the processor brand, the
// memory size, the adapter list or the os-release file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Veko::TraderApi {

// Adapter classes of ClassifyAdapter.
enum AdapterClass : int {
    NotPciAdapter = 0,
    WiredPciAdapter = 1,
    WirelessPciAdapter = 2,
};

struct NetworkAdapter {
    std::string name;                        // the interface name
    std::uint8_t hardware[6] {};             // all zero when the adapter has none
    std::vector<std::uint32_t> ipv4 {};      // network order; may be empty
    int adapterClass { NotPciAdapter };
};

struct TerminalProbe {
    std::function<std::string()> brand;                         // the processor brand text
    std::function<std::uint64_t()> memoryBytes;                 // installed physical memory
    std::function<std::vector<NetworkAdapter>()> adapters;      // in the system's order
    std::string osReleasePath { "/etc/os-release" };
};

// The probe in use. Set replaces it for the whole process; an empty function falls back to the
// machine's own answer. Tests only.
TerminalProbe CurrentTerminalProbe();
void SetTerminalProbe(TerminalProbe probe);
void ResetTerminalProbe();

// The machine's answers.
std::string SystemProcessorBrand();
std::uint64_t SystemMemoryBytes();
std::vector<NetworkAdapter> SystemNetworkAdapters();

// 0, 1 or 2 for the interface under `classFolder` ("/sys/class/net"): a PCI device, wireless
// when it has "wireless" or "phy80211".
int ClassifyAdapter(const char* name, const std::string& classFolder = "/sys/class/net");
// 1 when every IPv4 address of the adapter is 0.0.0.0 (also when it has none), else 0.
int AllAddressesZero(const NetworkAdapter& adapter);

// Fills `macText` (24 bytes) with the 12 upper-case hexadecimal digits of the chosen adapter, or
// empties it. The choice, in passes: wired PCI with an address, wireless PCI with an address,
// wired PCI, wireless PCI, any with an address, any; an all-zero hardware address is skipped.
void ChooseMacAddress(const std::vector<NetworkAdapter>& adapters, char* macText);
void CollectMacAddress(char* macText);

// Removes bytes 1-32 and 127 at both ends of a zero-terminated text.
void TrimText(char* text);

// Writes "<short brand> <clock>/<memory in GiB>G" into a 64-byte buffer zeroed by the caller,
// from the probe's brand and memory; answers the text's length.
int DescribeProcessor(char* buffer);
int DescribeProcessorFrom(const std::string& brand, std::uint64_t memoryBytes, char* buffer);

// The product name of the operating system (PRETTY_NAME of os-release, as GBK) in a 64-byte
// buffer, with a leading "Microsoft " removed; empty when it cannot be read.
void ReadProductName(char* buffer);
void ProductNameFrom(const std::string& prettyName, char* buffer);

// The collector's block in `buffer` (at least kTerminalBlockBuffer bytes); answers its length,
// 0 when the collector answers a length outside 0..kTerminalBlockLimit.
inline constexpr int kTerminalBlockLimit = 273;
inline constexpr int kTerminalBlockBuffer = 280;
int CollectTerminalBlock(char* buffer);

}  // namespace Veko::TraderApi
