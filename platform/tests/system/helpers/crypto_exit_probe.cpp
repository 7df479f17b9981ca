// Helper for the OpenSSL lifetime test, run as a real process: it ciphers once in main and
// once more from an exit handler that runs after every handler set later, as a thread still
// writing at exit would. Exit code 0: both ciphers gave the known block; 3: the late one
// failed or differed (a crash shows as a signal).
#include <openssl/evp.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <memory>

#include "platform/clock.h"

namespace {

using Block = std::array<unsigned char, 16>;

bool Cipher(Block& out)
{
    const Block key {}, iv {}, plain {};
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int written = 0;
    return context && EVP_EncryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data()) == 1
           && EVP_CIPHER_CTX_set_padding(context.get(), 0) == 1
           && EVP_EncryptUpdate(context.get(), out.data(), &written, plain.data(), static_cast<int>(plain.size())) == 1
           && written == static_cast<int>(out.size());
}

Block g_first {};

void CipherAgainAtExit()
{
    Block late {};
    _exit(Cipher(late) && late == g_first ? 0 : 3);
}

// Runs before any library's initialiser, so this handler is the first set and the last run.
void SetTheLastExitHandler(int, char**, char**) { atexit(CipherAgainAtExit); }
__attribute__((section(".preinit_array"), used)) void (*const g_setLastExitHandler)(int, char**, char**) = SetTheLastExitHandler;

}  // namespace

int main()
{
    platform::NowMs();  // the layer is loaded as in every program of the system
    return Cipher(g_first) ? 0 : 4;
}
