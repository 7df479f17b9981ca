// The six matchers over lists made here: which texts they try, what the hits score, and the
// limits of each kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manage/search/SearchMatchers.h"
#include "manage/search/SearchMatching.h"
#include "sdk/ui/SearchLetters.h"

namespace matcherstest {

using namespace zrmanage;
using Veko::Interface::SearchResults;

// Stands between a matcher and the real text matching. It passes each test on unchanged, but
// counts it and keeps the request id that came with it, so a test can tell how many texts a
// matcher tried and where it stopped.
class PlainTester : public MatchTester {
public:
    int MatchText(std::wstring_view candidate, std::int32_t requestId, int flags, int& score,
                  const std::wstring& query) override
    {
        ++tests;
        lastRequest = requestId;
        // The qualifier is needed: inside the class the plain name finds this member, whose
        // parameters differ, and not the free function.
        return zrmanage::MatchText(candidate, flags, score, query);
    }
    int tests { 0 };
    std::int32_t lastRequest { -1 };
};

// Leaving out the target copies the code into it, so only an item with a different target, such as
// IF with cu2105, can show a hit that Target alone gives.
SearchItem Item(const std::wstring& code, const std::wstring& name = L"", const std::wstring& spell = L"",
                const std::wstring& target = L"")
{
    SearchItem item;
    item.Code = code;
    item.Key = code;
    item.Name = name;
    item.Spell = spell;
    item.Target = target.empty() ? code : target;
    item.Kind = 1;
    return item;
}

// All items go into one slot under market 2000, in the order given.
ContractSlots Slots(const SearchItems& items, std::int32_t slot = 0)
{
    ContractSlots slots;
    for (const SearchItem& item : items) slots[slot].push_back({ 2000, item });
    return slots;
}

// "code:score" of a category's list.
std::vector<std::wstring> Listed(const SearchResultMap& map, std::int32_t position = 3)
{
    std::vector<std::wstring> listed;
    const auto found = map.find(position);
    // A category without hits may have no entry at all, which reads as an empty list here.
    if (found == map.end()) return listed;
    for (const auto& item : found->second) listed.push_back(item.Code + L":" + std::to_wstring(item.Score));
    return listed;
}

// Holds what one run of a matcher needs and what it yields. The matcher's hits land in the scan's
// own two maps, so the scan must outlive the call. Each query gets a new scan, so that hits and
// test count start from nothing.
struct Scan {
    explicit Scan(const std::wstring& text) : query(text) {}
    // 17 is the request id the tester should be given; 3 is the category's position, and so the
    // key of the lists in both maps.
    MatchRequest Request() { return MatchRequest { tester, 17, query, GetCharClassMask(query), 3, exact, ranked }; }

