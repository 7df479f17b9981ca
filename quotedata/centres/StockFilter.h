// A set of instrument keys that answers "surely not there" without a lock: a bit array that each
// added key marks in two places. It may answer "maybe" for a key never added, never "no" for a
// key added since the last Clear. A centre asks it before it takes its lock, so the quotes of
// instruments it does not hold pass by without waiting for the centre.
//
// Threads: any thread; Add and Clear come from the owner's writers (under the owner's lock), and
// readers may run at the same time. A reader that runs beside Add or Clear may see the key
// either way, as if it had asked just before or just after.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "sdk/quote/STKPTR.h"

namespace Veko {

class StockFilter {
public:
    // Where a key marks the filter: worked out once, it can ask several filters. Keys equal as
    // instrument keys mark alike: the market and the code up to its first U+0000, with A-Z
    // read as a-z.
    class Probe {
    public:
        explicit Probe(const STKPTR& key);

    private:
        friend class StockFilter;
        std::uint32_t m_first;
        std::uint32_t m_second;
    };

    void Add(const STKPTR& key);
    bool MayContain(const STKPTR& key) const { return MayContain(Probe(key)); }
    bool MayContain(const Probe& probe) const
    {
        return IsSet(probe.m_first) && IsSet(probe.m_second);
    }
    // Forgets every key.
    void Clear();

private:
    // 65,536 bits: with ten thousand keys about one key in fourteen of the others reads "maybe".
    static constexpr std::size_t WordCount = 1024;
    static constexpr std::uint32_t BitMask = WordCount * 64 - 1;

    bool IsSet(std::uint32_t bit) const
    {
        return (m_words[bit / 64].load(std::memory_order_relaxed) >> (bit % 64) & 1) != 0;
    }
    void Set(std::uint32_t bit);

    std::array<std::atomic<std::uint64_t>, WordCount> m_words {};
};

}  // namespace Veko
