#include "quotecom/lzw_decoder.h"

#include <cstring>

namespace Veko::QuoteCom {

namespace {

constexpr std::uint8_t kMagic[5] = { 0x57, 0x4D, 0x43, 0x31, 0x35 };
constexpr std::uint32_t kEndCode = 256;
constexpr std::uint32_t kWidenCode = 257;
constexpr std::uint32_t kClearCode = 258;
constexpr std::uint32_t kFirstEntry = 259;
constexpr std::uint32_t kLongestPrefix = 0x7FFF;

}  // namespace

std::uint32_t LzwDecoder::ReadBits(BitReader& reader, int width, const std::uint8_t* input,
                                   std::size_t inputLength)
{
    if (reader.count < width) {
        while (reader.count <= 56 && reader.position < inputLength) {
            reader.bits = (reader.bits << 8) | input[reader.position++];
            reader.count += 8;
        }
        if (reader.count < width)
            return kNoMoreBits;
    }
    reader.count -= width;
    return static_cast<std::uint32_t>(reader.bits >> reader.count) & ((1u << width) - 1u);
}

std::size_t LzwDecoder::ExpandCode(std::size_t start, std::uint32_t code)
{
    if (code >= kStringSize - 1)
        return kExpandFailed;
    std::size_t p = start;
    std::uint32_t k = code;
    while (k > 255) {
        m_string[p++] = static_cast<std::uint8_t>(m_dictionary[k].suffix);
        if (p >= kStringSize - 1)
            return kExpandFailed;
        k = m_dictionary[k].prefix;
        if (k > kLongestPrefix)
            return kExpandFailed;
    }
    m_string[p] = static_cast<std::uint8_t>(k);
    return p + 1;
}

void LzwDecoder::ClearDictionary()
{
    if (m_usedEntries > kFirstEntry)
        std::memset(&m_dictionary[kFirstEntry], 0, (m_usedEntries - kFirstEntry) * sizeof(Entry));
    m_usedEntries = 0;
}

int LzwDecoder::Decompress(const std::uint8_t* input, std::size_t inputLength, std::uint8_t* output,
                           std::size_t outputCapacity, std::size_t* decodedLength)
{
    if (inputLength < sizeof(kMagic) || std::memcmp(input, kMagic, sizeof(kMagic)) != 0)
        return kResultNotLzw;

    BitReader reader;
    std::size_t out = 0;
    int width = 9;
    std::uint32_t nextFree = kFirstEntry;
    std::uint32_t previous = 0;
    std::uint8_t previousFirst = 0;

    auto finish = [&] {
        if (decodedLength)
            *decodedLength = out;
        return kResultOk;
    };
    // A section starts with a literal; false when the stream ends there.
    auto startSection = [&](int& result) {
        ClearDictionary();
        width = 9;
        nextFree = kFirstEntry;
        const std::uint32_t first = ReadBits(reader, 9, input, inputLength);
        if (first == kNoMoreBits || first == kEndCode) {
            result = finish();
            return false;
        }
        if (out >= outputCapacity) {
            result = kResultOutputFull;
            return false;
        }
        output[out++] = static_cast<std::uint8_t>(first);
        previous = first;
        previousFirst = static_cast<std::uint8_t>(first);
        return true;
    };

    if (inputLength <= sizeof(kMagic))
        return finish();
    int result = kResultOk;
    if (!startSection(result))
        return result;

    while (reader.HasByte(inputLength)) {
        const std::uint32_t code = ReadBits(reader, width, input, inputLength);
        if (code == kNoMoreBits || code == kEndCode)
            return finish();
        if (code == kClearCode) {
            if (!reader.HasByte(inputLength))
                return finish();
            if (!startSection(result))
                return result;
            continue;
        }
        if (code == kWidenCode) {
            // Repeated widening would shift codes past 32 bits; no valid stream needs it.
            if (width >= kMaxWidth)
                return kResultInvalidCode;
            ++width;
            continue;
        }

        std::size_t n;
        if (code >= nextFree) {
            m_string[0] = previousFirst;
            n = ExpandCode(1, previous);
        } else {
            n = ExpandCode(0, code);
        }
        if (n == kExpandFailed)
            return kResultInvalidCode;
        if (n > outputCapacity - out)
            return kResultOutputFull;
        const std::uint8_t first = m_string[n - 1];
        for (std::size_t i = n; i > 0; --i)
            output[out++] = m_string[i - 1];

        if (nextFree >= kDictionarySize)
            return kResultInvalidCode;
        m_dictionary[nextFree] = Entry { previous, first };
        ++nextFree;
        if (nextFree > m_usedEntries)
            m_usedEntries = nextFree;
        previous = code;
        previousFirst = first;
    }
    return finish();
}

}  // namespace Veko::QuoteCom
