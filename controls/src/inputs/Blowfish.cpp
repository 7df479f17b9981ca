#include "inputs/Blowfish.h"

#include <openssl/crypto.h>

#include <cstring>
#include <stdexcept>
#include <utility>

#include "inputs/BlowfishTables.h"

namespace {

std::uint32_t ReadLe32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

void WriteLe32(unsigned char* p, std::uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

template <class Step>
int EachBlock(unsigned char* buffer, std::uint32_t length, Step step)
{
    if (length % 8 != 0) return 0;
    for (std::uint32_t at = 0; at < length; at += 8) {
        std::uint32_t left = ReadLe32(buffer + at), right = ReadLe32(buffer + at + 4);
        step(left, right);
        WriteLe32(buffer + at, left);
        WriteLe32(buffer + at + 4, right);
    }
    return 1;
}

}  // namespace

CBlowfish::CBlowfish(const unsigned char* key, std::int16_t keyLength)
{
    // The schedule takes the key modulo its length.
    if (keyLength < 1 || !key) throw std::invalid_argument("Blowfish key length below 1");
    std::memcpy(m_p, zrctrls::blowfish::kInitialP, sizeof m_p);
    std::memcpy(m_s, zrctrls::blowfish::kInitialS, sizeof m_s);
    const int n = keyLength;
    int j = 0;
    for (auto& p : m_p) {
        std::uint32_t word = 0;
        for (int k = 0; k < 4; ++k) word = word << 8 | key[(j + k) % n];
        p ^= word;
        j = (j + 4) % n;
    }
    std::uint32_t left = 0, right = 0;
    for (int i = 0; i < 18; i += 2) {
        EncryptBlock(left, right);
        m_p[i] = left;
        m_p[i + 1] = right;
    }
    for (auto& box : m_s) {
        for (int i = 0; i < 256; i += 2) {
            EncryptBlock(left, right);
            box[i] = left;
            box[i + 1] = right;
        }
    }
}

// The subkeys derive from the key: they leave no trace on the stack or heap.
CBlowfish::~CBlowfish()
{
    OPENSSL_cleanse(m_p, sizeof m_p);
    OPENSSL_cleanse(m_s, sizeof m_s);
}

std::uint32_t CBlowfish::F(std::uint32_t x) const
{
    return ((m_s[0][x >> 24] + m_s[1][(x >> 16) & 0xFF]) ^ m_s[2][(x >> 8) & 0xFF]) + m_s[3][x & 0xFF];
}

void CBlowfish::EncryptBlock(std::uint32_t& left, std::uint32_t& right) const
{
    std::uint32_t l = left, r = right;
    for (int i = 0; i < 16; ++i) {
        l ^= m_p[i];
        r ^= F(l);
        std::swap(l, r);
    }
    std::swap(l, r);
    r ^= m_p[16];
    l ^= m_p[17];
    left = l;
    right = r;
}

void CBlowfish::DecryptBlock(std::uint32_t& left, std::uint32_t& right) const
{
    std::uint32_t l = left, r = right;
    for (int i = 17; i > 1; --i) {
        l ^= m_p[i];
        r ^= F(l);
        std::swap(l, r);
    }
    std::swap(l, r);
    r ^= m_p[1];
    l ^= m_p[0];
    left = l;
    right = r;
}

int CBlowfish::Encrypt(unsigned char* buffer, std::uint32_t length)
{
    return EachBlock(buffer, length, [this](std::uint32_t& l, std::uint32_t& r) { EncryptBlock(l, r); });
}

int CBlowfish::Decrypt(unsigned char* buffer, std::uint32_t length)
{
    return EachBlock(buffer, length, [this](std::uint32_t& l, std::uint32_t& r) { DecryptBlock(l, r); });
}
