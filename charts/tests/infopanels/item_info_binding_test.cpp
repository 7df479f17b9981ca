// The item information panel's stock binding: keys applied directly or from the window's
// "ActiveStock", the main-contract search and its reply, and the re-application messages.
#include <gtest/gtest.h>

#include "charts/common/MainContractChoice.h"
#include "InfoPanelKit.h"
#include "platform/headless.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace item_info_binding_test {

namespace hl = platform::headless;
using infopaneltest::OwnedPanel;
using infopaneltest::PanelStage;
using Veko::STKPTR;

// The held clock is the first base, so it exists before the stage and the panel and outlives both;
// timers run only when a test advances the clock.
class ItemInfoBinding : private platform::headless::HeldClock, public testing::Test {
protected:
    ItemInfoBinding()
    {
        // The constructor body runs after the members are built, so the panel already exists,
        // still unbound, when its contracts are added.
        for (const STKPTR& key : { rb01, rb05, rb10, hc05 }) stage.quotes->Add(key, 100);
        // hc2705 shares the block with the rb contracts, so a search for "rb" must also filter by
        // code.
        stage.quotes->AddBlock(L"MARKET_2000", { rb01, rb05, rb10, hc05 });
    }
    // The tests' probe for whether a key was really applied: they compare this count before and
    // after a call instead of looking at the panel alone.
    int Lookups(const STKPTR& key) { return stage.quotes->lookups[key.ToText()]; }
    // Null while no choice has been stored, which is how a test tells "nothing written" from an
    // empty entry.
    Json::Value Chosen() const { return stage.options->tree.get(L"品种主力", Json::Value()); }
    void Remember(const std::wstring& name, const Json::Value& entry) { stage.options->tree[L"品种主力"][name] = entry; }
    // A null stk or an empty date leaves the member out altogether rather than storing an empty
    // text.
    static Json::Value Entry(const wchar_t* stk, const std::wstring& date)
    {
        Json::Value entry(Json::objectValue);
        if (stk) entry[L"stk"] = stk;
        if (!date.empty()) entry[L"Date"] = date;
        return entry;
    }
    // Hands the answer straight to the panel, bypassing the subscriber. The message carries a
    // pointer in WPARAM, so the text is allocated on the heap and not touched here afterwards.
    void Reply()
    {
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_FALSE(stage.subscriptions->fieldRequests.empty());
        panel->OnMsg(IITextAnswerMsg, nullptr, reinterpret_cast<WPARAM>(new std::wstring(L"answer")), 0);
        hl::PumpUntilIdle();
    }

    PanelStage stage;
    const STKPTR rb01 { 2000, L"rb2701" };
    const STKPTR rb05 { 2000, L"rb2705" };
    const STKPTR rb10 { 2000, L"rb2710" };
    const STKPTR hc05 { 2000, L"hc2705" };
    // Must stay below the stage it is built on, and above the plain pointer taken from it: members
    // are initialised in the order of declaration.
    OwnedPanel owned { stage };
    infopaneltest::CountingPanel* panel { owned.panel.get() };
};

TEST_F(ItemInfoBinding, LetterCaseMakesAnotherInstrument)
{
    panel->SetStockKey(STKPTR(2000, L"rb2701"), false);
    const int first = Lookups(rb01);
    EXPECT_GT(first, 0);
    panel->SetStockKey(STKPTR(2000, L"rb2701"), false);
    EXPECT_EQ(Lookups(rb01), first) << "the same instrument without force does nothing";
    panel->SetStockKey(STKPTR(2000, L"RB2701"), false);
    EXPECT_EQ(Lookups(STKPTR(2000, L"RB2701")), 1) << "applied anew";
    // Applying RB2701 also looks up rb2701, which is why the item record and the key set last can
    // differ in letter case from here on.
    EXPECT_GT(Lookups(rb01), first);

    Json::Value activity(Json::objectValue);
    activity[L"Stock"] = L"(2000,rb2701)";
    const int before = Lookups(rb01);
    panel->SetStock(activity);
    EXPECT_EQ(Lookups(rb01), before) << "the record holds rb2701 again: no change";
    activity[L"Stock"] = L"(2000,rb2705)";
    // The same activity is offered once hidden and once visible, so visibility is the only
    // difference between the two calls.
    panel->SetVisible(false);
    panel->SetStock(activity);
    EXPECT_EQ(Lookups(rb05), 0) << "only while visible";
    panel->SetVisible(true);
    panel->SetStock(activity);
    EXPECT_EQ(panel->stock.ToText(), L"(2000,rb2705)");
}

