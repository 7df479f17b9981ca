#include "quote/fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "common/files.h"
#include "platform/codec.h"
#include "platform/ini.h"

namespace sim::quote {

using namespace sim::market;

namespace {

// The installation's Server.ini pointed at `identity`: an existing file keeps its other keys
// (the remembered account, the preferred server, the options) and only [Quote] CurSvr changes.
std::string ServerIni(const std::string& path, const std::string& identity)
{
    const std::string fresh = "[Quote]\r\nCurSvr=" + identity + "\r\n";
    const auto old = ReadExisting(path);
    if (!old || old->empty())
        return fresh;
    const std::string scratch = path + ".merging";
    std::string ignored;
    if (!WriteFile(scratch, *old, &ignored))
        return fresh;
    const std::wstring file = platform::Utf8ToWide(scratch);
    const BOOL written = WritePrivateProfileStringW(L"Quote", L"CurSvr", platform::Utf8ToWide(identity).c_str(), file.c_str());
    const auto merged = ReadExisting(scratch);
    std::remove(scratch.c_str());
    return written && merged ? *merged : fresh;
}

std::string Ansi(const std::string& utf8)
{
    return platform::WideToAnsi(platform::Utf8ToWide(utf8));
}

std::string JsonText(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string ServerList(const FixtureOptions& o)
{
    std::ostringstream x;
    x << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
      << "<Root>\r\n"
      << "  <Service type=\"RTData\">\r\n"
      << "    <CloudService category=\"Public\">\r\n"
      << "      <ClusterGroup ISP=\"本地\">\r\n"
      << "        <Cluster id=\"vksim-quote\">\r\n"
      << "          <Name>模拟行情</Name>\r\n"
      << "          <Servers>\r\n"
      << "            <Server>\r\n"
      << "              <Name>模拟行情服务器</Name>\r\n"
      << "              <Address port=\"" << o.port << "\">127.0.0.1</Address>\r\n"
      << "              <PushPort port=\"" << o.pushPort << "\"/>\r\n"
      << "            </Server>\r\n"
      << "          </Servers>\r\n"
      << "        </Cluster>\r\n"
      << "      </ClusterGroup>\r\n"
      << "    </CloudService>\r\n"
      << "  </Service>\r\n"
      << "</Root>\r\n";
    return x.str();
}

// Holidays per year: an assignment section naming one calendar for every market, and the
// calendar's months.
std::string Holidays(const Universe& u)
{
    std::map<int, std::map<int, std::vector<int>>> byYear;
    for (int d : u.holidays)
        byYear[d / 10000][d / 100 % 100].push_back(d % 100);
    std::ostringstream x;
    for (const auto& [year, months] : byYear) {
        x << "[holiday-" << year << "]\r\n";
        for (const Market& m : u.markets)
            x << m.code << "=CN\r\n";
        x << "\r\n[CN-" << year << "]\r\n";
        for (const auto& [month, days] : months) {
            char key[8];
            std::snprintf(key, sizeof key, "%02d", month);
            x << key << "=";
            for (std::size_t i = 0; i < days.size(); ++i) {
                char day[8];
                std::snprintf(day, sizeof day, "%02d", days[i]);
                x << (i ? "," : "") << day;
            }
            x << "\r\n";
        }
        x << "\r\n";
    }
    return x.str();
}

// A Friday night session that runs past midnight into Saturday morning.
std::string FridayExtensions(const Universe& u)
{
    std::ostringstream x;
    for (const Market& m : u.markets) {
        int end = 0;
        for (const Variety& v : u.varieties)
            if (v.market == m.id && !v.group.sessions.empty() && v.group.sessions.front().begin >= 2000 &&
                v.group.sessions.front().begin < 2400)
                end = std::max(end, v.group.sessions.front().end);
        if (end > 2400)
            x << "[" << m.code << "]\r\nFlag=1\r\nValue=" << end - 2400 << "\r\n\r\n";
    }
    return x.str();
}

}  // namespace

std::string MarketBlockId(const Market& market)
{
    // The ids the terminal's default report tabs open.
    static const std::map<int, std::string> kDefaults = { { 2000, "SYSBLK_SHFE_ALL" }, { 2100, "SYSBLK_DLCE_ALL" },
                                                          { 2200, "SYSBLK_CZCE_ALL" }, { 2300, "SYSBLK_ZJS_ALL" },
                                                          { 2400, "SYSBLK_INE_ALL" } };
    const auto found = kDefaults.find(market.id);
    return found != kDefaults.end() ? found->second : "SYSBLK_" + market.code + "_ALL";
}

namespace {

std::string UserMarket(const Universe& u)
{
    std::ostringstream x;
    x << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Root>\r\n"
      << "  <FileInfo><MenuName>模拟市场</MenuName><Name>UserMarket</Name><Code>VKSIM</Code></FileInfo>\r\n"
      << "  <Nodes>\r\n    <Node Category=\"Branch\">\r\n      <MenuName>国内期货</MenuName>\r\n      <Nodes>\r\n";
    for (const Market& m : u.markets) {
        x << "        <Node Category=\"Leaf\">\r\n"
          << "          <MenuName>" << m.name << "</MenuName>\r\n"
          << "          <Block Identity=\"" << MarketBlockId(m) << "\" Title=\"期货\"><Name>" << m.name
          << "</Name></Block>\r\n"
          << "          <Rules><Rule Category=\"Market\" MarketID=\"" << m.id << "\"/></Rules>\r\n"
          << "        </Node>\r\n";
    }
    x << "      </Nodes>\r\n    </Node>\r\n  </Nodes>\r\n</Root>\r\n";
    return x.str();
}

std::string FuturesInfo(const Universe& u)
{
    std::ostringstream x;
    x << "[";
    bool first = true;
    for (const Variety& v : u.varieties) {
        if (!IsDatedFlag(v.group.flag))
            continue;
        const Market* m = u.FindMarket(v.market);
        x << (first ? "\n" : ",\n") << "  {\"12\": " << JsonText(m ? m->code : "") << ", \"2004\": " << JsonText(v.code)
          << "}";
        first = false;
    }
    x << "\n]\n";
    return x.str();
}

// A foreign variety's rate, units, decimals and currency.
std::string ForeignFutures(const Universe& u)
{
    std::ostringstream x;
    x << "[PARAM]\r\n";
    for (const ForeignVariety& f : u.foreign)
        x << f.variety << "=" << f.rate << "|" << f.foreignUnit << "|" << f.localUnit << "|" << f.decimals << "|"
          << f.currency << "\r\n";
    return x.str();
}

std::string Forex(const Universe& u)
{
    std::ostringstream x;
    x << "[FOREX]\r\n";
    std::set<std::string> written;
    for (const ForeignVariety& f : u.foreign)
        if (written.insert(f.currency).second)
            x << f.currency << "=" << f.currencyRate << "\r\n";
    return x.str();
}

std::string Business(const Universe& u, std::uint16_t noticePort)
{
    std::ostringstream x;
    x << "{\n  \"Veko\": {\n";
    // The host copies the notice address from here into the KRLT tree at start-up.
    if (noticePort)
        x << "    \"System\": {\"Quote\": {\"NoticeServerIP\": \"127.0.0.1\", \"NoticePort\": " << noticePort
          << "}},\n";
    x << "    \"Trade\": {\"Common\": {\"ExchangeMap\": {";
    for (std::size_t i = 0; i < u.markets.size(); ++i)
        x << (i ? ", " : "") << JsonText(u.markets[i].code) << ": [" << u.markets[i].id << "]";
    x << "}}},\n    \"Quote\": {\"Common\": {\"MarketCollections\": {\"国内股票\": [], \"期货\": [";
    for (std::size_t i = 0; i < u.markets.size(); ++i)
        x << (i ? ", " : "") << u.markets[i].id;
    x << "], \"国内期货\": [";
    for (std::size_t i = 0; i < u.markets.size(); ++i)
        x << (i ? ", " : "") << u.markets[i].id;
    x << "]}}}\n  }\n}\n";
    return x.str();
}

}  // namespace

std::string ServedFilesRoot(const std::string& root)
{
    return root + "/served";
}

bool WriteInstallRoot(const FixtureOptions& o, const Universe& u, std::string* error)
{
    const std::string cfg = o.root + "/Cfg";
    const std::string served = ServedFilesRoot(o.root);
    for (const std::string& folder : { cfg, cfg + "/Block", served + "/public", served + "/broker/0" })
        if (!MakeFolders(folder)) {
            if (error)
                *error = "cannot make " + folder;
            return false;
        }
    const auto templates = ReadExisting(o.templateSource);
    if (!templates || templates->empty()) {
        if (error)
            *error = "cannot read " + o.templateSource;
        return false;
    }
    const std::string identity = "127.0.0.1:" + std::to_string(o.port);
    const std::string userMarket = UserMarket(u);
    const std::string futures = FuturesInfo(u);
    // The served list names the configuration files the terminal fetches after its login.
    const bool foreign = !u.foreign.empty();
    const std::string publicList = "[MBSYSCFG]\r\nFile1=UserMarket.xml\r\nFile2=CNFuturesInfo.json\r\n" +
                                   std::string(foreign ? "File3=forfur.ini\r\nFile4=forex.ini\r\n" : "") +
                                   "\r\n[MBDATAFILE]\r\n";
    const std::string brokerList = "[MBSYSCFG]\r\n\r\n[MBDATAFILE]\r\n";
    const std::pair<std::string, std::string> files[] = {
        { cfg + "/PublicCRTDS.xml", ServerList(o) },
        { cfg + "/Server.ini", ServerIni(cfg + "/Server.ini", identity) },
        { cfg + "/vktransclnt.xml", *templates },
        { cfg + "/holidayX.ini", Ansi(Holidays(u)) },
        { cfg + "/exwkdayx.ini", "" },
        { cfg + "/FridayEx.ini", Ansi(FridayExtensions(u)) },
        { cfg + "/UserMarket.xml", userMarket },
        { cfg + "/CNFuturesInfo.json", futures },
        { cfg + "/Business.json", Business(u, o.noticePort) },
        { served + "/public/mbsysdnlst.ini", publicList },
        { served + "/public/UserMarket.xml", userMarket },
        { served + "/public/CNFuturesInfo.json", futures },
        { served + "/broker/0/mbsysdnlst.ini", brokerList },
    };
    std::vector<std::pair<std::string, std::string>> all(std::begin(files), std::end(files));
    if (foreign) {
        const std::string forfur = Ansi(ForeignFutures(u)), forex = Ansi(Forex(u));
        all.insert(all.end(), { { cfg + "/forfur.ini", forfur }, { cfg + "/forex.ini", forex },
                                { served + "/public/forfur.ini", forfur }, { served + "/public/forex.ini", forex } });
    }
    for (const auto& [path, bytes] : all) {
        if (o.keepReplaced && !KeepReplaced(path, bytes, error))
            return false;
        if (!WriteFile(path, bytes, error))
            return false;
    }
    return true;
}

}  // namespace sim::quote
