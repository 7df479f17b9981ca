// Signed web links: an address opened in the user's browser with the time, an access digest
// and the product's identity and version appended. UI thread only.
#pragma once

#include <cstdint>
#include <string>

// Appends "t=<seconds since 1970>&access=<digest>" and, with the system service,
// "&ver_str=<Base64 of identity and version>" directly to the address (which is expected to
// end where parameters may follow), then opens it. Only "http://" and "https://" addresses
// are opened; anything else is dropped with a log line.
void OpenSignedWebLink(const std::wstring& address);
// The text appended to an address at time `t`.
std::wstring SignedWebLinkQuery(std::uint64_t t);
// Its first part, "t=<t>&access=<digest>".
std::wstring WebLinkAccessQuery(std::uint64_t t);
// Base64 of "<identity> <version>" in the ANSI code page.
std::wstring EncodeVersionText(const std::wstring& identity, const std::wstring& version);
// The shell also starts programs and opens local files: only "http://" and "https://"
// addresses (any case) may go to it.
bool IsWebAddress(const std::wstring& address);
// Opens a web address with the desktop's handler (`show` as ShellExecuteW takes it); any other
// address, or one holding blanks, control characters or quotes, is refused and logged. True
// when the shell took it.
bool OpenWebAddress(const std::wstring& address, int show = 1);
// The links' clock: seconds since 1970.
std::uint64_t WebLinkNow();

// Seconds since 1970-01-01 00:00 UTC; tests set their own clock, null goes back to the system's.
using WebLinkClock = std::uint64_t (*)();
void SetWebLinkClockForTesting(WebLinkClock clock);
