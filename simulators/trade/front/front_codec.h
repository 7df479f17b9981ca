// The trade front's wire, as the front reads and writes it.
//   hello (client to front, once): "VKTT1", then 128 bytes of RSA (PKCS #1 v1.5, the front's
//     1024-bit key) over a 48-byte key block: 15 printable characters, a zero, zeros;
//   frame (both ways, everything after): L (2 bytes, little-endian), a flag (1: zlib), then the
//     payload zero-padded to L8 (a multiple of 8) in DES-CBC from a zero vector, under the DES
//     key that DES_string_to_key makes of the 15 characters; L = 0 is a heartbeat, and a whole
//     frame is at most 4096 bytes.
// Single DES and RSA-1024 are the wire's choice: the client speaks nothing else.
//
// Readers are pure functions over a byte buffer that never read past it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/framing.h"

using EVP_PKEY = struct evp_pkey_st;

namespace sim::trade::front {

constexpr std::string_view kHelloTag = "VKTT1";
constexpr std::size_t kHelloSize = 133;
constexpr std::size_t kRsaBlockSize = 128;
constexpr std::size_t kKeyBlockSize = 48;
constexpr std::size_t kLinkKeyLength = 15;
constexpr std::string_view kHelloAnswer = "VKTS";
constexpr std::size_t kFrameHeaderSize = 3;
constexpr std::size_t kFrameMax = 4096;
// The most payload bytes one frame carries: L8 + 3 <= 4096.
constexpr std::size_t kPayloadMax = kFrameMax - kFrameHeaderSize - 5;
// A request the client compressed inflates to at most this (its record buffer's size).
constexpr std::size_t kRequestTextMax = 8192;

// Rounds a payload length up to the cipher's block of 8.
constexpr std::size_t PaddedLength(std::size_t length)
{
    return (length + 7) & ~std::size_t(7);
}

// The front's RSA private key (PEM, 1024 bits, the hello's block size).
class FrontPrivateKey {
public:
    // Null, with `why`, when the file cannot be read, holds no RSA private key or one of
    // another size.
    static std::shared_ptr<const FrontPrivateKey> Load(const std::string& path, std::string* why);
    explicit FrontPrivateKey(EVP_PKEY* key) : m_key(key) {}
    ~FrontPrivateKey();
    FrontPrivateKey(const FrontPrivateKey&) = delete;
    FrontPrivateKey& operator=(const FrontPrivateKey&) = delete;

    // The plain text of one RSA block; nullopt when it does not decrypt.
    std::optional<std::string> Decrypt(std::string_view block) const;

private:
    EVP_PKEY* m_key;
};

// One link's DES key schedule. Immutable once made, so any thread may frame with it.
class FrontCipher {
public:
    // The key DES_string_to_key makes of the text, through the checked set-up.
    static std::optional<FrontCipher> FromText(std::string_view text);
    // An 8-byte key through the checked set-up; nullopt for a wrong parity or a weak key.
    static std::optional<FrontCipher> FromKey(std::string_view key);

    // The frame of one payload: zlib's when that is shorter, else plain. Empty when the
    // payload does not fit one frame either way.
    std::string Frame(std::string_view payload, bool compress = true) const;
    // A frame from the start of `buffer`: Ok with the payload (inflated to at most `textMax`
    // bytes when flagged), Skip for a heartbeat, Bad for a frame over 4096 bytes, a flag other
    // than 0 or 1 or a payload that does not inflate.
    ReadResult Read(std::string_view buffer, std::size_t textMax, std::string& payload, std::uint8_t* flag = nullptr) const;

    // DES-CBC from a zero vector over whole blocks (a length that is a multiple of 8).
    std::string Encrypt(std::string_view blocks) const;
    std::string Decrypt(std::string_view blocks) const;

private:
    FrontCipher() = default;
    std::string Run(std::string_view blocks, int direction) const;
    alignas(8) std::array<unsigned char, 128> m_schedule {};
};

// The cipher of a hello's decrypted key block: 48 bytes, 15 printable characters, then a zero;
// nullopt, with `why`, otherwise or when the checked set-up refuses the key.
std::optional<FrontCipher> CipherOfKeyBlock(std::string_view block, std::string* why);

// A hello from the start of `buffer`: NeedMore until its 133 bytes are there (Bad at once for
// bytes that cannot begin the tag), Bad for a block that does not decrypt to a key block.
ReadResult ReadHello(std::string_view buffer, const FrontPrivateKey& key, std::optional<FrontCipher>& cipher);

}  // namespace sim::trade::front
