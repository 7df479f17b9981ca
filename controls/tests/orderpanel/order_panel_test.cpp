// The order panel base: following the active window, changing contract, quote coalescing,
// message routing, the volume and rate queries and their answers, and what it drops.
#include <functional>
#include <thread>

#include "controls/VkButton2.h"
#include "order_panel_fixture.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/core/Exception.h"

namespace orderpaneltest {
namespace {

// The market number comes first, then the code. Both codes have records from the fixture.
const Veko::STKPTR Rebar(1, L"rb2705");
const Veko::STKPTR Silver(1, L"ag2706");

// Opening is enough: the panel reads the active window, looks up the contract and takes the
// account without a message being sent.
TEST_F(OrderPanelTest, ThePanelFollowsTheActiveWindowsStockAndRegistersItsTenMessagesInOrder)
{
    // Must come before Open, since the panel registers its messages while it opens.
    stage.AddNormalCentre();
    ShowInActiveWindow(L"(1,rb2705)");
    const auto panel = Open();
    EXPECT_EQ(panel->m_stkCurrent, Rebar);
    // The panel keeps its own short form of the record, with named keys in place of "54" and "63".
    EXPECT_EQ(panel->m_jsonContract, Parse(LR"({"ExchangeCode": "SHFE", "ContractCode": "rb2705"})"));
    EXPECT_EQ(panel->m_dPriceTick, 1.0);
    EXPECT_EQ(panel->m_jsonOperAccount, Account()) << "the engine's active account";
    std::vector<std::uint32_t> registered;
    for (const auto& call : stage.centre->calls)
        if (call.operation == "Register") registered.push_back(call.msgId);
    // Comparing whole vectors checks the order and also that no message is registered twice or in
    // addition.
    EXPECT_EQ(registered, (std::vector<std::uint32_t> { 58007057, 58007001, 10000705, 58007014, 10000704, 58007008,
                                                        58007009, 58007020, 58007154, 58007147 }));
    EXPECT_EQ(panel->hookCalls, 1) << "the quote already there reaches the hook once";
    // The window is destroyed while the panel object still lives; the pointer frees the object
    // afterwards.
    panel->DestroyWindow();
}

// An empty panel is one with a null contract and market -1, and its hook is not called, since
// there is no stock to quote.
TEST_F(OrderPanelTest, AnActiveStockTextThatIsNoStockLeavesThePanelEmpty)
{
    // Letters where the market number belongs, a market without a code, and no text at all.
    for (const wchar_t* text : { L"(abc", L"(1,", L"" }) {
        ShowInActiveWindow(text);
        const auto panel = Open();
        EXPECT_TRUE(panel->m_jsonContract.isNull()) << text;
        EXPECT_EQ(panel->m_stkCurrent.MarketID, -1) << text;
        EXPECT_EQ(panel->hookCalls, 0);
        panel->DestroyWindow();
    }
}

// Pushes from a worker are gathered and handled on the window's thread, so a burst costs one hook
// call.
TEST_F(OrderPanelTest, AThousandQuotesFromAWorkerReachTheHookOnceWithTheNewestAndNoneOfAnotherStock)
{
    ShowInActiveWindow(L"(1,rb2705)");
    const auto panel = Open();
    // Opening has already called the hook for the quote at hand, so the counts below are relative
    // to this.
    const int before = panel->hookCalls;
    std::thread worker([&] {
        for (int i = 0; i < 1000; ++i) panel->OnDynData(Rebar, Json::Value());
        for (int i = 0; i < 10; ++i) panel->OnDynData(Silver, Json::Value());
    });
    // Nothing is pumped until the worker is done, so all its pushes are waiting together when the
    // hook gets its turn.
    worker.join();
    // Read before the pump: a quote fetched during the pump would carry a higher number and the
    // comparison below would fail.
    const int newest = quotes->served.load();
    hl::PumpUntilIdle();
    EXPECT_EQ(panel->hookCalls, before + 1);
    EXPECT_EQ(panel->lastClose, newest) << "the hook reads the newest quote";

    // Quotes pooled for the old stock are gone with the contract change.
    for (int i = 0; i < 5; ++i) panel->OnDynData(Rebar, Json::Value());
    // The change comes while quotes for the old stock are still waiting, with no pump in between.
    ASSERT_TRUE(panel->OnChangeStock(Silver, Json::Value(), false));
    hl::PumpUntilIdle();
    // The entry at index `before` is the burst's call for the old stock, so the check starts one
    // later. With one call at opening, entries 0 and 1 are skipped.
    for (std::size_t i = static_cast<std::size_t>(before) + 1; i < panel->hookStocks.size(); ++i)
        EXPECT_EQ(panel->hookStocks[i], L"ag2706");
    // One call for the burst and one for the new stock. The five waiting quotes add none.
    EXPECT_EQ(panel->hookCalls, before + 2);
    panel->DestroyWindow();
}

// The last argument forces the change: it passes the lock and announces the new stock. The result
// tells whether the panel changed.
TEST_F(OrderPanelTest, ChangingTheStockFollowsTheLockTheRecordsAndAnnouncesOnlyWhenForced)
{
    ShowInActiveWindow(L"(1,rb2705)");
    const auto panel = Open();
    // Codes are compared without regard to case, and even a forced change to the same stock does
    // nothing.
    EXPECT_FALSE(panel->OnChangeStock(Veko::STKPTR(1, L"RB2705"), Json::Value(), true)) << "the same code";
    panel->m_bStockLock = true;
    // A locked panel refuses an unforced change and keeps its stock, and nothing is announced.
    EXPECT_FALSE(panel->OnChangeStock(Silver, Json::Value(), false));
    EXPECT_EQ(panel->m_stkCurrent, Rebar);
    EXPECT_TRUE(activities->calls.empty());
    EXPECT_TRUE(panel->OnChangeStock(Silver, Json::Value(), true));
    EXPECT_EQ(panel->m_stkCurrent, Silver);
    // The size is asserted, not just expected, because the lines below read the second entry.
    ASSERT_EQ(activities->calls.size(), 2u) << "announced";
    EXPECT_EQ(activities->calls[1].operation, "SetGroupStock");
    EXPECT_EQ(activities->calls[1].group, 1003);
    EXPECT_EQ(activities->calls[1].record[L"Promoter"].asString(), L"VkDlgOperate");
    panel->m_bStockLock = false;

    // A stock without a record: clears a loaded panel, and is no change for an empty one.
    EXPECT_TRUE(panel->OnChangeStock(Veko::STKPTR(1, L"zz9999"), Json::Value(), false));
    EXPECT_TRUE(panel->m_jsonContract.isNull());
    EXPECT_EQ(panel->m_stkCurrent.MarketID, -1);
    // The tick goes back to zero with the contract, so no price step of the old stock remains.
    EXPECT_EQ(panel->m_dPriceTick, 0.0);
    // The same call again returns false, because the panel was already empty and nothing changed.
    EXPECT_FALSE(panel->OnChangeStock(Veko::STKPTR(1, L"zz9999"), Json::Value(), false));

    // An option without its own record is looked up again by its code.
    contracts->byCodeOnly[L"m2705-C-3000"] = Parse(LR"({"54": "DCE", "63": "m2705-C-3000", "245": "0.5"})");
    // GetContractInfo misses, as the code is not among the records, and the lookup by code then
    // supplies the contract and its tick of 0.5.
    EXPECT_TRUE(panel->OnChangeStock(Veko::STKPTR(2, L"m2705-C-3000"), Json::Value(), false));
    // "zz9999" was missed as well but is no option, so it did not lead to a lookup by code.
    EXPECT_EQ(contracts->codesAsked, std::vector<std::wstring> { L"m2705-C-3000" }) << "only for the option";
    EXPECT_EQ(panel->m_dPriceTick, 0.5);
    panel->DestroyWindow();
}

// FOKFAK_SetCheck gets the three buttons and the handle of the clicked one, and works out all
// three states from what is ticked now.
TEST_F(OrderPanelTest, TheFOKAndFAKButtonsTickAtMostOneAndMayAllBeOff)
{
    ShowInActiveWindow(L"");
    const auto panel = Open();
    CVkButton2 buttons[3];
    // Real child windows, because the clicked button is recognised by its handle.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(buttons[i].Create(L"", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(0, 20 * i, 40, 20 * i + 18),
                                      panel.get(), 200 + i));
    buttons[2].SetCheck(BST_CHECKED);
    // Another button is ticked, so this one becomes ticked and the other is cleared.
    CVkDlgOrderPanelBase::FOKFAK_SetCheck(buttons[0], buttons[1], buttons[2], buttons[0].m_hWnd);
    EXPECT_EQ(buttons[0].GetCheck(), BST_CHECKED);
    EXPECT_EQ(buttons[1].GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(buttons[2].GetCheck(), BST_UNCHECKED);
    // The same click with the others clear unticks it, which is how all three come to be off.
    CVkDlgOrderPanelBase::FOKFAK_SetCheck(buttons[0], buttons[1], buttons[2], buttons[0].m_hWnd);
    EXPECT_EQ(buttons[0].GetCheck(), BST_UNCHECKED) << "the others clear: the clicked one toggles";
    EXPECT_TRUE(panel->IsSupportFOKFAK());
    // The panel asks the contract service on each call, so a change shows without reopening.
    contracts->noFOKFAK = true;
    EXPECT_FALSE(panel->IsSupportFOKFAK());
    panel->DestroyWindow();
}

// Times below are counted from the first pair. Queries inside the same second are put off, each
// replacing the one before.
TEST_F(OrderPanelTest, VolumeQueriesGoOutAsOnePairASecondAndTheTimerSendsTheLatestPutOff)
{
    ShowInActiveWindow(L"(1,rb2705)");
    const auto panel = Open();
    // The result is false both when the pair goes out and when it is put off, so it says nothing
    // about whether a request was sent.
    EXPECT_FALSE(panel->QueryMaxOpen(L"3500", L"1"));
    auto sent = engine->Sent6044();
    ASSERT_EQ(sent.size(), 2u);
    // The pair differs in "112": "0" asks for the buy volume and "1" for the sell volume. The same
    // values are kept as tags for the answers.
    EXPECT_EQ(sent[0].parameters[L"112"].asString(), L"0");
    EXPECT_EQ(sent[1].parameters[L"112"].asString(), L"1");
    EXPECT_EQ(sent[0].parameters[L"129"].asString(), L"3500");
    EXPECT_EQ(sent[0].parameters[L"63"].asString(), L"rb2705");
    EXPECT_EQ(sent[0].parameters[L"117"].asString(), L"0");
    EXPECT_EQ(sent[0].parameters[L"119"].asString(), L"1");

    Advance(200);
    // At 200 ms this query is put off, and the next one replaces its price, so 3600 is not sent.
    EXPECT_FALSE(panel->QueryMaxOpen(L"3600", L"1"));
    EXPECT_FALSE(panel->QueryMaxOpen(L"3700", L"1"));
    EXPECT_EQ(engine->Sent6044().size(), 2u) << "inside the second";
    // The clock now stands at 200 + 800 = 1000 ms after the first pair.
    Advance(800);
    EXPECT_EQ(engine->Sent6044().size(), 2u) << "exactly 1000 ms is not more";
    // At 1100 ms the limit is passed, and the timer sends the waiting pair without another call.
    Advance(100);
    sent = engine->Sent6044();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[2].parameters[L"129"].asString(), L"3700") << "the latest arguments";
    EXPECT_EQ(sent[3].parameters[L"129"].asString(), L"3700");
    // Two more seconds bring no third pair: the timer ends once nothing is waiting.
    Advance(2000);
    EXPECT_EQ(engine->Sent6044().size(), 4u) << "the timer is gone";

