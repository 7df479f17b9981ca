// The encrypted file envelope (AES-128-CBC under the digest of a key text), both ways a file
// can come: the input as the ciphertext itself, which must open or be refused whole, and the
// input as a plaintext sealed into a file of this run, which must open to the same bytes and be
// read on as an encrypted JSON file and an encrypted XML file.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Envelope.h"
#include "scratch_folder.h"
#include "sdk/files/JsonFile.h"
#include "sdk/xml/common_parser.h"

namespace {

const std::wstring kKeyText = L"fuzz-envelope-key";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Veko::Utility;
    static const fuzzsupport::ScratchFolder scratch("encrypted-envelope");
    static const std::filesystem::path path = scratch / "envelope.dat";
    static const std::wstring widePath = fuzzsupport::WidePath(path);
    const std::string input(reinterpret_cast<const char*>(data), size);

    std::string plain;
    if (OpenEnvelope(input, kKeyText, plain)) {
        // A whole number of blocks, less at least one byte of padding.
        if (size % 16 != 0 || plain.size() >= size || size - plain.size() > 16) std::abort();
    } else if (!plain.empty()) {
        std::abort();
    }

    // The cipher takes no empty text (no file body is empty).
    std::string cipher;
    if (!SealEnvelope(input, kKeyText, cipher)) {
        if (size != 0) std::abort();
        return 0;
    }
    if (cipher.size() != (size / 16 + 1) * 16) std::abort();
    std::string opened;
    if (!OpenEnvelope(cipher, kKeyText, opened) || opened != input) std::abort();
    // Another key must not give back the same text (and must not crash whatever it gives).
    std::string other;
    if (OpenEnvelope(cipher, L"another key", other) && size > 16 && other == input) std::abort();

    fuzzsupport::WriteFile(path, cipher);
    std::wstring text;
    if (!OpenEnvelopeFile(widePath, kKeyText, text)) std::abort();
    ReadJsonFile(widePath, { { L"LocalSecret", kKeyText } });
    CommonParser xml;
    xml.RefuseDoctype(true);
    xml.ParseEncryptedFile(widePath, kKeyText);
    return 0;
}
