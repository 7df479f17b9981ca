/*
 * Exercises adding, changing and removing markets, groups and items in one table, and checks that
 * every way of reaching them still agrees afterwards. Positions are the recurring theme: a market
 * or item is known by its id or code, while its position shifts when an earlier one is removed.
 * The tests therefore change the table through markets and items and then read it back through
 * lookup, blocks and the table itself. Calls on markets or codes that do not exist are expected to
 * report failure or give empty results.
 */
#include <cstring>
#include <algorithm>

#include "QuoteTablesFixture.h"

using namespace qtest;

namespace {

class MarketOpsTest : public QuoteTablesTest {};

MarketGroup Group(const std::wstring& code, int depth)
{
    MarketGroup group;
    group.Code = code;
    group.Name = code + L"组";
    group.Flag = 2;
    group.AskBidCount = depth;
    group.TradeBegins = { 570 };
    group.TradeEnds = { 690 };
    return group;
}

}  // namespace

TEST_F(MarketOpsTest, AddMarketTwiceGivesOnePositionAndKeepsTheFirstRecord)
{
    // AddMarket answers with the position, so the first market gets 0, the second 1, and adding
    // 1000 again gives its old 0.
    EXPECT_EQ(Market(1000, L"SH", L"上海"), 0);
    EXPECT_EQ(markets.AddMarket(2000), 1);
    EXPECT_EQ(markets.AddMarket(1000), 0);
    EXPECT_EQ(markets.GetMarketCount(), 2);
    const auto data = markets.GetMarketData(1000);
    ASSERT_TRUE(data);
    // The name set before the repeated AddMarket is still there, so the second call did not start
    // a fresh record.
    EXPECT_EQ(data->Name, L"上海");
    EXPECT_EQ(data->Code, L"SH");
    EXPECT_EQ(data->Market, 0);
    EXPECT_EQ(markets.GetMarketIDs(), (std::vector<std::int32_t> { 1000, 2000 }));
    EXPECT_FALSE(markets.GetMarketData(3000));
}

TEST_F(MarketOpsTest, AddingAnExistingCodeAppendsAndLookUpsFindTheNewerItem)
{
    Market(2300, L"CFFEX");
    // The group is stored before the items so that they can take their depth from it.
    markets.SetGroup(2300, 4, Group(L"IF", 5));
    const STKPTR older = Item(2300, L"IF1603", L"", L"old", 4);
    const STKPTR newer = Item(2300, L"IF1603", L"", L"new", 4);
    EXPECT_EQ(older.Serial, 0);
    EXPECT_EQ(newer.Serial, 1);
    EXPECT_EQ(newer.Market, 0);
    EXPECT_EQ(newer.MarketID, 2300);

    // Both items answer to this code, and the later one wins: serial 1, with the name "new".
    const auto found = lookup.FindStock(2300, L"if1603", Json::Value());
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Serial, 1);
    EXPECT_EQ(lookup.GetItemData(*found)->Name, L"new");
    // The older item is hidden from the code look-up but still listed, so a walk over the market
    // meets the code twice.
    const auto stocks = items.GetMarketStocks(2300);
    ASSERT_EQ(stocks->size(), 2u);
    EXPECT_EQ((*stocks)[0].Serial, 0);
    EXPECT_EQ((*stocks)[1].Serial, 1);
    // The item was added without a depth; the 5 comes from group 4.
    EXPECT_EQ(items.GetMarketItems(2300)[0].AskBidCount, 5);
}

TEST_F(MarketOpsTest, AddItemIntoAnAbsentMarketGivesTheEmptyKeyAndAMissingGroupIsCreated)
{
    // Failure shows in the returned key, not in an exception: market id, position and serial are
    // all -1 and the code is empty.
    const STKPTR none = Item(9999, L"X");
    EXPECT_EQ(none.MarketID, -1);
    EXPECT_TRUE(none.VKCode.empty());
    EXPECT_EQ(none.Market, -1);
    EXPECT_EQ(none.Serial, -1);

    Market(1000);
    // Group 7 was never set for this market; adding an item that names it is enough to create it.
    Item(1000, L"600000", L"", L"", 7);
    EXPECT_EQ(markets.GetGroupIDs(1000), (std::vector<std::int32_t> { 7 }));
}

