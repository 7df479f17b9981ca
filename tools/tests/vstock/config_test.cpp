// The variety tables over the real quote tables and the three files of "Cfg/ArbitrageCfg".
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "VStockStage.h"
#include "platform/codec.h"
#include "tools/vstock/VStockConfig.h"

namespace {

using vstocktest::VStockStage;
using Codes = std::vector<std::wstring>;

// Each test has its own config object, apart from the one GetVStockConfig returns, and fills the
// files and quote tables before loading. What a config has learnt therefore doesn't leak from one
// test to the next.
class VStockTables : public VStockStage {
protected:
    void WriteCfg(const std::string& name, const std::string& text) const
    {
        const auto path = root.Root() / "Cfg" / "ArbitrageCfg" / name;
        std::filesystem::create_directories(path.parent_path());
        // Writing the same name again replaces the whole file, which the test of an edited file
        // relies on.
        std::ofstream(path, std::ios::binary) << text;
    }
    // Keeps the order of the items, so the comparisons check the order of the results too.
    static std::vector<std::wstring> Names(const std::vector<Veko::BaseItemData>& items)
    {
        std::vector<std::wstring> names;
        for (const auto& item : items) names.push_back(item.Name);
        return names;
    }
    zrtools::VStockConfig config;
};

TEST_F(VStockTables, VarietyKeysComeFromTheCodeAndNameOrTheWholeName)
{
    // The prefix is what stands before the first digit or blank. It is empty if nothing stands
    // before it, as in "1abc", or if the code has no such end at all, as in "abc".
    EXPECT_EQ(zrtools::CodePrefix(L"rb2405"), L"rb");
    EXPECT_EQ(zrtools::CodePrefix(L"螺纹钢2405"), L"螺纹钢");
    EXPECT_EQ(zrtools::CodePrefix(L"SP a2405"), L"SP");
    EXPECT_EQ(zrtools::CodePrefix(L"1abc"), L"");
    EXPECT_EQ(zrtools::CodePrefix(L"abc"), L"");
    EXPECT_EQ(zrtools::CodePrefix(L"a"), L"");
    // Two blanks part the code from the name in a key. With a single blank there is no name part
    // and the result is empty.
    EXPECT_EQ(zrtools::VarietyNamePart(L"rb  螺纹钢"), L"螺纹钢");
    EXPECT_EQ(zrtools::VarietyNamePart(L"rb 螺纹钢"), L"");

    AddMarket(2000, L"上海期货交易所");
    AddMarket(9900, L"上期虚拟");
    Veko::BaseItemData item;
    item.MarketID = 2000;
    item.BRCode = L"rb2405";
    item.Name = L"螺纹钢2405";
    // Both halves lose their month: "rb2405" gives "rb", "螺纹钢2405" gives "螺纹钢", and two blanks
    // join them.
    EXPECT_EQ(zrtools::VarietyKeyOf(item), L"rb  螺纹钢");
    // Neither the code nor the name has digits to cut at now, so the key falls back to the item's
    // full name.
    item.BRCode = L"abc";
    item.Name = L"沪深指标";
    EXPECT_EQ(zrtools::VarietyKeyOf(item), L"沪深指标");
    // Only the market changes here, and the key becomes that market's name; the item's own name no
    // longer counts.
    item.MarketID = 9900;
    EXPECT_EQ(zrtools::VarietyKeyOf(item), L"上期虚拟");
}

TEST_F(VStockTables, ReloadKeepsTheVarietiesOfTheCollectedMarketsWithoutCombinationsAndOptions)
{
    // The markets of a collection may be listed in an array or as the values of an object, as with
    // 2200. Market 2300 is in no collection, so its item must not show up.
    WriteCfg("ArbitrageMarket.json", R"({"MarketCollections": {"上期所": [2000], "郑商所": {"a": 2200}, "大商所": [2100]},
                                         "VirtualMarket": {"上期所虚拟": [9900]}})");
    AddMarket(2000, L"上海期货交易所");
    AddMarket(2100, L"大连商品交易所");
    AddMarket(2200, L"郑州商品交易所");
    AddMarket(2300, L"中国金融期货交易所");
    AddItem(2000, L"rb2405", L"螺纹钢2405");
    AddItem(2000, L"rb2409", L"螺纹钢2409");
    // This item and the next two lie in a collected market and are left out for their kind: two
    // options and a combination of two months.
    AddItem(2100, L"m2405-C-3000", L"豆粕2405购3000");
    AddItem(2100, L"m2405-P-3000", L"豆粕2405沽3000");
    AddItem(2100, L"SP a2405&a2409", L"豆一跨期");
    AddItem(2200, L"CF405", L"棉花405");
    AddItem(2300, L"IF2405", L"沪深2405");
    // A variety of the later market shares the key of the earlier one.
    AddItem(2100, L"rb2410", L"螺纹钢2410");
    config.Reload();
    EXPECT_TRUE(config.loaded);
    EXPECT_EQ(config.varietyKeys, (std::set<std::wstring> { L"CF  棉花", L"rb  螺纹钢" }));
    // Items of both markets are gathered under the shared key, the earlier market's codes first.
    EXPECT_EQ(config.varietyCodes[L"rb  螺纹钢"], (Codes { L"rb2405", L"rb2409", L"rb2410" }));
    // A key holds one market only, and the later one, 2100, has replaced 2000 although two of the
    // three codes belong to 2000.
    EXPECT_EQ(config.GetVarietyMarket(L"rb  螺纹钢"), 2100);
    EXPECT_EQ(config.GetVarietyMarket(L"CF  棉花"), 2200);
    // A key that was not collected gives 0, which callers can tell from the market numbers used
    // here.
    EXPECT_EQ(config.GetVarietyMarket(L"IF  沪深"), 0);
    // The virtual market is named but not in the tables: it gives no items.
    EXPECT_TRUE(config.virtualItems.empty());
    EXPECT_EQ(config.virtualMarkets.at(9900), L"上期所虚拟");
}

