// Order insertion: the close split over position dates, the input checks and their messages,
// the over-close question and its cancels, the confirmation and cloud questions, combination
// legs, the latency trace, and an account switched across a box.
#include <cfloat>
#include <functional>
#include <utility>

#include "insertion_fixture.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/component/VirtualAccountMgrI.h"

namespace orderinsertiontest {
namespace {

using namespace ordercontroltest;
using Sends = std::vector<std::pair<std::wstring, std::wstring>>;

// Follows one call, InsertOrderWithConformProcess, from the request to the records a recording
// engine receives. In that call the argument after the window is the kind, the next one asks for a
// confirmation and the one after it turns the input checks and their questions on or off. Results
// are read from the engine's lists, the boxes shown, the log lines and the controller's
// pending-cancel and monitor maps. The last group of tests runs code inside the confirmation box,
// because account, engine and log may all change there before the order goes out.
const auto* const g_screen = testing::AddGlobalTestEnvironment(new HeadlessScreen);

// A configuration whose confirmation runs `during` (what a box's loop may do) and confirms.
struct ConfirmingConfig : Veko::TradeStandIn::TradeConfig {
    using TradeConfig::TradeConfig;
    // Stands in for the whole box: whatever the test put into the callback runs to its end before
    // the answer goes back to the insertion.
    bool ConfirmInsertOrder(const std::wstring&, const Json::Value&, const Json::Value&, const Json::Value&,
                            std::uint32_t, bool) override
    {
        during();
        return true;
    }
    // Must be set before an insertion that asks for the confirmation, because calling an empty
    // std::function throws.
    std::function<void()> during;
};

// Counts the panel's word that an action is about to start, and what had been sent by then.
class PreparingAccounts : public Veko::Kernel::ServiceInterface, public Veko::Interface::VirtualAccountMgrI {
public:
    PreparingAccounts() : ServiceInterface(L"Veko.Platform.Service.VirtualAccountMgr", 1) {}
    void DeleteVirtualAccount(const Json::Value&) override {}
    // The account look-ups answer with empty handles and sets; this class exists for the one
    // notification below.
    Handle<Veko::Interface::VirtualAccountI> GetVirtualAccount(const Json::Value&) override { return {}; }
    std::set<Json::Value> GetVirtualAccountIDs() override { return {}; }
    Handle<Veko::Interface::VirtualAccountI> CreateVirtualAccount(const Json::Value&) override { return {}; }
    // Notes how many records had been sent when the notification came. A 0 means it came before
    // the send, and the number of entries tells how often it came.
    void PrepareTradeAction() override { sentBefore.push_back(sent ? sent->size() : 0); }

