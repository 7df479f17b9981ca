// The encrypted record in which a password edit keeps its text, little-endian:
//   offset 0: L, the byte length of the text in the ANSI code page (32 bits)
//   offset 4: the L text bytes, then zeros up to N = (L + 11) & ~7, a multiple of 8
// All N bytes are encrypted with Blowfish, block by block, under the edit's key.
#pragma once

#include <cstdint>

namespace zrctrls {

// The record size for an ANSI form of `ansiLength` bytes.
constexpr std::uint32_t RecordSizeFor(std::uint32_t ansiLength) { return (ansiLength + 11) & ~7u; }

// The byte length of the text's ANSI form, or -1 when it needs more than `maxBytes`.
int AnsiLengthWithin(const wchar_t* text, unsigned maxBytes);

struct RecordKey {
    const wchar_t* chars;
    int length;
};

// Builds the record of `text` into out (null: only its size). 0 when the ANSI form needs
// more than `maxBytes`.
std::uint32_t EncryptRecord(const wchar_t* text, unsigned maxBytes, RecordKey key, unsigned char* out);

// The stored length L; the text into out (at most outSize - 1 characters, terminated) when
// given. A missing record, a size below 4 or not a multiple of 8, or a length the record
// cannot hold give 0 and the empty text.
std::uint32_t DecryptRecord(const unsigned char* record, std::uint32_t size, unsigned maxBytes, RecordKey key,
                            wchar_t* out, int outSize);

}  // namespace zrctrls
