// Facts about the machine: operating system, memory, processor, network adapters, and
// random UUIDs. All functions may be called from any thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/wintypes.h"

struct MEMORYSTATUSEX {
    DWORD dwLength { sizeof(MEMORYSTATUSEX) };
    DWORD dwMemoryLoad { 0 };
    ULONGLONG ullTotalPhys { 0 };
    ULONGLONG ullAvailPhys { 0 };
    ULONGLONG ullTotalPageFile { 0 };
    ULONGLONG ullAvailPageFile { 0 };
    ULONGLONG ullTotalVirtual { 0 };
    ULONGLONG ullAvailVirtual { 0 };
    ULONGLONG ullAvailExtendedVirtual { 0 };
};
static_assert(sizeof(MEMORYSTATUSEX) == 64);

// Exported by name: callers look them up in "kernel32.dll" and "ntdll.dll" at run time.
extern "C" {
BOOL GlobalMemoryStatusEx(MEMORYSTATUSEX* status);
// Answers Windows 10 (10.0), so no caller takes this system for an old Windows.
void RtlGetNtVersionNumbers(DWORD* major, DWORD* minor, DWORD* build);
}

using UUID = GUID;
constexpr long RPC_S_OK = 0;
constexpr long RPC_S_UUID_NO_ADDRESS = 1739;
long UuidCreate(UUID* uuid);

namespace platform {

// "<distribution name> (Linux <kernel release>)", e.g. "Debian GNU/Linux 12 (bookworm) (Linux 6.1.0)".
std::wstring GetOsVersionText();
// The distribution's pretty name alone ("Debian GNU/Linux 12 (bookworm)"), empty when unknown.
std::wstring GetOsProductName();

// The processor's 48-byte brand text (CPUID 0x80000002-4 on x86, else /proc/cpuinfo),
// as the processor reports it, without trailing NULs.
std::string GetProcessorBrand();
unsigned GetProcessorCount();

struct NetworkAdapter {
    std::string name;                    // interface name, e.g. "eth0"
    std::array<std::uint8_t, 6> address {};
    std::vector<std::uint32_t> ipv4;     // host order; empty when the adapter has none
    bool physical { false };             // backed by a device (PCI, USB), not virtual
    bool wireless { false };
};
// Adapters with a 6-byte hardware address (loopback left out), in the system's order.
std::vector<NetworkAdapter> ListNetworkAdapters();
// Twelve upper-case hexadecimal digits, as Windows tools print a MAC address.
std::string MacText(const std::array<std::uint8_t, 6>& address);

// A random (version 4) UUID, and its text form "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx" (lower case).
GUID NewUuid();
std::wstring UuidText(const GUID& uuid);
// The same text as 36 ASCII bytes (no terminator), for callers that keep it as bytes.
inline constexpr std::size_t UuidTextLength = 36;
void UuidAscii(const GUID& uuid, char (&text)[UuidTextLength]);

}  // namespace platform
