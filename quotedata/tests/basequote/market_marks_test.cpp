/*
 * Checks the marks laid on a market table: leading indices, short names and main contracts, as
 * well as the reset of the table. Settings come from ini files in a scratch Cfg folder, from a
 * container that replaces the global one for the test, or from a callback that supplies a stock's
 * base data. The leading index list is read once and kept in the container as a data unit, so the
 * order of writing the file and asking matters.
 */
#include <gtest/gtest.h>

#include <map>

#include "../../../sdk/tests/kernel/FakeContainer.h"
#include "../blocks/BlockFixtures.h"
#include "basequote/MarketMarks.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/kernel/ContainerAccess.h"

using namespace Veko;
using namespace Veko::BaseQuote;
using blocktest::AddItem;
using blocktest::AddMarket;

namespace {

// Keeps what is registered, as the container's named registry does.
using kerneltest::Handle;
using kerneltest::Shared;

class RegistryContainer : public kerneltest::FakeContainer {
public:
    std::int32_t RegisterService(std::wstring&& name, Handle<Shared> service) override
    {
        // Registering under a name in use replaces the earlier object, which the test with a
        // foreign object relies on.
        objects[name] = service;
        return 1;
    }
    std::int32_t RegisterService(const std::wstring& name, Handle<Shared> service) override
    {
        objects[name] = service;
        return 1;
    }
    void UnregisterService(const std::wstring& name) override { objects.erase(name); }
    Handle<Shared> GetService(const std::wstring& name) override
    {
        const auto found = objects.find(name);
        return found == objects.end() ? Handle<Shared>() : found->second;
    }

    std::map<std::wstring, Handle<Shared>> objects;
};

class MarketMarksTest : public blocktest::BlockTest {
protected:
    void SetUp() override
    {
        BlockTest::SetUp();
        // The code under test reaches the container through this global, so the previous pointer
        // is kept and TearDown puts it back.
        m_previous = Kernel::g_container.exchange(m_container.get());
    }
    void TearDown() override
    {
        Kernel::g_container = m_previous;
        BlockTest::TearDown();
    }
    void WriteCfg(const std::string& name, const std::wstring& text) const
    {
        WriteBytes(m_root / "Cfg" / name, platform::WideToGbk(text));
    }
    Json::Value Settings()
    {
        // The cast gives an empty handle when nothing, or an object of another type, is stored
        // under the name; the result is then a null value.
        const auto unit = Utility::Handle<Utility::JsonDataUnit>::DynamicCast(m_container->GetService(LeadingIndexUnitName));
        return unit ? unit->GetData() : Json::Value();
    }
    // Items are numbered in the order they were added. The market and the index must exist, as
    // neither is checked, and the reference points into the table, so writing to it changes the
    // record.
    BaseItemData& Item(int marketId, int index) { return m_table.FindMarket(marketId)->GetItem(index)->Data; }

    Utility::Handle<RegistryContainer> m_container { new RegistryContainer() };
    Interface::ContainerI* m_previous { nullptr };
};

}  // namespace

TEST_F(MarketMarksTest, LeadingIndicesComeFromTheCfgFolder)
{
    // Five entries, of which two survive: the third field of "first" is ignored, while "lone" has
    // no code, "long" has a code of 2050 characters and "empty" has no value.
    WriteCfg("spconfig.ini", L"[LXIDX]\r\nfirst=1000,000001,extra\r\nlone=1000\r\nlong=1000," +
                                 std::wstring(2050, L'9') + L"\r\nempty=\r\nlast=1001,ab\r\n");
    // Market and code must both match, and the case of the code does not matter: "ab" is found as
    // "AB" in market 1001 but not in 1000.
    const struct {
        int market;
        const wchar_t* code;
        bool expected;
    } cases[] = {
        { 1000, L"000001", true }, { 1001, L"000001", false }, { 1000, L"1000", false },
        { 1001, L"AB", true },     { 1001, L"ab", true },      { 1000, L"ab", false },
    };
    for (const auto& c : cases) EXPECT_EQ(IsLeadingIndexStock(STKPTR(c.market, c.code)), c.expected) << c.code;
    const Json::Value settings = Settings();
    EXPECT_TRUE(settings[L"Valid"].asBool());
    ASSERT_EQ(settings[L"Stocks"].size(), 2u);
    EXPECT_EQ(settings[L"Stocks"][0][L"Market"].asInt(), -1);
}

