// What the terminal tells the trade front about the machine, from the texts the machine gives:
// the input as the processor's brand (after eight bytes of memory size), as the os-release file
// (a file of this run, through the probe), as a text to trim, and as a list of network adapters
// (eleven bytes each: the hardware address, one IPv4 address, the adapter class) to choose the
// MAC address from.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "TerminalInfo.h"
#include "scratch_folder.h"

using namespace Veko::TraderApi;

namespace {

constexpr std::size_t kTextBuffer = 64;

void CheckText(const char* buffer)
{
    if (::strnlen(buffer, kTextBuffer) >= kTextBuffer) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fuzzsupport::ScratchFolder scratch("terminal-info");
    static const std::filesystem::path path = scratch / "os-release";
    static const bool probed = [] {
        TerminalProbe probe;
        probe.osReleasePath = path.string();
        SetTerminalProbe(probe);
        return true;
    }();
    (void)probed;
    const std::string input(reinterpret_cast<const char*>(data), size);

    std::uint64_t memory = 0;
    if (size >= 8) std::memcpy(&memory, data, 8);
    char description[kTextBuffer] {};
    const int length = DescribeProcessorFrom(size >= 8 ? input.substr(8) : input, memory, description);
    CheckText(description);
    if (length != static_cast<int>(std::strlen(description))) std::abort();

    fuzzsupport::WriteFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
    char product[kTextBuffer];
    ReadProductName(product);
    CheckText(product);

    std::vector<char> text(input.begin(), input.end());
    text.push_back('\0');
    TrimText(text.data());
    const std::size_t trimmed = std::strlen(text.data());
    if (trimmed > 0) {
        const auto edge = [](char c) { return (c >= 1 && c <= 32) || c == 127; };
        if (edge(text[0]) || edge(text[trimmed - 1])) std::abort();
    }

    std::vector<NetworkAdapter> adapters;
    for (std::size_t at = 0; size - at >= 11; at += 11) {
        NetworkAdapter adapter;
        adapter.name = "eth" + std::to_string(adapters.size());
        std::memcpy(adapter.hardware, data + at, 6);
        std::uint32_t address = 0;
        std::memcpy(&address, data + at + 6, 4);
        if (address != 1) adapter.ipv4.push_back(address);
        adapter.adapterClass = data[at + 10] % 4;
        adapters.push_back(adapter);
    }
    char mac[24];
    std::memset(mac, 'x', sizeof mac);
    ChooseMacAddress(adapters, mac);
    const std::size_t macLength = ::strnlen(mac, sizeof mac);
    if (macLength != 0 && macLength != 12) std::abort();
    for (std::size_t i = 0; i < macLength; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(mac[i])) || std::islower(static_cast<unsigned char>(mac[i])))
            std::abort();
    if (macLength == 12 && std::strcmp(mac, "000000000000") == 0) std::abort();
    return 0;
}