    PlainTester tester;
    std::wstring query;
    SearchResultMap exact;
    SearchResultMap ranked;
};

using Strings = std::vector<std::wstring>;

// The text that hits adds its own amount to the score from MatchText: Code 2, Name 3, Spell 4,
// Target 5. So rb gives 5 + 2 = 7 as the root of rb2105, LW gives 10 + 4 = 14 as the front of
// LWG2105, and 2105 gives 20 + 5 = 25 through IF's target cu2105.
TEST(MatchContracts, ScoresCodesNamesSpellsAndQuoteCodesAsTheQueryAllows)
{
    // SR105 becomes SR2105 only in a year of the 2020s, so the year must not come from the clock.
    SetSearchYearForTesting(2026);
    const SearchItems items = {
        Item(L"rb2105", L"螺纹钢2105", L"LWG2105"),
        Item(L"IF", L"沪深300", L"HS300", L"cu2105"),
        Item(L"SR2105", L"白糖2105", L"BT2105"),
        Item(L"中证500", L"指数", L"ZS"),
    };
    // Item copied 中证500 into that item's Target as well, so the empty answer to 中证 shows that a
    // Chinese query does not reach Target either.
    const ContractSlots slots = Slots(items);
    const struct {
        std::wstring query;
        Strings exact;
        Strings ranked;
    } cases[] = {
        { L"rb", {}, { L"rb2105:7" } },
        { L"2105", {}, { L"rb2105:22", L"SR2105:22", L"IF:25" } },
        { L"05", {}, { L"rb2105:412", L"SR2105:412", L"IF:415" } },
        { L"SR105", {}, { L"SR2105:1" } },        // tried as SR2105, one more, never exact
        { L"if", { L"IF" }, {} },
        { L"LW", {}, { L"rb2105:14" } },
        { L"螺纹", {}, { L"rb2105:13" } },
        { L"中证", {}, {} },                      // a Chinese query never reaches Code
        { L"指数", { L"中证500" }, {} },
        { L"rb2106", {}, {} },
    };
    for (const auto& c : cases) {
        Scan run(c.query);
        MatchContracts(run.Request(), slots);
        Strings exact;
        for (const auto& item : run.exact[3]) exact.push_back(item.Code);
        EXPECT_EQ(exact, c.exact) << c.query;
        EXPECT_EQ(Listed(run.ranked), c.ranked) << c.query;
        EXPECT_EQ(run.tester.lastRequest, 17);
    }
    // Keeps the fixed 2026 from staying in force for the tests that run after this one.
    SetSearchYearForTesting(0);
}

TEST(MatchContracts, WalksTheSlotsInOrderAndKeepsEveryExactHitButAtMostFourHundredInAll)
{
    // Slot 4 is filled first but walked last; within slot 1 the items keep the order they were
    // added in.
    ContractSlots slots;
    slots[4].push_back({ 2100, Item(L"a1") });
    slots[1].push_back({ 2, Item(L"a2") });
    slots[1].push_back({ 2000, Item(L"a3") });
    Scan ordered(L"a");
    MatchContracts(ordered.Request(), slots);
    EXPECT_EQ(Listed(ordered.ranked), (Strings { L"a2:7", L"a3:7", L"a1:7" }));

    SearchItems many;
    for (int i = 0; i < 420; ++i) many.push_back(Item(L"x" + std::to_wstring(1000 + i)));
    // The exact items stand behind 420 ranked ones, so finding them means the scan goes on after
    // the 400th hit. Of the 425 hits the 5 exact ones stay and 400 - 5 = 395 ranked ones are left,
    // cut from the end: x1000 is still in front.
    for (int i = 0; i < 5; ++i) many.push_back(Item(L"X"));
    Scan limited(L"x");
    MatchContracts(limited.Request(), Slots(many));
    EXPECT_EQ(limited.exact[3].size(), 5u);
    EXPECT_EQ(limited.ranked[3].size(), 395u);
    EXPECT_EQ(limited.ranked[3].front().Code, L"x1000");

    SearchItems exactOnly(450, Item(L"X"));
    Scan allExact(L"x");
    MatchContracts(allExact.Request(), Slots(exactOnly));
    EXPECT_EQ(allExact.exact[3].size(), 450u) << "exact hits are never dropped";
}

// Here Code adds 1, Name 2 and Spell 3: rb gives 5 + 1 = 6 on rb2105, and 10 + 2 = 12 on ag2106
// through its name rb银. The name is tried before the spell RBY, which would have given 13.
TEST(MatchTradeContracts, SkipsChineseQueriesAndScoresCodesNamesAndSpells)
{
    const SearchItems items = { Item(L"rb2105", L"螺纹钢", L"LWG"), Item(L"ag2106", L"rb银", L"RBY"), Item(L"lw", L"x") };
    const struct {
        std::wstring query;
        Strings exact;
        Strings ranked;
    } cases[] = {
        { L"rb", {}, { L"rb2105:6", L"ag2106:12" } },
        { L"2105", {}, { L"rb2105:21" } },
        { L"lw", { L"lw" }, { L"rb2105:13" } },
        { L"螺纹钢", {}, {} },
        { L"RBY", { L"ag2106" }, {} },
    };
    for (const auto& c : cases) {
        Scan run(c.query);
        MatchTradeContracts(run.Request(), items);
        Strings exact;
        for (const auto& item : run.exact[3]) exact.push_back(item.Code);
        EXPECT_EQ(exact, c.exact) << c.query;
        EXPECT_EQ(Listed(run.ranked), c.ranked) << c.query;
    }
    // 螺纹钢 equals the first item's name, so an empty answer alone could hide a wasted scan; the
    // count shows that no text was even tried.
    Scan chinese(L"螺纹钢");
    MatchTradeContracts(chinese.Request(), items);
    EXPECT_EQ(chinese.tester.tests, 0);
}

TEST(MatchIndicators, AHundredHitsAreListedAndTheHundredAndFirstDropsTheRankedOnes)
{
    // MA is the one exact hit and MB the one miss. With 100 hits the list has 101 items and each
    // is tried; with 101 hits the scan ends before it reaches MB.
    for (const int hits : { 100, 101 }) {
        SearchItems items;
        items.push_back(Item(L"MA"));
        for (int i = 1; i < hits; ++i) items.push_back(Item(L"MA" + std::to_wstring(i)));
        items.push_back(Item(L"MB"));
        Scan run(L"ma");
        MatchIndicators(run.Request(), items);
        EXPECT_EQ(Listed(run.exact), (Strings { L"MA:0" })) << hits;
        EXPECT_EQ(run.ranked[3].size(), hits == 100 ? 99u : 0u) << hits;
        // All 102 items, or up to the 101st hit, which ends the scan.
        EXPECT_EQ(run.tester.tests, 101) << hits;
    }
    Scan prefix(L"A");
    MatchIndicators(prefix.Request(), { Item(L"MA"), Item(L"ASI") });
    EXPECT_EQ(Listed(prefix.ranked), (Strings { L"ASI:10" })) << "prefixes only";
}

// The item .51 has .5 as its spell, which equals the first query, yet it is ranked with 10: its
// code already matched as a prefix, so the spell no longer counts.
TEST(MatchPages, TheFirstTextThatMatchesDecidesAndItsListComesFirst)
{
    const SearchItems pages = { Item(L".31", L"我的页面", L"WDYM"), Item(L".51", L"屏幕", L".5"), Item(L".32", L"页面", L"YM") };
    Scan code(L".5");
    MatchPages(code.Request(), pages);
    EXPECT_EQ(Listed(code.ranked), (Strings { L".51:10" }));
    Scan name(L"页面");
    MatchPages(name.Request(), pages);
    EXPECT_EQ(Listed(name.exact), (Strings { L".32:0" }));
    EXPECT_TRUE(Listed(name.ranked).empty()) << "我的页面 holds it, but not in front";
    // The item .31 hits by its name y页 and .32 only by its spell Y1, while .33 has a name equal to
    // the query and so goes to the exact list.
    Scan spell(L"y");
    MatchPages(spell.Request(), { Item(L".31", L"y页", L"YY"), Item(L".32", L"页", L"Y1"), Item(L".33", L"y", L"Y") });
    EXPECT_EQ(Listed(spell.exact), (Strings { L".33:0" }));
    EXPECT_EQ(Listed(spell.ranked), (Strings { L".31:10", L".32:10" })) << "names, then spells";

    // 行业 is exact through its spell HY and hy through its code. The two stay in the order of the
    // items, whichever text hit.
    Scan blocks(L"hy");
    MatchBlocks(blocks.Request(), { Item(L"行业", L"行业板块", L"HY"), Item(L"hy", L"x"), Item(L"hy2") });
    EXPECT_EQ(Listed(blocks.exact), (Strings { L"行业:0", L"hy:0" }));
    EXPECT_EQ(Listed(blocks.ranked), (Strings { L"hy2:10" }));
    Scan keys(L"R");
    MatchShortcutKeys(keys.Request(), { Item(L"ZX"), Item(L"RX") });
    EXPECT_EQ(Listed(keys.ranked), (Strings { L"RX:10" }));
}

}  // namespace matcherstest
