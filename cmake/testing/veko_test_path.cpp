#include "veko_test_path.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace vekotest {

struct PathEntry {
    const char* key;
    const char* name;
    const char* value;
};

// Written by the build: every path registered for the test programs.
extern const PathEntry kPathEntries[];
extern const unsigned kPathEntryCount;

const char* Path(const char* key, const char* name)
{
    const char* shared = nullptr;
    for (unsigned i = 0; i < kPathEntryCount; ++i) {
        const PathEntry& e = kPathEntries[i];
        if (std::strcmp(e.name, name) != 0)
            continue;
        if (std::strcmp(e.key, key) == 0)
            return e.value;
        if (e.key[0] == '\0')
            shared = e.value;
    }
    if (shared)
        return shared;
    std::fprintf(stderr, "no test path named %s under %s\n", name, key);
    std::abort();
}

const wchar_t* WidePath(const char* key, const char* name)
{
    return Widen(Path(key, name));
}

const wchar_t* Widen(const char* path)
{
    static std::mutex lock;
    static std::map<std::string, std::wstring> kept;
    const std::string utf8 = path;
    std::lock_guard<std::mutex> guard(lock);
    auto [at, added] = kept.try_emplace(utf8);
    if (added) {
        // UTF-8 to code points; a path of the build holds no broken sequences.
        for (std::size_t i = 0; i < utf8.size();) {
            const unsigned char c = static_cast<unsigned char>(utf8[i]);
            const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
            char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
            for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
            at->second.push_back(static_cast<wchar_t>(cp));
            i += 1 + extra;
        }
    }
    return at->second.c_str();
}

}  // namespace vekotest
