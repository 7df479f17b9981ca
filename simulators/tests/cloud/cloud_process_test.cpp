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

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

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
        std::map<std::string, std::uint16_t> ports;
        for (std::size_t i = 0; i < lines; ++i) {
            const std::string line = process->ReadLine(20s);
            const auto words = SplitWords(line);
            if (words.size() == 3 && words[0] == "READY")
                ports[words[1]] = std::uint16_t(std::stoi(words[2]));
        }
        return ports;
    }
    std::string Say(const std::string& line)
    {
        process->Write(line + "\n");
        return process->ReadLine(10s);
    }
    // A line that prints, then its DONE.
    std::string Ask(const std::string& line)
    {
        process->Write(line + "\n");
        const std::string printed = process->ReadLine(10s);
        EXPECT_EQ(process->ReadLine(10s), "DONE " + line);
        return printed;
    }

    vekotest::ScratchFolder scratch { std::filesystem::temp_directory_path(),
                                      std::string("vksim-cloud-") +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name() };
    std::filesystem::path root { scratch.Path() };
    std::unique_ptr<SpawnedVksim> process;
};

TEST_F(CloudProcess, CloudModeWritesItsSettingsAndServesThroughThem)
{
    std::filesystem::create_directories(root / "Cfg");
    std::ofstream(root / "Cfg" / "PrivateCfg.json") << R"({"ToolMenu":{"Menus":[]},"行情配置":{"别的":1}})";
    const auto log = root / "requests.jsonl";
    process = std::make_unique<SpawnedVksim>(std::vector<std::string> {
        "cloud", "--install-root", root.string(), "--force", "--ca-file", (root / "ca.pem").string(), "--log-json",
        log.string(), "--user", "13800000001:secret-1", "--port-file", (root / "port").string(), "--msg-port-file",
        (root / "msgport").string() });
    auto ports = Ready(2);
    ASSERT_GT(ports["cloud"], 0);
    ASSERT_GT(ports["cloudmsg"], 0);
    EXPECT_EQ(simtest::ReadPortFile((root / "port").string()), ports["cloud"]);
    EXPECT_EQ(simtest::ReadPortFile((root / "msgport").string()), ports["cloudmsg"]);

    const Json::Value seats = JsonFile(root / "Cfg" / "SeatCfg.json")[L"SeatGroups"];
    ASSERT_EQ(seats.size(), 2u);
    EXPECT_EQ(seats[0u][L"SeatGroup"].asString(), L"VKSIM01");
    EXPECT_EQ(seats[0u][L"Brokers"][0u].asString(), L"VKSIM");
    const Json::Value cfg = seats[0u][L"CloudCfg"];
    const std::wstring base = L"https://127.0.0.1:" + std::to_wstring(ports["cloud"]);
    EXPECT_EQ(cfg[L"CloudBrokerID"].asString(), L"VKCLOUD");
    EXPECT_EQ(cfg[L"CloudCertificationURL"].asString(), base + L"/cert");
    EXPECT_EQ(cfg[L"ConditionOrderURL"].asString(), base + L"/trade");
    EXPECT_EQ(cfg[L"CloudCustomerizedURL"].asString(), base + L"/custom");
    EXPECT_EQ(cfg[L"CloudMsgSvcAddr"].asString(), L"127.0.0.1");
    EXPECT_EQ(cfg[L"CloudMsgSvcPort"].asInt(), ports["cloudmsg"]);
    EXPECT_FALSE(seats[1u].isMember(L"CloudCfg"));
    const Json::Value privateCfg = JsonFile(root / "Cfg" / "PrivateCfg.json");
    EXPECT_EQ(privateCfg[L"行情配置"][L"云服务注册条款地址"].asString(), base + L"/terms");
    EXPECT_EQ(privateCfg[L"行情配置"][L"别的"].asInt(), 1);
    EXPECT_TRUE(privateCfg[L"ToolMenu"].isObject());
    const std::string ca = ReadFile(root / "ca.pem");
    EXPECT_EQ(ReadFile(root / "Cfg" / "CloudCA.pem"), ca);
    EXPECT_EQ(ca.find("PRIVATE"), std::string::npos);

    const CloudClient client(ports["cloud"], ca);
    const auto login = client.LogIn(kPhone, kPassword);
    EXPECT_EQ(login.flag, "0");
    EXPECT_EQ(client.Form("//getCode", "").code, CURLE_OK);
    EXPECT_EQ(Ask("cloud captcha").size(), 4u);
    EXPECT_EQ(Say("cloud bad-cert"), "DONE cloud bad-cert");
    EXPECT_EQ(client.Form("//getCode", "").code, CURLE_PEER_FAILED_VERIFICATION);
    EXPECT_EQ(Say("cloud wobble"), "ERROR cloud wobble");
    EXPECT_EQ(Say("price rb2705 3500"), "ERROR price rb2705 3500");
    const std::string dump = Ask("cloud dump");
    Json::Value users;
    ASSERT_TRUE(ParseUtf8Json(dump, users));
    EXPECT_EQ(users[L"users"][0u][L"phone"].asString(), L"13800000001");
    EXPECT_TRUE(users[L"users"][0u][L"loggedIn"].asBool());

    process->Write("stop\n");
    EXPECT_EQ(process->Wait(10s), 0);
    const std::string lines = ReadFile(log);
    EXPECT_NE(lines.find("/cert//login"), std::string::npos);
    for (const std::string& secret : { std::string(kPassword), login.token, login.rtoken })
        EXPECT_EQ(lines.find(secret), std::string::npos) << secret;
    EXPECT_EQ(dump.find(login.token), std::string::npos);

    // An installation is written over only with --force.
    process = std::make_unique<SpawnedVksim>(std::vector<std::string> { "cloud", "--install-root", root.string() });
    EXPECT_EQ(process->Wait(10s), 2);
}

TEST_F(CloudProcess, BesideTheQuotesABindIsCheckedAgainstTheTradeSimulator)
{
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
    const auto login = client.LogIn(kPhone, "%E2%80%8BRefresh1");
    ASSERT_EQ(login.flag, "0");
    const std::string key =
        client.Trade("POST", "//registration//detail", login, "{\"mobile\":\"13800000001\"}").Text(L"publicKey");
    EXPECT_EQ(client.Trade("POST", "//binding//detail", login, BindBody(EncryptedPassword(key, "wrong"))).Text(L"code"),
              "2");
    EXPECT_EQ(client.Trade("POST", "//binding//detail", login, BindBody(EncryptedPassword(key, kTradePassword)))
                  .Text(L"code"),
              "0");
    Json::Value dump;
    ASSERT_TRUE(ParseUtf8Json(Ask("cloud dump"), dump));
    ASSERT_EQ(dump[L"bindings"].size(), 1u);
    EXPECT_EQ(dump[L"bindings"][0u][L"pwdCheck"].asString(), L"match");
    EXPECT_EQ(Say("advance 1000"), "DONE advance 1000");
    process->Write("stop\n");
    EXPECT_EQ(process->Wait(10s), 0);

    process = std::make_unique<SpawnedVksim>(std::vector<std::string> { "quote", "--user", "1:2", "--no-stdin" });
    EXPECT_EQ(process->Wait(10s), 2);
}

}  // namespace
}  // namespace sim::cloud::testing
