// The search service as the search box uses it: queries over the index in the category file's
// order, the 500-result limit, recent picks, request ids, cancels and progress notices, and
// the pinyin tables it keeps.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "SearchFixture.h"

namespace servicetest {

using namespace managetest;
using namespace std::chrono_literals;
using Veko::Interface::SearchResultItem;
using Veko::Interface::SearchResults;
using Veko::Interface::SearchTextMap;
using Strings = std::vector<std::wstring>;

// Writes each result as "code:score", so that one comparison checks order, codes and scores
// together.
Strings Described(const SearchResults& results)
{
    Strings described;
    for (const auto& item : results) described.push_back(item.Code + L":" + std::to_wstring(item.Score));
    return described;
}

// Tells what it is told.
class RecordingUser : public Veko::Interface::SearchUserI {
public:
    struct Told {
        std::int32_t requestId;
        std::vector<SearchTextMap> results;
    };
    // Leaves a mark in the reply after checking that it is empty. If the service handed one reply
    // map to two calls, the second call would find the mark and fail.
    void OnSearchResult(std::int32_t requestId, const std::vector<SearchTextMap>& results, SearchTextMap& reply) override
    {
        EXPECT_TRUE(reply.empty());
        reply[L"x"] = L"y";
        std::lock_guard guard(lock);
        told.push_back({ requestId, results });
    }
    // Returns a copy made under the lock, so the caller can look through it while further calls
    // add to the list.
    std::vector<Told> Told_() const
    {
        std::lock_guard guard(lock);
        return told;
    }

    // Mutable because Told_ is const and still has to lock.
    mutable std::mutex lock;
    std::vector<Told> told;
};

class SearchServiceTest : public SearchTest {
protected:
    // Market 2000 with the three rb contracts and a spread, as the simulator names them.
    void AddFutures()
    {
        auto& data = SearchSources::Data();
        data.AddMarket(2000, L"上海期货交易所");
        for (const wchar_t* month : { L"2701", L"2705", L"2710" })
            data.AddItem(2000, std::wstring(L"rb") + month, std::wstring(L"螺纹钢") + month);
        // The spread goes into group 9, and the flag set on that group is what marks its items as
        // spreads. Its code holds rb2705 from position 2 and 2705 from position 4, which gives it
        // position scores where the plain contracts get root or suffix scores.
        data.AddItem(2000, L"SPrb2705&rb2710", L"螺纹钢2705&2710", 9);
        data.SetGroupFlag(2000, 9, zrmanage::SpreadGroupFlag);
        data.AddMarket(2100, L"大连商品交易所");
        data.AddItem(2100, L"m2705", L"豆粕2705");
    }
};

TEST_F(SearchServiceTest, QueriesListExactHitsOfEveryCategoryBeforeRankedOnesInLineOrder)
{
    AddFutures();
    SearchSources::Data().AddBlock(L"BLW", L"板块分类", L"系统板块", L"螺纹");
    auto service = MakeService();
    service->Data().LoadAll();
    // The contract equals the query and scores 0. The spread holds it at position 2: 2 * 100 + 10,
    // plus 2 for a hit in Code, gives 212.
    EXPECT_EQ(Described(Query(*service, L"rb2705")), (Strings { L"rb2705:0", L"SPrb2705&rb2710:212" }));
    EXPECT_EQ(Described(Query(*service, L"rb")),
              (Strings { L"rb2701:7", L"rb2705:7", L"rb2710:7", L"SPrb2705&rb2710:212" }));
    // The block's fourth text, 螺纹, is the code its result shows, and LW equals its spell. That
    // makes it an exact hit, which goes before the contracts' ranked ones; those score 10 + 4
    // through spells that start with LW.
    EXPECT_EQ(Described(Query(*service, L"LW")),
              (Strings { L"螺纹:0", L"rb2701:14", L"rb2705:14", L"rb2710:14", L"SPrb2705&rb2710:14" }));
    EXPECT_EQ(Described(Query(*service, L"螺纹")),
              (Strings { L"螺纹:0", L"rb2701:13", L"rb2705:13", L"rb2710:13", L"SPrb2705&rb2710:13" }));
    // A suffix gives 20 + 2 = 22, and the spread's hit at position 4 gives 410 + 2 = 412. The
    // spread comes after the contract of market 2100, although it belongs to market 2000.
    EXPECT_EQ(Described(Query(*service, L"2705")),
              (Strings { L"rb2705:22", L"m2705:22", L"SPrb2705&rb2710:412" }));
    EXPECT_EQ(Described(Query(*service, L"RX")), (Strings { L"RX:0" }));
    const SearchResults first = Query(*service, L"rb2705");
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].Name, L"螺纹钢2705");
    EXPECT_EQ(first[0].Category, L"上海期货交易所");
    EXPECT_EQ(first[0].Target, L"rb2705");
    EXPECT_EQ(first[0].MarketID, 2000);
    EXPECT_EQ(first[0].Kind, 1);
    EXPECT_TRUE(Query(*service, L" rb").empty()) << "only the emptiness test trims";
}