TEST_F(MarketOpsTest, RemovingTheFirstMarketMovesEveryPositionUpAndStaleKeysStillResolve)
{
    Market(1000, L"SH");
    Market(2000, L"SHFE");
    Market(3000, L"DCE");
    Item(1000, L"600000");
    Item(2000, L"CU2401");
    Item(3000, L"M2401");
    // This key remembers market position 2 and serial 1, and is kept unchanged while the table
    // moves beneath it.
    const STKPTR stale = Item(3000, L"M2405");
    ASSERT_EQ(stale.Market, 2);

    EXPECT_TRUE(markets.RemoveMarket(1000));
    EXPECT_FALSE(markets.RemoveMarket(1000));
    EXPECT_EQ(markets.GetMarketIDs(), (std::vector<std::int32_t> { 2000, 3000 }));
    EXPECT_EQ(markets.GetMarketData(2000)->Market, 0);
    EXPECT_EQ(markets.GetMarketData(3000)->Market, 1);
    // The position is stored in the item records too, so removing a market has to renumber the
    // items of the markets behind it.
    for (const BaseItemData& item : items.GetMarketItems(3000)) {
        EXPECT_EQ(item.MarketID, 3000);
        EXPECT_EQ(item.Market, 1);
    }
    EXPECT_EQ(items.GetMarketItems(2000)[0].Market, 0);

    // ResolveStock rewrites the key it is given, hence the copy. Market id and code lead back to
    // the item, and the position is corrected from 2 to 1 while the serial stays 1.
    STKPTR key = stale;
    EXPECT_TRUE(lookup.ResolveStock(key));
    EXPECT_EQ(key.Market, 1);
    EXPECT_EQ(key.Serial, 1);
    DynItemData quote;
    // CopyQuote resolves the key for itself: the old position 2 no longer exists, yet the full 960
    // bytes are returned.
    EXPECT_EQ(blocks.CopyQuote(stale, &quote, sizeof quote), 960);
    EXPECT_EQ(lookup.FindStock(2000, L"cu2401", Json::Value())->Market, 0);
    EXPECT_EQ(markets.FindMarketByCode(L"DCE")->Market, 1);
    EXPECT_EQ(table.FindMarketWithCode(L"DCE"), table.GetMarketAt(1));
}

TEST_F(MarketOpsTest, ChangingAMarketCodeMovesItInTheCodeIndex)
{
    Market(1000, L"SH");
    Market(2000, L"SZ");
    // GetMarketData gives a copy, so the new code reaches the table and its code index only
    // through SetMarketData.
    BaseMarketData data = *markets.GetMarketData(1000);
    data.Code = L"SSE";
    EXPECT_TRUE(markets.SetMarketData(data));

    ASSERT_TRUE(markets.FindMarketByCode(L"SSE"));
    EXPECT_EQ(markets.FindMarketByCode(L"SSE")->MarketID, 1000);
    // The old code must leave the index, or it would still lead to the renamed market.
    EXPECT_FALSE(markets.FindMarketByCode(L"SH"));
    // Market codes are compared with their letter case, unlike item codes.
    EXPECT_FALSE(markets.FindMarketByCode(L"sse"));
    EXPECT_EQ(table.FindMarketWithCode(L"SSE"), table.FindMarket(1000));
    EXPECT_EQ(table.FindMarketWithCode(L"SH"), nullptr);
    // The neighbour's entry must survive the renaming.
    EXPECT_EQ(table.FindMarketWithCode(L"SZ"), table.FindMarket(2000));
}

