// The sanitizer runtime a test program runs with: a program it starts with a preloaded
// library needs that runtime first in its preload list.
#pragma once

#include <link.h>

#include <string>

namespace hosttest {

// The runtime's path, or empty in a build without sanitizers.
inline std::string SanitizerRuntime()
{
    std::string found;
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            const std::string file = name.substr(name.rfind('/') + 1);
            if (file.starts_with("libasan.so") || file.starts_with("libtsan.so")) {
                *static_cast<std::string*>(data) = name;
                return 1;
            }
            return 0;
        },
        &found);
    return found;
}

// "LD_PRELOAD=<runtime> <library>", or "LD_PRELOAD=<library>" without sanitizers.
inline std::string PreloadEntry(const std::string& library)
{
    const std::string runtime = SanitizerRuntime();
    return "LD_PRELOAD=" + (runtime.empty() ? library : runtime + " " + library);
}

}  // namespace hosttest
