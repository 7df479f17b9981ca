/*
 * Follows a code from the caller's spelling to the key of an item, through the steps that lookup
 * can take. A direct match on quote code or trade code needs no options; aliases, short-code rules
 * and server-side virtual instruments are switched on by a JSON options value. Most tests compare
 * the found key as one line of text over a small set of items in two markets. The later tests turn
 * to look-ups without a market, fallback keys and reading item records through outdated keys.
 */
#include <functional>
#include <optional>

#include "QuoteTablesFixture.h"
#include "sdk/json/reader.h"

using namespace qtest;

namespace {

// A text that does not parse marks the test as failed but does not stop it, and the value is
// returned as it is.
Json::Value Parse(const wchar_t* text)
{
    Json::Value value;
    Json::Reader reader;
    EXPECT_TRUE(reader.parse(std::wstring(text), value)) << text;
    return value;
}

class StockLookupTest : public QuoteTablesTest {
protected:
    void SetUp() override
    {
        // The expected keys below rely on this order: 2200 is at position 0 and 2300 at 1, and the
        // items count from 0 within their market. TA605 and IF00 have no trade code, and IF1603
        // has IF03.
        Market(2200, L"CZCE");
        Market(2300, L"CFFEX");
        Item(2200, L"SR601", L"SR601", L"白糖601");
        Item(2200, L"TA605", L"", L"PTA605");
        Item(2300, L"IF00", L"", L"沪深主力");
        Item(2300, L"IF1603", L"IF03", L"沪深1603");
        Item(2300, L"沪深300", L"", L"指数");
    }

    // Gives market id, code, market position and serial, or "null" when nothing was found.
    std::wstring Found(int marketId, const std::wstring& code, const Json::Value& options = Json::Value())
    {
        const auto key = lookup.FindStock(marketId, code, options);
        return key ? std::to_wstring(key->MarketID) + L"," + key->VKCode + L"," + std::to_wstring(key->Market) + L"," +
                         std::to_wstring(key->Serial)
                   : L"null";
    }
};

}  // namespace

TEST_F(StockLookupTest, CodesAreFoundInAnyLetterCaseAndByTradeCode)
{
    // The key carries the stored spelling IF1603, not the one asked for.
    EXPECT_EQ(Found(2300, L"if1603"), L"2300,IF1603,1,1");
    // IF03 is the trade code; the key still names the quote code.
    EXPECT_EQ(Found(2300, L"If03"), L"2300,IF1603,1,1");
    EXPECT_EQ(Found(2300, L"沪深300"), L"2300,沪深300,1,2");
    EXPECT_EQ(Found(2300, L"IF1604"), L"null");
    EXPECT_EQ(Found(2200, L"IF1603"), L"null");
    EXPECT_EQ(Found(9999, L"IF1603"), L"null");
    EXPECT_EQ(Found(2300, std::wstring(10000, L'I')), L"null");
    // Some items have an empty trade code, but an empty code must not find them.
    EXPECT_EQ(Found(2300, L""), L"null");
}

TEST_F(StockLookupTest, HardMapAliasesWorkBothWaysAndCompareTheNameWithTheCodeAsGiven)
{
    // With 2200 gone, 2300 moves to position 0 and the new 2400 takes 1, which explains the
    // positions expected below.
    markets.RemoveMarket(2200);
    Market(2400, L"INE");
    Item(2400, L"SC00");
    Item(2400, L"SC2403");
    // An alias is followed from name to value, IF to IF00, and from value to name, MAIN to sc2403,
    // which then finds SC2403 in any letter case. The alias text itself must match exactly, so
    // "if" finds nothing. Entries that are not strings, such as the 5, are passed over.
    const Json::Value options = Parse(LR"({"HardMap": {"IF": "IF00", "sc2403": "MAIN", "X": 5}})");
    EXPECT_EQ(Found(2300, L"IF", options), L"2300,IF00,0,0");
    EXPECT_EQ(Found(2300, L"if", options), L"null");
    EXPECT_EQ(Found(2300, L"IF", Json::Value()), L"null");
    EXPECT_EQ(Found(2400, L"MAIN", options), L"2400,SC2403,1,1");
    EXPECT_EQ(Found(2400, L"X", options), L"null");
    // Options of the wrong shape, an array where an object belongs, count as no aliases.
    EXPECT_EQ(Found(2300, L"IF", Parse(LR"({"HardMap": ["IF", "IF00"]})")), L"null");
    EXPECT_EQ(Found(2300, L"IF", Parse(LR"(["HardMap"])")), L"null");
}