// The 450 equal codes are not merged and exceed the 400 hits a contract scan otherwise keeps, as
// exact hits are not cut there. The 100 blocks are exact too and fill the remaining 50 places, so
// the 30 ranked contracts X10 to X129 get none.
TEST_F(SearchServiceTest, AnswersHoldFiveHundredResultsAtMostExactOnesFirst)
{
    auto& data = SearchSources::Data();
    data.AddMarket(2000, L"上海期货交易所");
    for (int i = 0; i < 450; ++i) data.AddItem(2000, L"X1", L"甲");
    for (int i = 0; i < 30; ++i) data.AddItem(2000, L"X1" + std::to_wstring(i), L"甲");
    for (int i = 0; i < 100; ++i) data.AddBlock(L"B" + std::to_wstring(i), L"板块分类", L"系统板块", L"x1");
    WriteCategoryFile({ L"合约-2000", L"板块" });
    auto service = MakeService();
    service->Data().LoadAll();
    SearchResults results;
    std::int32_t id = -1;
    service->Search({}, L"X1", id, results, {});
    ASSERT_EQ(results.size(), 500u);
    for (std::size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i].Score, 0) << i;
        // The first line's exact hits fill places 0 to 449 with kind 1, contracts; the blocks,
        // kind 32, follow in 450 to 499.
        EXPECT_EQ(results[i].Kind, i < 450 ? 1 : 32) << i;
    }
}

TEST_F(SearchServiceTest, ALabelThatComesTwiceIsSearchedOnceAndReloadingTheFileChangesTheOrder)
{
    AddFutures();
    SearchSources::Data().AddBlock(L"B1", L"板块分类", L"系统板块", L"rb2705");
    // The third line's market is walked with the first line's: searched twice, rb2705 would
    // come twice.
    WriteCategoryFile({ L"合约-2000", L"板块", L"合约-2100" });
    auto service = MakeService();
    service->Data().LoadAll();
    // One hit is the contract and the other the block of the same name; the kinds tell them apart.
    EXPECT_EQ(Described(Query(*service, L"rb2705")), (Strings { L"rb2705:0", L"rb2705:0" }));
    const SearchResults results = Query(*service, L"rb2705");
    EXPECT_EQ(results[0].Kind, 1);
    EXPECT_EQ(results[1].Kind, 32);

    // The next queries take the new order; the index keeps the markets it loaded.
    WriteCategoryFile({ L"板块", L"合约-2100" });
    service->ReloadSearchData();
    const SearchResults reordered = Query(*service, L"rb2705");
    ASSERT_EQ(reordered.size(), 2u);
    // The contract still comes, now after the block. It is in market 2000, while the only contract
    // line left names 2100: a single contract line searches the contracts of all loaded markets.
    EXPECT_EQ(reordered[0].Kind, 32);
    EXPECT_EQ(reordered[1].Kind, 1);
    // Loading again after the file has changed is the real test, since the old items would
    // otherwise still be there from the first load.
    service->Data().LoadContractItems();
    EXPECT_EQ(Query(*service, L"rb2705").size(), 2u) << "the index still loads market 2000";

    // Without a file, nothing is consulted.
    std::filesystem::remove(CategoryFile());
    service->ReloadSearchData();
    EXPECT_TRUE(Query(*service, L"rb2705").empty());
}

