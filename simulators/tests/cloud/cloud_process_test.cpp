// The cloud simulator as a process: `vksim cloud` with the files it writes into an
// installation and its control lines, and `vksim quote --cloud-port` with the trade simulator
// whose passwords the bindings are checked against.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../push/spawned_vksim.h"
#include "common/process.h"
#include "cloud_client.h"
#include "veko_scratch_folder.h"

namespace sim::cloud::testing {
namespace {

using simtest::SpawnedVksim;

// Binary mode keeps the bytes unchanged, so two files can be compared byte for byte. A file that
// can't be opened reads as an empty string and raises no error.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The result of the parse is dropped here, so a missing or broken file shows only through what the
// caller expects of the members.
Json::Value JsonFile(const std::filesystem::path& path)
{
    Json::Value value;
    ParseUtf8Json(ReadFile(path), value);
    return value;
}

class CloudProcess : public ::testing::Test {
protected:
    // The ports of the READY lines of `names`, in that order, among the first lines printed.
    std::map<std::string, std::uint16_t> Ready(std::size_t lines)
    {
        // Reads exactly `lines` lines and keeps those of three words that begin with READY, so
        // "READY cloud 40123" gives ports["cloud"] = 40123. Other lines are consumed and dropped.
        // The count has to match what the process prints at start: one too few leaves a line that
        // the next Say takes for its answer, one too many waits up to 20 s.
        std::map<std::string, std::uint16_t> ports;
        for (std::size_t i = 0; i < lines; ++i) {
            const std::string line = process->ReadLine(20s);
            const auto words = SplitWords(line);
            if (words.size() == 3 && words[0] == "READY")
                ports[words[1]] = std::uint16_t(std::stoi(words[2]));
        }
        return ports;
    }
    // Reads a single line, so it suits commands that answer with DONE or ERROR alone. After a
    // command that also prints, the DONE would stay unread and be taken for the answer to the next
    // command; Ask is for those.
    std::string Say(const std::string& line)
    {
        process->Write(line + "\n");
        return process->ReadLine(10s);
    }
    // A line that prints, then its DONE.
    std::string Ask(const std::string& line)
    {
        // Takes two lines in a fixed order: the printed text first, then DONE with the command
        // repeated. Both are read even if the check fails, so the next command starts at its own
        // answer.
        process->Write(line + "\n");
        const std::string printed = process->ReadLine(10s);
        EXPECT_EQ(process->ReadLine(10s), "DONE " + line);
        return printed;
    }