// Message 10000 makes the panel read "ActiveStock" from its window; WPARAM is the force flag that
// SetStockKey takes as its second argument.
TEST_F(ItemInfoBinding, FollowingTheActiveStock)
{
    owned.SetActiveStock(L"(2000,rb2701)");
    panel->OnMsg(10000, nullptr, 1, 0);
    EXPECT_EQ(panel->stock.ToText(), L"(2000,rb2701)");
    const int applied = Lookups(rb01);
    panel->OnMsg(10000, nullptr, 0, 0);
    EXPECT_EQ(Lookups(rb01), applied) << "force 0 for the shown instrument does nothing";
    panel->OnMsg(10000, nullptr, 1, 0);
    EXPECT_GT(Lookups(rb01), applied) << "force 1 re-applies";

    // An invalid key is stored and painted at once, without an instrument.
    const int paints = panel->paints;
    owned.SetActiveStock(L"(-1,)");
    panel->OnMsg(10000, nullptr, 0, 0);
    EXPECT_EQ(panel->stock.MarketID, -1);
    EXPECT_EQ(panel->stock.VKCode, L"");
    // No messages are pumped in between, so the one extra paint happened inside OnMsg itself.
    EXPECT_EQ(panel->paints, paints + 1);
    // In this state stock is invalid while item still describes rb2701; the two must not be
    // assumed to agree.
    EXPECT_EQ(panel->item.VKCode, L"rb2701") << "the record stays";

    for (const Json::Value& bad : { Json::Value(L"("), Json::Value(L"(1000,"), Json::Value(L"(abc,rb)"), Json::Value(7),
                                    Json::Value(Json::objectValue) }) {
        // Writes the field directly, past SetStockKey, so that a -1 left by the previous round
        // cannot satisfy the check.
        panel->stock = rb01;
        owned.SetActiveStock(bad);
        panel->OnMsg(10000, nullptr, 0, 0);
        EXPECT_EQ(panel->stock.MarketID, -1) << bad.toStyledString();
    }
}

// With WPARAM 1 message 1027 leaves rb2701 in place although "ActiveStock" names rb2705; with 0
// the panel takes rb2705 over.
TEST_F(ItemInfoBinding, SyncKeepsACellsOwnInstrumentAndFollowsOtherwise)
{
    owned.SetActiveStock(L"(2000,rb2705)");
    panel->SetStockKey(rb01, true);
    panel->OnMsg(1027, nullptr, 1, 1);
    EXPECT_EQ(panel->stock.ToText(), L"(2000,rb2701)") << "both steps skipped";
    panel->OnMsg(1027, nullptr, 0, 1);
    EXPECT_EQ(panel->stock.ToText(), L"(2000,rb2705)");

    // A panel made with "MultiStock" keeps its rb2710 even with WPARAM 0, although its
    // "ActiveStock" names another contract.
    OwnedPanel cell(stage, 2, L"MultiStock");
    cell.SetActiveStock(L"(2000,rb2705)");
    cell.panel->SetStockKey(rb10, true);
    cell.panel->OnMsg(1027, nullptr, 0, 0);
    EXPECT_EQ(cell.panel->stock.ToText(), L"(2000,rb2710)");

    // "ActiveStock" that is no text leaves the key invalid: nothing to apply.
    owned.SetActiveStock(Json::Value(Json::objectValue));
    // Unlike message 10000, which stores an invalid key, this one leaves the shown rb2705
    // untouched.
    panel->OnMsg(1027, nullptr, 0, 0);
    EXPECT_EQ(panel->stock.ToText(), L"(2000,rb2705)");
}