TEST_F(StockLookupTest, ShortCodesAreProbedOnlyWithAnArrayOfRules)
{
    // Probing needs the flag to be a real true and the rules to be an array. Elements that are not
    // numbers are skipped, while 1.0 counts as rule 1. Rules 1 and 3 both turn SR1601 into SR601;
    // rule 2 would need two characters of difference, and rule 4 gives SR01.
    const struct {
        const wchar_t* options;
        const wchar_t* found;
    } cases[] = {
        { LR"({"ShortCodeProbably": true, "ShortCodeMapType": [1]})", L"2200,SR601,0,0" },
        { LR"({"ShortCodeProbably": true, "ShortCodeMapType": [4, 1.0]})", L"2200,SR601,0,0" },
        { LR"({"ShortCodeProbably": true, "ShortCodeMapType": ["x", null, {}, 1]})", L"2200,SR601,0,0" },
        { LR"({"ShortCodeProbably": true, "ShortCodeMapType": ["x"]})", L"null" },
        { LR"({"ShortCodeProbably": true, "ShortCodeMapType": 1})", L"null" },
        { LR"({"ShortCodeProbably": true, "ShortCodeMapType": []})", L"null" },
        { LR"({"ShortCodeProbably": 1, "ShortCodeMapType": [1]})", L"null" },
        { LR"({"ShortCodeMapType": [1]})", L"null" },
        { LR"({"ShortCodeProbably": true, "ShortCodeMapType": [2, 4]})", L"null" },
        { LR"({"ShortCodeProbably": true, "ShortCodeMapType": [2, 3]})", L"2200,SR601,0,0" },
    };
    for (const auto& c : cases) EXPECT_EQ(Found(2200, L"sr1601", Parse(c.options)), c.found) << c.options;
}

TEST_F(StockLookupTest, TheProbeComparesTradeCodesNotQuoteCodes)
{
    const Json::Value options = Parse(LR"({"ShortCodeProbably": true, "ShortCodeMapType": [3]})");
    // TA605 has no trade code; IF1603's trade code IF03 is not IF1603's short form by rule 3.
    EXPECT_EQ(Found(2200, L"TA1605", options), L"null");
    // Rule 3 would make IF603 of the quote code IF1603, but the probe compares with IF03.
    EXPECT_EQ(Found(2300, L"IF603", options), L"null");
    // Rule 4 shortens IF2603 to IF03, which is the trade code of IF1603. The digits cut away are
    // not compared, so a different contract can be the answer.
    EXPECT_EQ(Found(2300, L"IF2603", Parse(LR"({"ShortCodeProbably": true, "ShortCodeMapType": [4]})")),
              L"2300,IF1603,1,1");

    // Items are probed in position order.
    Item(2200, L"SR601B", L"SR601");
    // SR601B carries the same trade code but was added later, so the first item wins.
    EXPECT_EQ(Found(2200, L"SR1601", Parse(LR"({"ShortCodeProbably": true, "ShortCodeMapType": [1]})")),
              L"2200,SR601,0,0");
}

TEST_F(StockLookupTest, TheVirtualInstrumentStepRunsWithoutTheTableLock)
{
    struct Lookups : VirtualStockLookups {
        Json::Value GetExtData(const DataKey&, int) override
        {
            // Runs in the middle of the look-up and records whether another thread could take the
            // table lock at that moment.
            tableFree = tableFreeForOthers();
            return {};
        }
        std::optional<STKPTR> FindStock(int, const std::wstring&) override { return std::nullopt; }
        std::function<bool()> tableFreeForOthers;
        // Stays empty if the step never runs, so the final check fails for a step left out as well
        // as for a lock still held.
        std::optional<bool> tableFree;
    } lookups;
    lookups.tableFreeForOthers = [this] { return TableFreeForOthers(); };
    virtualStocks.SetLookups(&lookups);
    EXPECT_EQ(Found(2300, L"IF1603", Parse(LR"({"MapSvrVStock": true})")), L"2300,IF1603,1,1");
    // The object is local to this test, so the map must let go of it before it is destroyed.
    virtualStocks.SetLookups(nullptr);
    EXPECT_EQ(lookups.tableFree, std::optional<bool>(true));
}

TEST_F(StockLookupTest, ServerVirtualInstrumentsReplaceTheFoundKey)
{
    Market(2500, L"GFEX");
    Item(2500, L"LC00");
    Item(2500, L"SI00");
    Item(2500, L"XX00");
    // Three kinds of target: IF1603 exists, IF2409 is missing from a market that exists, and 7777
    // is a market the table does not have.
    virtualStocks.Apply(Parse(LR"({"2300": {"IF00": "2300,IF1603"}, "2500": {"LC00": "2300,IF2409", "SI00": "7777,SI2409"}})"));
    const Json::Value map = Parse(LR"({"MapSvrVStock": true})");

    EXPECT_EQ(Found(2300, L"if00", map), L"2300,IF1603,1,1");
    // Without the option the map is not consulted, and the text "true" does not count as switching
    // it on.
    EXPECT_EQ(Found(2300, L"if00"), L"2300,IF00,1,0");
    EXPECT_EQ(Found(2300, L"if00", Parse(LR"({"MapSvrVStock": "true"})")), L"2300,IF00,1,0");
    // The real instrument is missing from a market the table holds: nothing.
    EXPECT_EQ(Found(2500, L"LC00", map), L"null");
    // The real market is not in the table: the map's key as it stands.
    EXPECT_EQ(Found(2500, L"SI00", map), L"7777,SI2409,-1,-1");
    // Not a virtual instrument: the found key.
    EXPECT_EQ(Found(2500, L"XX00", map), L"2500,XX00,2,2");
}

