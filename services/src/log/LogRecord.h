// One log call as every logger keeps it, its binary body and the body's cipher.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace Veko::Log {

// The logger's options, one byte; copied into the head of every binary record.
enum LogFlags : std::uint8_t {
    LogVerify = 0x01,
    LogEncrypt = 0x02,
    LogSync = 0x04,
    LogBinary = 0x08,
    LogLocal = 0x10,
    LogMerge = 0x20,
};

struct LogRecord {
    std::int64_t time {};  // milliseconds since 1970-01-01 00:00 UTC
    std::uint32_t sequence {};
    std::uint32_t processId {};
    std::uint32_t threadId {};
    std::uint8_t level {};
    std::uint32_t tag {};
    std::wstring module;
    std::wstring text;
    std::wstring extra;
    // Set for a line whose texts are still to be made: Resolve fills them and drops it.
    std::function<void(std::wstring& text, std::wstring& extra)> make;

    // Makes the texts of a line that still has its maker.
    void Resolve();
    // time, process, thread, level, tag, then the three texts as a 32-bit byte length and
    // UTF-16LE bytes each; integers little-endian. 33 bytes when the texts are empty.
    std::string Serialize() const;
};

// The size of a record head in a binary file: 0xAA, sequence, flags, body length.
inline constexpr std::size_t LogRecordHeadSize = 10;
inline constexpr std::uint8_t LogRecordMarker = 0xAA;

std::string MakeRecordHead(std::uint32_t sequence, std::uint8_t flags, std::uint32_t bodyLength);

// The key and initialisation vector of enciphered bodies. They obscure the logs, they do not
// protect them: one setting for every logger, section "Cipher", key "KeyAndIV" of "Log.ini"
// in the configuration folder, 96 hexadecimal digits (the 32-byte key, then the 16-byte
// vector). Missing or malformed, the built-in values hold. Never logged.
struct LogCipherKey {
    std::array<std::uint8_t, 32> key {};
    std::array<std::uint8_t, 16> iv {};

    static LogCipherKey BuiltIn();
    // The setting, or the built-in values.
    static LogCipherKey FromSettings();
};

// The body padded with zeros to whole 16-byte blocks, enciphered with AES-128 in CBC mode (the
// first 16 key bytes, the fixed vector, restarted for each body), and led by one byte holding
// the number of zeros added: 1 + L + p bytes.
std::string EncryptLogBody(const std::string& body, const LogCipherKey& key);

}  // namespace Veko::Log