// The sums are 150 for rb2701, 700 for rb2705 and 0 for rb2710, so rb2705 wins. hc2705 would win
// with 18000 if the code filter were missing.
TEST_F(ItemInfoBinding, MainContractSearchTakesTheLargestVolumePlusOpenInterest)
{
    stage.quotes->Quote(rb01, 100, 50);
    stage.quotes->Quote(rb05, 400, 300);
    stage.quotes->Quote(rb10, 0, 0);
    stage.quotes->Quote(hc05, 9000, 9000);
    panel->StartMainContractSearch(L"MARKET_2000", L"rb");
    ASSERT_EQ(stage.subscriptions->fieldRequests.size(), 1u);
    const auto& [stocks, fields] = stage.subscriptions->fieldRequests[0];
    // rb2710 is asked for despite its zero quote: candidates are chosen by block and code, not by
    // what is already known of them.
    EXPECT_EQ(stocks, (std::set<STKPTR> { rb01, rb05, rb10 }));
    EXPECT_EQ(fields, (std::vector<std::wstring> { L"Field.BaseQuote.Amount", L"Field.BaseQuote.Volume" }));
    EXPECT_TRUE(panel->mainContractTimer);

    // The subscriber posts the awaited answer as 1029.
    stage.subscriptions->PushText(L"answer1", Json::Value());
    // The answer is posted, not delivered by a direct call, so the panel sees it only once the
    // queue is pumped.
    hl::PumpUntilIdle();
    EXPECT_TRUE(panel->mainContractDone);
    EXPECT_FALSE(panel->mainContractTimer);
    // The winner goes to three places: the window's "ActiveStock", the panel's own key and the
    // remembered choice in the options.
    EXPECT_EQ(owned.ActiveStock(), L"(2000,rb2705)");
    EXPECT_EQ(panel->stock.ToText(), L"(2000,rb2705)");
    // The entry's name is the block and the code prefix joined by a bar, so each pair remembers
    // its own choice.
    const Json::Value entry = Chosen()[L"MARKET_2000|rb"];
    EXPECT_EQ(entry[L"stk"].asString(), L"(2000,rb2705)");
    EXPECT_EQ(entry[L"Date"].asString(), MainContractToday());
    EXPECT_EQ(entry[L"Date"].asString().size(), 8u);
}

// rb2705 and rb2710 both sum to 20 and rb2705 comes first, so a later candidate must be strictly
// larger to replace it. rb2701 counts as 0 and cannot win by standing first.
TEST_F(ItemInfoBinding, EqualSumsKeepTheFirstAndUnknownCandidatesCountZero)
{
    stage.quotes->Quote(rb05, 10, 10);
    stage.quotes->Quote(rb10, 20, 0);
    // rb2701 has no quote block at all.
    panel->StartMainContractSearch(L"MARKET_2000", L"rb");
    Reply();
    EXPECT_EQ(owned.ActiveStock(), L"(2000,rb2705)");
}

// No candidate has a quote here, so every sum is 0 and there is no winner to store.
TEST_F(ItemInfoBinding, NoPositiveSumWritesNothingButEndsTheSearch)
{
    owned.SetActiveStock(L"(2000,hc2705)");
    panel->StartMainContractSearch(L"MARKET_2000", L"rb");
    Reply();
    EXPECT_EQ(owned.ActiveStock(), L"(2000,hc2705)") << "the stored instrument stays";
    EXPECT_TRUE(Chosen().isNull());
    EXPECT_TRUE(panel->mainContractDone);
    // A later start still asks, without arming the timer again.
    panel->StartMainContractSearch(L"MARKET_2000", L"rb");
    EXPECT_EQ(stage.subscriptions->fieldRequests.size(), 2u);
    // The finished flag outlives the search: it holds back the timer, not the request.
    EXPECT_FALSE(panel->mainContractTimer);
}

