#include "sysinfo/veko_system_info.h"

#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>

#include "platform/codec.h"
#include "platform/sysinfo.h"

namespace {

// The GBK bytes of a UTF-8 text, cut to `size` - 1 bytes at a character's edge and terminated.
void Fill(const std::string& utf8, char* buffer, int* size)
{
    if (!buffer || !size || *size <= 0)
        return;
    const std::string gbk = platform::WideToGbk(platform::Utf8ToWide(utf8));
    const std::size_t room = std::size_t(*size) - 1;
    std::size_t n = 0;
    while (n < gbk.size()) {
        const std::size_t width = static_cast<unsigned char>(gbk[n]) >= 0x81 && n + 1 < gbk.size() ? 2 : 1;
        if (n + width > room)
            break;
        n += width;
    }
    std::memcpy(buffer, gbk.data(), n);
    buffer[n] = '\0';
    *size = int(n);
}

std::string FirstMac()
{
    const auto adapters = platform::ListNetworkAdapters();
    return adapters.empty() ? std::string(12, '0') : platform::MacText(adapters.front().address);
}

std::string HostName()
{
    char name[HOST_NAME_MAX + 1] = {};
    return ::gethostname(name, sizeof name - 1) == 0 ? std::string(name) : std::string();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int VekoGetSystemInfo(int type, char* b1, int* l1, char* b2,
                                                                        int* l2, char* b3, int* l3, char* b4,
                                                                        int* l4, char* b5, int* l5)
{
    if (type < 0)
        return -1;
    Fill(FirstMac(), b1, l1);
    Fill(HostName(), b2, l2);
    Fill(platform::WideToUtf8(platform::GetOsVersionText()), b3, l3);
    Fill("PC", b4, l4);
    Fill(platform::GetProcessorBrand(), b5, l5);
    return 0;
}