// Ids start at 0 and go up by one with each request, blank or not, through Search and BeginSearch
// alike. A blank query leaves the caller's results alone.
TEST_F(SearchServiceTest, BlankQueriesTakeAnIdAndSearchNothing)
{
    AddFutures();
    auto service = MakeService();
    service->Data().LoadAll();
    SearchResults results(1);
    results[0].Code = L"kept";
    std::int32_t id = -1;
    service->Search({}, L" \t\r\n", id, results, {});
    EXPECT_EQ(id, 0);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].Code, L"kept");
    service->Search({}, L"rb", id, results, {});
    EXPECT_EQ(id, 1);
    // The item kept from before, the three rb contracts and the spread.
    EXPECT_EQ(results.size(), 5u) << "results are appended";
    // A blank query gives a null answer here, whereas a real one gives a list that is empty.
    // Neither leaves a request pending.
    EXPECT_FALSE(service->BeginSearch({}, L"  ", id));
    EXPECT_EQ(id, 2);
    const auto begun = service->BeginSearch({}, L"rb", id);
    ASSERT_TRUE(begun);
    EXPECT_TRUE(begun->empty());
    EXPECT_EQ(id, 3);
    EXPECT_EQ(service->PendingCount(), 0u);
}

TEST_F(SearchServiceTest, OddQueriesFindNothingAndHarmNothing)
{
    AddFutures();
    auto service = MakeService();
    service->Data().LoadAll();
    // The literal is split after \0 because \027 would be read as one octal character. The length
    // 5 is needed as well: without it the string would end at the NUL and the query would be rb.
    // The next two queries hold half of a surrogate pair each.
    for (const std::wstring& query : { std::wstring(10000, L'r'), std::wstring(L"rb\0" L"27", 5), std::wstring(L"\xD800"),
                                       std::wstring(L"r\xDC00"), std::wstring(10000, L'螺') }) {
        SearchResults results;
        std::int32_t id = -1;
        service->Search({}, query, id, results, {});
        EXPECT_TRUE(results.empty()) << query.size();
    }
    // Had the query been cut at its NUL, it would have been rb and found four items.
    EXPECT_EQ(Query(*service, std::wstring(L"rb\0", 3)).size(), 0u);
}

// Two picks are the same when code and market agree, among other things. Adding one again moves it
// to the end, so the newest pick is at the back and the oldest is the first to go.
TEST_F(SearchServiceTest, RecentPicksKeepTheLastFiftyOneAndMoveARepeatedPickToTheEnd)
{
    auto service = MakeService();
    EXPECT_EQ(service->RecentIndex(), 0u);
    SearchResultItem pick;
    pick.Kind = 1;
    pick.Code = L"rb2705";
    pick.Name = L"螺纹钢2705";
    pick.MarketID = 2000;
    pick.Key = L"rb2705";
    pick.Target = L"rb2705";
    pick.Category = L"上海期货交易所";
    // The mark and the parameters are set only to show that they are not kept: the stored pick has
    // mark 0 and no parameters, while its texts stay.
    pick.ItemMark = 1;
    pick.Params = std::make_shared<const SearchTextMap>();
    service->AddRecentPick(pick);
    SearchResultItem other = pick;
    other.Code = L"rb2710";
    service->AddRecentPick(other);
    service->AddRecentPick(pick);
    ASSERT_EQ(service->RecentPicks().size(), 2u);
    EXPECT_EQ(service->RecentPicks().back().Code, L"rb2705");
    EXPECT_EQ(service->RecentPicks().back().ItemMark, 0);
    EXPECT_FALSE(service->RecentPicks().back().Params);
    EXPECT_EQ(service->RecentPicks().back().Category, L"上海期货交易所");
    SearchResultItem elsewhere = pick;
    elsewhere.MarketID = 2100;
    service->AddRecentPick(elsewhere);
    EXPECT_EQ(service->RecentPicks().size(), 3u) << "another market is another pick";

    // With the three picks from above, 63 different ones have been added. The last 51 stay, so the
    // three and c0 to c8 are gone, and c9 is in front.
    for (int i = 0; i < 60; ++i) {
        other.Code = L"c" + std::to_wstring(i);
        service->AddRecentPick(other);
    }
    ASSERT_EQ(service->RecentPicks().size(), 51u);
    EXPECT_EQ(service->RecentPicks().front().Code, L"c9");
    EXPECT_EQ(service->RecentPicks().back().Code, L"c59");

    // Without a recent-pick line the picks go to the list of the first line.
    WriteCategoryFile({ L"板块", L"合约-2000" });
    auto first = MakeService();
    first->AddRecentPick(pick);
    EXPECT_EQ(first->RecentIndex(), 0u);
    EXPECT_EQ(first->RecentPicks().size(), 1u);
    // Without the file there is no line at all, not even a first one to fall back on, so the pick
    // is dropped without an error.
    std::filesystem::remove(CategoryFile());
    auto none = MakeService();
    none->AddRecentPick(pick);
    EXPECT_TRUE(none->RecentPicks().empty()) << "no list to keep them";
}

