// The add dialog's checks and the making of a contract from an editor's legs, over the real
// quote tables and a recording virtual-contract manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VStockStage.h"
#include "sdk/util/JsonConvert.h"
#include "tools/vstock/VStockMgrBase.h"

namespace {

using Veko::Utility::Handle;
using sdktest::RecordingVStockMgr;
using vstocktest::VStockStage;
using zrtools::VStockLegEntry;
using Texts = std::vector<std::wstring>;

// An editor whose answers the test sets.
class FakeEditor : public zrtools::CVStockMgrBase {
public:
    std::wstring name { L"螺纹价差" };
    std::wstring express { L"A-B" };
    std::wstring kind { L"跨期" };
    std::wstring reverse { L"1" };
    // CollectLegs copies this list into the base's m_legs, so whatever the code under test does to
    // the collected legs, the test's own entries stay as they were set.
    std::vector<VStockLegEntry> entries;
    int collected { 0 };

    std::vector<VStockLegEntry>& CollectLegs() override
    {
        // The returned reference is to the base's m_legs, not to entries, so it stays valid as
        // long as the editor does.
        ++collected;
        m_legs = entries;
        return m_legs;
    }
    std::wstring GetVStockName() override { return name; }
    std::wstring GetExpress() override { return express; }
    std::wstring GetVStockType() override { return kind; }
    std::wstring GetReverseOpen() override { return reverse; }
};

// Direction is a flag in the entry and a number in the finished leg: sell = true arrives at the
// manager as direction 1, false as 0. Quantity stays text here, because parsing it is part of what
// is tested.
VStockLegEntry Leg(const std::wstring& code, bool sell = false, const std::wstring& quantity = L"1")
{
    VStockLegEntry entry;
    entry.CodeText = code;
    entry.Direction = sell;
    entry.QuantityText = quantity;
    return entry;
}

// The fixture trades on two clocks. Market hours are hhmm and group periods are minutes from
// midnight, and both run past 24 hours for a night session: 2100 to 3900 is 21:00 to 15:00 the
// next day, and minute 1980 is 33:00, that is 9:00 the next day.
class VStockCreation : public VStockStage {
protected:
    VStockCreation()
    {
        AddMarket(2000, L"上海期货交易所", 900, 1500);
        AddMarket(2100, L"大连商品交易所", 2100, 3900);
        AddGroup(2000, 1, { 540, 780 }, { 690, 900 });
        // Night 21:00-2:30, then 9:00-10:15 and 13:00-15:00 of the next day. Shifted by 1440
        // minutes, the periods of market 2000 (540-690, 780-900) become 1980-2130 and 2220-2340,
        // which is how the two markets can overlap.
        AddGroup(2100, 1, { 1260, 1980, 2220 }, { 1590, 2055, 2340 });
        // The period 1000-1100 touches neither 540-690 nor 780-900, so m2405, which is in this
        // group, has no common period with an rb contract.
        AddGroup(2100, 2, { 1000 }, { 1100 });
        AddItem(2000, L"rb2405", L"螺纹钢2405", 1, 1, 0);
        AddItem(2000, L"rb2409", L"螺纹钢2409", 1, 1, 0);
        // This item carries 10 and 1 where the others carry 1 and 0, so a test can tell whose
        // price values a combined contract took.
        AddItem(2100, L"i2405", L"铁矿石2405", 1, 10, 1);
        AddItem(2100, L"m2405", L"豆粕2405", 2, 1, 0);
    }
    std::vector<std::wstring> Inserted() const
    {
        std::vector<std::wstring> found;
        // One text per recorded instruction, block and stock joined by a blank, so a single
        // comparison checks the number of insertions, their target and their content.
        for (const auto& call : instructions->Named(L"InsertCustomStock"))
            found.push_back(call.params.at(L"BlockID") + L" " + call.params.at(L"Stock"));
        return found;
    }