    // Answers: the buy tag sets only the buy volume, a repeated answer is ignored.
    const Json::Value buy = Parse(LR"({"3": "6044", "5": "3"})"), sell = Parse(LR"({"3": "6044", "5": "4"})");
    // The first pair took numbers 1 and 2, so the buy query of the second is "3" and its sell
    // query "4".
    EXPECT_TRUE(panel->OnQueryMaxOpenCB(buy, Parse(LR"({"250": "12"})")));
    EXPECT_EQ(panel->m_nMaxBuy, 12);
    EXPECT_EQ(panel->m_nMaxSell, 0);
    // The first answer took number 3 off the pending list, so a second one finds no query and
    // leaves 12 in place.
    EXPECT_FALSE(panel->OnQueryMaxOpenCB(buy, Parse(LR"({"250": "99"})")));
    EXPECT_EQ(panel->m_nMaxBuy, 12);
    // This one goes in as a whole message, so it must also pass the account check and be matched
    // to its handler by function before it is stored.
    panel->OnVekoNotify(58007020, StepAnswer(sell, Parse(LR"({"250": "7"})")), Json::Value());
    hl::PumpUntilIdle();
    EXPECT_EQ(panel->m_nMaxSell, 7) << "through the centre, the filter and the routing";
    panel->DestroyWindow();
}

