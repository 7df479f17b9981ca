/*
 * Keeps the program's command line in one constant table, from which both the help texts and the
 * argument check are drawn. main looks a mode up with FindMode, prints that row's usage text when
 * help is asked for, and otherwise has CheckArguments compare the words with the row's two name
 * lists. Overview walks the same table to list the modes, so a new row shows up there without
 * further work. Running the mode is not decided here: main has a branch for that. The table is
 * built on first use and not changed afterwards, so the functions can be called in any order.
 */
#include "vksim/usage.h"

namespace sim {

// Other functions reach the table through this call and not through a global variable, so it is
// built before its first reader whatever the order in which source files are initialised. The
// reference stays good until the program's static objects are destroyed, and FindMode relies on
// this when it hands out the address of a row.
const std::vector<ModeHelp>& Modes()
{
    // A row holds the name, the summary for Overview, the usage text, the options that take a
    // value, and the flags that take none. The usage text is only printed; the two lists decide
    // what is accepted, so a new option goes into both. A name in neither list is refused as
    // unknown, and a flag put among the options makes CheckArguments skip the word after it
    // unchecked. Neighbouring literals join, so a comma lost between "--port" and "--seed" gives
    // the single name "--port--seed", and each usage line needs its own "\n".
    static const std::vector<ModeHelp> modes = {
        { "quote", "the quote server with logins, market tables, real-time and history data, file downloads",
          "vksim quote [options]\n"
          "  --port N                 listen on port N of 127.0.0.1 (0, the default: any free port)\n"
          "  --push-port N            the quote push listener's port (0: any)\n"
          "  --port-file FILE         write the port to FILE once listening\n"
          "  --push-port-file FILE    write the push port to FILE\n"
          "  --seed N                 the market model's seed (7)\n"
          "  --clock real|demo|manual market time: the real clock, a replay of the last trading day\n"
          "                           (demo, the default) or one moved by control lines\n"
          "  --universe FILE          the instruments, as JSON (see `vksim universe`)\n"
          "  --panels                 the built-in instruments and those of the information panels:\n"
          "                           indices of market 1000 (000001 ... 000300, leading-index quotes\n"
          "                           with rising and falling members) and its bonds (base data on\n"
          "                           templates 4 and 19), options on au (template 5), a spread of rb,\n"
          "                           and the foreign variety CL of market 3000 (forfur.ini, forex.ini)\n"
          "  --options                the option chain of au (alone, with --panels in place of its au\n"
          "                           options, or with --universe, whose au must list au2704 and au2706):\n"
          "                           calls and puts au2704C540 ... au2704P660 and au2706C540 ...\n"
          "                           au2706C660 (no put at 660), strikes 540 to 660 in steps of 20, group\n"
          "                           flag 110, base data on template 5 (expiry the 25th of the month\n"
          "                           before the underlying's, sigma 0.18); their prices follow the\n"
          "                           underlying (Black-76, r 0.04, the market clock's trading day to the\n"
          "                           expiry), bid and ask a tick beside, limits the settlement priced\n"
          "                           so plus and minus the underlying's limit amount; a price line for\n"
          "                           the underlying pushes its options in the same round\n"
          "  --install-root DIR       write an installation's Cfg/ files that point at this server;\n"
          "                           refused when DIR/Cfg exists, unless --force\n"
          "  --force                  with --install-root: replace existing files, each kept as NAME.bak;\n"
          "                           Server.ini keeps its other keys (the remembered account) and\n"
          "                           only [Quote] CurSvr changes\n"
          "  --files DIR              serve downloadable files from DIR\n"
          "  --notice-port N          name a running notice server in the installation's settings\n"
          "  --template FILE          the packet template file (the staged Cfg/vktransclnt.xml)\n"
          "  --account USER:PASSWORD[:KIND]  an account that may log in (repeatable;\n"
          "                           demo:demo by default); KIND is the trade simulator's login\n"
          "                           field \"67\" (8)\n"
          "  --trade-port N           also run the trade simulator (see vksim trade --help) on port N\n"
          "                           (0: any), trading on these quotes over the same clock\n"
          "  --trade-port-file FILE   write the trade port to FILE\n"
          "  --state FILE             keep the trade simulator's books in FILE (see vksim trade --help)\n"
          "  --front-port N           also run a trade front (see vksim trade --help) on port N (0: any)\n"
          "                           over the trade simulator's broker, with or without --trade-port;\n"
          "                           repeatable, the Nth is front N\n"
          "  --front-port-file FILE   write the fronts' ports to FILE, one a line\n"
          "  --front-key FILE         the trade front's RSA private key (PEM, 1024 bits)\n"
          "  --pump-ms N              real-time push every N ms (250; 0: none)\n"
          "  --push-rate N            paced pushes: each push connection gets N one-tick changes a\n"
          "                           second in 10 ms batches, round-robin over its subscriptions,\n"
          "                           whatever the clock (0, the default: none); --log-json logs the\n"
          "                           count sent each second\n"
          "  --log-json FILE          log every request as a JSON line\n"
          "  --refuse-logins N        refuse the next N logins\n"
          "  --slow                   answer slowly\n"
          "  --compression none|zlib|lzw, --fragment N   force how answers are packed\n"
          "  --edit \"MARKET ACTION CODE [NAME]\"   edit the name table before serving (repeatable)\n"
          "  --info-port N            also serve F10 files and the news service on port N (0: any) over\n"
          "                           this market and clock (see vksim info --help); with --install-root\n"
          "                           also Cfg/F10Info.ini and Cfg/NewsService.json\n"
          "  --info-port-file FILE    write the information server's port to FILE\n"
          "  --cloud-port N           also run the cloud server (see vksim cloud --help) on port N (0: any)\n"
          "                           over this market and clock, checking bindings against --trade-port's\n"
          "                           passwords; with --install-root also its Cfg/ files\n"
          "  --cloud-msg-port N       the cloud's message port (0: any)\n"
          "  --cloud-port-file FILE, --cloud-msg-port-file FILE   write those ports to FILE\n"
          "  --user PHONE:PASSWORD[:RTOKEN]  a cloud user (repeatable), with --cloud-port\n"
          "  --ca-file FILE           write the cloud's test authority (PEM) to FILE\n"
          "  --no-stdin               read no control lines\n"
          "  --parent-pid PID         stop when PID is gone\n"
          "With --install-root, Cfg/Block/1000.ini lists each domestic variety's main contract (the\n"
          "block \"Special_1000\") and Business.json's MarketCollections name the domestic (国内期货),\n"
          "foreign (外盘期货) and all (期货) futures markets.\n"
          "Control lines on standard input, each acknowledged with \"DONE <line>\" on standard output\n"
          "(or \"ERROR <line>\" and a message on standard error): drop | refuse N | slow on|off | roll |\n"
          "reinit | compress none|zlib|lzw|off [N] | edit MARKET ACTION CODE [NAME] | notice TEXT |\n"
          "time MS (with --clock manual: the market time, exchange milliseconds since 1970) |\n"
          "advance MS (with --clock manual: moves the market time on) |\n"
          "next CODE (with --clock manual: the market time of CODE's next trade of the day) |\n"
          "pump [N] (N push rounds of quotes and market states, written before \"DONE pump N\";\n"
          "  with --pump-ms 0 the pushes come only from these) |\n"
          "price CODE P (a fixed last price in currency, on the tick grid within the day's limits,\n"
          "  pushed at once and kept by every quote until \"price CODE model\") |\n"
          "limit CODE up|down (the day's upper or lower limit as a fixed last price) |\n"
          "rate N (paced pushes as --push-rate; 0 stops them) |\n"
          "f10 ... | news ... | web ... (with --info-port: the information server's lines, see vksim info\n"
          "  --help)\n"
          "cloud ... (with --cloud-port: the cloud server's lines, see vksim cloud --help; its hooks run\n"
          "  after each push round and market line)\n"
          "With --trade-port or --front-port the trade simulator's lines act too; the market lines then match its\n"
          "orders, roll rolls both, and drop without a user closes the links of both.\n",
          { "--port", "--push-port", "--port-file", "--push-port-file", "--seed", "--clock", "--universe",
            "--install-root", "--files", "--notice-port", "--template", "--account", "--pump-ms", "--log-json",
            "--refuse-logins", "--compression", "--fragment", "--edit", "--parent-pid", "--push-rate", "--info-port",
            "--info-port-file", "--trade-port", "--trade-port-file", "--front-port", "--front-port-file",
            "--front-key", "--cloud-port", "--cloud-port-file", "--cloud-msg-port", "--cloud-msg-port-file", "--user",
            "--ca-file", "--state" },
          { "--no-stdin", "--slow", "--force", "--panels", "--options" } },
        { "cloud", "the operator's cloud server over HTTPS: accounts, tokens, bindings, block backup, pushes",
          "vksim cloud [options]\n"
          "  --port N                 listen on port N of 127.0.0.1 (0, the default: any free port), TLS 1.2\n"
          "                           and 1.3 under a test authority made at start\n"
          "  --msg-port N             the message port: a push server whose private channels are the\n"
          "                           cloud users' (orgcode VKCLOUD), opened with their tokens (0: any)\n"
          "  --port-file FILE, --msg-port-file FILE   write the ports to FILE once listening\n"
          "  --user PHONE:PASSWORD[:RTOKEN]  a user (repeatable); RTOKEN, letters and digits, is a fixed\n"
          "                           refresh token for the token login\n"
          "  --ca-file FILE           write the test authority's certificate (PEM; no key is written)\n"
          "  --install-root DIR       write Cfg/SeatCfg.json (the seat group of the trade simulator's\n"
          "                           broker VKSIM with its CloudCfg, and one without), Cfg/CloudCA.pem\n"
          "                           and the terms address in Cfg/PrivateCfg.json; refused when DIR/Cfg\n"
          "                           exists, unless --force\n"
          "  --force                  with --install-root: replace files, each kept as NAME.bak\n"
          "  --log-json FILE          log every request as a JSON line (passwords, codes and tokens as\n"
          "                           their lengths)\n"
          "  --no-stdin, --parent-pid PID\n"
          "Paths (doubled slashes as the clients write them; B is VKCLOUD):\n"
          "  POST /cert//login, //getCode, //registerByCode, //checkRegister, //changePwd (forms)\n"
          "  /trade//PC//B//registration//detail POST, //binding//list GET, //binding//detail POST,\n"
          "    //binding//detail//ID DELETE and PUT (headers sid and uid)\n"
          "  /trade//PC//B//condition//detail POST (a new order), //condition//detail//ID PUT (its\n"
          "    conditionValue) and GET (?type=T), //condition//detail DELETE (?type=3&status=: all of\n"
          "    that type), //condition//status//ID PUT {\"command\": start|stop|delete}, //condition//list\n"
          "    GET (?start=P&size=20&type=T&bindid=B, pages of 20 from 1), //condition//undonelist GET\n"
          "    (the orders of the token's user; beside vksim quote its price alarms are checked after\n"
          "    every quote round and market line, and a firing is pushed as {\"msg_type\": \"5\",\n"
          "    \"par\": \"24,ID\"} to the user's private channel)\n"
          "  /custom//lastUpdate//info GET, //optional//list GET and POST (headers token, uid, orgNumber)\n"
          "  GET /terms\n"
          "Control lines, each acknowledged with \"DONE <line>\" after what it prints (or \"ERROR <line>\"):\n"
          "cloud status N | stall | garbage | huge MIB | bad-cert | code CODE MSG | zwsp (the next answer) |\n"
          "cloud delay MS (every answer, until delay 0) | cloud captcha | cloud sms PHONE |\n"
          "cloud inject JSON | cloud fault NAME (the push server's) | cloud expire-tokens |\n"
          "cloud user PHONE:PASSWORD[:RTOKEN] | cloud dump (users, bindings with \"pwdCheck\", blocks,\n"
          "conditions) | cloud fire ID (fires the order now) | cloud push STATUS,ID [CONTENT] (a push\n"
          "without a change) | cloud page-full [off] (every list 20 entries, no total)\n"
          "(described at the top of simulators/cloud/cloud_server.h)\n",
          { "--port", "--msg-port", "--port-file", "--msg-port-file", "--user", "--ca-file", "--install-root",
            "--log-json", "--parent-pid" },
          { "--no-stdin", "--force" } },
        { "info", "the information server: F10 files over HTTP/1.0, the news service over JSON and web pages",
          "vksim info [options]\n"
          "  --port N                 listen on port N of 127.0.0.1 (0, the default: any free port)\n"
          "  --port-file FILE         write the port to FILE once listening\n"
          "  --seed N                 the market model's and the news texts' seed (7)\n"
          "  --clock real|demo|manual market time, as vksim quote's (news items follow it)\n"
          "  --universe FILE, --panels   the instruments, as vksim quote's\n"
          "  --install-root DIR       write Cfg/F10Info.ini ([MktMap] of the futures and index markets,\n"
          "                           [Server] Address0, [Request] user and license) and\n"
          "                           Cfg/NewsService.json (Address, Token), and Cfg/Tools.json's\n"
          "                           NewsPageURL (its other members kept); refused when DIR/Cfg\n"
          "                           exists, unless --force (replaced files kept as NAME.bak)\n"
          "  --log-json FILE          log every request as a JSON line (token, license and uploaded\n"
          "                           bytes as their lengths only; \"form\" says origin or absolute)\n"
          "  --parent-pid PID         stop when PID is gone\n"
          "  --no-stdin               read no control lines\n"
          "F10: GET /MsgClient//MsgWebClient.aspx?user=U&license=L&type=idx|txt&subtype=0&market=M&code=C[&no=N]\n"
          "(also as a proxy's absolute address), HTTP/1.0 answers of UTF-8 XML; unknown market, code or\n"
          "title: 404. News: POST /news?func=getInfoList|getInfoDetail|upload&token=T (JSON bodies with\n"
          "\"Content-Type: application/json;charset=UTF-8\", uploads as multipart/form-data), GET a fixed\n"
          "text; kinds \"024\" (40 items every 3 minutes of market time), \"001\" and \"002\".\n"
          "Pages: GET and HEAD /web/PATH from the folder web beside vksim (download/ as attachments,\n"
          "?name=N naming them; diagnose/V/ a page headed V); a path leaving the folder: 404.\n"
          "Control lines, each acknowledged with \"DONE <line>\" (or \"ERROR <line>\"), acting on the next\n"
          "answer of their kind: f10 status N | no-length | short N | split | huge-header | length N |\n"
          "redirect | stall | garbage | hold N; standing: f10 titles N|default | f10 page-chars N|default;\n"
          "news add TYPE TITLE (at once) | status N | garbage | empty | close | delay MS; for the next\n"
          "list: news many N | bad-id; web status N (the next page) | standing: web rate N (body bytes a\n"
          "second, 0 no limit) | web stall | web go; with --clock manual: time MS | advance MS\n"
          "(described at the top of simulators/info/info_server.h)\n",
          { "--port", "--port-file", "--seed", "--clock", "--universe", "--install-root", "--log-json",
            "--parent-pid" },
          { "--no-stdin", "--force", "--panels" } },
        { "trade", "the trade simulator: a broker that fills orders against the simulated market",
          "vksim trade [options]\n"
          "  --port N                 listen on port N of 127.0.0.1 (0, the default: any free port)\n"
          "  --port-file FILE         write the port to FILE once listening\n"
          "  --seed N                 the market model's seed (7)\n"
          "  --clock real|demo|manual market time, as vksim quote's\n"
          "  --universe FILE          the instruments, as JSON (see `vksim universe`)\n"
          "  --panels                 the instruments of vksim quote --panels (spread, foreign futures)\n"
          "  --options                the option chain of vksim quote --options, priced the same way\n"
          "  --account USER:PASSWORD[:KIND]  an account (repeatable; demo:demo:8 by default); KIND is\n"
          "                           the login field \"67\"\n"
          "  --log-json FILE          log every request as a JSON line (passwords as their lengths)\n"
          "  --state FILE             keep the broker's books in FILE (orders, trades, positions, funds,\n"
          "                           counters, day), written whole before each answer that follows a\n"
          "                           change and read at start; missing, torn or of another version:\n"
          "                           said on stderr, and the books start empty\n"
          "  --install-root DIR       write DIR/Cfg/TradeMidware/EntityAccount.ini and TradeLogin.json,\n"
          "                           which point an installation's accounts here (no password)\n"
          "  --force                  with --install-root: replace existing files, each kept as NAME.bak\n"
          "  --no-stdin               read no control lines\n"
          "  --parent-pid PID         stop when PID is gone\n"
          "  --front-port N           also run a trade front on port N (0: any) over the same broker;\n"
          "                           repeatable, the Nth is front N (READY front <port> each)\n"
          "  --front-port-file FILE   write the fronts' ports to FILE, one a line, in that order\n"
          "  --front-key FILE         the front's RSA private key (PEM, 1024 bits); a front needs it\n"
          "The wire: a 4-byte little-endian length, then UTF-8 JSON [header, record...] of texts.\n"
          "The front's wire: a 133-byte hello (\"VKTT1\" and an RSA block), answered \"VKTS\", then\n"
          "DES-encrypted frames of GBK records (described at the top of simulators/trade/front/).\n"
          "Control lines, each answered \"DONE <line>\" (or \"ERROR <line>\") once in effect:\n"
          "book USER (first a JSON line: orders, trades, positions, fund) | drop [USER] |\n"
          "refuse-login CODE [TEXT] [N] | reject N [TEXT] |\n"
          "reject-cancel N [CODE] [TEXT] (the next N cancels refused with CODE, -1, and TEXT) |\n"
          "hold on|off | partial on|off|N |\n"
          "pushes on|off [USER] | delay MS | answers hold|release | repeat-push | stale-push |\n"
          "inject [USER] TEXT | time MS | price CODE P|model | limit CODE up|down | roll |\n"
          "fault huge-length|garbage | stall-next [MS] (the next answer stops in its middle) |\n"
          "place USER ORDER-JSON [no-order-push] (an order as if from another terminal) |\n"
          "exec-order [USER] JSON (an exercise order, kept and pushed as 56103) |\n"
          "front drop [FRONT] | front refuse-login CODE TEXT [N] [FRONT] | front bad-hello [FRONT] |\n"
          "front e-frame | front big-frame [L] | front delay MS | front split BYTES |\n"
          "front push-m INVESTOR TEXT | front push-f ORDERREF CODE TEXT | front push-b ACCOUNT CODE AMOUNT\n",
          { "--port", "--port-file", "--seed", "--clock", "--universe", "--account", "--log-json", "--install-root",
            "--parent-pid", "--front-port", "--front-port-file", "--front-key", "--state" },
          { "--no-stdin", "--force", "--panels", "--options" } },
        { "push", "the push-message server: public and private channels, injected messages",
          "vksim push [options]\n"
          "  --port N, --port-file FILE, --scenario FILE, --log-json FILE,\n"
          "  --max-connections N, --lifetime-ms N, --parent-pid PID, --no-stdin\n"
          "Control lines: inject JSON | user JSON | rule JSON | fault huge-length|inflate-bomb|truncated|drop\n"
          "(described at the top of simulators/push/push_server.h)\n",
          { "--port", "--port-file", "--scenario", "--log-json", "--max-connections", "--lifetime-ms", "--parent-pid" },
          { "--no-stdin" } },
        { "notice", "the notice server: logins and notices",
          "vksim notice [options]\n"
          "  --port N, --port-file FILE, --scenario FILE, --log-json FILE,\n"
          "  --max-connections N, --lifetime-ms N, --parent-pid PID, --no-stdin\n"
          "Control lines: notice JSON | login true|false | rule JSON |\n"
          "fault short-list|huge-length|inflate-bomb|path-id|drop\n"
          "(described at the top of simulators/notice/notice_server.h)\n",
          { "--port", "--port-file", "--scenario", "--log-json", "--max-connections", "--lifetime-ms", "--parent-pid" },
          { "--no-stdin" } },
        { "smtp", "the alert-mail server: SMTP with AUTH LOGIN and STARTTLS, scripted replies",
          "vksim smtp [options]\n"
          "  --port N                 listen on port N of 127.0.0.1 (0, the default: any free port)\n"
          "  --port-file FILE         write the port to FILE once listening\n"
          "  --cert FILE --key FILE   a PEM certificate and key: EHLO offers STARTTLS (EHLO again after\n"
          "                           the handshake)\n"
          "  --reply STEP=TEXT        the reply \"NNN text\" to a step: ehlo, user, pass, mail, rcpt, data,\n"
          "                           dot (repeatable); one that is no 2xx or 3xx ends the step, so the\n"
          "                           user name can get 550 and the password 535 on their own\n"
          "  --long-reply N           pad the EHLO reply to at least N bytes\n"
          "  --log-json FILE          one JSON line per command and DATA line, marked inside TLS or\n"
          "                           not; AUTH lines as their lengths only\n"
          "  --parent-pid PID         stop when PID is gone\n"
          "  --no-stdin               read no control lines\n"
          "Replies by default: 220 greeting, 250 EHLO lines (8BITMIME, AUTH LOGIN, STARTTLS, SIZE),\n"
          "334 prompts and 235, 250 MAIL and RCPT, 354 DATA (dot-unstuffed to CRLF.CRLF) and 250, 221 QUIT.\n"
          "Refused: lines over 4096 bytes (500, closed), commands sent before the last reply (503).\n"
          "Control lines, each acknowledged with \"DONE <line>\" (or \"ERROR <line>\"): drop | stall [on|off]\n"
          "(read on, answer nothing) | reply STEP TEXT\n",
          { "--port", "--port-file", "--cert", "--key", "--reply", "--long-reply", "--log-json", "--parent-pid" },
          { "--no-stdin" } },
        { "market", "prints the simulated market: each contract's days, ticks and bars in summary",
          "vksim market [--seed N] [--day yyyymmdd] [--days N] [--code CODE]... [--universe FILE]\n"
          "  the trading days up to --day (the demo clock's day by default), every contract unless\n"
          "  --code names some\n",
          { "--seed", "--day", "--days", "--code", "--universe" }, {} },
        { "universe", "prints the instruments as JSON, a start for a --universe file",
          "vksim universe [--instruments N] [--seed S] [--panels] [--options]\n"
          "  without options: the built-in instruments\n"
          "  --panels                 with the information panels' instruments (see vksim quote --help)\n"
          "  --options                with the option chain of au (see vksim quote --help), its variety\n"
          "                           marked \"PricedFromUnderlying\"\n"
          "  --instruments N          N contracts (1 to about 15000: 255 varieties a market) over the five\n"
          "                           markets, evenly: the built-in ones (from N = 29) and named\n"
          "                           varieties of up to twelve months each\n"
          "  --seed S                 the generated varieties' seed (7); the same N and S give the same file\n"
          "  Varieties may carry a \"Name\" (UTF-8); the name tables then show it with the contract\n"
          "  month (\"螺纹钢2705\"), else the code\n",
          { "--instruments", "--seed" }, { "--panels", "--options" } },
        { "serve", "a bare server of one wire that answers heartbeats only (serve quote)",
          "vksim serve quote [--port N] [--port-file FILE] [--seed N] [--clock real|demo|manual]\n"
          "      [--max-connections N] [--max-body N] [--lifetime-ms N] [--log-json FILE]\n"
          "      [--universe FILE] [--no-stdin] [--parent-pid PID]\n"
          "  (vksim serve push|notice is vksim push|notice)\n",
          { "--port", "--port-file", "--seed", "--clock", "--max-connections", "--max-body", "--lifetime-ms",
            "--log-json", "--universe", "--parent-pid" },
          { "--no-stdin" } },
    };
    // Returned by reference, so every caller sees the same rows. A copy would leave FindMode
    // pointing into a vector that is gone when it returns.
    return modes;
}

// Finds a row by its exact, case-sensitive name: "quote" matches, "Quote" and "quot" do not. The
// pointer belongs to the table and must not be freed. main uses it for the mode typed by the user,
// and again for "serve push" and "serve notice", where it dereferences the result without a test;
// the rows "push" and "notice" therefore have to stay in the table under these names.
const ModeHelp* FindMode(const std::string& name)
{
    // The loop variable has to be a reference: with a copy, &m would be the address of a local
    // that ends with the iteration. Should two rows share a name, the first is found and the
    // second can never be selected, though Overview would still list both.
    for (const auto& m : Modes())
        if (name == m.name)
            return &m;
    // Null is the ordinary answer for a mistyped mode; main turns it into the "unknown mode"
    // message and exit code 2.
    return nullptr;
}

// Builds the general help as one string and leaves the printing to the caller, because main sends
// it to standard output when help was asked for and to standard error when the program was started
// without a mode. It is put together anew on each call.
std::string Overview()
{
    // The heading ends in a newline, so the first mode starts on a line of its own; each row below
    // brings its own line end in the same way.
    std::string text = "vksim: the simulated servers of the terminal, on 127.0.0.1 only, and their market.\n"
                       "usage: vksim MODE [options]     vksim MODE --help shows a mode's options\n\nmodes:\n";
    // Modes are listed in table order, with no sorting, so moving a row in the table moves its
    // line in the help. Nothing else here depends on the order as long as the names differ.
    for (const auto& m : Modes()) {
        // A copy, because the padding changes its length and the table's rows are constant.
        std::string name = m.name;
        // Pads to a fixed column: "quote" has 5 letters and gets 5 spaces, while "universe", the
        // longest name with 8, gets 2. The same call cuts longer text, so a name of 10 letters
        // would touch its summary and one of 11 would lose its last letter. A longer mode name
        // needs a larger width here.
        name.resize(10, ' ');
        // Two spaces of indent and ten of name put every summary at the thirteenth character of
        // its line. Summaries are not wrapped, so a long one makes a long line.
        text += "  " + name + m.summary + "\n";
    }
    // Speaks of servers only: market and universe print their result and return without waiting
    // for any of these. The READY line is what a script can wait for, since RunServe prints it
    // after the port is open. Text changed here should still match what the servers print and
    // accept, because nothing checks one against the other.
    text += "\nA server prints \"READY <name> <port>\" once it listens and stops on an empty line (Enter)\n"
            "at a terminal, a \"stop\" line, the end of its standard input, Ctrl-C or SIGTERM.\n";
    return text;
}

// Meant for the first word of the command line, where main asks it before FindMode. A mode named
// like one of these words could therefore never be started.
bool IsHelpWord(const std::string& word)
{
    // The bare "help" counts only in the mode's place. Behind a mode, main looks for "--help" and
    // "-h" alone, so "vksim help" prints the overview, while "vksim quote help" goes on to
    // CheckArguments and fails with "unexpected word help for quote". The comparison is exact, so
    // "--Help" is no help word and is reported as an unknown mode.
    return word == "--help" || word == "-h" || word == "help";
}

}  // namespace sim