// A cancel or a progress notice reaches a request only while its search runs: another thread
// sends them at the id in progress until one lands.
TEST_F(SearchServiceTest, CancelsAndNoticesReachTheRequestsThatAreStillRunning)
{
    auto& data = SearchSources::Data();
    data.AddMarket(2000, L"上海期货交易所");
    // So many items make each search last long enough for a notice or a cancel to arrive while it
    // runs.
    for (int i = 0; i < 20000; ++i) data.AddItem(2000, L"rb" + std::to_wstring(10000 + i), L"螺纹钢");
    auto service = MakeService();
    service->Data().LoadAll();
    Veko::Utility::Handle<RecordingUser> listener(new RecordingUser), asker(new RecordingUser);
    // Added twice on purpose: one cancel must then reach it twice. The empty handle added after it
    // must do no harm when the users are told.
    service->AddSearchUser(listener);
    service->AddSearchUser(listener);
    service->AddSearchUser({});

    // Finished requests are not told.
    std::int32_t id = -1;
    SearchResults results;
    // Once Search has returned, its id is no longer pending, so neither the cancel nor the notice
    // has anyone to tell.
    service->Search(asker, L"rb1", id, results, {});
    service->CancelSearch(id, {});
    service->NotifySearchProgress(id, { { L"Type", L"Code" } }, {});
    EXPECT_TRUE(listener->Told_().empty());
    EXPECT_TRUE(asker->Told_().empty());

    std::atomic<bool> searching { true };
    // Only the searcher thread asks for searches from here on, so the next id is known: the last
    // one plus one. Messages sent before that search starts or after it ends are lost, which is
    // why the loops below keep sending.
    std::atomic<std::int32_t> next { id + 1 };
    std::thread searcher([&] {
        // The time limits on both sides end the loops even if no message ever lands; the checks
        // below then fail and the test does not hang.
        const auto until = std::chrono::steady_clock::now() + 60s;
        while (searching && std::chrono::steady_clock::now() < until) {
            SearchResults found;
            std::int32_t mine = -1;
            service->Search(asker, L"rb1", mine, found, {});
            next = mine + 1;
        }
    });
    const auto until = std::chrono::steady_clock::now() + 60s;
    // A notice first: the request's own user hears it, with a fresh reply.
    while (asker->Told_().empty() && std::chrono::steady_clock::now() < until)
        service->NotifySearchProgress(next, { { L"Type", L"Code" }, { L"Complete", L"False" } }, {});
    // Then a cancel: every added user hears it, once per time it was added, with one empty map.
    while (listener->Told_().empty() && std::chrono::steady_clock::now() < until) service->CancelSearch(next, {});
    // Stop first, then join: the searcher would otherwise go on until its time limit. The
    // assertions come only after the join, because a failed ASSERT leaves the function, and
    // destroying a thread that was not joined ends the program.
    searching = false;
    searcher.join();

    const auto notices = asker->Told_();
    ASSERT_FALSE(notices.empty());
    // The notice arrives as a list with one map, the texts exactly as they were sent.
    EXPECT_EQ(notices[0].results, (std::vector<SearchTextMap> { { { L"Type", L"Code" }, { L"Complete", L"False" } } }));
    const auto cancels = listener->Told_();
    // The loop ends after the first cancel that lands, so both entries come from one cancel and
    // carry the same id.
    ASSERT_EQ(cancels.size(), 2u);
    EXPECT_EQ(cancels[0].requestId, cancels[1].requestId);
    EXPECT_EQ(cancels[0].results, (std::vector<SearchTextMap> { SearchTextMap() }));
    EXPECT_EQ(service->PendingCount(), 0u);

    service->RemoveSearchUser(listener);
    service->RemoveSearchUser(asker);  // never added: nothing
}