// An answer serves as a signal: the handlers are given an empty one and take the rate from the
// engine's cache.
TEST_F(OrderPanelTest, RatesComeFromTheEnginesCacheFirstAndTheAnswerMakesItReadAgain)
{
    ShowInActiveWindow(L"(1,rb2705)");
    const auto panel = Open();
    // With nothing in the cache the query goes out as a request, which gets number "1".
    EXPECT_TRUE(panel->QueryMarginRate());
    ASSERT_EQ(engine->sent.size(), 1u);
    EXPECT_EQ(engine->sent[0].function, 6079);
    EXPECT_EQ(engine->sent[0].parameters[L"119"].asString(), L"1");
    engine->cache[L"MarginRate"] = Parse(LR"({"747": "0"})");
    // Number 1 belongs to the margin query, so the commission handler refuses it and leaves it
    // pending, and the margin handler still finds it on the next line.
    EXPECT_FALSE(panel->OnCommissionRate(Parse(LR"({"5": "1"})"), {})) << "recorded with another tag";
    // A rate of zero is a proper result: the answer counts as handled.
    EXPECT_TRUE(panel->OnMarginRate(Parse(LR"({"5": "1"})"), {}));
    EXPECT_EQ(panel->m_dMarginRate, 0.0);
    // A handled answer takes its number off the list.
    EXPECT_TRUE(panel->m_mapPendingQueries.empty());
    engine->cache[L"MarginRate"] = Parse(LR"({"747": "0.12"})");
    EXPECT_TRUE(panel->QueryMarginRate());
    EXPECT_EQ(panel->m_dMarginRate, 0.12);
    // The second margin query found its rate in the cache, so the count is still that of the
    // first.
    EXPECT_EQ(engine->sent.size(), 1u) << "the cache answered";

    EXPECT_TRUE(panel->QueryCommissionRate());
    EXPECT_EQ(engine->sent.back().function, 6078);
    // "436" is "1" for a future and "2" for an option, as the end of the test shows.
    EXPECT_EQ(engine->sent.back().parameters[L"436"].asString(), L"1");
    // The keys are listed in the order of the six array places: "750" fills the first and "749"
    // the last. The number under "751" shows that a plain number is read as well as text.
    engine->cache[L"CommissionRate"] =
        Parse(LR"({"750": "1", "747": "2", "751": 3, "748": "4", "752": "5", "749": "6"})");
    EXPECT_TRUE(panel->QueryCommissionRate());
    EXPECT_EQ(std::vector<double>(panel->m_dCommission, panel->m_dCommission + 6),
              (std::vector<double> { 1, 2, 3, 4, 5, 6 }));

    // With the cache empty the next query has to go out, which lets the test see its parameters.
    engine->cache.clear();
    // Gives the option a record of its own, so the change of stock succeeds without the lookup by
    // code.
    contracts->Add(L"m2705-C-3000");
    ASSERT_TRUE(panel->OnChangeStock(Veko::STKPTR(2, L"m2705-C-3000"), Json::Value(), false));
    EXPECT_TRUE(panel->QueryCommissionRate());
    EXPECT_EQ(engine->sent.back().parameters[L"436"].asString(), L"2") << "an option";
    panel->DestroyWindow();
}