TEST_F(MarketOpsTest, AMarketRecordWithAStalePositionKeepsTheMarketsOwn)
{
    Market(1000, L"SH");
    Market(2000, L"SZ");
    Item(2000, L"000001");
    // The copy is taken while the market stands at position 1. Removing the market before it moves
    // it to 0, so the record written back below carries an outdated position.
    BaseMarketData stale = *markets.GetMarketData(2000);
    ASSERT_EQ(stale.Market, 1);
    markets.RemoveMarket(1000);

    stale.Code = L"SZSE";
    stale.Name = L"深圳";
    EXPECT_TRUE(markets.SetMarketData(stale));
    const auto stored = markets.GetMarketData(2000);
    ASSERT_TRUE(stored);
    // The position in the passed record is ignored and the other fields are taken over. A stored 1
    // would point past the single market left.
    EXPECT_EQ(stored->Market, 0);
    EXPECT_EQ(stored->Name, L"深圳");
    EXPECT_EQ(table.FindMarket(2000), table.GetMarketAt(0));
    EXPECT_EQ(table.FindMarketWithCode(L"SZSE"), table.GetMarketAt(0));
    EXPECT_TRUE(lookup.FindStock(2000, L"000001", Json::Value()));
}

TEST_F(MarketOpsTest, ReinitialisationIsQueuedOncePerCallAfterTheLocksAreReleased)
{
    Market(1000, L"SH");
    BaseMarketData data = *markets.GetMarketData(1000);
    // State 3 asks for the reinitialisation. Two such calls queue the id twice, state 2 queues
    // nothing, and a call for the absent market 4000 fails and queues nothing either, which leaves
    // 1000 twice.
    data.InitState = 3;
    EXPECT_TRUE(markets.SetMarketData(data));
    EXPECT_TRUE(markets.SetMarketData(data));
    data.InitState = 2;
    EXPECT_TRUE(markets.SetMarketData(data));
    data.MarketID = 4000;
    data.InitState = 3;
    EXPECT_FALSE(markets.SetMarketData(data));
    EXPECT_EQ(TakeRecordedReinits(), (std::vector<int> { 1000, 1000 }));

    std::vector<bool> tableFree;
    // From here on the callback replaces the recording. It tries the table lock from another
    // thread while SetMarketData is still running, so it would see false if the lock were held
    // during the call.
    SetMarketReinitQueue([&](int) { tableFree.push_back(TableFreeForOthers()); });
    // The record still has state 3 from the failed call, so restoring the id is enough to trigger
    // the queue.
    data.MarketID = 1000;
    markets.SetMarketData(data);
    EXPECT_EQ(tableFree, (std::vector<bool> { true }));
}

TEST_F(MarketOpsTest, ClearMarketQuotesKeepsBytes64To71)
{
    Market(1000);
    const STKPTR key = Item(1000, L"600000");
    {
        // The guard locks the block and releases it at the closing brace, before the clearing
        // starts.
        QuoteBlockGuard held(blocks, 0, key);
        ASSERT_TRUE(held);
        std::memset(held.get(), 0xAB, 960);
    }
    EXPECT_TRUE(markets.ClearMarketQuotes(1000));
    EXPECT_FALSE(markets.ClearMarketQuotes(2000));

    std::uint8_t bytes[960];
    ASSERT_EQ(blocks.CopyQuote(key, bytes, sizeof bytes), 960);
    for (int i = 0; i < 960; ++i) {
        // Eight bytes, offsets 64 to 71, keep the pattern and the other 952 become zero. Anything
        // that changes the layout of the quote block has to keep this range in step.
        const std::uint8_t expected = i >= 64 && i < 72 ? 0xAB : 0;
        ASSERT_EQ(bytes[i], expected) << "byte " << i;
    }
}

