// Versions: the system's, and the version record a file carries.
//
// A library or program built with the SDK's veko_module_version carries a 16-byte record in
// its ELF section ".veko_version": the magic "VekoVer1", then the four 16-bit parts of its
// file version, most significant first, each little-endian. It stands in for the fixed file
// information of a Windows version resource. Every call may come from any thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace platform {

inline constexpr char VersionRecordSection[] = ".veko_version";
inline constexpr char VersionRecordMagic[] = "VekoVer1";  // 8 bytes, without the NUL
inline constexpr std::size_t VersionRecordSize = 16;

using FileVersionParts = std::array<std::uint16_t, 4>;

// False when the file cannot be read, is not an ELF file of this machine's byte order, or
// carries no well-formed record.
bool ReadFileVersion(const std::wstring& path, FileVersionParts& parts);
// "a.b.c.d" in unsigned decimal; empty when the file has no record.
std::wstring FileVersionText(const std::wstring& path);

// Where the system's own libraries live: the folder of this layer's library, which stands in
// for "kernel32.dll" and the other system libraries.
std::wstring GetSystemFolder();
// The kernel release (uname) as four dotted numbers: its first four runs of digits, each
// capped at 65535, missing ones 0 ("6.1.0-18-amd64" gives "6.1.0.18").
std::wstring GetOsVersionNumbers();
// The same reading of any release text.
std::wstring VersionNumbersOfRelease(const std::string& release);

}  // namespace platform