TEST_F(VStockTables, TheVirtualItemsOfAVarietyAreThoseOfItsCollectionsSpreadMonths)
{
    // A virtual collection belongs to a real one by its name: "上期所虚拟" begins with "上期所", while
    // "其它虚拟" does not.
    WriteCfg("ArbitrageMarket.json", R"({"MarketCollections": {"上期所": [2000]}, "VirtualMarket": {"上期所虚拟": [9900], "其它虚拟": [9901]}})");
    AddMarket(2000, L"上海期货交易所");
    AddMarket(9900, L"上期所虚拟合约");
    AddMarket(9901, L"其它虚拟");
    AddItem(2000, L"rb2405", L"螺纹钢2405");
    AddItem(9900, L"SPrb2425", L"螺纹钢跨期25");
    AddItem(9900, L"SPrb2490", L"螺纹钢跨期90");
    // Differs from the two items above only in its ending, 13, and that keeps it out of the
    // results.
    AddItem(9900, L"SPrb2413", L"螺纹钢跨期13");
    AddItem(9900, L"SPcu2425", L"沪铜跨期25");
    AddItem(9901, L"XXrb2405", L"螺纹钢别处");
    config.Reload();
    // Three items drop out, each for another reason: the ending 13, another variety's name, and a
    // market of another collection.
    EXPECT_EQ(Names(config.GetVirtualItemsOfVariety(L"rb  螺纹钢")), (Codes { L"螺纹钢跨期25", L"螺纹钢跨期90" }));
    // Virtual items are looked up by name, not by code. The pointer is checked with ASSERT because
    // the next line follows it.
    ASSERT_NE(config.FindVirtualItem(L"沪铜跨期25"), nullptr);
    EXPECT_EQ(config.FindVirtualItem(L"沪铜跨期25")->VKCode, L"SPcu2425");
    EXPECT_EQ(config.FindVirtualItem(L"无此"), nullptr);
    // A key without two blanks names no variety part: every spread month of the collection.
    config.varietyMarket[L"上期"] = 2000;
    // The copper item comes first although it was added after the others, so the result doesn't
    // follow the order of adding. The ending 13 is still left out.
    EXPECT_EQ(Names(config.GetVirtualItemsOfVariety(L"上期")), (Codes { L"沪铜跨期25", L"螺纹钢跨期25", L"螺纹钢跨期90" }));
    // A virtual copper item exists, but no real one gave this key a market, so there is no
    // collection to search.
    EXPECT_TRUE(config.GetVirtualItemsOfVariety(L"cu  沪铜").empty());
}

TEST_F(VStockTables, ReloadAfterAnEditAddsMarketsAndKeepsThoseTakenOut)
{
    WriteCfg("ArbitrageMarket.json", R"({"MarketCollections": {"上期所": [2000]}})");
    AddMarket(2000, L"上海期货交易所");
    AddMarket(2100, L"大连商品交易所");
    AddItem(2000, L"rb2405", L"螺纹钢2405");
    AddItem(2100, L"i2405", L"铁矿石2405");
    config.Reload();
    // Market 2100 has an item in the tables but no collection yet, so its variety is missing until
    // the file names it.
    EXPECT_EQ(config.varietyKeys, std::set<std::wstring> { L"rb  螺纹钢" });
    WriteCfg("ArbitrageMarket.json", R"({"MarketCollections": {"大商所": [2100]}})");
    // Loads into the same object again: the second file adds to what the first one brought and
    // does not replace it.
    config.Reload();
    EXPECT_EQ(config.varietyKeys, (std::set<std::wstring> { L"i  铁矿石", L"rb  螺纹钢" }));
    // The file no longer mentions market 2000, yet its collection name stays, so a market taken
    // out remains until a new config is loaded.
    EXPECT_EQ(config.marketCollections.at(2000), L"上期所");
}

