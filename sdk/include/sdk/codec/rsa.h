// One RSA block with PKCS #1 v1.5 padding, over OpenSSL's EVP interface.
#pragma once

#include <string>

using EVP_PKEY = struct evp_pkey_st;

namespace Veko::Utility {

// Mode 0 encrypts with the public key, mode 1 with the private key (a signature without a
// digest). The output is the key's size in bytes; an empty result for a null key, another
// mode, an input longer than the key size - 11 bytes, or any OpenSSL failure. The key stays
// the caller's.
std::string RsaEncryptBlock(EVP_PKEY* key, const std::string& input, const int& mode);

}  // namespace Veko::Utility