    // The test's name is part of the folder's name, which keeps the tests of this fixture out of
    // each other's files. The members depend on their order: `root` is built from `scratch`, and
    // `process`, declared last, is destroyed before the folder object.
    vekotest::ScratchFolder scratch { std::filesystem::temp_directory_path(),
                                      std::string("vksim-cloud-") +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name() };
    std::filesystem::path root { scratch.Path() };
    // A test may assign this twice. The new object is constructed before the old one is released,
    // so the first process is stopped and waited for beforehand.
    std::unique_ptr<SpawnedVksim> process;
};

TEST_F(CloudProcess, CloudModeWritesItsSettingsAndServesThroughThem)
{
    // The stream below creates no folders, so Cfg must exist first. The file already holds a
    // foreign section and a foreign member inside the section the simulator writes to, which lets
    // the test tell a merge from a replacement.
    std::filesystem::create_directories(root / "Cfg");
    std::ofstream(root / "Cfg" / "PrivateCfg.json") << R"({"ToolMenu":{"Menus":[]},"行情配置":{"别的":1}})";
    const auto log = root / "requests.jsonl";
    process = std::make_unique<SpawnedVksim>(std::vector<std::string> {
        "cloud", "--install-root", root.string(), "--force", "--ca-file", (root / "ca.pem").string(), "--log-json",
        log.string(), "--user", "13800000001:secret-1", "--port-file", (root / "port").string(), "--msg-port-file",
        (root / "msgport").string() });
    // Not const, because operator[] inserts. A port that was never announced reads as 0 and stops
    // the test at the assertions below.
    auto ports = Ready(2);
    ASSERT_GT(ports["cloud"], 0);
    ASSERT_GT(ports["cloudmsg"], 0);
    // The port files have to name the same ports as the READY lines, since a script may wait for
    // either.
    EXPECT_EQ(simtest::ReadPortFile((root / "port").string()), ports["cloud"]);
    EXPECT_EQ(simtest::ReadPortFile((root / "msgport").string()), ports["cloudmsg"]);

    const Json::Value seats = JsonFile(root / "Cfg" / "SeatCfg.json")[L"SeatGroups"];
    ASSERT_EQ(seats.size(), 2u);
    EXPECT_EQ(seats[0u][L"SeatGroup"].asString(), L"VKSIM01");
    EXPECT_EQ(seats[0u][L"Brokers"][0u].asString(), L"VKSIM");
    const Json::Value cfg = seats[0u][L"CloudCfg"];
    // Built from the port announced at run time: the settings must carry the port the process
    // really listens on.
    const std::wstring base = L"https://127.0.0.1:" + std::to_wstring(ports["cloud"]);
    EXPECT_EQ(cfg[L"CloudBrokerID"].asString(), L"VKCLOUD");
    EXPECT_EQ(cfg[L"CloudCertificationURL"].asString(), base + L"/cert");
    EXPECT_EQ(cfg[L"ConditionOrderURL"].asString(), base + L"/trade");
    EXPECT_EQ(cfg[L"CloudCustomerizedURL"].asString(), base + L"/custom");
    EXPECT_EQ(cfg[L"CloudMsgSvcAddr"].asString(), L"127.0.0.1");
    EXPECT_EQ(cfg[L"CloudMsgSvcPort"].asInt(), ports["cloudmsg"]);
    // Only the first seat group is given a cloud section; the second shows that a group without
    // one is written as well.
    EXPECT_FALSE(seats[1u].isMember(L"CloudCfg"));
    const Json::Value privateCfg = JsonFile(root / "Cfg" / "PrivateCfg.json");
    EXPECT_EQ(privateCfg[L"行情配置"][L"云服务注册条款地址"].asString(), base + L"/terms");
    // This member sits beside the one just written, so it would be lost if the section were
    // replaced as a whole.
    EXPECT_EQ(privateCfg[L"行情配置"][L"别的"].asInt(), 1);
    EXPECT_TRUE(privateCfg[L"ToolMenu"].isObject());
    const std::string ca = ReadFile(root / "ca.pem");
    EXPECT_EQ(ReadFile(root / "Cfg" / "CloudCA.pem"), ca);
    // A PEM file names a private key in its header line, so the word must not occur in a file that
    // is handed to clients.
    EXPECT_EQ(ca.find("PRIVATE"), std::string::npos);

    // The client verifies the server against this CA. The successful calls here are the baseline
    // for the failure after `cloud bad-cert`: the same getCode request gives CURLE_OK before it
    // and a verification error after it.
    const CloudClient client(ports["cloud"], ca);
    const auto login = client.LogIn(kPhone, kPassword);
    EXPECT_EQ(login.flag, "0");
    EXPECT_EQ(client.Form("//getCode", "").code, CURLE_OK);
    EXPECT_EQ(Ask("cloud captcha").size(), 4u);
    EXPECT_EQ(Say("cloud bad-cert"), "DONE cloud bad-cert");
    EXPECT_EQ(client.Form("//getCode", "").code, CURLE_PEER_FAILED_VERIFICATION);
    // An unknown cloud command and a market command are both answered with ERROR plus the line,
    // and the process keeps running. The `price` line is refused here because no quotes run in
    // this mode; the last test gets DONE for one.
    EXPECT_EQ(Say("cloud wobble"), "ERROR cloud wobble");
    EXPECT_EQ(Say("price rb2705 3500"), "ERROR price rb2705 3500");
    const std::string dump = Ask("cloud dump");
    Json::Value users;
    ASSERT_TRUE(ParseUtf8Json(dump, users));
    EXPECT_EQ(users[L"users"][0u][L"phone"].asString(), L"13800000001");
    EXPECT_TRUE(users[L"users"][0u][L"loggedIn"].asBool());

    // The log is read only after the process has exited, so nothing can still be written to it.
    process->Write("stop\n");
    EXPECT_EQ(process->Wait(10s), 0);
    const std::string lines = ReadFile(log);
    // Shows that the log holds the login request at all. Without this, the search for secrets
    // below would also pass on an empty log.
    EXPECT_NE(lines.find("/cert//login"), std::string::npos);
    for (const std::string& secret : { std::string(kPassword), login.token, login.rtoken })
        EXPECT_EQ(lines.find(secret), std::string::npos) << secret;
    EXPECT_EQ(dump.find(login.token), std::string::npos);

    // An installation is written over only with --force.
    process = std::make_unique<SpawnedVksim>(std::vector<std::string> { "cloud", "--install-root", root.string() });
    // The first run left its files in this folder, and --force is missing now, so the process ends
    // with exit code 2.
    EXPECT_EQ(process->Wait(10s), 2);
}

TEST_F(CloudProcess, BesideTheQuotesABindIsCheckedAgainstTheTradeSimulator)
{
    // Port 0 leaves the choice to the process, and the test learns the ports from the READY lines.
    // The trade simulator's account 8001 has the password that binds are compared with.
    process = std::make_unique<SpawnedVksim>(std::vector<std::string> {
        "quote", "--clock", "manual", "--pump-ms", "0", "--trade-port", "0", "--account", "8001:trade-pw",
        "--cloud-port", "0", "--cloud-msg-port", "0", "--user", "13800000001:secret-1:Refresh1", "--ca-file",
        (root / "ca.pem").string(), "--install-root", root.string() });
    auto ports = Ready(5);
    ASSERT_GT(ports["cloud"], 0);
    ASSERT_GT(ports["cloudmsg"], 0);
    EXPECT_TRUE(JsonFile(root / "Cfg" / "SeatCfg.json")[L"SeatGroups"].isArray());
    EXPECT_TRUE(std::filesystem::exists(root / "Cfg" / "TradeMidware" / "TradeLogin.json"));

    const CloudClient client(ports["cloud"], ReadFile(root / "ca.pem"));
    // The third field of --user is a refresh token fixed in advance. It goes in the password field
    // behind the percent-encoded prefix, so this login needs no earlier password login.
    const auto login = client.LogIn(kPhone, "%E2%80%8BRefresh1");
    ASSERT_EQ(login.flag, "0");
    // Registration comes before binding because the trade password is encrypted with the public
    // key it returns.
    const std::string key =
        client.Trade("POST", "//registration//detail", login, "{\"mobile\":\"13800000001\"}").Text(L"publicKey");
    // The same key and account are used for both binds, so only the password decides between "2"
    // and "0". The dump then holds one binding, so the refused attempt left none behind.
    EXPECT_EQ(client.Trade("POST", "//binding//detail", login, BindBody(EncryptedPassword(key, "wrong"))).Text(L"code"),
              "2");
    EXPECT_EQ(client.Trade("POST", "//binding//detail", login, BindBody(EncryptedPassword(key, kTradePassword)))
                  .Text(L"code"),
              "0");
    Json::Value dump;
    ASSERT_TRUE(ParseUtf8Json(Ask("cloud dump"), dump));
    ASSERT_EQ(dump[L"bindings"].size(), 1u);
    EXPECT_EQ(dump[L"bindings"][0u][L"pwdCheck"].asString(), L"match");
    // The commands of the quote simulator still work while the cloud runs beside it.
    EXPECT_EQ(Say("advance 1000"), "DONE advance 1000");
    process->Write("stop\n");
    EXPECT_EQ(process->Wait(10s), 0);

    // Here --user comes without --cloud-port, and the process ends with exit code 2 instead of
    // starting.
    process = std::make_unique<SpawnedVksim>(std::vector<std::string> { "quote", "--user", "1:2", "--no-stdin" });
    EXPECT_EQ(process->Wait(10s), 2);
}

// The condition orders beside the quotes: a price alarm fires within the market line that
// reaches it, and its push comes on the message port.
TEST_F(CloudProcess, BesideTheQuotesAPriceAlarmFiresWithinItsMarketLine)
{
    process = std::make_unique<SpawnedVksim>(std::vector<std::string> {
        "quote", "--clock", "manual", "--pump-ms", "0", "--cloud-port", "0", "--cloud-msg-port", "0", "--user",
        "13800000001:secret-1", "--ca-file", (root / "ca.pem").string() });
    auto ports = Ready(4);
    ASSERT_GT(ports["cloud"], 0);
    ASSERT_GT(ports["cloudmsg"], 0);
    // The test's own model supplies a trading day and that day's price limits, so the prices sent
    // below lie within the range it computes.
    market::MarketModel model(market::DefaultUniverse(), 7);
    int day = 20261110;
    if (!model.GetCalendar().IsTradingDay(day))
        day = model.GetCalendar().NextTradingDay(day);
    const std::string time = "time " + std::to_string(market::TimeOf(day, 10 * 60));
    EXPECT_EQ(Say(time), "DONE " + time);
    const auto values = model.Day("rb2705", day);
    ASSERT_TRUE(values);
    // The middle of the day's range, rounded down: limits of 3300 and 3701 give 3300 + 200 = 3500.
    // The price is first set 10 above it, so that the alarm added later is not yet reached.
    const int at = values->lowerLimit + (values->upperLimit - values->lowerLimit) / 2;
    const std::string above = "price rb2705 " + std::to_string(at + 10);
    EXPECT_EQ(Say(above), "DONE " + above);

    const CloudClient client(ports["cloud"], ReadFile(root / "ca.pem"));
    const auto login = client.LogIn(kPhone, kPassword);
    ASSERT_EQ(login.flag, "0");
    // Connected before the price falls, so that the push has a subscriber to go to.
    PrivateClient push(ports["cloudmsg"], login.userId, login.token);
    const std::string conditions = AlarmValue(AlarmLimit("PriceDownLimit", std::to_string(at)));
    const CloudReply added = client.Trade("POST", "//condition//detail", login, AlarmAddBody(conditions));
    ASSERT_EQ(added.Text(L"code"), "0") << added.body;
    const std::string id = added.Text(L"conditionID");
    const Json::Value listed =
        client.Trade("GET", "//condition//list?start=0&size=20&type=3&bindid=-1", login).Json()[L"result"][L"list"];
    ASSERT_EQ(listed.size(), 1u);
    // 22 is the status of a running order; it becomes 24 when the order fires.
    EXPECT_EQ(listed[0u][L"status"].asString(), L"22");
    EXPECT_EQ(ToUtf8(listed[0u][L"conditionValue"].asString()), conditions);
    // Starts at 1 because the alarm is already there: 1 + 44 = 45 orders. Their conditions are
    // empty, so none of them can fire.
    for (int i = 1; i < 45; ++i)
        client.Trade("POST", "//condition//detail", login, R"({"type":"3","bindID":"","conditionValue":"{}"})");
    // Pages count from one and 0 reads as the first, so 45 orders give 20, 20 and 5.
    const std::pair<int, std::size_t> pages[] = { { 0, 20 }, { 1, 20 }, { 2, 20 }, { 3, 5 } };
    for (const auto& [start, size] : pages) {
        const Json::Value result = client.Trade("GET", "//condition//list?start=" + std::to_string(start) +
                                                           "&size=20&type=3&bindid=-1", login)
                                       .Json()[L"result"];
        EXPECT_EQ(result[L"list"].size(), size) << start;
        EXPECT_EQ(result[L"total"].asInt(), 45) << start;
    }

    // The price equals the limit, which is enough to fire. The dump is asked for right after DONE
    // with no waiting, so the order must already have fired while the price line was handled.
    const std::string reach = "price rb2705 " + std::to_string(at);
    EXPECT_EQ(Say(reach), "DONE " + reach);
    Json::Value dump;
    ASSERT_TRUE(ParseUtf8Json(Ask("cloud dump"), dump));
    ASSERT_EQ(dump[L"conditions"].size(), 45u);
    EXPECT_EQ(std::to_string(dump[L"conditions"][0u][L"id"].asInt()), id);
    EXPECT_EQ(dump[L"conditions"][0u][L"status"].asString(), L"24");
    EXPECT_EQ(ToUtf8(dump[L"conditions"][0u][L"user"].asString()), login.userId);
    const Json::Value pushed = push.Next(10s);
    EXPECT_EQ(TextMember(pushed, L"par"), "24," + id);
    EXPECT_EQ(TextMember(pushed, L"content"), "最新价" + std::to_string(at) + "达到价格下限" + std::to_string(at));

    // From here a list answer is a full page without a total, even for page 9, which lies past the
    // 45 orders.
    EXPECT_EQ(Say("cloud page-full"), "DONE cloud page-full");
    const Json::Value full = client.Trade("GET", "//condition//list?start=9&size=20&type=3&bindid=-1", login).Json();
    EXPECT_EQ(full[L"result"][L"list"].size(), 20u);
    EXPECT_FALSE(full[L"result"].isMember(L"total"));
    // The injected code is used up by one answer: the first list request fails with it, and the
    // identical second one gets "0" again.
    EXPECT_EQ(Say("cloud code 1 失败"), "DONE cloud code 1 失败");
    const CloudReply failed = client.Trade("GET", "//condition//list?start=1&size=20&type=3&bindid=-1", login);
    EXPECT_EQ(failed.Text(L"code"), "1");
    EXPECT_EQ(failed.Text(L"msg"), "失败");
    EXPECT_EQ(client.Trade("GET", "//condition//list?start=1&size=20&type=3&bindid=-1", login).Text(L"code"), "0");
    process->Write("stop\n");
    EXPECT_EQ(process->Wait(10s), 0);
}

}  // namespace
}  // namespace sim::cloud::testing