    // A plain pointer to the engine's own list, read at the moment of the notification, so the
    // engine has to outlive this use. Without it each entry is 0.
    const std::vector<Json::Value>* sent { nullptr };
    std::vector<std::size_t> sentBefore;
};

// Closing 5 lots with offset "z" over 3 lots of date "1" and 2 of date "2" gives two records, 3
// lots with offset "1" and then 2 with "2"; offset "y" sends the "2" part first. With no position
// at all, "z" sends the full 5 with offset "1". The explicit offsets "2" and "0" go out unsplit,
// even when the position held is of another date.
TEST_F(InsertionTest, ACloseIsSplitOverThePositionDatesOfItsContract)
{
    const struct {
        const wchar_t* offset;
        const wchar_t* exchange;
        std::vector<Json::Value> positions;
        Sends sends;
    } cases[] = {
        { L"z", L"SHFE", { LongPosition(L"1", 3), LongPosition(L"2", 2) }, { { L"3", L"1" }, { L"2", L"2" } } },
        { L"z", L"SHFE", { LongPosition(L"1", 5) }, { { L"5", L"1" } } },
        { L"z", L"SHFE", { LongPosition(L"2", 5) }, { { L"5", L"2" } } },
        { L"z", L"SHFE", {}, { { L"5", L"1" } } },
        { L"y", L"SHFE", { LongPosition(L"2", 2), LongPosition(L"1", 3) }, { { L"2", L"2" }, { L"3", L"1" } } },
        { L"y", L"DCE", { LongPosition(L"0", 5, L"DCE") }, { { L"5", L"1" } } },
        { L"2", L"SHFE", { LongPosition(L"1", 5) }, { { L"5", L"2" } } },
        { L"0", L"SHFE", { LongPosition(L"1", 5) }, { { L"5", L"0" } } },
    };
    for (const auto& c : cases) {
        // The fixture's objects are shared by all rows, so the engine's list and positions are set
        // anew for each.
        sender->sent.clear();
        sender->positions = Json::Value(Json::arrayValue);
        for (const Json::Value& position : c.positions) sender->positions.append(position);
        // Checks off: a close above the closable volume is not questioned here.
        EXPECT_TRUE(control.InsertOrderWithConformProcess(SellOrder(c.offset, L"5", c.exchange), HWND(), 2, false, false,
                                                          false));
        EXPECT_EQ(Sent(), c.sends) << c.offset << " " << c.exchange << " " << c.positions.size();
        for (const Json::Value& order : sender->sent) {
            EXPECT_EQ(order[L"129"], Json::Value(L"3500"));
            EXPECT_EQ(order[L"40"], Json::Value(L"2"));
            // "41" and "42" are filled in by the insertion with "3" and "1" in every part of a
            // split.
            EXPECT_EQ(order[L"41"], Json::Value(L"3"));
            EXPECT_EQ(order[L"42"], Json::Value(L"1"));
        }
    }
    // Compares with a list of equal length that holds one name throughout, so any other request
    // name fails whatever the number of sends.
    EXPECT_EQ(sender->names, std::vector<std::wstring>(sender->names.size(), L"InsertSmartOrder"));
    // One entry for all the sends above, as the map is keyed by the order id and every answer is
    // expected to carry "S1".
    EXPECT_EQ(control.m_mapSmartOrders.count(L"S1"), 1u) << "each answer goes to the monitor";
}

// Each record sent is the whole completed request (or a part of its split) with the options,
// and the order line logs the request: a table of orders through every form of the send list.
TEST_F(InsertionTest, TheRecordsSentAreTheCompletedRequestAndItsParts)
{
    // The option members that are added to each record, kept as a JSON fragment so that they can
    // be spliced into the expected texts below.
    const std::wstring options = LR"("NeedConfirm": false, "PositionStopEnable": false, "PositionStop": null)";
    // Each row gives a request, the positions held and the full records expected. The number texts
    // are rewritten: with a tick of "0.25" the price "100" becomes "100.00", with "0.2" the price
    // "3500.40" becomes "3500.4", and the volumes " 7" and 40 become the texts "7" and "40".
    const struct {
        const wchar_t* order;
        std::vector<Json::Value> positions;
        std::vector<std::wstring> sent;
    } cases[] = {
        { LR"({"54": "SHFE", "63": "rb2705", "112": "0", "117": "0", "40": "2", "129": "3500", "130": "2"})",
          {},
          { LR"({"54": "SHFE", "63": "rb2705", "112": "0", "117": "0", "40": "2", "129": "3500", "130": "2",
                 "41": "3", "42": "1", )" + options + L"}" } },
        // Members the insertion does not read go as they came; given conditions stay.
        { LR"({"54": "SHFE", "63": "rb2705", "112": "0", "117": "0", "40": "2", "129": "3500.0", "130": "1",
               "119": "3", "41": "1", "42": "3", "备注": "手动", "n": 5})",
          {},
          { LR"({"54": "SHFE", "63": "rb2705", "112": "0", "117": "0", "40": "2", "129": "3500", "130": "1",
                 "119": "3", "41": "1", "42": "3", "备注": "手动", "n": 5, )" + options + L"}" } },
        // A price typed beside another kind goes as a limit order at that price.
        { LR"({"54": "SHFE", "63": "rb2705", "112": "0", "117": "0", "40": "1", "129": "3500", "130": "2"})",
          {},
          { LR"({"54": "SHFE", "63": "rb2705", "112": "0", "117": "0", "40": "2", "129": "3500", "130": "2",
                 "41": "3", "42": "1", )" + options + L"}" } },
        // A close of an exchange that keeps no dates apart goes as one close of every date.
        { LR"({"54": "DCE", "63": "rb2705", "112": "1", "117": "z", "40": "2", "129": "3500", "130": "4"})",
          { LongPosition(L"0", 5, L"DCE") },
          { LR"({"54": "DCE", "63": "rb2705", "112": "1", "117": "1", "40": "2", "129": "3500", "130": "4",
                 "41": "3", "42": "1", )" + options + L"}" } },
        { LR"({"54": "SHFE", "63": "rb2705", "112": "1", "117": "z", "40": "2", "129": "3500", "130": "5"})",
          { LongPosition(L"1", 3), LongPosition(L"2", 2) },
          { LR"({"54": "SHFE", "63": "rb2705", "112": "1", "117": "1", "40": "2", "129": "3500", "130": "3",
                 "41": "3", "42": "1", )" + options + L"}",
            LR"({"54": "SHFE", "63": "rb2705", "112": "1", "117": "2", "40": "2", "129": "3500", "130": "2",
                 "41": "3", "42": "1", )" + options + L"}" } },
        // The price goes with the decimals of the order's own tick, else the contract's; a tick
        // text that is no plain number reads as the C library reads it, a tick that is no text
        // as none. The lots go as "%d" writes them.
        { LR"({"54": "SHFE", "63": "rb2705", "112": "0", "117": "0", "40": "2", "129": "3500.40", "130": "2147483647",
               "245": "0.2"})",
          {},
          { LR"({"54": "SHFE", "63": "rb2705", "112": "0", "117": "0", "40": "2", "129": "3500.4", "130": "2147483647",
                 "245": "0.2", "41": "3", "42": "1", )" + options + L"}" } },
        { LR"({"54": "SHFE", "63": "au2706", "112": "0", "117": "0", "40": "2", "129": "512.060", "130": " 7"})",
          {},
          { LR"({"54": "SHFE", "63": "au2706", "112": "0", "117": "0", "40": "2", "129": "512.06", "130": "7",
                 "41": "3", "42": "1", )" + options + L"}" } },
        { LR"({"54": "SHFE", "63": "cu2706", "112": "0", "117": "0", "40": "2", "129": "3500", "130": 40})",
          {},
          { LR"({"54": "SHFE", "63": "cu2706", "112": "0", "117": "0", "40": "2", "129": "3500.0", "130": "40",
                 "41": "3", "42": "1", )" + options + L"}" } },
        { LR"({"54": "SHFE", "63": "rb2705", "112": "0", "117": "0", "40": "2", "129": "100", "130": "10",
               "245": "0.25"})",
          {},
          { LR"({"54": "SHFE", "63": "rb2705", "112": "0", "117": "0", "40": "2", "129": "100.00", "130": "10",
                 "245": "0.25", "41": "3", "42": "1", )" + options + L"}" } },
        { LR"({"54": "SHFE", "63": "rb2705", "112": "0", "117": "0", "40": "2", "129": "3500.1", "130": "1",
               "245": "1e-2"})",
          {},
          { LR"({"54": "SHFE", "63": "rb2705", "112": "0", "117": "0", "40": "2", "129": "3500.10", "130": "1",
                 "245": "1e-2", "41": "3", "42": "1", )" + options + L"}" } },
        { LR"({"54": "SHFE", "63": "rb2705", "112": "0", "117": "0", "40": "2", "129": "3500.40", "130": "1",
               "245": 0.5})",
          {},
          { LR"({"54": "SHFE", "63": "rb2705", "112": "0", "117": "0", "40": "2", "129": "3500.4", "130": "1",
                 "245": 0.5, "41": "3", "42": "1", )" + options + L"}" } },
    };
    // A tick of 0.02 has two decimals, so "512.060" goes out as "512.06". The second text reads as
    // 0.5, with one decimal, so "3500" becomes "3500.0".
    contracts->ticks[L"au2706"] = L"0.02";
    contracts->ticks[L"cu2706"] = L"0.5e0";
    for (const auto& c : cases) {
        sender->sent.clear();
        tracing->lines.clear();
        sender->positions = Json::Value(Json::arrayValue);
        for (const Json::Value& position : c.positions) sender->positions.append(position);
        const Json::Value order = Parse(c.order);
        ASSERT_TRUE(control.InsertOrderWithConformProcess(order, HWND(), 1, false, false, false)) << c.order;
        // Parsed before comparing, so the order of members and the spacing of the expected texts
        // do not matter; a member missing or added does.
        std::vector<Json::Value> expected;
        for (const std::wstring& text : c.sent) expected.push_back(Parse(text.c_str()));
        EXPECT_EQ(sender->sent, expected) << c.order;
        EXPECT_EQ(order, Parse(c.order)) << "the caller's order is left as it was";
        // One log line for each insertion, also for the row whose close goes out as two records.
        ASSERT_EQ(tracing->lines.size(), 1u) << c.order;
    }
}

