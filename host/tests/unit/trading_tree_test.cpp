// The trading test tree: the shipped list and status bar settings gain VKTrade and "期货户",
// and a link to the staged file is replaced, never written through.
#include <gtest/gtest.h>

#include <filesystem>

#include "../TradingTree.h"
#include "platform/codec.h"
#include "sdk/util/JsonConvert.h"
#include "veko_scratch_folder.h"

namespace tradingtreetest {

namespace fs = std::filesystem;

const char* const ShippedList = R"(<?xml version="1.0" encoding="utf-8"?>
<Root version="2">
  <VekoComponents>
    <VekoComponent Identity="ZRLogin" FileName="ZRLogin.dll" Dir="ZRLogin"><Name>ZRLogin</Name></VekoComponent>
    <VekoComponent Identity="ZRAccount" FileName="ZRAccount.dll" Dir="ZRAccount"><Name>ZRAccount</Name></VekoComponent>
    <VekoComponent Identity="ZRFunc" FileName="ZRFunc.dll" Dir="ZRFunc"><Name>ZRFunc</Name></VekoComponent>
    <VekoComponent Identity="ZRFrame" FileName="ZRFrame.dll" Dir="ZRFrame"><Name>ZRFrame</Name></VekoComponent>
  </VekoComponents>
</Root>
)";

TEST(TradingTree, VKTradeStandsOnceAfterTheAccountComponentAndBeforeTheFrame)
{
    const std::string once = hosttest::ListWithTrade(ShippedList);
    const auto at = [&](const char* name) { return once.find(std::string("Identity=\"") + name + "\""); };
    ASSERT_NE(at("VKTrade"), std::string::npos);
    EXPECT_LT(at("ZRAccount"), at("VKTrade"));
    EXPECT_LT(at("VKTrade"), at("ZRFunc"));
    EXPECT_EQ(hosttest::ListWithTrade(once), once);
    // Without the account component it still starts before the frame.
    std::string noAccount = ShippedList;
    const std::size_t line = noAccount.find("    <VekoComponent Identity=\"ZRAccount\"");
    noAccount.erase(line, noAccount.find('\n', line) + 1 - line);
    const std::string framed = hosttest::ListWithTrade(noAccount);
    EXPECT_LT(framed.find("VKTrade"), framed.find("Identity=\"ZRFrame\""));
}

TEST(TradingTree, TheFuturesItemJoinsTheStatusBarLayoutAsValidJson)
{
    const struct {
        const char* settings;
        std::size_t items;
    } rows[] = {
        { R"({"LayoutCfg": [ { "Item": "交易", "Visible": true } ], "IndexCfg": []})", 2 },
        { R"({"LayoutCfg": [ ]})", 1 },
        { R"({"LayoutCfg": [ { "Item": "期货户", "Visible": false } ]})", 1 },
    };
    for (const auto& row : rows) {
        const Json::Value parsed = ParseJsonText(platform::Utf8ToWide(hosttest::StatebarWithFuturesItem(row.settings)));
        ASSERT_TRUE(parsed[L"LayoutCfg"].isArray()) << row.settings;
        EXPECT_EQ(parsed[L"LayoutCfg"].size(), row.items) << row.settings;
        EXPECT_EQ(parsed[L"LayoutCfg"][0u][L"Item"], Json::Value(L"期货户")) << row.settings;
    }
}

TEST(TradingTree, ALinkedListIsReplacedAndTheStagedOneStays)
{
    const vekotest::ScratchFolder scratch(fs::current_path() / "host_scratch", "TradingTree.ALinkedList");
    const fs::path& base = scratch.Path();
    ASSERT_FALSE(base.empty());
    fs::create_directories(base / "stage");
    fs::create_directories(base / "root" / "bin" / "Components");
    fs::create_directories(base / "root" / "Cfg" / "UICfg");
    hosttest::ReplaceTreeFile(base / "stage" / "ComponentList.xml", ShippedList);
    fs::create_symlink(base / "stage" / "ComponentList.xml", base / "root" / "bin" / "Components" / "ComponentList.xml");
    EXPECT_FALSE(hosttest::WriteTradingTree(base / "root"));
    hosttest::ReplaceTreeFile(base / "root" / "Cfg" / "UICfg" / "statebarCfg.json", R"({"LayoutCfg": []})");
    ASSERT_TRUE(hosttest::WriteTradingTree(base / "root"));
    EXPECT_FALSE(fs::is_symlink(base / "root" / "bin" / "Components" / "ComponentList.xml"));
    EXPECT_NE(hosttest::ReadTreeFile(base / "root" / "bin" / "Components" / "ComponentList.xml").find("VKTrade"), std::string::npos);
    EXPECT_EQ(hosttest::ReadTreeFile(base / "stage" / "ComponentList.xml"), ShippedList);
}

}  // namespace tradingtreetest
