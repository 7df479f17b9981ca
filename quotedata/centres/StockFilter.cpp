#include "centres/StockFilter.h"

namespace Veko {

StockFilter::Probe::Probe(const STKPTR& key)
{
    // A polynomial over the market and the folded code, then a finaliser that spreads every input
    // bit over the two halves the marks are taken from.
    std::uint64_t hash = static_cast<std::uint32_t>(key.MarketID);
    // The terminator ends the walk as an inner U+0000 does.
    for (const wchar_t* at = key.VKCode.c_str(); *at != L'\0'; ++at) {
        const auto c = static_cast<std::uint32_t>(*at);
        hash = hash * 31 + (c - L'A' < 26u ? c + (L'a' - L'A') : c);
    }
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdULL;
    hash ^= hash >> 33;
    hash *= 0xc4ceb9fe1a85ec53ULL;
    hash ^= hash >> 33;
    m_first = static_cast<std::uint32_t>(hash) & BitMask;
    m_second = static_cast<std::uint32_t>(hash >> 32) & BitMask;
}

void StockFilter::Set(std::uint32_t bit)
{
    m_words[bit / 64].fetch_or(std::uint64_t { 1 } << (bit % 64), std::memory_order_relaxed);
}

void StockFilter::Add(const STKPTR& key)
{
    const Probe probe(key);
    Set(probe.m_first);
    Set(probe.m_second);
}

void StockFilter::Clear()
{
    for (std::atomic<std::uint64_t>& word : m_words) word.store(0, std::memory_order_relaxed);
}

}  // namespace Veko