TEST_F(MarketMarksTest, MissingLeadingIndexFileIsReadOnce)
{
    EXPECT_FALSE(IsLeadingIndexStock(STKPTR(1000, L"000001")));
    Json::Value settings = Settings();
    // A missing file still counts as read: the unit is marked valid and has no stocks.
    EXPECT_TRUE(settings[L"Valid"].asBool());
    EXPECT_TRUE(settings[L"Stocks"].isNull());

    WriteCfg("spconfig.ini", L"[LXIDX]\r\na=1000,000001\r\n");
    // The file exists by now, but the valid unit in the container answers and the file is not
    // looked at.
    EXPECT_FALSE(IsLeadingIndexStock(STKPTR(1000, L"000001")));

    // Clearing Valid makes the next call read the file again.
    settings[L"Valid"] = false;
    Utility::Handle<Utility::JsonDataUnit>::DynamicCast(m_container->GetService(LeadingIndexUnitName))->SetData(settings);
    EXPECT_TRUE(IsLeadingIndexStock(STKPTR(1000, L"000001")));
}

TEST_F(MarketMarksTest, ForeignObjectUnderTheNameIsReplaced)
{
    // Any shared object that is not a data unit would do here. The look-up has to put its own unit
    // in its place, or Settings would return null.
    m_container->objects[LeadingIndexUnitName] = Utility::Handle<Utility::Shared>(new RegistryContainer());
    WriteCfg("spconfig.ini", L"[LXIDX]\r\na=1000,000001\r\n");
    EXPECT_TRUE(IsLeadingIndexStock(STKPTR(1000, L"000001")));
    EXPECT_TRUE(Settings()[L"Valid"].asBool());
}

TEST_F(MarketMarksTest, ShortNamesReplaceOneBeginningPerItem)
{
    AddMarket(m_table, 2000, L"上期所", L"SHFE");
    AddMarket(m_table, 2001, L"大商所", L"DCE");
    const std::vector<std::wstring> names = { L"上海期货铜", L"上海铝", L"铜上海" };
    for (std::size_t i = 0; i < names.size(); ++i) {
        AddItem(m_table, 2000, L"C" + std::to_wstring(i), 1);
        Item(2000, static_cast<int>(i)).Name = names[i];
    }
    AddItem(m_table, 2001, L"X", 1);
    // The same name as in the first market, but the file has no [DCE] section, so it must stay
    // unchanged. Sections are matched by market code.
    Item(2001, 0).Name = L"上海期货铜";
    WriteCfg("ShortName.ini", L"[SHFE]\r\n上海期货=沪\r\n上海=申\r\n[NONE]\r\n上海=x\r\n");

    LoadShortNames(m_table);

    // The name takes the first key that matches in the section object's member order.
    const Json::Value::Members order = [] {
        Json::Value keys(Json::objectValue);
        keys[L"上海期货"] = 1;
        keys[L"上海"] = 1;
        return keys.getMemberNames();
    }();
    // Both keys fit this name and only one is applied. With the longer key first the result is 沪铜;
    // with the shorter one first, only 上海 is replaced, leaving 申期货铜.
    EXPECT_EQ(Item(2000, 0).Name, order.front() == L"上海期货" ? L"沪铜" : L"申期货铜");
    EXPECT_EQ(Item(2000, 1).Name, L"申铝");
    // The key stands at the end of this name, and only a beginning is replaced.
    EXPECT_EQ(Item(2000, 2).Name, L"铜上海");
    EXPECT_EQ(Item(2001, 0).Name, L"上海期货铜");
}

