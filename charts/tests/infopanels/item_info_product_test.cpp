// What an item record gives the item information panel: reference indices, the product key and
// unit conversion of a foreign contract, the bottom tabs by group flag, the price format and the
// "UnitConversion" the charts of the window read.
#include <gtest/gtest.h>

#include <limits>

#include "InfoPanelKit.h"
#include "charts/common/MemDC.h"
#include "controls/CustomTab.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace item_info_product_test {

namespace hl = platform::headless;
using infopaneltest::OwnedPanel;
using infopaneltest::PanelStage;
using Veko::STKPTR;

// Each test seeds the stub services in stage first and then calls Apply, because the panel looks
// the record up while it takes the key. The checks read the panel's own fields afterwards.
// GoogleTest builds a new fixture per test, so nothing carries over between tests.
class ItemInfoProduct : public testing::Test {
protected:
    ItemInfoProduct()
    {
        // Every reference index must be known to the quote service before the first Apply, since
        // unknown ones are dropped. The expected counts of 9, 8 and 7 below all start from this
        // full list.
        for (const wchar_t* code : CItemInfoGraph::ReferenceIndexCodes) stage.quotes->Add(STKPTR(1000, code), 10);
    }
    void Apply(const STKPTR& key) { owned.panel->SetStockKey(key, true); }
    // Reads the names back from the tab control itself, left to right, so a check covers both the
    // choice of tabs and their order.
    std::vector<std::wstring> Tabs()
    {
        std::vector<std::wstring> names;
        CCustomTab& tab = *owned.panel->tab;
        for (int i = 0; i < tab.GetTabSheetCount(); ++i) {
            std::wstring name;
            tab.GetTabSheetName(i, name);
            names.push_back(name);
        }
        return names;
    }
    void ConversionEntry(const wchar_t* product, const Json::Value& rate)
    {
        Json::Value entry(Json::objectValue);
        entry[L"ConversionRate"] = rate;
        entry[L"LocalUnit"] = L"元/桶";
        entry[L"ForeignUnit"] = L"美元/桶";
        entry[L"ConversionDeci"] = 2;
        // The table is read, extended and written back whole, so entries of other products survive
        // a second call while the same product is replaced. The empty object serves the first
        // call, when no table exists yet.
        Json::Value table = stage.container->GetJPathValue(UnitTable, Json::Value(Json::objectValue));
        table[product] = entry;
        stage.container->SetJPathValue(UnitTable, table);
    }

    static constexpr const wchar_t* UnitTable = L"jpath://KRLT/Veko/System/Quote/UnitConversion";
    PanelStage stage;
    // Must stay declared after stage: the panel is built from it, and members are destroyed in
    // reverse order, so the panel goes first.
    OwnedPanel owned { stage };
};

TEST_F(ItemInfoProduct, ReferenceIndicesLeaveOutOnlyTheIndexItselfInMarket1000)
{
    // Same code as an index of market 1000 but in another market, so leaving out by code alone
    // would give 8 instead of 9 further down.
    stage.quotes->Add(STKPTR(3000, L"000016"), 10);
    Apply(STKPTR(1000, L"000016"));
    EXPECT_EQ(owned.panel->referenceIndices.size(), 8u);
    for (const Veko::BaseItemData& index : owned.panel->referenceIndices) EXPECT_NE(index.VKCode, L"000016");
    EXPECT_EQ(owned.panel->category, 5);

    Apply(STKPTR(3000, L"000016"));
    ASSERT_EQ(owned.panel->referenceIndices.size(), 9u);
    EXPECT_EQ(owned.panel->referenceIndices.front().VKCode, L"000001");
    EXPECT_EQ(owned.panel->referenceIndices.back().VKCode, L"000300");

    // An index the quote tables do not know is left out.
    stage.quotes->items.erase(STKPTR(1000, L"000300"));
    Apply(STKPTR(1000, L"000001"));
    // Nine codes, less the erased 000300 and less 000001, which is the panel's own stock, leaves
    // 7.
    EXPECT_EQ(owned.panel->referenceIndices.size(), 7u);
}

