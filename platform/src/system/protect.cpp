/*
 * Encrypts and decrypts strings with AES-256-GCM under one key kept in a file in the user's
 * configuration folder. ProtectData and UnprotectData both get the key from GetKey, which reads
 * the file on first use and then answers from the shared KeyStore under its lock. Only ProtectData
 * may create a missing key. A blob is the magic, the IV, the ciphertext and the tag, in that
 * order, so it is 4 + 12 + 16 = 32 bytes longer than its text.
 */
#include "platform/protect.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <memory>
#include <mutex>

namespace platform {
namespace {

constexpr std::string_view kMagic { "VKP1" };
constexpr size_t kKeySize = 32;
// 12 bytes is the IV length GCM uses by default, so neither side sets one; another size would need
// an extra control call.
constexpr size_t kIvSize = 12;
constexpr size_t kTagSize = 16;
using Key = std::array<unsigned char, kKeySize>;

struct KeyStore {
    std::mutex lock;
    std::string folder;  // empty: the user's configuration folder
    bool loaded { false };
    // Meaningful only while loaded is true; a failed read may leave part of a file here.
    Key key {};
};

KeyStore& GetStore()
{
    static KeyStore* store = new KeyStore;
    return *store;
}

// XDG_CONFIG_HOME, else ~/.config, under "veko" (the same place as the layer's other user settings).
std::string UserConfigFolder()
{
    if (const char* xdg = ::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/veko";
    if (const char* home = ::getenv("HOME"); home && *home == '/') return std::string(home) + "/.config/veko";
    return {};
}

// Creates each level in turn: "/a/b" makes "/a", then "/a/b". Starting at 1 skips the root's
// slash, and a level that already exists is no failure.
bool MakeFolders(const std::string& folder)
{
    for (size_t i = 1; i <= folder.size(); ++i) {
        if (i == folder.size() || folder[i] == '/') {
            if (::mkdir(folder.substr(0, i).c_str(), 0700) != 0 && errno != EEXIST) return false;
        }
    }
    return true;
}

// Only a regular file of this user that nobody else may read is a key.
bool ReadKey(const std::string& path, Key& key, bool& missing)
{
    missing = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        // Only a file that does not exist counts as missing. One that is there but refused must
        // not lead to a new key, since blobs made with the old one could not be opened with it.
        missing = errno == ENOENT;
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0 &&
              st.st_size == static_cast<off_t>(kKeySize) && ::read(fd, key.data(), kKeySize) == static_cast<ssize_t>(kKeySize);
    ::close(fd);
    return ok;
}

// Writes a new key beside the final name and links it into place, so two processes making
// a key at once agree on one.
bool CreateKey(const std::string& folder, const std::string& path, Key& key)
{
    if (!MakeFolders(folder)) return false;
    Key fresh {};
    if (RAND_bytes(fresh.data(), static_cast<int>(fresh.size())) != 1) return false;
    // The name differs between processes but not between threads; the store's lock, held by
    // GetKey, keeps threads apart.
    const std::string temp = path + "." + std::to_string(::getpid()) + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // The bytes are on disk before the link gives them their final name, so other processes do not
    // find a half-written key there.
    const bool written = ::write(fd, fresh.data(), fresh.size()) == static_cast<ssize_t>(fresh.size()) && ::fsync(fd) == 0;
    ::close(fd);
    // link fails when the name exists, where a rename would replace the file. The process that
    // comes second therefore reads and uses the first one's key.
    const bool linked = written && ::link(temp.c_str(), path.c_str()) == 0;
    ::unlink(temp.c_str());
    bool missing = false;
    if (!linked) return written && ReadKey(path, key, missing);
    key = fresh;
    return true;
}

// With create false a missing key file is a failure, because a fresh key could not open a blob
// made earlier.
bool GetKey(bool create, Key& key)
{
    auto& store = GetStore();
    std::lock_guard<std::mutex> guard(store.lock);
    if (store.loaded) {
        key = store.key;
        return true;
    }
    const std::string folder = store.folder.empty() ? UserConfigFolder() : store.folder;
    if (folder.empty()) return false;
    const std::string path = folder + "/protect.key";
    bool missing = false;
    if (!ReadKey(path, store.key, missing)) {
        if (!missing || !create || !CreateKey(folder, path, store.key)) return false;
    }
    store.loaded = true;
    key = store.key;
    return true;
}

struct CipherDeleter {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Cipher = std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter>;

}  // namespace

bool ProtectData(std::string_view plain, std::string& blob)
{
    Key key;
    if (!GetKey(true, key)) return false;
    unsigned char iv[kIvSize];
    // Each call draws a new IV, as GCM must not use one twice with the same key. Equal texts
    // therefore give different blobs.
    if (RAND_bytes(iv, sizeof iv) != 1) return false;
    Cipher ctx(EVP_CIPHER_CTX_new());
    std::string out(kMagic);
    out.append(reinterpret_cast<const char*>(iv), sizeof iv);
    const size_t head = out.size();
    // For a 5-byte text, head is 16 and the blob 37 bytes: ciphertext at 16 to 20, tag at 21 to
    // 36.
    out.resize(head + plain.size() + kTagSize);
    auto* body = reinterpret_cast<unsigned char*>(out.data() + head);
    int n = 0;
    int tail = 0;
    // The update without an output buffer feeds the magic in as authenticated data: it is not
    // encrypted, but the tag covers it. UnprotectData must feed the same bytes, also before the
    // body.
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), iv) != 1 ||
        EVP_EncryptUpdate(ctx.get(), nullptr, &n, reinterpret_cast<const unsigned char*>(kMagic.data()),
                          static_cast<int>(kMagic.size())) != 1 ||
        EVP_EncryptUpdate(ctx.get(), body, &n, reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), body + n, &tail) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, body + plain.size()) != 1) {
        return false;
    }
    blob = std::move(out);
    return true;
}

bool UnprotectData(std::string_view blob, std::string& plain)
{
    // The length check also keeps bodySize from wrapping below zero; a blob of exactly 32 bytes
    // holds an empty text.
    if (blob.size() < kMagic.size() + kIvSize + kTagSize || blob.substr(0, kMagic.size()) != kMagic) return false;
    Key key;
    if (!GetKey(false, key)) return false;
    const auto* iv = reinterpret_cast<const unsigned char*>(blob.data() + kMagic.size());
    const auto* body = iv + kIvSize;
    const size_t bodySize = blob.size() - kMagic.size() - kIvSize - kTagSize;
    std::string out(bodySize, '\0');
    unsigned char tag[kTagSize];
    std::copy(body + bodySize, body + bodySize + kTagSize, tag);
    Cipher ctx(EVP_CIPHER_CTX_new());
    int n = 0;
    int tail = 0;
    // The tag is compared in the final call, so it has to be set before that. Until then out holds
    // unverified bytes, and plain is assigned only once the check has passed.
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), iv) != 1 ||
        EVP_DecryptUpdate(ctx.get(), nullptr, &n, reinterpret_cast<const unsigned char*>(kMagic.data()),
                          static_cast<int>(kMagic.size())) != 1 ||
        EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &n, body,
                          static_cast<int>(bodySize)) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + n, &tail) != 1) {
        return false;
    }
    plain = std::move(out);
    return true;
}

// Clearing loaded makes the next call read the key from the new folder. An empty folder goes back
// to the user's configuration folder.
void SetProtectionKeyFolder(const std::string& folder)
{
    auto& store = GetStore();
    std::lock_guard<std::mutex> guard(store.lock);
    store.folder = folder;
    store.loaded = false;
}

}  // namespace platform
