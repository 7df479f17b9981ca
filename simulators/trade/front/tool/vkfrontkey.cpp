// vkfrontkey FOLDER: the trade front's test key pair, made once per build tree. FOLDER gets
// front_key.pem, the private key (mode 0600, the only copy of the private half), and
// front_key.der, the public key as the 140 bytes of a PKCS #1 RSAPublicKey that the trader API
// library embeds. A pair already there is kept when it is whole and matches, so that the
// embedded key and the front's stay one pair across rebuilds.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr int kBits = 1024;
constexpr std::size_t kDerSize = 140;

int Fail(const std::string& message)
{
    std::fprintf(stderr, "vkfrontkey: %s\n", message.c_str());
    return 1;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The public half as PKCS #1 DER; empty on failure.
std::string PublicDer(EVP_PKEY* key)
{
    unsigned char* der = nullptr;
    const int length = i2d_PublicKey(key, &der);
    if (length <= 0)
        return {};
    std::string out(reinterpret_cast<const char*>(der), std::size_t(length));
    OPENSSL_free(der);
    return out;
}

EVP_PKEY* ReadPrivateKey(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rbe");
    if (!file)
        return nullptr;
    EVP_PKEY* key = PEM_read_PrivateKey(file, nullptr, nullptr, nullptr);
    std::fclose(file);
    return key;
}

// Writes through a temporary file in the same folder, then renames it into place.
bool WriteFile(const std::string& path, const std::string& bytes, mode_t mode)
{
    const std::string temp = path + ".tmp." + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    bool ok = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    if (fd >= 0)
        ok = ::close(fd) == 0 && ok;
    ok = ok && ::chmod(temp.c_str(), mode) == 0 && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok)
        ::unlink(temp.c_str());
    return ok;
}

std::string PrivatePem(EVP_PKEY* key)
{
    BIO* bio = BIO_new(BIO_s_mem());
    std::string out;
    if (bio && PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr) == 1) {
        char* data = nullptr;
        const long length = BIO_get_mem_data(bio, &data);
        out.assign(data, std::size_t(length));
    }
    BIO_free(bio);
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return Fail("usage: vkfrontkey FOLDER");
    const std::string folder = argv[1];
    const std::string pem = folder + "/front_key.pem", der = folder + "/front_key.der";
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return Fail("cannot make " + folder + ": " + std::strerror(errno));

    if (EVP_PKEY* kept = ReadPrivateKey(pem)) {
        const bool whole = EVP_PKEY_get_bits(kept) == kBits && PublicDer(kept) == ReadFile(der);
        EVP_PKEY_free(kept);
        if (whole)
            return 0;
    }
    EVP_PKEY* key = EVP_RSA_gen(kBits);
    if (!key)
        return Fail("cannot make an RSA key");
    const std::string publicDer = PublicDer(key), privatePem = PrivatePem(key);
    EVP_PKEY_free(key);
    if (publicDer.size() != kDerSize)
        return Fail("the public key is " + std::to_string(publicDer.size()) + " bytes of DER, not 140");
    if (privatePem.empty() || !WriteFile(pem, privatePem, 0600) || !WriteFile(der, publicDer, 0644))
        return Fail("cannot write the pair into " + folder);
    std::printf("vkfrontkey: a new test key pair in %s\n", folder.c_str());
    return 0;
}
