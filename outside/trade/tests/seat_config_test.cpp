// The stand-in's seat configuration over the file the cloud simulator writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../../../controls/tests/account_fakes.h"
#include "../../../sdk/tests/component/ComponentFakes.h"
#include "SeatConfig.h"
#include "platform/codec.h"
#include "veko_scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using Veko::TradeStandIn::SeatConfig;
using Veko::Utility::Handle;

// VKSIM stands in both groups, so the order of the list decides which one it belongs to. The
// second group has no CloudCfg, and the last entry is a text that has to be passed over: two
// groups are expected, not three.
constexpr const char* kFile = R"({"SeatGroups": [
  {"SeatGroup": "VKSIM01", "SeatGroupName": "模拟期货云席位", "Brokers": ["VKSIM"],
   "CloudCfg": {"CloudBrokerID": "VKCLOUD", "ConditionOrderURL": "https://127.0.0.1:9/trade"}},
  {"SeatGroup": "VKSIM02", "SeatGroupName": "无云", "Brokers": ["VKNOCLOUD", "VKSIM"]},
  "not a group"]})";

class AccountKeys : public accounttest::FakeAccountMgr {
public:
    std::set<Json::Value> GetEntityAccountIDs() override { return keys; }
    std::set<Json::Value> keys;
};

Json::Value Key(const wchar_t* account, const wchar_t* broker)
{
    Json::Value key(Json::objectValue);
    key[L"249"] = account;
    key[L"53"] = broker;
    key[L"67"] = L"8";
    key[L"879"] = L"";
    return key;
}

class SeatConfigTest : public ::testing::Test {
protected:
    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the path is handed to SeatConfig.
    std::wstring Write(const std::string& text)
    {
        std::ofstream(file) << text;
        return platform::Utf8ToWide(file.string());
    }

    // Declared before file, whose initialiser needs the folder's path.
    vekotest::ScratchFolder scratch { fs::temp_directory_path(), "seat_config" };
    fs::path file { scratch.Path() / "SeatCfg.json" };
};

TEST_F(SeatConfigTest, GroupsNamesAndCloudConfigurationsComeFromTheFile)
{
    const Handle<SeatConfig> seats(new SeatConfig(Write(kFile)));
    std::vector<Json::Value> groups;
    seats->GetSeatConfigs(groups);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0][L"CloudCfg"][L"CloudBrokerID"].asString(), L"VKCLOUD");

    Json::Value cfg;
    seats->GetSeatGroupConfig(cfg, L"VKSIM01");
    EXPECT_EQ(cfg[L"ConditionOrderURL"].asString(), L"https://127.0.0.1:9/trade");
    // cfg still holds the first group's configuration, so the null shows that a group without
    // CloudCfg clears the caller's value. The name asked for "NONE" is checked in the same way.
    seats->GetSeatGroupConfig(cfg, L"VKSIM02");
    EXPECT_TRUE(cfg.isNull());
    seats->GetSeatGroupConfig(cfg, L"");
    EXPECT_TRUE(cfg.isNull());
    std::wstring name;
    seats->GetSeatGroupName(name, L"VKSIM01");
    EXPECT_EQ(name, L"模拟期货云席位");
    seats->GetSeatGroupName(name, L"NONE");
    EXPECT_EQ(name, L"");
    // Found by the configuration's own CloudBrokerID, not through "Brokers": VKCLOUD is in neither
    // group's list.
    seats->GetCloudConfigOfBroker(cfg, L"VKCLOUD");
    EXPECT_EQ(cfg[L"CloudBrokerID"].asString(), L"VKCLOUD");
    seats->GetCloudConfigOfBroker(cfg, L"OTHER");
    EXPECT_TRUE(cfg.isNull());
    // The first group that holds the broker.
    EXPECT_EQ(seats->SeatGroupOfBroker(L"VKSIM"), L"VKSIM01");
    EXPECT_EQ(seats->SeatGroupOfBroker(L"VKNOCLOUD"), L"VKSIM02");
    EXPECT_EQ(seats->SeatGroupOfBroker(L"X"), L"");
}

TEST_F(SeatConfigTest, AnAccountsCloudBrokerIsThatOfItsBrokersGroup)
{
    componenttest::ServiceRegistryStage stage;
    const Handle<AccountKeys> accounts(new AccountKeys);
    accounts->keys = { Key(L"8001", L"VKSIM"), Key(L"8002", L"VKNOCLOUD") };
    stage.Add(accounts);
    const Handle<SeatConfig> seats(new SeatConfig(Write(kFile)));
    // The way goes from account to key to group. For 8001 the key's "53" is VKSIM, whose first
    // group is VKSIM01, whose CloudBrokerID is VKCLOUD. For 8002 it leads to VKSIM02, which has no
    // CloudCfg, so the answer is empty. 9999 and the empty account match no key.
    const struct {
        const wchar_t* account;
        const wchar_t* broker;
    } cases[] = { { L"8001", L"VKCLOUD" }, { L"8002", L"" }, { L"9999", L"" }, { L"", L"" } };
    for (const auto& c : cases) {
        std::wstring id = L"stale";
        seats->GetCloudBrokerIDOfAccount(id, c.account);
        EXPECT_EQ(id, c.broker) << platform::WideToUtf8(c.account);
    }
}

TEST_F(SeatConfigTest, NoFileOrNoListMeansNoSeatGroups)
{
    // The empty text stands for a file that does not exist, the second cannot be parsed, and the
    // third has an object where the list belongs. groups starts with an old entry, so each case
    // must clear it and not merely add nothing.
    for (const std::string& text : { std::string(), std::string("{not json"), std::string(R"({"SeatGroups": {}})") }) {
        const Handle<SeatConfig> seats(new SeatConfig(text.empty() ? L"/nonexistent/SeatCfg.json" : Write(text)));
        std::vector<Json::Value> groups { Json::Value(L"stale") };
        seats->GetSeatConfigs(groups);
        EXPECT_TRUE(groups.empty()) << text;
        EXPECT_EQ(seats->SeatGroupOfBroker(L"VKSIM"), L"");
    }
}

}  // namespace
