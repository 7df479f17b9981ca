// OpenSSL frees its locks and tables from an exit handler of its own, while threads of ours
// (a logger's writer, a session's worker) may still cipher or hash as the process ends: a
// use after that clean-up crashes. The first initialisation decides whether the handler is
// set, so it runs as this library loads, before any other part of the process can use
// OpenSSL; the memory goes with the process.
#include <openssl/crypto.h>

namespace {

__attribute__((constructor(101))) void KeepOpenSslUntilTheProcessEnds()
{
    OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
}

}  // namespace
