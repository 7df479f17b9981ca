// The time a server has to answer a login (quote, push token and notice logins alike): a
// server that accepts and then stays silent, or trickles bytes, must not hold a session in
// its login for ever.
#pragma once

namespace Veko::QuoteCom {

// "LoginTimeout" of "Server.ini" [Option] in the configuration folder, in milliseconds;
// 30000 when absent or not positive. Read at each use.
int LoginTimeoutMs();

}  // namespace Veko::QuoteCom