TEST_F(MarketMarksTest, MainContractsMarkedFromFuturesBaseData)
{
    AddMarket(m_table, 2000, L"上期所", L"SHFE");
    for (const wchar_t* code : { L"CU1", L"CU2", L"CU3", L"CU4" }) AddItem(m_table, 2000, code, 1);
    // CU3 and CU4 start with a mark of 1, so a kept mark can be told from a rewritten one.
    Item(2000, 2).MainContractMark = 1;
    Item(2000, 3).MainContractMark = 1;
    std::map<std::wstring, Json::Value> baseData;
    baseData[L"CU1"][L"2005"] = 77;
    baseData[L"CU2"][L"2005"] = 78;
    baseData[L"CU4"][L"2005"] = L"M";
    const auto source = [&](const STKPTR& stock) {
        // Base data is filed under upper-case codes, so the stock passed as "cu1" finds the entry
        // of CU1.
        const auto found = baseData.find(UpperCode(stock.VKCode));
        return found == baseData.end() ? Json::Value() : found->second;
    };

    // The last stock has base data through its code, but market 2999 is not in the table, so it
    // must be skipped.
    MarkMainContracts({ STKPTR(2000, L"cu1"), STKPTR(2000, L"CU2"), STKPTR(2000, L"CU3"), STKPTR(2000, L"CU4"),
                        STKPTR(2999, L"CU1") },
                      source, m_table);
    EXPECT_EQ(Item(2000, 0).MainContractMark, 1);
    EXPECT_EQ(Item(2000, 1).MainContractMark, 2);
    EXPECT_EQ(Item(2000, 2).MainContractMark, 1);  // no base data: kept
    EXPECT_EQ(Item(2000, 3).MainContractMark, 2);  // not an integer
}

TEST_F(MarketMarksTest, MarksClearedInDomesticFuturesMarkets)
{
    for (const int id : { 2000, 2301, 2501 }) {
        AddMarket(m_table, id, L"m", L"M" + std::to_wstring(id));
        AddItem(m_table, id, L"A", 1);
        Item(id, 0).MainContractMark = 1;
    }
    ClearMainContractMarks(m_table);
    EXPECT_EQ(Item(2000, 0).MainContractMark, 0);
    // Without a configured list, 2000 and 2501 count as domestic futures markets and 2301 does
    // not.
    EXPECT_EQ(Item(2301, 0).MainContractMark, 1);
    EXPECT_EQ(Item(2501, 0).MainContractMark, 0);

    Item(2000, 0).MainContractMark = 1;
    Json::Value list(Json::arrayValue);
    list.append(2301);
    // A list in the container takes the place of the built-in choice and is not added to it: now
    // 2301 is cleared and 2000 keeps its mark.
    m_container->tree[L"jpath://KRLP/Veko/Quote/Common/MarketCollections/国内期货"] = list;
    ClearMainContractMarks(m_table);
    EXPECT_EQ(Item(2000, 0).MainContractMark, 1);
    EXPECT_EQ(Item(2301, 0).MainContractMark, 0);
}

TEST_F(MarketMarksTest, ResetMarketsKeepsTheInformationResume)
{
    AddMarket(m_table, 1000, L"上海", L"SH");
    m_table.Info[L"1000"] = 5;
    ResetMarkets(m_table);
    EXPECT_EQ(m_table.GetMarketCount(), 0);
    // The look-ups by code and by number must be emptied along with the list, or they would still
    // lead to removed markets.
    EXPECT_EQ(m_table.FindMarketWithCode(L"SH"), nullptr);
    EXPECT_EQ(m_table.FindMarket(1000), nullptr);
    EXPECT_EQ(m_table.Info[L"1000"].asInt(), 5);
}

TEST_F(MarketMarksTest, MainContractBlockMembersAreMarked)
{
    AddMarket(m_table, 2000, L"上期所", L"SHFE");
    AddItem(m_table, 2000, L"CU1", 1);
    AddItem(m_table, 2000, L"CU2", 1);
    Json::Value main(Json::objectValue);
    main[L"2005"] = 77;
    // Every stock gets the same base data, so only membership in the block can make a difference
    // between CU1 and CU2.
    const auto source = [&](const STKPTR&) { return main; };

    BuildMainContractsBlock(m_store, source, m_table);  // no block yet
    EXPECT_EQ(Item(2000, 0).MainContractMark, 0);

    m_store.GetOrCreateBlock(L"Special_1000")->AddStock(STKPTR(2000, L"CU2"));
    BuildMainContractsBlock(m_store, source, m_table);
    // CU1 has the same base data as CU2 but is not in the block, so it stays unmarked.
    EXPECT_EQ(Item(2000, 0).MainContractMark, 0);
    EXPECT_EQ(Item(2000, 1).MainContractMark, 1);
}