// Such a field does not make the query or the answer fail: both still return true, with zero as
// the value.
TEST_F(OrderPanelTest, RateAndVolumeFieldsThatAreNoNumbersCountAsZero)
{
    ShowInActiveWindow(L"(1,rb2705)");
    const auto panel = Open();
    // The C library's number parsing accepts "nan" and "inf", so these need a check beyond whether
    // the text could be read.
    for (const wchar_t* rate : { LR"({"747": "x"})", LR"({"747": "nan"})", LR"({"747": "inf"})" }) {
        engine->cache[L"MarginRate"] = Parse(rate);
        EXPECT_TRUE(panel->QueryMarginRate());
        EXPECT_EQ(panel->m_dMarginRate, 0.0) << rate;
    }
    const std::wstring number = L"77";
    for (const wchar_t* volume : { LR"({"250": "-5"})", LR"({"250": "abc"})" }) {
        Json::Value request = Parse(LR"({"3": "6044"})");
        request[L"5"] = number;
        // Starts from 3, so a zero afterwards was written by the handler and is not just the
        // initial value.
        panel->m_nMaxBuy = 3;
        // Entered by hand in place of a sent query, with "0" as the buy tag. Each answer removes
        // the entry, so every round puts it back.
        panel->m_mapPendingQueries[number] = L"0";
        EXPECT_TRUE(panel->OnQueryMaxOpenCB(request, Parse(volume)));
        EXPECT_EQ(panel->m_nMaxBuy, 0) << volume;
    }
    panel->DestroyWindow();
}

