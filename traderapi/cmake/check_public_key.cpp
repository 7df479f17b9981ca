// check_public_key FILE: 0 when FILE is 140 bytes of PKCS #1 RSAPublicKey DER with a 1024-bit
// modulus, as the trade front's hello needs; run by the configure step.
#define OPENSSL_API_COMPAT 0x10100000L
#include <openssl/rsa.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    std::FILE* file = std::fopen(argv[1], "rb");
    if (!file) return 3;
    unsigned char der[141];
    const std::size_t size = std::fread(der, 1, sizeof(der), file);
    std::fclose(file);
    if (size != 140) return 4;
    const unsigned char* cursor = der;
    RSA* rsa = d2i_RSAPublicKey(nullptr, &cursor, static_cast<long>(size));
    if (!rsa) return 5;
    const int bytes = RSA_size(rsa);
    RSA_free(rsa);
    return bytes == 128 ? 0 : 6;
}
