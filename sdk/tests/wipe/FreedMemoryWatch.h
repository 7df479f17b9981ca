// A watch over freed heap blocks: while it is on, every block given back through operator
// delete is searched for the byte patterns it was given, before it is freed. It catches a
// secret left behind in a buffer that was not wiped. Include it in exactly one file of a test
// program: it replaces the program's global operator new and delete. The watch is meant for
// one thread at a time.
#pragma once

#include <malloc.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace wipetest {

struct Pattern {
    std::array<unsigned char, 256> bytes {};
    std::size_t size { 0 };
};

struct WatchState {
    std::array<Pattern, 16> patterns {};
    std::size_t count { 0 };
    std::atomic<bool> on { false };
    std::atomic<int> hits { 0 };
    int lastHit { -1 };  // the pattern's place among those given
};

inline WatchState& State()
{
    static WatchState state;
    return state;
}

inline void ScanFreed(const void* block, std::size_t size)
{
    WatchState& s = State();
    const auto* bytes = static_cast<const unsigned char*>(block);
    for (std::size_t p = 0; p < s.count; ++p) {
        const Pattern& pattern = s.patterns[p];
        if (pattern.size && ::memmem(bytes, size, pattern.bytes.data(), pattern.size)) {
            s.hits.fetch_add(1);
            s.lastHit = static_cast<int>(p);
        }
    }
}

// Watches freed blocks for the patterns while it lives; Hits() counts the blocks that held one.
class FreedMemoryWatch {
public:
    template <class... Texts>
    explicit FreedMemoryWatch(const Texts&... texts)
    {
        WatchState& s = State();
        s.count = 0;
        (Add(texts), ...);
        s.hits = 0;
        s.lastHit = -1;
        s.on = true;
    }
    ~FreedMemoryWatch() { State().on = false; }
    FreedMemoryWatch(const FreedMemoryWatch&) = delete;
    FreedMemoryWatch& operator=(const FreedMemoryWatch&) = delete;

    int Hits() const { return State().hits.load(); }
    int LastHit() const { return State().lastHit; }

private:
    template <class Char>
    static void Add(const std::basic_string<Char>& text)
    {
        WatchState& s = State();
        const std::size_t size = text.size() * sizeof(Char);
        if (s.count == s.patterns.size() || size == 0 || size > s.patterns[0].bytes.size()) std::abort();
        std::memcpy(s.patterns[s.count].bytes.data(), text.data(), size);
        s.patterns[s.count].size = size;
        ++s.count;
    }
};

}  // namespace wipetest

void* operator new(std::size_t size)
{
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
namespace wipetest {
inline void Release(void* block) noexcept
{
    if (block && State().on.load()) ScanFreed(block, ::malloc_usable_size(block));
    std::free(block);
}
}  // namespace wipetest
void operator delete(void* block) noexcept { wipetest::Release(block); }
void operator delete[](void* block) noexcept { wipetest::Release(block); }
void operator delete(void* block, std::size_t) noexcept { wipetest::Release(block); }
void operator delete[](void* block, std::size_t) noexcept { wipetest::Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { wipetest::Release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { wipetest::Release(block); }