TEST_F(MarketOpsTest, ExchangeNamesComeFromTheTableElseFromTheMarket)
{
    Market(1000, L"SH", L"上海市场");
    Market(7000, L"XX", L"自定市场");
    // The built-in names win over the market's own: 1000 gives 上证 although its record says 上海市场.
    // Market 7000 has no built-in name and falls back to its record, and 8000 has neither, so the
    // result is empty. Ids such as 2490 are answered without the market being in the table.
    const struct {
        int marketId;
        const wchar_t* name;
    } cases[] = {
        { 2490, L"SHFE-INE" }, { 1000, L"上证" },     { 21004, L"中金所" }, { 2402, L"中金期权" },
        { 9003, L"香港" },     { 7000, L"自定市场" }, { 8000, L"" },
    };
    for (const auto& c : cases) EXPECT_EQ(markets.GetExchangeName(c.marketId), c.name) << c.marketId;
}

TEST_F(MarketOpsTest, GroupsAreCreatedSetListedAndCleared)
{
    // Groups live inside a market, so there is nowhere to store one yet.
    EXPECT_FALSE(markets.SetGroup(1000, 1, Group(L"A", 5)));
    Market(1000);
    EXPECT_TRUE(markets.SetGroup(1000, 1, Group(L"A", 5)));
    // AssignGroup creates group 2 and overwrites the existing group 1, whose code A becomes C.
    EXPECT_TRUE(markets.AssignGroup(1000, 2, Group(L"B", 10)));
    EXPECT_TRUE(markets.AssignGroup(1000, 1, Group(L"C", 3)));

    const MarketGroup one = markets.GetGroup(1000, 1);
    EXPECT_EQ(one.Code, L"C");
    EXPECT_EQ(one.Name, L"C组");
    EXPECT_EQ(one.AskBidCount, 3);
    EXPECT_EQ(one.TradeBegins, (std::vector<std::int32_t> { 570 }));
    auto ids = markets.GetGroupIDs(1000);
    // Sorted first, so that the test does not depend on the order in which the ids are listed.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::int32_t> { 1, 2 }));

    // An unknown market gives a blank group instead of an error, so a caller has to look at the
    // content.
    EXPECT_TRUE(markets.GetGroup(2000, 1).Code.empty());
    EXPECT_TRUE(markets.GetGroupIDs(2000).empty());
    markets.ClearGroups(2000);
    markets.ClearGroups(1000);
    EXPECT_TRUE(markets.GetGroupIDs(1000).empty());
    EXPECT_TRUE(markets.GetGroup(1000, 1).Code.empty());

    EXPECT_TRUE(MarketOps::InertFlag());
    const auto list = MarketOps::InertList();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->empty());
    // Two calls give two separate lists, so a caller that fills one does not affect another. The
    // first is still held here, so the addresses cannot coincide by reuse.
    EXPECT_NE(list, MarketOps::InertList());
}

TEST_F(MarketOpsTest, ItemRecordsAreReplacedThroughKeysOfAnyLetterCase)
{
    Market(1000);
    Market(2100);
    Item(2100, L"m2401");
    Item(2100, L"m2405");
    // The update has no positions of its own; the stored record has to keep those of the item it
    // replaces.
    BaseItemData update;
    update.MarketID = 2100;
    update.VKCode = L"m2405";
    update.Name = L"豆粕2405";
    update.PriceRate = 1000;

    // The key starts without positions and in upper case. SetItemData finds m2405 and fills in
    // market 1 and serial 1.
    STKPTR key(2100, L"M2405");
    EXPECT_TRUE(items.SetItemData(key, update));
    EXPECT_EQ(key.Market, 1);
    EXPECT_EQ(key.Serial, 1);
    const BaseItemData stored = *lookup.GetItemData(key);
    EXPECT_EQ(stored.Name, L"豆粕2405");
    EXPECT_EQ(stored.PriceRate, 1000);
    EXPECT_EQ(stored.Market, 1);
    EXPECT_EQ(stored.Serial, 1);

    // The target is chosen by the code argument, not by the code inside the record: update still
    // says m2405 but lands on the first item.
    EXPECT_TRUE(items.SetItemDataByCode(2100, L"M2401", update));
    EXPECT_EQ(items.GetMarketItems(2100)[0].Name, L"豆粕2405");
    EXPECT_EQ(items.GetMarketItems(2100)[0].Serial, 0);
    EXPECT_FALSE(items.SetItemDataByCode(2100, L"M2409", update));
    EXPECT_FALSE(items.SetItemDataByCode(3000, L"M2401", update));
}

