// The information simulator as a process: `vksim info` and `vksim quote --info-port`, the
// installation files they write (read back through the platform's INI layer), their control
// lines, and the quote mode's main-contract block and market collections.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "../push/spawned_vksim.h"
#include "info_client.h"
#include "market/model.h"
#include "platform/codec.h"
#include "platform/ini.h"

namespace infoprocesstest {

using namespace sim;
using namespace sim::info::testing;
using namespace sim::market;
using simtest::SpawnedVksim;

// Binary mode leaves the line ends as they are on disk, which lets the block test look for "\r\n"
// itself. A file that can't be opened gives an empty string rather than an error.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A missing file, section or key gives the empty default, so it shows up as a failed comparison in
// the caller. Values longer than 255 characters are cut by the buffer.
std::wstring IniText(const std::filesystem::path& file, const wchar_t* section, const wchar_t* key)
{
    wchar_t value[256] = {};
    GetPrivateProfileStringW(section, key, L"", value, 256, file.wstring().c_str());
    return value;
}

// "key=value" lines of a section, in order.
std::vector<std::wstring> IniSection(const std::filesystem::path& file, const wchar_t* section)
{
    std::vector<wchar_t> buffer(65536);
    const DWORD n = GetPrivateProfileSectionW(section, buffer.data(), DWORD(buffer.size()), file.wstring().c_str());
    std::vector<std::wstring> lines;
    // The section comes as zero-terminated lines one after another. With "2000=1" at 0, the next
    // line starts at 6 + 1 = 7. An empty section never enters the loop and gives an empty vector.
    for (DWORD at = 0; at < n && buffer[at];) {
        lines.emplace_back(buffer.data() + at);
        at += DWORD(lines.back().size() + 1);
    }
    return lines;
}

// Runs vksim as a real child process over a scratch folder that serves as its install root. A test
// starts the process, takes the port from ReadyInfo, then speaks to it over HTTP and, through Say,
// by control lines. ReadyInfo has to come before Say, because both read the same output.
class InfoProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test's name keep tests that run at the same time in separate
        // folders. Process ids come round again, so whatever an earlier run left under the same
        // name is cleared first.
        root = std::filesystem::temp_directory_path() /
               ("vksim-info-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    void TearDown() override
    {
        // The process object goes before the folder that its process was started over.
        process.reset();
        std::filesystem::remove_all(root);
    }

    // The port of the "READY info" line among the first lines the process prints.
    std::uint16_t ReadyInfo(int lines)
    {
        for (int i = 0; i < lines; ++i) {
            const std::string line = process->ReadLine(10s);
            // rfind with position 0 matches only at the start of the line. The prefix is 11
            // characters long, so "READY info 41234" leaves "41234". Lines before it are read and
            // dropped, and 0 tells the caller that none matched.
            if (line.rfind("READY info ", 0) == 0)
                return std::uint16_t(std::stoi(line.substr(11)));
        }
        return 0;
    }
    // Takes exactly one output line as the answer. Any line still unread from before would be
    // taken for it and shift all later answers by one, so a command whose answer isn't wanted goes
    // through Write instead.
    std::string Say(const std::string& line)
    {
        process->Write(line + "\n");
        return process->ReadLine(5s);
    }

    std::filesystem::path root;
    std::unique_ptr<SpawnedVksim> process;
};

TEST_F(InfoProcess, InfoModeWritesItsSettingsAndAnswersThroughThem)
{
    const auto log = root / "requests.jsonl";
    process = std::make_unique<SpawnedVksim>(std::vector<std::string> {
        "info", "--clock", "manual", "--panels", "--install-root", root.string(), "--log-json", log.string() });
    const std::uint16_t port = ReadyInfo(1);
    ASSERT_GT(port, 0);

    const auto ini = root / "Cfg" / "F10Info.ini";
    EXPECT_EQ(IniText(ini, L"Server", L"Address0"), L"127.0.0.1:" + std::to_wstring(port));
    EXPECT_EQ(GetPrivateProfileIntW(L"Server", L"Network0", 0, ini.wstring().c_str()), 1u);
    // Compared as a whole, so the order in the file counts (1000 comes sixth, not first) and an
    // extra entry fails too. The right-hand numbers are the ones F10 requests carry as "market".
    EXPECT_EQ(IniSection(ini, L"MktMap"), (std::vector<std::wstring> { L"2000=1", L"2100=2", L"2200=3", L"2300=4",
                                                                       L"2400=5", L"1000=6", L"3000=7" }));
    const std::wstring user = IniText(ini, L"Request", L"user"), license = IniText(ini, L"Request", L"license");
    EXPECT_EQ(user, L"vksim");
    // The license differs between installations, so only its length can be checked here.
    EXPECT_GE(license.size(), 16u);

    const Json::Value news = JsonOf(ReadFile(root / "Cfg" / "NewsService.json"));
    EXPECT_EQ(news[L"Address"].asString(), L"http://127.0.0.1:" + std::to_wstring(port) + L"/news");
    const std::string token = ToUtf8(news[L"Token"].asString());
    EXPECT_GE(token.size(), 16u);

    // The files' own values reach both services.
    const HttpReply titles = Exchange(port, F10Get("user=vksim&license=" + ToUtf8(license) +
                                                   "&type=idx&subtype=0&market=1&code=rb2705"));
    EXPECT_EQ(titles.status, 200);
    // 6 is the number that MktMap gives to market 1000.
    EXPECT_EQ(Exchange(port, F10Get("type=idx&market=6&code=000001")).status, 200);
    const Json::Value list = JsonOf(Exchange(port, NewsPost("getInfoList", token, ListBody("024"))).body);
    EXPECT_EQ(list[L"obj"][L"list"].size(), 40u);

    EXPECT_EQ(Say("f10 status 500"), "DONE f10 status 500");
    EXPECT_EQ(Exchange(port, F10Get("type=idx&market=1&code=rb2705")).status, 500);
    EXPECT_EQ(Say("news add 024 铜价上涨"), "DONE news add 024 铜价上涨");
    EXPECT_EQ(JsonOf(Exchange(port, NewsPost("getInfoList", token, ListBody("024"))).body)[L"obj"][L"list"][0u][L"infoTitle"]
                  .asString(),
              L"铜价上涨");
    EXPECT_EQ(Say("advance 180000"), "DONE advance 180000");
    EXPECT_EQ(Say("f10 wobble"), "ERROR f10 wobble");
    // A price line belongs to the quote server, so in info mode it is refused like an unknown
    // word.
    EXPECT_EQ(Say("price rb2705 3500"), "ERROR price rb2705 3500");

    const std::string lines = ReadFile(log);
    // This also shows that the log has content while the process still runs; on an empty file the
    // two absence checks below would pass without proving anything.
    EXPECT_NE(lines.find("\"server\":\"info\""), std::string::npos);
    EXPECT_EQ(lines.find(token), std::string::npos);
    EXPECT_EQ(lines.find(ToUtf8(license)), std::string::npos);

    process->Write("stop\n");
    EXPECT_EQ(process->Wait(10s), 0);
    const std::string firstIni = ReadFile(ini);

    // Over the installation it wrote: only with --force, and the old files are kept.
    process = std::make_unique<SpawnedVksim>(std::vector<std::string> { "info", "--install-root", root.string() });
    EXPECT_EQ(process->Wait(10s), 2);
    process = std::make_unique<SpawnedVksim>(
        std::vector<std::string> { "info", "--install-root", root.string(), "--force", "--no-stdin" });
    ASSERT_GT(ReadyInfo(1), 0);
    // Equality with the first file also shows that the refused run in between left it untouched.
    EXPECT_EQ(ReadFile(root / "Cfg" / "F10Info.ini.bak"), firstIni);
    EXPECT_NE(ReadFile(ini), firstIni);
    EXPECT_NE(ReadFile(root / "Cfg" / "NewsService.json.bak").find(token), std::string::npos);
}

// The domestic main-contract block lists, per domestic variety, the contract with the greatest
// open interest at the last close, and the collections split the futures markets.
TEST_F(InfoProcess, QuoteModeServesInformationBesideItAndWritesTheBlockAndCollections)
{
    // Port 0 lets the system choose a free port, so the test learns the real one from the READY
    // line and checks the port file against it.
    process = std::make_unique<SpawnedVksim>(std::vector<std::string> { "quote", "--clock", "manual", "--panels",
                                                                        "--install-root", root.string(), "--info-port",
                                                                        "0", "--info-port-file",
                                                                        (root / "info.port").string(), "--pump-ms", "0" });
    const std::uint16_t port = ReadyInfo(3);
    ASSERT_GT(port, 0);
    EXPECT_EQ(simtest::ReadPortFile((root / "info.port").string()), port);
    const auto ini = root / "Cfg" / "F10Info.ini";
    EXPECT_EQ(IniText(ini, L"Server", L"Address0"), L"127.0.0.1:" + std::to_wstring(port));
    EXPECT_EQ(IniText(ini, L"MktMap", L"2000"), L"1");

    // Lines of the information server go to it; the quote server's stay with it.
    EXPECT_EQ(Say("f10 stall"), "DONE f10 stall");
    EXPECT_EQ(Say("f10 titles 3"), "DONE f10 titles 3");
    EXPECT_EQ(Say("news many 2"), "DONE news many 2");
    EXPECT_EQ(Say("reinit"), "DONE reinit");
    // The first word decides which server gets the line: an unknown "news" command is still
    // answered, with an error.
    EXPECT_EQ(Say("news frobnicate"), "ERROR news frobnicate");

    const Json::Value business = JsonOf(ReadFile(root / "Cfg" / "Business.json"));
    const Json::Value& collections = business[L"Veko"][L"Quote"][L"Common"][L"MarketCollections"];
    const auto ids = [](const Json::Value& list) {
        std::vector<int> out;
        for (const Json::Value& id : list)
            out.push_back(id.asInt());
        return out;
    };
    EXPECT_EQ(ids(collections[L"国内期货"]), (std::vector<int> { 2000, 2100, 2200, 2300, 2400 }));
    EXPECT_EQ(ids(collections[L"外盘期货"]), (std::vector<int> { 3000 }));
    EXPECT_EQ(ids(collections[L"期货"]), (std::vector<int> { 2000, 2100, 2200, 2300, 2400, 3000 }));
    EXPECT_TRUE(collections[L"国内股票"].isArray());
    EXPECT_TRUE(business[L"Veko"][L"Trade"][L"Common"].isMember(L"ExchangeMap"));

    const auto block = root / "Cfg" / "Block" / "1000.ini";
    // Checked on the raw bytes, since the file is in the ANSI code page and the section header has
    // to be its very first line.
    EXPECT_EQ(ReadFile(block).rfind(platform::WideToAnsi(L"[国内期货主力]\r\n"), 0), 0u);
    // A second model in the test process, over the panel universe that --panels asks for, serves
    // as the yardstick. The check holds only while it gives the same open interest as the child's
    // model.
    MarketModel model(PanelUniverse(), 7);
    const Calendar& calendar = model.GetCalendar();
    const int day = DateOfTime(MarketClock::DemoStart(calendar, MarketClock::RealNowMs()));
    std::map<std::string, std::string> listed;  // variety -> contract
    for (const std::wstring& line : IniSection(block, L"国内期货主力")) {
        const std::string text = platform::WideToUtf8(line);
        // A line reads key=market,code. In "0=2000,rb2705" equals is 1 and comma is 6, so the code
        // starts at 7 and the market is the 4 characters from 2.
        const std::size_t equals = text.find('='), comma = text.find(',');
        ASSERT_NE(comma, std::string::npos) << text;
        const std::string code = text.substr(comma + 1);
        const auto contract = model.GetUniverse().FindContract(code);
        ASSERT_TRUE(contract) << text;
        EXPECT_EQ(text.substr(equals + 1, comma - equals - 1), std::to_string(contract->market));
        EXPECT_EQ(contract->variety->group.flag, kFlagFutures) << text;
        // emplace reports false when the variety is already there, which catches a second contract
        // for it.
        EXPECT_TRUE(listed.emplace(contract->variety->code, code).second) << "two of " << contract->variety->code;
        // The loop meets the listed contract too, and equal interest passes, so a tie may go to
        // either contract.
        for (const std::string& other : contract->variety->contracts)
            EXPECT_LE(model.ClosingInterest(other, calendar.PrevTradingDay(day)),
                      model.ClosingInterest(code, calendar.PrevTradingDay(day)))
                << other << " holds more than " << code;
    }
    std::size_t domestic = 0;
    for (const Variety& v : model.GetUniverse().varieties)
        domestic += v.group.flag == kFlagFutures && v.market < 3000;
    EXPECT_EQ(listed.size(), domestic);
    // Equal counts alone would let a foreign variety stand in for a missing domestic one, so CL is
    // ruled out by name.
    EXPECT_EQ(listed.count("CL"), 0u);
}

}  // namespace infoprocesstest