TEST_F(VStockTables, RelatedVarietiesAndTheComplexDefinitionsReadTheirFiles)
{
    WriteCfg("RelativeVStcok.json", R"({"rb  螺纹钢": ["i  铁矿石", "j  焦炭"]})");
    // Three shapes are taken: a text, an array holding one text, and a pair of a list and a text.
    // The number and the array of three numbers fit none of them and are passed over.
    WriteCfg("ComplexArbiMarket.json", R"({"一": "A-B", "二": ["A+B"], "三": [["rb  螺纹钢", 5], "A/B"], "四": 7, "五": [1, 2, 3]})");
    config.LoadRelativeVarieties();
    config.LoadComplexArbiMarket();
    const Json::Value related = config.GetRelatedVarieties(L"rb  螺纹钢");
    ASSERT_TRUE(related.isArray());
    EXPECT_EQ(related.size(), 2u);
    EXPECT_EQ(related[1u].asString(), L"j  焦炭");
    // The relation runs one way: the entry of "rb" names this variety, but it has no entry of its
    // own, so the answer is null.
    EXPECT_TRUE(config.GetRelatedVarieties(L"i  铁矿石").isNull());
    EXPECT_TRUE(config.GetRelativeJson().isMember(L"rb  螺纹钢"));
    EXPECT_EQ(config.complexDefs[L"一"].asString(), L"A-B");
    EXPECT_EQ(config.complexDefs[L"二"].asString(), L"A+B");
    EXPECT_EQ(config.complexDefs[L"三"].asString(), L"A/B");
    // The list of a pair is kept apart from its formula, under the same key, with both entries,
    // the number 5 included.
    EXPECT_EQ(config.complexLists[L"三"].size(), 2u);
    EXPECT_EQ(config.complexLists[L"三"][0], L"rb  螺纹钢");
    EXPECT_EQ(config.complexKeys.size(), 3u);
    // A second load of the same file must not list the keys twice.
    config.LoadComplexArbiMarket();
    EXPECT_EQ(config.complexKeys.size(), 3u);
}

TEST_F(VStockTables, BadFilesAddNothingAndNeverStopTheTables)
{
    AddMarket(2000, L"上海期货交易所");
    AddItem(2000, L"rb2405", L"螺纹钢2405");
    // This file is valid JSON with a real collection and 5 MB of padding, so it tests size alone
    // and has to load.
    std::string big = R"({"MarketCollections": {"上期所": [2000]}, "pad": ")";
    big.append(5 * 1024 * 1024, 'x');
    big += "\"}";
    // Builds an object of 100,000 keys, from k0 to k99999; the comma is left out before the first
    // one only.
    std::string many = "{";
    for (int i = 0; i < 100000; ++i) many += (i ? ",\"k" : "\"k") + std::to_string(i) + "\": [\"v\"]";
    many += "}";
    const std::pair<const char*, std::string> files[] = {
        { "empty", "" },
        { "not JSON", "{ not json" },
        { "an array", "[2000]" },
        { "wrong types", R"({"MarketCollections": [2000], "VirtualMarket": {"x": "2000", "y": [true, "a", 2000.5, null]}})" },
        { "5 MB", big },
    };
    for (const auto& [name, text] : files) {
        SCOPED_TRACE(name);
        WriteCfg("ArbitrageMarket.json", text);
        WriteCfg("ComplexArbiMarket.json", text);
        WriteCfg("RelativeVStcok.json", text);
        // A new config for each file, since loading keeps earlier entries and one case could hide
        // what the next one does.
        zrtools::VStockConfig fresh;
        fresh.Reload();
        fresh.LoadRelativeVarieties();
        // A bad file still counts as loaded; the flag tells that the quote data was there, not
        // that the file was good.
        EXPECT_TRUE(fresh.loaded);
        // In the wrong-types case neither the text "2000" nor the boolean, text, fraction and null
        // in the list is taken as a market number.
        EXPECT_TRUE(fresh.virtualMarkets.empty());
        EXPECT_EQ(fresh.GetRelatedVarieties(L"rb  螺纹钢").isNull(), true);
        // The big file still names its collection.
        EXPECT_EQ(fresh.varietyKeys.size(), std::string(name) == "5 MB" ? 1u : 0u);
    }
    WriteCfg("RelativeVStcok.json", many);
    config.LoadRelativeVarieties();
    // The last key written is asked for, so a reader that stopped partway through the file would
    // fail here.
    EXPECT_EQ(config.GetRelatedVarieties(L"k99999").size(), 1u);
}

TEST_F(VStockTables, WithoutTheQuoteDataTheTablesStayUnloadedUntilALaterCallFindsIt)
{
    WriteCfg("ArbitrageMarket.json", R"({"MarketCollections": {"上期所": [2000]}})");
    AddMarket(2000, L"上海期货交易所");
    AddItem(2000, L"rb2405", L"螺纹钢2405");
    // Takes away the quote service but leaves the file and the service's own data as they are, so
    // its registration is the only thing that changes.
    registry->CountingAPIMgr::UnregisterAPI(quotes);
    config.Reload();
    EXPECT_FALSE(config.loaded);
    // The collections stay empty too, although their file is readable: without the quote data
    // nothing is taken over in part.
    EXPECT_TRUE(config.marketCollections.empty());
    registry->CountingAPIMgr::RegisterAPI(quotes);
    // The flag was left false, and the same object loads fully now, with no reset in between.
    config.Reload();
    EXPECT_TRUE(config.loaded);
    EXPECT_EQ(config.varietyKeys.size(), 1u);
}

}  // namespace