TEST_F(MarketOpsTest, RemovingAnItemMovesTheLaterOnesUp)
{
    Market(1000);
    Item(1000, L"A1", L"BA1");
    Item(1000, L"A2", L"BA2");
    const STKPTR third = Item(1000, L"A3", L"BA3");

    // Item codes are matched in any letter case here too, and a second removal finds nothing left.
    EXPECT_TRUE(items.RemoveItem(STKPTR(1000, L"a1")));
    EXPECT_FALSE(items.RemoveItemByCode(1000, L"A1"));
    EXPECT_FALSE(items.RemoveItemByCode(2000, L"A2"));
    EXPECT_EQ(items.GetItemCount(1000), 2);
    // A3 moves from serial 2 to 1 and A2 from 1 to 0. Both indexes, quote code and trade code,
    // must follow.
    EXPECT_EQ(lookup.FindStock(1000, L"A3", Json::Value())->Serial, 1);
    EXPECT_EQ(lookup.FindStock(1000, L"ba2", Json::Value())->Serial, 0);
    // The trade code of the removed item has to go as well, or it would lead to whichever item
    // took its place.
    EXPECT_FALSE(lookup.FindStock(1000, L"BA1", Json::Value()));
    STKPTR stale = third;
    // The key still says serial 2, which is past the end now; its code brings it back to 1.
    EXPECT_TRUE(lookup.ResolveStock(stale));
    EXPECT_EQ(stale.Serial, 1);
    EXPECT_EQ(items.GetMarketItems(1000)[1].Serial, 1);

    EXPECT_TRUE(items.RemoveItemByCode(1000, L"A2"));
    EXPECT_EQ(items.GetMarketFirstStock(1000)->VKCode, L"A3");
    EXPECT_TRUE(items.ClearItems(1000));
    EXPECT_FALSE(items.ClearItems(2000));
    EXPECT_EQ(items.GetItemCount(1000), 0);
    // An emptied market gives no first stock, just as an absent one does.
    EXPECT_FALSE(items.GetMarketFirstStock(1000));
    EXPECT_FALSE(lookup.FindStock(1000, L"A3", Json::Value()));
}

TEST_F(MarketOpsTest, AbsentMarketsGiveEmptyResultsAndHugeReservationsAreCapped)
{
    EXPECT_EQ(items.GetItemCount(5), 0);
    const auto stocks = items.GetMarketStocks(5);
    // The list pointer is valid even for an absent market, so callers may walk it without a null
    // check.
    ASSERT_TRUE(stocks);
    EXPECT_TRUE(stocks->empty());
    EXPECT_TRUE(items.GetMarketItems(5).empty());
    EXPECT_FALSE(items.GetMarketFirstStock(5));
    items.ReserveItems(5, 100);

    Market(1000);
    // A reservation is a hint about size. The largest unsigned count, the largest int and a
    // negative number must neither throw nor change the number of markets.
    EXPECT_NO_THROW(markets.ReserveMarkets(0xFFFFFFFFu));
    EXPECT_NO_THROW(items.ReserveItems(1000, 0x7FFFFFFF));
    EXPECT_NO_THROW(items.ReserveItems(1000, -5));
    EXPECT_EQ(markets.GetMarketCount(), 1);

    markets.ClearMarkets();
    EXPECT_EQ(markets.GetMarketCount(), 0);
    EXPECT_TRUE(markets.GetMarketIDs().empty());
    // Positions start again at 0 once the table has been cleared.
    EXPECT_EQ(markets.AddMarket(1000), 0);
}
