#include "Envelope.h"

#include "FileIo.h"
#include "JsonFileLimits.h"
#include "platform/codec.h"
#include "sdk/codec/md5.h"
#include "sdk/core/Exception.h"

namespace Veko::Utility {

AesCipher CipherForKeyText(const std::wstring& keyText)
{
    const std::string keyBytes = platform::WideToUtf16LE(keyText);
    return AesCipher(Md5Digest(reinterpret_cast<const std::uint8_t*>(keyBytes.data()), keyBytes.size()));
}

bool OpenEnvelope(const std::string& cipher, const std::wstring& keyText, std::string& plain)
{
    plain.clear();
    try {
        // OpenSSL may write a whole block beyond the input before the padding comes off.
        plain.resize(cipher.size() + 16);
        int length = 0;
        CipherForKeyText(keyText).Decrypt(reinterpret_cast<const std::uint8_t*>(cipher.data()),
                                          reinterpret_cast<std::uint8_t*>(plain.data()),
                                          static_cast<int>(cipher.size()), &length);
        plain.resize(static_cast<std::size_t>(length));
        return true;
    } catch (const AESDecryptException&) {
        std::string().swap(plain);
        return false;
    }
}

bool SealEnvelope(const std::string& plain, const std::wstring& keyText, std::string& cipher)
{
    cipher.clear();
    try {
        const AesCipher aes = CipherForKeyText(keyText);
        const auto* input = reinterpret_cast<const std::uint8_t*>(plain.data());
        int length = 0;
        aes.Encrypt(input, static_cast<int>(plain.size()), nullptr, &length);
        cipher.resize(static_cast<std::size_t>(length));
        aes.Encrypt(input, static_cast<int>(plain.size()), reinterpret_cast<std::uint8_t*>(cipher.data()), &length);
        return true;
    } catch (const AESEncryptException&) {
        cipher.clear();
        return false;
    }
}

bool OpenEnvelopeFile(const std::wstring& path, const std::wstring& keyText, std::wstring& text)
{
    std::string bytes;
    if (!ReadWholeFile(path, bytes, kMaxJsonFileBytes))
        return false;
    std::string plain;
    const bool opened = OpenEnvelope(bytes, keyText, plain);
    std::string().swap(bytes);
    if (!opened)
        return false;
    text = platform::Utf16LEToWide(plain);
    return true;
}

}  // namespace Veko::Utility