// The choice is applied inside the start call, without a request and without pumping messages.
TEST_F(ItemInfoBinding, TodaysRememberedChoiceIsTakenWhileItIsInTheBlock)
{
    Remember(L"MARKET_2000|rb", Entry(L"(2000,rb2710)", MainContractToday()));
    panel->StartMainContractSearch(L"MARKET_2000", L"rb");
    EXPECT_TRUE(stage.subscriptions->fieldRequests.empty());
    EXPECT_EQ(owned.ActiveStock(), L"(2000,rb2710)");
    EXPECT_EQ(panel->stock.ToText(), L"(2000,rb2710)");
}

// Each entry fails one condition for reuse: dated today, still in the block, both members present,
// and an object at all. rb2612 carries today's date but is not in the fixture's block.
TEST_F(ItemInfoBinding, StaleOrBrokenRememberedChoicesSearchAgain)
{
    struct Case {
        const char* name;
        Json::Value entry;
    };
    const Case cases[] = {
        { "an earlier day", Entry(L"(2000,rb2710)", L"20200102") },
        { "left the block", Entry(L"(2000,rb2612)", MainContractToday()) },
        { "no stk", Entry(nullptr, MainContractToday()) },
        { "no Date", Entry(L"(2000,rb2710)", L"") },
        { "not an object", Json::Value(L"(2000,rb2710)") },
    };
    // A running total, because the recorded requests are not cleared between cases. The held clock
    // keeps the search timer from adding requests of its own.
    std::size_t requests = 0;
    for (const Case& c : cases) {
        Remember(L"MARKET_2000|rb", c.entry);
        panel->StartMainContractSearch(L"MARKET_2000", L"rb");
        EXPECT_EQ(stage.subscriptions->fieldRequests.size(), ++requests) << c.name;
    }
}

TEST_F(ItemInfoBinding, WritingAChoiceKeepsTheOtherEntries)
{
    Remember(L"MARKET_2000|hc", Entry(L"(2000,hc2705)", L"20200102"));
    // An entry that is not even an object must survive the write, so the new choice has to be
    // merged into the stored tree.
    Remember(L"broken", Json::Value(7));
    stage.quotes->Quote(rb01, 5, 5);
    panel->StartMainContractSearch(L"MARKET_2000", L"rb");
    Reply();
    const Json::Value chosen = Chosen();
    EXPECT_EQ(chosen[L"MARKET_2000|hc"][L"stk"].asString(), L"(2000,hc2705)");
    EXPECT_EQ(chosen[L"broken"].asInt(), 7);
    EXPECT_EQ(chosen[L"MARKET_2000|rb"][L"stk"].asString(), L"(2000,rb2701)");
}

TEST_F(ItemInfoBinding, AnUnknownBlockSendsNoRequestAndTheTimerThenDoesNothing)
{
    panel->StartMainContractSearch(L"NO_SUCH_BLOCK", L"rb");
    EXPECT_TRUE(stage.subscriptions->fieldRequests.empty());
    EXPECT_TRUE(panel->mainContractCandidates.empty());
    // Twice the 2000 ms after which an unanswered search is seen to repeat, so a repeat would have
    // shown up by now.
    hl::AdvanceClock(4000);
    hl::PumpUntilIdle();
    EXPECT_TRUE(stage.subscriptions->fieldRequests.empty());
}

