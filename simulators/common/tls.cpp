/*
 * Builds two unrelated TLS server contexts in memory and opens sessions from them. MakeTest calls
 * MakeContext twice; each call makes fresh keys, a self-signed authority and a leaf signed by it,
 * and loads just the leaf and its key into the context. The first authority's PEM is kept for
 * clients, while the second's is dropped, so a client that trusts CaPem rejects the foreign leaf.
 * Helpers report failure as null, false or an empty string, and NewSession picks the context by a
 * one-shot flag.
 */
#include "common/tls.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace sim {
namespace {

constexpr long kValiditySeconds = 24 * 60 * 60;
// A client whose clock runs a little behind still finds the certificate valid.
constexpr long kBackdateSeconds = 5 * 60;

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree {
    void operator()(X509* cert) const { X509_free(cert); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

// Takes the oldest entry off OpenSSL's error queue, which is per thread, so call it on the thread
// where the call failed. With an empty queue the result is `what` alone.
std::string OpenSslError(const std::string& what)
{
    const unsigned long code = ERR_get_error();
    char text[256] = {};
    if (code != 0)
        ERR_error_string_n(code, text, sizeof text);
    return what + (code != 0 ? std::string(": ") + text : std::string());
}

bool AddExtension(X509* cert, X509* issuer, int nid, const char* value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The "hash" value is computed from the subject's public key and "keyid:always" is read from
    // the issuer's key identifier, so both must be set before those extensions are added.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext)
        return false;
    // X509_add_ext stores a copy, so `ext` is freed here whether or not it was added.
    const bool added = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return added;
}

bool SetName(X509_NAME* name, const char* common)
{
    return X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("vksim"), -1, -1,
                                      0) == 1 &&
           X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(common), -1,
                                      -1, 0) == 1;
}

// A certificate of `key` signed by `issuerKey` (itself when `issuer` is null).
Cert MakeCertificate(EVP_PKEY* key, const char* common, X509* issuer, EVP_PKEY* issuerKey, bool authority)
{
    Cert cert(X509_new());
    if (!cert)
        return nullptr;
    unsigned char serial[16];
    if (RAND_bytes(serial, sizeof serial) != 1)
        return nullptr;
    // Clearing the top bit keeps the DER integer within 16 bytes: a first byte of 0xFF becomes
    // 0x7F and needs no leading zero.
    serial[0] &= 0x7F;
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    const bool serialSet = number && BN_to_ASN1_INTEGER(number, X509_get_serialNumber(cert.get()));
    BN_free(number);
    // Version numbers start at zero: 2 means X.509 v3, which extensions require.
    if (!serialSet || X509_set_version(cert.get(), 2) != 1 ||
        !X509_gmtime_adj(X509_getm_notBefore(cert.get()), -kBackdateSeconds) ||
        !X509_gmtime_adj(X509_getm_notAfter(cert.get()), kValiditySeconds) ||
        X509_set_pubkey(cert.get(), key) != 1 || !SetName(X509_get_subject_name(cert.get()), common))
        return nullptr;
    // Without an issuer the certificate names itself, which works because its subject was set just
    // above.
    X509* signer = issuer ? issuer : cert.get();
    if (X509_set_issuer_name(cert.get(), X509_get_subject_name(signer)) != 1)
        return nullptr;
    const bool extended =
        authority ? AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE") &&
                        AddExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign") &&
                        AddExtension(cert.get(), signer, NID_subject_key_identifier, "hash")
                  : AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE") &&
                        AddExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature") &&
                        AddExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth") &&
                        AddExtension(cert.get(), signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost") &&
                        AddExtension(cert.get(), signer, NID_authority_key_identifier, "keyid:always");
    // Signing comes last because the signature covers every field and extension; X509_sign returns
    // the signature's length, or 0 on failure.
    if (!extended || X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256()) <= 0)
        return nullptr;
    return cert;
}

std::string PemOf(X509* cert)
{
    BIO* bio = BIO_new(BIO_s_mem());
    if (!bio)
        return {};
    std::string pem;
    if (PEM_write_bio_X509(bio, cert) == 1) {
        char* data = nullptr;
        const long length = BIO_get_mem_data(bio, &data);
        // `data` points into the BIO's own memory and has no terminator, so it is copied by length
        // before BIO_free.
        pem.assign(data, std::size_t(length));
    }
    BIO_free(bio);
    return pem;
}

// A server context over a new authority and its leaf; the authority's PEM in `caPem`.
SSL_CTX* MakeContext(const char* authorityName, std::string& caPem, std::string* error)
{
    auto fail = [&](const std::string& what) -> SSL_CTX* {
        if (error)
            *error = OpenSslError(what);
        return nullptr;
    };
    Key caKey(EVP_EC_gen("P-256"));
    Key leafKey(EVP_EC_gen("P-256"));
    if (!caKey || !leafKey)
        return fail("cannot make an EC P-256 key");
    Cert ca = MakeCertificate(caKey.get(), authorityName, nullptr, nullptr, true);
    // A missing authority also leaves `leaf` null, so one check covers both.
    Cert leaf = ca ? MakeCertificate(leafKey.get(), "127.0.0.1", ca.get(), caKey.get(), false) : nullptr;
    if (!leaf)
        return fail("cannot make the test certificates");
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    if (!ctx)
        return fail("cannot make a TLS context");
    // The context takes its own references to the leaf and its key, so the local owners can
    // release theirs on return.
    if (SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION) != 1 ||
        SSL_CTX_set_max_proto_version(ctx, TLS1_3_VERSION) != 1 || SSL_CTX_use_certificate(ctx, leaf.get()) != 1 ||
        SSL_CTX_use_PrivateKey(ctx, leafKey.get()) != 1 || SSL_CTX_check_private_key(ctx) != 1) {
        SSL_CTX_free(ctx);
        return fail("cannot use the test certificate");
    }
    // Each request has a connection of its own; a session cache would only grow.
    SSL_CTX_set_session_cache_mode(ctx, SSL_SESS_CACHE_OFF);
    // Turning the cache off does not stop TLS 1.3 tickets; a count of 0 does.
    SSL_CTX_set_num_tickets(ctx, 0);
    caPem = PemOf(ca.get());
    return ctx;
}

}  // namespace

std::shared_ptr<TlsContext> TlsContext::MakeTest(std::string* error)
{
    std::shared_ptr<TlsContext> tls(new TlsContext());
    std::string foreignPem;
    tls->m_ctx = MakeContext("vksim test authority", tls->m_caPem, error);
    if (tls->m_ctx)
        tls->m_foreign = MakeContext("vksim foreign authority", foreignPem, error);
    if (!tls->m_ctx || !tls->m_foreign || tls->m_caPem.empty())
        return nullptr;
    return tls;
}

TlsContext::~TlsContext()
{
    // SSL_CTX_free accepts null, so an object that MakeTest abandons halfway is released here too.
    SSL_CTX_free(m_ctx);
    SSL_CTX_free(m_foreign);
}

SSL* TlsContext::NewSession(int fd)
{
    // The exchange reads and clears the flag in one step, so of two threads just one gets the
    // foreign leaf. The flag is spent even if the session then fails.
    SSL* ssl = SSL_new(m_foreignNext.exchange(false) ? m_foreign : m_ctx);
    if (ssl && SSL_set_fd(ssl, fd) != 1) {
        // SSL_set_fd does not take over the socket: freeing the session leaves `fd` open for the
        // caller to close.
        SSL_free(ssl);
        return nullptr;
    }
    return ssl;
}

}  // namespace sim