TEST_F(InsertionTest, TheFirstFailingCheckShowsItsMessageAndNothingIsSent)
{
    quotes->quotes[L"rb2705"] = {};
    // Neither side of this quote gives a usable price: the bid is 0 and the ask is the smallest
    // 32-bit integer. That is what the rows with price kinds "4" and "1" need to end in the
    // message about typing a price.
    quotes->quotes[L"rb2705"].Levels[0].BidPrice = 0;
    quotes->quotes[L"rb2705"].Levels[0].AskPrice = static_cast<int>(0x80000000u);
    // A null account, an empty array and an empty object all count as no account. A typed price
    // has to be a plain positive decimal, so "3500.", "+", "1e3", "nan" and "inf" are refused like
    // no price. The row with a tick of "0" shows that the order's own tick is used in place of the
    // contract's, since 3500 passes with that one.
    const struct {
        const wchar_t* order;
        Json::Value account;
        const wchar_t* message;
    } cases[] = {
        { LR"({"130": "1", "129": "3500"})", Json::Value(), L"账号不存在！" },
        { LR"({"130": "1", "129": "3500"})", Json::Value(Json::arrayValue), L"账号不存在！" },
        { LR"({"130": "1", "129": "3500"})", Json::Value(Json::objectValue), L"账号不存在！" },
        { LR"({"130": "1", "129": "0"})", Account(), L"请输入价格！" },
        { LR"({"130": "1", "129": "-1"})", Account(), L"请输入价格！" },
        { LR"({"130": "1", "129": "3500."})", Account(), L"请输入价格！" },
        { LR"({"130": "1", "129": "+"})", Account(), L"请输入价格！" },
        { LR"({"130": "1", "129": "1e3"})", Account(), L"请输入价格！" },
        { LR"({"130": "1", "129": "nan"})", Account(), L"请输入价格！" },
        { LR"({"130": "1", "129": "inf"})", Account(), L"请输入价格！" },
        { LR"({"130": "1", "40": "4"})", Account(), L"无法获取正确的价格，请尝试手动输入价格下单。" },
        { LR"({"130": "1", "40": "1"})", Account(), L"无法获取正确的价格，请尝试手动输入价格下单。" },
        { LR"({"130": "1", "129": "3500.5"})", Account(), L"下单价格不是该合约最小变动价位的整数倍！" },
        { LR"({"130": "1", "129": "3500", "245": "0"})", Account(), L"下单价格不是该合约最小变动价位的整数倍！" },
        { LR"({"130": "0", "129": "3500"})", Account(), L"请输入数量!" },
        { LR"({"130": "abc", "129": "3500"})", Account(), L"请输入数量!" },
        { LR"({"129": "3500"})", Account(), L"请输入数量!" },
    };
    for (const auto& c : cases) {
        // Also empties the list of boxes shown, so each row sees just its own.
        platform::ClearDialogAnswers();
        Json::Value order = Parse(c.order);
        order[L"54"] = L"SHFE";
        order[L"63"] = L"rb2705";
        order[L"112"] = L"0";
        order[L"117"] = L"0";
        // Set on the member directly, which leaves out whatever else a change of account does.
        control.m_jsonAccount = c.account;
        EXPECT_FALSE(control.InsertOrderWithConformProcess(order, HWND(), 1, false, true, false)) << c.order;
        // Exactly one box: after the first message the insertion stops and asks or tells nothing
        // more.
        EXPECT_EQ(BoxTexts(), std::vector<std::wstring> { c.message }) << c.order;
    }
    // Looked at after the loop, so it covers every row of the table.
    EXPECT_TRUE(sender->sent.empty());

    // Checks off: what the engine cannot build is still not sent, and the volume "0" reaches it.
    control.m_jsonAccount = Account();
    // The result is true although no record goes out: with the checks off, a volume of "0" raises
    // no message.
    EXPECT_TRUE(control.InsertOrderWithConformProcess(SellOrder(L"0", L"0"), HWND(), 1, false, false, false));
    EXPECT_TRUE(sender->sent.empty());
    // The engine was asked to build the order, so the insertion got that far and did not stop
    // earlier.
    ASSERT_FALSE(sender->builtKinds.empty());
    // A market kind carries no price and passes.
    platform::ClearDialogAnswers();
    Json::Value market = SellOrder(L"0", L"1");
    market[L"40"] = L"6";
    // The price is taken out altogether, so the checks have to let an order without one pass when
    // its kind is a market one.
    market.removeMember(L"129");
    EXPECT_TRUE(control.InsertOrderWithConformProcess(market, HWND(), 1, false, true, false));
    ASSERT_EQ(sender->sent.size(), 1u);
    // Kind "6" is resolved before the send: the record carries "1" with the price "0", the same
    // pair ResolveOrderPrice gives for that type.
    EXPECT_EQ(sender->sent[0][L"40"], Json::Value(L"1"));
    EXPECT_EQ(sender->sent[0][L"129"], Json::Value(L"0"));
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(InsertionTest, WithoutTypeOrPriceAClosingOrderTakesTheConfiguredClosingType)
{
    // Gives the closing side an offset of 1, so that its price differs from the one the plain
    // default type would give.
    Reconfigure(LR"({"ClosePriceType": "1", "ClosePriceOffset": 1})", L"{}");
    quotes->quotes[L"rb2705"].Levels[0].BidPrice = 3499;
    quotes->quotes[L"rb2705"].Levels[0].AskPrice = 3501;
    // The offset "0" marks an opening order, yet the closing type is used: the kind passed to the
    // call decides, and here it is 2.
    Json::Value order = SellOrder(L"0", L"1");
    order.removeMember(L"40");
    order.removeMember(L"129");
    ASSERT_TRUE(control.InsertOrderWithConformProcess(order, HWND(), 2, false, true, false));
    ASSERT_EQ(sender->sent.size(), 1u);
    // Type "1" takes the bid for a sell, 3499, and the offset of one tick lowers it to 3498.
    EXPECT_EQ(sender->sent[0][L"129"], Json::Value(L"3498")) << "the sell's bid, one tick worse";
    // Kind 0 takes no type: no price.
    EXPECT_FALSE(control.InsertOrderWithConformProcess(order, HWND(), 0, false, true, false));
    // One box in all, which shows that the insertion before this one asked nothing.
    EXPECT_EQ(BoxTexts(), std::vector<std::wstring> { L"请输入价格！" });
}

TEST_F(InsertionTest, AnOverCloseAnsweredOkCancelsTheSameSidesClosingOrdersAndWaits)
{
    // Three lots are held and five are to be closed. Of the five orders below, A1 and A2 are sells
    // that close and are still working. The others differ in one respect each: OPEN opens, BUY is
    // on the other side and DONE is in another state.
    sender->positions.append(LongPosition(L"1", 3));
    entity->orders.append(WorkingOrder(L"A1", L"1", L"1"));
    entity->orders.append(WorkingOrder(L"A2", L"1", L"2", L"2"));
    entity->orders.append(WorkingOrder(L"OPEN", L"1", L"0"));
    entity->orders.append(WorkingOrder(L"BUY", L"0", L"1"));
    entity->orders.append(WorkingOrder(L"DONE", L"1", L"1", L"3"));

    // Unattended: the question declines.
    EXPECT_FALSE(control.InsertOrderWithConformProcess(SellOrder(L"1", L"5"), HWND(), 2, false, true, false));
    EXPECT_TRUE(entity->cancels.empty());
    ASSERT_EQ(BoxTexts(), std::vector<std::wstring> { L"平仓数超过可用持仓数，将撤销所有同向平仓委托，是否继续？" });
    EXPECT_EQ(platform::ShownMessageBoxes()[0].result, IDCANCEL);

    platform::ClearDialogAnswers();
    platform::ScriptDialogAnswers({ { IDOK } });
    // Returns true with nothing sent: the close is put aside in the pending-cancel registry until
    // its cancels are done.
    EXPECT_TRUE(control.InsertOrderWithConformProcess(SellOrder(L"1", L"5"), HWND(), 2, false, true, false));
    EXPECT_TRUE(sender->sent.empty()) << "nothing goes out before the cancels are through";
    ASSERT_EQ(entity->cancels.size(), 2u) << "the opening sell stays";
    EXPECT_EQ(entity->cancels[0][1u][L"65"], Json::Value(L"A1"));
    EXPECT_EQ(entity->cancels[1][1u][L"65"], Json::Value(L"A2"));
    EXPECT_TRUE(entity->cancels[0][0u].isNull());
    EXPECT_EQ(entity->cancelOptions[0], Json::Value(L""));
    // The waiting close is itself the key, and the value lists the cancels it waits for, each with
    // the order number in "65" and the request id in "5". A second map holds the kind under the
    // same key, so the close can be placed later as the kind it was asked for.
    ASSERT_EQ(control.m_mapCancelItems.size(), 1u);
    const Json::Value key = control.m_mapCancelItems.begin()->first;
    EXPECT_EQ(key[L"130"], Json::Value(L"5"));
    EXPECT_EQ(control.m_mapCancelItems.begin()->second,
              Parse(LR"([{"65": "A1", "5": "C1"}, {"65": "A2", "5": "C2"}])"));
    EXPECT_EQ(control.m_mapCancelOrderKind.at(key), 2);

    // A code-0 answer changes nothing; both "5" pushes place the close once, unchecked and
    // unconfirmed; a repeated push places nothing more.
    control.OnStepDataReturn(HWND(), CancelAnswer(L"C1", L"0"), Json::Value());
    // With A1 gone one cancel is still open, so the close stays put aside.
    control.OnStepDataReturn(HWND(), PushHeader(), OrderPush(L"A1", L"5"));
    EXPECT_TRUE(sender->sent.empty());
    control.OnStepDataReturn(HWND(), PushHeader(), OrderPush(L"A2", L"5"));
    // The entry was removed when the close went out, so this repetition finds nothing left to
    // place.
    control.OnStepDataReturn(HWND(), PushHeader(), OrderPush(L"A2", L"5"));
    // The full five lots go out, not the three that are held: the user has already agreed to the
    // larger close.
    EXPECT_EQ(Sent(), (Sends { { L"5", L"1" } }));
    EXPECT_TRUE(control.m_mapCancelItems.empty());
    EXPECT_EQ(BoxTexts().size(), 1u) << "no question the second time";
}

TEST_F(InsertionTest, AnOverCloseWithNothingToCancelIsSentAndWithTheSwitchOffIsNotQuestioned)
{
    sender->positions.append(LongPosition(L"1", 3));
    // The user agrees to the cancels, but no closing order is working. With nothing to wait for,
    // the close is sent within the same call.
    platform::ScriptDialogAnswers({ { IDOK } });
    EXPECT_TRUE(control.InsertOrderWithConformProcess(SellOrder(L"1", L"5"), HWND(), 2, false, true, false));
    EXPECT_EQ(Sent(), (Sends { { L"5", L"1" } }));
    EXPECT_EQ(BoxTexts().size(), 1u);

    // Turns off the question and the cancels together. The working order added below would have
    // been cancelled with the switch on.
    Reconfigure(LR"({"CancelSameSideOnOverClose": false})", L"{}");
    platform::ClearDialogAnswers();
    entity->orders.append(WorkingOrder(L"A1", L"1", L"1"));
    EXPECT_TRUE(control.InsertOrderWithConformProcess(SellOrder(L"1", L"5"), HWND(), 2, false, true, false));
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_TRUE(entity->cancels.empty());
    // The engine's list was not cleared in between, so this counts one record from each of the two
    // insertions.
    EXPECT_EQ(sender->sent.size(), 2u);
}

TEST_F(InsertionTest, TheConfirmationDeclinesUnattendedAndAClosingOrderAlwaysAsks)
{
    // One lot held covers the one lot closed, so the over-close question stays away and the single
    // box counted below is the confirmation.
    sender->positions.append(LongPosition(L"1", 1));
    EXPECT_FALSE(control.InsertOrderWithConformProcess(SellOrder(L"1", L"1"), HWND(), 2, true, true, false));
    EXPECT_TRUE(sender->sent.empty());
    EXPECT_EQ(BoxTexts().size(), 1u);

    platform::ClearDialogAnswers();
    platform::ScriptDialogAnswers({ { IDYES } });
    // The same order as before; the scripted Yes is all that makes it go out.
    EXPECT_TRUE(control.InsertOrderWithConformProcess(SellOrder(L"1", L"1"), HWND(), 2, true, true, false));
    ASSERT_EQ(sender->sent.size(), 1u);
    EXPECT_EQ(sender->sent[0][L"NeedConfirm"], Json::Value(true)) << "the options travel with the order";
}

TEST_F(InsertionTest, AnAutomaticStopWithoutTheCloudAsksAndYesSendsWithoutIt)
{
    // The kit keeps the cloud service once found: one for the whole program.
    static const Handle<BindingCloud> cloud(new BindingCloud);
    stage.registry->RegisterAPI(cloud);
    // Switches the automatic stop on in the options given with the order. Without it the cloud
    // would not matter to these insertions.
    sender->options[L"PositionStopEnable"] = true;
    sender->options[L"PositionStop"] = Parse(LR"({"Loss": 10})");
    // Either failing condition brings a question: not being logged in, or an account whose binding
    // id is empty. Yes sends the order with the stop taken out, while No or no answer sends
    // nothing. Logged in and bound, the order goes without a box and keeps its stop.
    const struct {
        bool loggedIn;
        const wchar_t* bindId;
        std::vector<platform::DialogAnswer> answers;
        bool result;
        bool stopKept;
        const wchar_t* question;
    } cases[] = {
        { false, L"B1", {}, false, false, L"您未登陆云账号，自动止损止盈无法生效，是否继续发出委托单？" },
        { false, L"B1", { { IDYES } }, true, false, L"您未登陆云账号，自动止损止盈无法生效，是否继续发出委托单？" },
        { true, L"", { { IDYES } }, true, false, L"当前交易账号未绑定云服务，自动止损止盈无法生效，是否继续发出委托单？" },
        { true, L"", { { IDNO } }, false, false, L"当前交易账号未绑定云服务，自动止损止盈无法生效，是否继续发出委托单？" },
        { true, L"B1", {}, true, true, nullptr },
    };
    for (const auto& c : cases) {
        platform::ClearDialogAnswers();
        platform::ScriptDialogAnswers(c.answers);
        sender->sent.clear();
        // The one cloud object is altered for each row and not replaced, since a replacement would
        // not be noticed.
        cloud->loggedIn = c.loggedIn;
        cloud->bindId = c.bindId;
        cloud->binding = Parse(LR"({"BindID": "B1"})");
        EXPECT_EQ(control.InsertOrderWithConformProcess(SellOrder(L"0", L"1"), HWND(), 1, false, true, false), c.result);
        EXPECT_EQ(BoxTexts(), c.question ? std::vector<std::wstring> { c.question } : std::vector<std::wstring> {});
        ASSERT_EQ(sender->sent.size(), c.result ? 1u : 0u);
        // After a declined question there is no record to look at, and reading the first one would
        // go past the end of the list.
        if (!c.result) continue;
        EXPECT_EQ(sender->sent[0][L"PositionStopEnable"], Json::Value(c.stopKept)) << c.loggedIn << c.bindId;
        // The stop is withdrawn in both of its members: the switch becomes false and the settings
        // become null.
        EXPECT_EQ(sender->sent[0][L"PositionStop"].isNull(), !c.stopKept);
    }
    stage.registry->UnregisterAPI(cloud);
}

TEST_F(InsertionTest, ACombinationGoesAsItsLegsAndOnlyOpeningLegsKeepTheStop)
{
    sender->options[L"PositionStopEnable"] = true;
    sender->options[L"PositionStop"] = Parse(LR"({"Loss": 10})");
    Json::Value open = SellOrder(L"0", L"1"), close = SellOrder(L"1", L"1");
    // The legs the engine will name for the combination: one opens, one closes.
    sender->legs.append(open);
    sender->legs.append(close);
    // The order itself, with offset "3", is not among the records sent; its two legs take its
    // place, in the engine's order.
    EXPECT_TRUE(control.InsertOrderWithConformProcess(SellOrder(L"3", L"1"), HWND(), 1, false, true, false));
    ASSERT_EQ(sender->sent.size(), 2u);
    EXPECT_EQ(sender->sent[0][L"PositionStopEnable"], Json::Value(true));
    // A closing leg leaves no new position for a stop to act on, so its switch goes out as false
    // and its settings as null, although both legs started from the same options.
    EXPECT_EQ(sender->sent[1][L"PositionStopEnable"], Json::Value(false));
    EXPECT_TRUE(sender->sent[1][L"PositionStop"].isNull());

    // No legs: an error, not a success with nothing sent.
    sender->legs = Json::Value(Json::arrayValue);
    sender->sent.clear();
    // The checks pass and no question is declined, so the false result and the one box come from
    // the empty list of legs.
    EXPECT_FALSE(control.InsertOrderWithConformProcess(SellOrder(L"3", L"1"), HWND(), 1, false, true, false));
    EXPECT_TRUE(sender->sent.empty());
    EXPECT_EQ(BoxTexts().size(), 1u);
}

TEST_F(InsertionTest, TheLatencyTraceMarksEveryStepOfASingleOrder)
{
    ASSERT_TRUE(control.InsertOrderWithConformProcess(SellOrder(L"0", L"1"), HWND(), 1, false, true, false));
    // The whole list is compared, so a mark that is missing, repeated or out of place fails. The
    // marks that begin with 11 fall between the third and the fourth step of the 10 group, and a
    // new step in the insertion has to be added here in its place.
    const std::vector<std::vector<int>> expected {
        { 10, 0, 11 }, { 10, 0, 12 }, { 10, 0, 1 }, { 10, 0, 2 }, { 10, 0, 3 },
        { 11, 1, 0 },  { 11, 0, 1 },  { 11, 0, 2 }, { 10, 0, 4 },
    };
    EXPECT_EQ(tracing->traces, expected);
    ASSERT_EQ(tracing->lines.size(), 1u) << "one order log line";
}

// The accounts are told before anything is sent, once an insertion, and only once every question
// that can stop it is answered.
TEST_F(InsertionTest, TheAccountsAreToldOfAnActionBeforeItsSendAndOnlyPastTheQuestions)
{
    const Handle<PreparingAccounts> accounts(new PreparingAccounts);
    // Lets the fake read the engine's list at the moment it is notified.
    accounts->sent = &sender->sent;
    stage.registry->RegisterAPI(accounts);
    // An entry of 0 means told once, with nothing yet sent. An empty list means not told at all,
    // which is expected wherever the insertion stops early.
    const struct {
        const char* name;
        bool connected, confirm;
        int answer;  // the confirmation's answer; 0: none scripted (unattended: No)
        std::vector<std::size_t> told;
    } cases[] = {
        { "not connected", false, false, 0, {} },
        { "no confirmation", true, false, 0, { 0 } },
        { "confirmation declined", true, true, 0, {} },
        { "confirmation answered yes", true, true, IDYES, { 0 } },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        sender->connected = each.connected;
        sender->sent.clear();
        accounts->sentBefore.clear();
        platform::ClearDialogAnswers();
        if (each.answer) platform::ScriptDialogAnswers({ { each.answer } });
        // A closing order always asks when a confirmation is wanted.
        sender->positions = Json::Value(Json::arrayValue);
        // The lot held equals the lot closed, so the confirmation is the one question that can
        // come up.
        sender->positions.append(LongPosition(L"1", 1));
        control.InsertOrderWithConformProcess(SellOrder(L"1", L"1"), HWND(), 2, each.confirm, true, false);
        EXPECT_EQ(accounts->sentBefore, each.told);
        // Each notification goes with one record sent, so the two counts must agree, also when
        // both are zero.
        EXPECT_EQ(sender->sent.size(), each.told.size());
    }
    stage.registry->UnregisterAPI(accounts);
}

TEST_F(InsertionTest, WithoutAConnectionNothingHappens)
{
    sender->connected = false;
    // Confirmation and checks are both asked for, yet no box appears and no trace mark is made:
    // the connection is tested ahead of everything else.
    EXPECT_FALSE(control.InsertOrderWithConformProcess(SellOrder(L"0", L"1"), HWND(), 1, true, true, false));
    EXPECT_TRUE(tracing->traces.empty());
    EXPECT_TRUE(BoxTexts().empty());
}

// The box's loop ran the account change (or the panel left the trade): the confirmed order is
// not sent, to the new account or any.
TEST_F(InsertionTest, AnAccountSwitchedOrATradeLeftDuringTheConfirmationSendsNothing)
{
    // The fixture's configuration has to leave first, so that the one whose box runs the test's
    // code is the one found.
    stage.registry->UnregisterAPI(config);
    Handle<ConfirmingConfig> switching(new ConfirmingConfig(Json::Value(Json::objectValue)));
    stage.registry->RegisterAPI(switching);
    // Runs inside the box. The box is then confirmed, so it is the changed account alone that
    // holds the order back.
    switching->during = [this] { control.UpdateTradeAccount(Parse(LR"({"EAccountID": "E2"})")); };
    EXPECT_FALSE(control.InsertOrderWithConformProcess(SellOrder(L"0", L"1"), HWND(), 1, true, true, false));
    switching->during = [this] { control.NoteTradeLeft(); };
    // Puts the first account back before the second attempt, so that leaving the trade is the one
    // thing that can stop it.
    control.UpdateTradeAccount(Account());
    EXPECT_FALSE(control.InsertOrderWithConformProcess(SellOrder(L"0", L"1"), HWND(), 1, true, true, false));
    EXPECT_TRUE(sender->sent.empty());
    // Both orders were written to the log although neither was sent: the line comes before the
    // insertion looks whether the account still stands.
    ASSERT_EQ(tracing->lines.size(), 2u);
    switching->during = [] {};
    // Leaving the trade stops the insertion that was under way and not the ones begun later, so
    // this one goes out for the account in place.
    EXPECT_TRUE(control.InsertOrderWithConformProcess(SellOrder(L"0", L"1"), HWND(), 1, true, true, false));
    ASSERT_EQ(sender->sent.size(), 1u);
    EXPECT_EQ(sender->sentTo[0], Account());
    stage.registry->UnregisterAPI(switching);
}

// Each insertion builds on the account as it was at its entry: one in place after a switch, a
// change of a member made to the account itself, an insertion made inside another's box for the
// account switched to (which leaves the outer one unsent), and the account switched back.
TEST_F(InsertionTest, EachInsertionSendsForTheAccountAsItWasAtItsEntry)
{
    stage.registry->UnregisterAPI(config);
    Handle<ConfirmingConfig> nesting(new ConfirmingConfig(Json::Value(Json::objectValue)));
    stage.registry->RegisterAPI(nesting);
    const Json::Value second = Parse(LR"({"EAccountID": {"Type": "EAccountID", "Identity": "E2"}, "VAccountID": "V2"})");
    // The same entity account with another virtual account id, so that a change in one member is
    // enough to tell the two apart.
    Json::Value renamed = Account();
    renamed[L"VAccountID"] = L"V9";
    const auto insert = [this](bool confirm) {
        return control.InsertOrderWithConformProcess(SellOrder(L"0", L"1"), HWND(), 1, confirm, true, false);
    };
    nesting->during = [] {};
    EXPECT_TRUE(insert(false));
    EXPECT_TRUE(insert(true));
    control.UpdateTradeAccount(second);
    EXPECT_TRUE(insert(false));
    // Changes the member without the update call, so an insertion that relied on that call to
    // learn of a change would still send for the old account.
    control.m_jsonAccount = renamed;
    EXPECT_TRUE(insert(false));
    control.UpdateTradeAccount(Account());
    bool nested = false;
    nesting->during = [&] {
        // The inner insertion opens a confirmation too and comes back here. The flag, set on the
        // first pass, makes that second pass return at once; without it the boxes would nest
        // without end.
        if (std::exchange(nested, true)) return;
        control.UpdateTradeAccount(second);
        EXPECT_TRUE(insert(true)) << "the insertion inside the box";
    };
    // The inner insertion has gone out for the second account by now. The outer one began under
    // the first account, finds it replaced after its box and gives up.
    EXPECT_FALSE(insert(true)) << "the account was switched during its box";
    control.UpdateTradeAccount(Account());
    EXPECT_TRUE(insert(false));
    // Six sends for seven insertions: the fifth entry is the one made inside the box, and the
    // outer one around it has none.
    const std::vector<Json::Value> expected { Account(), Account(), second, renamed, second, Account() };
    EXPECT_EQ(sender->sentTo, expected);
    // The builds match the sends one for one, so the outer insertion stopped before its order was
    // even built.
    EXPECT_EQ(sender->builtFor, expected);
    stage.registry->UnregisterAPI(nesting);
}

// The box's loop may replace a service: what follows the box asks the one registered then.
TEST_F(InsertionTest, AnEngineReplacedDuringTheConfirmationIsTheOneThatSends)
{
    stage.registry->UnregisterAPI(config);
    Handle<ConfirmingConfig> replacing(new ConfirmingConfig(Json::Value(Json::objectValue)));
    stage.registry->RegisterAPI(replacing);
    Handle<SendingEngine> other(new SendingEngine);
    // Both steps run while the insertion is waiting for its answer, so a handle to the engine kept
    // from before the box would now name the wrong one.
    replacing->during = [&] {
        stage.registry->UnregisterAPI(sender);
        stage.registry->RegisterAPI(other);
    };
    ASSERT_TRUE(control.InsertOrderWithConformProcess(SellOrder(L"0", L"1"), HWND(), 1, true, true, false));
    EXPECT_TRUE(sender->sent.empty()) << "the engine gone during the box sends nothing";
    // The order is not even built by the old engine: building and sending both come after the box
    // and look the engine up again.
    EXPECT_TRUE(sender->builtKinds.empty());
    ASSERT_EQ(other->sent.size(), 1u);
    EXPECT_EQ(other->builtKinds, std::vector<int> { 1 });
    // The replacement's answer is followed as usual, so its order lands in the monitor.
    EXPECT_EQ(control.m_mapSmartOrders.count(L"S1"), 1u);
    stage.registry->UnregisterAPI(other);
    stage.registry->UnregisterAPI(replacing);
}

// The order's line goes to the log registered past the box, as any service asked after it; the
// trace begun at the entry stays with the log it began in. Without a box the line goes to the
// log the insertion began with.
TEST_F(InsertionTest, ALogReplacedDuringTheConfirmationTakesTheOrdersLine)
{
    stage.registry->UnregisterAPI(config);
    Handle<ConfirmingConfig> replacing(new ConfirmingConfig(Json::Value(Json::objectValue)));
    stage.registry->RegisterAPI(replacing);
    Handle<TracingLog> other(new TracingLog);
    // Changes the log between the start of the trace and the writing of the order line, which is
    // what separates the two below.
    replacing->during = [&] {
        stage.registry->UnregisterAPI(tracing);
        stage.registry->RegisterAPI(other);
    };
    ASSERT_TRUE(control.InsertOrderWithConformProcess(SellOrder(L"0", L"1"), HWND(), 1, true, true, false));
    EXPECT_TRUE(tracing->lines.empty()) << "the log gone during the box takes no line";
    EXPECT_EQ(other->lines.size(), 1u);
    // All nine marks of a single order, including those made after the box, stay with the log that
    // was there at the start.
    EXPECT_EQ(tracing->traces.size(), 9u);
    EXPECT_TRUE(other->traces.empty());

    replacing->during = [] {};
    ASSERT_TRUE(control.InsertOrderWithConformProcess(SellOrder(L"0", L"1"), HWND(), 1, false, true, false));
    // Two lines here, one from each insertion. The nine marks below come from the second one
    // alone, which began with this log already in place.
    EXPECT_EQ(other->lines.size(), 2u);
    EXPECT_EQ(other->traces.size(), 9u);
    EXPECT_TRUE(tracing->lines.empty());
    EXPECT_EQ(sender->sent.size(), 2u);
    stage.registry->UnregisterAPI(other);
    stage.registry->UnregisterAPI(replacing);
    stage.registry->RegisterAPI(tracing);
}

// The conditions "41" and "42" go as their first character, whatever the text holds; one
// missing, empty or no text takes its default.
TEST_F(InsertionTest, TheOrdersConditionsGoAsTheirFirstCharacter)
{
    // A character is taken whole: the emoji needs two UTF-16 units or four UTF-8 bytes, and
    // cutting after the first would leave a broken text. A number or a boolean is no text and
    // gives the defaults "3" and "1", just as an empty or missing member does.
    const struct {
        Json::Value c41, c42;
        const wchar_t* sent41;
        const wchar_t* sent42;
    } cases[] = {
        { Json::Value(L"1"), Json::Value(L"3"), L"1", L"3" },
        { Json::Value(L"止损"), Json::Value(L"€x"), L"止", L"€" },
        { Json::Value(L"\U0001F600a"), Json::Value(L"b"), L"\U0001F600", L"b" },
        { Json::Value(L""), Json::Value(), L"3", L"1" },
        { Json::Value(5), Json::Value(true), L"3", L"1" },
    };
    for (const auto& c : cases) {
        for (const bool parsed : { false, true }) {
            sender->sent.clear();
            Json::Value order = SellOrder(L"0", L"1");
            // A null in the table means the member is left out of the order, not sent as null.
            if (!c.c41.isNull()) order[L"41"] = c.c41;
            if (!c.c42.isNull()) order[L"42"] = c.c42;
            // Parsed texts are held as UTF-8, set ones may be held wide: both read alike.
            if (parsed) order = Parse(order.toFastString().c_str());
            ASSERT_TRUE(control.InsertOrderWithConformProcess(order, HWND(), 1, false, true, false)) << c.sent41;
            ASSERT_EQ(sender->sent.size(), 1u);
            EXPECT_EQ(sender->sent[0][L"41"], Json::Value(c.sent41)) << c.sent41 << parsed;
            EXPECT_EQ(sender->sent[0][L"42"], Json::Value(c.sent42)) << c.sent42 << parsed;
        }
    }
}

}  // namespace
}  // namespace orderinsertiontest
