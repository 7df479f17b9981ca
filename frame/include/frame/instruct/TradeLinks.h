// The top-up address of the simulated trading account:
//   <base>?mobile=<mobile>&timestamp=<n>&checksum=<8 characters>
// where the checksum is characters 4 to 11 of the lower-case MD5 of the mobile number, the
// site's salt and n in decimal, taken in the ANSI code page. The mobile number comes from the
// trade side: it is percent-encoded (UTF-8) in the address, raw in the checksum.
#pragma once

#include <functional>
#include <string>

std::wstring TransferMoneyLink(const std::wstring& base, const std::wstring& mobile, unsigned n,
                               const std::wstring& salt);

// A number from 0 to 9999, from a generator seeded with the time on first use; tests set
// their own source (an empty one goes back to the generator).
unsigned TransferRandomNumber();
void SetTransferRandomForTesting(std::function<unsigned()> source);

// Percent-encoding of the UTF-8 bytes of a query value; letters, digits and "-._~" stay.
std::wstring EncodeQueryValue(const std::wstring& value);
