#include "WinDataCollect.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

namespace {

constexpr int kBlockLimit = 273;
constexpr std::size_t kBufferSize = 280;

struct NextBlock {
    std::string bytes;
    int length { 0 };
};

std::mutex g_lock;
std::optional<NextBlock> g_next;

std::string CollectBlock()
{
    char host[256] {};
    ::gethostname(host, sizeof(host) - 1);
    utsname system {};
    ::uname(&system);
    const long processors = ::sysconf(_SC_NPROCESSORS_ONLN);
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    const unsigned long long mebibytes =
        pages > 0 && pageSize > 0 ? static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(pageSize) >> 20 : 0;
    char block[kBlockLimit + 1] {};
    std::snprintf(block, sizeof(block), "VKDC1|%s|%s %s|%s|%ld|%llu|", host, system.sysname, system.release,
                  system.machine, processors, mebibytes);
    return block;
}

}  // namespace

int CTP_GetSystemInfo(char* buffer, int& length)
{
    std::optional<NextBlock> next;
    {
        std::lock_guard guard(g_lock);
        next.swap(g_next);
    }
    if (next) {
        std::memcpy(buffer, next->bytes.data(), std::min(next->bytes.size(), kBufferSize));
        length = next->length;
        return 0;
    }
    const std::string block = CollectBlock();
    std::memcpy(buffer, block.data(), block.size());
    length = static_cast<int>(block.size());
    return 0;
}

void WinDataCollectSetNextBlock(const void* data, int length)
{
    NextBlock next;
    if (data && length > 0)
        next.bytes.assign(static_cast<const char*>(data), std::min(static_cast<std::size_t>(length), kBufferSize));
    next.length = length;
    std::lock_guard guard(g_lock);
    g_next = std::move(next);
}
