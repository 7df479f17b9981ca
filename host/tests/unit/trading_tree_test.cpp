// The installation trades as shipped: its component list starts the trade stand-in between the
// account component and the frame, and its status bar shows "期货户". A test tree without the
// trade engine loses VKTrade's line only, and a link to the staged list is replaced, never
// written through.
#include <gtest/gtest.h>

#include <filesystem>

#include "../TradingTree.h"
#include "platform/codec.h"
#include "sdk/util/JsonConvert.h"
#include "veko_scratch_folder.h"

namespace tradingtreetest {

namespace fs = std::filesystem;

// Every component sits on its own line behind four spaces, and the second test cuts its expected
// text by exactly that layout. VKTrade stands after ZRAccount and before ZRFrame, the order in
// which a list counts as trading.
const char* const TradingList = R"(<?xml version="1.0" encoding="utf-8"?>
<Root version="2">
  <VekoComponents>
    <VekoComponent Identity="ZRLogin" FileName="ZRLogin.dll" Dir="ZRLogin"><Name>ZRLogin</Name></VekoComponent>
    <VekoComponent Identity="ZRAccount" FileName="ZRAccount.dll" Dir="ZRAccount"><Name>ZRAccount</Name></VekoComponent>
    <VekoComponent Identity="VKTrade" FileName="VKTrade.dll" Dir="VKTrade"><Name>VKTrade</Name></VekoComponent>
    <VekoComponent Identity="ZRFunc" FileName="ZRFunc.dll" Dir="ZRFunc"><Name>ZRFunc</Name></VekoComponent>
    <VekoComponent Identity="ZRFrame" FileName="ZRFrame.dll" Dir="ZRFrame"><Name>ZRFrame</Name></VekoComponent>
  </VekoComponents>
</Root>
)";

TEST(TradingTree, TheShippedListStartsTheTradeEngineAfterTheAccountsAndTheBarShowsTheFuturesAccount)
{
    const fs::path stage = HOST_STAGE;
    const std::string list = hosttest::ReadTreeFile(stage / "bin" / "Components" / "ComponentList.xml");
    // The list is streamed so that a failure prints the text that was judged.
    EXPECT_TRUE(hosttest::ListTrades(list)) << list;
    const Json::Value bar = ParseJsonText(platform::Utf8ToWide(hosttest::ReadTreeFile(stage / "Cfg" / "UICfg" / "statebarCfg.json")));
    int shown = 0;
    // The conditional covers the whole && expression, so an entry adds 1 only when name and
    // visibility both match. A hidden entry adds 0, and two visible ones give 2, which fails the
    // check below just as none does.
    for (const Json::Value& item : bar[L"LayoutCfg"])
        shown += item[L"Item"] == Json::Value(L"期货户") && item[L"Visible"] == Json::Value(true) ? 1 : 0;
    EXPECT_EQ(shown, 1) << platform::WideToUtf8(JsonToFastText(bar));
}

TEST(TradingTree, WithoutTheTradeEngineOnlyItsLineGoes)
{
    const std::string without = hosttest::ListWithoutTrade(TradingList);
    EXPECT_EQ(without.find("VKTrade"), std::string::npos);
    EXPECT_FALSE(hosttest::ListTrades(without));
    std::string expected = TradingList;
    const std::size_t line = expected.find("    <VekoComponent Identity=\"VKTrade\"");
    // The cut runs from the indentation through the newline, hence the + 1. Had the line stayed
    // behind as an empty one, the comparison would fail.
    expected.erase(line, expected.find('\n', line) + 1 - line);
    EXPECT_EQ(without, expected);
    // Removing from a list that has no such line must change nothing, so a second pass is
    // harmless.
    EXPECT_EQ(hosttest::ListWithoutTrade(without), without);
    // Out of order it does not count as trading.
    std::string late = without;
    // Inserting before the closing tag puts the engine behind ZRFrame: the entry is present, but
    // too late in the order.
    late.insert(late.find("</VekoComponents>"),
                "<VekoComponent Identity=\"VKTrade\" FileName=\"VKTrade.dll\" Dir=\"VKTrade\"><Name>VKTrade</Name></VekoComponent>\n");
    EXPECT_FALSE(hosttest::ListTrades(late));
}

TEST(TradingTree, ALinkedListIsReplacedAndTheStagedOneStays)
{
    const vekotest::ScratchFolder scratch(fs::current_path() / "host_scratch", "TradingTree.ALinkedList");
    const fs::path& base = scratch.Path();
    ASSERT_FALSE(base.empty());
    fs::create_directories(base / "stage");
    fs::create_directories(base / "root" / "bin" / "Components");
    // The folder exists but holds no list yet, and the removal reports that with false.
    EXPECT_FALSE(hosttest::RemoveTheTradeEngine(base / "root"));
    hosttest::ReplaceTreeFile(base / "stage" / "ComponentList.xml", TradingList);
    // From here the root's list is only a link, so a plain write to it would land in the staged
    // file.
    fs::create_symlink(base / "stage" / "ComponentList.xml", base / "root" / "bin" / "Components" / "ComponentList.xml");
    ASSERT_TRUE(hosttest::RemoveTheTradeEngine(base / "root"));
    // The link has to be gone, the new file has to lack the engine, and the staged text has to be
    // unchanged. The first two alone would not show that the staged list survived.
    EXPECT_FALSE(fs::is_symlink(base / "root" / "bin" / "Components" / "ComponentList.xml"));
    EXPECT_EQ(hosttest::ReadTreeFile(base / "root" / "bin" / "Components" / "ComponentList.xml").find("VKTrade"), std::string::npos);
    EXPECT_EQ(hosttest::ReadTreeFile(base / "stage" / "ComponentList.xml"), TradingList);
}

}  // namespace tradingtreetest