// Panels share one engine and one account, so the request number is what tells their answers
// apart.
TEST_F(OrderPanelTest, AnswersForAnotherPanelAndMalformedRawContentReachNoHandler)
{
    ShowInActiveWindow(L"(1,rb2705)");
    const auto mine = Open();
    const auto other = Open();
    // Puts numbers 1 and 2 on this panel's pending list alone.
    other->QueryMaxOpen(L"3500", L"1");
    // The number the other panel recorded is unknown here.
    const Json::Value request = Parse(LR"({"3": "6044", "5": "1"})");
    // The account matches, so the answer is dropped because its number is not on this panel's
    // list.
    mine->OnVekoNotify(58007020, StepAnswer(request, Parse(LR"({"250": "9"})")), Json::Value());
    hl::PumpUntilIdle();
    EXPECT_EQ(mine->m_nMaxBuy, 0);
    // The query stays pending where it was made, still open for its own answer.
    EXPECT_TRUE(other->m_mapPendingQueries.count(L"1"));

    // An object in place of the array, an array with no request in it, and plain text. The direct
    // call lets an exception reach the check.
    for (const wchar_t* raw : { LR"({"RawContent": {"3": "6044"}})", LR"({"RawContent": []})", LR"({"RawContent": "x"})" })
        EXPECT_NO_THROW(mine->ProcessVekoMsg(58007020, Parse(raw), Json::Value())) << raw;
    EXPECT_EQ(mine->m_nMaxBuy, 0);
    mine->DestroyWindow();
    other->DestroyWindow();
}

// The panel object is still alive here, with its window gone, so late calls into it are allowed
// and must have no effect.
TEST_F(OrderPanelTest, AfterItsWindowIsDestroyedNoAnswerOrQuoteReachesThePanel)
{
    ShowInActiveWindow(L"(1,rb2705)");
    const auto panel = Open();
    // Leaves number 1 pending, so the answer below would be accepted if the window still existed.
    panel->QueryMaxOpen(L"3500", L"1");
    const int hooks = panel->hookCalls;
    panel->DestroyWindow();
    panel->OnVekoNotify(58007020, StepAnswer(Parse(LR"({"3": "6044", "5": "1"})"), Parse(LR"({"250": "9"})")),
                        Json::Value());
    panel->OnDynData(Rebar, Json::Value());
    // Gives work that was posted by mistake the chance to run before the checks.
    hl::PumpUntilIdle();
    EXPECT_EQ(panel->m_nMaxBuy, 0);
    EXPECT_EQ(panel->hookCalls, hooks);
}

