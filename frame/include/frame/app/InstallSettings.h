// The installation's own frame settings, in "Frame.ini" of the configuration folder:
//   [Product] DisplayName   the product's name as the title bar shows it by default
//   [WebLink] AccessSalt    the text the web server shares for the access digest of signed links
// Either is empty when the file or the key is missing. The salt is never logged or shown.
#pragma once

#include <string>

std::wstring GetProductDisplayName();
std::wstring GetWebLinkAccessSalt();
