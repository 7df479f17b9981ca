// TLS for a simulator's listener: a test certificate authority (EC P-256) and a leaf for
// 127.0.0.1 and localhost, valid for one day, made in memory at start. Only the authority's
// certificate ever leaves the process (for the clients to trust); no private key is written.
//
// A second, foreign pair (an authority that no client trusts, with a leaf of the same names)
// serves a handshake that a test wants to fail verification.
//
// Threads: any; an atomic flag picks the foreign leaf for the next handshake.
#pragma once

#include <atomic>
#include <memory>
#include <string>

using SSL_CTX = struct ssl_ctx_st;
using SSL = struct ssl_st;

namespace sim {

class TlsContext {
public:
    // Null, with `error`, when OpenSSL cannot make the keys or the certificates.
    static std::shared_ptr<TlsContext> MakeTest(std::string* error = nullptr);
    ~TlsContext();
    TlsContext(const TlsContext&) = delete;
    TlsContext& operator=(const TlsContext&) = delete;

    // The authority's certificate as PEM: what a client trusts.
    const std::string& CaPem() const { return m_caPem; }
    // The next handshake shows the foreign leaf.
    void ForeignOnce() { m_foreignNext.store(true); }
    // A server session over the socket (TLS 1.2 and 1.3 only); null on failure. The caller
    // frees it with SSL_free.
    SSL* NewSession(int fd);

private:
    TlsContext() = default;

    SSL_CTX* m_ctx { nullptr };
    SSL_CTX* m_foreign { nullptr };
    std::string m_caPem;
    std::atomic<bool> m_foreignNext { false };
};

}  // namespace sim
