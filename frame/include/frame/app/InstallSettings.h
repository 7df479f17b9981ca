// The installation's own frame settings, in "Frame.ini" of the configuration folder:
//   [Product] DisplayName   the product's name as the title bar shows it by default
//   [Product] FullName      the product's full name, sent to the forum in place of "VEKO"
//   [Product] Edition       the installation's fixed edition identity, sent to the forum when
//                           the product information names none
//   [WebLink] AccessSalt    the text the web server shares for the access digest of signed links
//   [WebLink] TransferSalt  the text the top-up site shares for its checksum
// Each is empty when the file or the key is missing. The salts are never logged or shown.
#pragma once

#include <string>

std::wstring GetProductDisplayName();
std::wstring GetWebLinkAccessSalt();
std::wstring GetProductFullName();
std::wstring GetEditionIdentity();
std::wstring GetTransferChecksumSalt();