// One request comes from the start and one from the 2000 ms tick. After the reply another 4000 ms
// add none, so the total stays at two.
TEST_F(ItemInfoBinding, TheTimerRepeatsTheSearchUntilTheAnswerComes)
{
    stage.quotes->Quote(rb01, 5, 5);
    panel->StartMainContractSearch(L"MARKET_2000", L"rb");
    hl::AdvanceClock(2000);
    hl::PumpUntilIdle();
    EXPECT_EQ(stage.subscriptions->fieldRequests.size(), 2u);
    Reply();
    hl::AdvanceClock(4000);
    hl::PumpUntilIdle();
    EXPECT_EQ(stage.subscriptions->fieldRequests.size(), 2u);
}

// WPARAM names the market. For market 2000 the lookups grow although the instrument is unchanged,
// so the re-application is a forced one.
TEST_F(ItemInfoBinding, ReinitOfAnotherMarketDoesNothingOfItsOwnReapplies)
{
    panel->SetStockKey(rb01, true);
    const int applied = Lookups(rb01);
    panel->OnMsg(ItemInfoMarketReinitMsg, nullptr, 1000, 0);
    EXPECT_EQ(Lookups(rb01), applied);
    panel->OnMsg(ItemInfoMarketReinitMsg, nullptr, 2000, 0);
    EXPECT_GT(Lookups(rb01), applied);
}

TEST_F(ItemInfoBinding, ResubscribeAndShowing)
{
    panel->SetStockKey(rb01, true);
    // Plants a held-back update, to show that resubscribing drops the old count.
    panel->subscriber->AddPending(IIQuoteUpdateKind);
    const int refreshes = stage.subscriptions->Refreshes();
    panel->OnMsg(30000, nullptr, 0, 0);
    // The numbers are exact, so a resubscription that piled up on the earlier one would fail here.
    EXPECT_EQ(panel->subscriber->GetStocks(), (std::set<STKPTR> { rb01 }));
    EXPECT_EQ(panel->subscriber->GetRequests().size(), 1u);
    EXPECT_EQ(panel->subscriber->GetPending(IIQuoteUpdateKind), 0);
    EXPECT_EQ(stage.subscriptions->Refreshes(), refreshes + 1);

    // WPARAM is the visibility. The list and the tab strip are checked separately because both
    // must follow the panel; the strip is asked for its window's state.
    panel->OnMsg(1032, nullptr, 0, 0);
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_FALSE(panel->listChild->IsVisible());
    EXPECT_FALSE(panel->tab->IsWindowVisible());
    panel->OnMsg(1032, nullptr, 1, 0);
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_TRUE(panel->listChild->IsVisible());
    EXPECT_TRUE(panel->tab->IsWindowVisible());
}

TEST_F(ItemInfoBinding, IntradayResetOnlyForTheContractsMarket)
{
    stage.quotes->Add(STKPTR(2000, L"rb2801"), 100, 2);
    panel->SetStockKey(STKPTR(2000, L"rb2801"), true);
    // Plants values that a reset has to replace; the call for market 1000 must leave the hover
    // name standing.
    panel->hotAreas[L"买一"] = RECT { 1, 2, 3, 4 };
    panel->hoverName = L"买一";
    panel->priceFormat = L"changed";
    panel->OnMsg(30001, nullptr, 1000, 0);
    EXPECT_EQ(panel->hoverName, L"买一");
    panel->OnMsg(30001, nullptr, 2000, 0);
    // The tab rebuild repaints at once: what areas there are come from that paint.
    const auto kept = panel->hotAreas.find(L"买一");
    const RECT stale { 1, 2, 3, 4 };
    // Finding the name again is accepted as long as its rectangle is no longer the planted 1, 2,
    // 3, 4.
    EXPECT_TRUE(kept == panel->hotAreas.end() || !EqualRect(&kept->second, &stale));
    EXPECT_EQ(panel->hoverName, L"");
    EXPECT_EQ(panel->priceFormat, L"%.2f");
}

}  // namespace item_info_binding_test
