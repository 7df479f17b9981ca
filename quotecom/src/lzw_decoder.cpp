#include "quotecom/lzw_decoder.h"

#include <cstring>

#include "quotecom/lzw_format.h"

namespace Veko::QuoteCom {

namespace {

using namespace Lzw;

constexpr std::uint32_t kLongestPrefix = 0x7FFF;

}  // namespace

std::uint32_t LzwDecoder::ReadBits(BitReader& reader, int width, const std::uint8_t* input,
                                   std::size_t inputLength)
{
    if (reader.count < width) {
        if (reader.count <= 32 && inputLength - reader.position >= 4) {
            const std::uint8_t* b = input + reader.position;
            reader.bits = (reader.bits << 32) | (std::uint64_t { b[0] } << 24) | (std::uint64_t { b[1] } << 16)
                          | (std::uint64_t { b[2] } << 8) | b[3];
            reader.count += 32;
            reader.position += 4;
        }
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
        // Entries from the next free code on are not written in this section: they read as 0.
        const Entry e = k < m_nextFree ? m_dictionary[k] : Entry { 0, 0 };
        m_string[p++] = static_cast<std::uint8_t>(e.suffix);
        if (p >= kStringSize - 1)
            return kExpandFailed;
        k = e.prefix;
        if (k > kLongestPrefix)
            return kExpandFailed;
    }
    m_string[p] = static_cast<std::uint8_t>(k);
    return p + 1;
}

std::uint32_t LzwDecoder::KnownLength(std::uint32_t code) const
{
    if (code <= 255)
        return 1;
    if (code >= m_nextFree || code >= kStringSize - 1)
        return 0;
    return m_dictionary[code].suffix >> 8;
}

// An entry's string is trusted when its prefix chain only falls to lower, trusted entries
// within the limits of ExpandCode; 0 marks any other, to be expanded step by step.
std::uint32_t LzwDecoder::LengthOfNewEntry(std::uint32_t prefix) const
{
    if (prefix > kLongestPrefix)
        return 0;
    const std::uint32_t length = KnownLength(prefix);
    if (length == 0 || length + 1 >= kStringSize - 1)
        return 0;
    return length + 1;
}

void LzwDecoder::WriteString(std::uint8_t* at, std::uint32_t code, std::uint32_t length) const
{
    std::uint8_t* p = at + length - 1;
    while (code > 255) {
        const Entry& e = m_dictionary[code];
        *p-- = static_cast<std::uint8_t>(e.suffix);
        code = e.prefix;
    }
    *p = static_cast<std::uint8_t>(code);
}

int LzwDecoder::Decompress(const std::uint8_t* input, std::size_t inputLength, std::uint8_t* output,
                           std::size_t outputCapacity, std::size_t* decodedLength)
{
    if (inputLength < sizeof(kMagic) || std::memcmp(input, kMagic, sizeof(kMagic)) != 0)
        return kResultNotLzw;

    BitReader reader;
    std::size_t out = 0;
    int width = 9;
    std::uint32_t previous = 0;
    std::uint8_t previousFirst = 0;

    auto finish = [&] {
        if (decodedLength)
            *decodedLength = out;
        return kResultOk;
    };
    // A section starts with a literal; false when the stream ends there.
    auto startSection = [&](int& result) {
        width = 9;
        m_nextFree = kFirstEntry;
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

        // A trusted string is written straight into the output; any other goes the long way
        // through the string buffer, which finds the invalid chains.
        const bool repeat = code >= m_nextFree;
        const std::uint32_t source = repeat ? previous : code;
        const std::uint32_t known = KnownLength(source);
        std::uint8_t first;
        if (known != 0) {
            const std::size_t n = known + (repeat ? 1 : 0);
            if (n > outputCapacity - out)
                return kResultOutputFull;
            WriteString(output + out, source, known);
            if (repeat)
                output[out + known] = previousFirst;
            first = output[out];
            out += n;
        } else {
            const std::size_t n = repeat ? (m_string[0] = previousFirst, ExpandCode(1, previous)) : ExpandCode(0, code);
            if (n == kExpandFailed)
                return kResultInvalidCode;
            if (n > outputCapacity - out)
                return kResultOutputFull;
            first = m_string[n - 1];
            for (std::size_t i = n; i > 0; --i)
                output[out++] = m_string[i - 1];
        }

        if (m_nextFree >= kDictionarySize)
            return kResultInvalidCode;
        m_dictionary[m_nextFree] = Entry { previous, first | (LengthOfNewEntry(previous) << 8) };
        ++m_nextFree;
        previous = code;
        previousFirst = first;
    }
    return finish();
}

}  // namespace Veko::QuoteCom