// The count is overwritten with 0 even though nothing is searched, and a caller that wants no
// count may pass null. The answer is an empty list and not a null one.
TEST_F(SearchServiceTest, FindItemsSearchesNothing)
{
    auto service = MakeService();
    std::int32_t count = 7;
    const auto found = service->FindItems(L"rb", 1, { L"Middle", L"Exact" }, &count, {});
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->empty());
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(service->FindItems(L"rb", 1, {}, nullptr, {}));
}

// Two tables are kept apart here: the rows from py.ini, and a supplement that starts from built-in
// lists and has a section of a second file added to it.
TEST_F(SearchServiceTest, ThePinyinTablesComeFromTheirIniFilesAndTheBuiltInLists)
{
    const fs::path cfg = ManageInstallation::Get().Root() / "Cfg";
    auto shipped = MakeService();
    shipped->LoadPinyinSupplement(L"..\\cfg\\smartkb.ini", L"PyLevel2", {});
    EXPECT_EQ(shipped->PyLevel2Row(L'A'), L"");
    const auto builtIn = shipped->PinyinSupplement();
    EXPECT_EQ(builtIn.size(), 15u);
    EXPECT_EQ(builtIn.at(L'H'), L"隍寰桦晖行");
    EXPECT_EQ(builtIn.count(L'A'), 0u);

    // The row for B is longer than a row may be: 63 of its 70 characters are kept.
    ReplaceFile(cfg / "py.ini", platform::WideToGbk(L"[PYLEVEL2]\r\nA=阿啊\r\nB=" + std::wstring(70, L'八') + L"\r\n"));
    // H has a built-in list and gets 珩 added at its end; A has none, so its list is just 吖. Z
    // stands in another section and must not show up until that section is loaded.
    ReplaceFile(cfg / "smartkb.ini", platform::WideToGbk(L"[PyLevel2]\r\nH=珩\r\nA=吖\r\n[Other]\r\nZ=z\r\n"));
    auto service = MakeService();
    EXPECT_EQ(service->PyLevel2Row(L'A'), L"阿啊");
    EXPECT_EQ(service->PyLevel2Row(L'B'), std::wstring(63, L'八'));
    EXPECT_EQ(service->PyLevel2Row(L'C'), L"");
    service->LoadPinyinSupplement(L"..\\cfg\\smartkb.ini", L"PyLevel2", {});
    auto supplement = service->PinyinSupplement();
    EXPECT_EQ(supplement.at(L'H'), L"隍寰桦晖行珩");
    EXPECT_EQ(supplement.at(L'A'), L"吖");
    EXPECT_EQ(supplement.at(L'Z'), L"藏圳酯");
    // The section is the caller's choice, and a full path works as well as the relative one.
    service->LoadPinyinSupplement((cfg / "smartkb.ini").wstring(), L"Other", {});
    supplement = service->PinyinSupplement();
    EXPECT_EQ(supplement.at(L'Z'), L"藏圳酯z") << "rebuilt, not added to";
    EXPECT_EQ(supplement.at(L'H'), L"隍寰桦晖行");
    // The installation is shared by the whole test program, so both files go back to empty
    // sections and later tests find no rows from here.
    ReplaceFile(cfg / "py.ini", "[PYLEVEL2]\r\n");
    ReplaceFile(cfg / "smartkb.ini", "[PyLevel2]\r\n");
}

}  // namespace servicetest
