// The hello that opens a link to the trade front, sent once, unframed, 133 bytes:
//   "VKTT1", then RSA (PKCS #1 v1.5) under the operator's 1024-bit key over a 48-byte key block:
//   the link key text (15 characters 32-126), a zero, 32 zeros.
// The front answers with one frame under the new link key whose payload is "VKTS".
#pragma once

#include <cstddef>

#include "FrontFrames.h"

namespace Veko::TraderApi {

inline constexpr std::size_t kHelloSize = 133;
inline constexpr std::size_t kHelloAnswerTextLimit = 4095;

// The operator's public key, PKCS #1 RSAPublicKey DER, embedded by the build.
inline constexpr std::size_t kFrontPublicKeySize = 140;
extern const unsigned char kFrontPublicKey[kFrontPublicKeySize];

// 15 characters from 32 to 126, each drawn evenly from the system's secure source; false when
// the source fails.
bool MakeLinkKeyText(char* text);

// The hello over `keyText` under the embedded key (or `publicKey`, `keySize` bytes of DER);
// false when the key does not decode or the block is not 128 bytes.
bool MakeHello(const char* keyText, unsigned char* hello);
bool MakeHello(const char* keyText, unsigned char* hello, const unsigned char* publicKey, std::size_t keySize);

// True when a decoded hello answer is exactly "VKTS".
bool IsHelloAnswer(const char* text, int length);

}  // namespace Veko::TraderApi
