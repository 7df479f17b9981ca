// `vksim quote`: runs the quote simulator as a process.
//   vksim quote [--port N] [--push-port N] [--port-file FILE] [--push-port-file FILE] [--seed N]
//         [--clock real|demo|manual] [--universe FILE | --panels] [--install-root DIR] [--files DIR]
//         [--force] [--notice-port N] [--template FILE] [--account USER:PASSWORD]... [--pump-ms N] [--log-json FILE]
//         [--refuse-logins N] [--slow] [--compression none|zlib|lzw] [--fragment N] [--push-rate N]
//         [--edit "MARKET ACTION CODE [NAME]"]... [--info-port N [--info-port-file FILE]]
//         [--trade-port N [--trade-port-file FILE]] [--cloud-port N --cloud-msg-port N [their -file
//         twins] [--user PHONE:PASSWORD[:RTOKEN]]... [--ca-file FILE]] [--no-stdin] [--parent-pid PID]
// --info-port runs the information server (info/info_command.h) beside it, over the same market,
// clock and request log; control lines that begin with "f10" or "news" go to it.
// --trade-port runs the trade simulator (trade/trade_command.h) beside the quotes, trading on
// them; an account's ":KIND" is its, and its control lines act as well.
// --cloud-port runs the cloud simulator (cloud/cloud_command.h) beside it, over the same market,
// clock and request log, checking bindings against the trade simulator's passwords; control lines
// that begin with "cloud" go to it, and its market hooks run after each push round and market
// line.
// --install-root refuses a folder that already holds Cfg/ unless --force is given; with it,
// each replaced file is kept as NAME.bak.
// Control input lines besides "stop": drop, refuse N, slow on|off, roll, reinit,
// compress none|zlib|lzw|off [N], edit MARKET ACTION CODE [NAME], notice TEXT, time MS (sets a
// manual clock to that many exchange milliseconds since 1970), advance MS (moves a manual clock),
// next CODE (moves a manual clock to the code's next trade of the day),
// pump [N] (N push rounds, written before the answer), rate N (paced pushes, 0 stops them),
// price CODE P|model, limit CODE up|down
// (a fixed last price, pushed at once, until "price CODE model"); each is acknowledged with
// "DONE <line>" on stdout once it took effect, or with "ERROR <line>" on stdout and the reason
// on stderr.
#pragma once

#include <string>
#include <vector>

namespace sim::quote {

// The arguments after "quote".
int RunQuoteCommand(const std::vector<std::string>& args);

}  // namespace sim::quote