TEST_F(StockLookupTest, AnyMarketLookUpNeverGivesNull)
{
    const auto found = lookup.FindStockAnyMarket(L"if1603", Parse(LR"({"HardMap": {"IF": "IF00"}})"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->MarketID, 2300);
    EXPECT_EQ(found->Serial, 1);

    // The alias is ignored here: IF would lead to IF00 in a look-up within market 2300. The result
    // is an empty key with -1 in its positions, so callers have to test the content, not the
    // pointer.
    const auto missing = lookup.FindStockAnyMarket(L"IF", Parse(LR"({"HardMap": {"IF": "IF00"}})"));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->MarketID, -1);
    EXPECT_TRUE(missing->VKCode.empty());
    EXPECT_EQ(missing->Market, -1);
    EXPECT_EQ(missing->Serial, -1);
    EXPECT_FALSE(lookup.FindStock(2300, L"IF", Json::Value()));
}

TEST_F(StockLookupTest, ValidStockOrFirstFallsBackToTheFirstItemOfTheFirstMarket)
{
    // The wrong positions 7 and 9 are corrected to 1 and 1, while the code keeps the caller's
    // lower case.
    const STKPTR valid = lookup.ValidStockOrFirst(STKPTR(2300, L"if1603", 7, 9));
    EXPECT_EQ(valid.MarketID, 2300);
    EXPECT_EQ(valid.VKCode, L"if1603");
    EXPECT_EQ(valid.Market, 1);
    EXPECT_EQ(valid.Serial, 1);

    // An unknown code, a negative market id and an unknown market all lead to the first item, even
    // where the positions given would point at an existing one.
    for (const STKPTR& bad : { STKPTR(2300, L"NONE"), STKPTR(-1, L"IF1603", 1, 1), STKPTR(4444, L"IF1603") }) {
        const STKPTR first = lookup.ValidStockOrFirst(bad);
        EXPECT_EQ(first.MarketID, 2200);
        EXPECT_EQ(first.VKCode, L"SR601");
        EXPECT_EQ(first.Market, 0);
        EXPECT_EQ(first.Serial, 0);
    }

    // Only the first market is asked for a fallback. 2300 still has items, but with 2200 emptied
    // the result is the empty key.
    items.ClearItems(2200);
    EXPECT_EQ(lookup.ValidStockOrFirst(STKPTR(2300, L"NONE")).MarketID, -1);
    markets.ClearMarkets();
    const STKPTR none = lookup.ValidStockOrFirst(STKPTR(2300, L"IF1603"));
    EXPECT_EQ(none.MarketID, -1);
    EXPECT_EQ(none.Serial, -1);
}

TEST_F(StockLookupTest, ItemRecordsAreCopiedOnlyForKeysThatResolve)
{
    // A marker that shows whether a failed call has written to the output.
    BaseItemData out;
    out.Name = L"untouched";
    // A position never stands in for the code: 沪深301 comes with the exact place of 沪深300 and must
    // still miss. Negative and far too large positions must be harmless as well.
    const STKPTR misses[] = {
        STKPTR(2300, L"IF1699", 1, 99), STKPTR(2300, L"IF1699", -4, -9), STKPTR(8888, L"IF1603", 1, 1),
        STKPTR(2300, std::wstring(10000, L'X'), 1, 1), STKPTR(2300, L"", 1, 1), STKPTR(2300, L"沪深301", 1, 2),
    };
    for (const STKPTR& key : misses) {
        EXPECT_FALSE(lookup.GetItemDataTo(key, out)) << key.ToText();
        EXPECT_FALSE(lookup.GetItemData(key));
        STKPTR copy = key;
        EXPECT_FALSE(lookup.ResolveStock(copy));
    }
    EXPECT_EQ(out.Name, L"untouched");

    // Stale positions with the right code still find the item.
    EXPECT_TRUE(lookup.GetItemDataTo(STKPTR(2300, L"IF1603", 0, 99), out));
    EXPECT_EQ(out.Name, L"沪深1603");
    // The item really stands at market 0, serial 1; the swapped positions and the lower case do
    // not prevent the match.
    EXPECT_EQ(lookup.GetItemData(STKPTR(2200, L"ta605", 1, 0))->Name, L"PTA605");
}
