// "replacehost.ini", the file beside the host program that replaces the trade fronts: the input
// as the file, in a folder of this run, read into its list of hosts. Each host is a value of
// one line, not empty, at most 255 bytes (blanks inside quotes stay, as Windows keeps them).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ReplaceHostFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = [] {
        const char* folder = std::getenv("TMPDIR");
        return std::string(folder && *folder ? folder : "/tmp") + "/replacehost-" + std::to_string(getpid()) + ".ini";
    }();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    if (size) std::fwrite(data, 1, size, file);
    std::fclose(file);
    for (const std::string& host : Veko::TraderApi::ReadReplacementHosts(path)) {
        if (host.empty() || host.size() > 255 || host.find('\n') != std::string::npos) std::abort();
    }
    std::remove(path.c_str());
    return 0;
}