// Message 58007057 takes the panel out of the trade and 58007001 brings in an account. Both are
// handed over directly, without a centre.
TEST_F(OrderPanelTest, ExitAndAccountChangeLeaveTheContractAndFollowTheWindowAgain)
{
    ShowInActiveWindow(L"(1,rb2705)");
    const auto panel = Open();
    const std::uint32_t exitsBefore = panel->m_nTradeExits;
    panel->ProcessVekoMsg(58007057, Json::Value(), Json::Value());
    EXPECT_EQ(engine->exits, 1);
    // A caller can note this count before it opens a message box and compare afterwards: a
    // difference means the trade was left meanwhile.
    EXPECT_EQ(panel->m_nTradeExits, exitsBefore + 1) << "an order waiting in a message box is then not sent";
    EXPECT_TRUE(panel->m_jsonContract.isNull());
    EXPECT_TRUE(panel->m_jsonOperAccount.isNull());
    Json::Value second = Account();
    // A different identity, so the check cannot pass with the account the engine still reports as
    // active.
    second[L"EAccountID"][L"Identity"] = L"E2";
    panel->ProcessVekoMsg(58007001, second, Json::Value());
    EXPECT_EQ(panel->m_jsonOperAccount, second);
    // The exit had cleared the stock, and the window was not touched, so the new account leads
    // back to rb2705.
    EXPECT_EQ(panel->m_stkCurrent, Rebar) << "the active window's stock again";
    panel->DestroyWindow();
}

// Every push of every instrument reaches each subscriber the high-performance centre holds,
// which builds its flags on the centre's worker: a panel is among them only while it has a
// stock, so one made before the trade login, or left by it, costs nothing per push.
TEST_F(OrderPanelTest, ThePanelIsAmongThePushesReceiversOnlyWhileItHasAStock)
{
    Handle<componenttest::RecordingHPMsgCenter> centre(new componenttest::RecordingHPMsgCenter);
    // Registered before Open, so the panel finds this centre when it first takes a stock.
    stage.container->RegisterService(HPMsgCenterName, centre);
    const auto receivers = [&] { return centre->registered[Veko::MsgQuoteUpdate].size(); };
    // As the centre delivers one push of `stock`: the hook calls it led to.
    const auto deliver = [&](TestOrderPanel& panel, const Veko::STKPTR& stock) {
        Veko::QuotePush push;
        push.Stock = stock;
        push.IsNewQuote = true;
        const int before = panel.hookCalls;
        // Walks over a copy of the list, so a handler that registers or leaves during delivery
        // does not disturb the loop.
        for (const auto& handler : std::vector(centre->registered[Veko::MsgQuoteUpdate]))
            handler->OnHPMsg(Veko::MsgQuoteUpdate, &push, Json::Value::null);
        // The handler posts its work, so the hook's calls can be counted only after the pump.
        hl::PumpUntilIdle();
        return panel.hookCalls - before;
    };
    ShowInActiveWindow(L"");
    const auto panel = Open();
    // `receivers` is the number expected after `act`, and `hooks` the calls that one push of
    // `pushed` then leads to.
    struct Step {
        const char* what;
        std::function<void()> act;
        std::size_t receivers;
        Veko::STKPTR pushed;
        int hooks;
    };
    // The steps build on each other: each starts from the state the one before has left, so their
    // order matters.
    const Step steps[] = {
        { "made without a stock", [] {}, 0, Rebar, 0 },
        { "given rb2705", [&] { panel->OnChangeStock(Rebar, Json::Value(), false); }, 1, Rebar, 1 },
        { "given a stock without a record", [&] { panel->OnChangeStock(Veko::STKPTR(1, L"zz9999"), Json::Value(), false); },
          0, Rebar, 0 },
        { "given ag2706", [&] { panel->OnChangeStock(Silver, Json::Value(), false); }, 1, Silver, 1 },
        { "out of the trade", [&] { panel->ProcessVekoMsg(58007057, Json::Value(), Json::Value()); }, 0, Silver, 0 },
        { "the next account, on the window's rb2705",
          [&] {
              // The window must show the stock before the message comes, because the panel reads
              // it while handling the message.
              ShowInActiveWindow(L"(1,rb2705)");
              panel->ProcessVekoMsg(58007001, Account(), Json::Value());
          },
          1, Rebar, 1 },
        { "destroyed", [&] { panel->DestroyWindow(); }, 0, Rebar, 0 },
    };
    for (const Step& step : steps) {
        step.act();
        // A new stock's own first quote reaches the hook here, before `deliver` starts counting,
        // so the push is measured alone.
        hl::PumpUntilIdle();
        EXPECT_EQ(receivers(), step.receivers) << step.what;
        EXPECT_EQ(deliver(*panel, step.pushed), step.hooks) << step.what;
        // The panel joins and leaves all quote messages together, so each id in the range has the
        // same count.
        for (std::uint32_t id = Veko::MsgQuoteUpdate + 1; id <= Veko::MsgQuoteRecord; ++id)
            EXPECT_EQ(centre->registered[id].size(), step.receivers) << step.what << ", message " << id;
    }
}

