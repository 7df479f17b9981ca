// Expands the LZW-compressed bodies of quote packets ("WMC15" streams).
//
// One decoder belongs to one connection's worker thread; its dictionary and string buffer
// live inside the object (about 300 KiB: keep it on the heap), so decoding allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Veko::QuoteCom {

class LzwDecoder {
public:
    static constexpr int kResultOk = 0;
    static constexpr int kResultOutputFull = 201;
    static constexpr int kResultNotLzw = 203;
    static constexpr int kResultInvalidCode = 206;

    static constexpr std::size_t kDictionarySize = 35072;
    static constexpr std::size_t kStringSize = 35024;
    static constexpr std::size_t kExpandFailed = kStringSize;
    static constexpr int kMaxWidth = 16;

    // Bits are fetched ahead into `bits`; `count` of them are not read yet.
    struct BitReader {
        std::size_t position { 5 };
        std::uint64_t bits { 0 };
        int count { 0 };

        // Whether a whole unread input byte remains.
        bool HasByte(std::size_t inputLength) const { return (inputLength - position) * 8 + count >= 8; }
    };
    static constexpr std::uint32_t kNoMoreBits = 0xFFFFFFFFu;

    // On 0 the decoded length is stored; otherwise it is left alone and the output holds
    // what was decoded before the failure.
    int Decompress(const std::uint8_t* input, std::size_t inputLength, std::uint8_t* output,
                   std::size_t outputCapacity, std::size_t* decodedLength);

    // The next `width` bits, most significant first; kNoMoreBits when they run past the input.
    static std::uint32_t ReadBits(BitReader& reader, int width, const std::uint8_t* input,
                                  std::size_t inputLength);

    // Writes the string of `code` back to front from `start` on; the position behind its
    // last byte, or kExpandFailed for a code or prefix chain out of range.
    std::size_t ExpandCode(std::size_t start, std::uint32_t code);

private:
    std::uint32_t KnownLength(std::uint32_t code) const;
    std::uint32_t LengthOfNewEntry(std::uint32_t prefix) const;
    void WriteString(std::uint8_t* at, std::uint32_t code, std::uint32_t length) const;

    // The suffix byte is the low 8 bits of `suffix`; above them the decoder keeps the length
    // of the entry's string when it is trusted (0 otherwise).
    struct Entry {
        std::uint32_t prefix;
        std::uint32_t suffix;
    };
    Entry m_dictionary[kDictionarySize] {};
    std::uint8_t m_string[kStringSize] {};
    // Entries are written in order from 259; the ones from here on belong to an earlier
    // section or none, and count as cleared, so a clear costs nothing.
    std::uint32_t m_nextFree { 259 };
};

}  // namespace Veko::QuoteCom