TEST_F(ItemInfoProduct, AnIndexSubscribesItsReferenceIndicesButNotItself)
{
    Apply(STKPTR(1000, L"000300"));
    const std::set<STKPTR> stocks = owned.panel->subscriber->GetStocks();
    // Eight other indices plus the panel's own stock make 9; the own key is in the set as the
    // shown instrument.
    EXPECT_EQ(stocks.size(), 9u);
    EXPECT_EQ(stocks.count(STKPTR(1000, L"000300")), 1u);
    EXPECT_EQ(stocks.count(STKPTR(1000, L"000001")), 1u);
}

TEST_F(ItemInfoProduct, ProductKeyOfAForeignContract)
{
    struct Case {
        const char* name;
        const wchar_t* code;
        const wchar_t* field2004;  // null: no "ProductInfo" answer
        const wchar_t* entryKey;   // where the conversion entry lies
    };
    const Case cases[] = {
        { "no 2004: the variety of the code", L"CL2405", L"", L"CL" },
        { "no answer at all", L"SI2407", nullptr, L"SI" },
        { "2004 names it", L"HGZ4", L"HG", L"HG" },
        { "no digit after the first letter: the whole code", L"XAUUSD", nullptr, L"XAUUSD" },
    };
    for (const Case& c : cases) {
        const STKPTR key(5000, c.code);
        stage.quotes->Add(key, 130, 2);
        if (c.field2004) {
            Json::Value info(Json::objectValue);
            // An empty string stands for an answer that arrives without field 2004, which differs
            // from the null case, where no answer is stored at all.
            if (*c.field2004) info[L"2004"] = c.field2004;
            else info[L"2003"] = L"other";
            stage.quotes->productInfo[key.ToText()] = info;
        }
        // Entries pile up over the loop, so each case needs its own product key. For HGZ4, cutting
        // the code at its first digit would give HGZ, which has no entry; only the 2004 value HG
        // finds the rate.
        ConversionEntry(c.entryKey, 7.25);
        owned.panel->unitConversion = true;
        // Not drawn here: the unit box's next paint would take the flag.
        owned.panel->memBitmap->Resize(HDC(), 0, 0);
        Apply(key);
        EXPECT_EQ(owned.panel->category, 9) << c.name;
        EXPECT_DOUBLE_EQ(owned.panel->conversionRate, 7.25) << c.name;
        EXPECT_EQ(owned.panel->conversionDecimals, 2) << c.name;
        EXPECT_EQ(owned.panel->localUnit, L"元/桶") << c.name;
        EXPECT_TRUE(owned.panel->unitConversion) << c.name;
        EXPECT_DOUBLE_EQ(owned.panel->priceFactor, 7.25) << c.name;
        EXPECT_EQ(owned.panel->priceFormat, L"%.2f") << c.name;
        EXPECT_TRUE(owned.panel->productInfoApplied) << c.name;
        EXPECT_TRUE(owned.transient->GetData()[L"UnitConversion"].asBool()) << c.name;
    }
}

TEST_F(ItemInfoProduct, UnusableOrMissingConversionSwitchesConversionOff)
{
    const STKPTR crude(5000, L"CL2405");
    stage.quotes->Add(crude, 131, 2);
    // Zero, negative and infinite rates cannot scale a price, so each must leave the factor at 1.
    const Json::Value rates[] = { Json::Value(0.0), Json::Value(-3.0),
                                  Json::Value(std::numeric_limits<double>::infinity()) };
    for (const Json::Value& rate : rates) {
        ConversionEntry(L"CL", rate);
        // Set again in each round because the round before has switched it off; otherwise the
        // check would pass without testing anything.
        owned.panel->unitConversion = true;
        Apply(crude);
        EXPECT_FALSE(owned.panel->unitConversion) << rate.toStyledString();
        EXPECT_DOUBLE_EQ(owned.panel->conversionRate, 1.0);
        EXPECT_EQ(owned.panel->conversionDecimals, 1);
        EXPECT_DOUBLE_EQ(owned.panel->priceFactor, 1.0);
        // The two decimals come from the item added above, not from conversionDecimals, which has
        // fallen back to 1.
        EXPECT_EQ(owned.panel->priceFormat, L"%.2f");
        EXPECT_FALSE(owned.transient->GetData()[L"UnitConversion"].asBool());
    }
    // Replaces the whole table with an empty object, so the lookup of CL now finds no entry rather
    // than a bad rate.
    stage.container->SetJPathValue(UnitTable, Json::Value(Json::objectValue));
    owned.panel->unitConversion = true;
    Apply(crude);
    EXPECT_FALSE(owned.panel->unitConversion) << "no entry";
    EXPECT_EQ(owned.panel->localUnit, L"");
}