// The colour is read back from pixels, so the test covers both the lookup in the theme and the
// painting.
TEST_F(OrderPanelTest, TheBackgroundIsTheThemesTradeColourAndFollowsAThemeChange)
{
    stage.theme->items[L"Color"][L"交易区域背景颜色"] = { { L"Color", L"0x204060" } };
    // A second colour that differs from the first, so taking the wrong entry would show in the
    // pixel.
    stage.theme->items[L"Color"][L"主框架弹出式窗口下沉颜色"] = { { L"Color", L"0x0A0B0C" } };
    ShowInActiveWindow(L"");
    const auto panel = Open();
    // Makes the window large enough to hold the point (150, 80), which lies clear of the edit box
    // in the top left corner.
    panel->SetWindowPos(nullptr, 0, 0, 200, 100, SWP_NOZORDER | SWP_NOMOVE);
    panel->ShowWindow(SW_SHOW);
    hl::PumpUntilIdle();
    // The captured pixel has full opacity in its top byte, followed by red, green and blue:
    // 0x204060 in the theme reads as 0xFF204060.
    EXPECT_EQ(hl::CaptureWindow(*panel).at(150, 80), 0xFF204060u);
    // Changing the theme's data alone tells the panel nothing. It picks up the new colour with
    // message 10000705.
    stage.theme->items[L"Color"][L"交易区域背景颜色"] = { { L"Color", L"0x102030" } };
    panel->ProcessVekoMsg(10000705, Json::Value(), Json::Value());
    hl::PumpUntilIdle();
    EXPECT_EQ(hl::CaptureWindow(*panel).at(150, 80), 0xFF102030u) << "the theme message repaints";
    // TRUE tells the system that the background is dealt with, so it does not fill it with the
    // class brush.
    EXPECT_EQ(::SendMessageW(panel->m_hWnd, WM_ERASEBKGND, 0, 0), TRUE);
    panel->DestroyWindow();
}

// The engine is required: opening stops with an exception instead of leaving a panel that cannot
// trade.
TEST_F(OrderPanelTest, WithoutTheTradeEngineTheDialogCannotInitialise)
{
    stage.registry->UnregisterAPI(engine);
    TestOrderPanel panel;
    // Called directly on a panel without a window, so the exception comes straight to the check
    // and does not pass through window creation.
    EXPECT_THROW(panel.OnInitDialog(), Veko::Utility::NullHandleException);
}

}  // namespace
}  // namespace orderpaneltest
