// An instrument's extension block (item block kind 2) as the quote answers fill it and the
// base quote data service stores it: 48 bytes, natural alignment, the size word first. The
// quote transport writes it and the quote windows read it, so both keep this one layout.
// A plain value; nothing is locked.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Veko {

struct QuoteExtBlock {
    static constexpr std::size_t Size = 48;

    std::int32_t BlockSize { static_cast<std::int32_t>(Size) };
    std::uint8_t Field7 { 0 };
    std::uint8_t Padding1[3] {};
    std::int32_t Field5001 { 0 };
    std::int32_t Field5002 { 0 };
    // The rise of the last five minutes in percent (quote field 64). A float, as the windows
    // that show it read it: a whole percent would show 0 for every ordinary move.
    float FiveMinUp { 0 };
    std::uint8_t Padding2[4] {};
    // The average day volume of the last five days (quote field 1003).
    double Avg5Volume { 0 };
    double Field77 { 0 };
    std::int32_t Field200 { 0 };
    std::uint8_t Padding3[4] {};
};

static_assert(sizeof(QuoteExtBlock) == QuoteExtBlock::Size);
static_assert(offsetof(QuoteExtBlock, Field7) == 4 && offsetof(QuoteExtBlock, Field5001) == 8);
static_assert(offsetof(QuoteExtBlock, FiveMinUp) == 16 && offsetof(QuoteExtBlock, Avg5Volume) == 24);
static_assert(offsetof(QuoteExtBlock, Field77) == 32 && offsetof(QuoteExtBlock, Field200) == 40);

}  // namespace Veko
