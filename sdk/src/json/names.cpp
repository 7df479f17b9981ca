#include "names.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <new>

#include "texts.h"

namespace Json::detail {
namespace {

// A table of open addressing filled to half at most, so a look-up ends after a few probes. Its
// names take about a megabyte at most.
constexpr unsigned kSlots = 1u << 14;
constexpr unsigned kMostNames = kSlots / 2;
constexpr unsigned kProbes = 64;

// A length, then its characters and a terminating U+0000 right behind it.
struct Name {
    unsigned length;

    static constexpr std::size_t bytesFor(unsigned length) { return sizeof(Name) + (length + 1) * sizeof(wchar_t); }
    wchar_t* text() { return reinterpret_cast<wchar_t*>(this + 1); }
    const wchar_t* text() const { return reinterpret_cast<const wchar_t*>(this + 1); }
};
static_assert(sizeof(Name) % alignof(wchar_t) == 0);

// Plain data, constant-initialised: usable before and after every static object of the library,
// and never destroyed, as the values that point into it may outlive them.
constinit std::atomic<const Name*> g_slots[kSlots] {};
constinit std::atomic<unsigned> g_count { 0 };

// Shared copies lie side by side in blocks of their own, in the order they were first asked for:
// the names of one kind of record, made together, then share cache lines, and a search through
// such a record reads a few lines of names instead of a line for each. A copy is never freed.
constexpr std::size_t kNamesBlock = 1u << 16;
static_assert(Name::bytesFor(kLongestSharedName) <= kNamesBlock);
constinit std::atomic<bool> g_namesLocked { false };
constinit char* g_namesNext = nullptr;
constinit char* g_namesEnd = nullptr;

class NamesLock {
public:
    NamesLock() noexcept
    {
        while (g_namesLocked.exchange(true, std::memory_order_acquire)) {
            while (g_namesLocked.load(std::memory_order_relaxed)) __builtin_ia32_pause();
        }
    }
    ~NamesLock() { g_namesLocked.store(false, std::memory_order_release); }
    NamesLock(const NamesLock&) = delete;
    NamesLock& operator=(const NamesLock&) = delete;
};

// Room for a copy of a name this long; null when memory is out.
Name* takeName(unsigned length) noexcept
{
    const std::size_t bytes = Name::bytesFor(length);
    NamesLock lock;
    if (g_namesNext == nullptr || static_cast<std::size_t>(g_namesEnd - g_namesNext) < bytes) {
        // The rest of the last block stays unused.
        auto* block = static_cast<char*>(std::malloc(kNamesBlock));
        if (block == nullptr) return nullptr;
        g_namesNext = block;
        g_namesEnd = block + kNamesBlock;
    }
    auto* name = reinterpret_cast<Name*>(g_namesNext);
    g_namesNext += bytes;
    return name;
}

// A copy that lost its slot to another thread: its room is taken again when it was the last
// one made, and stays unused otherwise.
void dropName(Name* name) noexcept
{
    char* const end = reinterpret_cast<char*>(name) + Name::bytesFor(name->length);
    NamesLock lock;
    if (g_namesNext == end) g_namesNext = reinterpret_cast<char*>(name);
}

std::uint32_t hashOf(const wchar_t* text, unsigned length) noexcept
{
    std::uint32_t hash = 2166136261u;
    for (unsigned i = 0; i < length; ++i) hash = (hash ^ static_cast<std::uint32_t>(text[i])) * 16777619u;
    return hash ^ length;
}

bool holds(const Name* name, const wchar_t* text, unsigned length) noexcept
{
    return name->length == length && sameBytes(name->text(), text, length * sizeof(wchar_t));
}

const Name* nameOf(const wchar_t* shared) noexcept { return reinterpret_cast<const Name*>(shared) - 1; }

// Each thread remembers the shared names it was handed last, in a small table of its own that
// stays in the cache: the table of the process costs a hash of every character and a slot that
// seldom is. The thread's table is keyed by the length and the characters at both ends and the
// middle only (the road's names are a few hundred, many of them numbers such as "112" and
// "113"), and an entry is the shared copy itself, compared in full before it is handed out.
// Entries come in sets of four in half a cache line, the last one handed out first: names alike
// at those characters, or whose keys meet in one set, then stay remembered side by side instead
// of evicting each other. Each entry carries eight more bits of its key in its top byte (user
// addresses have fewer than 57 bits), so an entry of another name is passed over without reading
// its text.
constexpr unsigned kSetBits = 6;
constexpr unsigned kWays = 4;
constexpr std::uint64_t kTagBits = 0xFFull << 56;
alignas(kWays * sizeof(std::uint64_t)) constinit thread_local std::uint64_t t_remembered[kWays << kSetBits] {};

struct RememberedKey {
    std::uint64_t* set;
    std::uint64_t tag;
};

RememberedKey rememberedFor(const wchar_t* text, unsigned length) noexcept
{
    std::uint64_t key = length;
    if (length != 0) {
        const auto at = [text](unsigned i) { return static_cast<std::uint64_t>(static_cast<std::uint32_t>(text[i])); };
        key ^= at(0) << 8 ^ at(length - 1) << 24 ^ at(length / 2) << 40 ^ at(length > 1 ? length - 2 : 0) << 52;
    }
    const std::uint64_t mixed = key * 0x9E3779B97F4A7C15ull;
    return { &t_remembered[(mixed >> (64 - kSetBits)) * kWays], (mixed << 8) & kTagBits };
}

const wchar_t* lookUp(const wchar_t* text, unsigned length) noexcept
{
    const std::uint32_t hash = hashOf(text, length);
    Name* made = nullptr;
    for (unsigned probe = 0; probe < kProbes; ++probe) {
        std::atomic<const Name*>& slot = g_slots[(hash + probe) & (kSlots - 1)];
        const Name* held = slot.load(std::memory_order_acquire);
        if (held == nullptr) {
            if (made == nullptr) {
                // Taken before the slot: a full table turns the name away without making it.
                if (g_count.fetch_add(1, std::memory_order_relaxed) >= kMostNames) {
                    g_count.fetch_sub(1, std::memory_order_relaxed);
                    return nullptr;
                }
                made = takeName(length);
                if (made == nullptr) {
                    g_count.fetch_sub(1, std::memory_order_relaxed);
                    return nullptr;
                }
                made->length = length;
                if (length != 0) std::wmemcpy(made->text(), text, length);
                made->text()[length] = L'\0';
            }
            if (slot.compare_exchange_strong(held, made, std::memory_order_acq_rel, std::memory_order_acquire))
                return made->text();
            // Another thread filled the slot first: it may have put the same name there.
        }
        if (holds(held, text, length)) {
            if (made != nullptr) {
                dropName(made);
                g_count.fetch_sub(1, std::memory_order_relaxed);
            }
            return held->text();
        }
    }
    if (made != nullptr) {
        dropName(made);
        g_count.fetch_sub(1, std::memory_order_relaxed);
    }
    return nullptr;
}

}  // namespace

const wchar_t* sharedName(const wchar_t* text, unsigned length) noexcept
{
    if (length > kLongestSharedName || (length != 0 && text == nullptr)) return nullptr;
    const RememberedKey remembered = rememberedFor(text, length);
    std::uint64_t* const set = remembered.set;
    for (unsigned way = 0; way < kWays; ++way) {
        const std::uint64_t entry = set[way];
        if ((entry & kTagBits) != remembered.tag || entry == remembered.tag) continue;
        const Name* const name = reinterpret_cast<const Name*>(entry & ~kTagBits);
        if (!holds(name, text, length)) continue;
        // The last one handed out first.
        for (unsigned i = way; i > 0; --i) set[i] = set[i - 1];
        set[0] = entry;
        return name->text();
    }
    const wchar_t* const shared = lookUp(text, length);
    const auto address = reinterpret_cast<std::uintptr_t>(shared != nullptr ? nameOf(shared) : nullptr);
    if (address != 0 && (address & kTagBits) == 0) {
        for (unsigned i = kWays - 1; i > 0; --i) set[i] = set[i - 1];
        set[0] = address | remembered.tag;
    }
    return shared;
}

}  // namespace Json::detail