TEST_F(ItemInfoProduct, ConversionDoesNotOutliveAContractOfAnotherCategory)
{
    const STKPTR rb(2000, L"rb2701");
    stage.quotes->Add(rb, 100, -1);
    // Stands for a flag left on by a foreign contract shown earlier; flag 100 has no conversion,
    // so Apply must clear it.
    owned.panel->unitConversion = true;
    Apply(rb);
    EXPECT_FALSE(owned.panel->unitConversion);
    EXPECT_FALSE(owned.panel->productInfoApplied);
    EXPECT_EQ(owned.panel->priceFormat, L"%d") << "negative decimals";
    EXPECT_EQ(owned.panel->seriesRequests.back(), L"PartTick");
}

TEST_F(ItemInfoProduct, BottomTabsByGroupFlag)
{
    struct Case {
        int flag;
        bool isVirtual;
        std::vector<std::wstring> tabs;
    };
    // The pairs for 202 and 110 differ only in being virtual, which removes "资" and leaves the
    // other tabs in place.
    const Case cases[] = {
        { 211, false, { L"笔", L"委" } }, { 202, false, { L"笔", L"资" } }, { 202, true, { L"笔" } },
        { 110, true, { L"笔", L"委" } },  { 110, false, { L"笔", L"委", L"资" } }, { 20, false, { L"笔" } },
    };
    ASSERT_TRUE(owned.panel->tab->GetSafeHwnd());
    int n = 0;
    for (const Case& c : cases) {
        // A new code for each case, x1 to x6, because virtuals->contracts is never emptied: a
        // reused key would stay virtual in later cases.
        const STKPTR key(2000, L"x" + std::to_wstring(++n));
        stage.quotes->Add(key, c.flag);
        if (c.isVirtual) stage.virtuals->contracts.insert(key);
        Apply(key);
        EXPECT_EQ(Tabs(), c.tabs) << c.flag << (c.isVirtual ? " virtual" : "");
        EXPECT_EQ(owned.panel->virtualContract, c.isVirtual ? 1 : 0);
        EXPECT_EQ(owned.panel->groupFlag, c.flag);
    }
}

TEST_F(ItemInfoProduct, APreviousTabThatNoLongerExistsFallsBackToTheFirst)
{
    const STKPTR option(2000, L"m2701-C-3000");
    const STKPTR stock(1000, L"600000");
    stage.quotes->Add(option, 110);
    stage.quotes->Add(stock, 20);
    Apply(option);
    // Index 2 is "资", the third tab of flag 110. The stock's flag 20 leaves one tab, so both this
    // index and the name set below become invalid.
    owned.panel->tab->SetActiveTabSheet(2, CCustomTab::ActiveKeepSub);
    owned.panel->bottomTab = L"资";
    Apply(stock);
    EXPECT_EQ(owned.panel->bottomTab, L"笔");
    EXPECT_EQ(owned.panel->tab->GetActiveTabSheet(), 0);
}

TEST_F(ItemInfoProduct, AHiddenPanelOnlyTakesTheRecord)
{
    const STKPTR rb(2000, L"rb2701");
    stage.quotes->Add(rb, 100);
    // Must come before Apply. The key is then stored, but category stays 0 and no quotes are
    // subscribed.
    owned.panel->SetVisible(false);
    Apply(rb);
    EXPECT_EQ(owned.panel->stock.ToText(), L"(2000,rb2701)");
    EXPECT_EQ(owned.panel->category, 0);
    EXPECT_TRUE(owned.panel->subscriber->GetStocks().empty());
}

}  // namespace item_info_product_test
