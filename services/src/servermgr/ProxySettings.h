// The proxy settings of "Server.ini" section "ProxyServer", as the JSON object the quote login
// edits: "ProxyType" (INI "UseProxy", 0 = none), "Address", "Port", "CertUser", "Username"
// and "Password". The password is stored protected for the current user; a stored value that
// does not unprotect is read as plain text, so settings written by hand stay readable.
#pragma once

#include "clientini/ClientIniFiles.h"
#include "sdk/json/value.h"

namespace Veko::Platform {

Json::Value ReadProxySettings(const ClientIniFiles& ini);
// False when the password could not be protected: the stored password then stays as it was
// (clear text is never stored), while the other settings are written.
bool WriteProxySettings(ClientIniFiles& ini, const Json::Value& settings);

}  // namespace Veko::Platform
