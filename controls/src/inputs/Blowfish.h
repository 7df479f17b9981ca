// The Blowfish block cipher over byte buffers, each 8-byte block on its own (no chaining).
//
// A block's halves are the little-endian 32-bit words at offsets 0 (left) and 4 (right), so
// its bytes are those of the standard's big-endian notation reversed within each half; the
// password edits' stored records depend on this layout. Internal to the library.
#pragma once

#include <cstdint>

class CBlowfish {
public:
    // Runs the key schedule; the key bytes are used cyclically. A length below 1 raises
    // std::invalid_argument.
    CBlowfish(const unsigned char* key, std::int16_t keyLength);
    virtual ~CBlowfish();
    CBlowfish(const CBlowfish&) = delete;
    CBlowfish& operator=(const CBlowfish&) = delete;

    // 0, and the buffer untouched, when the length is not a multiple of 8; else 1.
    int Encrypt(unsigned char* buffer, std::uint32_t length);
    int Decrypt(unsigned char* buffer, std::uint32_t length);

    void EncryptBlock(std::uint32_t& left, std::uint32_t& right) const;
    void DecryptBlock(std::uint32_t& left, std::uint32_t& right) const;

private:
    std::uint32_t F(std::uint32_t x) const;

    std::uint32_t m_p[18];
    std::uint32_t m_s[4][256];
};