    // The base class is constructed before this member, so Add can already register the manager
    // with the stage. The handle also lets a test read the recording after the service was
    // removed.
    Handle<RecordingVStockMgr> manager { Add<RecordingVStockMgr>() };
    FakeEditor editor;
};

TEST_F(VStockCreation, TheChecksRunInTheirOrderAndTheFirstFailingOneSpeaks)
{
    // A name counts as taken through two places: the manager lists the key and the quote tables
    // give that key its name. Both have to be set up for the second case to fail.
    manager->listed = { { 100001, L"VS000001" } };
    AddMarket(100001, L"自定义套利");
    AddItem(100001, L"VS000001", L"已有价差");
    struct Case {
        const char* name;
        std::wstring contract, express;
        std::vector<VStockLegEntry> legs;
        std::wstring box;
    };
    // Each row repairs the fault of the row before it and leaves later ones in place. The row with
    // the taken name also lacks formula and legs, yet expects one box, so a changed order of
    // checks shows up here.
    const Case cases[] = {
        { "no name", L"", L"", {}, L"提示:套利的名称不能为空！" },
        { "a name taken", L"已有价差", L"", {}, L"提示:组合名称已经存在，请重新命名！" },
        { "no formula", L"新价差", L"", {}, L"提示:套利的公式不能为空！" },
        { "no legs", L"新价差", L"A-B", {}, L"提示:请选择套利合约！" },
        { "one leg", L"新价差", L"A-B", { Leg(L"rb2405") }, L"提示:套利不能只有一个合约！" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor.name = c.contract;
        editor.express = c.express;
        editor.entries = c.legs;
        EXPECT_FALSE(zrtools::SaveVStock(editor, nullptr));
        EXPECT_EQ(Boxes(), Texts { c.box });
    }
    EXPECT_TRUE(manager->created.empty());
    // The name is compared as typed: another letter case is free.
    editor.name = L"价差ab";
    // Replacing the list drops VS000001, so the two lookups below depend on VS000002 alone.
    manager->listed = { { 100001, L"VS000002" } };
    AddItem(100001, L"VS000002", L"价差AB");
    EXPECT_FALSE(editor.IsNameUsed(L"价差ab"));
    EXPECT_TRUE(editor.IsNameUsed(L"价差AB"));
}

TEST_F(VStockCreation, ACalendarSpreadHandsTheManagerItsRecordsAndGoesIntoTheArbitrageBlock)
{
    editor.entries = { Leg(L"rb2405"), Leg(L"i2405", true, L"3") };
    // The code alone would resolve to a key with Market and Serial -1; the 7 and 9 make it visible
    // whether the editor's key was kept or looked up again.
    editor.entries[1].Stock = Veko::STKPTR(2100, L"i2405", 7, 9);
    ASSERT_TRUE(zrtools::SaveVStock(editor, nullptr));
    EXPECT_TRUE(Boxes().empty());
    ASSERT_EQ(manager->created.size(), 1u);
    const RecordingVStockMgr::Creation& made = manager->created[0];
    EXPECT_EQ(made.market.MarketID, -1);
    EXPECT_EQ(made.market.TimeZone, 8);
    // The common periods start at minute 1980 and end at 2340; 1980 / 60 = 33 and 2340 / 60 = 39,
    // written as hhmm 3300 and 3900.
    EXPECT_EQ(made.market.StartTime, 3300);
    EXPECT_EQ(made.market.EndTime, 3900);
    EXPECT_EQ(made.market.Identifier1, 10001);
    EXPECT_EQ(made.market.Status, 0);
    EXPECT_EQ(made.group.AskBidCount, 1);
    EXPECT_EQ(made.group.Flag, 0);
    // rb2405 moved to the next day gives 1980-2130 and 2220-2340. Cut with i2405's 1980-2055 and
    // 2220-2340, this leaves 1980-2055 and 2220-2340; the night period 1260-1590 has no partner
    // and drops out.
    EXPECT_EQ(made.group.TradeBegins, (std::vector<std::int32_t> { 1980, 2220 }));
    EXPECT_EQ(made.group.TradeEnds, (std::vector<std::int32_t> { 2055, 2340 }));
    EXPECT_EQ(made.item.Name, L"螺纹价差");
    EXPECT_EQ(made.item.MarketID, -1);
    // Rate 10 and one decimal are i2405's values; rb2405 was added with 1 and 0.
    EXPECT_EQ(made.item.PriceRate, 10);
    EXPECT_EQ(made.item.Deci, 1);
    EXPECT_EQ(made.item.AskBidCount, 1);
    EXPECT_EQ(made.item.MinTradeUnit, 1);
    EXPECT_EQ(made.item.PriceMovement, 1.0);
    EXPECT_EQ(made.item.ContractMultiple, 1.0);
    EXPECT_EQ(made.item.VolShowUnit, 1);
    ASSERT_EQ(made.legs.size(), 2u);
    EXPECT_EQ(made.legs[0].key, Veko::STKPTR(2000, L"rb2405"));
    EXPECT_EQ(made.legs[0].key.Market, -1);
    EXPECT_EQ(made.legs[0].direction, 0);
    EXPECT_EQ(made.legs[0].quantity, 1.0);
    // A leg the editor already knows keeps its whole key.
    EXPECT_EQ(made.legs[1].key.Market, 7);
    EXPECT_EQ(made.legs[1].key.Serial, 9);
    EXPECT_EQ(made.legs[1].direction, 1);
    EXPECT_EQ(made.legs[1].quantity, 3.0);
    // Both sides go through the same parser and writer, so the spacing of the literal does not
    // matter.
    EXPECT_EQ(JsonToFastText(made.definition), JsonToFastText(ParseJsonText(
                                                   LR"({"CalcType":0,"Express":"A-B","Type":10001,"VStockType":"跨期"})")));
    EXPECT_EQ(made.options[L"ReverseOpen"].asString(), L"1");
    EXPECT_EQ(Inserted(), Texts { LR"(CUSTOM_BLOCK_DEF_ARBI {"Market":-1,"MarketID":9000,"Serial":-1,"VKCode":"SP1"})" });
}

TEST_F(VStockCreation, TheEntriesCountNotTheUsableLegs)
{
    // Two entries pass the check against a single contract although the second has no code. It is
    // then left out, so one leg reaches the manager and the periods are rb2405's own.
    editor.entries = { Leg(L"rb2405"), Leg(L"") };
    ASSERT_TRUE(zrtools::SaveVStock(editor, nullptr));
    ASSERT_EQ(manager->created.size(), 1u);
    EXPECT_EQ(manager->created[0].legs.size(), 1u);
    EXPECT_EQ(manager->created[0].group.TradeBegins, (std::vector<std::int32_t> { 540, 780 }));
}

TEST_F(VStockCreation, LegsThatDoNotResolveOrShareNoPeriodStopWithTheirBox)
{
    struct Case {
        const char* name;
        std::vector<VStockLegEntry> legs;
        std::wstring box;
    };
    // Every row has two entries, which gets it past the check on the number of contracts and into
    // the resolving of the legs. The unknown code is quoted whole in the box, even at 300
    // characters.
    const Case cases[] = {
        { "an unknown code", { Leg(L"rb2405"), Leg(L"zz9999") }, L"错误:zz9999 不存在" },
        { "a code of 300 characters", { Leg(L"rb2405"), Leg(std::wstring(300, L'x')) }, L"错误:" + std::wstring(300, L'x') + L" 不存在" },
        { "no quantity", { Leg(L"rb2405"), Leg(L"rb2409", true, L"") }, L"错误:数量不合法" },
        { "a letter quantity", { Leg(L"rb2405"), Leg(L"rb2409", true, L"abc") }, L"错误:数量不合法" },
        { "a negative quantity", { Leg(L"rb2405", false, L"-5"), Leg(L"rb2409") }, L"错误:数量不合法" },
        { "a zero quantity", { Leg(L"rb2405"), Leg(L"rb2409", true, L"0") }, L"错误:数量不合法" },
        { "a huge quantity", { Leg(L"rb2405"), Leg(L"rb2409", true, L"99999999999") }, L"错误:数量不合法" },
        { "no common period", { Leg(L"rb2405"), Leg(L"m2405") }, L"错误:合成品种交易时段错误！" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor.entries = c.legs;
        EXPECT_FALSE(zrtools::SaveVStock(editor, nullptr));
        EXPECT_EQ(Boxes(), Texts { c.box });
    }
    // A bad second leg also stops the first one: the manager is not called with a partial
    // contract.
    EXPECT_TRUE(manager->created.empty());
    EXPECT_TRUE(Inserted().empty());
}

TEST_F(VStockCreation, ALegWithoutItsItemAddsNoPeriodsAndDisjointHoursStillCreate)
{
    // An entry's own key is taken as it is: one the tables hold no item for.
    editor.entries = { Leg(L"rb2405"), Leg(L"i2405") };
    // The entry still says rb2405, but its own key wins over the code text. No item means no
    // periods from this leg, and i2405's three periods pass through uncut.
    editor.entries[0].Stock = Veko::STKPTR(2000, L"rb2499", -1, -1);
    ASSERT_TRUE(zrtools::SaveVStock(editor, nullptr));
    ASSERT_EQ(manager->created.size(), 1u);
    // Only i2405's periods; the market hours 900-1500 and 2100-3900 never met.
    EXPECT_EQ(manager->created[0].group.TradeBegins, (std::vector<std::int32_t> { 1260, 1980, 2220 }));
    // Now neither key has an item, so no period is left at all and creation stops before the
    // manager; the count below stays at the one from the first half.
    editor.entries[1].Stock = Veko::STKPTR(2100, L"i2499", -1, -1);
    EXPECT_FALSE(editor.CreateVStock(editor.entries));
    EXPECT_EQ(Boxes(), Texts { L"错误:合成品种交易时段错误！" });
    EXPECT_EQ(manager->created.size(), 1u);
}

TEST_F(VStockCreation, AManagerThatMakesNothingStillCountsAsDone)
{
    // The call is still recorded when the manager refuses. The save answers true all the same, but
    // without a key nothing is put into the block.
    manager->refuse = true;
    editor.entries = { Leg(L"rb2405"), Leg(L"rb2409", true) };
    EXPECT_TRUE(zrtools::SaveVStock(editor, nullptr));
    EXPECT_EQ(manager->created.size(), 1u);
    EXPECT_TRUE(Inserted().empty());
}

TEST_F(VStockCreation, WithoutTheManagerTheDialogSaysSoAndNamesAreFree)
{
    Remove(manager);
    // The removed manager would report this contract, whose table name is the one asked for, so
    // the false below comes from the missing service and not from an empty list.
    manager->listed = { { 2000, L"rb2405" } };
    EXPECT_FALSE(editor.IsNameUsed(L"螺纹钢2405"));
    editor.entries = { Leg(L"rb2405"), Leg(L"rb2409", true) };
    EXPECT_FALSE(zrtools::SaveVStock(editor, nullptr));
    EXPECT_EQ(Boxes(), Texts { L"错误:套利合约服务不可用！" });
    EXPECT_TRUE(manager->created.empty());
}

TEST_F(VStockCreation, CodesAreFoundInTheFirstMarketThatKnowsThem)
{
    // The same code now exists in 2000 and 2200; the answer has to stay 2000.
    AddMarket(2200, L"郑州商品交易所");
    AddItem(2200, L"rb2405", L"另一个");
    EXPECT_EQ(zrtools::FindCodeMarket(L"rb2405"), 2000);
    EXPECT_EQ(zrtools::FindCodeMarket(L"i2405"), 2100);
    // The two lookups report a miss differently: the market search gives 0, the resolved key gives
    // -1 in all its numbers and an empty code.
    EXPECT_EQ(zrtools::FindCodeMarket(L"zz"), 0);
    EXPECT_EQ(zrtools::ResolveCodeText(L"i2405"), Veko::STKPTR(2100, L"i2405"));
    const Veko::STKPTR none = zrtools::ResolveCodeText(L"zz");
    EXPECT_EQ(none.MarketID, -1);
    EXPECT_EQ(none.Market, -1);
    EXPECT_EQ(none.Serial, -1);
    EXPECT_TRUE(none.VKCode.empty());
}

TEST(VStockCodeText, TheCodeIsTakenFromBetweenTheParentheses)
{
    // The code runs from the first opening to the last closing parenthesis, hence "b)c". A missing
    // or earlier closing one gives nothing. The length limit concerns the code, not the text: 300
    // characters between the parentheses give nothing, while 100 of them in a text of 302 are
    // found.
    const std::pair<std::wstring, std::wstring> cases[] = {
        { L"螺纹钢2405(rb2405)", L"rb2405" },
        { L"a(b)c)d", L"b)c" },
        { L"(", L"" },
        { L"no parenthesis", L"" },
        { L"x(rb2405", L"" },
        { L")(", L"" },
        { L"(" + std::wstring(198, L'y') + L")", std::wstring(198, L'y') },
        { L"(" + std::wstring(300, L'y') + L")", L"" },
        { L"(" + std::wstring(100, L'y') + L")" + std::wstring(200, L'z'), std::wstring(100, L'y') },
    };
    for (const auto& [text, code] : cases) {
        SCOPED_TRACE(text.size());
        EXPECT_EQ(zrtools::ExtractParenCode(text), code);
    }
}

}  // namespace
